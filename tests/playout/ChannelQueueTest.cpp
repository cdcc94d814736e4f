/*
 * Checks how the channel queue (TChannelQueue) behaves through its public calls. It covers how
 * adding, deleting, ticking, stopping and resetting change the total and remaining milliseconds
 * and the texts the queue emits, and how each kind of text and drag payload becomes entries. It
 * also covers how selected rows move and shuffle while the current entry stays current. Most tests
 * build a queue on channel 1 with the QueueFixture helpers, drive it, then read TotalMs,
 * RemainingMs, the entries, the log lines and the spied signals. Reads that go through the worker
 * are awaited with FinishReading before entries are compared.
 */
#include "HeldGate.h"
#include "NonRegularFiles.h"
#include "QueueFixture.h"
#include "audioinfo/OFileData.h"
#include "platform/Random.h"
#include "playout/QueueMimeTypes.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace {

using ChannelQueueTest = QueueFixture;

// The remaining and total texts of one TimesShown emission; default-constructed it holds two empty
// strings.
struct Shown {
    QString remaining;
    QString total;
};

// The last remaining and total times the queue showed, or empty texts when it showed none.
Shown LastShown(const QSignalSpy& spy)
{
    if (spy.isEmpty())
        return {};
    // Arguments 0 and 1 of the last emission are the remaining and the total text, in that order,
    // which is why Shown lists remaining first.
    return {spy.last().at(0).toString(), spy.last().at(1).toString()};
}

} // namespace

// Each case checks both stored values in milliseconds and the last texts TimesShown emitted; in
// the non-empty cases the 5,000 ms gap between total and remaining is the crossfade, and the
// 25-hour case shows hours are not wrapped at 24.
TEST_F(ChannelQueueTest, TimeBookkeeping)
{
    const QString wav200 = Wav("song200.wav", 200);
    struct Case {
        const char* name;
        std::function<void(TChannelQueue&)> steps;
        int64_t total;
        int64_t remaining;
        Shown shown; // what the two displays show last
    };
    const auto remove = [](TChannelQueue& queue, const QList<int>& rows) {
        Select(queue, rows);
        queue.DeleteSelected();
    };
    const QList<Case> cases = {
        {"appending 200 s to a non-empty list takes the crossfade off the remaining time",
         [&](TChannelQueue& q) {
             // 30 s then 200 s gives a total of 230,000 ms and a remaining time of 230,000 − 5,000
             // = 225,000 ms, shown as 00:03:45 of 00:03:50.
             AppendEntry(q, "short", 30);
             q.AddItem(wav200, 1);
         },
         230000,
         225000,
         {"00:03:45", "00:03:50"}},
        {"appending 200 s to an empty list adds it whole",
         [&](TChannelQueue& q) { q.AddItem(wav200, 1); },
         200000,
         200000,
         {"00:03:20", "00:03:20"}},
        {"deleting a crossfaded entry gives its crossfade back",
         [&](TChannelQueue& q) {
             // Before the delete the totals are 300,000 and 295,000; removing "a" takes its
             // 200,000 ms and returns the 5,000 ms taken when "b" followed it, leaving 100,000 for
             // both.
             AppendEntry(q, "a", 200);
             AppendEntry(q, "b", 100);
             remove(q, {0});
         },
         100000,
         100000,
         {"00:01:40", "00:01:40"}},
        {"a delete longer than the remaining time stops at 0",
         [&](TChannelQueue& q) {
             AppendEntry(q, "a", 30);
             // Each tick takes 500 ms off the remaining time, so 30,000 becomes 29,000 and
             // deleting the 30,000 ms entry would reach −1,000; the queue holds it at 0.
             q.UpdateTimes(TimeTick, 0);
             q.UpdateTimes(TimeTick, 0);
             remove(q, {0});
         },
         0,
         0,
         {"00:00:00", "00:00:00"}},
        {"ticks never take the remaining time below 0",
         [&](TChannelQueue& q) {
             // An empty queue still emits its texts on a tick, which is why the expected display
             // is 00:00:00 and not the empty Shown.
             q.UpdateTimes(TimeTick, 0);
             q.UpdateTimes(TimeTick, 0);
         },
         0,
         0,
         {"00:00:00", "00:00:00"}},
        {"while paused the values change but the displays keep their texts",
         [&](TChannelQueue& q) {
             AppendEntry(q, "a", 30);
             // Paused is set between the two appends, so the texts stay at the first entry's 30 s
             // while the values reach 130,000 and 125,000.
             q.Paused = true;
             AppendEntry(q, "b", 100);
         },
         130000,
         125000,
         {"00:00:30", "00:00:30"}},
        {"a queue of 25 hours shows its 25 hours",
         [&](TChannelQueue& q) { AppendEntry(q, "day", 25 * 3600); },
         90000000,
         90000000,
         {"25:00:00", "25:00:00"}},
        {"reset empties both",
         [&](TChannelQueue& q) {
             AppendEntry(q, "a", 30);
             // TimeReset zeroes both values whatever the entries add up to.
             q.UpdateTimes(TimeReset, 0);
         },
         0,
         0,
         {"00:00:00", "00:00:00"}},
    };
    // A fresh queue and spy per case keep one case's emissions out of the next; SCOPED_TRACE names
    // the failing case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChannelQueue queue(1);
        // The spy is connected before the steps run, so every emission of the case is recorded and
        // LastShown reads the final one.
        QSignalSpy shown(&queue, &TChannelQueue::TimesShown);
        c.steps(queue);
        EXPECT_EQ(queue.TotalMs(), c.total);
        EXPECT_EQ(queue.RemainingMs(), c.remaining);
        EXPECT_EQ(LastShown(shown).remaining, c.shown.remaining);
        EXPECT_EQ(LastShown(shown).total, c.shown.total);
    }
}

// Counts down from LengthSec less the position passed with the tick: 300 s − 40,000 ms = 260 s,
// shown as 04:20, while the remaining time loses one 500 ms tick (300,000 → 299,500).
TEST_F(ChannelQueueTest, TickCountsDownTheEntry)
{
    TChannelQueue queue(1);
    AppendEntry(queue, "a", 300);
    queue.LengthSec = 300;
    QSignalSpy countdown(&queue, &TChannelQueue::CountdownShown);
    queue.UpdateTimes(TimeTick, 40000);
    EXPECT_EQ(queue.RemainingMs(), 299500);
    ASSERT_EQ(countdown.size(), 1);
    EXPECT_EQ(countdown.first().at(0).toString(), "04:20");
    // A 75-minute show counts down with its hour.
    queue.LengthSec = 75 * 60;
    // With position 0 the countdown is the full 4,500 s; past an hour the text gains an unpadded
    // hour field, giving 1:15:00 instead of the mm:ss form.
    queue.UpdateTimes(TimeTick, 0);
    EXPECT_EQ(countdown.last().at(0).toString(), "1:15:00");
}

// A 70 s entry (crossfaded, another entry follows) has played 2 s when it is stopped or faded out.
TEST_F(ChannelQueueTest, StopAndFadeOutTakeTheRestOfThePlayingEntry)
{
    const QString song = Wav("song.wav", 70);
    struct Case {
        int event;
        int64_t total;
        int64_t remaining;
    };
    // Before: total 100,000, remaining 95,000. Stop gives the crossfade back; a fade-out plays on
    // for its own length.
    for (const Case& c : {Case{TimeStop, 32000, 32000}, Case{TimeFadeOut, 100000, 32000}}) {
        SCOPED_TRACE(c.event);
        TChannelQueue queue(1);
        AppendEntry(queue, "before", 30);
        queue.AddItem(song, 1);
        // Row 1, the song, becomes the channel's current item before it is played.
        Channels[1].SetItemIndex(1);
        QString error;
        // Playing sets LengthSec to the file's length; the next assertion pins it at 70 before the
        // arithmetic relies on it.
        ASSERT_TRUE(ChannelPlayFile(1, song, queue.LengthSec, error)) << error.toStdString();
        ASSERT_EQ(queue.LengthSec, 70);
        // 2.5 s of samples at 44,100 a second; the position reads whole seconds, so it reads 2.
        audiolib::NullAdvance(44100 * 2 + 22050);
        ASSERT_EQ(ChannelPositionSeconds(1), 2);
        // The entry has 70 − 2 = 68 s left. On stop the total becomes 100,000 − 68,000 = 32,000
        // and the remaining time 95,000 − 68,000 + 5,000 = 32,000; a fade-out gives the same
        // remaining time but leaves the total at 100,000.
        queue.UpdateTimes(c.event, 0);
        EXPECT_EQ(queue.TotalMs(), c.total);
        EXPECT_EQ(queue.RemainingMs(), c.remaining);
        // The channel is stopped so the next case starts with nothing playing.
        ChannelStop(1);
    }
}

TEST_F(ChannelQueueTest, AddItemByKind)
{
    const QString wav = Wav("song.wav", 3);
    // Special files with an .mp3 name; the first must be a FIFO so that the refusal text below
    // matches.
    const std::vector<NonRegularFile> special = MakeNonRegularFiles(folder.Path(), ".mp3");
    ASSERT_EQ(special.front().kind, std::string("a FIFO"));
    struct Case {
        QString text;
        int index;        // what AddItem returns
        int32_t kind;     // of the entry added
        int64_t duration; // of the entry added
        int64_t totalMs;
        QString logTail; // the one log line's end, or empty for none
    };
    // Labels become kind 2 and line-ins kind 1, adding nothing to the total, even the 30 s
    // line-in; a file is kind 0 and adds its 3 s as 3,000 ms. Refused or empty text returns −1 and
    // adds nothing.
    const QList<Case> cases = {
        {"[LABEL x ]", 0, 2, 0, 0, {}},
        {"[LINEIN abc x ]", 0, 1, 0, 0, {}},
        {"[LINEIN 30 News ]", 0, 1, 30, 0, {}},
        {wav, 0, 0, 3, 3000, {}},
        // A refused file is logged as the channel's entries that cannot play, with its name and why.
        {folder.File("missing.mp3"), -1, 0, 0, 0,
         " 1 10 100 1 Cannot read \"" + folder.File("missing.mp3") + "\": No such file or directory"},
        {special.front().path, -1, 0, 0, 0,
         " 1 10 100 1 Cannot read \"" + special.front().path + "\": a FIFO, not a regular file"},
        {"", -1, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        logLines.clear();
        TChannelQueue queue(1);
        FifoWatch watch(special);
        EXPECT_EQ(queue.AddItem(c.text, 1), c.index);
        EXPECT_FALSE(watch.Released());
        // Count is index + 1: one entry for an accepted text, none for −1.
        EXPECT_EQ(queue.Count(), c.index + 1);
        EXPECT_EQ(queue.TotalMs(), c.totalMs);
        // Remaining equals total because a single entry has no crossfade to take off.
        EXPECT_EQ(queue.RemainingMs(), c.totalMs);
        if (c.logTail.isEmpty()) {
            EXPECT_TRUE(logLines.isEmpty()) << logLines.join('\n').toStdString();
        } else {
            ASSERT_EQ(logLines.size(), 1);
            EXPECT_TRUE(logLines.first().endsWith(c.logTail)) << logLines.first().toStdString();
        }
        if (c.index < 0)
            continue;
        const TTemaData& entry = queue.Entry(c.index);
        EXPECT_EQ(entry.Kind, c.kind);
        EXPECT_EQ(entry.Duration, c.duration);
        EXPECT_EQ(entry.Keep, 1);
        // A file is titled by its file name and keeps its path; other kinds use the whole text as
        // title and have no file name.
        EXPECT_EQ(entry.Title, c.kind == 0 ? "song.wav" : c.text);
        EXPECT_EQ(entry.FileName, c.kind == 0 ? c.text : QString());
    }
}

TEST_F(ChannelQueueTest, DropsAppendWhateverThePoint)
{
    const QString a = Wav("a.wav", 2);
    const QString b = Wav("b.wav", 3);
    const QString c = Wav("c.wav", 4);
    TChannelQueue queue(1);
    AppendEntry(queue, "first", 10);
    AppendEntry(queue, "second", 10);

    // A combination node gives its direct file children; the root only holds combinations.
    QMimeData nodes;
    // The root node names a Morning child yet adds nothing itself; only Morning's direct file
    // children a and b are queued, Inner is passed over, and the top-level file c follows.
    const int32_t Root = NodeKindRoot, Combination = NodeKindCombination, File = NodeKindFile;
    EncodeCombinationNodes(
        nodes, {{Root, "root", {{Combination, "Morning", {}}}},
                {Combination, "Morning", {{File, a, {}}, {Combination, "Inner", {}}, {File, b, {}}}},
                {File, c, {}}});
    // Dropped at row 0 yet appended after "second": the drop point does not decide where dropped
    // files go.
    queue.Drop(nodes, 0);
    FinishReading(queue);
    EXPECT_EQ(Titles(queue), QStringList({"first", "second", "a.wav", "b.wav", "c.wav"}));

    // Search results are queued even when a file cannot be read; it fails when it is started.
    QMimeData search;
    EncodeSearchFiles(search, {b, folder.File("gone.mp3")});
    queue.Drop(search, 0);
    FinishReading(queue);
    // Both search paths are queued: b with its 3 s, and gone.mp3 titled by its name with duration
    // 0.
    ASSERT_EQ(queue.Count(), 7);
    EXPECT_EQ(queue.Entry(5).FileName, b);
    EXPECT_EQ(queue.Entry(5).Duration, 3);
    EXPECT_EQ(queue.Entry(6).Title, "gone.mp3");
    EXPECT_EQ(queue.Entry(6).Duration, 0);

    QMimeData page;
    EncodeFolderFiles(page, {TTemaData{"jingle", "/j.mp3", 7, 96, 1, 2}});
    // No FinishReading here: the folder page's entry is present as soon as Drop returns, with the
    // duration carried in the payload.
    queue.Drop(page, 1);
    ASSERT_EQ(queue.Count(), 8);
    EXPECT_EQ(queue.Entry(7).Title, "jingle");
    EXPECT_EQ(queue.Entry(7).Kind, 0);
    // 10 + 10 + 2 + 3 + 4 + 3 + 0 + 7 = 39 s, so 39,000 ms; the unreadable entry adds nothing.
    EXPECT_EQ(queue.TotalMs(), (10 + 10 + 2 + 3 + 4 + 3 + 0 + 7) * 1000);

    // Desktop files: audio files in order, everything else ignored.
    QMimeData shell;
    shell.setUrls(
        {QUrl::fromLocalFile(c), QUrl::fromLocalFile(folder.File("notes.txt")), QUrl::fromLocalFile(a)});
    queue.Drop(shell, 0);
    FinishReading(queue);
    // Rows 0 to 7 are unchanged; c then a follow in URL order and notes.txt adds no row.
    EXPECT_EQ(Titles(queue).mid(8), QStringList({"c.wav", "a.wav"}));

    // Rows dragged from another channel's list are refused.
    QMimeData otherChannel;
    EncodeChannelItems(otherChannel, 2);
    Select(queue, {0});
    // Channel 2's rows are refused by CanDrop and by Drop alike, so the selected row 0 is not
    // moved.
    EXPECT_FALSE(queue.CanDrop(otherChannel));
    queue.Drop(otherChannel, 5);
    EXPECT_EQ(queue.Entry(0).Title, "first");
}

// A file whose information does not come (a hung share) holds no road that appends files read on the
// worker: the GUI thread's timer keeps firing, and once the file answers every entry is there in the
// order given, a file that cannot be read refused with its log line.
TEST_F(ChannelQueueTest, AHeldFileHoldsNoRoadThatAppendsFiles)
{
    const QString a = Wav("a.wav", 2), b = Wav("b.wav", 3), held = Wav("held.wav", 4);
    const QString gone = folder.File("gone.wav");
    // Turns paths into local-file URLs as a desktop drop gives them.
    const auto urls = [](const QStringList& paths) {
        QList<QUrl> list;
        for (const QString& path : paths)
            list.append(QUrl::fromLocalFile(path));
        return list;
    };
    struct Case {
        const char* name;
        std::function<void(TChannelQueue&)> road;
        QStringList titles;
        int refused; // log lines
    };
    // Each road meets a, then held, then the rest. Desktop drops and AddItemsLater refuse gone
    // with a log line, search queues it unread, and StopAtRefusal also leaves out b.
    const Case cases[] = {
        {"files from the desktop",
         [&](TChannelQueue& q) {
             q.DropFiles(urls({a, held, gone, b}));
         },
         {"a.wav", "held.wav", "b.wav"},
         1},
        {"a combination's files",
         [&](TChannelQueue& q) {
             QMimeData mime;
             EncodeCombinationNodes(
                 mime, {{NodeKindCombination,
                         "Morning",
                         {{NodeKindFile, a, {}}, {NodeKindFile, held, {}}, {NodeKindFile, b, {}}}}});
             q.Drop(mime, 0);
         },
         {"a.wav", "held.wav", "b.wav"},
         0},
        {"search results, queued unread",
         [&](TChannelQueue& q) {
             QMimeData mime;
             EncodeSearchFiles(mime, {a, held, gone});
             q.Drop(mime, 0);
         },
         {"a.wav", "held.wav", "gone.wav"},
         0},
        {"an enqueue or an insert with a label among the files",
         [&](TChannelQueue& q) {
             q.AddItemsLater({{a, 1}, {held, 1}, {gone, 1}, {"[LABEL x ]", 1}, {b, 1}});
         },
         {"a.wav", "held.wav", "[LABEL x ]", "b.wav"},
         1},
        {"a send that stops at the first refusal",
         [&](TChannelQueue& q) {
             // StopAtRefusal ends the batch at gone: b is never added, and the one log line is
             // gone's.
             q.AddItemsLater({{a, 1}, {held, 1}, {gone, 1}, {b, 1}},
                             {.FromSearch = false, .StopAtRefusal = true, .Done = {}});
         },
         {"a.wav", "held.wav"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChannelQueue queue(1);
        // The gate, not the channel's bound, ends the hold: a loaded machine may take seconds to get here.
        queue.SetReadBound(120000);
        HeldGate gate;
        // Reads of held block on the gate until it is released; every other path is read at once
        // through TOFileData::Create.
        queue.SetRecordReaderForTest([&gate, held](const QString& path) {
            if (path == held)
                gate.Wait();
            return TOFileData::Create(path, true);
        });
        logLines.clear();
        int ticks = 0;
        // A 5 ms timer on this thread counts how often the event loop runs while held is blocked.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(5);
        c.road(queue);
        // The held file's thread may get a core only after the files around it have answered.
        ASSERT_TRUE(gate.WaitReached());
        // At least five timer ticks with exactly one entry show that the GUI thread kept running
        // and that nothing behind held was appended out of order; the wait is bounded at 10,000
        // ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 5 && queue.Count() == 1; }, 10000));
        EXPECT_EQ(Titles(queue), QStringList{"a.wav"}) << "what comes before the held file is there";
        gate.Release();
        // After release the worker's reads complete; FinishReading waits for them before the final
        // order and the log count are compared.
        FinishReading(queue);
        EXPECT_EQ(Titles(queue), c.titles);
        EXPECT_EQ(logLines.size(), c.refused) << logLines.join('\n').toStdString();
    }
}

// Drag payloads come from other windows, and a broken or hostile one must cost nothing and queue
// nothing the channel cannot play.
TEST_F(ChannelQueueTest, DropPayloadsAreReadWithCare)
{
    const QString b = Wav("b.wav", 3);
    struct Case {
        const char* name;
        std::function<void(QMimeData&)> encode;
        QStringList titles;
        QList<int64_t> durations;
    };
    // Each payload is dropped on an empty queue, and the titles and durations are what the queue
    // must hold once reading has finished.
    const Case cases[] = {
        {"a 4-byte search payload claiming four billion paths",
         [](QMimeData& mime) { mime.setData(SearchFilesMimeType, QByteArray("\xFF\xFF\xFF\xFD", 4)); },
         {},
         {}},
        {"a search payload shorter than its count",
         [&](QMimeData& mime) {
             EncodeSearchFiles(mime, {b, b});
             // Cutting 8 bytes leaves the count promising two paths that the data no longer holds;
             // the whole payload is refused and not even the first b is queued.
             mime.setData(SearchFilesMimeType, mime.data(SearchFilesMimeType).chopped(8));
         },
         {},
         {}},
        {"an empty search path",
         [&](QMimeData& mime) {
             // The empty path is skipped and the readable b is still queued.
             EncodeSearchFiles(mime, {"", b});
         },
         {"b.wav"},
         {3}},
        {"folder page durations beyond a week or below zero",
         [](QMimeData& mime) {
             // Durations come back held between 0 and one week (604,800 s), so the total check
             // below compares sums of those held values, not of INT64_MAX − 5.
             EncodeFolderFiles(mime, {TTemaData{"huge", "/h.mp3", INT64_MAX - 5, 96, 1, 0},
                                      TTemaData{"negative", "/n.mp3", -40, 96, 1, 0},
                                      TTemaData{"week", "/w.mp3", 7 * 24 * 3600, 96, 1, 0}});
         },
         {"huge", "negative", "week"},
         {7 * 24 * 3600, 0, 7 * 24 * 3600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChannelQueue queue(1);
        QMimeData mime;
        c.encode(mime);
        queue.Drop(mime, 0);
        FinishReading(queue);
        EXPECT_EQ(Titles(queue), c.titles);
        QList<int64_t> durations;
        int64_t totalMs = 0;
        for (int row = 0; row < queue.Count(); ++row) {
            durations.append(queue.Entry(row).Duration);
            totalMs += queue.Entry(row).Duration * 1000;
        }
        EXPECT_EQ(durations, c.durations);
        // The total must equal the stored durations summed in ms: 2 × 604,800,000 = 1,209,600,000
        // for the folder case.
        EXPECT_EQ(queue.TotalMs(), totalMs);
    }
}

TEST_F(ChannelQueueTest, SelectedRowsMoveAsOneBlockBeforeTheTarget)
{
    struct Case {
        QList<int> selected;
        int target;
        QString order;
    };
    // The block goes before the entry originally at target: {1,4,6} at 3 gives 0,2,1,4,6,3,5,7. A
    // target past the end (8) appends the block, and a target inside the block moves nothing.
    const QList<Case> cases = {
        {{0, 1}, 5, "23401567"}, {{1, 4, 6}, 3, "02146357"},
        {{5, 6}, 8, "01234756"}, {{2, 3}, 3, "01234567"}, // dropped on the block itself: nothing moves
        {{6}, 0, "60123457"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.toStdString());
        TChannelQueue queue(1);
        for (int i = 0; i < 8; ++i)
            AppendEntry(queue, QString::number(i), 10);
        Select(queue, c.selected);
        QMimeData own;
        EncodeChannelItems(own, 1);
        queue.Drop(own, c.target);
        EXPECT_EQ(Titles(queue).join(QString()), c.order);
        // The moved entries stay selected.
        QStringList selected;
        // Selection follows the moved rows, so their titles, read in row order, are the original
        // indices.
        for (const int row : queue.SelectedRows())
            selected.append(queue.Entry(row).Title);
        QStringList expected;
        for (const int row : c.selected)
            expected.append(QString::number(row));
        EXPECT_EQ(selected, expected);
    }
}

// The playing entry is "3" at index 3 (odd: StreamA is current) on handle 11; the other handle,
// 22, may still be fading out the entry before.
TEST_F(ChannelQueueTest, CurrentEntryStaysCurrent)
{
    constexpr audiolib::Handle Playing = 11;
    constexpr audiolib::Handle Previous = 22;
    struct Case {
        const char* name;
        std::function<void(TChannelQueue&)> change;
        int itemIndex;
        QString current; // the entry at ItemIndex afterwards
    };
    const auto remove = [](TChannelQueue& q, const QList<int>& rows) {
        Select(q, rows);
        q.DeleteSelected();
    };
    const std::unique_ptr<TOFileData> id = TOFileData::Create(Wav("id.wav", 1), true);
    // An insert at row 1, or at the current row 3, pushes "3" to 4, while one at row 4 leaves it
    // at 3. Deleting row 0 gives 2, and deleting rows 0, 2 and 5 removes two rows above it, giving
    // 1.
    const QList<Case> cases = {
        {"an identification inserted above", [&](TChannelQueue& q) { q.InsertFileData(1, *id, 1); }, 4, "3"},
        {"an entry inserted just before it", [&](TChannelQueue& q) { q.InsertFileData(3, *id, 1); }, 4, "3"},
        {"an entry inserted after it", [&](TChannelQueue& q) { q.InsertFileData(4, *id, 1); }, 3, "3"},
        {"one entry deleted above", [&](TChannelQueue& q) { remove(q, {0}); }, 2, "3"},
        {"two entries deleted above and one below",
         [&](TChannelQueue& q) {
             remove(q, {0, 2, 5});
         },
         1, "3"},
        {"a block moved from above to below",
         [](TChannelQueue& q) {
             Select(q, {0});
             // Row 0 moves below "3", so "3" rises from 3 to 2.
             q.MoveSelected(6);
         },
         2, "3"},
        {"the whole queue shuffled",
         [](TChannelQueue& q) {
             // A fixed seed makes the shuffle repeatable; the index is not pinned, only that it
             // still names "3".
             platform::SeedRandom(7);
             q.ShuffleItems(true);
         },
         -2, "3"}, // wherever the shuffle put it
        // Another copy of the file on air (a jingle queued twice) goes; the entry on air plays on.
        {"another copy of the file on air deleted",
         [&](TChannelQueue& q) {
             // With LastFile naming the file on air and a second "3" at row 7, deleting rows 1 and
             // 7 must still leave the first "3" current at index 2.
             q.LastFile = "/music/3";
             AppendEntry(q, "3", 10);
             remove(q, {1, 7});
         },
         2, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChannelQueue queue(1);
        for (int i = 0; i < 7; ++i)
            AppendEntry(queue, QString::number(i), 10);
        // Puts the channel on index 3, with handle 11 as its current stream and 22 as the other.
        PlaceStreams(Playing, Previous, 3);
        c.change(queue);
        const int index = queue.ItemIndex();
        if (c.itemIndex != -2) {
            EXPECT_EQ(index, c.itemIndex);
        }
        ASSERT_GE(index, 0);
        EXPECT_EQ(queue.Entry(index).Title, c.current);
        // The parity rule still selects the stream of the entry that was playing.
        EXPECT_EQ(ChannelStream(1), Playing);
        // Parity picks the stream: an odd index uses StreamA and an even one StreamB. An insert
        // above moves "3" from 3 to 4, so the two handles must trade places for 11 to stay
        // current.
        const bool onB = index % 2 == 0;
        EXPECT_EQ(onB ? Channels[1].StreamB() : Channels[1].StreamA(), Playing);
        EXPECT_EQ(onB ? Channels[1].StreamA() : Channels[1].StreamB(), Previous);
    }
}

TEST_F(ChannelQueueTest, DeletingTheCurrentEntryStopsAndPlaysWhatFollowsNext)
{
    TChannelQueue queue(1);
    for (int i = 0; i < 5; ++i)
        AppendEntry(queue, QString::number(i), 10);
    PlaceStreams(11, 22, 3);
    queue.LastFile = "/music/3";
    queue.SetOnAir(true);
    QSignalSpy stopped(&queue, &TChannelQueue::PlaybackStopped);
    // Rows 0 and 3 go, the second being the one on air; what remains is 1, 2, 4.
    Select(queue, {0, 3});
    queue.DeleteSelected();
    // One PlaybackStopped emission and OnAir false show that the deletion stopped the channel
    // instead of leaving a deleted entry playing.
    EXPECT_EQ(stopped.size(), 1);
    EXPECT_FALSE(queue.OnAir());
    // Play starts the entry at the current index without advancing: the one that followed.
    EXPECT_EQ(queue.ItemIndex(), 2);
    EXPECT_EQ(queue.Entry(2).Title, "4");
    EXPECT_EQ(ChannelStream(1), 0u) << "nothing is on air after the stop";
}

TEST_F(ChannelQueueTest, ShufflingASelectionKeepsTheOtherPlaces)
{
    TChannelQueue queue(1);
    const QStringList before = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (const QString& title : before)
        AppendEntry(queue, title, 10);
    const QList<int> selected = {1, 3, 4, 8};
    Select(queue, selected);
    platform::SeedRandom(3);
    logLines.clear();
    queue.ShuffleItems(false);

    const QStringList after = Titles(queue);
    QStringList taken;
    // Rows outside the selection must keep their old titles; the selected rows' titles are
    // gathered in row order.
    for (int row = 0; row < after.size(); ++row) {
        if (selected.contains(row))
            taken.append(after[row]);
        else
            EXPECT_EQ(after[row], before[row]) << "row " << row;
    }
    // With seed 3 the order differs, yet sorted it is the same four titles: a permutation within
    // the selected rows.
    EXPECT_NE(taken, QStringList({"1", "3", "4", "8"})) << "seed 3 gives a real reordering";
    taken.sort();
    EXPECT_EQ(taken, QStringList({"1", "3", "4", "8"}));
    ASSERT_EQ(logLines.size(), 1);
    // Only the tail is compared, so whatever the line carries before it may vary.
    EXPECT_TRUE(logLines.first().endsWith(" 0 200 1 -1 Randomizing themes"))
        << logLines.first().toStdString();

    // Nothing selected: nothing shuffled, nothing logged.
    queue.Selection().clearSelection();
    queue.ShuffleItems(false);
    EXPECT_EQ(Titles(queue), after);
    // Still only the line from the first shuffle.
    EXPECT_EQ(logLines.size(), 1);
}

TEST_F(ChannelQueueTest, RecomputeTotalDropsTheEntriesNotKept)
{
    TChannelQueue queue(1);
    AppendEntry(queue, "kept", 10);
    // The fourth argument 0 marks this entry as not kept; the others use AppendEntry's default.
    AppendEntry(queue, "emergency", 20, 0);
    AppendEntry(queue, "also kept", 30);
    queue.UpdateTimes(TimeTick, 0);
    const int64_t remaining = queue.RemainingMs();
    // Drops the unkept 20 s entry and rebuilds the total from what stays: 10 + 30 = 40 s, or
    // 40,000 ms. The remaining time, already reduced by the tick, is left as it was.
    queue.RecomputeTotal();
    EXPECT_EQ(Titles(queue), QStringList({"kept", "also kept"}));
    EXPECT_EQ(queue.TotalMs(), 40000);
    EXPECT_EQ(queue.RemainingMs(), remaining);
}
