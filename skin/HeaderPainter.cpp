/*
 * Skins header views from the skin's header bar image. The painter draws sections, the empty area
 * and labels, and draws nothing (returning false) when the skin has no header bar image. The
 * section under the mouse uses cell 2 of the image instead of cell 1. A tracker object, created as
 * a child of the header on Bound and deleted on Unbound, filters the header viewport's mouse
 * events to keep that hot section. Drawing code and HeaderHotSection find the tracker by its
 * object name.
 */
#include "skin/HeaderPainter.h"

#include "skin/SkinControlDraw.h"
#include "skin/core/SkinDraw.h"

#include <QApplication>
#include <QHeaderView>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionHeader>

namespace {

class TSkinHeaderPainter : public TSkinPainter {
public:
    bool DrawControl(const TSkinPaintContext& context, QStyle::ControlElement element,
                     const QStyleOption& option, QPainter& painter, const QWidget* widget) const override;
    void Bound(QWidget& widget) const override;
    void Unbound(QWidget& widget) const override;
};

// Pixels at each end of a section that do not count as inside it: a section at 0 of size 80 is hot
// only for 3 to 76.
constexpr int HotMargin = 3;

// The object name TrackerOf looks for among the header's direct children.
const QString TrackerName = QStringLiteral("skinHeaderHotTracker");

// Follows the mouse over a bound header's sections.
class THeaderHotTracker final : public QObject {
public:
    // Parented to the header, so it is deleted with it. It saves the viewport's mouse tracking to
    // restore later, then turns tracking on so moves arrive without a button held.
    explicit THeaderHotTracker(QHeaderView& header)
        : QObject(&header), header_(header), viewport_(header.viewport())
    {
        setObjectName(TrackerName);
        tracked_ = viewport_->hasMouseTracking();
        viewport_->setMouseTracking(true);
        viewport_->installEventFilter(this);
    }
    // Gone with its header, the viewport may have gone first.
    ~THeaderHotTracker() override
    {
        // The QPointer is null once the viewport is deleted, and then there is nothing to restore.
        if (!viewport_)
            return;
        viewport_->removeEventFilter(this);
        viewport_->setMouseTracking(tracked_);
    }

    int Hot() const { return hot_; }

protected:
    // Only watches: returning false lets the header still handle every event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            MovedTo(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::HoverMove:
            MovedTo(static_cast<QHoverEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            SetHot(-1);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Walks the sections in visual order, skipping hidden ones, and takes the first whose inner
    // band holds the point. A point in no band (the margins or the empty area) leaves the hot
    // section as it was.
    void MovedTo(QPoint point)
    {
        const bool across = header_.orientation() == Qt::Horizontal;
        const int along = across ? point.x() : point.y();
        for (int visual = 0; visual < header_.count(); ++visual) {
            const int section = header_.logicalIndex(visual);
            if (header_.isSectionHidden(section))
                continue;
            const int start = header_.sectionViewportPosition(section) + HotMargin;
            const int end =
                header_.sectionViewportPosition(section) + header_.sectionSize(section) - HotMargin;
            if (along >= start && along < end) {
                SetHot(section);
                return;
            }
        }
    }
    // Repaints the viewport only when the hot section changes.
    void SetHot(int section)
    {
        if (section == hot_)
            return;
        hot_ = section;
        viewport_->update();
    }

    QHeaderView& header_;
    QPointer<QWidget> viewport_;
    bool tracked_ = false;
    int hot_ = -1;
};

// The static_cast holds only while no other direct child of the header carries the tracker's name.
const THeaderHotTracker* TrackerOf(const QWidget* widget)
{
    // Found by its name: the tracker carries no meta-object of its own.
    return widget ? static_cast<const THeaderHotTracker*>(
                        widget->findChild<QObject*>(TrackerName, Qt::FindDirectChildrenOnly))
                  : nullptr;
}

// False when the option is not a header option or the widget has no tracker.
bool HotSection(const QStyleOption& option, const QWidget* widget)
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(&option);
    const THeaderHotTracker* tracker = TrackerOf(widget);
    return header && tracker && header->section == tracker->Hot();
}

// Cell picks the frame of the header bar image: 1 is the normal look, 2 the hot one.
void DrawHeaderCell(QPainter& painter, const QRect& rect, const TDataSkinObject& headerbar, int cell)
{
    DrawSkinFrame(painter, rect, headerbar.Image, false, headerbar.Tile == 1, false, headerbar.Frames, cell,
                  headerbar.Edges());
}

// Right alignment wins over centred; anything else is placed left.
TImageTextPlacement Placement(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return TImageTextPlacement::Right;
    if (alignment & Qt::AlignHCenter)
        return TImageTextPlacement::Centre;
    return TImageTextPlacement::Left;
}

// The label in the application's font, not the header's own, and never greyed.
void DrawLabel(QPainter& painter, const QStyleOptionHeader& header, const QStyle& style,
               const QWidget* widget)
{
    // A label without text draws nothing, not even its icon.
    if (header.text.isEmpty())
        return;
    QPixmap icon;
    // The icon comes at the style's small icon size, scaled by the device pixel ratio (1.0 when
    // the painter has no device).
    if (!header.icon.isNull()) {
        const int size = style.pixelMetric(QStyle::PM_SmallIconSize, &header, widget);
        icon = header.icon.pixmap(QSize(size, size),
                                  painter.device() ? painter.device()->devicePixelRatio() : 1.0);
    }
    painter.save();
    painter.setFont(QApplication::font());
    painter.setPen(platform::ToQColor(platform::clWindowText));
    DrawImageText(painter, header.rect, Placement(header.textAlignment), header.text, icon, true);
    painter.restore();
}

} // namespace

bool TSkinHeaderPainter::DrawControl(const TSkinPaintContext& context, QStyle::ControlElement element,
                                     const QStyleOption& option, QPainter& painter,
                                     const QWidget* widget) const
{
    const std::optional<TDataSkinObject>& headerbar = context.Skin.Headerbar;
    // With no header bar image every element goes back to the caller unpainted.
    if (!headerbar || headerbar->Image.isNull())
        return false;
    switch (element) {
    case QStyle::CE_HeaderSection:
        DrawHeaderCell(painter, option.rect, *headerbar, HotSection(option, widget) ? 2 : 1);
        return true;
    // The empty area past the last section is never hot.
    case QStyle::CE_HeaderEmptyArea:
        DrawHeaderCell(painter, option.rect, *headerbar, 1);
        return true;
    case QStyle::CE_HeaderLabel:
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(&option)) {
            DrawLabel(painter, *header, context.Base, widget);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TSkinHeaderPainter::Bound(QWidget& widget) const
{
    // Non-headers are ignored, and a header that already has a tracker does not get a second one.
    if (auto* header = qobject_cast<QHeaderView*>(&widget); header && !TrackerOf(header))
        new THeaderHotTracker(*header);
}

void TSkinHeaderPainter::Unbound(QWidget& widget) const
{
    // Deleting the tracker restores the viewport's own mouse tracking; with no tracker this
    // deletes nothing.
    delete TrackerOf(&widget);
}

// -1 when the header has no tracker or the mouse is over no section.
int HeaderHotSection(const QHeaderView& header)
{
    const THeaderHotTracker* tracker = TrackerOf(&header);
    return tracker ? tracker->Hot() : -1;
}

const TSkinPainter& HeaderPainter()
{
    // One shared instance serves every header; each header's hot state lives in its own tracker.
    static const TSkinHeaderPainter painter;
    return painter;
}
