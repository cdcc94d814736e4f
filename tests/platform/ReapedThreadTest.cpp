// A worker let go while its work is held returns at once to whoever lets it go; the reaper joins it
// once its work returns and only then drops what the work used.
#include "platform/ReapedThread.h"
#include "HeldGate.h"
#include "PollUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

struct LetGoCase {
    const char* name;
    bool held; // the work still waits in its gate when it is let go
};

class ReapedThreadTest : public ::testing::TestWithParam<LetGoCase> {};

TEST_P(ReapedThreadTest, LetGoNeverWaitsAndWhatTheWorkUsesOutlivesIt)
{
    const auto gate = std::make_shared<HeldGate>();
    auto used = std::make_shared<std::atomic<int>>(0);
    const std::weak_ptr<std::atomic<int>> watch = used;
    platform::ReapedThread worker([gate, raw = used.get()] {
        gate->Wait();
        ++*raw; // what the work uses is still there when its read returns
    });
    ASSERT_TRUE(gate->WaitReached());
    if (!GetParam().held) {
        gate->Release();
        ASSERT_TRUE(PollUntil([&] { return used->load() == 1; }));
    }
    worker.LetGo(std::move(used));
    EXPECT_FALSE(worker.Running());
    EXPECT_FALSE(gate->TimedOut()) << "whoever let it go waited for it";
    if (GetParam().held) {
        EXPECT_FALSE(watch.expired()) << "dropped while the work still runs";
        gate->Release();
    }
    EXPECT_TRUE(PollUntil([&] { return watch.expired(); }));
    EXPECT_TRUE(PollUntil([] { return platform::ReapedThread::PendingReaps() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Works, ReapedThreadTest,
                         ::testing::Values(LetGoCase{"HeldInItsWork", true}, LetGoCase{"Returned", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
