/*
 * Tests the combinations file layer against real files in a temporary folder. LoadTreeFromFile
 * decodes a file into a QTreeWidget, reports Loaded, Damaged, Unreadable or Missing with an error
 * text, and leaves the tree alone unless the whole file decoded. SaveTreeToFile writes through
 * platform::ReplaceFile, so a failed, full or killed write leaves the old file whole.
 * TCombinationsFile remembers the stamp of the version it last loaded or saved. Before it saves
 * over any other version, it copies that version to a time-stamped .bak file and keeps only the
 * newest ten of those. The tests use fork, kill and rlimit, so they need a POSIX system.
 */
#include "library/CombinationsFile.h"

#include "FileBytes.h"
#include "Fixtures.h"
#include "TempFolder.h"
#include "library/CombinationsNodes.h"
#include "platform/AnswerWait.h"
#include "platform/BoundedCall.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"
#include "platform/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace library {
namespace {

using testing::FourNodes;
using testing::Hex;
using testing::Node;
using testing::RootAlone;

// The calls on a local file answer long before it.
constexpr int Bound = platform::AnswerWaitMs;

// Hidden and system entries are listed too, sorted by name, so a temporary file left by a failed
// write would show up in the comparison.
QStringList FilesIn(const TempFolder& temp)
{
    return QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Each test gets a fresh temporary folder and a bare QTreeWidget that is not part of any window.
class CombinationsFileTest : public ::testing::Test {
protected:
    QString Path() const { return temp.File("combinations.dat"); }

    TempFolder temp;
    QTreeWidget tree;
};

// The first load fills the tree. Every damaged load after it must leave that tree unchanged, keep
// the file's bytes and name the byte where decoding stopped.
TEST_F(CombinationsFileTest, ALoadReplacesTheTreeOnlyWhenTheWholeFileWasRead)
{
    ASSERT_TRUE(WriteBytes(Path(), FourNodes));
    ASSERT_EQ(LoadTreeFromFile(&tree, Path()).status, LoadStatus::Loaded);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree.topLevelItem(0);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->child(0)->child(1)->text(0), u"/srv/ñ.mp3"_qs);
    EXPECT_EQ(CombiItem(root->child(0)->child(0))->Data.Duration, 200);
    // Encoding the loaded tree gives back the file's exact bytes, so load and encode round-trip.
    const QByteArray shown = EncodeTree(*tree.invisibleRootItem());
    EXPECT_EQ(shown, FourNodes);

    // Cutting at byte 100 stops the file partway through the list; dropping only the last byte
    // gives the same error at byte 144.
    const QByteArray cut = FourNodes.left(100);
    const struct {
        QByteArray bytes;
        QString error;
    } damaged[] = {
        {Hex("00"), "no list-begin tag at byte 0"},
        {cut, "the file ends before the end of the list at byte 100"},
        {FourNodes.left(FourNodes.size() - 1), "the file ends before the end of the list at byte 144"},
        {Hex("01 02 00 0C FF FF FF FF"), "a text length beyond the end of the file at byte 3"},
    };
    for (const auto& c : damaged) {
        ASSERT_TRUE(WriteBytes(Path(), c.bytes));
        const LoadResult result = LoadTreeFromFile(&tree, Path());
        EXPECT_EQ(result.status, LoadStatus::Damaged);
        EXPECT_EQ(result.error, "Combinations file damaged: " + Path() + ": " + c.error);
        EXPECT_EQ(EncodeTree(*tree.invisibleRootItem()), shown);
        EXPECT_EQ(ReadBytes(Path()), c.bytes);
    }

    // A folder path is Unreadable with the system's error text, and a missing path is Missing.
    // Neither touches the tree.
    const LoadResult folder = LoadTreeFromFile(&tree, temp.Path());
    EXPECT_EQ(folder.status, LoadStatus::Unreadable);
    EXPECT_EQ(folder.error, "Cannot read " + temp.Path() + ": Is a directory");
    EXPECT_EQ(LoadTreeFromFile(&tree, temp.File("none.dat")).status, LoadStatus::Missing);
    EXPECT_EQ(EncodeTree(*tree.invisibleRootItem()), shown);
}

// A save replaces the four-node file with the lone root. Saving under a plain file or over a
// read-only one fails with an error, and the old bytes stay.
TEST_F(CombinationsFileTest, ASaveLeavesTheNewFileOrAnErrorWithTheOldOneIntact)
{
    tree.addTopLevelItem(Node("COMBINACIONES", 0));
    ASSERT_TRUE(WriteBytes(Path(), FourNodes));
    ASSERT_TRUE(SaveTreeToFile(&tree, Path()).ok);
    EXPECT_EQ(ReadBytes(Path()), RootAlone);

    ASSERT_TRUE(WriteBytes(temp.File("plain"), "x"));
    const SaveResult underFile = SaveTreeToFile(&tree, temp.File("plain/combinations.dat"));
    EXPECT_FALSE(underFile.ok);
    EXPECT_EQ(underFile.error, "Cannot write " + temp.File("plain/combinations.dat") + ": Not a directory");

    ASSERT_TRUE(WriteBytes(temp.File("locked.dat"), FourNodes));
    ASSERT_TRUE(QFile::setPermissions(temp.File("locked.dat"), QFileDevice::ReadOwner));
    const SaveResult locked = SaveTreeToFile(&tree, temp.File("locked.dat"));
    EXPECT_EQ(locked.error, "Cannot write " + temp.File("locked.dat") + ": the file is read-only");
    EXPECT_EQ(ReadBytes(temp.File("locked.dat")), FourNodes);

    // A full disk: the file-size limit stops the write part-way.
    ASSERT_TRUE(WriteBytes(Path(), FourNodes));
    // Two hundred combinations make the encoding longer than the 1000-byte limit set below.
    for (int i = 0; i < 200; ++i)
        tree.topLevelItem(0)->addChild(Node(QStringLiteral("Combination %1").arg(i), 1));
    // SIGXFSZ is ignored so that going over RLIMIT_FSIZE makes the write fail with an error
    // instead of ending the test process. The limit and the handler are put back before any check
    // runs.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult full = SaveTreeToFile(&tree, Path());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.error.startsWith("Cannot write " + Path() + ": File too large"))
        << full.error.toStdString();
    EXPECT_EQ(ReadBytes(Path()), FourNodes);
    // Only the three files the test made are in the folder, so the failed saves left no temporary
    // files behind.
    EXPECT_EQ(FilesIn(temp), QStringList({"combinations.dat", "locked.dat", "plain"}));
}

// A forked child replaces the file with the small tree and the large tree in turn, forever, until
// it is killed at a random moment within 20 ms. Whatever moment that is, the file must hold
// exactly one of the two encodings.
TEST_F(CombinationsFileTest, AKilledSaveLeavesOneOfTheTwoTrees)
{
    QTreeWidgetItem small, large;
    small.addChild(Node("COMBINACIONES", 0));
    large.addChild(Node("COMBINACIONES", 0));
    // Two thousand themes make the large write long enough that some kills land in the middle of
    // it.
    for (int i = 0; i < 2000; ++i)
        large.child(0)->addChild(Node(QStringLiteral("/srv/theme-%1.mp3").arg(i), 2, i));
    const QByteArray versions[] = {EncodeTree(small), EncodeTree(large)};
    ASSERT_TRUE(WriteBytes(Path(), versions[0]));
    // The fixed seed makes the kill times the same on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop; SIGKILL is the only way it ends.
        if (child == 0) {
            QString error;
            for (int i = 0;; ++i)
                platform::ReplaceFile(Path(), versions[i % 2], error);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QByteArray left = ReadBytes(Path());
        EXPECT_TRUE(left == versions[0] || left == versions[1]) << "round " << round << ": " << left.size();
        // Clears whatever temporary files the killed replace left, so that the next round starts
        // clean.
        platform::RemoveReplaceLeftovers(Path());
    }
}

// The first save has no file to keep. Afterwards Known matches the file's stamp, so a second save
// with nothing changed also makes no backup.
TEST_F(CombinationsFileTest, AVersionThisProgramDidNotReadIsKeptBeforeASave)
{
    // The clock stands still, so both saves below fall in one second whatever the machine's load.
    platform::ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5)), 1000};
    tree.addTopLevelItem(Node("COMBINACIONES", 0));
    TCombinationsFile file(Path());
    EXPECT_EQ(file.Load(&tree, Bound).status, LoadStatus::Missing);
    SaveResult saved = file.Save(&tree, Bound);
    ASSERT_TRUE(saved.ok);
    EXPECT_TRUE(saved.backup.isEmpty());
    EXPECT_EQ(platform::StampOf(Path()), file.Known());

    // Unchanged since our save: no backup.
    saved = file.Save(&tree, Bound);
    EXPECT_TRUE(saved.ok && saved.backup.isEmpty());

    // Another program's version is kept, then ours replaces it; twice in one second gives "-2".
    for (const QString& suffix : {QString(), QStringLiteral("-2")}) {
        ASSERT_TRUE(WriteBytes(Path() + ".other", FourNodes));
        // Renaming another file over the path gives it a stamp that differs from Known, which
        // makes the next save keep it as a backup first.
        ASSERT_EQ(::rename(QFile::encodeName(Path() + ".other"), QFile::encodeName(Path())), 0);
        EXPECT_NE(platform::StampOf(Path()), file.Known());
        saved = file.Save(&tree, Bound);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        // Both saves fall in the clock's one second, so the first backup is named by that time
        // alone and the second gets "-2" added.
        EXPECT_TRUE(saved.backup.endsWith(".20260301-093005" + suffix + ".bak"))
            << saved.backup.toStdString();
        EXPECT_EQ(ReadBytes(saved.backup), FourNodes);
        EXPECT_EQ(ReadBytes(Path()), RootAlone);
    }

    // A damaged file is never loaded as known, so the save keeps it first.
    ASSERT_TRUE(WriteBytes(Path(), FourNodes.left(50)));
    // A Damaged load does not record the file as known, so the next save backs up the damaged
    // bytes before writing the tree.
    EXPECT_EQ(file.Load(&tree, Bound).status, LoadStatus::Damaged);
    saved = file.Save(&tree, Bound);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(ReadBytes(saved.backup), FourNodes.left(50));
    EXPECT_EQ(ReadBytes(Path()), RootAlone);
}

// Twelve saves each back up another version; only ten backups named by this code stay. At one
// second apart, the first two saves' backups are removed, so the oldest kept is two seconds after
// the clock's start. Within one second the names go from the bare time through "-2" up to "-12",
// so the oldest kept is "-3". The ".mine.bak" file does not match the time-stamped pattern and is
// never removed.
TEST_F(CombinationsFileTest, OnlyTheNewestTenBackupsStay)
{
    struct Case {
        const char* what;
        int stepMs;             // between two saves
        const char* oldestKept; // the name's time and number
    };
    const Case cases[] = {
        {"a second apart", 1000, ".20260301-093007.bak"},
        {"within one second", 0, ".20260301-093005-3.bak"},
    };
    for (const Case& c : cases) {
        // The folder is emptied between cases so that backups from the first case do not count in
        // the second.
        for (const QString& name : QDir(temp.Path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(temp.File(name));
        ASSERT_TRUE(WriteBytes(Path() + ".mine.bak", "an operator's own copy"));
        platform::ManualClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5)), 1000};
        tree.clear();
        tree.addTopLevelItem(Node("COMBINACIONES", 0));
        TCombinationsFile file(Path());
        // Each round first renames another version into place, so every one of the twelve saves
        // makes a backup.
        for (int save = 0; save < 12; ++save) {
            ASSERT_TRUE(WriteBytes(Path() + ".other", FourNodes));
            ASSERT_EQ(::rename(QFile::encodeName(Path() + ".other"), QFile::encodeName(Path())), 0);
            ASSERT_TRUE(file.Save(&tree, Bound).ok) << c.what;
            clock.Advance(c.stepMs);
        }
        const QStringList kept = QDir(temp.Path()).entryList({"combinations.dat.2*.bak"}, QDir::Files);
        EXPECT_EQ(kept.size(), 10) << c.what;
        EXPECT_TRUE(QFileInfo::exists(Path() + c.oldestKept)) << c.what;
        EXPECT_TRUE(QFileInfo::exists(Path() + ".mine.bak")) << c.what << ": not one of ours";
    }
}

} // namespace
} // namespace library
