#include "skin/core/SkinImageCache.h"

#include <QCoreApplication>
#include <QThread>

#include <list>
#include <utility>

namespace {

// A window's controls and menus in every state need some hundreds of small images; a few large ones
// (panels, the menu bar) weigh most.
constexpr std::size_t MaxImages = 512;
constexpr qsizetype MaxBytes = 32 * 1024 * 1024;

struct Kept {
    SkinImageKey Key;
    QImage Image;
};

struct Cache {
    // Most recently used first.
    std::list<Kept> Images;
    qsizetype Bytes = 0;
    int Made = 0;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

bool OnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

QImage KeptSkinImage(const SkinImageKey& key, const std::function<QImage()>& make)
{
    if (!OnGuiThread())
        return make();
    Cache& cache = TheCache();
    for (auto it = cache.Images.begin(); it != cache.Images.end(); ++it)
        if (it->Key == key) {
            cache.Images.splice(cache.Images.begin(), cache.Images, it);
            return it->Image;
        }
    QImage image = make();
    ++cache.Made;
    const qsizetype bytes = image.sizeInBytes();
    if (bytes > MaxBytes)
        return image;
    cache.Images.push_front({key, image});
    cache.Bytes += bytes;
    while (cache.Images.size() > MaxImages || cache.Bytes > MaxBytes) {
        cache.Bytes -= cache.Images.back().Image.sizeInBytes();
        cache.Images.pop_back();
    }
    return image;
}

SkinImageCacheCounts SkinImageCounts()
{
    const Cache& cache = TheCache();
    return {static_cast<int>(cache.Images.size()), cache.Made};
}
