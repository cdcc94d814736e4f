#pragma once
// The skin packages the skin benchmarks measure: the worst a hostile packer can make within each bound of
// what a package may declare (SkinBounds.h), and two past the image budget, whose refusal alone counts.
#include "skin/core/SkinBounds.h"
#include "skinbuilder/HostileSkins.h"
#include "skinbuilder/SkinFixture.h"

#include <QByteArray>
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
