/*
 * Drives a channel playback over the null audio output one Block at a time, appends the
 * interleaved stereo samples it captures, and checks them frame by frame against a model of each
 * entry's gain. Between blocks, Deliver pumps the channel's posted messages until none arrive,
 * waiting for open workers as it goes. HoldOpens and HoldReads replace the next-entry open
 * function so that a chosen file's open is held on a shared mutex and condition variable, or its
 * reads are gated. ReleaseOpens lets held workers go, and TearDown calls it before dropping what
 * was opened ahead.
 */
#include "PlaybackFixture.h"

#include "HeldDecoder.h"
#include "WavWriter.h"
#include "audiolib/AudioLib.h"
#include "audiolib/StreamFactory.h"
#include "platform/Messages.h"
#include "playout/AudioLayer.h"
#include "playout/QueueMimeTypes.h"

#include <QFileInfo>
#include <QMimeData>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <thread>

namespace {

// Piecewise-linear over points in rising frame order, holding the first value before the first
// point and the last value after the last. For (0,0),(100,1) at frame 25: after is (100,1), prev
// is (0,0), giving 0+1*25/100=0.25. The list must not be empty.
double Interpolate(const std::vector<std::pair<int64_t, double>>& points, int64_t frame)
{
    const auto after =
        std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.first > frame; });
    if (after == points.begin())
        return after->second;
    const auto& [from, value] = *std::prev(after);
    if (after == points.end())
        return value;
    return value + (after->second - value) * static_cast<double>(frame - from) /
                       static_cast<double>(after->first - from);
}

// Volume 0.8 matches playback.SetVolume(80). The fade-in runs over 88200 frames of play, with
// paused frames not counted: starting at 0 with fadeIn, frame 44100 gives 0.8*44100/88200=0.4.
double Gain(const THeard& entry, int64_t frame)
{
    constexpr double Volume = 0.8;
    constexpr double FadeIn = 2 * 44100.0;
    const auto fadeOut = static_cast<double>(entry.fadeOutFrames);
    const auto paused = [&](int64_t n) {
        // Frames spent paused up to n, capped at pauseFrames, so play time after a pause continues
        // from where it stopped.
        return entry.pauseAt >= 0 && n >= entry.pauseAt ? std::min(n - entry.pauseAt, entry.pauseFrames) : 0;
    };
    if (frame < entry.start || frame >= entry.end)
        return 0.0;
    if (!entry.volumes.empty())
        return Interpolate(entry.volumes, frame);
    if (entry.pauseAt >= 0 && frame >= entry.pauseAt && frame < entry.pauseAt + entry.pauseFrames)
        return 0.0;
    const auto rising = [&](int64_t n) {
        const auto played = static_cast<double>(n - entry.start - paused(n));
        return entry.fadeIn ? Volume * std::min(played, FadeIn) / FadeIn : Volume;
    };
    if (entry.fadeOutAt < 0 || frame < entry.fadeOutAt)
        return rising(frame);
    // The gain reached at fadeOutAt falls linearly to zero over fadeOutFrames: with 44100 frames,
    // it is at half after 22050.
    return rising(entry.fadeOutAt) *
           (1.0 - std::min(static_cast<double>(frame - entry.fadeOutAt), fadeOut) / fadeOut);
}

} // namespace

// Parented to the watched object, so it is deleted with it. A msg of 0 counts every message.
MessageCounter::MessageCounter(int& count, QObject* watched, unsigned msg)
    : QObject(watched), count_(count), msg_(msg)
{
    watched->installEventFilter(this);
}

bool MessageCounter::eventFilter(QObject*, QEvent* event)
{
    if (const auto* message = platform::AsMessage(event); message && (msg_ == 0 || message->Msg() == msg_))
        ++count_;
    // Returning false lets the message still reach the watched object.
    return false;
}

// Crossfade and fade settings are written for channel index 1. PlayCounter is saved here and
// restored by the destructor.
PlaybackFixture::PlaybackFixture()
    : clock(QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC)), savedPlayCounter_(PlayCounter)
{
    StationOptions.CrossfadeEnabled[1] = true;
    StationOptions.CrossfadeInterval[1] = 2;
    StationOptions.CrossfadeMin[1] = 3;
    StationOptions.FadeInterval[1] = 1;
    PlayCounter = 0;
    playback.SetVolume(80);
    // Owned by playback through its parent; it counts every message, which is what lets Deliver
    // detect quiet.
    new MessageCounter(messagesDelivered, &playback);
    QObject::connect(&queue, &TChannelQueue::ItemIndexChanged, [this](int index) { indexes.append(index); });
    QObject::connect(&playback, &TChannelPlayback::PlayButtonRaised, [this] { ++playButtonRaised; });
}

void PlaybackFixture::TearDown()
{
    // Held workers are released first so they can finish. What was opened ahead is dropped and the
    // opener waited idle before the base TearDown runs its checks.
    ReleaseOpens();
    // Whatever was opened ahead goes before the leak check.
    playback.DropAhead();
    playback.NextEntry().WaitIdle();
    QueueFixture::TearDown();
}

PlaybackFixture::~PlaybackFixture()
{
    PlayCounter = savedPlayCounter_;
}

QString PlaybackFixture::ConstantWav(const QString& name, int seconds, int side, double level)
{
    const QString path = folder.File(name);
    // Writes 44100 Hz stereo 16-bit audio, seconds*Second frames long, with level on channel side
    // and silence on the other.
    EXPECT_TRUE(testing_support::WriteWav(path, {44100, 2, 16}, seconds * Second, [=](int64_t, int channel) {
        return channel == side ? level : 0.0;
    }));
    return path;
}

void PlaybackFixture::QueueFiveEntries(uint8_t keepA)
{
    EXPECT_EQ(queue.AddItem(ConstantWav("a.wav", 6, 0, 0.25), keepA), 0);
    EXPECT_EQ(queue.AddItem(ConstantWav("b.wav", 6, 1, 0.25), 1), 1);
    EXPECT_EQ(queue.AddItem(ConstantWav("c.wav", 3, 0, 0.5), 1), 2);
    // A label item sits at index 3, between c and d.
    EXPECT_EQ(queue.AddItem("[LABEL x ]", 1), 3);
    EXPECT_EQ(queue.AddItem(ConstantWav("d.wav", 6, 1, 0.5), 1), 4);
}

void PlaybackFixture::DropEntry(const QString& path, int64_t seconds)
{
    QMimeData mime;
    EncodeFolderFiles(mime, {TTemaData{QFileInfo(path).fileName(), path, seconds, 128, 1, 0}});
    queue.Drop(mime, 0);
}

void PlaybackFixture::Deliver()
{
    // Each round waits for opens, sends posted events, then waits again, because handled messages
    // may start new opens. It stops at the first round in which no message arrives and fails after
    // 1000 rounds.
    for (int round = 0; round < 1000; ++round) {
        const int before = messagesDelivered;
        WaitForOpens();
        QCoreApplication::sendPostedEvents(&playback, 0);
        WaitForOpens();
        RecordStart();
        if (messagesDelivered == before)
            return;
    }
    ADD_FAILURE() << "the channel keeps posting messages to itself";
}

void PlaybackFixture::WaitForOpens()
{
    // The workers held on purpose stay in their opens: the others are let finish.
    QElapsedTimer waited;
    waited.start();
    // Only workers beyond the held count must finish. The wait fails after 10 s and polls every
    // 200 µs.
    while (playback.NextEntry().Busy() > OpensHeldNow()) {
        if (waited.elapsed() > 10000) {
            ADD_FAILURE() << "a worker neither held nor finishing its open";
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

int PlaybackFixture::OpensHeldNow()
{
    // Released, the held workers go on: they are waited for as every other one.
    const std::lock_guard lock(opensMutex_);
    // Once released, held workers count as ordinary ones, so WaitForOpens waits for them to finish
    // too.
    return opensHeld_ ? opensHeldNow_ : 0;
}

void PlaybackFixture::HoldOpens(const QString& heldPath)
{
    {
        const std::lock_guard lock(opensMutex_);
        // Set before the open function is installed, so even the first open of heldPath holds.
        opensHeld_ = true;
    }
    playback.NextEntry().SetOpenFunction([this, heldPath](int device, const QString& path) {
        if (path == heldPath) {
            std::unique_lock lock(opensMutex_);
            ++opensEntered_;
            ++opensHeldNow_;
            // Wakes OpenHeld, which waits on the same condition variable for opensEntered_.
            opensReleased_.notify_all();
            // Waits at most 5 s; on a timeout it records the fact and opens the file anyway.
            if (!opensReleased_.wait_for(lock, std::chrono::seconds(5), [this] { return !opensHeld_; }))
                opensTimedOut_ = true;
            --opensHeldNow_;
        }
        QString errorText;
        return OpenFileStream(device, path, errorText);
    });
}

void PlaybackFixture::HoldReads(const QString& heldPath, std::shared_ptr<HeldGate> gate, int64_t frames,
                                int64_t holdFrom)
{
    // Only heldPath gets a HeldDecoder stream with StreamAutoFree; every other path opens
    // normally. A failed SetDevice returns handle 0.
    playback.NextEntry().SetOpenFunction([=](int device, const QString& path) -> audiolib::Handle {
        QString errorText;
        if (path != heldPath)
            return OpenFileStream(device, path, errorText);
        if (!audiolib::SetDevice(device))
            return 0;
        return audiolib::StreamCreateFromDecoder(
            std::make_unique<HeldDecoder>(gate, frames, holdFrom, HeldDecoder::Hold::NothingYet),
            audiolib::StreamAutoFree);
    });
}

void PlaybackFixture::ReleaseOpens()
{
    {
        const std::lock_guard lock(opensMutex_);
        // Cleared under the lock, so a worker checking its wait predicate cannot miss it before
        // the notify.
        opensHeld_ = false;
    }
    opensReleased_.notify_all();
}

bool PlaybackFixture::OpenHeld()
{
    std::unique_lock lock(opensMutex_);
    // Returns false if no worker entered a held open within 5 s. opensEntered_ never goes down, so
    // this stays true after the first entry.
    return opensReleased_.wait_for(lock, std::chrono::seconds(5), [this] { return opensEntered_ > 0; });
}

bool PlaybackFixture::OpensTimedOut()
{
    const std::lock_guard lock(opensMutex_);
    return opensTimedOut_;
}

void PlaybackFixture::RecordStart()
{
    const audiolib::Handle onAir = ChannelStream(1);
    // Only the first time an item index is seen on air is recorded, noting whether channel 1
    // played it on its B stream.
    if (onAir != 0 && !onB.contains(queue.ItemIndex()))
        onB[queue.ItemIndex()] = onAir == Channels[1].StreamB();
}

void PlaybackFixture::RunUntil(int64_t frames, const std::map<int64_t, std::function<void()>>& actions)
{
    // Resumes after the frames already captured (two samples per frame) and steps by Block. An
    // action keyed to a frame that is not on this step sequence never runs.
    for (int64_t frame = static_cast<int64_t>(output.size() / 2); frame < frames; frame += Block) {
        if (const auto action = actions.find(frame); action != actions.end()) {
            action->second();
            Deliver();
        }
        Render(Block);
        BlockRendered();
        Deliver();
    }
}

void PlaybackFixture::Render(int64_t frames)
{
    for (int64_t frame = 0; frame < frames; frame += Block) {
        // A failed assert returns from Render only; the frame count is rounded up to whole Blocks.
        ASSERT_TRUE(audiolib::NullAdvance(Block));
        const std::vector<float> block = audiolib::NullCapture();
        output.insert(output.end(), block.begin(), block.end());
    }
}

void PlaybackFixture::ExpectHeard(const std::vector<THeard>& heard, int64_t from) const
{
    const auto frames = static_cast<int64_t>(output.size() / 2);
    for (int64_t frame = from; frame < frames; ++frame) {
        for (int side = 0; side < 2; ++side) {
            double expected = 0.0;
            for (const THeard& entry : heard)
                if (entry.side == side)
                    expected += entry.level * Gain(entry, frame);
            const float actual = output[static_cast<size_t>(2 * frame + side)];
            // Expected silence must be exactly zero; other samples may differ by up to 1e-5. Only
            // the first mismatch is reported.
            const bool same = expected == 0.0 ? actual == 0.0f : std::abs(actual - expected) <= 1e-5;
            if (!same) {
                ADD_FAILURE() << "frame " << frame << (side == 0 ? " left " : " right ") << actual
                              << ", expected " << expected;
                return;
            }
        }
    }
}

int PlaybackFixture::LogCount(const QString& text) const
{
    // Matches on the end of each line, so whatever precedes the text on a log line is ignored.
    return static_cast<int>(std::count_if(logLines.begin(), logLines.end(),
                                          [&](const QString& line) { return line.endsWith(text); }));
}
