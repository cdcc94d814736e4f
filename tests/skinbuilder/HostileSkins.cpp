/*
 * Builds oversized or extreme skin packages, plus one fixture, for stress tests. Each starts from
 * StandardFixture and adds or changes keys, sections or members before packing. PackageWith is the
 * shared path: it swaps named members' bytes for pictures encoded by Bmp24, then packs with the
 * fixture's version. WithBorders and the caption-button builder feed it, while the other builders
 * call fixture.Package() or SkinPackage directly.
 */
#include "skinbuilder/HostileSkins.h"

#include "skinbuilder/Bmp24.h"

#include <algorithm>
#include <limits>

namespace skinbuilder {

namespace {

// The four borders one member of the fixture, decoded once, as a packer would make them to stay small;
// their other keys as the fixture has them.
QByteArray WithBorders(const QImage& picture, SkinFixture fixture = StandardFixture())
{
    for (const char* border : {"Left", "Top", "Right", "Bottom"})
        fixture.SetKey("Personality", border, "left.bmp");
    // Only a member the fixture already lists is replaced, so a fixture without left.bmp packs
    // with its borders pointing at whatever it has.
    return PackageWith(fixture, {{"left.bmp", picture}});
}

// The count of caption buttons more, named ButtonHostile0 on, each its image from image(i).
template <class ImageOf> void AddCaptionButtons(SkinFixture& fixture, int count, ImageOf image)
{
    for (int i = 0; i < count; ++i) {
        const QString section = QStringLiteral("ButtonHostile%1").arg(i);
        // An action of the skin's own: shown whatever the window's boxes.
        fixture.SetKey(section, "Action", "40");
        fixture.SetKey(section, "Align", "1");
        // Coordinates count up from 80, so buttons 0, 1 and 2 sit at 80, 81 and 82 and no two
        // share one.
        fixture.SetKey(section, "Xcoord", QString::number(80 + i));
        fixture.SetKey(section, "ButtonImage", image(i));
    }
}

} // namespace

QImage ShiftedStripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // A pixel is Magenta when x + y is even: row 0 starts Magenta at x = 0 and row 1 at x = 1,
        // so each row is its neighbour shifted by one.
        for (int x = 0; x < size.width(); ++x)
            line[x] = (x + y) % 2 == 0 ? Magenta : Signature(1, 1, CellPart::Centre);
    }
    return image;
}

QByteArray PackageWith(const SkinFixture& fixture, const QList<QPair<QString, QImage>>& pictures)
{
    QList<Member> members = fixture.Members();
    // A picture whose name matches no member is dropped, and one matching several members fills
    // them all.
    for (const auto& [name, picture] : pictures)
        for (Member& member : members)
            if (member.name == name)
                member.bytes = Bmp24(picture);
    return SkinPackage(members, fixture.version);
}

QByteArray StripedBordersPackage(QSize size, const SkinFixture& fixture)
{
    return WithBorders(ShiftedStripes(size), fixture);
}

QByteArray LargeBordersPackage(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Signature(2, 1, CellPart::Centre));
    return WithBorders(picture);
}

QByteArray SharedCaptionButtonsPackage(int count, QSize size)
{
    SkinFixture fixture = StandardFixture();
    // Every button names close.bmp, so the one picture below serves them all; it fills the
    // fixture's close.bmp member only if the fixture lists one.
    AddCaptionButtons(fixture, count, [](int) { return QStringLiteral("close.bmp"); });
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Signature(3, 1, CellPart::Centre));
    return PackageWith(fixture, {{"close.bmp", picture}});
}

QByteArray OwnCaptionButtonsPackage(int count, QSize size)
{
    SkinFixture fixture = StandardFixture();
    const auto image = [](int i) { return QStringLiteral("button%1.bmp").arg(i); };
    AddCaptionButtons(fixture, count, image);
    // These member names are not in the fixture, so they are appended here rather than replaced
    // through PackageWith.
    QList<Member> members = fixture.Members();
    for (int i = 0; i < count; ++i) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Signature(3, 1, CellPart::Centre));
        members.append({image(i), Bmp24(picture)});
    }
    return SkinPackage(members, fixture.version);
}

QByteArray ManySectionsPackage(int count, int keys)
{
    SkinFixture fixture = StandardFixture();
    for (int i = 0; i < count; ++i) {
        IniSection section{QStringLiteral("Extra%1").arg(i), {}};
        for (int k = 0; k < keys; ++k)
            section.keys.append({QStringLiteral("Key%1").arg(k), QStringLiteral("value of key %1").arg(k)});
        fixture.sections.append(section);
    }
    return fixture.Package();
}

QByteArray ColourTablePackage(int count)
{
    SkinFixture fixture = StandardFixture();
    for (int i = 0; i < count; ++i)
        fixture.SetKey(QStringLiteral("Colour%1").arg(i), "color", QStringLiteral("%1,0,255").arg(i % 256));
    return fixture.Package();
}

QByteArray ManyMembersPackage(int count, int nameLength)
{
    QList<Member> members = StandardFixture().Members();
    for (int i = 0; i < count; ++i) {
        const QString number = QStringLiteral("%1.bmp").arg(i);
        // Names are padded at the front with 'm' up to nameLength: member 5 with length 10 is
        // "mmmmm5.bmp". A number longer than nameLength clamps the padding to zero. Each member's
        // bytes are empty.
        members.append({QString(std::max(nameLength - int(number.size()), 0), u'm') + number, QByteArray()});
    }
    return SkinPackage(members);
}

QByteArray LongDescriptionPackage(int bytes)
{
    SkinFixture fixture = StandardFixture();
    IniSection padding{QStringLiteral("Padding"), {}};
    // The size is estimated without building text: 11 bytes for the section line, then 113 per key
    // (a 10-character name, one separator, 100 value bytes, CR LF). Names are zero-padded to seven
    // digits so every key line has the same length, and keys are added until the estimate reaches
    // bytes.
    const QString value(100, u'p');
    // Each key line with its CR LF, after the section's line.
    for (qsizetype size = fixture.IniText().size() + 11; size < bytes; size += 10 + 1 + value.size() + 2)
        padding.keys.append({QStringLiteral("Key%1").arg(padding.keys.size(), 7, 10, QChar(u'0')), value});
    fixture.sections.append(padding);
    return fixture.Package();
}

SkinFixture ExtremeNumbersFixture()
{
    SkinFixture fixture = StandardFixture();
    // These are the decimal strings "-2147483648" and "2147483647", so a reader that adds to or
    // negates them overflows an int.
    const QString low = QString::number(std::numeric_limits<int>::min());
    const QString high = QString::number(std::numeric_limits<int>::max());
    for (const char* key : {"TextShift", "TextShiftVert", "TextRightClip"})
        fixture.SetKey("Personality", key, low);
    for (const char* key : {"TXTBackleft", "TXTBackRight", "LeftTopHeight", "LeftBotHeight", "TopTopHeight",
                            "TopBotHeight", "TileLeftMenu", "TileRightMenu"})
        fixture.SetKey("Personality", key, high);
    for (const char* section : {"ButtonClose", "ButtonMax", "ButtonMin", "ButtonIcon"}) {
        fixture.SetKey(section, "Xcoord", low);
        fixture.SetKey(section, "Ycoord", high);
    }
    for (const char* section : {"MenuItem", "MenuBackground", "GroupBox"})
        for (const char* key : {"LeftWidth", "RightWidth", "TopHeight", "BottomHeight"})
            fixture.SetKey(section, key, high);
    // The two background shifts pull in opposite directions, one at each end of int.
    fixture.SetKey("GroupBox", "BackgroundLeftShift", low);
    fixture.SetKey("GroupBox", "BackgroundRightShift", high);
    // A fixture is returned rather than a package, so callers can change it further before
    // packing.
    return fixture;
}

} // namespace skinbuilder
