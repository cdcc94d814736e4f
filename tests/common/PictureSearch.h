#pragma once
// Finding a small picture (a button's glyph) inside a larger one (a button, a screen): every opaque
// pixel of it shown as it is, its smoothed edges left out.
#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>

// The top-left corner of the first place, row by row, where the picture shows, looked for inside area
// (the whole picture when null); none when it shows nowhere or has no opaque pixel.
inline std::optional<QPoint> FindPicture(const QImage& in, const QImage& picture, QRect area = {})
{
    const QImage glyph = picture.convertToFormat(QImage::Format_ARGB32);
    area = area.isNull() ? in.rect() : area.intersected(in.rect());
    bool opaque = false;
    for (int y = 0; y < glyph.height() && !opaque; ++y)
        for (int x = 0; x < glyph.width() && !opaque; ++x)
            opaque = qAlpha(glyph.pixel(x, y)) == 255;
    if (!opaque)
        return std::nullopt;
    const auto showsAt = [&](int left, int top) {
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (qAlpha(glyph.pixel(x, y)) == 255 &&
                    (in.pixel(left + x, top + y) & 0xFFFFFF) != (glyph.pixel(x, y) & 0xFFFFFF))
                    return false;
        return true;
    };
    for (int top = area.top(); top + glyph.height() <= area.bottom() + 1; ++top)
        for (int left = area.left(); left + glyph.width() <= area.right() + 1; ++left)
            if (showsAt(left, top))
                return QPoint(left, top);
    return std::nullopt;
}
