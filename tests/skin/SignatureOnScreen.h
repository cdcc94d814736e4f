#pragma once
// The programs on screen in the skin builder's standard fixture, whose every object, cell and part of a
// cell has a colour of its own: the package staged in a program folder, the colours of an image's
// cells, and where a row of the screen crosses them.
#include "FileBytes.h"
#include "skinbuilder/SkinFixture.h"
#include "tests/skin/SkinPixels.h"

#include <QDir>
#include <QList>
#include <QRect>

#include <initializer_list>

inline constexpr char SignatureSkin[] = "signature.skn";

// Writes the fixture's package into the program folder's skins folder.
inline bool StageSignatureSkin(const QString& programFolder)
{
    return QDir().mkpath(programFolder + "skins") &&
           WriteBytes(programFolder + "skins/" + SignatureSkin, skinbuilder::StandardFixture().Package());
}

// The colours of the parts of the fixture image's cells (numbered from 1).
inline QSet<QRgb> CellColours(const QString& image, std::initializer_list<int> cells,
                              std::initializer_list<skinbuilder::CellPart> parts = {
                                  skinbuilder::CellPart::Centre, skinbuilder::CellPart::Edge,
                                  skinbuilder::CellPart::Corner})
{
    skinbuilder::SkinFixture fixture = skinbuilder::StandardFixture();
    const skinbuilder::ImageLayout* layout = fixture.Image(image);
    QSet<QRgb> colours;
    if (!layout)
        return colours;
    for (const int cell : cells)
        for (const skinbuilder::CellPart part : parts)
            colours.insert(skinbuilder::Signature(layout->objectId, cell, part) & 0xFFFFFF);
    return colours;
}

inline int PixelsIn(const QImage& screen, const QRect& area, const QSet<QRgb>& colours)
{
    return PixelsIn(screen.copy(area), colours);
}

// The runs of pixels of the colours along row y from left to right, as [first, last] spans in x.
inline QList<QPair<int, int>> RunsAlong(const QImage& screen, int y, int left, int right,
                                        const QSet<QRgb>& colours)
{
    QList<QPair<int, int>> runs;
    for (int x = left; x <= right; ++x) {
        if (!colours.contains(screen.pixel(x, y) & 0xFFFFFF))
            continue;
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}
