#pragma once
// The strips along the screen's edges that other programs' windows reserve (_NET_WM_STRUT_PARTIAL, else
// _NET_WM_STRUT), as a window manager reads them to make its work area. Where none runs, the program
// keeps its own windows out of them: Varnello beside the station's windows bar.
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

namespace platform {

// The rectangles of one window's reservation on a screen of the size: the four widths (left, right,
// top, bottom), then, when given, the first and last pixel each strip runs along (left, right, top,
// bottom); without them each strip runs the whole edge. Nothing for a malformed reservation.
QList<QRect> StripsOf(std::span<const uint32_t> reservation, const QSize& screen);

// The strips the mapped top-level windows of other clients reserve on the program's X screen; none off
// X.
QList<QRect> ReservedStrips();

} // namespace platform
