/*
 * Checks the reader that turns ini text and bitmap members into a TSkinDescription, and
 * TSkinBitmaps, through which images are loaded. Description tests fill a SkinFiles, read it once
 * and compare fields: where border keys come from, how frame counts, edges and tile values are
 * raised or derived, which objects exist, and how colours are parsed and defaulted. Bitmap tests
 * give TSkinBitmaps a lookup from member name to bytes. They check which names resolve, that a
 * member is decoded once, which bitmap forms are read, and the size, budget and format refusals
 * thrown as ESkinError.
 */
#include "SkinCellImages.h"
#include "SkinFiles.h"
#include "skin/core/SkinBitmap.h"
#include "skin/core/SkinDraw.h"
#include "skin/core/SkinReader.h"

#include <gtest/gtest.h>

#include <functional>

using namespace skinbuilder;

namespace {

QImage Solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Borders take [Personality] keys prefixed with the border's name. A horizontal border's TopHeight
// and BotHeight become its left and right edges, and a vertical border's become its top and
// bottom: Top gets 10 and 12 across, Left gets 8 and 9 down.
TEST(SkinDescription, BordersTakeTheirKeysFromPersonality)
{
    SkinFiles files;
    files.Ini =
        "[Personality]\r\nTop=top.bmp\r\nTopFrame=2\r\nTopStretch=2\r\nTopTrans=0\r\nTopTopHeight=10\r\n"
        "TopBotHeight=12\r\nLeft=left.bmp\r\nLeftTopHeight=8\r\nLeftBotHeight=9\r\nLeftStretch=0\r\n";
    files.AddImage("top.bmp", SignatureImage(CellLayout(1, 2, {60, 24}, {}, true)));
    files.AddImage("left.bmp", SignatureImage(CellLayout(2, 1, {6, 40})));
    const TSkinDescription d = files.Read();

    // The loaded image keeps top.bmp's 60×48 size and comes out as premultiplied ARGB.
    EXPECT_EQ(d.Top.Image.size(), QSize(60, 48));
    EXPECT_EQ(d.Top.Image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(d.Top.Frames, 2);
    EXPECT_EQ(d.Top.Tile, 1); // Stretch above 1 is 1
    EXPECT_EQ(d.Top.Trans, 0);
    EXPECT_EQ(d.Top.Edges(), QMargins(10, 0, 12, 0));
    EXPECT_EQ(d.Left.Edges(), QMargins(0, 8, 0, 9));
    EXPECT_EQ(d.Left.Frames, 1);
    EXPECT_EQ(d.Left.Tile, 0);
    EXPECT_EQ(d.Left.Trans, 1);
    EXPECT_EQ(d.Left.Image.pixel(0, 0), Signature(2, 1, CellPart::Centre));
    // No key at all: an empty image, stretched, transparent.
    EXPECT_TRUE(d.Right.Image.isNull());
    EXPECT_EQ(d.Right.Frames, 1);
    EXPECT_EQ(d.Right.Tile, 1);
    EXPECT_EQ(d.Right.Trans, 1);
    EXPECT_EQ(d.Right.Name, "Right");
}

// Frame counts of 0 or less and negative edges would divide by zero or read outside the images.
TEST(SkinDescription, FrameCountsAreAtLeastOneAndEdgesAtLeastZero)
{
    SkinFiles files;
    files.Ini =
        "[Personality]\r\nLeft=left.bmp\r\nLeftFrame=0\r\nTop=top.bmp\r\nTopFrame=-1\r\nTopTopHeight=-4\r\n"
        "[HorzScrollThumb]\r\nImage=thumb.bmp\r\nFrameCount=0\r\nLeftWidth=-2\r\n"
        "[VertScrollThumb]\r\nImage=thumb.bmp\r\nFrameCount=-5\r\n"
        "[ButtonClose]\r\nAction=0\r\nframe=-1\r\nButtonImage=thumb.bmp\r\n"
        "[Buttons]\r\nCheckButton=thumb.bmp\r\nCheckButtonFrame=-1\r\nRadioButtonFrame=-3\r\nTopHeight=-"
        "1\r\n";
    files.AddImage("left.bmp", Solid(12, 40, 0x123456));
    files.AddImage("top.bmp", Solid(60, 48, 0x123456));
    files.AddImage("thumb.bmp", Solid(30, 10, 0x123456));
    // Every frame count of 0 or below, in any section, reads as 1, and each negative edge
    // (TopTopHeight -4, LeftWidth -2, TopHeight -1) reads as 0.
    const TSkinDescription d = files.Read();

    EXPECT_EQ(d.Left.Frames, 1);
    EXPECT_EQ(d.Top.Frames, 1);
    EXPECT_EQ(d.Top.LeftWidth, 0);
    EXPECT_EQ(d.HorzScrollThumb->Frames, 1);
    EXPECT_EQ(d.HorzScrollThumb->LeftWidth, 0);
    EXPECT_EQ(d.VertScrollThumb->Frames, 1);
    EXPECT_EQ(d.SysButtons.front().Frames, 1);
    EXPECT_EQ(d.Buttons.CheckButtonFrame, 1);
    EXPECT_EQ(d.Buttons.RadioButtonFrame, 1);
    EXPECT_EQ(d.Buttons.TopHeight, 0);
    // And the objects paint.
    const QImage frame = SkinFrameBitmap({30, 30}, d.Top.Image, d.Top.Edges(), true, false, d.Top.Frames, 1);
    EXPECT_EQ(frame.pixel(15, 15), 0xFF123456);
}

// Tile 2 reads as 1 for the menu bar and progress objects but as 0 for buttons and menu items,
// while Tile 1 stays 1.
TEST(SkinDescription, TileAboveOneDependsOnTheReader)
{
    SkinFiles files;
    files.Ini = "[Personality]\r\nmenuBar=i.bmp\r\nTileMenu=2\r\n[Buttons]\r\nBitmap=i.bmp\r\nTile=2\r\n"
                "[Progress]\r\nBitmap=i.bmp\r\nTile=2\r\n[MenuItem]\r\nImage=i.bmp\r\nTile=2\r\n"
                "[HorzScroll]\r\nImage=i.bmp\r\nTile=1\r\n";
    files.AddImage("i.bmp", Solid(10, 10, 0));
    const TSkinDescription d = files.Read();
    EXPECT_EQ(d.MenuBar->Tile, 1);
    EXPECT_EQ(d.Buttons.Tile, 0);
    EXPECT_EQ(d.Progress->Tile, 1);
    EXPECT_EQ(d.MenuItem->Tile, 0);
    EXPECT_EQ(d.HorzScroll->Tile, 1);
}

// An object exists only when its section has an image key. Headerbar names a missing member and is
// present with a null image, while Scrollbar, with an edge but no image key, is absent.
TEST(SkinDescription, ObjectsPresentOnlyWithAnImageKey)
{
    SkinFiles files;
    files.Ini =
        "[MenuItem]\r\nImage=item.bmp\r\nLeftWidth=4\r\nStyle=3\r\nTrans=1\r\nNormalColour=0x0000FF\r\n"
        "NormalColour2=1,2,3\r\n[Headerbar]\r\nImage=missing.bmp\r\n[Scrollbar]\r\nLeftWidth=4\r\n"
        "[Tab.Pane]\r\nImage=item.bmp\r\nLeftWidth=8\r\nTopHeight=3\r\n"
        "[Tabs]\r\nImage=item.bmp\r\nBorder=item.bmp\r\n[UpDown.Vert]\r\nImage=item.bmp\r\n"
        "[GroupBox]\r\nImage=item.bmp\r\nBackgroundAlignment=2\r\nBackgroundLeftShift=5\r\n"
        "[Colours]\r\nButtonText=9,9,9\r\n";
    files.AddImage("item.bmp", Solid(50, 10, 0x00FF00));
    const TSkinDescription d = files.Read();

    ASSERT_TRUE(d.MenuItem);
    EXPECT_EQ(d.MenuItem->Name, "MenuItem");
    // The same 50×10 image gives each object its own frame count: 5 for MenuItem and Tabs, 8 for
    // UpDown.Vert and 1 for GroupBox.
    EXPECT_EQ(d.MenuItem->Frames, 5);
    EXPECT_EQ(d.MenuItem->Edges(), QMargins(4, 0, 0, 0));
    EXPECT_EQ(d.MenuItem->Style, 3);
    EXPECT_EQ(d.MenuItem->Trans, 1);
    // A hex value is kept as written, while an R,G,B triple packs red into the low byte, so 1,2,3
    // becomes 0x030201.
    EXPECT_EQ(d.MenuItem->NormalColour, 0x0000FF);
    EXPECT_EQ(d.MenuItem->MouseOverColour, NoTextColour);
    EXPECT_EQ(d.MenuItem->NormalColour2, 0x030201);
    EXPECT_EQ(d.MenuItem->PressedColour2, 0x090909); // ButtonText by default
    ASSERT_TRUE(d.Headerbar);                        // named but missing: present, nothing to draw
    EXPECT_TRUE(d.Headerbar->Image.isNull());
    EXPECT_FALSE(d.Scrollbar);
    EXPECT_FALSE(d.ExtraImages);
    // Tab.Pane's LeftWidth of 8 reads as a left edge of 4, while its TopHeight of 3 stays.
    EXPECT_EQ(d.TabPane->Edges(), QMargins(4, 3, 0, 0));
    // Tabs takes its second image from the Border key. UpDown.Vert has no Border key, so its
    // Image2 is null.
    EXPECT_EQ(d.Tabs->Image2.size(), QSize(50, 10));
    EXPECT_EQ(d.Tabs->Frames, 5);
    EXPECT_TRUE(d.UpDownVert->Image2.isNull());
    EXPECT_EQ(d.UpDownVert->Frames, 8);
    EXPECT_EQ(d.GroupBox->BackgroundAlignment, 2);
    EXPECT_EQ(d.GroupBox->BackgroundLeftShift, 5);
    EXPECT_EQ(d.GroupBox->Frames, 1);
}

TEST(SkinDescription, CheckAndRadioFramesFallBackOnTheImageWidth)
{
    struct Case {
        QSize image;
        const char* frameKey;
        int frames;
    };
    // With an empty frame key, 208×16 gives 13 and 208×13 gives 16, width over height, yet 30×10
    // and a missing image both give 4. A key of 8 is taken as given, and a key of 0 with a 104×13
    // image gives 8, its width over its height.
    const Case cases[] = {
        {{208, 16}, "", 13}, {{52, 13}, "", 4},   {{208, 13}, "", 16}, {{30, 10}, "", 4},
        {{0, 0}, "", 4},     {{208, 16}, "8", 8}, {{104, 13}, "0", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 frame %3")
                         .arg(c.image.width())
                         .arg(c.image.height())
                         .arg(c.frameKey)
                         .toStdString());
        SkinFiles files;
        files.Ini =
            QStringLiteral(
                "[Buttons]\r\nRadioButton=radio.bmp\r\nRadioButtonFrame=%1\r\nCheckButton=radio.bmp\r\n"
                "CheckButtonFrame=%1\r\n")
                .arg(c.frameKey);
        if (!c.image.isEmpty())
            files.AddImage("radio.bmp", Solid(c.image.width(), c.image.height(), 0));
        const TSkinDescription d = files.Read();
        EXPECT_EQ(d.Buttons.RadioButtonFrame, c.frames);
        EXPECT_EQ(d.Buttons.CheckButtonFrame, c.frames);
    }
}

TEST(SkinDescription, ButtonsAndTitle)
{
    SkinFiles files;
    files.Ini =
        "[Buttons]\r\nBitmap=button.bmp\r\nLeftWidth=4\r\nRightWidth=4\r\nTopHeight=4\r\nBottomHeight=4\r\n"
        "Trans=1\r\nNormalColour2=200,0,0\r\nPressedColour2=\r\n"
        "[Personality]\r\nTextBack=back.bmp\r\nTextShift=24\r\nTextShiftVert=-2\r\nTextRightClip=70\r\n"
        "TextAlignment=1\r\nTXTBackleft=-4\r\nTXTBackRight=4\r\nActiveTextR=1\r\nActiveTextG=2\r\n"
        "ActiveTextB=3\r\nInActiveTextR=1\r\nInActiveTextG=2\r\n[Colours]\r\nButtonText=0,0,9\r\n";
    files.AddImage("button.bmp", Solid(100, 20, 0));
    files.AddImage("back.bmp", Solid(20, 10, 0));
    const TSkinDescription d = files.Read();

    EXPECT_EQ(d.Buttons.Frames, 5);
    EXPECT_EQ(d.Buttons.Edges(), QMargins(4, 4, 4, 4));
    EXPECT_EQ(d.Buttons.Trans, 1);
    EXPECT_TRUE(d.Buttons.HasNormalColour2);
    // An empty PressedColour2 counts as not given: its flag is false and the value falls back to
    // ButtonText, where 0,0,9 packs to 0x090000.
    EXPECT_FALSE(d.Buttons.HasPressedColour2);
    EXPECT_EQ(d.Buttons.NormalColour2, 200);
    EXPECT_EQ(d.Buttons.PressedColour2, 0x090000);
    EXPECT_EQ(d.Title.Frames, 2);
    EXPECT_EQ(d.Title.Edges(), QMargins(24, -2, 70, 0)); // text offsets, kept as written
    EXPECT_EQ(d.Title.TextAlignment, 1);
    // TXTBackleft -4 is raised to 0 while TXTBackRight 4 stays. FontHeight is 14 with no key
    // setting it.
    EXPECT_EQ(d.Title.TXTBackleft, 0);
    EXPECT_EQ(d.Title.TXTBackRight, 4);
    EXPECT_EQ(d.Title.FontHeight, 14);
    EXPECT_EQ(d.Title.ActiveTextColour, 0x030201);
    EXPECT_EQ(d.Title.InactiveTextColour, platform::clNone); // its blue is missing
}

TEST(LoadBitmap, NamesALowerCaseBmpMemberInAnyCase)
{
    // The lookup lower-cases whatever name it receives, so the table holds lower-case names only.
    QHash<QString, QByteArray> members{{"top.bmp", BmpBytes(Solid(4, 3, 0x112233))},
                                       {"empty.bmp", QByteArray()},
                                       {"text.bmp", QByteArray("not a bitmap at all")}};
    const TSkinMembers lookup = [&](const QString& name) { return members.value(name.toLower()); };
    TSkinBitmaps bitmaps(lookup);
    struct Case {
        const char* value;
        bool loads;
    };
    // Directory and drive prefixes are dropped and the base name's case does not matter. Yet an
    // upper-case extension, a name without .bmp, an empty name, an absent member and an empty
    // member all give a null image.
    const Case cases[] = {
        {"top.bmp", true},      {"Top.bmp", true},    {"skins\\top.bmp", true}, {"c:top.bmp", true},
        {"TOP.BMP", false},     {"top.Bmp", false},   {"top", false},           {"", false},
        {"missing.bmp", false}, {"empty.bmp", false},
    };
    for (const Case& c : cases) {
        const QImage image = bitmaps.LoadBitmap(QString::fromLatin1(c.value));
        EXPECT_EQ(!image.isNull(), c.loads) << c.value;
        if (c.loads) {
            EXPECT_EQ(image.pixel(3, 2), 0xFF112233) << c.value;
        }
    }
    // A member whose bytes are not a bitmap throws instead of giving a null image.
    EXPECT_THROW(bitmaps.LoadBitmap("text.bmp"), ESkinError);
}

// a.bmp and skins/A.bmp resolve to one member, so the lookup runs once and both images share one
// pixel buffer.
TEST(LoadBitmap, DecodesAMemberOnceForAllItsSections)
{
    int lookups = 0;
    const QByteArray bytes = BmpBytes(Solid(4, 3, 0x112233));
    TSkinBitmaps bitmaps([&](const QString&) {
        ++lookups;
        return bytes;
    });
    const QImage first = bitmaps.LoadBitmap("a.bmp");
    const QImage second = bitmaps.LoadBitmap("skins/A.bmp");
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(first.constBits(), second.constBits());
}

// An 8-bit palette bitmap as older skin editors wrote them: two colours, bottom-up rows, either
// plain (rows padded to 4 bytes) or run-length coded.
QByteArray PaletteBmp(int width, int height, bool runLength, const QByteArray& pixels)
{
    const QList<QRgb> palette{0xFF00FF, 0x112233};
    QByteArray bytes;
    const auto put32 = [&](int32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); };
    const auto put16 = [&](int16_t value) { bytes.append(reinterpret_cast<const char*>(&value), 2); };
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry: 14 + 40 + 8 = 62 here.
    const int offset = 14 + 40 + 4 * int(palette.size());
    bytes.append("BM");
    put32(offset + int(pixels.size()));
    put32(0);
    put32(offset);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(8);
    // Compression 1 marks the run-length 8-bit form and 0 the plain one.
    put32(runLength ? 1 : 0);
    put32(int32_t(pixels.size()));
    put32(2835);
    put32(2835);
    put32(int32_t(palette.size()));
    put32(0);
    for (QRgb colour : palette)
        put32(int32_t(colour));
    return bytes + pixels;
}

// Qt's reader takes the palette and run-length forms as well as 24-bit ones.
TEST(LoadBitmap, ReadsPaletteAndRunLengthBitmaps)
{
    // Rows from the bottom: 0 1 0, then 1 0 1 (1 is the colour, 0 the magenta key).
    const QByteArray plain("\x00\x01\x00\x00\x01\x00\x01\x00", 8);
    const QByteArray coded("\x01\x00\x01\x01\x01\x00\x00\x00\x01\x01\x01\x00\x01\x01\x00\x01", 16);
    for (const bool runLength : {false, true}) {
        const QByteArray bytes = PaletteBmp(3, 2, runLength, runLength ? coded : plain);
        TSkinBitmaps bitmaps([&](const QString&) { return bytes; });
        const QImage image = bitmaps.LoadBitmap("palette.bmp");
        ASSERT_EQ(image.size(), QSize(3, 2)) << runLength;
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        // The file's second row is the image's top row, so 1 0 1 reads colour, magenta, colour.
        // Magenta stays opaque here, because LoadBitmap does not make it transparent.
        const QRgb top[] = {0xFF112233, 0xFFFF00FF, 0xFF112233};
        const QRgb bottom[] = {0xFFFF00FF, 0xFF112233, 0xFFFF00FF};
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image.pixel(x, 0), top[x]) << runLength << x;
            EXPECT_EQ(image.pixel(x, 1), bottom[x]) << runLength << x;
        }
    }
}

TEST(LoadBitmap, RefusesAnImageLargerThanAnySkinNeeds)
{
    // A header claiming 5000 × 5000 pixels over a few bytes.
    QByteArray bytes = BmpBytes(Solid(2, 2, 0));
    const auto put = [&](int offset, int32_t value) { memcpy(bytes.data() + offset, &value, 4); };
    // Offsets 18 and 22 are the info header's width and height fields, so the header claims
    // 5000×5000 over a 2×2 bitmap's bytes.
    put(18, 5000);
    put(22, 5000);
    TSkinBitmaps bitmaps([&](const QString&) { return bytes; });
    EXPECT_THROW(bitmaps.LoadBitmap("big.bmp"), ESkinError);
}

// The budget given is the one applied: a fuzz target's small budget refuses what a skin's would take.
TEST(LoadBitmap, ImagesTogetherStayWithinTheBudgetGiven)
{
    const QByteArray bytes = BmpBytes(Solid(8, 8, 0x112233));
    // With a budget of 100 pixels, the first 8×8 image takes 64. The second would bring the total
    // to 128, so it throws with the message below.
    TSkinBitmaps bitmaps([&](const QString&) { return bytes; }, 100);
    EXPECT_FALSE(bitmaps.LoadBitmap("first.bmp").isNull());
    try {
        bitmaps.LoadBitmap("second.bmp");
        ADD_FAILURE() << "128 pixels taken with a budget of 100";
    } catch (const ESkinError& error) {
        EXPECT_STREQ(error.what(), "its images with second.bmp come to more than 100 pixels");
    }
}

// A member that is no bitmap is named by the start of its name only, however long the name is.
TEST(LoadBitmap, ARefusalQuotesOnlyTheStartOfALongName)
{
    // Every name yields the same non-bitmap bytes, and the message quotes only the first
    // QuotedNameLength characters followed by an ellipsis.
    TSkinBitmaps bitmaps([](const QString&) { return QByteArray("not a bitmap"); });
    const QString name = QString(100000, u'n') + ".bmp";
    try {
        bitmaps.LoadBitmap(name);
        ADD_FAILURE() << "a member that is no bitmap was taken";
    } catch (const ESkinError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "its image " + name.left(QuotedNameLength) + "... is not a bitmap");
    }
}

TEST(SkinDescription, ColourSetAndTables)
{
    SkinFiles files;
    // [Colour1] and [COLOURX] become the two colour table entries, the second falling back to
    // clWindowText as it has no color key. The lower-case [colours] adds none, and Color3 in
    // [Customcolors] sets index 3.
    files.Ini = "[Colours]\r\nButtonFace=200,200,200\r\nHilight=1,2,3\r\n[Colour1]\r\ncolor=0,0,255\r\n"
                "[colours]\r\ncolor=1,1,1\r\n[COLOURX]\r\n[Customcolors]\r\nColor3=4,5,6\r\n"
                "[TitlebarSkin]\r\nSkinName=Fixture\r\n";
    const TSkinDescription d = files.Read();
    EXPECT_EQ(d.SkinName, "Fixture");
    EXPECT_EQ(d.Colours.ButtonFace, 0xC8C8C8);
    EXPECT_EQ(d.Colours.Menubar, 0xC8C8C8); // follows ButtonFace
    EXPECT_EQ(d.Colours.Hilight, 0x030201);
    EXPECT_EQ(d.Colours.WindowText, platform::clWindowText);
    EXPECT_EQ(d.ColourTable, (QList<platform::TColor>{0xFF0000, platform::clWindowText}));
    EXPECT_EQ(d.CustomColours[3], 0x060504);
    // Custom colours that are not given default to white.
    EXPECT_EQ(d.CustomColours[0], platform::clWhite);
}

// A SkinFiles with no ini still yields both track channels, each with one frame, 3-pixel edges and
// no tiling. The vertical image's size is the horizontal one's with width and height swapped.
TEST(SkinDescription, TrackChannelsAreTheProgramsOwn)
{
    const TSkinDescription d = SkinFiles().Read();
    for (const TDataSkinObject* track : {&d.Track, &d.TrackVert}) {
        EXPECT_FALSE(track->Image.isNull()) << track->Name.toStdString();
        EXPECT_EQ(track->Frames, 1);
        EXPECT_EQ(track->Edges(), QMargins(3, 3, 3, 3));
        EXPECT_EQ(track->Tile, 0);
    }
    EXPECT_EQ(d.Track.Image.size(), d.TrackVert.Image.size().transposed());
}

} // namespace
