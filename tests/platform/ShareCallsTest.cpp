// The owner of calls that may sit on a share: a path is claimed for a call's length (and for a stream
// whose decoder is held in a read), calls on one path take turns, a held path answers at once, and a file
// system counts its own calls: one that holds as many as it may refuses more, and no other file system is
// touched by it.
#include "platform/ShareCalls.h"

#include <QString>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform::ShareCalls;
using Refusal = ShareCalls::Refusal;

// Paths under /share/ form a file system of their own, as a mounted share would.
class ShareCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShareCalls::SetFileSystemFinderForTest([](const QString& path) {
            return path.startsWith(QLatin1String("/share/")) ? QStringLiteral("/share") : QString();
        });
    }
    void TearDown() override
    {
        ShareCalls::SetFileSystemFinderForTest(nullptr);
        EXPECT_EQ(ShareCalls::HeldPaths(), 0u) << "a claim outlived its call";
    }
};

TEST_F(ShareCallsTest, ACallHoldsItsPathUntilItEnds)
{
    const QString path = QStringLiteral("/share/a/b.mp3");
    {
        ShareCalls::Call call = ShareCalls::Begin(path, 5000);
        ASSERT_TRUE(call);
        EXPECT_TRUE(call.Turn()) << "the first call on a path waited";
        EXPECT_TRUE(ShareCalls::Held(path));
        EXPECT_FALSE(ShareCalls::Held(QStringLiteral("/share/a/c.mp3")));
        ShareCalls::Call moved = std::move(call);
        EXPECT_TRUE(ShareCalls::Held(path)) << "a move released it";
    }
    EXPECT_FALSE(ShareCalls::Held(path));
    EXPECT_TRUE(ShareCalls::Begin(path, 5000)) << "never claimable again after its call ended";
}

// Two quick calls on one file (a check and a load of it, a request naming it twice) both go through, one
// after the other; once the call being made counts as held, a new one is refused at once, and one that
// waits in line gives up at its own bound without its call being made.
TEST_F(ShareCallsTest, CallsOnOnePathTakeTurns)
{
    const QString path = QStringLiteral("/share/a/b.mp3");
    ShareCalls::Call first = ShareCalls::Begin(path, 5000);
    ShareCalls::Call second = ShareCalls::Begin(path, 5000);
    ASSERT_TRUE(second) << "a call on a path whose call had just begun was refused";
    // Taken along by the thread that makes it, as the callers do.
    std::thread worker([second = std::move(second)] { EXPECT_TRUE(second.Turn()) << "its turn never came"; });
    first.End();
    worker.join();

    const ShareCalls::Call held = ShareCalls::Begin(path, 0); // held at once
    EXPECT_EQ(ShareCalls::Begin(path, 5000).Refused(), Refusal::PathHeld);

    ShareCalls::Call young = ShareCalls::Begin(QStringLiteral("/share/c.mp3"), 60000);
    const ShareCalls::Call behind = ShareCalls::Begin(QStringLiteral("/share/c.mp3"), 20);
    ASSERT_TRUE(behind);
    EXPECT_FALSE(behind.Turn()) << "a call made while the one before it on its path had not returned";
}

TEST_F(ShareCallsTest, OneFileByAnySpellingIsOnePath)
{
    const ShareCalls::Call call = ShareCalls::Begin(QStringLiteral("/share/a/b.mp3"), 5000);
    for (const char* spelling :
         {"/share/a/b.mp3", "/share//a/b.mp3", "/share/a/./b.mp3", "/share/x/../a/b.mp3"})
        EXPECT_TRUE(ShareCalls::Held(QString::fromUtf8(spelling))) << spelling;
    EXPECT_FALSE(ShareCalls::Held(QStringLiteral("/share/a/B.mp3"))) << "file names are case-sensitive";
    const ShareCalls::Call empty = ShareCalls::Begin(QString(), 5000);
    EXPECT_TRUE(empty) << "a call on no path was refused";
    EXPECT_FALSE(ShareCalls::Held(QString()));
}

TEST_F(ShareCallsTest, ACallEndsOnTheWorkerThatMadeIt)
{
    const QString path = QStringLiteral("/share/a/b.mp3");
    ShareCalls::Call call = ShareCalls::Begin(path, 5000);
    std::thread worker([call = std::move(call)]() mutable { call.End(); });
    worker.join();
    EXPECT_FALSE(ShareCalls::Held(path));
}

// A stream opened by a call keeps a stake in its path: beside a stream whose reads answer the same file
// opens again (a jingle queued twice); once its decoder is found held in a read, the path is held until
// the decoder lets go of the file.
TEST_F(ShareCallsTest, AStreamHoldsItsPathOnlyWhileItsDecoderIsHeld)
{
    const QString path = QStringLiteral("/share/a/b.mp3");
    std::shared_ptr<ShareCalls::Reading> reading;
    {
        const ShareCalls::Call open = ShareCalls::Begin(path, 5000);
        reading = open.KeepReading();
    }
    ASSERT_TRUE(reading);
    EXPECT_TRUE(ShareCalls::Begin(path, 5000)) << "a stream whose reads answer held its file";
    reading->Held();
    reading->Held();
    EXPECT_EQ(ShareCalls::Begin(path, 5000).Refused(), Refusal::PathHeld);
    EXPECT_EQ(ShareCalls::HeldPaths(), 1u);
    std::thread([reading = std::move(reading)] {}).join(); // the decoder lets go on its own thread
    EXPECT_TRUE(ShareCalls::Begin(path, 5000));
}

// A stream freed while its decoder may still sit in a read: that read is a call on the path from then on.
// A young one is waited behind (a local read returns at once); once it counts as held (bound 0 here), the
// path answers PathHeld until the decoder lets go of the file.
TEST_F(ShareCallsTest, AStreamFreedInAReadHoldsItsPathUntilItsDecoderReturns)
{
    const QString path = QStringLiteral("/share/a/c.mp3");
    std::shared_ptr<ShareCalls::Reading> reading = ShareCalls::Begin(path, 5000).KeepReading();
    ASSERT_TRUE(reading);
    reading->LetGo(0);
    reading->LetGo(0);
    EXPECT_EQ(ShareCalls::Begin(path, 5000).Refused(), Refusal::PathHeld);
    EXPECT_TRUE(ShareCalls::Begin(QStringLiteral("/share/a/d.mp3"), 5000)) << "another file was refused";
    std::thread([reading = std::move(reading)] {}).join(); // the decoder returns on its own thread
    EXPECT_FALSE(ShareCalls::Held(path));
    EXPECT_TRUE(ShareCalls::Begin(path, 5000));
}

// Calls in progress on a file system that holds one: bound 0, so every call counts as held at once.
TEST_F(ShareCallsTest, AFileSystemThatHoldsManyCallsRefusesOnlyItsOwn)
{
    std::vector<ShareCalls::Call> held;
    for (int i = 0; i < ShareCalls::MaxCallsPerFileSystem; ++i) {
        held.push_back(ShareCalls::Begin(QStringLiteral("/share/f%1.mp3").arg(i), 0));
        ASSERT_TRUE(held.back()) << i;
    }
    EXPECT_EQ(ShareCalls::HeldCalls(QStringLiteral("/share")), ShareCalls::MaxCallsPerFileSystem);
    EXPECT_EQ(ShareCalls::Begin(QStringLiteral("/share/g.mp3"), 5000).Refused(), Refusal::FileSystemHeld);
    EXPECT_TRUE(ShareCalls::Begin(QStringLiteral("/tmp/local.mp3"), 5000)) << "a file elsewhere was refused";
    EXPECT_EQ(ShareCalls::HeldCalls(QStringLiteral("/tmp")), 0);
    held.pop_back();
    EXPECT_TRUE(ShareCalls::Begin(QStringLiteral("/share/g.mp3"), 5000))
        << "still refused once a call returned";
}

// As many calls as that on a file system none of which is held yet (a busy disk, not a dead one) are no
// reason to refuse one more.
TEST_F(ShareCallsTest, ManyCallsThatAnswerInTimeRefuseNothing)
{
    std::vector<ShareCalls::Call> busy;
    for (int i = 0; i <= ShareCalls::MaxCallsPerFileSystem; ++i) {
        busy.push_back(ShareCalls::Begin(QStringLiteral("/share/f%1.mp3").arg(i), 60000));
        ASSERT_TRUE(busy.back()) << i;
    }
}

struct MountCase {
    const char* path;
    const char* fileSystem;
};

// The mount table of the test's own process: /proc and /sys are mounted in every Linux process we run.
TEST(ShareCallsMountsTest, APathLiesOnTheLongestMountPointAboveIt)
{
    const MountCase cases[] = {
        {"/proc/self/status", "/proc"}, {"/proc", "/proc"}, {"/sys/kernel/../class", "/sys"},
        {"/procedure/a.mp3", "/"},      {"/", "/"},
    };
    for (const MountCase& mount : cases)
        EXPECT_EQ(ShareCalls::FileSystemOf(QString::fromUtf8(mount.path)).toStdString(), mount.fileSystem)
            << mount.path;
}

} // namespace
