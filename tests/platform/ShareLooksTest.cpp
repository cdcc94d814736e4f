// Batches of looks handed over in order on the owner's thread. Many looks run on as many threads as look
// at once; files on a share that stays dead (every call on "hung/" held by the hold shim) each cost their
// own look, all of a batch's together, so the batch waits one bound for them however many there are, and
// the files elsewhere are answered; a path already held answers at once on no thread.
#include "platform/ShareLooks.h"
#include "FsHold.h"
#include "HungShare.h"
#include "PollUntil.h"
#include "TempFolder.h"
#include "platform/ShareCalls.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <numeric>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::ShareCalls;
using platform::ShareLooks;
using Unanswered = ShareLooks::Unanswered;

TEST(ShareLooksTest, ABatchOfManyLooksRunsOnAFewThreadsAndAnswersInOrder)
{
    constexpr int Looks = 400;
    ShareLooks looks(60000);
    std::mutex lock;
    std::set<pid_t> threads; // the kernel's thread ids, which a new thread does not reuse at once
    std::vector<int> answers;
    std::vector<ShareLooks::Look> batch;
    for (int i = 0; i < Looks; ++i)
        batch.push_back(ShareLooks::MakeLook<int>(
            QStringLiteral("/nowhere/%1").arg(i),
            [i, &lock, &threads] {
                const std::lock_guard guard(lock);
                threads.insert(::gettid());
                return i;
            },
            [&answers](int found) { answers.push_back(found); },
            [](Unanswered) { ADD_FAILURE() << "a look gave no answer"; }));
    QEventLoop loop;
    looks.Run(std::move(batch), [&loop] { loop.quit(); });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    std::vector<int> given(Looks);
    std::iota(given.begin(), given.end(), 0);
    EXPECT_EQ(answers, given);
    const std::lock_guard guard(lock);
    EXPECT_LE(threads.size(), size_t(ShareLooks::ParallelLooks));
}

// What a batch on a dead share gives: `files` looks, every `heldEvery`-th one (from `firstHeld`) on the
// share.
struct DeadShareCase {
    const char* name;
    int files;
    int firstHeld;
    int heldEvery;
    int heldCount;
};

const DeadShareCase kDeadShares[] = {
    {"OneHeldFile", 3, 1, 100, 1},
    {"EightHeldBeforeALocalOne", 9, 0, 1, 8},
    {"TwelveHeldBeforeALocalOne", 13, 0, 1, 12},
    {"ThirtyThreeHeldAmongLocal", 66, 0, 2, 33},
    {"FortyHeldAmongLocal", 80, 1, 2, 40},
    {"FiveThousandWithFiftyHeldInTheMiddle", 5000, 2500, 1, 50},
    {"MoreHeldThanTheShareMayHold", 80, 5, 1, 75},
};

void PrintTo(const DeadShareCase& share, std::ostream* out)
{
    *out << share.name;
}

class ShareLooksDeadShareTest : public ::testing::TestWithParam<DeadShareCase> {
protected:
    void SetUp() override
    {
        // The share is a file system of its own, as a mounted one is; each test's its own.
        const QString share = hung.Path();
        ShareCalls::SetFileSystemFinderForTest(
            [share](const QString& path) { return path.startsWith(share) ? share : QString(); });
    }
    void TearDown() override { ShareCalls::SetFileSystemFinderForTest(nullptr); }

    TempFolder folder;
    HungShare hung{folder.Path()};
};

TEST_P(ShareLooksDeadShareTest, HeldFilesCostTheBatchOneBoundAndNothingElse)
{
    const DeadShareCase& share = GetParam();
    constexpr int BoundMs = 1000;
    const int lookedAt = std::min(share.heldCount, ShareCalls::MaxCallsPerFileSystem);
    ShareLooks looks(BoundMs);
    std::vector<bool> held(size_t(share.files), false);
    for (int i = share.firstHeld, n = 0; i < share.files && n < share.heldCount; i += share.heldEvery, ++n)
        held[size_t(i)] = true;

    std::atomic<int> heldWorks{0};
    std::mutex lock;
    std::set<pid_t> threads;
    std::vector<int> order;
    std::vector<Unanswered> why;
    long heldTogether = -1; // share calls held when the first held file was handed over
    std::vector<ShareLooks::Look> batch;
    for (int i = 0; i < share.files; ++i) {
        const QString path = held[size_t(i)] ? hung.File(QStringLiteral("h%1.wav").arg(i))
                                             : folder.File(QStringLiteral("local%1.wav").arg(i));
        batch.push_back(ShareLooks::MakeLook<bool>(
            path,
            [path = QFile::encodeName(path), onShare = bool(held[size_t(i)]), &heldWorks, &lock, &threads] {
                heldWorks += onShare;
                {
                    const std::lock_guard guard(lock);
                    threads.insert(::gettid());
                }
                struct stat status;
                return ::stat(path.constData(), &status) == 0;
            },
            [&order, i](bool) { order.push_back(i); },
            [&, i](Unanswered unanswered) {
                order.push_back(i);
                why.push_back(unanswered);
                if (heldTogether < 0)
                    heldTogether = FsHoldHeldNowOn(QFile::encodeName(hung.Path()).constData());
            }));
    }
    hung.Hang();
    QEventLoop loop;
    bool done = false;
    looks.Run(std::move(batch), [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_TRUE(done) << "the batch never ended";
    std::vector<int> given(size_t(share.files));
    std::iota(given.begin(), given.end(), 0);
    EXPECT_EQ(order, given) << "handed over out of order";
    ASSERT_EQ(why.size(), size_t(share.heldCount)) << "a file elsewhere went unanswered";
    EXPECT_EQ(std::count(why.begin(), why.end(), Unanswered::NoAnswer), lookedAt);
    EXPECT_EQ(std::count(why.begin(), why.end(), Unanswered::FileSystemHeld), share.heldCount - lookedAt);
    EXPECT_EQ(heldWorks.load(), lookedAt) << "a file went unanswered that was never looked at";
    EXPECT_EQ(heldTogether, lookedAt) << "the held files were not looked at together: more than one bound";
    const std::lock_guard guard(lock);
    EXPECT_LE(threads.size(), size_t(ShareLooks::ParallelLooks + lookedAt));
    EXPECT_EQ(HungShare::GuiCalls(), 0) << "a call on the share from the owner's thread";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShareLooksDeadShareTest, ::testing::ValuesIn(kDeadShares),
                         [](const auto& info) { return std::string(info.param.name); });

// A file asked for again while its look has just begun joins that look: one thread on the share, and
// both take its answer (no answer, at its bound). Once the look counts as held, the file is answered as
// still held at once, in a later batch and in its own: one thread waits on it, however often it is asked.
TEST(ShareLooksHeldPathTest, AHeldPathAnswersAtOnceOnNoNewThread)
{
    TempFolder folder;
    HungShare hung(folder.Path());
    const QString path = hung.File(QStringLiteral("h.wav"));
    ShareLooks looks(2000);
    std::vector<Unanswered> first;
    std::vector<Unanswered> second;
    const auto batch = [&](std::vector<Unanswered>* why) {
        std::vector<ShareLooks::Look> twice;
        for (int i = 0; i < 2; ++i)
            twice.push_back(ShareLooks::MakeLook<bool>(
                path, [path] { return QFileInfo(path).exists(); }, [](bool) {},
                [why](Unanswered unanswered) { why->push_back(unanswered); }));
        return twice;
    };
    hung.Hang();
    looks.Run(batch(&first));
    ASSERT_TRUE(PollUntil([&] { return hung.HeldNowOn(QStringLiteral("h.wav")) == 1; }, 5000));
    ASSERT_TRUE(PollUntil(
        [&] { return ShareCalls::Begin(path, 1000).Refused() == ShareCalls::Refusal::PathHeld; }, 5000))
        << "the look never counted as held";
    QEventLoop loop;
    looks.Run(batch(&second), [&loop] { loop.quit(); });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(second, std::vector<Unanswered>(2, Unanswered::PathHeld));
    EXPECT_EQ(hung.HeldNowOn(QStringLiteral("h.wav")), 1) << "a second thread waits on the held file";
    EXPECT_TRUE(ShareCalls::Held(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.size() == 2; }, 5000));
    EXPECT_EQ(first, std::vector<Unanswered>(2, Unanswered::NoAnswer));
}

} // namespace
