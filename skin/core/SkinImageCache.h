#pragma once
// Images the drawing primitives make from a skin image (a frame built at a size, a cell keyed through
// magenta, a pane turned for its side), kept between paints: each is made once per source image, way of
// making and size, and found again by them. An image's key changes with its pixels and a new skin's
// images have new keys, so nothing made from another image is ever handed out; past a bound the least
// recently used go. Kept on the GUI thread only (painting's thread); elsewhere, and without an
// application, each is made afresh.
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>

#include <functional>

struct SkinImageKey {
    enum class Way { Frame, Strip, KeyedCell, Turned, TurnedFrame };
    // The source image's cacheKey.
    qint64 Source = 0;
    Way Made = Way::Frame;
    // The part of the source used (a cell), and the size made.
    QRect Area;
    QSize Size;
    QMargins Edges;
    // What else the way of making depends on (tiled, transparent, the side turned to).
    int Options = 0;
    friend bool operator==(const SkinImageKey&, const SkinImageKey&) = default;
};

// What is kept at most: a window's controls and menus in every state need some hundreds of small images;
// a few large ones (panels, the menu bar) weigh most.
inline constexpr int MaxKeptSkinImages = 512;
inline constexpr qsizetype MaxKeptSkinImageBytes = 32 * 1024 * 1024;

// The image kept for the key, made by make when none is.
QImage KeptSkinImage(const SkinImageKey& key, const std::function<QImage()>& make);

// The images kept, their bytes and the images made since the start; tests watch them.
struct SkinImageCacheCounts {
    int Kept = 0;
    qsizetype Bytes = 0;
    int Made = 0;
};
SkinImageCacheCounts SkinImageCounts();
