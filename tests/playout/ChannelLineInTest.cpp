// Line-in entries, the line-in button and the microphone on channel 1, on device 0 and the manual
// clock together (441 frames = 10 ms), with a scripted mixer whose device is the slot's.
#include "playout/ChannelLineIn.h"

#include "FakeMixer.h"
#include "PlaybackFixture.h"
#include "audioinfo/OFileData.h"
#include "foundation/QueueEntryText.h"
#include "platform/Random.h"
#include "playout/AudioLayer.h"
#include "playout/DeviceTables.h"
#include "playout/StationIds.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class ChannelLineInTest : public PlaybackFixture {
protected:
    ChannelLineInTest()
    {
        StationOptions.CrossfadeEnabled[1] = false;
        StationOptions.MicFadeInterval[1] = 1;
        StationOptions.MicFadeVolMinPercent[1] = 10;
        // A card of another name first: the channel's own device's mixer is the one switched.
        const int other = fake.AddDevice("Other card");
        otherLine =
            fake.AddControl(other,
                            fake.AddSource(other, fake.AddDestination(other, "Playback", MixerLineSpeakers),
                                           "Line", MixerSourceLine),
                            MixerControlMute, {1});
        const int own = fake.AddDevice(GetDeviceName(OutputDevices, SlotDeviceIndex(1)));
        const uint32_t speakers = fake.AddDestination(own, "Playback", MixerLineSpeakers);
        line = fake.AddControl(own, fake.AddSource(own, speakers, "Line", MixerSourceLine), MixerControlMute,
                               {1});
        mic = fake.AddControl(own, fake.AddSource(own, speakers, "Mic", MixerSourceMicrophone),
                              MixerControlMute, {1});
        lineIn = std::make_unique<TChannelLineIn>(queue, playback);
    }
    ~ChannelLineInTest() override { lineIn.reset(); }

    int64_t Frames() const { return static_cast<int64_t>(output.size() / 2); }
    // A table's next case starts on a stopped, empty channel with nothing heard yet.
    void StartCaseAfresh()
    {
        playback.StopAll();
        queue.ResetChannel();
        Deliver();
        output.clear();
    }

    // Device 0 and the clock move on together: the clock reads the time of the frames rendered so far
    // when the timers' firings and the channel's messages are handled after each block.
    void BlockRendered() override
    {
        clock.Advance(10);
        QCoreApplication::sendPostedEvents(&lineIn->TTimerLineIn, 0);
    }

    float Left(int64_t frame) const { return output[static_cast<size_t>(2 * frame)]; }
    float Right(int64_t frame) const { return output[static_cast<size_t>(2 * frame + 1)]; }
    int32_t Muted(uint32_t control) const { return fake.Values(1, control).at(0); }

    using Switched = std::tuple<int64_t, uint32_t, int32_t>; // frame, control, muted
    // Every switch of the channel's mixer, from now on, with the frame it came at.
    void RecordSwitches()
    {
        fake.OnWrite = [this](const FakeMixer::Write& write) {
            switches.emplace_back(Frames(), write.controlId, write.values.at(0));
        };
    }
    std::vector<Switched> switches;

    FakeMixer fake;
    uint32_t otherLine = 0, line = 0, mic = 0;
    std::unique_ptr<TChannelLineIn> lineIn;
};

} // namespace

TEST_F(ChannelLineInTest, ATimedLineInEntryHandsTheAirToTheLineInputThenTheQueueGoesOn)
{
    queue.AddItem(ConstantWav("f1.wav", 1, 0, 0.5), 1);
    queue.AddItem("[LINEIN 2 Studio ]", 1);
    queue.AddItem(ConstantWav("f2.wav", 1, 1, 0.5), 1);
    QList<bool> button;
    QObject::connect(lineIn.get(), &TChannelLineIn::LineInButtonChanged, [&](bool down) { button << down; });

    RunUntil(Second / 2, {{0, [&] { playback.PlayItemAt(0); }}});
    EXPECT_NEAR(Left(Second / 4), 0.4, 1e-5);
    EXPECT_EQ(Muted(line), 1);
    RunUntil(2 * Second);
    // F1 ended; the line input has the air, the streams are paused, the queue waits on the entry.
    EXPECT_EQ(queue.ItemIndex(), 1);
    EXPECT_TRUE(lineIn->LineInDown());
    EXPECT_TRUE(queue.Paused);
    EXPECT_EQ(Muted(line), 0);
    EXPECT_EQ(Muted(mic), 1);
    EXPECT_EQ(fake.Values(0, otherLine), (std::vector<int32_t>{1})) << "the other card";
    EXPECT_EQ(LogCount("pausing"), 1);
    for (int64_t frame = Second + Block; frame < 2 * Second; frame += Block)
        ASSERT_EQ(Left(frame) + Right(frame), 0.0f) << frame;

    RunUntil(4 * Second + Second / 2);
    // Two seconds later F2, then the end of the queue.
    EXPECT_EQ(Muted(line), 1);
    EXPECT_FALSE(lineIn->LineInDown());
    EXPECT_EQ(button, (QList<bool>{true, false}));
    EXPECT_NEAR(Right(3 * Second + Second / 2), 0.4, 1e-5);
    EXPECT_EQ(Right(3 * Second - 3 * Block), 0.0f);
    EXPECT_EQ(indexes, (QList<int>{-1, 0, 1, 2, -1}));
    EXPECT_EQ(audiolib::LiveStreamCount(), 0);
}

// A station's hour in small: files, a label, a timed line-in and two identifications inserted every
// three entries, with the microphone open over the last file entries. Each file holds its own level
// on one side (a level a 16-bit file holds exactly), so every frame tells which entry sounds and how
// loud.
TEST_F(ChannelLineInTest, AnHourOfEveryKindOfEntryPlaysInTurnAndTheMicrophoneDucksIt)
{
    const QString id = ConstantWav("id.wav", 1, 0, 0.125);
    queue.AddItem(ConstantWav("f1.wav", 2, 0, 0.25), 1);
    queue.AddItem("[LABEL News ]", 1);
    queue.AddItem(ConstantWav("f2.wav", 2, 1, 0.5), 1);
    queue.AddItem("[LINEIN 3 Studio ]", 1);
    queue.AddItem(ConstantWav("f3.wav", 2, 1, 0.375), 1);
    queue.AddItem(ConstantWav("f4.wav", 1, 0, 0.4375), 1);
    const std::unique_ptr<TOFileData> record = TOFileData::Create(id, true);
    const TStationIdPicker oneIdentification = [&](int&, bool, bool) { return record.get(); };
    InsertEveryEntries(queue, 3, oneIdentification, false, false);
    ASSERT_EQ(queue.Count(), 8);
    EXPECT_EQ(queue.Entry(3).FileName, id);
    EXPECT_EQ(queue.Entry(4).Kind, ItemKindLineIn);
    EXPECT_EQ(queue.Entry(7).FileName, id);

    using Switched = std::tuple<int64_t, uint32_t, int32_t>; // frame, control, muted
    std::vector<Switched> writes;
    fake.OnWrite = [&](const FakeMixer::Write& write) {
        EXPECT_EQ(write.device, 1);
        writes.emplace_back(Frames(), write.controlId, write.values.at(0));
    };
    logLines.clear();
    RunUntil(12 * Second + 2 * Block, {{0, [&] { playback.PlayItemAt(0); }},
                                       {374850, [&] { lineIn->MicClick(true); }},
                                       {463050, [&] { lineIn->MicClick(false); }}});

    ExpectHeard({
        {.side = 0, .level = 0.25, .start = 0, .end = 88200},
        {.side = 1, .level = 0.5, .start = 88200, .end = 176400},
        {.side = 0, .level = 0.125, .start = 176400, .end = 220500},
        // The line input has the air: silence from the channel.
        {.side = 1,
         .level = 0.375,
         .start = 352800,
         .end = 441000,
         .volumes = {{374850, 0.8}, {418950, 0.1}}},
        {.side = 0,
         .level = 0.4375,
         .start = 441000,
         .end = 485100,
         .volumes = {{463050, 0.1}, {507150, 0.8}}},
        {.side = 0, .level = 0.125, .start = 485100, .end = 529200},
    });
    EXPECT_EQ(writes, (std::vector<Switched>{
                          {220500, line, 0}, {352800, line, 1}, {374850, mic, 0}, {463050, mic, 1}}));
    EXPECT_EQ(indexes, (QList<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7, -1}));
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(playButtonRaised, 1);
    // The clock kept time with the audio: each line is stamped with its entry's second.
    const QString at = QStringLiteral("01/03/2024 10:00:%1 0 10 ");
    EXPECT_EQ(
        logLines.join('\n').toStdString(),
        (QStringList{at.arg("00") + "100 1 " + File("f1.wav") + " (1)",
                     at.arg("02") + "100 1 " + File("f2.wav") + " (2)", at.arg("04") + "100 1 " + id + " (3)",
                     at.arg("05") + "103 1 pausing", at.arg("08") + "100 1 " + File("f3.wav") + " (4)",
                     at.arg("10") + "100 1 " + File("f4.wav") + " (5)", at.arg("11") + "100 1 " + id + " (6)",
                     at.arg("12") + "102 1 already stopped"})
            .join('\n')
            .toStdString());
}

TEST_F(ChannelLineInTest, LeavingATimedLineInOtherwiseClosesItWithoutASecondAdvance)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"jump", [&] { playback.PlayItemAt(2); }},
        {"stop all", [&] { playback.StopAll(); }},
    };
    for (const auto& [name, leave] : ways) {
        queue.ResetChannel();
        indexes.clear();
        queue.AddItem("[LINEIN 2 Studio ]", 1);
        queue.AddItem(ConstantWav("f1.wav", 1, 0, 0.5), 1);
        queue.AddItem(ConstantWav("f2.wav", 5, 1, 0.5), 1);
        const int64_t start = Frames();
        RunUntil(start + Second / 2, {{start, [&] { playback.PlayItemAt(0); }}});
        ASSERT_TRUE(lineIn->LineInDown()) << name;
        ASSERT_EQ(Muted(line), 0) << name;
        RunUntil(start + Second, {{start + Second / 2, leave}});
        EXPECT_FALSE(lineIn->LineInDown()) << name;
        EXPECT_FALSE(lineIn->TTimerLineIn.IsActive()) << name;
        EXPECT_FALSE(queue.Paused) << name;
        EXPECT_EQ(Muted(line), 1) << name;
        const QList<int> before = indexes;
        const bool onAir = queue.OnAir();
        // The line-in entry's time passes: nothing moves, nothing is resumed.
        RunUntil(start + 4 * Second);
        EXPECT_EQ(indexes, before) << name;
        EXPECT_EQ(queue.OnAir(), onAir) << name;
        EXPECT_EQ(Muted(line), 1) << name;
    }
    playback.StopAll();
    Deliver();
}

// The transport during a timed line-in entry of 2 s followed by f1 and f2: Play gives the air back to
// the channel without restarting the countdown, so f1 still starts when the 2 s are over; Stop goes on
// at once; Stop all stops; a jump starts its entry at once.
TEST_F(ChannelLineInTest, TheTransportDuringATimedLineInDecidesWhenTheNextEntryStarts)
{
    constexpr int64_t At = 35280; // 0.8 s into the line-in
    struct Case {
        const char* name;
        std::function<void(TChannelPlayback&)> press;
        std::vector<THeard> heard;
    };
    const Case cases[] = {
        {"play",
         [](TChannelPlayback& p) { p.PlayPauseClick(true); },
         {{0, 0.5, 2 * Second, 3 * Second}, {1, 0.5, 3 * Second, 4 * Second}}},
        {"stop",
         [](TChannelPlayback& p) { p.StopClick(); },
         {{0, 0.5, At, At + Second}, {1, 0.5, At + Second, At + 2 * Second}}},
        {"stop all", [](TChannelPlayback& p) { p.StopAll(); }, {}},
        {"jump", [](TChannelPlayback& p) { p.PlayItemAt(2); }, {{1, 0.5, At, At + Second}}},
    };
    for (const Case& c : cases) {
        playback.StopAll();
        queue.ResetChannel();
        output.clear();
        logLines.clear();
        queue.AddItem("[LINEIN 2 Studio ]", 1);
        queue.AddItem(ConstantWav("f1.wav", 1, 0, 0.5), 1);
        queue.AddItem(ConstantWav("f2.wav", 1, 1, 0.5), 1);
        RunUntil(4 * Second + Second / 2,
                 {{0, [&] { playback.PlayItemAt(0); }}, {At, [&] { c.press(playback); }}});
        SCOPED_TRACE(c.name);
        ExpectHeard(c.heard);
        EXPECT_EQ(LogCount("pausing"), 1);
        EXPECT_FALSE(lineIn->LineInDown());
        EXPECT_EQ(Muted(line), 1);
    }
}

TEST_F(ChannelLineInTest, AZeroSecondLineInWaitsForTheButtonAndDoesNotAdvance)
{
    queue.AddItem("[LINEIN 0 Open ]", 1);
    queue.AddItem(ConstantWav("f1.wav", 1, 0, 0.5), 1);
    RunUntil(3 * Second, {{0, [&] { playback.PlayItemAt(0); }}});
    EXPECT_FALSE(lineIn->TTimerLineIn.IsActive());
    EXPECT_TRUE(lineIn->LineInDown());
    EXPECT_EQ(Muted(line), 0);
    RunUntil(5 * Second, {{3 * Second, [&] { lineIn->LineInClick(false); }}});
    EXPECT_EQ(Muted(line), 1);
    EXPECT_FALSE(queue.Paused);
    EXPECT_EQ(queue.ItemIndex(), 0);
}

// The line-in button pressed at 0.5 s and released at 1 s on a channel idle, playing f1 (3 s) or paused
// in it: the release gives back the state the press found, and Play at 2 s then does what it would have
// done without the line-in (starts f1, pauses it, resumes it).
TEST_F(ChannelLineInTest, ALineInByHandGivesBackTheStateItFound)
{
    struct Case {
        const char* name;
        std::map<int64_t, std::function<void()>> before;
        bool paused, onAir;
        std::vector<THeard> heard;
    };
    const auto play = [&] { playback.PlayPauseClick(true); };
    const auto start = [&] { playback.PlayItemAt(0); };
    const Case cases[] = {
        {"idle", {}, false, false, {{0, 0.5, 2 * Second, 5 * Second}}},
        {"playing",
         {{0, start}},
         false,
         true,
         {{.side = 0,
           .level = 0.5,
           .start = 0,
           .end = 2 * Second,
           .pauseAt = Second / 2,
           .pauseFrames = Second / 2}}},
        {"paused",
         {{0, start}, {Second / 4, play}},
         true,
         false,
         {{.side = 0,
           .level = 0.5,
           .start = 0,
           .end = 4 * Second + 3 * Second / 4,
           .pauseAt = Second / 4,
           .pauseFrames = 2 * Second - Second / 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAfresh();
        queue.AddItem(ConstantWav("f1.wav", 3, 0, 0.5), 1);
        std::map<int64_t, std::function<void()>> actions = c.before;
        actions[Second / 2] = [&] { lineIn->LineInClick(true); };
        actions[Second] = [&] { lineIn->LineInClick(false); };
        actions[Second + Second / 2] = [&] {
            EXPECT_FALSE(lineIn->LineInDown());
            EXPECT_EQ(Muted(line), 1);
            EXPECT_EQ(queue.Paused, c.paused);
            EXPECT_EQ(queue.OnAir(), c.onAir);
        };
        actions[2 * Second] = play;
        RunUntil(5 * Second + Second / 2, actions);
        ExpectHeard(c.heard);
    }
    playback.StopAll();
    Deliver();
}

TEST_F(ChannelLineInTest, TheMicrophoneDucksTheChannelAndEntriesStartingMeanwhile)
{
    queue.AddItem(ConstantWav("f1.wav", 2, 0, 0.5), 1);
    queue.AddItem(ConstantWav("f2.wav", 4, 1, 0.5), 1);
    RunUntil(4 * Second,
             {{0, [&] { playback.PlayItemAt(0); }}, {Second / 2, [&] { lineIn->MicClick(true); }}});
    EXPECT_EQ(Muted(mic), 0);
    EXPECT_EQ(lineIn->SavedVolume, 80);
    // The linear slide from 0.8 to 0.1 over a second, then F2 comes in ducked.
    EXPECT_NEAR(Left(Second), 0.5 * 0.45, 1e-3);
    EXPECT_NEAR(Left(Second + Second / 2 + Block), 0.05, 1e-5);
    EXPECT_NEAR(Right(3 * Second), 0.05, 1e-5);

    // The knob moved meanwhile; closing the microphone slides back to the volume it saved.
    playback.SetVolume(50);
    RunUntil(6 * Second, {{4 * Second, [&] { lineIn->MicClick(false); }}});
    EXPECT_EQ(Muted(mic), 1);
    EXPECT_NEAR(Right(5 * Second + Block), 0.4, 1e-5);
}

// The buttons meet the entry that is heard, also one the library started on its own while the GUI thread
// lagged behind (the start's message not handled yet): closing the microphone brings that entry back up,
// the line input pauses it and gives it back when released.
TEST_F(ChannelLineInTest, TheButtonsMeetTheEntryTheLibraryStartedWhileTheGuiLagged)
{
    struct Case {
        const char* name;
        std::map<int64_t, std::function<void()>> before; // up to 1 s, delivered as they come
        std::function<void()> lagging;                   // at 5 s, the start at 4 s not handled yet
        std::map<int64_t, std::function<void()>> after;
        std::vector<THeard> heard;
        bool paused; // after the lagging press
    };
    const Case cases[] = {
        {"the microphone closes",
         {{Second / 2, [&] { lineIn->MicClick(true); }}},
         [&] { lineIn->MicClick(false); },
         {},
         {{.side = 0,
           .level = 0.5,
           .start = 0,
           .end = 4 * Second,
           .volumes = {{Second / 2, 0.8}, {Second + Second / 2, 0.1}}},
          {.side = 1,
           .level = 0.5,
           .start = 4 * Second,
           .end = 8 * Second,
           .volumes = {{5 * Second, 0.1}, {6 * Second, 0.8}}}},
         false},
        {"the line input by hand",
         {},
         [&] { lineIn->LineInClick(true); },
         {{6 * Second, [&] { lineIn->LineInClick(false); }}},
         {{.side = 0, .level = 0.5, .start = 0, .end = 4 * Second},
          {.side = 1,
           .level = 0.5,
           .start = 4 * Second,
           .end = 9 * Second,
           .pauseAt = 5 * Second,
           .pauseFrames = Second}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAfresh();
        queue.AddItem(ConstantWav("f1.wav", 4, 0, 0.5), 1);
        queue.AddItem(ConstantWav("f2.wav", 4, 1, 0.5), 1);
        std::map<int64_t, std::function<void()>> before = c.before;
        before[0] = [&] { playback.PlayItemAt(0); };
        RunUntil(Second, before);
        ASSERT_EQ(playback.ArmedCount(), 1);
        Render(4 * Second);
        c.lagging();
        Deliver();
        EXPECT_EQ(queue.ItemIndex(), 1);
        EXPECT_EQ(queue.Paused, c.paused);
        EXPECT_EQ(queue.OnAir(), !c.paused);
        RunUntil(10 * Second, c.after);
        ExpectHeard(c.heard);
    }
}

// A 2 s line-in entry at row 2 has the air (f0, f1, the line-in, f2, f3; each file 1 s); half a second
// in, the queue changes around it. The line-in follows its entry wherever the change put it: it ends
// on time and the entry after it starts, or, when its entry goes, it ends at once and nothing starts.
// Either way the line input is closed after it, exactly once.
TEST_F(ChannelLineInTest, ALineInEndsOnTimeWhateverHappensToTheRowsAroundIt)
{
    constexpr int64_t At = Second / 2;
    const QStringList files = {ConstantWav("f0.wav", 1, 0, 0.5), ConstantWav("f1.wav", 1, 0, 0.5),
                               ConstantWav("f2.wav", 1, 0, 0.5), ConstantWav("f3.wav", 1, 0, 0.5)};
    // Scripted draws: a whole-list shuffle that rotates the rows by one, a selection's that swaps two.
    const auto draws = [](QList<int> values) {
        platform::SetRandomDraws(
            [values, next = 0](int) mutable { return values.at(next++ % values.size()); });
    };
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool entryGoes;
    };
    const Case cases[] = {
        {"insert a file above", [&] { queue.InsertFileData(1, *TOFileData::Create(files[3], true), 1); },
         false},
        {"delete above",
         [&] {
             SelectRows({0});
             queue.DeleteSelected();
         },
         false},
        {"move a row from above to below",
         [&] {
             SelectRows({0});
             queue.MoveSelected(4);
         },
         false},
        {"move the line-in to the top",
         [&] {
             SelectRows({2});
             queue.MoveSelected(0);
         },
         false},
        {"shuffle the list",
         [&] {
             draws({1, 2, 3, 4, 0});
             queue.ShuffleItems(true);
         },
         false},
        {"shuffle a selection",
         [&] {
             SelectRows({0, 2});
             draws({1, 0});
             queue.ShuffleItems(false);
         },
         false},
        {"delete all",
         [&] {
             queue.StopPlayback();
             queue.ResetChannel();
         },
         true},
        {"delete the line-in",
         [&] {
             SelectRows({2});
             queue.DeleteSelected();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAfresh();
        for (int i = 0; i < 4; ++i) {
            queue.AddItem(files[i], 1);
            if (i == 1)
                queue.AddItem("[LINEIN 2 Studio ]", 1);
        }
        switches.clear();
        RecordSwitches();
        QString next;
        QString playing;
        RunUntil(3 * Second, {{0, [&] { playback.PlayItemAt(2); }},
                              {At,
                               [&] {
                                   ASSERT_TRUE(lineIn->LineInDown());
                                   c.edit();
                                   platform::SetRandomDraws({});
                                   if (!c.entryGoes)
                                       next = queue.Entry(queue.ItemIndex() + 1).Title;
                               }},
                              {2 * Second + Second / 2, [&] {
                                   if (queue.ItemIndex() >= 0)
                                       playing = queue.Entry(queue.ItemIndex()).Title;
                               }}});
        fake.OnWrite = nullptr;
        const int64_t closed = c.entryGoes ? At : 2 * Second;
        ASSERT_EQ(switches.size(), 2u);
        EXPECT_EQ(std::get<1>(switches[0]), line);
        EXPECT_EQ(std::get<2>(switches[0]), 0);
        EXPECT_EQ(switches[1], (Switched{closed, line, 1}));
        EXPECT_FALSE(lineIn->LineInDown());
        EXPECT_FALSE(lineIn->TTimerLineIn.IsActive());
        EXPECT_EQ(Muted(line), 1);
        if (c.entryGoes) {
            // As for a file deleted on air: the channel stops, and nothing is left paused.
            ExpectHeard({});
            EXPECT_FALSE(queue.OnAir());
            EXPECT_FALSE(queue.Paused);
        } else {
            ExpectHeard({{0, 0.5, 2 * Second, 3 * Second}});
            EXPECT_EQ(playing.toStdString(), next.toStdString());
        }
    }
    playback.StopAll();
    Deliver();
}

// The line-in entry is left before its time, or has no time at all (0 s, open until the button is
// released): a jump, Stop or Stop all closes the line input all the same, and the position timer runs
// again.
TEST_F(ChannelLineInTest, LeavingALineInEntryClosesTheLineInputEvenWithoutItsTimer)
{
    const QString f1 = ConstantWav("f1.wav", 1, 0, 0.5);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"jump", [&] { playback.PlayItemAt(1); }},
        {"stop", [&] { playback.StopClick(); }},
        {"stop all", [&] { playback.StopAll(); }},
    };
    for (const char* entry : {"[LINEIN 2 Studio ]", "[LINEIN 0 Open ]"}) {
        for (const auto& [name, leave] : ways) {
            SCOPED_TRACE(std::string(entry) + " " + name);
            playback.StopAll();
            queue.ResetChannel();
            Deliver();
            queue.AddItem(entry, 1);
            queue.AddItem(f1, 1);
            QList<bool> positionTimer;
            const auto connection = QObject::connect(lineIn.get(), &TChannelLineIn::PositionTimerEnabled,
                                                     [&](bool on) { positionTimer << on; });
            const int64_t start = Frames();
            RunUntil(start + Second / 2, {{start, [&] { playback.PlayItemAt(0); }}});
            ASSERT_TRUE(lineIn->LineInDown());
            ASSERT_EQ(Muted(line), 0);
            RunUntil(start + Second, {{start + Second / 2, leave}});
            QObject::disconnect(connection);
            EXPECT_FALSE(lineIn->LineInDown());
            EXPECT_EQ(Muted(line), 1);
            EXPECT_FALSE(queue.Paused);
            EXPECT_EQ(positionTimer, (QList<bool>{false, true}));
        }
    }
    playback.StopAll();
    Deliver();
}

// The operator pauses the channel while the line input has the air (Play gives the air back, Pause
// takes it again). When the line-in's time ends the line input closes, and the next entry starts
// paused, as after a file that ends under Pause; Play then starts it. Play alone lets it start on air.
TEST_F(ChannelLineInTest, TheOperatorsPauseHoldsWhenALineInsTimeEnds)
{
    queue.AddItem("[LINEIN 2 Studio ]", 1);
    queue.AddItem(ConstantWav("f1.wav", 1, 0, 0.5), 1);
    const auto play = [&] { playback.PlayPauseClick(true); };
    RunUntil(4 * Second, {{0, [&] { playback.PlayItemAt(0); }},
                          {Second / 2, play},
                          {Second, play},
                          {2 * Second + Second / 2,
                           [&] {
                               EXPECT_EQ(queue.ItemIndex(), 1);
                               EXPECT_TRUE(queue.Paused);
                               EXPECT_FALSE(queue.OnAir());
                               EXPECT_FALSE(lineIn->LineInDown());
                               EXPECT_EQ(Muted(line), 1);
                               EXPECT_EQ(audiolib::ChannelIsActive(ChannelStream(1)), audiolib::ActivePaused);
                           }},
                          {3 * Second, play}});
    ExpectHeard({{0, 0.5, 3 * Second, 4 * Second}});
    EXPECT_EQ(LogCount(File("f1.wav") + " (1)"), 1);
}

// Two timed line-ins and a file; Play at 3 s, Pause at 5 s. The Pause holds over the whole run of
// line-ins, as over files: the second one waits with the line input closed and its time not running
// (the studio line never opens under the Pause), and Play starts it whole; the file follows its end.
TEST_F(ChannelLineInTest, TheOperatorsPauseHoldsOverARunOfLineIns)
{
    queue.AddItem("[LINEIN 10 Studio ]", 1);
    queue.AddItem("[LINEIN 10 Studio ]", 1);
    queue.AddItem(ConstantWav("f1.wav", 1, 0, 0.5), 1);
    const auto play = [&] { playback.PlayPauseClick(true); };
    const auto lineOpen = [&](bool open) {
        return [this, open] {
            EXPECT_EQ(lineIn->LineInDown(), open);
            EXPECT_EQ(Muted(line), open ? 0 : 1);
        };
    };
    RunUntil(37 * Second, {{0, [&] { playback.PlayItemAt(0); }},
                           {3 * Second, play},
                           {5 * Second, play},
                           {9 * Second, lineOpen(true)},
                           {11 * Second, lineOpen(false)},
                           {24 * Second,
                            [&] {
                                lineOpen(false)();
                                EXPECT_EQ(queue.ItemIndex(), 1);
                                EXPECT_TRUE(queue.Paused);
                                EXPECT_FALSE(lineIn->TTimerLineIn.IsActive());
                            }},
                           {25 * Second, play},
                           {34 * Second, lineOpen(true)},
                           {36 * Second, lineOpen(false)}});
    ExpectHeard({{0, 0.5, 35 * Second, 36 * Second}});
    EXPECT_EQ(LogCount(File("f1.wav") + " (1)"), 1);
}
