/*
 * Tests the checks a program makes when it may be running with more rights than its user.
 * LibraryLoadRefusal returns an empty string to load a library and a reason to refuse it.
 * ProgramFolder takes the folder from the AppDirVariable environment variable only when not
 * elevated. RefuseElevatedStart prints a reason to stderr and reports that an elevated program
 * must stop.
 */
#include "platform/Privileges.h"
#include "platform/Paths.h"

#include "TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(ElevatedProgram, LoadsNoLibraryThatOtherUsersCanChange)
{
    struct Case {
        const char* what;
        bool elevated;
        mode_t folderMode;
        mode_t fileMode;
        const char* refusal; // empty: loaded
    };
    // Not elevated, a library in a folder anyone may write still loads. Elevated, group or other
    // write permission on the folder or on the library itself is refused.
    const Case cases[] = {
        {"a user's own program, open folder", false, 0777, 0666, ""},
        {"elevated, a folder only its owner writes", true, 0755, 0644, ""},
        {"elevated, the group may write the folder", true, 0775, 0644, "other users may write"},
        {"elevated, anyone may write the folder", true, 0757, 0644, "other users may write"},
        {"elevated, anyone may write the library", true, 0755, 0646, "other users may write"},
    };
    for (const Case& c : cases) {
        TempFolder root;
        const QString folder = root.File("station");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString library = folder + "/libTastrel.so";
        QFile file(library);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(library).constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QString refusal = platform::LibraryLoadRefusal(library, c.elevated);
        // An empty expected refusal means the library must load.
        if (*c.refusal == '\0') {
            EXPECT_TRUE(refusal.isEmpty()) << c.what << ": " << refusal.toStdString();
        } else {
            EXPECT_TRUE(refusal.contains(c.refusal)) << c.what << ": " << refusal.toStdString();
        }
    }
}

TEST(ElevatedProgram, TakesNoProgramFolderFromTheEnvironment)
{
    TempFolder other;
    const QByteArray before = qgetenv(platform::AppDirVariable);
    qputenv(platform::AppDirVariable, QFile::encodeName(other.Path()));
    const QString asUser = platform::ProgramFolder(false);
    const QString elevated = platform::ProgramFolder(true);
    // Restored before the checks so a failing expectation cannot leave the variable changed.
    qputenv(platform::AppDirVariable, before);
    EXPECT_EQ(asUser, other.Path());
    // Elevated, the variable is ignored for the executable's own folder, with a trailing slash.
    EXPECT_EQ(elevated, QCoreApplication::applicationDirPath() + "/");
}

// The programs need no privilege: elevated, a program says why on stderr and is told to end before
// anything starts; as its user it goes on without a word.
TEST(ElevatedProgram, IsRefusedAtTheStartWithTheReasonOnStderr)
{
    for (const bool elevated : {false, true}) {
        testing::internal::CaptureStderr();
        const bool refused = platform::RefuseElevatedStart("/opt/station/Sonvelazodu", elevated);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(refused, elevated);
        EXPECT_EQ(said,
                  elevated ? "/opt/station/Sonvelazodu: started with more rights than its user (set-user-ID, "
                             "set-group-ID or a file capability); it needs none and does not run so.\n"
                           : "");
    }
}

} // namespace
