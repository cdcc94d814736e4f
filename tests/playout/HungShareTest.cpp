// A channel whose next entry lies on a share that hangs: s1 (3 s), hung/h.wav, s2 and s3 queued, every
// file-system call on hung/ held. The GUI thread never makes such a call, and an entry whose open does
// not answer in time, or fails, is passed over while the entries after it play. Files added while the
// share hangs are read each on its own, so the held one holds nothing else.
#include "FsHold.h"
#include "HeldGate.h"
#include "PlaybackFixture.h"
#include "PollUntil.h"
#include "platform/ReapedThread.h"
#include "platform/ShareCalls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

namespace {

constexpr int64_t S = PlaybackFixture::Second;

struct HungCase {
    const char* name;
    int holdMs;         // each call held this long, then
    int failErrno;      // it fails with this errno (0: it goes on)
    int openWaitMs;     // the longest an entry's turn waits for its open
    bool hangsLater;    // the share hangs only after h.wav was opened ahead
    bool jump;          // the operator jumps to h.wav from s3, which did not open it ahead
    const char* passed; // what the log line that passes h.wav over says before "BAD theme?" (none: it plays)
    int onAir;          // the entry playing in the end
};

const HungCase kCases[] = {
    {"OpenHeldIsPassedOver", 20000, 0, 300, false, false, "Opening theme. No answer in 0.3 s. ", 2},
    {"OpenHeldThenEIOIsNotOpenedAgain", 300, EIO, 5000, false, false, "Opening theme. ", 2},
    {"PreparedThenTheShareHangs", 20000, 0, 300, true, false, nullptr, 1},
    {"JumpToAnUnpreparedEntry", 20000, 0, 300, false, true, "Opening theme. No answer in 0.3 s. ", 2},
};

void PrintTo(const HungCase& hung, std::ostream* out)
{
    *out << hung.name;
}

class HungShareFixture : public PlaybackFixture {
protected:
    HungShareFixture()
    {
        // hung/ is a file system of its own, as a mounted share is.
        platform::ShareCalls::SetFileSystemFinderForTest([share = File("hung/")](const QString& path) {
            return path.startsWith(share) ? share : QString();
        });
    }
    void TearDown() override
    {
        // Every held call goes on, so the workers let go finish and free what they opened.
        FsHoldSet(nullptr, nullptr, 0, 0);
        platform::ShareCalls::SetFileSystemFinderForTest(nullptr);
        PlaybackFixture::TearDown();
    }
    int OpensHeldNow() override { return static_cast<int>(FsHoldHeldNow()); }

    void Hang()
    {
        QFile hang(File("hang"));
        ASSERT_TRUE(hang.open(QIODevice::WriteOnly));
    }
};

class HungShareTest : public HungShareFixture, public ::testing::WithParamInterface<HungCase> {};

TEST_P(HungShareTest, TheGuiThreadNeverTouchesTheShareAndTheAirGoesOn)
{
    const HungCase& hung = GetParam();
    StationOptions.CrossfadeEnabled[1] = false;
    playback.SetOpenWait(hung.openWaitMs);
    ASSERT_TRUE(QDir(folder.Path()).mkdir("hung"));
    queue.AddItem(ConstantWav("s1.wav", 3, 0, 0.25), 1);
    queue.AddItem(ConstantWav("hung/h.wav", 20, 1, 0.25), 1);
    queue.AddItem(ConstantWav("s2.wav", 2, 0, 0.5), 1);
    queue.AddItem(ConstantWav("s3.wav", 2, 1, 0.5), 1);
    FsHoldSet("/hung/", File("hang").toUtf8().constData(), hung.holdMs, hung.failErrno);
    if (!hung.hangsLater)
        Hang();
    FsHoldWatchThisThread();

    if (hung.jump) {
        RunUntil(PlaybackFixture::Block, {{0, [&] { playback.PlayItemAt(3); }}});
        RunUntil(S, {{S / 2, [&] { playback.PlayItemAt(1); }}});
    } else {
        RunUntil(PlaybackFixture::Block, {{0, [&] { playback.PlayItemAt(0); }}});
        if (hung.hangsLater)
            Hang(); // h.wav is open ahead by now: the deliveries wait for it
        RunUntil(3 * S + PlaybackFixture::Block);
    }
    const QString badLine = "BAD theme? \"" + File("hung/h.wav") + '"';
    if (hung.passed) {
        ASSERT_TRUE(PollUntil([&] {
            QCoreApplication::processEvents();
            return LogCount(QString::fromUtf8(hung.passed) + badLine) > 0;
        }));
        Deliver();
        RunUntil(static_cast<int64_t>(output.size() / 2) + PlaybackFixture::Block);
    }

    EXPECT_EQ(FsHoldWatchedCalls(), 0) << "a file-system call on the share from the GUI thread";
    EXPECT_GT(FsHoldAllCalls(), 0) << "the share was never asked";
    EXPECT_EQ(queue.ItemIndex(), hung.onAir);
    EXPECT_TRUE(ChannelIsPlaying(1));
    EXPECT_EQ(LogCount(queue.Entry(hung.onAir).FileName + " (2)"), 1) << logLines.join('\n').toStdString();
    EXPECT_EQ(LogCount(badLine), hung.passed ? 1 : 0) << "passed over once, never opened again";
}

INSTANTIATE_TEST_SUITE_P(Cases, HungShareTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A run of entries on a share that hangs: every open on hung/ held, or h1 opened ahead and then its reads
// held. Once the wait of the first one has run out (its open's, or the stall time of its silence on air),
// the first playable entry after the run is on air within one more wait at most, however many held
// entries the run holds (17, 20, 50); and with Repeat on, a later pass starts no second open of a
// held path: the held ones are passed over at once, and the process's threads stay flat.
struct HungRunCase {
    const char* name;
    std::vector<std::string> entries; // those under hung/ are held
    bool repeat;
    bool readsHeld; // h1 opens, and has nothing to play from its start on
    int onAir;      // the entry on air once the first wait has run out
};

// s1, `held` entries on the share, s2.
std::vector<std::string> HeldRun(int held)
{
    std::vector<std::string> entries{"s1.wav"};
    for (int i = 1; i <= held; ++i)
        entries.push_back("hung/h" + std::to_string(i) + ".wav");
    entries.push_back("s2.wav");
    return entries;
}

const HungRunCase kRuns[] = {
    {"OneHeldEntry", {"s1.wav", "hung/h1.wav", "s2.wav"}, false, false, 2},
    {"ThreeHeldInARowCostOneWait",
     {"s1.wav", "hung/h1.wav", "hung/h2.wav", "hung/h3.wav", "s2.wav"},
     false,
     false,
     4},
    {"RepeatOverHeldEntries", {"s1.wav", "hung/h1.wav", "hung/h2.wav", "hung/h3.wav"}, true, false, 0},
    {"OneEntryWithItsReadsHeld", {"s1.wav", "hung/h1.wav", "s2.wav"}, false, true, 2},
    {"ReadsHeldThenHeldOpensCostOneWait",
     {"s1.wav", "hung/h1.wav", "hung/h2.wav", "hung/h3.wav", "s2.wav"},
     false,
     true,
     4},
    {"SeventeenHeldInARowCostOneWait", HeldRun(17), false, false, 18},
    {"TwentyHeldInARowCostOneWait", HeldRun(20), false, false, 21},
    {"FiftyHeldInARowCostOneWait", HeldRun(50), false, false, 51},
    {"ReadsHeldThenTwentyHeldOpensCostOneWait", HeldRun(20), false, true, 21},
};

void PrintTo(const HungRunCase& run, std::ostream* out)
{
    *out << run.name;
}

int TaskCount()
{
    return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class HungRunTest : public HungShareFixture, public ::testing::WithParamInterface<HungRunCase> {};

TEST_P(HungRunTest, OneWaitForTheWholeRunAndNoThreadPerPass)
{
    const HungRunCase& run = GetParam();
    StationOptions.CrossfadeEnabled[1] = false;
    playback.SetRepeat(run.repeat);
    // Long enough that a loaded machine's slowness stays well inside one more wait, and short of the
    // waits a run cost when it waited for its entries a few at a time.
    playback.SetOpenWait(2000);
    ASSERT_TRUE(QDir(folder.Path()).mkdir("hung"));
    int held = 0;
    for (const std::string& name : run.entries) {
        held += QString::fromStdString(name).startsWith("hung/");
        queue.AddItem(ConstantWav(QString::fromStdString(name), 3, 0, 0.25), 1);
    }
    const QString h1 = File("hung/h1.wav");
    // Opened ahead as on a share that answers, and then held in its reads: it never has a frame to play.
    const auto gate = std::make_shared<HeldGate>();
    if (run.readsHeld)
        HoldReads(h1, gate, 3 * S, 0);
    FsHoldSet("/hung/", File("hang").toUtf8().constData(), 20000, 0);
    if (!run.readsHeld)
        Hang();
    FsHoldWatchThisThread();

    // s1 plays and ends: the first held entry waits (for its open, or on air for its reads), and the
    // opens of those after it are under way, the playable one answered (the deliveries wait for every
    // open not held).
    RunUntil(PlaybackFixture::Block, {{0, [&] { playback.PlayItemAt(0); }}});
    if (run.readsHeld)
        Hang(); // once the opens s1's start asked for have answered
    RunUntil(3 * S + 2 * PlaybackFixture::Block);
    const QString noAnswer = "Opening theme. No answer in 2 s. BAD theme? \"" + h1 + '"';
    if (run.readsHeld) {
        // Silent on air, short of the stall time: the opens of the entries after h1 are under way.
        RunUntil(7 * S);
        EXPECT_EQ(FsHoldHeldNow(), held - 1) << "the opens after the silent entry wait for its stall";
        RunUntil(8 * S + 3 * PlaybackFixture::Block); // the stall time of silence on air
        ASSERT_EQ(LogCount("Playing theme. Nothing to play for 5 s from \"" + h1 + "\". Go to next theme."),
                  1)
            << logLines.join('\n').toStdString();
    } else {
        ASSERT_TRUE(PollUntil([&] {
            QCoreApplication::processEvents();
            return LogCount(noAnswer) > 0;
        }));
    }
    // Each held entry is passed over once its own open has waited its time, and the rest of the run waited
    // beside the first: the playable entry after it is on air within about one more wait, whatever the
    // run's length (the audio runs ahead of the wall clock here, so the first wait may end early).
    EXPECT_TRUE(PollUntil(
        [&] {
            QCoreApplication::processEvents();
            return queue.ItemIndex() == run.onAir;
        },
        5000))
        << logLines.join('\n').toStdString();
    EXPECT_TRUE(ChannelIsPlaying(1));
    EXPECT_EQ(FsHoldWatchedCalls(), 0) << "a file-system call on the share from the GUI thread";
    if (!run.repeat)
        return;

    // Later passes: every held entry passed over at once, as still held, and no thread more.
    const auto pass = [&] {
        RunUntil(static_cast<int64_t>(output.size() / 2) + 3 * S + 2 * PlaybackFixture::Block);
        EXPECT_EQ(queue.ItemIndex(), 0);
        EXPECT_TRUE(PollUntil([&] { return platform::ReapedThread::PendingReaps() <= size_t(held); }, 5000))
            << "opens of held paths pile up";
    };
    pass();
    const int tasks = TaskCount();
    for (int passes = 0; passes < 5; ++passes)
        pass();
    // An open of a file that answers may still be ending as a pass ends (slowly under the race
    // detector); a thread held on the share never does.
    EXPECT_TRUE(PollUntil([&] { return TaskCount() <= tasks; }, 5000))
        << "a thread more per pass: " << TaskCount() << " threads for " << tasks;
    EXPECT_EQ(platform::ShareCalls::HeldPaths(), size_t(held));
    EXPECT_EQ(LogCount("Opening theme. Still no answer from its last open. BAD theme? \"" +
                       File("hung/h1.wav") + '"'),
              6);
    EXPECT_EQ(LogCount(noAnswer), 1) << "waited for again";
}

INSTANTIATE_TEST_SUITE_P(Cases, HungRunTest, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// A repeating queue of which no entry can be played, the share staying dead: the channel stops after one
// pass, and the list, the operator's data, is kept whole for when the share answers again.
TEST_F(HungShareFixture, ARepeatingQueueOfHeldEntriesStopsAndKeepsItsList)
{
    playback.SetRepeat(true);
    playback.SetOpenWait(300);
    ASSERT_TRUE(QDir(folder.Path()).mkdir("hung"));
    for (int i = 1; i <= 20; ++i)
        queue.AddItem(ConstantWav(QStringLiteral("hung/h%1.wav").arg(i), 1, 0, 0.25), 1);
    FsHoldSet("/hung/", File("hang").toUtf8().constData(), 20000, 0);
    Hang();
    FsHoldWatchThisThread();

    RunUntil(PlaybackFixture::Block, {{0, [&] { playback.PlayItemAt(0); }}});
    ASSERT_TRUE(PollUntil([&] {
        QCoreApplication::processEvents();
        return LogCount("Repeating themes stopped: no theme could be played.") > 0;
    }));
    Deliver();
    EXPECT_EQ(queue.Count(), 20) << "the list was emptied";
    EXPECT_EQ(queue.ItemIndex(), -1);
    EXPECT_FALSE(queue.OnAir());
    EXPECT_EQ(playButtonRaised, 1);
    EXPECT_EQ(LogCount("Repeating themes stopped: no theme could be played."), 1);
    EXPECT_EQ(LogCount("Repeating themes"), 0) << "started over on entries that all failed";
    EXPECT_EQ(FsHoldWatchedCalls(), 0) << "a file-system call on the share from the GUI thread";
}

} // namespace

namespace {

// Additions to channel 1 while one file lies on a share that holds every call until released. Each
// file is read on its own within the channel's bound: the held one holds the files after it in its
// batch for that bound at most and never another addition; at the bound it is refused with its log
// line, and within it, it keeps its place.
struct AddCase {
    const char* name;
    std::vector<QStringList> batches; // each an addition, in order; "hung/" files on the share
    int boundMs;
    bool stopAtRefusal;
    QStringList whileHeld; // queued while the share still holds, each batch settled or waiting for it
    QStringList queued;    // once the share has answered
    bool refused;          // h.wav refused at the bound
};

const AddCase kAddCases[] = {
    {"TheFilesAfterAHeldOneWaitOnlyForItsBound",
     {{"a.wav", "hung/h.wav", "b.wav"}},
     300,
     false,
     {"a.wav", "b.wav"},
     {"a.wav", "b.wav"},
     true},
    {"ALaterAdditionNeverWaitsForIt",
     {{"hung/h.wav"}, {"a.wav", "b.wav"}},
     20000,
     false,
     {"a.wav", "b.wav"},
     {"a.wav", "b.wav", "h.wav"},
     false},
    {"AnAnswerWithinTheBoundKeepsItsPlace",
     {{"a.wav", "hung/h.wav", "b.wav"}},
     20000,
     false,
     {"a.wav"},
     {"a.wav", "h.wav", "b.wav"},
     false},
    {"ARefusalAtTheBoundDoesNotEndAFolderSend",
     {{"hung/h.wav", "a.wav"}},
     300,
     true,
     {"a.wav"},
     {"a.wav"},
     true},
};

void PrintTo(const AddCase& add, std::ostream* out)
{
    *out << add.name;
}

class HungShareAddTest : public PlaybackFixture, public ::testing::WithParamInterface<AddCase> {
protected:
    void TearDown() override
    {
        FsHoldSet(nullptr, nullptr, 0, 0);
        PlaybackFixture::TearDown();
    }
    QStringList Queued() const
    {
        QStringList names;
        for (const TTemaData& entry : queue.Entries())
            names.append(QFileInfo(entry.FileName).fileName());
        return names;
    }
    // Lets the additions' answers in until the queue holds `names` and, when asked, nothing is read;
    // while the share is hung, only once it holds a call.
    bool QueuedNow(const QStringList& names, bool settled, bool held)
    {
        return PollUntil(
            [&] {
                QCoreApplication::processEvents();
                return Queued() == names && (!settled || !queue.ReadingFiles()) &&
                       (!held || FsHoldHeldNow() > 0);
            },
            10000);
    }
};

TEST_P(HungShareAddTest, AHeldFileHoldsOnlyItself)
{
    const AddCase& add = GetParam();
    ASSERT_TRUE(QDir(folder.Path()).mkdir("hung"));
    queue.SetReadBound(add.boundMs);
    std::vector<QList<TAddRequest>> batches;
    for (const QStringList& names : add.batches) {
        batches.emplace_back();
        for (const QString& name : names)
            batches.back().append({ConstantWav(name, 1, 0, 0.5), 1});
    }
    FsHoldSet("/hung/", File("hang").toUtf8().constData(), 20000, 0);
    QFile hang(File("hang"));
    ASSERT_TRUE(hang.open(QIODevice::WriteOnly));
    FsHoldWatchThisThread();
    for (QList<TAddRequest>& batch : batches)
        queue.AddItemsLater(std::move(batch),
                            {.FromSearch = false, .StopAtRefusal = add.stopAtRefusal, .Done = {}});

    EXPECT_TRUE(QueuedNow(add.whileHeld, add.refused, true)) << Queued().join(' ').toStdString();
    EXPECT_GT(FsHoldHeldNow(), 0) << "the share no longer holds: the additions waited for it";
    ASSERT_TRUE(QFile::remove(File("hang")));
    EXPECT_TRUE(QueuedNow(add.queued, true, false)) << Queued().join(' ').toStdString();
    EXPECT_TRUE(PollUntil([] { return platform::ShareCalls::HeldCalls() == 0; }));
    EXPECT_EQ(FsHoldWatchedCalls(), 0) << "a file-system call on the share from the GUI thread";
    EXPECT_EQ(LogCount("Reading theme. No answer in 0.3 s. BAD theme? \"" + File("hung/h.wav") + '"'),
              add.refused ? 1 : 0)
        << logLines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, HungShareAddTest, ::testing::ValuesIn(kAddCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
