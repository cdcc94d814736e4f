#pragma once
// Where a window the program opens with no place of its own first stands: not over the caption, and the
// first row of controls under it, of a window already shown, which the operator would lose in sight.
#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The strip along the top of a shown window that a window opening must leave in sight: its caption and
// the first row of what it holds (tabs, buttons).
QRect HeadOf(const QWidget* window);
// Where a window of the outer rectangle opens in the area: where it stands when it covers none of the
// heads, else the first corner, row by row from the area's, where it lies inside the area and covers
// none; where it stands when there is no such corner.
QPoint ClearOfHeads(const QRect& outer, const QRect& area, const QList<QRect>& heads);
// Moves the window, inside its work area, off the heads of the other windows shown.
void MoveClearOfHeads(QWidget* window);

} // namespace platform
