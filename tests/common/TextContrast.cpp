#include "TextContrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(QRgb colour)
{
    return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) + 0.0722 * Linear(qBlue(colour));
}

double ContrastRatio(QRgb first, QRgb second)
{
    const auto [darker, lighter] = std::minmax(RelativeLuminance(first), RelativeLuminance(second));
    return (lighter + 0.05) / (darker + 0.05);
}

TextLook LookOfText(const QImage& place)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < place.height(); ++y)
        for (int x = 0; x < place.width(); ++x)
            ++counts[place.pixel(x, y) & RGB_MASK];
    TextLook look;
    if (counts.isEmpty())
        return look;
    const auto commonest = [&counts](auto skip) {
        auto best = counts.cend();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (!skip(it.key()) && (best == counts.cend() || it.value() > best.value()))
                best = it;
        return best;
    };
    const auto ground = commonest([](QRgb) { return false; });
    look.Ground = ground.key();
    // Smoothed letters have many shades at their edges; their full colour is the commonest one.
    const auto ink = commonest([&look](QRgb colour) { return colour == look.Ground; });
    if (ink == counts.cend())
        return look;
    look.Ink = ink.key();
    look.InkPixels = ink.value();
    look.Ratio = ContrastRatio(look.Ink, look.Ground);
    return look;
}
