#pragma once
// What a skin package may ask of a screen. Every size, offset and coordinate it gives is kept within
// these at load or at layout, so no window grows past a screen and no sum of a few of them leaves int.
#include <QtGlobal>
#include <algorithm>

// The caption's height and the side and bottom borders' widths: a tall caption of a real skin is about
// 40 pixels, a wide border about 20; beyond these a frame only takes the screen from the windows.
inline constexpr int MaxCaptionHeight = 128;
inline constexpr int MaxBorderWidth = 64;

// Offsets (negative ones too: a skin may move its title left or up), coordinates and fixed edges: no
// screen the station runs on is wider or taller.
inline constexpr int MaxSkinCoordinate = 8192;

// An offset or coordinate from a package.
inline int SkinCoordinate(int value)
{
    return std::clamp(value, -MaxSkinCoordinate, MaxSkinCoordinate);
}

// An edge or other width from a package: never negative.
inline int SkinExtent(int value)
{
    return std::clamp(value, 0, MaxSkinCoordinate);
}

// What a package may declare. A real skin has some sixty sections, a handful of caption buttons, no
// colour table to speak of and fewer members than sections; beyond these a package is refused.
inline constexpr qsizetype MaxSkinSections = 1000;
inline constexpr qsizetype MaxCaptionButtons = 32;
inline constexpr qsizetype MaxColourEntries = 256;
// The container's table of member sizes holds this many.
inline constexpr qsizetype MaxSkinMembers = 1001;
inline constexpr qsizetype MaxNameListBytes = 256 * 1024;
inline constexpr qsizetype MaxDescriptionBytes = 1024 * 1024;

// Decoded images. A skin at the frame's bounds needs its borders in two cells across a screen of 4096
// (a caption of 128 and borders of 64: some 2.6 million pixels) and small images for the rest; a
// longer side or more pixels in all is refused from the images' headers, before their pixels are
// decoded. The budget is 16 MiB of pixels.
inline constexpr int MaxSkinImageSide = 4096;
inline constexpr qint64 MaxSkinPixels = qint64(MaxSkinImageSide) * 1024;

// The decoded payload: the images of the budget as 32-bit bitmaps, the description, the name list,
// and room for the sizes and the bitmaps' headers. Decoding costs time in proportion to it.
inline constexpr qint64 MaxSkinPayload =
    4 * MaxSkinPixels + MaxDescriptionBytes + MaxNameListBytes + 64 * 1024;
