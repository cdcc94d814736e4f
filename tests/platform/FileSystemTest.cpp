// Reading a whole file through the platform: what is no regular file (a FIFO, a socket, a device, a
// folder) is refused at once with the reason, never waited on, and nothing is read; nor is a file
// larger than the reader's cap.
#include "platform/FileSystem.h"
#include "FileBytes.h"
#include "NonRegularFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadWholeFile, FilesMissingOrNotRegularAreRefusedAtOnceWithTheReason)
{
    TempFolder folder;
    std::vector<NonRegularFile> files = MakeNonRegularFiles(folder.Path(), ".ini");
    ASSERT_EQ(files.size(), 4u);
    files.push_back({"No such file or directory", folder.File("missing.ini")});
    for (const NonRegularFile& file : files) {
        SCOPED_TRACE(file.kind);
        FifoWatch watch(files);
        QByteArray bytes("left over");
        QString reason;
        EXPECT_FALSE(platform::ReadWholeFile(file.path, bytes, reason));
        EXPECT_FALSE(watch.Released());
        EXPECT_TRUE(reason.startsWith(file.kind)) << reason.toStdString();
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST(ReadWholeFile, AFileLargerThanTheCapIsRefusedUnread)
{
    TempFolder folder;
    const QString path = folder.File("package.skn");
    ASSERT_TRUE(WriteBytes(path, QByteArray(100, 'x')));
    const struct {
        qint64 most;
        bool read;
    } cases[] = {{100, true}, {99, false}};
    for (const auto& c : cases) {
        QByteArray bytes("left over");
        QString reason;
        EXPECT_EQ(platform::ReadWholeFile(path, bytes, reason, c.most), c.read) << c.most;
        EXPECT_EQ(bytes.size(), c.read ? 100 : 0) << c.most;
        if (!c.read) {
            EXPECT_EQ(reason, "it is 100 bytes long, more than the 99 allowed");
        }
    }
}

} // namespace
