#pragma once
// The shape of a skinned window: the inside of its frame, and each border either as its non-magenta
// pixels (a transparent border) or as its plain rectangle.
#include "skin/core/FrameLayout.h"
#include "skin/core/SkinDescription.h"

#include <QImage>
#include <QRegion>
#include <QSize>

#include <functional>

#include <optional>

// The most rectangles a window's shape may take. A real skin's rounded corners and notches take a few
// dozen; past this a shape only costs the window system memory and time at every change.
inline constexpr int MaxShapeRects = 4000;

// A border's frame bitmap of cell 1 at the size (cells stacked for the caption and the bottom).
using BorderBitmap = std::function<QImage(const TDataSkinBorder& border, QSize size, bool stacked)>;

// The shape of a window of the size with the frame, from cell 1 of its borders (made by bitmap, which
// a window passes to share the bitmaps it paints; built here when not given): the whole window when no
// border is transparent or the window has none. Nothing when the shape would take more than
// MaxShapeRects rectangles: the window then keeps its plain rectangle.
std::optional<QRegion> WindowShape(const TSkinDescription& skin, const FrameMetrics& frame, QSize size,
                                   TBorderKind kind, const BorderBitmap& bitmap = {});
