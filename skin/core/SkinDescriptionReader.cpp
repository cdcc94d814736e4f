/*
 * Turns a skin package's bytes into a TSkinDescription. LoadSkinDescription opens the bytes with a
 * TSkinReader, and ReadSkinDescription takes the .ini member, checks its size and parses it with
 * TQuickIni. ReadSkinIni then reads every part, fetching images by member name through
 * TSkinBitmaps within a pixel budget. A failure returns a TSkinLoadResult with no description: the
 * reader's own status for a refused package, or Damaged for a decoding error or an ESkinError.
 */
#include "skin/core/SkinDescriptionReader.h"

#include "skin/core/BorderFit.h"
#include "skin/core/ImgUtil.h"
#include "skin/core/LZH.h"
#include "skin/core/QuickIni.h"
#include "skin/core/SkinBitmap.h"
#include "skin/core/SkinBounds.h"
#include "skin/core/SkinCaptionButtons.h"
#include "skin/core/SkinColours.h"
#include "skin/core/SkinMadeImages.h"
#include "skin/core/SkinSource.h"

#include <QImage>
#include <algorithm>

namespace {

TSkinLoadResult Damaged(const QString& why)
{
    // Wraps the reason in DamagedSkinMessage; the result carries no description.
    return {SkinPackageStatus::Damaged, DamagedSkinMessage(why), std::nullopt};
}

// The generic sections after the group box, with their frame counts.
void ReadControlObjects(const TSkinSource& source, TSkinDescription& d)
{
    // Every object here takes the description's ButtonText as its text colour, so ReadColourSet
    // must already have filled d.Colours.
    const platform::TColor text = d.Colours.ButtonText;
    const auto generic = [&](const char* section, int frames) {
        return ReadGeneric(source, QString::fromLatin1(section), frames, text);
    };
    d.GroupBoxEdge = generic("GroupBoxEdge", 2);
    d.GroupBox = ReadBoxLabel(source, QStringLiteral("GroupBox"), 1, text);
    d.Tabs = ReadBorderStyle(source, QStringLiteral("Tabs"), QStringLiteral("Border"), 5, text);
    d.StatusBarEdges = generic("StatusBarEdges", 3);
    d.TabPane = generic("Tab.Pane", 1);
    // Each of the pane's four edge widths is capped at 4: a LeftWidth of 10 becomes 4, while 3
    // stays 3.
    if (d.TabPane) {
        for (int* edge :
             {&d.TabPane->LeftWidth, &d.TabPane->TopHeight, &d.TabPane->RightWidth, &d.TabPane->BottomHeight})
            *edge = std::min(*edge, 4);
    }
    d.ToolBars = generic("ToolBars", 5);
    d.ComboButton = ReadBorderStyle(source, QStringLiteral("ComboButton"), QStringLiteral("****"), 4, text);
    // Image2 is the combo button's image mirrored; copy() gives it pixels of its own, so mirroring
    // leaves Image as read. A button with no image gets no Image2.
    if (d.ComboButton && !d.ComboButton->Image.isNull()) {
        d.ComboButton->Image2 = d.ComboButton->Image.copy();
        MirrorBitmap(d.ComboButton->Image2);
    }
    d.SunkEdge = generic("SunkEdge", 4);
    d.ExtraImages = generic("ExtraImages", 5);
    d.Headerbar = generic("Headerbar", 5);
    d.MenuItem = generic("MenuItem", 5);
    d.MenuBackground = generic("MenuBackground", 1);
    d.Scrollbar = generic("Scrollbar", 23);
    d.HorzScroll = generic("HorzScroll", 4);
    d.VertScroll = generic("VertScroll", 4);
    // The scroll thumbs take their frame count from the skin's FrameCount key, or 3 when it is
    // absent; the other objects here have fixed counts.
    d.HorzScrollThumb = generic("HorzScrollThumb", source.Integer(QStringLiteral("HorzScrollThumb"),
                                                                  QStringLiteral("FrameCount"), 3));
    d.VertScrollThumb = generic("VertScrollThumb", source.Integer(QStringLiteral("VertScrollThumb"),
                                                                  QStringLiteral("FrameCount"), 3));
    d.TrackbarThumbHorz = generic("Trackbar.ThumbHorz", 5);
    d.TrackbarThumbVert = generic("Trackbar.ThumbVert", 5);
    d.TrackbarThumbLeft = generic("Trackbar.ThumbLeft", 5);
    d.TrackbarThumbRight = generic("Trackbar.ThumbRight", 5);
    d.TrackbarThumbUp = generic("Trackbar.ThumbUp", 5);
    d.TrackbarThumbDown = generic("Trackbar.ThumbDown", 5);
    d.UpDownHorz =
        ReadBorderStyle(source, QStringLiteral("UpDown.Horz"), QStringLiteral("GlyphImage"), 8, text);
    d.UpDownVert =
        ReadBorderStyle(source, QStringLiteral("UpDown.Vert"), QStringLiteral("GlyphImage"), 8, text);
}

} // namespace

TSkinDescription ReadSkinIni(const TQuickIni& ini, const TSkinMembers& members, qint64 pixelBudget)
{
    // The bitmaps fetch images from members within pixelBudget, and every reader below sees the
    // INI and those bitmaps together through source.
    TSkinBitmaps bitmaps(members, pixelBudget);
    const TSkinSource source{ini, bitmaps};
    TSkinDescription d;
    // The count is checked before ReadSections builds the name list, so an oversized description
    // raises ESkinError before anything is read.
    if (ini.SectionCount() > MaxSkinSections)
        throw ESkinError(QStringLiteral("it declares %1 sections, more than %2")
                             .arg(ini.SectionCount())
                             .arg(MaxSkinSections));
    QStringList sections;
    ini.ReadSections(sections);
    d.SkinName = source.String(QStringLiteral("TitlebarSkin"), QStringLiteral("SkinName"));
    d.Left = ReadBorder(source, QStringLiteral("Left"));
    d.Right = ReadBorder(source, QStringLiteral("Right"));
    d.Top = ReadBorder(source, QStringLiteral("Top"));
    d.Bottom = ReadBorder(source, QStringLiteral("Bottom"));
    d.Colours = ReadColourSet(source);
    d.ColourTable = ReadColourTable(source, sections);
    d.CustomColours = ReadCustomColours(source);
    d.SysButtons = ReadCaptionButtons(source, sections);
    d.Buttons = ReadButtons(source, d.Colours.ButtonText);
    d.Title = ReadTitle(source);
    d.Progress = ReadProgress(source);
    d.MenuBar = ReadMenuBar(source);
    ReadControlObjects(source, d);
    d.Track = MakeTrackChannel(QStringLiteral("TRACK"));
    d.TrackVert = MakeTrackChannel(QStringLiteral("TRACKVERT"));
    // MakeComboStrip and MakeToolbar take the whole description as read so far, so they run last.
    MakeComboStrip(d);
    d.Toolbar = MakeToolbar(d);
    return d;
}

TSkinLoadResult LoadSkinDescription(QByteArrayView package)
{
    TSkinLoadResult result;
    {
        TSkinReader reader;
        try {
            const SkinPackageResult opened = reader.Open(package);
            // A package the reader refuses keeps the reader's own status and message.
            if (!opened)
                return {opened.status, opened.message, std::nullopt};
        } catch (const ElzhException& error) {
            return {SkinPackageStatus::Damaged, QString::fromStdString(error.what()), std::nullopt};
        }
        // This call stays inside the block because its images use the reader's member bytes
        // without copying, so the reader must still be alive.
        result = ReadSkinDescription(reader);
    }
    // Once the decoded package has gone, so the fitted borders take its memory instead of more.
    if (result.description)
        FitBordersToFrame(*result.description);
    return result;
}

TSkinLoadResult ReadSkinDescription(const TSkinReader& package, qint64 pixelBudget)
{
    QString iniName;
    // ExtractByPart puts the name of the member it found in iniName; an empty name means no member
    // matched.
    const QByteArray text = package.ExtractByPart(QStringLiteral(".ini"), iniName);
    // Without its description a package would frame every window with nothing.
    if (iniName.isEmpty())
        return Damaged(QStringLiteral("no skin description in it"));
    // The size is checked before TQuickIni parses anything.
    if (text.size() > MaxDescriptionBytes)
        return Damaged(QStringLiteral("its description is %1 bytes, more than %2")
                           .arg(text.size())
                           .arg(MaxDescriptionBytes));
    TQuickIni ini;
    ini.LoadFromStream(text);
    // Only ESkinError becomes a Damaged result; any other exception from the reads leaves this
    // function.
    try {
        return {SkinPackageStatus::Opened, QString(),
                ReadSkinIni(
                    ini,
                    [&package](const QString& name) {
                        // The images are decoded while the package is open: its bytes need no copy.
                        const QByteArrayView member = package.MemberByName(name);
                        return QByteArray::fromRawData(member.data(), member.size());
                    },
                    pixelBudget)};
    } catch (const ESkinError& error) {
        return Damaged(QString::fromStdString(error.what()));
    }
}
