#pragma once
// The skin packages the skin benchmarks measure: the worst a hostile packer can make within each bound of
// what a package may declare (SkinBounds.h), two past the image budget, whose refusal alone counts, and
// the staged package with the wide borders of a realistic one.
#include "skin/core/SkinBounds.h"
#include "skinbuilder/Bmp24.h"
#include "skinbuilder/HostileSkins.h"
#include "skinbuilder/PackageVariant.h"
#include "skinbuilder/SkinFixture.h"

#include <QByteArray>
#include <QLinearGradient>
#include <QPainter>
#include <functional>
#include <vector>

struct SkinPackageCase {
    const char* name;
    std::function<QByteArray()> make;
    bool refused = false; // past a bound: only its refusal is measured
};

inline std::vector<SkinPackageCase> WorstSkinPackages()
{
    using namespace skinbuilder;
    const int fixtureSections = int(StandardFixture().sections.size());
    const int fixtureMembers = int(StandardFixture().Members().size());
    return {
        // Shifted stripes over borders as wide and a caption as high as they may be: the shape is refused.
        {"striped borders",
         [] {
             return StripedBordersPackage({2 * MaxBorderWidth, 1024});
         }},
        {"1000 sections filling the 1 MiB description",
         [=] { return ManySectionsPackage(int(MaxSkinSections) - fixtureSections, 40); }},
        {"256 colour entries", [] { return ColourTablePackage(int(MaxColourEntries)); }},
        {"32 caption buttons, each its own 768 x 128 image",
         [] {
             return OwnCaptionButtonsPackage(int(MaxCaptionButtons) - 4, {768, 128});
         }},
        {"borders of 4096 x 960 pixels",
         [] {
             return LargeBordersPackage({MaxSkinImageSide, 960});
         }},
        {"1001 members named in 256 KiB",
         [=] { return ManyMembersPackage(int(MaxSkinMembers) - fixtureMembers, 250); }},
    };
}

inline std::vector<SkinPackageCase> RefusedSkinPackages()
{
    using namespace skinbuilder;
    return {
        {"borders of 4096 x 4096 pixels (refused)",
         [] {
             return LargeBordersPackage({4096, 4096});
         },
         true},
        {"30 caption buttons sharing a 4096-pixel image (refused)",
         [] {
             return SharedCaptionButtonsPackage(30, {4096, 4096});
         },
         true},
    };
}

// A border of two cells (active, inactive) the width given across, shaded across its width and outlined
// as packages with wide borders draw them: side by side for the left and right borders, stacked for the
// bottom one.
inline QImage ShadedBorder(int width, bool side)
{
    const QSize cell = side ? QSize(width, 64) : QSize(64, width);
    QImage image(side ? QSize(2 * cell.width(), cell.height()) : QSize(cell.width(), 2 * cell.height()),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    for (int index = 0; index < 2; ++index) {
        const QRect rect(side ? QPoint(index * cell.width(), 0) : QPoint(0, index * cell.height()), cell);
        QLinearGradient shade(rect.topLeft(), side ? rect.topRight() : rect.bottomLeft());
        shade.setColorAt(0, index == 0 ? QColor(40, 80, 150) : QColor(120, 130, 150));
        shade.setColorAt(0.5, index == 0 ? QColor(90, 140, 215) : QColor(170, 178, 192));
        shade.setColorAt(1, index == 0 ? QColor(30, 60, 120) : QColor(110, 118, 136));
        painter.fillRect(rect, shade);
        painter.setPen(QColor(20, 30, 60));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    return image;
}

// The package with its left, right and bottom borders replaced by shaded ones the width given across.
inline QByteArray WideBordersPackage(const QByteArray& package, int width)
{
    return skinbuilder::PackageVariant(package, [width](skinbuilder::Member& member) {
        if (member.name == QLatin1String("left.bmp") || member.name == QLatin1String("right.bmp"))
            member.bytes = skinbuilder::Bmp24(ShadedBorder(width, true));
        else if (member.name == QLatin1String("bottom.bmp"))
            member.bytes = skinbuilder::Bmp24(ShadedBorder(width, false));
    });
}
