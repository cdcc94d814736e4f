/*
 * Builds skin objects from a skin's ini description through TSkinSource. Its accessors wrap the
 * ini reader, the bitmap loader, the skin's coordinate and extent bounds, and colour parsing. The
 * ReadObject template fills the fields every object kind shares, and ReadGeneric, ReadBorderStyle
 * and ReadBoxLabel build on it. The progress bar, window borders, caption title, buttons and menu
 * bar use other keys, so their readers set fields directly. The readers that return an optional
 * give nothing when their image key is empty. Frame counts are fixed where the painters expect a
 * set number of states.
 */
#include "skin/core/SkinSource.h"

#include "skin/core/QuickIni.h"
#include "skin/core/SkinBitmap.h"
#include "skin/core/SkinBounds.h"
#include "skin/core/SkinColours.h"

#include <algorithm>

namespace {

// The section holding the border, title and menu bar keys.
const QString Personality = QStringLiteral("Personality");

// Tile keys hold 0 or 1; the readers differ in what a larger value becomes.
int ClampTile(int tile, int above1Becomes)
{
    // Negative values pass through unchanged: ClampTile(2, 0) is 0, ClampTile(2, 1) is 1, and
    // ClampTile(-1, 0) is -1.
    return tile > 1 ? above1Becomes : tile;
}

void ReadEdges(const TSkinSource& source, const QString& section, TDataSkinObject& object)
{
    // Each edge goes through Extent, so the skin's extent bounds apply to it.
    object.LeftWidth = source.Extent(section, QStringLiteral("LeftWidth"), 0);
    object.RightWidth = source.Extent(section, QStringLiteral("RightWidth"), 0);
    object.TopHeight = source.Extent(section, QStringLiteral("TopHeight"), 0);
    object.BottomHeight = source.Extent(section, QStringLiteral("BottomHeight"), 0);
}

// The generic reader's fields on an object of any kind.
template <class Object>
std::optional<Object> ReadObject(const TSkinSource& source, const QString& section, int frames,
                                 platform::TColor textColour)
{
    const QString image = source.String(section, QStringLiteral("Image"));
    // An empty or missing Image key means the section describes no object.
    if (image.isEmpty())
        return std::nullopt;
    Object object(section);
    object.Image = source.Bitmaps.LoadBitmap(image);
    // The frame count comes from the caller, not the ini, and is at least 1.
    object.Frames = FrameCount(frames);
    object.Style = source.Integer(section, QStringLiteral("Style"), 0);
    ReadEdges(source, section, object);
    object.Trans = source.Integer(section, QStringLiteral("Trans"), 0);
    // Here a tile value above 1 becomes 0 (stretched), whereas the progress bar's becomes 1.
    object.Tile = ClampTile(source.Integer(section, QStringLiteral("Tile"), 0), 0);
    // The per-state colours are read as raw integers, with NoTextColour when missing. The second
    // colours are parsed as text, falling back to the caller's text colour.
    object.NormalColour = source.Integer(section, QStringLiteral("NormalColour"), NoTextColour);
    object.MouseOverColour = source.Integer(section, QStringLiteral("MouseOverColour"), NoTextColour);
    object.PressedColour = source.Integer(section, QStringLiteral("PressedColour"), NoTextColour);
    object.NormalColour2 = source.Colour(section, QStringLiteral("NormalColour2"), textColour);
    object.MouseOverColour2 = source.Colour(section, QStringLiteral("MouseOverColour2"), textColour);
    object.PressedColour2 = source.Colour(section, QStringLiteral("PressedColour2"), textColour);
    return object;
}

void ReadSecondImage(const TSkinSource& source, const QString& section, const QString& key,
                     TDataSkinBorder& object)
{
    const QString value = source.String(section, key);
    // A missing key leaves Image2 as it was.
    if (!value.isEmpty())
        object.Image2 = source.Bitmaps.LoadBitmap(value);
}

// The check and radio images' frame count: as given, or guessed from the image's width.
int CheckFrames(int frames, const QImage& image)
{
    // Nonzero counts go through FrameCount, so a negative count becomes 1.
    if (frames != 0)
        return FrameCount(frames);
    // The image width is divided by 13 when the image is under 16 high and by 16 otherwise, with
    // at least 4. So 52x13 gives 4, 96x16 gives 6 and 30x20 gives 4.
    return std::max(image.width() / (image.height() < 16 ? 13 : 16), 4);
}

} // namespace

// The readers below go through these accessors. String gives an empty string for a missing key,
// which the readers take as absent.
QString TSkinSource::String(const QString& section, const QString& key) const
{
    return Ini.ReadString(section, key, QString());
}

int TSkinSource::Integer(const QString& section, const QString& key, int defaultValue) const
{
    return Ini.ReadInteger(section, key, defaultValue);
}

QImage TSkinSource::Bitmap(const QString& section, const QString& key) const
{
    return Bitmaps.LoadBitmap(String(section, key));
}

int TSkinSource::Coordinate(const QString& section, const QString& key, int defaultValue) const
{
    return SkinCoordinate(Integer(section, key, defaultValue));
}

int TSkinSource::Extent(const QString& section, const QString& key, int defaultValue) const
{
    return SkinExtent(Integer(section, key, defaultValue));
}

platform::TColor TSkinSource::Colour(const QString& section, const QString& key,
                                     platform::TColor defaultColour) const
{
    return ParseColourText(String(section, key), defaultColour);
}

int FrameCount(int frames)
{
    // Zero and negative counts become 1.
    return std::max(frames, 1);
}

std::optional<TDataSkinObject> ReadGeneric(const TSkinSource& source, const QString& section, int frames,
                                           platform::TColor textColour)
{
    return ReadObject<TDataSkinObject>(source, section, frames, textColour);
}

std::optional<TDataSkinBorder> ReadBorderStyle(const TSkinSource& source, const QString& section,
                                               const QString& secondKey, int frames,
                                               platform::TColor textColour)
{
    std::optional<TDataSkinBorder> object = ReadObject<TDataSkinBorder>(source, section, frames, textColour);
    // The second image is read only when the section's main image exists.
    if (object)
        ReadSecondImage(source, section, secondKey, *object);
    return object;
}

std::optional<TDataSkinBoxLabel> ReadBoxLabel(const TSkinSource& source, const QString& section, int frames,
                                              platform::TColor textColour)
{
    std::optional<TDataSkinBoxLabel> label =
        ReadObject<TDataSkinBoxLabel>(source, section, frames, textColour);
    if (label) {
        label->BackgroundAlignment = source.Integer(section, QStringLiteral("BackgroundAlignment"), 0);
        // The shifts go through Coordinate rather than Extent, as the title's text offsets do.
        label->BackgroundLeftShift = source.Coordinate(section, QStringLiteral("BackgroundLeftShift"), 0);
        label->BackgroundRightShift = source.Coordinate(section, QStringLiteral("BackgroundRightShift"), 0);
    }
    return label;
}

std::optional<TDataSkinBorder> ReadProgress(const TSkinSource& source)
{
    const QString section = QStringLiteral("Progress");
    // The image key here is Bitmap rather than Image, which is why ReadObject is not used.
    const QString image = source.String(section, QStringLiteral("Bitmap"));
    if (image.isEmpty())
        return std::nullopt;
    TDataSkinBorder progress(section);
    progress.Image = source.Bitmaps.LoadBitmap(image);
    ReadSecondImage(source, section, QStringLiteral("Chunk"), progress);
    // Two cells, whatever the ini says. No text colours are read, so they keep their defaults.
    progress.Frames = 2;
    progress.Style = source.Integer(section, QStringLiteral("Style"), 0);
    ReadEdges(source, section, progress);
    progress.Trans = source.Integer(section, QStringLiteral("Trans"), 0);
    // A tile value above 1 becomes 1 here.
    progress.Tile = ClampTile(source.Integer(section, QStringLiteral("Tile"), 0), 1);
    return progress;
}

TDataSkinBorder ReadBorder(const TSkinSource& source, const QString& name)
{
    TDataSkinBorder border(name);
    border.Image = source.Bitmap(Personality, name);
    // The frame key is the border name followed by Frame, with a default of 1.
    border.Frames = FrameCount(source.Integer(Personality, name + QStringLiteral("Frame"), 1));
    // The Stretch key, where 1 means stretched, in the Tile slot.
    border.Tile = ClampTile(source.Integer(Personality, name + QStringLiteral("Stretch"), 1), 1);
    // The default is transparent, unlike other objects' default of 0.
    border.Trans = source.Integer(Personality, name + QStringLiteral("Trans"), 1);
    const int first = source.Extent(Personality, name + QStringLiteral("TopHeight"), 0);
    const int second = source.Extent(Personality, name + QStringLiteral("BotHeight"), 0);
    // TopHeight and BotHeight name the caps at the two ends of the border. For Left and Right
    // these run vertically. Any other name takes them as left and right widths.
    if (name == QStringLiteral("Left") || name == QStringLiteral("Right")) {
        border.TopHeight = first;
        border.BottomHeight = second;
    } else {
        border.LeftWidth = first;
        border.RightWidth = second;
    }
    return border;
}

TDataSkinTitle ReadTitle(const TSkinSource& source)
{
    TDataSkinTitle title(QStringLiteral("Title"));
    title.Image = source.Bitmap(Personality, QStringLiteral("TextBack"));
    // Two cells.
    title.Frames = 2;
    // Text offsets, not image edges: a skin may move its text left or up.
    title.LeftWidth = source.Coordinate(Personality, QStringLiteral("TextShift"), 0);
    title.TopHeight = source.Coordinate(Personality, QStringLiteral("TextShiftVert"), 0);
    title.RightWidth = source.Coordinate(Personality, QStringLiteral("TextRightClip"), 0);
    title.TextAlignment = source.Integer(Personality, QStringLiteral("TextAlignment"), 0);
    title.Textbackground = source.Integer(Personality, QStringLiteral("Textbackground"), 0);
    // The text background strip's caps.
    title.TXTBackleft = source.Extent(Personality, QStringLiteral("TXTBackleft"), 0);
    title.TXTBackRight = source.Extent(Personality, QStringLiteral("TXTBackRight"), 0);
    // The font height is read from the Fonts section.
    title.FontHeight = source.Coordinate(QStringLiteral("Fonts"), QStringLiteral("FontHeight"), 14);
    const auto textColour = [&](const QString& prefix, platform::TColor& colour) {
        const int red = source.Integer(Personality, prefix + u'R', -1);
        const int green = source.Integer(Personality, prefix + u'G', -1);
        const int blue = source.Integer(Personality, prefix + u'B', -1);
        // The colour is set only when all three channels are present and non-negative, and
        // otherwise stays clNone. It is packed as red + green * 256 + blue * 65536, so R=255,
        // G=128, B=0 gives 33023.
        if (red >= 0 && green >= 0 && blue >= 0)
            colour = static_cast<platform::TColor>(static_cast<uint32_t>(red) +
                                                   static_cast<uint32_t>(green) * 256u +
                                                   static_cast<uint32_t>(blue) * 65536u);
    };
    textColour(QStringLiteral("ActiveText"), title.ActiveTextColour);
    textColour(QStringLiteral("InActiveText"), title.InactiveTextColour);
    return title;
}

TDataSkinButton ReadButtons(const TSkinSource& source, platform::TColor buttonText)
{
    const QString section = QStringLiteral("Buttons");
    TDataSkinButton buttons(section);
    ReadEdges(source, section, buttons);
    buttons.Trans = source.Integer(section, QStringLiteral("Trans"), 0);
    buttons.Tile = ClampTile(source.Integer(section, QStringLiteral("Tile"), 0), 0);
    buttons.Image = source.Bitmap(section, QStringLiteral("Bitmap"));
    // Five cells, whatever the ini says.
    buttons.Frames = 5;
    buttons.CheckButton = source.Bitmap(section, QStringLiteral("CheckButton"));
    buttons.RadioButton = source.Bitmap(section, QStringLiteral("RadioButton"));
    buttons.NormalColour = source.Integer(section, QStringLiteral("NormalColour"), NoTextColour);
    buttons.MouseOverColour = source.Integer(section, QStringLiteral("MouseOverColour"), NoTextColour);
    buttons.PressedColour = source.Integer(section, QStringLiteral("PressedColour"), NoTextColour);
    // The frame counts are worked out after the check and radio images are loaded, because the
    // guess reads their width.
    buttons.RadioButtonFrame =
        CheckFrames(source.Integer(section, QStringLiteral("RadioButtonFrame"), 0), buttons.RadioButton);
    buttons.CheckButtonFrame =
        CheckFrames(source.Integer(section, QStringLiteral("CheckButtonFrame"), 0), buttons.CheckButton);
    // These flags record whether each key is present, which the colours below cannot show, since a
    // missing key falls back to buttonText.
    buttons.HasNormalColour2 = !source.String(section, QStringLiteral("NormalColour2")).isEmpty();
    buttons.HasMouseOverColour2 = !source.String(section, QStringLiteral("MouseOverColour2")).isEmpty();
    buttons.HasPressedColour2 = !source.String(section, QStringLiteral("PressedColour2")).isEmpty();
    buttons.NormalColour2 = source.Colour(section, QStringLiteral("NormalColour2"), buttonText);
    buttons.MouseOverColour2 = source.Colour(section, QStringLiteral("MouseOverColour2"), buttonText);
    buttons.PressedColour2 = source.Colour(section, QStringLiteral("PressedColour2"), buttonText);
    return buttons;
}

std::optional<TDataSkinObject> ReadMenuBar(const TSkinSource& source)
{
    const QString key = QStringLiteral("menuBar");
    const QString image = source.String(Personality, key);
    if (image.isEmpty())
        return std::nullopt;
    TDataSkinObject menuBar(key);
    menuBar.Image = source.Bitmaps.LoadBitmap(image);
    menuBar.Frames = 2;
    // Unlike other objects, the menu bar tiles by default, and a value above 1 becomes 1.
    menuBar.Tile = ClampTile(source.Integer(Personality, QStringLiteral("TileMenu"), 1), 1);
    // Both caps default to 1.
    menuBar.LeftWidth = source.Extent(Personality, QStringLiteral("TileLeftMenu"), 1);
    menuBar.RightWidth = source.Extent(Personality, QStringLiteral("TileRightMenu"), 1);
    return menuBar;
}
