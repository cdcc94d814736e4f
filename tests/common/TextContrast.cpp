/*
 * Computes sRGB relative luminance and the contrast ratio of two colours from it. LookOfText
 * counts every colour in a cut-out picture, takes the commonest as the ground, and takes as ink
 * the colour with at least 3 pixels that contrasts most with that ground.
 */
#include "TextContrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

double Linear(int channel)
{
    const double c = channel / 255.0;
    // Undoes the sRGB curve: 255 gives 1.0; 10 gives about 0.039, below the knee, so 0.039 / 12.92
    // is about 0.003.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double RelativeLuminance(QRgb colour)
{
    return 0.2126 * Linear(qRed(colour)) + 0.7152 * Linear(qGreen(colour)) + 0.0722 * Linear(qBlue(colour));
}

double ContrastRatio(QRgb first, QRgb second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21; equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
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
    // On a tie, which colour is taken follows the hash's iteration order.
    const auto ground = std::max_element(counts.cbegin(), counts.cend());
    look.Ground = ground.key();
    // Smoothed letters have many shades at their edges; their own colour is the one furthest from the
    // ground that more than a stray pixel or two has.
    auto ink = counts.cend();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != look.Ground && it.value() >= 3 &&
            (ink == counts.cend() ||
             ContrastRatio(it.key(), look.Ground) > ContrastRatio(ink.key(), look.Ground)))
            ink = it;
    // A picture of one colour, or with no other colour of 3 pixels, keeps Ink 0 and Ratio 1.0.
    if (ink == counts.cend())
        return look;
    look.Ink = ink.key();
    look.InkPixels = ink.value();
    look.Ratio = ContrastRatio(look.Ink, look.Ground);
    return look;
}
