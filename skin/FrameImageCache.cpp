#include "skin/FrameImageCache.h"

#include "skin/core/SkinDraw.h"
#include "skin/core/SkinObjects.h"

namespace {

// Four borders in two cells (active and inactive): more means bitmaps of a skin that went.
constexpr std::size_t MaxEntries = 8;

} // namespace

QImage FrameImageCache::Bitmap(const TDataSkinObject& border, QSize size, bool stacked, int cell)
{
    // For borders Tile holds Stretch: anything but 1 tiles the centre.
    const Key key{border.Image.cacheKey(), size, border.Edges(), stacked, border.Tile != 1,
                  border.Frames,           cell};
    ++uses_;
    for (const Entry& entry : entries_)
        if (entry.Of == key)
            return entry.Bitmap;
    // The border at another size is of no more use; its other cell at this size is kept.
    std::erase_if(entries_, [&key](const Entry& entry) {
        return entry.Of.Source == key.Source && entry.Of.Stacked == key.Stacked && entry.Of.Size != key.Size;
    });
    if (entries_.size() >= MaxEntries)
        entries_.clear();
    ++builds_;
    entries_.push_back(
        {key, SkinFrameBitmap(size, border.Image, key.Edges, stacked, key.Tile, border.Frames, cell)});
    return entries_.back().Bitmap;
}

void FrameImageCache::Clear()
{
    entries_.clear();
}
