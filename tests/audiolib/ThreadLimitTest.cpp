// A stream whose decoder thread cannot start (the task limit is reached) is a failed open with the
// library's out-of-resources error, never the end of the program.
#include "EngineFixture.h"
#include "TaskLimit.h"

#include "audiolib/StreamFactory.h"

#include <cstdlib>

namespace engine_test {
namespace {

using namespace audiolib;

TEST(ThreadLimitTest, NoThreadForTheDecoderIsAFailedOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            SetConfig(ConfigNullManual, 0); // real time: each stream decodes on a thread of its own
            Init(0, 44100, 0);
            if (!ReachTaskLimit())
                std::_Exit(2);
            const Handle stream =
                StreamCreateFromDecoder(std::make_unique<TestDecoder>(44100, Constant(0.5f)), 0);
            std::_Exit(stream == 0 && ErrorGetCode() == ErrorMem ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace engine_test
