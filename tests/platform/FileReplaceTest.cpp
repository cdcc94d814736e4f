/*
 * Tests ReplaceFile and RemoveReplaceLeftovers. ReplaceFile writes new bytes to a path given
 * through a symlink, keeps the target's permissions, and leaves no extra file behind; it fails
 * with a reason when the folder is missing. RemoveReplaceLeftovers deletes only files named after
 * the target plus ".part-" and exactly six letters or digits, matched case-sensitively, and spares
 * folders, symlinks and near misses. A forked writer replaces the file 200 times while the parent
 * sweeps, and every replace must succeed with only the target left at the end.
 */
#include "platform/FileReplace.h"

#include "FileBytes.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(FileReplaceTest, TheNewFileKeepsTheOldOnesPermissionsAndLinks)
{
    TempFolder temp;
    const QString path = temp.File("users.dat");
    ASSERT_TRUE(WriteBytes(path, "old"));
    const auto ownerAndGroupRead = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                   QFileDevice::WriteUser | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, ownerAndGroupRead));
    // A symlink: replacing through it must write its target and leave the link a link.
    ASSERT_TRUE(QFile::link(path, temp.File("link.dat")));

    QString error;
    ASSERT_TRUE(platform::ReplaceFile(temp.File("link.dat"), "new", error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(temp.File("link.dat")).isSymLink());
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(QFile::permissions(path), ownerAndGroupRead);
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList({"link.dat", "users.dat"}));

    EXPECT_FALSE(platform::ReplaceFile(temp.File("missing/users.dat"), "new", error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(FileReplaceTest, OnlyTheLeftoversOfCutShortReplacesAreRemoved)
{
    TempFolder temp;
    const QStringList leftovers = {"users.dat.part-a1B2c3", "users.dat.part-ZZZZZZ"};
    const QStringList others = {"users.dat",
                                "users.dat.backup", // six letters, as Qt's temporary names have
                                "users.dat.part-abc",
                                "users.dat.part-abcdefg",
                                "users.dat.part-abc-ef",
                                "users.dat.part-abcdef.txt",
                                "other.dat.part-abcdef",
                                "Users.dat.part-abcdef"};
    for (const QString& name : leftovers + others)
        ASSERT_TRUE(WriteBytes(temp.File(name), "x"));
    ASSERT_TRUE(QDir(temp.Path()).mkdir("users.dat.part-folder"));
    // A symlink with a leftover's name must survive the sweep, as must the folder above.
    ASSERT_TRUE(QFile::link(temp.File("users.dat.backup"), temp.File("users.dat.part-linked")));

    platform::RemoveReplaceLeftovers(temp.File("users.dat"));

    QStringList expected = others;
    expected << "users.dat.part-folder"
             << "users.dat.part-linked";
    expected.sort();
    EXPECT_EQ(
        QDir(temp.Path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name),
        expected);
}

// Another program sweeps while this one saves (both programs load and write the combinations file): the
// save in progress keeps its temporary file, and every replace goes through.
TEST(FileReplaceTest, ASweepLeavesAReplaceInProgressAlone)
{
    TempFolder temp;
    const QString path = temp.File("combinations.dat");
    constexpr int Replaces = 200;
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        int failed = 0;
        QString error;
        for (int i = 0; i < Replaces; ++i)
            failed += platform::ReplaceFile(path, QByteArray(4096, char('a' + i % 26)), error) ? 0 : 1;
        ::_exit(std::min(failed, 100));
    }
    int status = 0;
    // Sweeping until the writer exits makes sweeps race replaces still in progress.
    while (::waitpid(writer, &status, WNOHANG) == 0)
        platform::RemoveReplaceLeftovers(path);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "replaces that failed";
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden), QStringList({"combinations.dat"}));
}

} // namespace
