// Many looks in one batch, as a desktop request of thousands of files: they run on as many threads as
// look at once, each taking the next look once its own has answered, not on a thread per look, and
// their answers come in the order given.
#include "platform/BoundedLooks.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <mutex>
#include <numeric>
#include <set>
#include <vector>

#include <unistd.h>

namespace {

TEST(BoundedLooks, ABatchOfManyLooksRunsOnAFewThreadsAndAnswersInOrder)
{
    constexpr int Looks = 400;
    platform::BoundedLooks looks(60000);
    std::mutex lock;
    std::set<pid_t> threads; // the kernel's thread ids, which a new thread does not reuse at once
    std::vector<int> answers;
    std::vector<platform::BoundedLooks::Look> batch;
    for (int i = 0; i < Looks; ++i)
        batch.push_back(platform::BoundedLooks::MakeLook<int>(
            [i, &lock, &threads] {
                const std::lock_guard guard(lock);
                threads.insert(::gettid());
                return i;
            },
            [&answers](int found) { answers.push_back(found); },
            [] { ADD_FAILURE() << "a look gave no answer"; }));
    QEventLoop loop;
    looks.Run(std::move(batch), [&loop] { loop.quit(); });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    std::vector<int> given(Looks);
    std::iota(given.begin(), given.end(), 0);
    EXPECT_EQ(answers, given);
    const std::lock_guard guard(lock);
    EXPECT_LE(threads.size(), size_t(platform::BoundedLooks::ParallelLooks));
}

} // namespace
