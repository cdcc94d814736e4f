#pragma once
// A top-level window's frame, whoever draws it. The window system's frame lies outside geometry();
// a frame the program paints itself (a skin) lies inside it, in the window's contents margins. Places
// are kept in these terms so a layout is the same whichever frame the window wears: the outer
// rectangle is frameGeometry(), the client size excludes either frame.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The frame the program paints inside the window (zero when the window system draws it).
QMargins PaintedFrame(const QWidget* window);
// Set by whoever paints the frame; also sets the window's contents margins, so its layouts keep to
// the client area.
void SetPaintedFrame(QWidget* window, const QMargins& frame);

// The client area's size: the window's size less a painted frame.
QSize ClientSize(const QWidget* window);
// Sizes the window so its client area has the size; the outer top-left stays where it is.
void SetClientSize(QWidget* window, const QSize& client);

// Runs `run` once `ready` holds, looking at short intervals while the window lives, for a few seconds
// at most (a loaded machine can take seconds to map and frame a window): for what the window system
// settles only after the window is shown.
void RunOnceReady(QWidget* window, const std::function<bool()>& ready, const std::function<void()>& run);

// Where the window stands on the screen, frame included. A frameless window's is its own rectangle: the
// window system may still report the frame a window manager gave it before it went frameless.
QRect OuterRect(const QWidget* window);

// Where the window's outer corner stands. Until a window manager has shown a window where the program
// placed it, what the window system reports answers an earlier request (the client a frame's width in
// from the corner while the frame is not known): the corner is then the program's place.
QPoint StandingCorner(const QWidget* window);

// Places the window so its outer rectangle, frame included, is the rectangle.
void SetOuterGeometry(QWidget* window, const QRect& outer);
// Moves the window so its outer corner, frame included, is at the point, and gives its client area
// the size when one is given. Until the window system shows it there, a place it reports elsewhere once
// the frame is known (a window manager's answer to an earlier request, or its own placing) moves it
// there again, a few times in a few seconds at most; the program moving it elsewhere ends that.
void PlaceOuterCorner(QWidget* window, QPoint corner, std::optional<QSize> client = std::nullopt);

// Places a window that has just gone frameless at its outer rectangle; only a window that must move is
// asked to (a shown window's geometry is what the window system last confirmed, and a move of its own may
// still be on its way). A window manager may answer the move before it takes its frame off, which then
// leaves the window where the frame's corner stood, `frameCorner` (the client's offset in that frame)
// up-left of its place: seen there once the frame is off, the window goes back once.
void PlaceFrameless(QWidget* window, const QRect& outer, QPoint frameCorner);

// Places the window as a layout of the program's windows does (the windows bar's tile or cascade): its
// outer rectangle is the place, held as PlaceOuterCorner holds its corner (and, at its corner, its size
// asked again should the window system report another), and it keeps that rectangle, whichever frame it
// wears, while it stands there. A window placed otherwise keeps its outer corner and its client size
// through a frame change.
void LayOutAt(QWidget* window, const QRect& outer);
// The place the layout gave the window while its outer corner is still there; null otherwise.
QRect LaidOutPlace(const QWidget* window);

} // namespace platform
