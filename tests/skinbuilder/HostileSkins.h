#pragma once
// Packages a hostile packer could make within every cap the reader has: images and numbers meant to
// cost the station as much as a skin can. The skin tests load them; the skin benchmark measures them.
#include "skinbuilder/SkinFixture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>

namespace skinbuilder {

// One-pixel magenta stripes, shifted by one pixel each row: no two rows alike, so a shape cut from it
// takes one rectangle per run of every row.
QImage ShiftedStripes(QSize size);

// The fixture's package with the named members' bytes replaced by the pictures, as 24-bit bitmaps.
QByteArray PackageWith(const SkinFixture& fixture, const QList<QPair<QString, QImage>>& pictures);

// The fixture whose four borders are one image of stripes of the size (two cells each, as the
// fixture's).
QByteArray StripedBordersPackage(QSize size);

// The fixture whose four borders are one image of side x side pixels.
QByteArray LargeBordersPackage(int side);

// The fixture with the count of caption buttons more, all sharing one image of side x side pixels.
QByteArray SharedCaptionButtonsPackage(int count, int side);

// The fixture with every title offset, caption-button coordinate and edge at the ends of int.
SkinFixture ExtremeNumbersFixture();

} // namespace skinbuilder
