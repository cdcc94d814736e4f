// Writes the seeds of skin_layout_fuzz: the window layouts of the builder's fixture skin, of the
// hostile packages the skin tests load (striped, large and shared images, numbers at the ends of int)
// and, when its path is given, of the station's staged skin.
// Usage: skin_layout_seeds OUT [STAGED.skn]
#include "SkinLayoutCase.h"
#include "skin/core/SkinBounds.h"
#include "skin/core/SkinDescriptionReader.h"
#include "skin/core/SkinDraw.h"
#include "skinbuilder/HostileSkins.h"

#include <QDir>
#include <QFile>
#include <limits>

namespace {

layoutcase::Image Pattern(const QImage& image)
{
    layoutcase::Image spec{image.width(), image.height(), {}};
    const qint64 pixels = qint64(image.width()) * image.height();
    const qint64 bits = std::min<qint64>(pixels, qint64(layoutcase::MaxKeyBytes) * 8);
    spec.keyBits = QByteArray(int((bits + 7) / 8), '\0');
    for (qint64 i = 0; i < bits; ++i) {
        const QRgb pixel = image.pixel(int(i % image.width()), int(i / image.width()));
        if ((pixel | 0xFF000000u) == SkinKeyColor)
            spec.keyBits[int(i / 8)] = char(spec.keyBits[int(i / 8)] | (1 << (i % 8)));
    }
    return spec;
}

layoutcase::Border Border(const TDataSkinBorder& border, bool sides)
{
    return {Pattern(border.Image),
            border.Frames,
            sides ? border.TopHeight : border.LeftWidth,
            sides ? border.BottomHeight : border.RightWidth,
            border.Trans,
            border.Tile};
}

// An active sizable window of 640 x 480 with every box, as the station shows most of its windows.
layoutcase::Case FromSkin(const TSkinDescription& d)
{
    layoutcase::Case c;
    c.width = 640;
    c.height = 480;
    c.flags = layoutcase::Active | layoutcase::SystemMenu | layoutcase::MinimizeBox |
              layoutcase::MaximizeBox | layoutcase::HasIcon;
    c.borders[0] = Border(d.Left, true);
    c.borders[1] = Border(d.Top, false);
    c.borders[2] = Border(d.Right, true);
    c.borders[3] = Border(d.Bottom, false);
    c.textShift = d.Title.LeftWidth;
    c.textShiftVert = d.Title.TopHeight;
    c.textRightClip = d.Title.RightWidth;
    c.textAlignment = d.Title.TextAlignment;
    c.txtBackLeft = d.Title.TXTBackleft;
    c.txtBackRight = d.Title.TXTBackRight;
    c.titleWidth = 120;
    c.titleHeight = 16;
    c.menuBarLeft = d.MenuBar ? d.MenuBar->LeftWidth : 0;
    c.menuItemLeft = d.MenuItem ? d.MenuItem->LeftWidth : 0;
    c.pointX = 620;
    c.pointY = 8;
    // The layout asks only the size of a button's image.
    for (const TDataSkinSysButton& b : d.SysButtons)
        c.buttons.push_back({{b.Image.width(), b.Image.height(), {}},
                             b.Action,
                             b.Align,
                             b.Xcoord,
                             b.Ycoord,
                             b.Visibility,
                             b.Visibility1,
                             b.Frames});
    return c;
}

// Every number at an end of int, where no reader would leave it.
layoutcase::Case AtTheEnds(layoutcase::Case c)
{
    const int32_t low = std::numeric_limits<int32_t>::min();
    const int32_t high = std::numeric_limits<int32_t>::max();
    for (layoutcase::Border& border : c.borders) {
        border.firstEdge = high;
        border.secondEdge = high;
        border.frames = low;
    }
    c.textShift = c.textShiftVert = c.textRightClip = low;
    c.txtBackLeft = c.txtBackRight = c.menuBarLeft = c.menuItemLeft = high;
    c.titleWidth = c.pointX = high;
    c.pointY = low;
    for (layoutcase::Button& button : c.buttons) {
        button.x = low;
        button.y = high;
    }
    return c;
}

bool WriteSeed(const QString& path, const QByteArray& package, bool atTheEnds = false)
{
    const TSkinLoadResult loaded = LoadSkinDescription(package);
    if (!loaded.description)
        return false;
    const layoutcase::Case c = FromSkin(*loaded.description);
    QFile file(path);
    const QByteArray bytes = layoutcase::Write(atTheEnds ? AtTheEnds(c) : c);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    using namespace skinbuilder;
    bool ok = WriteSeed(out + "/fixture", StandardFixture().Package()) &&
              WriteSeed(out + "/at-the-ends", StandardFixture().Package(), true) &&
              WriteSeed(out + "/striped", StripedBordersPackage({64, 256})) &&
              WriteSeed(out + "/large-borders", LargeBordersPackage({128, 128})) &&
              // As many caption buttons as a skin may hold: the fixture has four of its own.
              WriteSeed(out + "/shared-buttons",
                        SharedCaptionButtonsPackage(int(MaxCaptionButtons) - 4, {256, 256})) &&
              WriteSeed(out + "/extreme-numbers", ExtremeNumbersFixture().Package());
    if (argc == 3) {
        QFile staged(QString::fromLocal8Bit(argv[2]));
        ok = ok && staged.open(QIODevice::ReadOnly) && WriteSeed(out + "/staged", staged.readAll());
    }
    return ok ? 0 : 1;
}
