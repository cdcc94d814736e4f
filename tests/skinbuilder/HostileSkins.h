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
QByteArray StripedBordersPackage(QSize size, const SkinFixture& fixture = StandardFixture());

// The fixture whose four borders are one image of the size.
QByteArray LargeBordersPackage(QSize size);

// The fixture with the count of caption buttons more, all sharing one image of the size.
QByteArray SharedCaptionButtonsPackage(int count, QSize size);

// The fixture with the count of caption buttons more, each with an image of its own of the size.
QByteArray OwnCaptionButtonsPackage(int count, QSize size);

// The fixture with the count of sections more (Extra0, Extra1, ...), each of the count of keys.
QByteArray ManySectionsPackage(int count, int keys);

// The fixture with the count of colour-table sections more (Colour0, Colour1, ...).
QByteArray ColourTablePackage(int count);

// The fixture with the count of empty members more, each name the length given (at least 8).
QByteArray ManyMembersPackage(int count, int nameLength);

// The fixture whose description is padded with keys to at least the bytes given.
QByteArray LongDescriptionPackage(int bytes);

// The fixture with every title offset, caption-button coordinate and edge at the ends of int.
SkinFixture ExtremeNumbersFixture();

} // namespace skinbuilder
