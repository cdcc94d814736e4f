#include "skinbuilder/HostileSkins.h"

#include "skinbuilder/Bmp24.h"

#include <limits>

namespace skinbuilder {

namespace {

// The four borders one member, decoded once, as a packer would make them to stay small; their other
// keys as the fixture has them.
QByteArray WithBorders(const QImage& picture)
{
    SkinFixture fixture = StandardFixture();
    for (const char* border : {"Left", "Top", "Right", "Bottom"})
        fixture.SetKey("Personality", border, "left.bmp");
    return PackageWith(fixture, {{"left.bmp", picture}});
}

} // namespace

QImage ShiftedStripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = (x + y) % 2 == 0 ? Magenta : Signature(1, 1, CellPart::Centre);
    }
    return image;
}

QByteArray PackageWith(const SkinFixture& fixture, const QList<QPair<QString, QImage>>& pictures)
{
    QList<Member> members = fixture.Members();
    for (const auto& [name, picture] : pictures)
        for (Member& member : members)
            if (member.name == name)
                member.bytes = Bmp24(picture);
    return SkinPackage(members, fixture.version);
}

QByteArray StripedBordersPackage(QSize size)
{
    return WithBorders(ShiftedStripes(size));
}

QByteArray LargeBordersPackage(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Signature(2, 1, CellPart::Centre));
    return WithBorders(picture);
}

QByteArray SharedCaptionButtonsPackage(int count, int side)
{
    SkinFixture fixture = StandardFixture();
    for (int i = 0; i < count; ++i) {
        const QString section = QStringLiteral("ButtonShared%1").arg(i);
        // An action of the skin's own: shown whatever the window's boxes.
        fixture.SetKey(section, "Action", "40");
        fixture.SetKey(section, "Align", "1");
        fixture.SetKey(section, "Xcoord", QString::number(80 + i));
        fixture.SetKey(section, "ButtonImage", "close.bmp");
    }
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Signature(3, 1, CellPart::Centre));
    return PackageWith(fixture, {{"close.bmp", picture}});
}

SkinFixture ExtremeNumbersFixture()
{
    SkinFixture fixture = StandardFixture();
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
    fixture.SetKey("GroupBox", "BackgroundLeftShift", low);
    fixture.SetKey("GroupBox", "BackgroundRightShift", high);
    return fixture;
}

} // namespace skinbuilder
