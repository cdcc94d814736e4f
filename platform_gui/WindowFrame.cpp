#include "platform_gui/WindowFrame.h"

#include "platform_gui/WindowStates.h"

#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace platform {

namespace {

constexpr const char* FrameProperty = "PaintedFrame";
constexpr const char* LaidOutProperty = "LaidOutPlace";
constexpr const char* LaidOutSeenProperty = "LaidOutPlaceSeen";
constexpr const char* OuterCornerProperty = "OuterCorner";
// How long a window just shown may wait for what the window system settles after showing it, and how
// often it looks: a loaded machine can take seconds to frame it.
constexpr int ReadyWaitMs = 10000;
constexpr int ReadyLookMs = 50;

// The window system's frame around the window is known (or the window wears none).
bool FrameKnown(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) ||
           window->frameGeometry().size() != window->size();
}

void RunOnceReadyAfter(QWidget* window, const std::function<bool()>& ready, const std::function<void()>& run,
                       int waitedMs)
{
    // The window is the timer's context: gone, nothing runs.
    QTimer::singleShot(ReadyLookMs, window, [window, ready, run, waitedMs] {
        if (ready())
            run();
        else if (waitedMs + ReadyLookMs < ReadyWaitMs)
            RunOnceReadyAfter(window, ready, run, waitedMs + ReadyLookMs);
    });
}

// A window placed as it is first shown is framed by a window manager only after that, and its place
// was taken by its client: placed again once the frame is known, while the place is still the one
// wanted. With no window manager no frame comes and the place stands.
void PlaceAgainOnceFramed(QWidget* window, const std::function<bool()>& wanted,
                          const std::function<void()>& place)
{
    RunOnceReady(
        window, [window, wanted] { return !wanted() || FrameKnown(window); },
        [wanted, place] {
            if (wanted())
                place();
        });
}

// The window's outer or client corner is at the place's (its frame, if any, may not be known yet).
bool AtLaidOutCorner(const QWidget* window, const QRect& place)
{
    return OuterRect(window).topLeft() == place.topLeft() || window->geometry().topLeft() == place.topLeft();
}

// Notes when the window system first reports the window at its laid-out place. Before that, a place it
// reports answers an earlier request (a window manager's own placing as it maps the window), not a move
// away from the layout.
class LaidOutWatch : public QObject {
public:
    explicit LaidOutWatch(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Move && event->spontaneous() &&
            AtLaidOutCorner(window_, window_->property(LaidOutProperty).toRect()))
            window_->setProperty(LaidOutSeenProperty, true);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

void RunOnceReady(QWidget* window, const std::function<bool()>& ready, const std::function<void()>& run)
{
    RunOnceReadyAfter(window, ready, run, 0);
}

QMargins PaintedFrame(const QWidget* window)
{
    return window->property(FrameProperty).value<QMargins>();
}

void SetPaintedFrame(QWidget* window, const QMargins& frame)
{
    window->setProperty(FrameProperty, QVariant::fromValue(frame));
    window->setContentsMargins(frame);
}

QSize ClientSize(const QWidget* window)
{
    const QMargins frame = PaintedFrame(window);
    return window->size().shrunkBy(frame);
}

void SetClientSize(QWidget* window, const QSize& client)
{
    window->resize(client.grownBy(PaintedFrame(window)));
}

QRect OuterRect(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) ? window->geometry()
                                                                   : window->frameGeometry();
}

QPoint StandingCorner(const QWidget* window)
{
    if (FrameKnown(window) || !window->isVisible() || !WindowManagerRuns())
        return OuterRect(window).topLeft();
    const QRect laidOut = LaidOutPlace(window);
    if (!laidOut.isNull())
        return laidOut.topLeft();
    const QVariant corner = window->property(OuterCornerProperty);
    return corner.isValid() ? corner.toPoint() : OuterRect(window).topLeft();
}

void SetOuterGeometry(QWidget* window, const QRect& outer)
{
    // The window system's frame: what frameGeometry() adds around geometry(), unknown (zero) until the
    // window has been shown once.
    const QSize systemFrame = OuterRect(window).size() - window->size();
    window->move(outer.topLeft());
    window->resize(outer.size() - systemFrame);
}

void LayOutAt(QWidget* window, const QRect& outer)
{
    // A new place is the layout's from now on, though the window system shows it there only later.
    if (!window->property(LaidOutSeenProperty).isValid())
        new LaidOutWatch(window);
    if (window->property(LaidOutProperty).toRect() != outer)
        window->setProperty(LaidOutSeenProperty, false);
    window->setProperty(LaidOutProperty, outer);
    SetOuterGeometry(window, outer);
    if (!FrameKnown(window))
        PlaceAgainOnceFramed(
            window, [window, outer] { return window->property(LaidOutProperty).toRect() == outer; },
            [window, outer] { SetOuterGeometry(window, outer); });
}

void PlaceOuterCorner(QWidget* window, QPoint corner, std::optional<QSize> client)
{
    const auto place = [window, corner, client] {
        window->move(corner);
        if (client)
            SetClientSize(window, *client);
    };
    place();
    window->setProperty(OuterCornerProperty, corner);
    if (!FrameKnown(window))
        PlaceAgainOnceFramed(
            window, [window, corner] { return window->property(OuterCornerProperty).toPoint() == corner; },
            place);
}

QRect LaidOutPlace(const QWidget* window)
{
    // Moved since the window system showed it there (by the operator, or by another placing), the window
    // is no longer the layout's.
    const QRect place = window->property(LaidOutProperty).toRect();
    const bool there = !window->property(LaidOutSeenProperty).toBool() || AtLaidOutCorner(window, place);
    return !place.isNull() && there ? place : QRect();
}

} // namespace platform
