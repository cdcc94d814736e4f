#include "skin/core/SkinBitmap.h"

#include "skin/core/SkinReader.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

ESkinError::ESkinError(const QString& text) : std::runtime_error(text.toStdString()) {}

namespace {

// The file-name part of a value written with either kind of path separator, or after a drive.
QString FileNamePart(const QString& value)
{
    const qsizetype separator =
        std::max({value.lastIndexOf(u'\\'), value.lastIndexOf(u'/'), value.lastIndexOf(u':')});
    return value.mid(separator + 1);
}

} // namespace

QImage TSkinBitmaps::LoadBitmap(const QString& value)
{
    const QString name = FileNamePart(value);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (name.isEmpty() || dot < 0 || name.mid(dot) != QStringLiteral(".bmp"))
        return {};
    const QString key = name.toLower();
    const auto known = decoded_.constFind(key);
    if (known != decoded_.cend())
        return *known;
    const QImage image = Decode(name);
    decoded_.insert(key, image);
    return image;
}

QImage TSkinBitmaps::Decode(const QString& member)
{
    QByteArray bytes = members_(member);
    if (bytes.isEmpty())
        return {};
    const QString name = QuotedName(member);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    // The header's size, read before anything is allocated for the pixels.
    const QSize size = reader.size();
    if (!size.isValid())
        throw ESkinError(QStringLiteral("its image %1 is not a bitmap").arg(name));
    if (std::max(size.width(), size.height()) > MaxSkinImageSide)
        throw ESkinError(QStringLiteral("its image %1 is %2 x %3 pixels, a side longer than %4")
                             .arg(name)
                             .arg(size.width())
                             .arg(size.height())
                             .arg(MaxSkinImageSide));
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels_ + pixels > budget_)
        throw ESkinError(
            QStringLiteral("its images with %1 come to more than %2 pixels").arg(name).arg(budget_));
    QImage image = reader.read();
    if (image.isNull())
        throw ESkinError(QStringLiteral("its image %1 is not a readable bitmap").arg(name));
    pixels_ += pixels;
    // Bitmaps are opaque whatever their fourth byte holds. RGB32 pixels are premultiplied already, so
    // the second conversion relabels them in place.
    return std::move(image)
        .convertToFormat(QImage::Format_RGB32)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
