#pragma once
// What a skin package may ask of a screen. Every size, offset and coordinate it gives is kept within
// these at load or at layout, so no window grows past a screen and no sum of a few of them leaves int.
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
