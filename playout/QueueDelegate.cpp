#include "playout/QueueDelegate.h"

#include "foundation/Durations.h"
#include "foundation_gui/ListRowPainter.h"
#include "playout/ChannelQueue.h"

void TQueueDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    TListRowLook look{RoleChannels, RoleChannelsInfo, RoleChannelsInfo};
    look.NameIndent = 2;
    look.LineAboveFirstRow = true;
    if (index.data(TChannelQueue::PlayingRole).toBool())
        look.Row = RoleChannelsPlaying;
    else if (option.state.testFlag(QStyle::State_Selected))
        look.Row = RoleChannelsSelected;
    PaintListRow(*painter, option.rect, index.row(), look, index.data(Qt::DisplayRole).toString(),
                 FormatDuration(index.data(TChannelQueue::DurationRole).toLongLong() * 1000));
}

QSize TQueueDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: the list stretches each row to its viewport as it is when painted. The width
    // of the layout's bounds would be kept until the next layout and outgrow a list that got narrower.
    return QSize(1, itemHeight_);
}

int TQueueDelegate::ChannelItemHeight()
{
    return ListItemHeight({RoleChannels, RoleChannelsPlaying, RoleChannelsSelected, RoleChannelsInfo});
}
