/*
 * Works out where station identifications go in a channel's queue and inserts the picker's files
 * there. The point functions only compute positions and need no queue. The two Insert functions
 * first gather the points, then ask the picker for one file per point, and pass both lists to
 * InsertFromLast.
 */
#include "playout/StationIds.h"

#include "audioinfo/OFileData.h"
#include "foundation/Arithmetic.h"
#include "playout/ChannelQueue.h"

namespace {

constexpr int64_t MaxMarks = 1000;

void InsertFromLast(TChannelQueue& queue, const std::vector<int>& points,
                    const std::vector<const TOFileData*>& picks)
{
    // Works back to front, because an insertion at a later position leaves the earlier positions
    // where they were worked out.
    for (size_t i = points.size(); i-- > 0;) {
        // A null pick leaves its point without an identification.
        if (picks[i])
            queue.InsertFileData(points[i], *picks[i], picks[i]->Keep);
    }
}

} // namespace

std::optional<int> StationIdInterval(const QString& text, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > maximum)
        return std::nullopt;
    return value;
}

std::vector<int> EveryEntriesPoints(int count, int n)
{
    std::vector<int> points;
    for (int i = 0; i <= count; ++i) {
        if (IsDivisible(i, n))
            points.push_back(i);
    }
    return points;
}

std::vector<int> EverySecondsPoints(const std::vector<int64_t>& durations, int seconds)
{
    std::vector<int> points;
    int64_t total = 0;
    int64_t mark = 1; // the next mark is mark * seconds
    for (size_t i = 0; i < durations.size(); ++i) {
        total += durations[i];
        // Example with durations 30, 50, 40 and seconds 60: the total of 30 stays short of 60, so
        // it is skipped. The total of 80 passes 60, giving point 2, and mark moves to 2. The total
        // of 120 reaches 120, giving point 3. Once mark passes MaxMarks, no further points come.
        if (mark > MaxMarks || total < mark * seconds)
            continue;
        points.push_back(static_cast<int>(i) + 1);
        while (mark <= MaxMarks && total >= mark * seconds)
            ++mark;
    }
    if (points.empty() && !durations.empty())
        points.push_back(static_cast<int>(durations.size()));
    return points;
}

void InsertEveryEntries(TChannelQueue& queue, int n, const TStationIdPicker& picker, bool random,
                        bool fromSelected)
{
    const std::vector<int> points = EveryEntriesPoints(queue.Count(), n);
    if (!picker)
        return;
    int index = static_cast<int>(points.size());
    std::vector<const TOFileData*> picks(points.size());
    // The picks are filled from the last point to the first, and index starts at the number of
    // points and is moved by each call.
    for (size_t i = points.size(); i-- > 0;)
        picks[i] = picker(index, random, fromSelected);
    InsertFromLast(queue, points, picks);
}

void InsertEverySeconds(TChannelQueue& queue, int seconds, const TStationIdPicker& picker, bool random,
                        bool fromSelected)
{
    std::vector<int64_t> durations;
    for (int i = 0; i < queue.Count(); ++i)
        durations.push_back(queue.Entry(i).Duration);
    const std::vector<int> points = EverySecondsPoints(durations, seconds);
    if (!picker)
        return;
    int index = 0;
    std::vector<const TOFileData*> picks;
    // Here index starts at 0 and the picks are made in queue order, while the insertion still runs
    // from the last point.
    for (size_t i = 0; i < points.size(); ++i)
        picks.push_back(picker(index, random, fromSelected));
    InsertFromLast(queue, points, picks);
}
