/*
 * Keeps the images the skin painters make in one process-wide store, ordered by least recent use
 * and found by their full key. KeptSkinImage looks the key up in a hash index whose values point
 * into a list ordered most recent first. A hit moves that entry to the front. A miss calls make,
 * puts the result at the front and trims from the back. The index and list must always name the
 * same entries, and Bytes must total the list's images. KeptSkinImage touches the store only on
 * the GUI thread.
 */
#include "skin/core/SkinImageCache.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QThread>

#include <list>
#include <unordered_map>

namespace {

struct KeyHash {
    std::size_t operator()(const SkinImageKey& key) const
    {
        // Hashes every field that operator== compares, so equal keys always hash equal.
        return qHashMulti(0, key.Source, static_cast<int>(key.Made), key.Area.x(), key.Area.y(),
                          key.Area.width(), key.Area.height(), key.Size.width(), key.Size.height(),
                          key.Edges.left(), key.Edges.top(), key.Edges.right(), key.Edges.bottom(),
                          key.Options);
    }
};

struct Kept {
    SkinImageKey Key;
    QImage Image;
};

struct Cache {
    // Most recently used first, each found through the index.
    std::list<Kept> Images;
    std::unordered_map<SkinImageKey, std::list<Kept>::iterator, KeyHash> Index;
    qsizetype Bytes = 0;
    int Made = 0;
};

Cache& TheCache()
{
    // A function-local static, made on first use and shared by every caller.
    static Cache cache;
    return cache;
}

bool OnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application this is false, so make runs on every call.
    return application && QThread::currentThread() == application->thread();
}

} // namespace

QImage KeptSkinImage(const SkinImageKey& key, const std::function<QImage()>& make)
{
    if (!OnGuiThread())
        return make();
    Cache& cache = TheCache();
    if (const auto found = cache.Index.find(key); found != cache.Index.end()) {
        // splice moves the node without invalidating the iterator held in the index.
        cache.Images.splice(cache.Images.begin(), cache.Images, found->second);
        return found->second->Image;
    }
    QImage image = make();
    // Counts every image made on the GUI thread, including any too large to keep.
    ++cache.Made;
    const qsizetype bytes = image.sizeInBytes();
    // An image larger than the whole byte bound is handed back unkept.
    if (bytes > MaxKeptSkinImageBytes)
        return image;
    cache.Images.push_front({key, image});
    cache.Index.emplace(key, cache.Images.begin());
    cache.Bytes += bytes;
    // For example, the 513th image evicts the least recently used one, even when the byte total is
    // well under the bound.
    while (cache.Images.size() > std::size_t{MaxKeptSkinImages} || cache.Bytes > MaxKeptSkinImageBytes) {
        cache.Bytes -= cache.Images.back().Image.sizeInBytes();
        // Erased from the index before pop_back, which destroys the key it reads.
        cache.Index.erase(cache.Images.back().Key);
        cache.Images.pop_back();
    }
    return image;
}

SkinImageCacheCounts SkinImageCounts()
{
    const Cache& cache = TheCache();
    return {static_cast<int>(cache.Images.size()), cache.Bytes, cache.Made};
}
