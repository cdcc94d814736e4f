/*
 * A list of images that all share one width and height: an image added at a different size is
 * scaled to fit, and changing the size empties the list. Images are drawn by index, greyed when
 * disabled. Change links register through SetImages; each one is told of every change, and is
 * detached and told when the list is destroyed.
 */
#include "menus/PMImageList.h"

#include "menus/PMPlatform.h"
#include "platform_gui/Canvas.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

TCustomImageList::TCustomImageList(int width, int height, QObject* owner)
    : QObject(owner), width_(width), height_(height)
{
}

TCustomImageList::~TCustomImageList()
{
    // Iterates over a copy, because a handler may register or unregister links while the loop
    // runs. Each link's pointer is cleared first, so that its own destructor does not unregister
    // from a list that is going away.
    const std::vector<TPMImageChangeLink*> links = links_;
    for (TPMImageChangeLink* link : links) {
        link->images_ = nullptr;
        if (link->OnFreed)
            link->OnFreed();
    }
}

int TCustomImageList::Add(const QImage& image)
{
    // In a 16×16 list, a 32×24 image is stretched to 16×16 without keeping its aspect ratio. The
    // returned index is that of the new last image.
    images_.append(image.size() == QSize(width_, height_) ? image : image.scaled(width_, height_));
    Changed();
    return Count() - 1;
}

void TCustomImageList::SetSize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // The stored images were scaled for the old size, so they are dropped; setting the same size
    // again does nothing.
    images_.clear();
    Changed();
}

void TCustomImageList::Draw(platform::TCanvas& canvas, int x, int y, int index, bool enabled) const
{
    // An index outside the list draws nothing.
    if (index < 0 || index >= Count())
        return;
    QImage image = images_.at(index);
    if (!enabled) {
        // The toolkit's disabled look, which greys the colours and keeps the transparent pixels.
        QStyleOption option;
        image = QApplication::style()
                    ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(image), &option)
                    .toImage();
    }
    canvas.CopyRect(platform::Bounds(x, y, width_, height_), image, platform::Rect(0, 0, width_, height_));
}

void TCustomImageList::RegisterChanges(TPMImageChangeLink* link)
{
    AddIfAbsent(links_, link);
}

void TCustomImageList::UnRegisterChanges(TPMImageChangeLink* link)
{
    RemoveFromList(links_, link);
}

void TCustomImageList::Changed()
{
    const std::vector<TPMImageChangeLink*> links = links_;
    for (TPMImageChangeLink* link : links)
        if (link->OnChange)
            link->OnChange();
}

TPMImageChangeLink::~TPMImageChangeLink()
{
    SetImages(nullptr);
}

// Leaves the old list before joining the new one. The list's size is copied at the moment of
// joining, and nullptr simply detaches the link.
void TPMImageChangeLink::SetImages(TCustomImageList* images)
{
    if (images_ != nullptr)
        images_->UnRegisterChanges(this);
    images_ = images;
    if (images_ != nullptr) {
        images_->RegisterChanges(this);
        width = images_->Width();
        height = images_->Height();
    }
}
