#pragma once
// Where the program's windows may lie: the monitor's work area, less the bars the program docks at a
// screen edge itself (the windows bar) and, without a window manager, those another program docks.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Marks a window as a bar docked at a screen edge: the other windows keep out of its strip.
void MarkDockedBar(QWidget* bar);
bool IsDockedBar(const QWidget* window);

// The area less the thickness of each bar that lies along one of its edges (a bar wider than high along
// the top or the bottom, one higher than wide along a side).
QRect AreaBesideBars(QRect area, const QList<QRect>& bars);
// The rectangle inside the area: its top-left corner kept where it may, its size given up past the
// right or bottom edge down to the smallest size, and only then moved back.
QRect KeptInside(const QRect& outer, const QRect& area, const QSize& minimum);

// The work area of the monitor holding most of the rectangle, less the docked bars shown and, where no
// window manager runs, the strips other programs reserve.
QRect WorkAreaFor(const QRect& outer);
// Moves the window, and shrinks it where it must and may, so its outer rectangle lies in its work area.
void KeepInWorkArea(QWidget* window);
// For a window with no place of its own: a window manager opens it inside its work area; without one it
// is kept inside the work area at each showing, not at the screen's corner under the windows bar.
void OpenInWorkArea(QWidget* window);
// The outer corner that centres the window over its owner where that shows, else over its work area,
// kept inside the work area.
QPoint CentredCorner(const QWidget* window);
// For a box that sizes itself as it is shown (a message box): it opens at its final size, centred by
// CentredCorner, unless its program or its skin placed it.
void OpenCentred(QWidget* box);

} // namespace platform
