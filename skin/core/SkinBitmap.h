#pragma once
// The images a skin description names, read from the package's BMP members.
#include "skin/core/SkinBounds.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <stdexcept>

// The package's member of a name, found in any case; empty when missing (TSkinReader::ExtractByName).
using TSkinMembers = std::function<QByteArray(const QString& name)>;

// A skin that cannot be read whole: a member that is no readable bitmap, images larger than any skin
// needs, or more declared than a skin may hold. The text says why ("its image x.bmp is ...").
class ESkinError : public std::runtime_error {
public:
    explicit ESkinError(const QString& text);
};

// The images of one description. A member named by several sections is decoded once and shared.
class TSkinBitmaps {
public:
    // pixelBudget: what all the images may hold together (MaxSkinPixels for a skin).
    explicit TSkinBitmaps(TSkinMembers members, qint64 pixelBudget = MaxSkinPixels)
        : members_(std::move(members)), budget_(pixelBudget)
    {
    }

    // The image an INI value names: its file-name part must end in ".bmp", in lower case; the member
    // is found in any case. Empty for any other value and for a missing or empty member. A member that
    // is not a readable bitmap, or an image beyond MaxSkinImageSide or the pixel budget (told
    // by its header, before its pixels are decoded), raises ESkinError. The image is
    // ARGB32_Premultiplied and opaque: magenta stays as it is.
    QImage LoadBitmap(const QString& value);

private:
    QImage Decode(const QString& member);

    TSkinMembers members_;
    QHash<QString, QImage> decoded_; // by lower-case member name
    qint64 budget_;
    qint64 pixels_ = 0;
};
