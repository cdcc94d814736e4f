/*
 * Drives the pre-listen player on PlaybackFixture's manual clock. Construction sets the cue slot's
 * saved volume to 100, and SetUp sets its item index to 0 after the base set-up. The WAV helpers
 * write one-sided test files. Advance renders in blocks and appends every sample to output, which
 * LastLevel reads. Play and FinishOpening wait on the player's worker, so a test checks state only
 * after the file has been looked at.
 */
#include "CUEFixture.h"

#include "WavWriter.h"
#include "audiolib/AudioLib.h"
#include "playout/CUEPlayback.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>

CUEFixture::CUEFixture()
{
    StationOptions.ChannelVolume[CueSlot] = 100;
}

void CUEFixture::SetUp()
{
    PlaybackFixture::SetUp();
    Channels[CueSlot].SetItemIndex(0);
}

QString CUEFixture::FramesWav(const QString& name, int64_t frames, int side, double level)
{
    const QString path = File(name);
    EXPECT_TRUE(testing_support::WriteWav(
        path, {44100, 2, 16}, frames, [=](int64_t, int channel) { return channel == side ? level : 0.0; }));
    return path;
}

void CUEFixture::Play(TCUEPlayback& cue, const QString& path)
{
    cue.PlayFile(path);
    FinishOpening(cue);
}

void CUEFixture::FinishOpening(const TCUEPlayback& cue)
{
    // Waits at most 10000 ms; on timeout the expectation fails but the caller carries on.
    EXPECT_TRUE(QTest::qWaitFor([&cue] { return !cue.Opening(); }, 10000));
}

void CUEFixture::Advance(TCUEPlayback& cue, int64_t frames)
{
    while (frames > 0) {
        // With frames = 2.5 × Block the steps are Block, Block and half a Block.
        const int64_t step = std::min(frames, Block);
        ASSERT_TRUE(audiolib::NullAdvance(step));
        const std::vector<float> block = audiolib::NullCapture();
        output.insert(output.end(), block.begin(), block.end());
        frames -= step;
        Deliver();
        // After each block, channel 1's messages are delivered first, then every posted event for
        // cue, so an end is seen within the block that reached it.
        QCoreApplication::sendPostedEvents(&cue, 0);
    }
}

float CUEFixture::LastLevel(int side) const
{
    // Samples come two per frame, so the last frame's sides sit at size − 2 and size − 1. With
    // nothing rendered the result is 0.
    return output.empty() ? 0.0f : output[output.size() - 2 + static_cast<size_t>(side)];
}

double CUEFixture::CuePosition()
{
    const audiolib::Handle stream = ChannelStream(CueSlot);
    return audiolib::ChannelBytes2Seconds(stream, audiolib::ChannelGetPosition(stream));
}
