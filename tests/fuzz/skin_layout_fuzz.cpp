// libFuzzer target: a skinned window's frame laid out from any numbers and images a package may hold,
// through the bounds the description reader applies: the frame within its bounds, the caption buttons
// no taller than the caption, the hit test of any point, the window's shape within its rectangle count
// and the menu measures, with no undefined arithmetic on the way. Small windows and images, so
// thousands of inputs a second.
#include "Sink.h"
#include "SkinLayoutCase.h"
#include "skin/core/FrameLayout.h"
#include "skin/core/MenuLayout.h"
#include "skin/core/SkinBounds.h"
#include "skin/core/SkinDraw.h"
#include "skin/core/SkinSource.h"
#include "skin/core/WindowShape.h"

#include <algorithm>
#include <cstdlib>

namespace {

// What one input may cost: a small window, which still holds a frame at its bounds, and images of
// 16 K pixels at the most (a border cell as wide as a border may be and 256 rows high).
constexpr QSize Screen(512, 384);
constexpr qint64 MostPixels = 1 << 14;

QImage MakeImage(const layoutcase::Image& spec)
{
    const int width = std::clamp(spec.width, 0, 4096);
    const int height = std::clamp(spec.height, 0, 4096);
    if (width == 0 || height == 0 || qint64(width) * height > MostPixels)
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgb(40, 50, 60));
    const int bits = int(spec.keyBits.size()) * 8;
    if (bits == 0)
        return image;
    // The pattern runs on over the pixels row after row, from where the row before left it.
    int bit = 0;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, bit = bit + 1 == bits ? 0 : bit + 1)
            if (spec.keyBits[bit / 8] & (1 << (bit % 8)))
                line[x] = SkinKeyColor;
    }
    return image;
}

TDataSkinBorder MakeBorder(const layoutcase::Border& spec, bool sides)
{
    TDataSkinBorder border;
    border.Image = MakeImage(spec.image);
    border.Frames = FrameCount(spec.frames);
    border.Trans = spec.trans;
    border.Tile = spec.stretch;
    (sides ? border.TopHeight : border.LeftWidth) = SkinExtent(spec.firstEdge);
    (sides ? border.BottomHeight : border.RightWidth) = SkinExtent(spec.secondEdge);
    return border;
}

TSkinDescription MakeSkin(const layoutcase::Case& c)
{
    TSkinDescription skin;
    skin.Left = MakeBorder(c.borders[0], true);
    skin.Top = MakeBorder(c.borders[1], false);
    skin.Right = MakeBorder(c.borders[2], true);
    skin.Bottom = MakeBorder(c.borders[3], false);
    skin.Title.LeftWidth = SkinCoordinate(c.textShift);
    skin.Title.TopHeight = SkinCoordinate(c.textShiftVert);
    skin.Title.RightWidth = SkinCoordinate(c.textRightClip);
    skin.Title.TextAlignment = c.textAlignment;
    skin.Title.TXTBackleft = SkinExtent(c.txtBackLeft);
    skin.Title.TXTBackRight = SkinExtent(c.txtBackRight);
    for (const layoutcase::Button& spec : c.buttons) {
        TDataSkinSysButton button;
        button.Image = MakeImage(spec.image);
        button.Action = spec.action;
        button.Align = spec.align;
        button.Xcoord = SkinCoordinate(spec.x);
        button.Ycoord = SkinCoordinate(spec.y);
        button.Visibility = spec.visibility;
        button.Visibility1 = spec.visibility1;
        button.Frames = FrameCount(spec.frames);
        skin.SysButtons.push_back(std::move(button));
    }
    return skin;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const layoutcase::Case c =
        layoutcase::Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const TSkinDescription skin = MakeSkin(c);
    const QSize window(std::clamp(c.width, 0, Screen.width()), std::clamp(c.height, 0, Screen.height()));
    const TBorderKind kind = static_cast<TBorderKind>(std::clamp(c.kind, 0, 3));
    const FrameMetrics frame = ComputeFrameMetrics(skin.Left, skin.Top, skin.Right, skin.Bottom, kind);
    Check(frame.Caption >= 0 && frame.Caption <= MaxCaptionHeight);
    for (const int width : {frame.Left, frame.Right, frame.Bottom})
        Check(width >= 0 && width <= MaxBorderWidth);

    CaptionState state;
    state.Kind = kind;
    state.Maximized = c.flags & layoutcase::Maximized;
    state.Active = c.flags & layoutcase::Active;
    state.SystemMenu = c.flags & layoutcase::SystemMenu;
    state.MinimizeBox = c.flags & layoutcase::MinimizeBox;
    state.MaximizeBox = c.flags & layoutcase::MaximizeBox;
    const bool answers = c.flags & layoutcase::WindowAnswers;
    state.AskWindow = [answers](int, int) { return answers; };
    // A title as long as a million characters may measure.
    const QSize title(std::clamp(c.titleWidth, 0, 1 << 24), std::clamp(c.titleHeight, 0, 1 << 16));
    const CaptionLayout caption =
        PlaceCaption(skin.SysButtons, skin.Title, state, window.width(), frame.Caption, title,
                     c.flags & layoutcase::RightToLeft, c.flags & layoutcase::HasIcon);
    Check(caption.Buttons.size() == skin.SysButtons.size());
    for (const QRect& button : caption.Buttons)
        Check(button.height() <= frame.Caption);
    fuzz::KeepAll(caption.Title.Back.width(), caption.Title.Text.left());

    const QPoint points[] = {
        {c.pointX, c.pointY}, {0, 0}, {window.width() - 1, window.height() - 1}, {window.width() / 2, 1}};
    for (const QPoint point : points)
        fuzz::Keep(
            int(HitTest(point, window, frame, kind == bkSizable, state.Maximized, caption.Buttons).Part));

    if (!window.isEmpty())
        if (const std::optional<QRegion> shape = WindowShape(skin, frame, window, kind))
            Check(shape->rectCount() <= MaxShapeRects);

    TDataSkinObject menu;
    menu.LeftWidth = SkinExtent(c.menuBarLeft);
    fuzz::Keep(MenuBarStart(&menu, window.width()));
    menu.LeftWidth = SkinExtent(c.menuItemLeft);
    fuzz::KeepAll(MenuItemExtraWidth(&menu, true), MenuItemExtraWidth(nullptr, false));
    return 0;
}
