#pragma once
// Window shapes cut from skin images: every pixel that is not the key colour belongs to the shape.
#include <QImage>
#include <QRegion>
#include <QRgb>

#include <optional>

// The region of the bitmap's pixels that are not key-coloured, moved by (x0, y0). A pixel is
// key-coloured when each of its channels lies between the key's and the key's plus the channel's
// tolerance (at most 255), so a skin's near-magenta pixels count as key too. Nothing when the region
// would take more than maxRects rectangles: the scan stops there, so a hostile image costs little.
std::optional<QRegion> RegionFromBitmap(const QImage& bitmap, int x0, int y0, int toleranceRed,
                                        int toleranceGreen, int toleranceBlue, QRgb key, int maxRects);
