/*
 * Turns colour text into colour values and reads a skin description's colours through TSkinSource.
 * It reads the sixteen-key [Colours] set with platform defaults, a table with one entry per
 * COLOUR... section, and ten custom colours. Each reader asks TSkinSource::Colour for one key with
 * its own default.
 */
#include "skin/core/SkinColours.h"

#include "skin/core/SkinBitmap.h"
#include "skin/core/SkinBounds.h"
#include "skin/core/SkinDescription.h"
#include "skin/core/SkinSource.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

platform::TColor ParseColourText(const QString& text, platform::TColor defaultColour)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return defaultColour;
    // Each digit step caps the number at this value, so number * 10 stays far inside 64 bits and
    // an overlong run such as 99999999999 holds 2147483647.
    constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
    std::array<int64_t, 3> channels{};
    int taken = 0;
    int64_t number = 0;
    bool inRun = false;
    for (const QChar c : trimmed) {
        if (c >= u'0' && c <= u'9') {
            number = std::min(number * 10 + (c.unicode() - u'0'), Largest);
            inRun = true;
            continue;
        }
        // Only a non-digit stores a run, and only the first three are stored: in "1,2,3,4" the
        // fourth run ends the text with three already taken, so it is dropped.
        if (inRun && taken < 3)
            channels[static_cast<size_t>(taken++)] = number;
        inRun = false;
        number = 0;
    }
    // Trace of "10,20,30": the commas store 10 and 20, and the text ends the 30. With two taken,
    // 30 becomes blue, giving 10 + 20*256 + 30*65536 = 0x1E140A.
    if (inRun && taken == 2)
        channels[2] = number;
    // The sum as the 32-bit value it wraps to, as the colour's bytes would hold it.
    const auto colour = static_cast<uint32_t>(channels[0] + channels[1] * 256 + channels[2] * 65536);
    // Channels are not masked to a byte: "256,0,0" adds 256 as red and yields 0x000100, the same
    // value as "0,1,0".
    return static_cast<platform::TColor>(colour);
}

TSkinColours ReadColourSet(const TSkinSource& source)
{
    const QString section = QStringLiteral("Colours");
    const auto read = [&](const char* key, platform::TColor defaultColour) {
        return source.Colour(section, QString::fromLatin1(key), defaultColour);
    };
    TSkinColours colours;
    colours.WindowText = read("WindowText", platform::clWindowText);
    colours.TitleTextActive = read("TitleTextActive", platform::clCaptionText);
    colours.TitleTextNoActive = read("TitleTextNoActive", platform::clInactiveCaptionText);
    colours.ButtonFace = read("ButtonFace", platform::clBtnFace);
    colours.ButtonText = read("ButtonText", platform::clBtnText);
    colours.ButtonHilight = read("ButtonHilight", platform::clBtnHighlight);
    colours.Buttonlight = read("Buttonlight", platform::clBtnHighlight);
    colours.ButtonShadow = read("ButtonShadow", platform::clBtnShadow);
    colours.ButtonDkShadow = read("ButtonDkShadow", platform::cl3DDkShadow);
    colours.HilightText = read("HilightText", platform::clHighlightText);
    colours.Hilight = read("Hilight", platform::clHighlight);
    // Menubar's default is the ButtonFace value just read, so ButtonFace must stay read before
    // this line.
    colours.Menubar = read("Menubar", colours.ButtonFace);
    colours.MenuBarText = read("MenuBarText", platform::clMenuText);
    colours.MenuText = read("MenuText", platform::clMenuText);
    colours.Menu = read("Menu", platform::clMenu);
    colours.Scrollbar = read("Scrollbar", platform::clScrollBar);
    return colours;
}

QList<platform::TColor> ReadColourTable(const TSkinSource& source, const QStringList& sections)
{
    QStringList entries;
    for (const QString& section : sections) {
        const QString upper = section.toUpper();
        if (upper.startsWith(QStringLiteral("COLOUR")) && upper != QStringLiteral("COLOURS"))
            entries.append(section);
    }
    // The limit is checked on the section names alone, so an oversized table raises ESkinError
    // before any colour is read.
    if (entries.size() > MaxColourEntries)
        throw ESkinError(QStringLiteral("it declares %1 colour entries, more than %2")
                             .arg(entries.size())
                             .arg(MaxColourEntries));
    QList<platform::TColor> table;
    table.reserve(entries.size());
    // Entries keep section order, so a COLOUR section's place in the description is its index in
    // the table.
    for (const QString& section : entries)
        table.append(source.Colour(section, QStringLiteral("color"), platform::clWindowText));
    return table;
}

std::array<platform::TColor, 10> ReadCustomColours(const TSkinSource& source)
{
    std::array<platform::TColor, 10> colours{};
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = source.Colour(QStringLiteral("Customcolors"), QStringLiteral("Color%1").arg(i),
                                   platform::clWhite);
    return colours;
}
