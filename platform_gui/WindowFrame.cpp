#include "platform_gui/WindowFrame.h"

#include "platform_gui/WindowStates.h"
#include "platform_gui/XShownGeometry.h"
#include "platform_gui/XWindowSize.h"

#include <QEvent>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace platform {

namespace {

constexpr const char* FrameProperty = "PaintedFrame";
constexpr const char* LaidOutProperty = "LaidOutPlace";
constexpr const char* LaidOutSeenProperty = "LaidOutPlaceSeen";
constexpr const char* OuterCornerProperty = "OuterCorner";
constexpr const char* OuterCornerSeenProperty = "OuterCornerSeen";
// How long a window just shown may wait for what the window system settles after showing it, and how
// often it looks: a loaded machine can take seconds to frame it.
constexpr int ReadyWaitMs = 10000;
constexpr int ReadyLookMs = 50;

// The window system's frame around the window is known: there, or, for a window that wears none, gone.
// A window manager takes a frame off only after the program asked, and until then a move would be
// reckoned with the old frame's width.
bool FrameKnown(const QWidget* window)
{
    const bool framed = window->frameGeometry().size() != window->size();
    return window->windowFlags().testFlag(Qt::FramelessWindowHint) ? !framed : framed;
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

// The window's outer corner is at the point; while its frame is not known, its client's corner too.
bool AtCorner(const QWidget* window, QPoint corner)
{
    return OuterRect(window).topLeft() == corner ||
           (!FrameKnown(window) && window->geometry().topLeft() == corner);
}

// The program's places of a window, each with the note that the window system has shown it there.
struct PlaceNote {
    const char* place;
    const char* seen;
};
constexpr PlaceNote PlaceNotes[] = {{LaidOutProperty, LaidOutSeenProperty},
                                    {OuterCornerProperty, OuterCornerSeenProperty}};

QPoint NotedCorner(const QWidget* window, const char* place)
{
    const QVariant value = window->property(place);
    return value.typeId() == QMetaType::QRect ? value.toRect().topLeft() : value.toPoint();
}

// The window system's frame: what the outer rectangle adds around geometry(), unknown (zero) until the
// window has been shown once.
QSize SystemFrame(const QWidget* window)
{
    return OuterRect(window).size() - window->size();
}

// The size a laid-out window's client takes for an outer size, as near as its own size limits let it.
QSize ClientFor(const QWidget* window, const QSize& outer)
{
    return (outer - SystemFrame(window)).expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
}

// A laid-out window has its place's size once its frame is known; a place that is a corner has no size
// of its own.
bool SizeFits(const QWidget* window, const char* place)
{
    const QVariant value = window->property(place);
    return value.typeId() != QMetaType::QRect || !FrameKnown(window) ||
           window->size() == ClientFor(window, value.toRect().size());
}

// The toolkit has the window at its place: at its corner, and at a laid-out place's size.
bool AtPlace(const QWidget* window, const char* place)
{
    return AtCorner(window, NotedCorner(window, place)) && SizeFits(window, place);
}

// The toolkit has the window at its place with its frame known, and the X server shows it just there.
// The toolkit's geometry takes a request before the manager has answered it, and the server answers
// before the toolkit has read the manager's reply; the layout's later looks read the toolkit's, so the
// two must agree.
bool ShownAtPlace(QWidget* window, const char* place)
{
    if (!FrameKnown(window) || !AtPlace(window, place))
        return false;
    const std::optional<QRect> shown = ShownGeometry(window);
    return shown && *shown == window->geometry();
}

// Notes when the window system first reports the window at the program's place, or when the program
// moves it elsewhere itself (the operator moving it by a painted caption, a maximising): either ends
// the hold on that place. Before that, a place the window system reports elsewhere answers an earlier
// request, or is a window manager's own placing as it maps the window, not a move away.
class PlaceWatch : public QObject {
public:
    static PlaceWatch* Of(QWidget* window)
    {
        auto* watch = window->findChild<PlaceWatch*>(Name, Qt::FindDirectChildrenOnly);
        return watch ? watch : new PlaceWatch(window);
    }

    // Places the window at its place: no move away.
    void Place(const std::function<void()>& place)
    {
        placing_ = true;
        place();
        placing_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || event->type() != QEvent::Move || placing_)
            return false;
        for (const PlaceNote& note : PlaceNotes) {
            if (!window_->property(note.place).isValid())
                continue;
            // Shown there means at its size too: a window manager mapping the window may report the
            // size it was shown with after the program had asked for another. The hold then goes on
            // and asks for the size.
            if (event->spontaneous() ? AtPlace(window_, note.place)
                                     : !AtCorner(window_, NotedCorner(window_, note.place)))
                window_->setProperty(note.seen, true);
        }
        return false;
    }

private:
    explicit PlaceWatch(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(Name);
        window->installEventFilter(this);
    }

    static constexpr const char* Name = "PlaceWatch";
    QWidget* window_;
    bool placing_ = false;
};

// Places the window at a new place of the program's, and holds it there until the window system has
// shown it there: a place it reports elsewhere before that answers an earlier request or is a window
// manager's own placing as it maps the window, and the window is placed again once its frame is known
// (a move is reckoned with the frame), a few times in a few seconds at most: a manager that keeps it
// elsewhere is not fought.
void PlaceAndHold(QWidget* window, const PlaceNote& note, const QVariant& place,
                  const std::function<void()>& placeIt, int waitedMs = -1, int placesLeft = 5)
{
    if (waitedMs < 0) {
        // The new place is the program's now: a hold on another ends.
        for (const PlaceNote& other : PlaceNotes)
            if (&other != &note)
                window->setProperty(other.seen, true);
        if (window->property(note.place) != place)
            window->setProperty(note.seen, false);
        window->setProperty(note.place, place);
        PlaceWatch::Of(window)->Place(placeIt);
        waitedMs = 0;
    }
    QTimer::singleShot(ReadyLookMs, window, [=, &note] {
        if (window->property(note.place) != place || window->property(note.seen).toBool())
            return;
        // A window mapped at its place gets no report of a move there: the server's answer ends the hold,
        // so that a move by the operator after it is the operator's.
        if (ShownAtPlace(window, note.place)) {
            window->setProperty(note.seen, true);
            return;
        }
        int left = placesLeft;
        if (FrameKnown(window) && !AtCorner(window, NotedCorner(window, note.place))) {
            PlaceWatch::Of(window)->Place(placeIt);
            if (--left == 0)
                return;
        } else if (!SizeFits(window, note.place)) {
            // At its corner: only the size is asked again.
            const QSize client = ClientFor(window, window->property(note.place).toRect().size());
            PlaceWatch::Of(window)->Place([window, client] { ResizeInPlace(window, client); });
            if (--left == 0)
                return;
        }
        if (waitedMs + ReadyLookMs < ReadyWaitMs)
            PlaceAndHold(window, note, place, placeIt, waitedMs + ReadyLookMs, left);
    });
}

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
    // Until the window system has shown the window where the program placed it, what it reports answers
    // an earlier request: the program's place stands.
    if (window->isVisible() && WindowManagerRuns()) {
        const QRect laidOut = LaidOutPlace(window);
        if (!laidOut.isNull())
            return laidOut.topLeft();
        if (window->property(OuterCornerProperty).isValid() &&
            !window->property(OuterCornerSeenProperty).toBool())
            return window->property(OuterCornerProperty).toPoint();
    }
    return OuterRect(window).topLeft();
}

void SetOuterGeometry(QWidget* window, const QRect& outer)
{
    const QSize systemFrame = SystemFrame(window);
    window->move(outer.topLeft());
    window->resize(outer.size() - systemFrame);
}

void PlaceFrameless(QWidget* window, const QRect& outer, QPoint frameCorner)
{
    if (outer != window->geometry())
        window->setGeometry(outer);
    if (frameCorner.isNull())
        return;
    const QRect shifted = outer.translated(-frameCorner);
    RunOnceReady(
        window,
        [window, shifted] {
            // The platform window's margins: asking the widget would fix its frame as it is now.
            const QWindow* handle = window->windowHandle();
            return window->windowFlags().testFlag(Qt::FramelessWindowHint) && handle &&
                   handle->frameMargins().isNull() && window->geometry() == shifted;
        },
        [window, outer] { window->setGeometry(outer); });
}

void LayOutAt(QWidget* window, const QRect& outer)
{
    // A new place is the layout's from now on, though the window system shows it there only later.
    PlaceAndHold(window, PlaceNotes[0], outer, [window, outer] { SetOuterGeometry(window, outer); });
}

void PlaceOuterCorner(QWidget* window, QPoint corner, std::optional<QSize> client)
{
    PlaceAndHold(window, PlaceNotes[1], corner, [window, corner, client] {
        window->move(corner);
        if (client)
            SetClientSize(window, *client);
    });
}

QRect LaidOutPlace(const QWidget* window)
{
    // Moved since the window system showed it there (by the operator, or by another placing), the window
    // is no longer the layout's.
    const QRect place = window->property(LaidOutProperty).toRect();
    const bool there = !window->property(LaidOutSeenProperty).toBool() || AtCorner(window, place.topLeft());
    return !place.isNull() && there ? place : QRect();
}

} // namespace platform
