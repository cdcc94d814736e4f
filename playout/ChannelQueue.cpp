/*
 * Keeps a channel's play list as a Qt list model of owned entries, and keeps the channel's current
 * index, stored in Channels[channelNo_], on the same entry as rows are inserted, deleted, moved or
 * shuffled. Entries arrive directly (AddItem, InsertFileData, folder drops) or in batches through
 * AddItemsLater, whose file records are read by reader_ on workers and handed back one by one to
 * Deliver or Unanswered. Each add, insert, drop or delete also passes its duration to UpdateTimes,
 * which keeps the remaining and total milliseconds net of crossfade overlaps and shows them unless
 * the channel is paused. StopPlayback and ResetChannel change the air and pause flags and emit the
 * signals the window follows.
 */
#include "playout/ChannelQueue.h"

#include "audioinfo/ItemDuration.h"
#include "audioinfo/OFileData.h"
#include "foundation/Durations.h"
#include "foundation/Files.h"
#include "foundation/Log.h"
#include "foundation/Options.h"
#include "foundation/QueueEntryText.h"
#include "foundation/Shuffle.h"
#include "foundation/Strings.h"
#include "platform/AnswerWait.h"
#include "playout/AudioLayer.h"
#include "playout/QueueMimeTypes.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// The module and event codes handed to WriteLog for the channel's and the queue's log lines.
constexpr int ModuleChannel = 10;
constexpr int ModuleQueue = 200;
constexpr int EventStopping = 113;
constexpr int EventAlreadyStopped = 102;
constexpr int EventItem = 100;

// The record's name, file name, duration and bitrate go into the entry in that order, with the
// file kind.
TTemaData FileEntry(const TOFileData& file, uint8_t keep)
{
    return {file.Name, file.FileName, file.Duration, file.Bitrate, keep, ItemKindFile};
}

// The duration is parsed from the text itself; a line-in entry has no path and no bitrate.
TTemaData LineInEntry(const QString& text, uint8_t keep)
{
    return {text, QString(), GetItemDuration(text), 0, keep, ItemKindLineIn};
}

// A label has no path, duration or bitrate, and its add does not call UpdateTimes.
TTemaData LabelEntry(const QString& text, uint8_t keep)
{
    return {text, QString(), 0, 0, keep, ItemKindLabel};
}

} // namespace

// A batch of AddItemsLater: its requests are delivered one by one on the GUI thread.
struct TChannelQueue::AddBatch {
    // appended is the count handed to Done; refused is set only by Refuse, after which Deliver and
    // Unanswered ignore the rest of the batch.
    TAddBatchOptions options;
    int appended = 0;
    bool refused = false;
    // Shared with the looks: those not started yet read nothing once a refusal stops the batch.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
};

// readRecord_ is what the batch workers call to read a path's record; reader_ is given
// platform::AnswerWaitMs, and the refusal reason quotes its bound.
TChannelQueue::TChannelQueue(int channelNo, QObject* parent)
    : QAbstractListModel(parent), channelNo_(channelNo), selection_(this),
      readRecord_([](const QString& path) { return TOFileData::Create(path, true); }),
      reader_(platform::AnswerWaitMs)
{
}

TChannelQueue::~TChannelQueue() = default;

// A flat list: no row has children.
int TChannelQueue::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

// Rows out of range give an empty variant; PlayingRole is true for the one row equal to ItemIndex.
QVariant TChannelQueue::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TTemaData& entry = Entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.Title;
    case DurationRole:
        return QVariant::fromValue<qint64>(entry.Duration);
    case PlayingRole:
        return index.row() == ItemIndex();
    default:
        return {};
    }
}

Qt::ItemFlags TChannelQueue::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

Qt::DropActions TChannelQueue::supportedDragActions() const
{
    return Qt::MoveAction;
}

// Copy for files dropped from outside, move for the channel's own rows.
Qt::DropActions TChannelQueue::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QStringList TChannelQueue::mimeTypes() const
{
    return {QLatin1String(ChannelItemsMimeType)};
}

// Only the channel number is encoded, not the rows: Drop moves whatever is selected now, and
// CanDrop accepts the data only in the same channel.
QMimeData* TChannelQueue::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    EncodeChannelItems(*mime, channelNo_);
    return mime;
}

QList<TTemaData> TChannelQueue::Entries() const
{
    QList<TTemaData> entries;
    entries.reserve(Count());
    for (const auto& entry : entries_)
        entries.append(*entry);
    return entries;
}

// The current index lives in the channel's record, not in this model.
int TChannelQueue::ItemIndex() const
{
    return Channels[channelNo_].ItemIndex();
}

// Every row is repainted, since both the old and the new current row change their PlayingRole;
// MoveCurrentTo, unlike this, neither repaints nor emits ItemIndexChanged.
void TChannelQueue::SetItemIndex(int index)
{
    Channels[channelNo_].SetItemIndex(index);
    // The playing highlight is read from the index on every paint.
    if (Count() > 0)
        emit dataChanged(this->index(0), this->index(Count() - 1), {PlayingRole});
    emit ItemIndexChanged(index);
}

// Ascending order is what DeleteRows needs to erase from the back and what keeps a moved block in
// list order.
QList<int> TChannelQueue::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selection_.selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Guarded because index(Count() - 1) would be invalid on an empty list.
void TChannelQueue::SelectAll()
{
    if (Count() == 0)
        return;
    selection_.select(QItemSelection(index(0), index(Count() - 1)), QItemSelectionModel::Select);
}

// Returns the new row, or -1 when nothing was appended.
int TChannelQueue::AddItem(const QString& text, uint8_t keep)
{
    switch (GetItemKind(text)) {
    case ItemKindFile:
        return AddFileItem(text, keep);
    case ItemKindLineIn:
        return AddLineInItem(text, keep);
    case ItemKindLabel:
        return AddLabelItem(text, keep);
    default:
        return -1; // an empty text: a refused append must not look like an index
    }
}

int TChannelQueue::AddFileItem(const QString& path, uint8_t keep)
{
    return AddFileData(*TOFileData::Create(path, true), keep);
}

// An unreadable record is logged by Readable and refused with -1. Times are updated after the
// append, so CrossfadeApplies counts the new entry: the first entry into an empty list (Count 1)
// takes no crossfade off.
int TChannelQueue::AddFileData(const TOFileData& file, uint8_t keep)
{
    if (!Readable(file))
        return -1;
    const int row = Append(FileEntry(file, keep));
    UpdateTimes(TimeAdd, file.Duration);
    return row;
}

int TChannelQueue::AddLineInItem(const QString& text, uint8_t keep)
{
    return Append(LineInEntry(text, keep));
}

int TChannelQueue::AddLabelItem(const QString& text, uint8_t keep)
{
    return Append(LabelEntry(text, keep));
}

// The batch is shared by every look's callbacks and lives as long as the last of them; Done, if
// set, receives the count appended when the reader finishes the run.
void TChannelQueue::AddItemsLater(QList<TAddRequest> requests, TAddBatchOptions options)
{
    auto batch = std::make_shared<AddBatch>();
    batch->options = std::move(options);
    // Each file is read on a worker within the channel's bound and appended in the order given; one that
    // does not answer in time is refused, and the files after it go on (ShareLooks).
    std::vector<platform::ShareLooks::Look> looks;
    looks.reserve(size_t(requests.size()));
    for (const TAddRequest& request : requests) {
        platform::ShareLooks::Look look = platform::ShareLooks::MakeLook<std::shared_ptr<TOFileData>>(
            request.Text,
            [read = readRecord_, path = request.Text,
             stopped = batch->stopped]() -> std::shared_ptr<TOFileData> {
                // A look that starts after a refusal reads nothing and returns null, which Deliver
                // passes over.
                if (*stopped)
                    return nullptr;
                return read(path);
            },
            [this, batch, text = request.Text, keep = request.Keep](const std::shared_ptr<TOFileData>& file) {
                Deliver(*batch, text, keep, file.get());
            },
            [this, batch, path = request.Text](platform::ShareLooks::Unanswered why) {
                Unanswered(*batch, path, why);
            });
        // Only a file's text is read; a line-in or label entry passes through in its place.
        if (GetItemKind(request.Text) != ItemKindFile)
            look.work = nullptr;
        looks.push_back(std::move(look));
    }
    reader_.Run(std::move(looks), [batch] {
        if (batch->options.Done)
            batch->options.Done(batch->appended);
    });
}

// Search drops skip Readable, take keep from the record rather than the request, and are counted
// as TimeDropSearch. A refused file stops the batch only if StopAtRefusal is set; line-in and
// label entries are always appended and counted.
void TChannelQueue::Deliver(AddBatch& batch, const QString& text, uint8_t keep, const TOFileData* file)
{
    if (batch.refused)
        return;
    switch (GetItemKind(text)) {
    case ItemKindFile:
        if (!file) // nothing was read: a refusal stopped the batch before this look began
            break;
        if (batch.options.FromSearch) {
            Append(FileEntry(*file, file->Keep));
            UpdateTimes(TimeDropSearch, file->Duration);
            ++batch.appended;
        } else if (AddFileData(*file, keep) >= 0) {
            ++batch.appended;
        } else {
            Refuse(batch);
        }
        break;
    case ItemKindLineIn:
        AddLineInItem(text, keep);
        ++batch.appended;
        break;
    case ItemKindLabel:
        AddLabelItem(text, keep);
        ++batch.appended;
        break;
    default:
        break;
    }
}

// An unanswered file never sets refused: it is only logged, and the batch goes on.
void TChannelQueue::Unanswered(AddBatch& batch, const QString& path, platform::ShareLooks::Unanswered why)
{
    if (batch.refused)
        return;
    // Logged as the channel's other entries that cannot be played, naming the file and why. Only this file
    // is refused: nothing is known of the files after it.
    QString reason = platform::ShareLooks::Reason(why, reader_.BoundMs());
    // The first letter is raised so the reason reads as a sentence after "Reading theme.".
    reason[0] = reason[0].toUpper();
    WriteLog(1, 1, ModuleChannel, EventItem, channelNo_,
             QStringLiteral("Reading theme. ") + reason + QStringLiteral(". BAD theme? ") + Quoted(path));
}

// stopped is shared with the workers, so looks not started yet skip their reads.
void TChannelQueue::Refuse(AddBatch& batch)
{
    if (!batch.options.StopAtRefusal)
        return;
    batch.refused = true;
    *batch.stopped = true;
}

// The index is clamped to 0..Count(): asking for row 10 of 3 entries inserts at row 3.
void TChannelQueue::InsertFileData(int index, const TOFileData& file, uint8_t keep)
{
    if (!Readable(file))
        return;
    Insert(std::clamp(index, 0, Count()), FileEntry(file, keep));
    UpdateTimes(TimeInsert, file.Duration);
}

// Each row's duration is deducted before any row is removed, so CrossfadeApplies still counts
// them; stopped tells DeleteRows that the current row went with the channel stopped.
void TChannelQueue::DeleteSelected()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    bool stopped = false;
    const int current = ItemIndex();
    for (const int row : rows) {
        const TTemaData& entry = Entry(row);
        // By row: another copy of the file on air (a jingle queued many times) is not the entry on air.
        if (row == current) {
            StopPlayback();
            emit CountdownShown(FormatDuration(0));
            stopped = true;
        }
        UpdateTimes(TimeDelete, entry.Duration);
    }
    DeleteRows(rows, stopped);
}

// Example: five rows, {1,3} selected, target 4: unselected is {0,2,4}, before is 2, so the order
// is 0,2,1,3,4.
void TChannelQueue::MoveSelected(int target)
{
    const QList<int> selected = SelectedRows();
    if (selected.isEmpty())
        return;
    target = std::clamp(target, 0, Count());
    QList<int> unselected;
    for (int row = 0; row < Count(); ++row)
        if (!selected.contains(row))
            unselected.append(row);
    // The block goes before the first unselected entry at or after the target.
    const auto before =
        std::count_if(unselected.begin(), unselected.end(), [target](int r) { return r < target; });
    QList<int> order = unselected.mid(0, before);
    order.append(selected);
    order.append(unselected.mid(before));
    Reorder(order);
}

// Rows outside taking keep their place. Example: taking {1,3,4} shuffled to {4,1,3} sets
// order[1]=4, order[3]=1 and order[4]=3.
void TChannelQueue::ShuffleItems(bool all)
{
    const QList<int> taking = [&] {
        if (!all)
            return SelectedRows();
        QList<int> rows;
        for (int row = 0; row < Count(); ++row)
            rows.append(row);
        return rows;
    }();
    if (taking.isEmpty())
        return;
    WriteLog(1, 0, ModuleQueue, channelNo_, -1, QStringLiteral("Randomizing themes"));
    const QList<int> shuffled = ShuffleStrings(taking);
    QList<int> order;
    for (int row = 0; row < Count(); ++row)
        order.append(row);
    // The k-th place taking part receives the k-th shuffled entry.
    for (int k = 0; k < taking.size(); ++k)
        order[taking[k]] = shuffled[k];
    Reorder(order);
}

// Entries with Keep 0 are deleted, and the total is rebuilt from the others' seconds; the
// remaining time is left as it was and nothing is shown.
void TChannelQueue::RecomputeTotal()
{
    QList<int> dropped;
    totalMs_ = 0;
    for (int row = 0; row < Count(); ++row) {
        if (Entry(row).Keep == 0)
            dropped.append(row);
        else
            totalMs_ += Entry(row).Duration * 1000;
    }
    DeleteRows(dropped, false);
}

// Rows dragged from another channel are refused; the other formats are accepted as they come.
bool TChannelQueue::CanDrop(const QMimeData& mime) const
{
    if (mime.hasFormat(QLatin1String(ChannelItemsMimeType)))
        return DecodeChannelItems(mime) == channelNo_;
    return mime.hasFormat(QLatin1String(SearchFilesMimeType)) ||
           mime.hasFormat(QLatin1String(FolderFilesMimeType)) ||
           mime.hasFormat(QLatin1String(CombinationNodesMimeType)) || mime.hasUrls();
}

// Folder files are appended as they are decoded, with no read and their kind forced to file;
// combination nodes give their own file or the files among their direct children.
void TChannelQueue::Drop(const QMimeData& mime, int target)
{
    if (!CanDrop(mime))
        return;
    if (mime.hasFormat(QLatin1String(ChannelItemsMimeType))) {
        MoveSelected(target);
    } else if (mime.hasFormat(QLatin1String(SearchFilesMimeType))) {
        // The search found these files readable; a file that went bad fails when it is started. A path
        // that names no file at all is no entry.
        QList<TAddRequest> requests;
        for (const QString& path : DecodeSearchFiles(mime))
            if (!path.isEmpty())
                requests.append({path, 1});
        // A search drop goes on past a refused file.
        AddItemsLater(std::move(requests), {.FromSearch = true, .StopAtRefusal = false, .Done = {}});
    } else if (mime.hasFormat(QLatin1String(FolderFilesMimeType))) {
        for (TTemaData entry : DecodeFolderFiles(mime)) {
            entry.Kind = ItemKindFile;
            const int64_t duration = entry.Duration;
            Append(std::move(entry));
            UpdateTimes(TimeDropFolder, duration);
        }
    } else if (mime.hasFormat(QLatin1String(CombinationNodesMimeType))) {
        QList<TAddRequest> requests;
        for (const TDraggedNode& node : DecodeCombinationNodes(mime)) {
            if (node.Kind == NodeKindFile) {
                requests.append({node.Name, 1});
                continue;
            }
            for (const TDraggedNode& child : node.Children)
                if (child.Kind == NodeKindFile)
                    requests.append({child.Name, 1});
        }
        AddItemsLater(std::move(requests));
    } else {
        DropFiles(mime.urls());
    }
}

// A URL that is not a local file gives an empty path and is passed over, as is any file
// IsAudioFile rejects.
void TChannelQueue::DropFiles(const QList<QUrl>& urls)
{
    QList<TAddRequest> requests;
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && IsAudioFile(path))
            requests.append({path, 1});
    }
    AddItemsLater(std::move(requests));
}

// The entry must be strictly longer than the minimum (with a minimum of 5, a 5 s entry takes no
// crossfade and a 6 s one does), and the list must hold at least two entries.
bool TChannelQueue::CrossfadeApplies(int64_t seconds) const
{
    return StationOptions.CrossfadeEnabled[channelNo_] && seconds > StationOptions.CrossfadeMin[channelNo_] &&
           Count() > 1;
}

// The remaining time counts each crossfade as overlap: adding an entry that crossfades adds its
// length less the crossfade interval. Unknown events return without clamping or showing.
void TChannelQueue::UpdateTimes(int event, int64_t value)
{
    const int64_t crossfadeMs = int64_t(StationOptions.CrossfadeInterval[channelNo_]) * 1000;
    // Whole seconds only: the entry's length less its play position.
    const auto leftOfEntry = [&] {
        return int64_t(LengthSec) * 1000 - int64_t(ChannelPositionSeconds(channelNo_)) * 1000;
    };
    switch (event) {
    case TimeReset:
        totalMs_ = 0;
        remainingMs_ = 0;
        emit CountdownShown(FormatDuration(0));
        break;
    case TimeStop: {
        // Example: length 200 s at 150 s with a 5 s crossfade: the remaining time loses 50000 ms
        // and gets back 5000 ms, since the stopped entry's overlap no longer happens.
        const int64_t left = leftOfEntry();
        remainingMs_ -= left;
        if (CrossfadeApplies(LengthSec))
            remainingMs_ += crossfadeMs;
        totalMs_ -= left;
        break;
    }
    case TimeAdd:
    case TimeInsert:
    case TimeDropSearch:
    case TimeDropFolder:
        remainingMs_ += value * 1000;
        totalMs_ += value * 1000;
        if (CrossfadeApplies(value))
            remainingMs_ -= crossfadeMs;
        break;
    case TimeDelete:
        // Deletes clamp at zero first, then give back the crossfade overlap the deleted entry took
        // off.
        remainingMs_ = std::max<int64_t>(remainingMs_ - value * 1000, 0);
        totalMs_ = std::max<int64_t>(totalMs_ - value * 1000, 0);
        if (CrossfadeApplies(value))
            remainingMs_ += crossfadeMs;
        break;
    case TimeTick:
        // Each tick is half a second; value is the entry's elapsed milliseconds, so the countdown
        // shows length less elapsed.
        remainingMs_ -= 500;
        emit CountdownShown(FormatDuration(int64_t(LengthSec) * 1000 - value));
        break;
    case TimeFadeOut:
        // A fade-out cuts the rest of the entry and plays the fade length instead.
        remainingMs_ -= leftOfEntry();
        remainingMs_ += int64_t(StationOptions.FadeInterval[channelNo_]) * 1000;
        break;
    default:
        return;
    }
    totalMs_ = std::max<int64_t>(totalMs_, 0);
    remainingMs_ = std::max<int64_t>(remainingMs_, 0);
    if (!Paused)
        ShowTimes();
}

void TChannelQueue::SetRemainingMs(int64_t ms)
{
    remainingMs_ = std::max<int64_t>(ms, 0);
    if (!Paused)
        ShowTimes();
}

void TChannelQueue::ShowCountdown(int64_t ms)
{
    emit CountdownShown(FormatDuration(ms));
}

void TChannelQueue::ShowTimes()
{
    emit TimesShown(FormatDuration(remainingMs_, DurationForm::HoursMinutesSeconds),
                    FormatDuration(totalMs_, DurationForm::HoursMinutesSeconds));
}

// Logs whether the channel was active; the air is released and the flags cleared either way.
void TChannelQueue::StopPlayback()
{
    if (ChannelIsActive(channelNo_)) {
        WriteLog(2, 0, ModuleChannel, EventStopping, channelNo_,
                 LangChannel.GetText(QStringLiteral("stopping")));
        ChannelStop(channelNo_);
    } else {
        WriteLog(2, 0, ModuleChannel, EventAlreadyStopped, channelNo_,
                 LangChannel.GetText(QStringLiteral("already stopped")));
    }
    Channels[channelNo_].ReleaseAir();
    // A stopped channel is not paused: Play starts the entry instead of resuming nothing.
    Paused = false;
    SetOnAir(false);
    emit PlaybackStopped();
}

// The index goes to -1 while the rows still exist, so its dataChanged covers rows that are still
// there; the rows are cleared last in one model reset.
void TChannelQueue::ResetChannel()
{
    emit ChannelReset();
    UpdateTimes(TimeReset, 0);
    SetOnAir(false);
    SetItemIndex(-1);
    Paused = false;
    beginResetModel();
    entries_.clear();
    endResetModel();
}

void TChannelQueue::SetOnAir(bool on)
{
    onAir_ = on;
    emit OnAirChanged(on);
}

// A status of zero or below counts as readable.
bool TChannelQueue::Readable(const TOFileData& file) const
{
    QString errorText;
    if (file.GetStatus(errorText) <= 0)
        return true;
    // Logged as the channel's other entries that cannot be played; the text names the file and why.
    WriteLog(1, 1, ModuleChannel, EventItem, channelNo_, errorText);
    return false;
}

int TChannelQueue::Append(TTemaData entry)
{
    const int row = Count();
    Insert(row, std::move(entry));
    return row;
}

// An insert at or above the current row moves the index down one so it stays on the same entry:
// current 2 with an insert at 2 becomes 3. An index of -1 is left alone.
void TChannelQueue::Insert(int index, TTemaData entry)
{
    beginInsertRows(QModelIndex(), index, index);
    entries_.insert(entries_.begin() + index, std::make_unique<TTemaData>(std::move(entry)));
    endInsertRows();
    const int current = ItemIndex();
    if (current >= 0 && index <= current)
        MoveCurrentTo(current + 1);
}

// Rows come in ascending and are erased from the last, so the earlier row numbers stay valid.
// Example: current 4, rows {1,4} deleted while running: above is 1 and the current is gone, so the
// index becomes 2, the entry before it; with the channel stopped it becomes 3, the entry that
// followed it.
void TChannelQueue::DeleteRows(const QList<int>& rows, bool stopped)
{
    if (rows.isEmpty())
        return;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        beginRemoveRows(QModelIndex(), *row, *row);
        entries_.erase(entries_.begin() + *row);
        endRemoveRows();
    }
    const int current = ItemIndex();
    if (current < 0)
        return;
    const int above = int(std::count_if(rows.begin(), rows.end(), [current](int r) { return r < current; }));
    // A removed current entry leaves the entry after it in its place. A stopped channel plays that
    // place with Play; a running one advances from the entry before it.
    const bool currentGone = rows.contains(current) && !stopped;
    MoveCurrentTo(current - above - (currentGone ? 1 : 0));
}

// order[newRow] is the old row taking that place; a sorted order changes nothing. Persistent
// indexes such as the selection are remapped so they follow their entries, and so is the current
// index.
void TChannelQueue::Reorder(const QList<int>& order)
{
    if (std::is_sorted(order.begin(), order.end()))
        return;
    const int count = Count();
    QList<int> newRowOf(count);
    for (int row = 0; row < count; ++row)
        newRowOf[order[row]] = row;

    emit layoutAboutToBeChanged();
    std::vector<std::unique_ptr<TTemaData>> old = std::move(entries_);
    entries_.resize(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row)
        entries_[static_cast<size_t>(row)] = std::move(old[static_cast<size_t>(order[row])]);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& index : from)
        to.append(this->index(newRowOf[index.row()]));
    changePersistentIndexList(from, to);
    emit layoutChanged();

    const int current = ItemIndex();
    if (current >= 0 && current < count)
        MoveCurrentTo(newRowOf[current]);
}

// The index only follows its entry: the views already learn of the change through the insert,
// remove and layout signals.
void TChannelQueue::MoveCurrentTo(int newIndex)
{
    Channels[channelNo_].SetItemIndex(newIndex);
}
