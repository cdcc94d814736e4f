#include "platform_gui/WorkArea.h"

#include "platform_gui/Monitors.h"
#include "platform_gui/OpeningPlace.h"
#include "platform_gui/ReservedStrips.h"
#include "platform_gui/WindowFrame.h"
#include "platform_gui/WindowStates.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr const char* DockedBarProperty = "DockedBar";

// Keeps its window inside the work area as it shows, where no window manager places it, and at its first
// showing, with or without one, off the other windows' captions: once the event loop turns, when the
// windows shown with it (a start's saved places, the windows bar docked after them) stand where they will.
class WorkAreaOpener : public QObject {
public:
    explicit WorkAreaOpener(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Show || event->spontaneous())
            return false;
        if (!WindowManagerRuns())
            KeepInWorkArea(window_);
        if (!std::exchange(opened_, true))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!window_->isVisible())
                        return;
                    if (!WindowManagerRuns())
                        KeepInWorkArea(window_);
                    MoveClearOfHeads(window_);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* window_;
    bool opened_ = false;
};

// Places its box once the box's own show handler has given it its size, before the window system maps
// it: the toolkit's own placing guesses a window manager's frame (up to 40 px off centre on a bare
// server) and centres on the screen, under the windows bar.
class CentredOpener : public QObject {
public:
    explicit CentredOpener(QWidget* box) : QObject(box) { box->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || event->spontaneous() || inShow_ ||
            box->testAttribute(Qt::WA_Moved))
            return false;
        inShow_ = true;
        QCoreApplication::sendEvent(box, event);
        inShow_ = false;
        box->move(CentredCorner(box));
        // Not the program's place: the next showing is centred again.
        box->setAttribute(Qt::WA_Moved, false);
        return true;
    }

private:
    bool inShow_ = false;
};

} // namespace

void MarkDockedBar(QWidget* bar)
{
    bar->setProperty(DockedBarProperty, true);
}

bool IsDockedBar(const QWidget* window)
{
    return window->property(DockedBarProperty).toBool();
}

QRect AreaBesideBars(QRect area, const QList<QRect>& bars)
{
    // A bar takes the strip from the edge it lies along to its far side (the windows bar stands a
    // pixel in from the edge).
    for (const QRect& bar : bars) {
        const QRect on = bar.intersected(area);
        if (on.isEmpty())
            continue;
        const QPoint centre = on.center() - area.center();
        if (on.width() >= on.height()) {
            if (centre.y() < 0)
                area.setTop(on.bottom() + 1);
            else
                area.setBottom(on.top() - 1);
        } else if (centre.x() < 0) {
            area.setLeft(on.right() + 1);
        } else {
            area.setRight(on.left() - 1);
        }
    }
    return area;
}

QRect KeptInside(const QRect& outer, const QRect& area, const QSize& minimum)
{
    // The top-left corner stays where it may; a window past the right or bottom edge gives up size
    // first, down to its smallest, and only then moves back.
    QRect kept = outer;
    kept.moveLeft(std::max(kept.left(), area.left()));
    kept.moveTop(std::max(kept.top(), area.top()));
    kept.setWidth(std::max(std::min(kept.width(), area.right() + 1 - kept.left()), minimum.width()));
    kept.setHeight(std::max(std::min(kept.height(), area.bottom() + 1 - kept.top()), minimum.height()));
    kept.moveLeft(std::max(std::min(kept.left(), area.right() + 1 - kept.width()), area.left()));
    kept.moveTop(std::max(std::min(kept.top(), area.bottom() + 1 - kept.height()), area.top()));
    return kept;
}

QRect WorkAreaFor(const QRect& outer)
{
    QList<QRect> bars;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && IsDockedBar(window))
            bars.append(window->frameGeometry());
    // A window manager leaves other programs' bars out of the monitor's work area; without one the
    // program reads their reservations itself.
    if (!WindowManagerRuns())
        bars.append(ReservedStrips());
    return AreaBesideBars(MonitorRectOfRect(outer, true), bars);
}

void KeepInWorkArea(QWidget* window)
{
    if (IsDockedBar(window) || window->isMaximized() || window->isMinimized() || window->isFullScreen())
        return;
    const QRect outer = window->frameGeometry();
    const QSize frame = outer.size() - window->size();
    const QRect kept = KeptInside(outer, WorkAreaFor(outer), window->minimumSize() + frame);
    if (kept != outer)
        SetOuterGeometry(window, kept);
}

void OpenInWorkArea(QWidget* window)
{
    new WorkAreaOpener(window);
}

QPoint CentredCorner(const QWidget* window)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QRect over = owner && owner->isVisible() && !owner->isMinimized() ? OuterRect(owner)
                                                                            : WorkAreaFor(OuterRect(window));
    QRect place(QPoint(0, 0), OuterRect(window).size());
    place.moveCenter(over.center());
    return KeptInside(place, WorkAreaFor(place), place.size()).topLeft();
}

void OpenCentred(QWidget* box)
{
    new CentredOpener(box);
}

} // namespace platform
