// The air while the GUI thread is held: the library starts every armed entry at its frame by itself,
// with the GUI thread blocked in one of its handlers; afterwards the channel's books (the log, the list,
// the counter) tell what was heard. The plan stops where only the GUI thread can go on.
#include "PlaybackFixture.h"
#include "audioinfo/OFileData.h"
#include "audiolib/AudioLib.h"
#include "playout/StationIds.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <thread>

namespace {

constexpr int64_t S = PlaybackFixture::Second;
constexpr int64_t HoldFrom = 1 * S;
constexpr int64_t Held = 60 * S;

// The GUI thread handles one of its events in a call that blocks until `work`, on a thread of its own,
// is done: nothing else runs on the GUI thread meanwhile.
class GuiHold : public QObject {
public:
    explicit GuiHold(std::function<void()> work) : work_(std::move(work)) {}
    void Hold()
    {
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(this, QEvent::User);
    }
    bool held = false;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        std::thread worker(work_);
        worker.join();
        held = true;
        return true;
    }

private:
    std::function<void()> work_;
};

class HeldGuiTest : public PlaybackFixture {
public:
    // The clock moves `frames` on while the GUI thread is held.
    void RunHeld(int64_t frames)
    {
        GuiHold hold([&] { Render(frames); });
        hold.Hold();
        ASSERT_TRUE(hold.held);
    }

    // `count` entries of `seconds` each, on alternate sides; their paths.
    QStringList Entries(int count, int seconds, const QString& stem = "e")
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            paths.append(ConstantWav(QStringLiteral("%1%2.wav").arg(stem).arg(i), seconds, i % 2, 0.25));
            EXPECT_GE(queue.AddItem(paths.back(), 1), 0);
        }
        return paths;
    }

    // The lines that logged the file entries' starts, in order: the path and the counter.
    QStringList Started() const
    {
        QStringList started;
        for (const QString& line : logLines) {
            const qsizetype at = line.indexOf(" 0 10 100 1 ");
            if (at >= 0)
                started.append(line.mid(at + 12));
        }
        return started;
    }

    static QStringList Numbered(const QStringList& paths)
    {
        QStringList lines;
        for (int i = 0; i < paths.size(); ++i)
            lines.append(paths[i] + QStringLiteral(" (%1)").arg(i + 1));
        return lines;
    }
};

// Back to back, as the entries are heard: each on its side, starting where the one before ends.
std::vector<THeard> BackToBack(int count, int64_t seconds, int64_t from = 0)
{
    std::vector<THeard> heard;
    for (int i = 0; i < count; ++i)
        heard.push_back({i % 2, 0.25, from + i * seconds * S, from + (i + 1) * seconds * S});
    return heard;
}

struct HeldCase {
    const char* name;
    // Builds the queue and the settings; gives the paths as they are to be heard, in order.
    std::function<QStringList(HeldGuiTest&)> build;
    // Runs before the hold, once the first entry plays.
    std::function<void(HeldGuiTest&)> beforeHold;
    int64_t frames; // the whole run
    std::function<std::vector<THeard>(HeldGuiTest&)> heard;
    std::function<void(HeldGuiTest&)> check = [](HeldGuiTest&) {};
};

const HeldCase HeldCases[] = {
    {"crossfaded 10-s entries", [](HeldGuiTest& f) { return f.Entries(10, 10); }, [](HeldGuiTest&) {}, 82 * S,
     [](HeldGuiTest&) {
         // Each starts 2 s before the one before ends, rising over 2 s while that one falls over 1 s.
         std::vector<THeard> heard;
         for (int i = 0; i < 10; ++i)
             heard.push_back({i % 2, 0.25, i * 8 * S, i * 8 * S + 10 * S, true, i * 8 * S + 8 * S});
         return heard;
     }},
    {"plain 4-s entries",
     [](HeldGuiTest& f) {
         StationOptions.CrossfadeEnabled[1] = false;
         return f.Entries(18, 4);
     },
     [](HeldGuiTest&) {}, 74 * S, [](HeldGuiTest&) { return BackToBack(18, 4); }},
    {"a station identification every three entries",
     [](HeldGuiTest& f) {
         StationOptions.CrossfadeEnabled[1] = false;
         QStringList paths = f.Entries(6, 4);
         // The identification, a 4-s file on the left, goes before entry 3 and at the end.
         const QString id = f.ConstantWav("id.wav", 4, 0, 0.25);
         const std::unique_ptr<TOFileData> record = TOFileData::Create(id, true);
         const TStationIdPicker picker = [&](int& index, bool, bool) {
             --index;
             return record.get();
         };
         InsertEveryEntries(f.queue, 3, picker, false, false);
         EXPECT_EQ(f.queue.Count(), 8);
         paths.append(id);
         paths.insert(3, id);
         return paths;
     },
     [](HeldGuiTest&) {}, 36 * S,
     [](HeldGuiTest&) {
         std::vector<THeard> heard = BackToBack(8, 4);
         // e0 e1 e2 id e3 e4 e5 id: the identification on the left, each entry on its file's side.
         const int sides[] = {0, 1, 0, 0, 1, 0, 1, 0};
         for (size_t i = 0; i < heard.size(); ++i)
             heard[i].side = sides[i];
         return heard;
     }},
    {"Repeat over an entry not kept",
     [](HeldGuiTest& f) {
         StationOptions.CrossfadeEnabled[1] = false;
         const QStringList paths = f.Entries(3, 4);
         f.SelectRows({1});
         f.queue.DeleteSelected();
         f.queue.AddItem(paths[1], 0); // b again at the end, dropped at the start-over
         f.playback.SetRepeat(true);
         // a c b, then a c over and over.
         QStringList heard{paths[0], paths[2], paths[1]};
         for (int pass = 0; pass < 8; ++pass)
             heard << paths[0] << paths[2];
         return heard;
     },
     [](HeldGuiTest&) {},
     // Up to the end of the last pass counted, not the start of the next.
     76 * S - PlaybackFixture::Block,
     [](HeldGuiTest&) {
         // a and c on the left, b on the right.
         std::vector<THeard> heard;
         for (int i = 0; i < 19; ++i)
             heard.push_back({i == 2 ? 1 : 0, 0.25, i * 4 * S, (i + 1) * 4 * S});
         return heard;
     },
     [](HeldGuiTest& f) {
         EXPECT_EQ(f.LogCount("Repeating themes"), 8);
         EXPECT_EQ(f.queue.Count(), 2); // the entry not kept left at the first start-over
     }},
    {"a queue edit while armed",
     [](HeldGuiTest& f) {
         StationOptions.CrossfadeEnabled[1] = false;
         QStringList paths = f.Entries(17, 4);
         paths.removeAt(2);
         return paths;
     },
     [](HeldGuiTest& f) {
         // The third entry goes after the plan that held it was armed: it is never heard.
         f.SelectRows({2});
         f.queue.DeleteSelected();
     },
     70 * S,
     [](HeldGuiTest&) {
         std::vector<THeard> heard = BackToBack(16, 4);
         for (size_t i = 2; i < heard.size(); ++i)
             heard[i].side = 1 - heard[i].side; // each entry keeps the side of its file
         return heard;
     }},
};

class HeldGuiRun : public HeldGuiTest, public ::testing::WithParamInterface<HeldCase> {};

} // namespace

TEST_P(HeldGuiRun, EveryEntryStartsOnTimeAndTheBooksAgreeAfterwards)
{
    const HeldCase& c = GetParam();
    const QStringList heardPaths = c.build(*this);
    RunUntil(HoldFrom, {{0, [&] { playback.PlayItemAt(0); }}});
    c.beforeHold(*this);
    Deliver();
    EXPECT_GT(playback.ArmedCount(), 0);

    RunHeld(Held);
    Deliver();
    RunUntil(c.frames);

    ExpectHeard(c.heard(*this));
    EXPECT_EQ(Started(), Numbered(heardPaths));
    EXPECT_EQ(PlayCounter, heardPaths.size());
    for (const char* absent : {"BAD theme?", "No such file", "No answer"})
        EXPECT_FALSE(logLines.join('\n').contains(absent)) << absent;
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldGuiRun, ::testing::ValuesIn(HeldCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// Where only the GUI thread can go on, the air waits for it: a line-in entry, or an entry whose open has
// not answered. What the plan held is heard on time, and nothing past its end.
TEST_F(HeldGuiTest, ThePlanStopsWhereOnlyTheGuiThreadCanGoOn)
{
    StationOptions.CrossfadeEnabled[1] = false;
    const QStringList paths = Entries(2, 4);
    queue.AddItem("[LINEIN 5 Studio ]", 1);
    const QString after = ConstantWav("after.wav", 4, 0, 0.5);
    queue.AddItem(after, 1);
    RunUntil(HoldFrom, {{0, [&] { playback.PlayItemAt(0); }}});
    EXPECT_EQ(playback.ArmedCount(), 1);

    RunHeld(Held);

    // The two entries, then silence: the line-in entry waits for the GUI thread.
    ExpectHeard(BackToBack(2, 4));
    Deliver();
    EXPECT_EQ(queue.ItemIndex(), 2);
    EXPECT_EQ(Started(), Numbered(paths));
}

TEST_F(HeldGuiTest, AnEntryNotOpenedEndsThePlanAndStartsOnceTheGuiThreadTakesIt)
{
    StationOptions.CrossfadeEnabled[1] = false;
    QStringList paths = Entries(2, 4);
    const QString slow = ConstantWav("slow.wav", 4, 0, 0.5);
    queue.AddItem(slow, 1);
    paths.append(Entries(1, 4, "z"));
    HoldOpens(slow);
    RunUntil(HoldFrom, {{0, [&] { playback.PlayItemAt(0); }}});
    ASSERT_TRUE(OpenHeld());
    EXPECT_EQ(playback.ArmedCount(), 1);

    RunHeld(Held);
    ReleaseOpens();
    Deliver();
    RunUntil(HoldFrom + Held + 8 * S);

    // The held entry starts when the GUI thread takes it, the one after it at its end again.
    const int64_t back = HoldFrom + Held;
    ExpectHeard({{0, 0.25, 0, 4 * S},
                 {1, 0.25, 4 * S, 8 * S},
                 {0, 0.5, back, back + 4 * S},
                 {0, 0.25, back + 4 * S, back + 8 * S}});
    paths.insert(2, slow);
    EXPECT_EQ(Started(), Numbered(paths));
    EXPECT_FALSE(OpensTimedOut());
}
