// The pre-listen player on slot 4: files replacing each other on one handle, its end, restart, bad
// input, volume and mute, the position bar, and its independence from channel 1.
#include "playout/CUEPlayback.h"
#include "CUEFixture.h"
#include "DialogAnswerer.h"
#include "FakeDevices.h"
#include "audiolib/AudioLib.h"
#include "platform/Messages.h"
#include "playout/DeviceTables.h"

#include <QFile>

namespace {

// Owns one player and counts what it signals: ends counts WM_CUEEND messages the player receives,
// and shown counts ShowRequested.
class CUEPlaybackTest : public CUEFixture {
protected:
    TCUEPlayback cue;
    int ends = 0;  // WM_CUEEND delivered
    int shown = 0; // requests to show the window

    CUEPlaybackTest()
    {
        // Adds one to ends for each WM_CUEEND delivered to cue.
        new MessageCounter(ends, &cue, platform::WM_CUEEND);
        QObject::connect(&cue, &TCUEPlayback::ShowRequested, [this] { ++shown; });
    }
    // The fixture's SetUp runs first, so the cue slot's item index is already 0 when the player's
    // own SetUp runs.
    void SetUp() override
    {
        CUEFixture::SetUp();
        cue.SetUp();
    }

    void Advance(int64_t frames) { CUEFixture::Advance(cue, frames); }
};

} // namespace

// Two 6 s files, on side 1 at 0.25 and 0.5. The second Play stops the first stream and leaves one
// live stream, on a new handle held as the slot's StreamB. It also takes over the name, the length
// and a second show request.
TEST_F(CUEPlaybackTest, ANewFileReplacesThePlayingOneOnTheSameHandle)
{
    const QString a = ConstantWav("a.wav", 6, 1, 0.25);
    const QString b = ConstantWav("b.wav", 6, 1, 0.5);
    Play(cue, a);
    Advance(Second);
    const audiolib::Handle first = ChannelStream(CueSlot);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(first, Channels[CueSlot].StreamB());
    EXPECT_FLOAT_EQ(LastLevel(1), 0.25f);

    Play(cue, b);
    const audiolib::Handle second = ChannelStream(CueSlot);
    EXPECT_NE(second, first);
    EXPECT_EQ(second, Channels[CueSlot].StreamB());
    EXPECT_EQ(audiolib::ChannelIsActive(first), audiolib::ActiveStopped);
    EXPECT_EQ(audiolib::LiveStreamCount(), 1);
    EXPECT_EQ(cue.StatusText(), "b.wav");
    EXPECT_EQ(cue.LastFile(), b);
    EXPECT_EQ(cue.LengthSec(), 6);
    EXPECT_EQ(shown, 2);
    Advance(Block);
    EXPECT_FLOAT_EQ(LastLevel(1), 0.5f);
    EXPECT_FLOAT_EQ(LastLevel(0), 0.0f);
}

// The bar runs 1..100, so one second into a 2 s file it reads 50. The file's last frame is held
// back (half the file, then half less one frame). Rendering that frame delivers exactly one end,
// which clears the status, puts the bar back at 1 and frees the stream. For the 100-frame file the
// steps are 50, 49 and then 1.
TEST_F(CUEPlaybackTest, TheEndStopsThePlayerAtTheFilesLastFrame)
{
    struct Case {
        int64_t frames;
        int positionBeforeEnd; // after a tick at half the file
    };
    // The second file is 100 frames: under a second, so the tick leaves the bar alone.
    for (const Case& c : {Case{2 * Second, 50}, Case{100, 1}}) {
        SCOPED_TRACE(c.frames);
        const int before = ends;
        const QString file = FramesWav("end.wav", c.frames, 1, 0.5);
        Play(cue, file);
        Advance(c.frames / 2);
        cue.PositionTick();
        EXPECT_EQ(cue.Position(), c.positionBeforeEnd);
        Advance(c.frames / 2 - 1);
        EXPECT_EQ(ends, before);
        EXPECT_EQ(cue.StatusText(), "end.wav");
        EXPECT_FLOAT_EQ(LastLevel(1), 0.5f);

        Advance(1);
        EXPECT_EQ(ends, before + 1);
        EXPECT_EQ(cue.StatusText(), "");
        EXPECT_EQ(cue.Position(), 1);
        EXPECT_FALSE(ChannelIsActive(CueSlot));
        EXPECT_EQ(audiolib::LiveStreamCount(), 0);
    }
}

// NullAdvance renders all 1 s of a.wav without delivering its end message. NullCapture takes those
// samples without adding them to output. After b starts, the stale end is counted once, yet b
// keeps playing.
TEST_F(CUEPlaybackTest, AnEndThatArrivesAfterTheNextFileStartedLeavesItPlaying)
{
    const QString a = ConstantWav("a.wav", 1, 1, 0.25);
    const QString b = ConstantWav("b.wav", 6, 1, 0.5);
    Play(cue, a);
    // a.wav ends; its message waits while the operator sends the next file.
    ASSERT_TRUE(audiolib::NullAdvance(Second));
    audiolib::NullCapture();
    Play(cue, b);
    Advance(Block);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(ChannelIsPlaying(CueSlot));
    EXPECT_EQ(cue.StatusText(), "b.wav");
    EXPECT_FLOAT_EQ(LastLevel(1), 0.5f);
}

// Restart before any file has played opens nothing and asks for no showing. After a.wav has ended,
// Restart reopens it at 0 s, and a full 44100 frames pass before the second end.
TEST_F(CUEPlaybackTest, RestartPlaysTheLastFileFromItsStart)
{
    ScriptedDialogAnswerer dialogs;
    cue.Restart();
    FinishOpening(cue);
    EXPECT_EQ(audiolib::LiveStreamCount(), 0);
    EXPECT_EQ(cue.StatusText(), "");
    EXPECT_EQ(shown, 0);

    const QString a = ConstantWav("a.wav", 1, 1, 0.25);
    Play(cue, a);
    Advance(Second);
    ASSERT_EQ(ends, 1);
    ASSERT_FALSE(ChannelIsActive(CueSlot));

    cue.Restart();
    FinishOpening(cue);
    EXPECT_TRUE(ChannelIsPlaying(CueSlot));
    EXPECT_EQ(CuePosition(), 0.0);
    EXPECT_EQ(cue.StatusText(), "a.wav");
    // The whole second plays again.
    Advance(Second - 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(LastLevel(1), 0.25f);
    Advance(1);
    EXPECT_EQ(ends, 2);
}

// A missing file stops the one playing without a box and without a show request. A file that
// starts with RIFF but holds no wave shows the error box and puts its name in the status and
// LastFile. It also asks to be shown and leaves no stream.
TEST_F(CUEPlaybackTest, AMissingFileStopsSilentlyAndAnUnreadableOneShowsTheBox)
{
    ScriptedDialogAnswerer dialogs;
    Play(cue, ConstantWav("a.wav", 6, 1, 0.25));
    Play(cue, File("missing.wav"));
    EXPECT_TRUE(dialogs.Shown().isEmpty());
    EXPECT_FALSE(ChannelIsActive(CueSlot));
    EXPECT_EQ(audiolib::LiveStreamCount(), 0);
    EXPECT_EQ(cue.StatusText(), "");
    EXPECT_EQ(shown, 1);
    Advance(Block);
    EXPECT_FLOAT_EQ(LastLevel(1), 0.0f);

    const QString bad = File("bad.wav");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF this is no wave at all");
    file.close();
    dialogs.ExpectButton(QMessageBox::Ok);
    Play(cue, bad);
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].text, "Error opening theme. BAD theme? \"" + bad + "\"");
    EXPECT_EQ(cue.StatusText(), "bad.wav");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(audiolib::LiveStreamCount(), 0);
    EXPECT_EQ(cue.LastFile(), bad);
}

// Volume 70 scales the 0.5 samples to 0.35. Mute moves the volume into SavedVolume, and unmute
// moves it back and leaves 0 saved.
TEST_F(CUEPlaybackTest, MuteKeepsTheVolumeToRestore)
{
    cue.SetVolume(70);
    Play(cue, ConstantWav("a.wav", 6, 1, 0.5));
    Advance(Block);
    EXPECT_NEAR(LastLevel(1), 0.35, 1e-5);

    cue.SetMuted(true);
    EXPECT_EQ(cue.Volume(), 0);
    EXPECT_EQ(cue.SavedVolume(), 70);
    Advance(Block);
    EXPECT_EQ(LastLevel(1), 0.0f);

    cue.SetMuted(false);
    EXPECT_EQ(cue.Volume(), 70);
    EXPECT_EQ(cue.SavedVolume(), 0);
    Advance(Block);
    EXPECT_NEAR(LastLevel(1), 0.35, 1e-5);

    // Muted twice, the second keeps the 0 the first left.
    cue.SetMuted(true);
    cue.SetMuted(true);
    EXPECT_EQ(cue.SavedVolume(), 0);
    cue.SetMuted(false);
    EXPECT_EQ(cue.Volume(), 0);
}

// Position is the share of the whole-second length on a 100 scale: 5 s of 10 is 50, and Seek(25)
// goes to 2.5 s. A half-second file has LengthSec 0, and the tick then leaves the bar at the 30
// that Seek set.
TEST_F(CUEPlaybackTest, TheTickFollowsTheFileAndAMoveSeeks)
{
    Play(cue, ConstantWav("ten.wav", 10, 1, 0.5));
    Advance(5 * Second);
    cue.PositionTick();
    EXPECT_EQ(cue.Position(), 50);
    EXPECT_DOUBLE_EQ(CuePosition(), 5.0);

    cue.Seek(25);
    EXPECT_DOUBLE_EQ(CuePosition(), 2.5);
    EXPECT_EQ(cue.Position(), 25);

    // Under a second: no whole second to divide by, the bar stays where the user put it.
    Play(cue, FramesWav("half.wav", Second / 2, 1, 0.5));
    EXPECT_EQ(cue.LengthSec(), 0);
    cue.Seek(30);
    Advance(Second / 10);
    cue.PositionTick();
    EXPECT_EQ(cue.Position(), 30);
}

// Channel 1 plays the left side at 0.25 and the cue plays the right at 0.5, so each side shows one
// player. Stopping the cue silences only the right. StopAll on channel 1 silences only the left,
// while the restarted cue keeps playing.
TEST_F(CUEPlaybackTest, ChannelOneAndThePreListenPlayerAreIndependent)
{
    queue.AddItem(ConstantWav("left.wav", 6, 0, 0.25), 1);
    const QString right = ConstantWav("right.wav", 6, 1, 0.5);
    playback.PlayItemAt(0);
    Deliver();
    Play(cue, right);
    // Past channel 1's 2 s fade-in, at its volume of 80.
    Advance(3 * Second);
    // 0.25 at volume 80 gives 0.25 × 0.8 = 0.2.
    EXPECT_NEAR(LastLevel(0), 0.2, 1e-5);
    EXPECT_FLOAT_EQ(LastLevel(1), 0.5f);

    cue.StopPlayer();
    Advance(Block);
    EXPECT_NEAR(LastLevel(0), 0.2, 1e-5);
    EXPECT_EQ(LastLevel(1), 0.0f);
    EXPECT_TRUE(ChannelIsPlaying(1));

    Play(cue, right);
    playback.StopAll();
    Advance(Block);
    EXPECT_EQ(LastLevel(0), 0.0f);
    EXPECT_FLOAT_EQ(LastLevel(1), 0.5f);
    EXPECT_TRUE(ChannelIsPlaying(CueSlot));
}

// A device system whose init fails is installed for this one call. InitOutputDevice returns false
// and shows a single Media Error box that names the cue slot's device and the error code.
TEST_F(CUEPlaybackTest, ADeviceThatCannotStartShowsTheMediaError)
{
    FakeDevices refusing;
    refusing.failInit = 1;
    DeviceSystem* const previous = InstallDeviceSystem(&refusing);
    OutputDevices[1] = TDevice{"Desc 1", "Card 1", 0, CapsFloat, {}};
    Channels[CueSlot].Device = "Card 1";
    ScriptedDialogAnswerer dialogs;
    dialogs.ExpectButton(QMessageBox::Ok);
    EXPECT_FALSE(cue.InitOutputDevice());
    // Put back before the assertions, so a failing ASSERT cannot return while the local fake is
    // still installed.
    InstallDeviceSystem(previous);
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_EQ(dialogs.Shown()[0].caption, "Media Error");
    EXPECT_EQ(dialogs.Shown()[0].text, "Can not initialize device \"Card 1\"\n\nError Code: 23 ERROR_DEVICE");
}
