// The next-entry opener's promise to a channel that finds its entry still being opened: "opening"
// is always followed by WM_ENTRYOPENED, whenever the take falls against the worker's finish.
#include "playout/NextEntryOpener.h"

#include "DeviceZero.h"
#include "HeldDecoder.h"
#include "HungShare.h"
#include "PollUntil.h"
#include "TempFolder.h"
#include "WavWriter.h"
#include "platform/Messages.h"
#include "platform/ReapedThread.h"
#include "platform/ShareCalls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// Work the compiler cannot drop, to place a call a little earlier or later against the worker.
void BusyWork(int steps)
{
    for (int step = 0; step < steps; ++step)
        asm volatile("" ::: "memory");
}

class OpenedCounter : public QObject {
public:
    int opened = 0;

protected:
    bool event(QEvent* event) override
    {
        if (auto* message = platform::AsMessage(event);
            message && message->Msg() == platform::WM_ENTRYOPENED) {
            ++opened;
            return true;
        }
        return QObject::event(event);
    }
};

TEST(NextEntryOpenerTest, TakesSweptAcrossTheOpensEndAreNeverLeftWaiting)
{
    OpenedCounter channel;
    platform::RegisterWindow(&channel, QStringLiteral("TOpenedCounter"));
    TNextEntryOpener opener(&channel);
    // A short open, so the takes below land before, during and just after the worker's finish.
    std::atomic<int> started = 0;
    opener.SetOpenFunction([&](int, const QString&) {
        ++started;
        BusyWork(30000);
        return audiolib::Handle(0);
    });

    for (int round = 0; round < 4000; ++round) {
        const QString path = QStringLiteral("entry%1.wav").arg(round);
        const int before = started;
        opener.Want(0, path);
        // From the start of the open, so the takes sweep across its whole length and past its end.
        while (started == before) {
        }
        BusyWork(round % 400 * 100);
        const bool opening = opener.Take(0, path).opening;
        opener.WaitIdle();
        const int told = channel.opened;
        QCoreApplication::sendPostedEvents(&channel, 0);
        if (opening) {
            ASSERT_EQ(channel.opened, told + 1) << "round " << round << ": the channel waits for ever";
        } else {
            ASSERT_EQ(channel.opened, told) << "round " << round;
        }
    }
}

TEST(NextEntryOpenerTest, ATakeDuringTheOpenIsToldWhenItEnds)
{
    OpenedCounter channel;
    platform::RegisterWindow(&channel, QStringLiteral("TOpenedCounter"));
    TNextEntryOpener opener(&channel);
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    opener.SetOpenFunction([&](int, const QString&) {
        started.set_value();
        released.wait();
        return audiolib::Handle(0);
    });

    opener.Want(0, QStringLiteral("slow.wav"));
    started.get_future().wait();
    const TNextEntryOpener::TTaken taken = opener.Take(0, QStringLiteral("slow.wav"));
    EXPECT_EQ(taken.stream, 0u);
    EXPECT_TRUE(taken.opening);
    release.set_value();
    opener.WaitIdle();
    QCoreApplication::sendPostedEvents(&channel, 0);
    EXPECT_EQ(channel.opened, 1);
}

// An opener that goes while its worker is held in an open lets the worker go. When the share answers
// at last, after the library was freed and its device opened again (a device change, a restart of
// the output), what the late open made is freed: nothing is left listed on the new device.
TEST(NextEntryOpenerTest, AnOpenLetGoWhileHeldLeavesNothingWhenItAnswersAfterTheLibraryWasFreed)
{
    TempFolder folder;
    HungShare share(folder.Path());
    const QString path = share.File("h.wav");
    ASSERT_TRUE(testing_support::WriteWav(path, {44100, 2, 16}, 4410, [](int64_t, int) { return 0.25; }));
    testing_support::OpenDeviceZero();
    share.Hang();
    {
        TNextEntryOpener opener;
        opener.Want(0, path);
        ASSERT_TRUE(PollUntil([] { return HungShare::HeldNow() > 0; }));
    }
    ASSERT_TRUE(audiolib::SetDevice(0) && audiolib::Free());
    ASSERT_TRUE(audiolib::Init(0, 44100, 0));
    share.Release();
    ASSERT_TRUE(PollUntil([&] { return !platform::ShareCalls::Held(path); }));
    EXPECT_TRUE(PollUntil([] { return platform::ReapedThread::PendingReaps() == 0; }));
    EXPECT_EQ(audiolib::LiveStreamCount(), 0) << "the late open's stream was left on the device";
    testing_support::CloseDeviceZero();
}

int TaskCount()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

int DescriptorCount()
{
    return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size());
}

long ResidentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// A share whose opens answer and whose reads hang, passed over by Repeat pass after pass: its stream is
// freed with its decoder let go while it sits in the read, either found on air with nothing to play or
// opened ahead and no longer wanted before anyone heard it. Asked for again, the file is not opened beside
// that decoder: threads, descriptors and memory stay flat over 500 passes, where each pass left one more
// decoder with its file open.
class HeldReadsTest : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(NextEntryOpenerTest, HeldReadsTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "FoundHeldOnAir" : "FreedUnheard"; });

TEST_P(HeldReadsTest, AFileWhoseReadsAreHeldIsNotOpenedAgainPassAfterPass)
{
    const bool foundHeldOnAir = GetParam();
    ASSERT_TRUE(audiolib::SetConfig(audiolib::ConfigNullManual, 0));
    ASSERT_TRUE(audiolib::Init(0, 44100, 0));
    TempFolder folder;
    const QString path = folder.File("h.wav");
    const auto gate = std::make_shared<HeldGate>(std::chrono::seconds(60));
    gate->Hold();
    std::atomic<int> opens = 0;
    {
        TNextEntryOpener opener;
        opener.SetWait(500);
        opener.SetOpenFunction([&](int device, const QString& file) -> audiolib::Handle {
            ++opens;
            if (!audiolib::SetDevice(device))
                return 0;
            // Its file open for the decoder's whole life, as a decoder of a file on the share holds it.
            auto decoder = std::make_unique<HeldDecoder>(gate, 441000, 0, HeldDecoder::Hold::Blocking);
            auto held = std::make_shared<QFile>(file);
            held->open(QIODevice::ReadOnly);
            const audiolib::Handle stream = audiolib::StreamCreateFromDecoder(std::move(decoder), 0);
            audiolib::StreamKeepWhileReading(stream, held);
            return stream;
        });
        QFile(path).open(QIODevice::WriteOnly);
        int tasks = 0;
        int descriptors = 0;
        long residentKb = 0;
        for (int pass = 0; pass < 500; ++pass) {
            opener.Want(0, path);
            opener.WaitIdle();
            const TNextEntryOpener::TTaken taken = opener.Take(0, path);
            if (taken.stream != 0) {
                ASSERT_TRUE(gate->WaitReached()) << "its decoder never sat in a read";
                // Silent on air for the stall time: the channel takes it as held and lets it go.
                if (foundHeldOnAir)
                    opener.ReadsHeld(taken.stream);
                ASSERT_TRUE(audiolib::StreamFree(taken.stream));
            } else {
                ASSERT_EQ(taken.failure, TNextEntryOpener::TFailure::Held) << "pass " << pass;
            }
            if (pass == 10) {
                tasks = TaskCount();
                descriptors = DescriptorCount();
                residentKb = ResidentKb();
            }
        }
        EXPECT_EQ(opens, 1) << "opened again beside its held decoder";
        // The first pass's worker may still wait for its reaper at pass 10: no more threads, maybe fewer.
        EXPECT_LE(TaskCount(), tasks);
        EXPECT_EQ(DescriptorCount(), descriptors);
        EXPECT_LT(ResidentKb() - residentKb, 2048) << "resident memory grew over the passes";
        EXPECT_TRUE(platform::ShareCalls::Held(path));
    }
    gate->Release();
    EXPECT_TRUE(PollUntil([&] { return !platform::ShareCalls::Held(path); }))
        << "held after its decoder returned";
    EXPECT_TRUE(PollUntil([] { return platform::ReapedThread::PendingReaps() == 0; }));
    ASSERT_TRUE(audiolib::SetDevice(0) && audiolib::Free());
    ASSERT_TRUE(audiolib::SetConfig(audiolib::ConfigNullManual, 1));
}

} // namespace
