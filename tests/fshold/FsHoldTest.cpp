// The hold shim itself: each kind of call on the held path waits while the switch file exists, then goes on
// or fails with the chosen errno; calls elsewhere pass straight through and are not counted.
#include "FsHold.h"
#include "PollUntil.h"
#include "TempFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// One kind of file-system call to hold. Its name labels the generated test names and the traces in
// the watched-thread test.
struct HoldCase {
    const char* name;
    // Makes the call on the path; answers whether it succeeded.
    std::function<bool(const std::string& path)> call;
};

// Succeeds only when both the open and the close succeed. The descriptor is closed at once, so a
// case leaves none open behind it.
bool Opens(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    return fd >= 0 && ::close(fd) == 0;
}

// Each case runs once on the held path and once on the path outside it. The watched-thread test
// also walks the whole list and expects every entry to fail.
const HoldCase kCases[] = {
    {"open", Opens},
    {"openat",
     [](const std::string& path) {
         const int fd = ::openat(AT_FDCWD, path.c_str(), O_RDONLY);
         return fd >= 0 && ::close(fd) == 0;
     }},
    {"fopen",
     [](const std::string& path) {
         FILE* file = std::fopen(path.c_str(), "rb");
         return file && std::fclose(file) == 0;
     }},
    {"stat",
     [](const std::string& path) {
         struct stat status;
         return ::stat(path.c_str(), &status) == 0;
     }},
    {"statx",
     [](const std::string& path) {
         struct statx status;
         return ::statx(AT_FDCWD, path.c_str(), 0, STATX_SIZE, &status) == 0;
     }},
    {"access", [](const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }},
    {"QFileInfo::exists",
     [](const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }},
};

// gtest prints a parameter through this. Only the name is printed, since the std::function has
// nothing readable to show.
void PrintTo(const HoldCase& holdCase, std::ostream* out)
{
    *out << holdCase.name;
}

// The parameter pairs a call with the errno its hold ends in; 0 means the call goes on.
class FsHoldTest : public ::testing::TestWithParam<std::tuple<HoldCase, int>> {
protected:
    // path_ lies under "hung/", so it matches the prefix the tests hold. held_ lies beside that
    // folder, outside it. The folder must exist before path_ is written. switch_ is assigned
    // inside the list, before its file is written, so the hold is in force as soon as FsHoldSet
    // names it.
    void SetUp() override
    {
        ASSERT_TRUE(folder_.IsValid());
        path_ = folder_.File("hung/h.wav").toStdString();
        held_ = folder_.File("other.wav").toStdString();
        ASSERT_EQ(::mkdir(folder_.File("hung").toUtf8().constData(), 0700), 0);
        for (const std::string& file : {path_, held_, switch_ = folder_.File("switch").toStdString()})
            ASSERT_TRUE(WriteFile(file));
        FsHoldWatchThisThread();
    }
    // Clearing the configuration here keeps a later test's calls from being held.
    void TearDown() override { FsHoldSet(nullptr, nullptr, 0, 0); }

    static bool WriteFile(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        return file && std::fputs("RIFF", file) >= 0 && std::fclose(file) == 0;
    }

    // Runs the call on a thread of its own while the switch file exists; answers what it answered once
    // the switch went, and its errno.
    std::pair<bool, int> HeldCall(const std::function<bool()>& call)
    {
        bool answered = false;
        bool succeeded = false;
        int error = 0;
        std::thread caller([&] {
            errno = 0;
            succeeded = call();
            error = errno;
            answered = true;
        });
        // The call must be held, exactly once, before anything is checked. The checks are that it
        // has not answered, and that it is listed under path_ and not under held_.
        EXPECT_TRUE(PollUntil([] { return FsHoldHeldNow() == 1; }, 10000));
        EXPECT_FALSE(answered);
        EXPECT_EQ(FsHoldHeldNowOn(path_.c_str()), 1);
        EXPECT_EQ(FsHoldHeldNowOn(held_.c_str()), 0);
        ::unlink(switch_.c_str());
        // Joining before the results are read ensures the thread has written succeeded and error.
        caller.join();
        return {succeeded, error};
    }

    TempFolder folder_;
    std::string path_;
    std::string held_;
    std::string switch_;
};

TEST_P(FsHoldTest, HoldsACallOnThePathUntilTheSwitchGoes)
{
    // Not a structured binding: the lambda below captures the case, which older compilers refuse for one.
    const auto& holdCase = std::get<0>(GetParam());
    const int failErrno = std::get<1>(GetParam());
    FsHoldSet("hung/", switch_.c_str(), 0, failErrno);
    // The call runs on the caller thread, not on the watched test thread. That is why the watched
    // count below stays zero.
    const auto [succeeded, error] = HeldCall([&] { return holdCase.call(path_); });
    EXPECT_EQ(succeeded, failErrno == 0);
    if (failErrno) {
        EXPECT_EQ(error, failErrno);
    }
    EXPECT_EQ(FsHoldWatchedCalls(), 0) << "the call was made on another thread";
    // The check is at least one rather than exactly one, since one library call such as
    // QFileInfo::exists may make more than one.
    EXPECT_GE(FsHoldAllCalls(), 1);
}

TEST_P(FsHoldTest, PassesOtherPathsThroughUncounted)
{
    const auto& [holdCase, failErrno] = GetParam();
    FsHoldSet("hung/", switch_.c_str(), 0, failErrno);
    // The call runs on the test thread itself. If it were held, nothing would remove the switch.
    EXPECT_TRUE(holdCase.call(held_));
    EXPECT_EQ(FsHoldAllCalls(), 0);
}

// Each call is crossed with 0 and EIO. The generator strips every character that is not a letter
// or digit, because gtest names allow none. For example, "QFileInfo::exists" with EIO gives
// "QFileInfoexistsThenEIO".
INSTANTIATE_TEST_SUITE_P(Calls, FsHoldTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(0, EIO)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             std::erase_if(
                                 name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name + (std::get<1>(info.param) ? "ThenEIO" : "ThenGoesOn");
                         });

// The switch file does not exist when FsHoldSet names it, so the open goes on. Creating the switch
// afterwards holds the pread on the descriptor opened before.
TEST(FsHold, HoldsReadsOnADescriptorOpenedBeforeTheHangAndCountsTheWatchedThread)
{
    TempFolder folder;
    const std::string path = folder.File("h.wav").toStdString();
    const std::string hang = folder.File("hang").toStdString();
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file && std::fputs("RIFF", file) >= 0 && std::fclose(file) == 0);
    FsHoldWatchThisThread();
    FsHoldSet("h.wav", hang.c_str(), 0, 0);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0) << "no hang yet: the open goes straight on";
    EXPECT_EQ(FsHoldWatchedCalls(), 1);
    EXPECT_EQ(FsHoldHeldNow(), 0);

    const int hangFd = ::open(hang.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(hangFd, 0);
    ::close(hangFd);
    char bytes[4] = {};
    ssize_t got = -1;
    std::thread reader([&] { got = ::pread(fd, bytes, sizeof bytes, 0); });
    EXPECT_TRUE(PollUntil([] { return FsHoldHeldNow() == 1; }, 10000));
    EXPECT_EQ(FsHoldHeldNowOn("h.wav"), 0) << "a call on a descriptor is not listed by its path";
    // This releases the held read by replacing the configuration rather than by removing the
    // switch.
    FsHoldSet(nullptr, nullptr, 0, 0);
    reader.join();
    EXPECT_EQ(got, 4) << "a new configuration lets a held call go on";
    ::close(fd);
}

// The "hung" folder is never made, so a real call would fail with some other errno. Getting EIO
// shows the failure comes before any real call.
TEST(FsHold, TheWatchedThreadsCallsFailAtOnceWhileOtherThreadsAreHeld)
{
    TempFolder folder;
    const std::string path = folder.File("hung/h.wav").toStdString();
    FsHoldSet("hung/", nullptr, 0, 0);
    FsHoldWatchThisThread();
    FsHoldFailWatched(EIO);
    for (const HoldCase& holdCase : kCases) {
        SCOPED_TRACE(holdCase.name);
        errno = 0;
        EXPECT_FALSE(holdCase.call(path));
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(FsHoldHeldNow(), 0);
    }
    EXPECT_GE(FsHoldWatchedCalls(), long(std::size(kCases)));
    const long watched = FsHoldWatchedCalls();
    // The other thread's open is held, not failed, and it is never counted as watched. The watched
    // count therefore stays at its value from before.
    std::thread other([&] { Opens(path); });
    EXPECT_TRUE(PollUntil([] { return FsHoldHeldNow() == 1; }, 10000)) << "another thread's call is held";
    FsHoldFailWatched(0);
    FsHoldSet(nullptr, nullptr, 0, 0);
    other.join();
    EXPECT_EQ(FsHoldWatchedCalls(), watched);
}

TEST(FsHold, AHoldInMillisecondsEndsOnItsOwn)
{
    TempFolder folder;
    // No switch is named, so only the 20 ms limit ends the hold, and the call then fails with EIO.
    FsHoldSet("sz-test", nullptr, 20, EIO);
    EXPECT_FALSE(Opens(folder.File("x").toStdString()));
    EXPECT_EQ(errno, EIO);
    FsHoldSet(nullptr, nullptr, 0, 0);
}

} // namespace
