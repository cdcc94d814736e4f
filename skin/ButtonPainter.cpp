/*
 * Paints push buttons from the skin's Buttons strip. DrawControl serves style-drawn buttons and
 * splits face from label by the control element. PaintWidget serves the controls library's button,
 * building a style option from its own hot and down state. Both pick a state cell with
 * PushStateCell and paint the face with it, then either the caption alone or a glyph and caption
 * placed by PlaceGlyphAndText. Both return false when the skin has no Buttons image.
 */
#include "skin/ButtonPainter.h"

#include "controls/LXButton.h"
#include "skin/SkinControlDraw.h"
#include "skin/core/ImgUtil.h"

#include <algorithm>

#include <QPainter>
#include <QStyleOptionButton>

namespace {

class TButtonPainter final : public TSkinPainter {
public:
    bool DrawControl(const TSkinPaintContext& context, QStyle::ControlElement element,
                     const QStyleOption& option, QPainter& painter, const QWidget* widget) const override;
    bool PaintWidget(const TSkinPaintContext& context, QWidget& widget, QPainter& painter) const override;
};

// The skin's text colour of the cell where [Buttons] gave one, else the button's font colour.
QColor TextColour(const TDataSkinButton& buttons, int cell, const QColor& fontColour)
{
    // Cells 1, 2, 4 and 5 take a skin colour only where the skin set one; any other cell, or an
    // unset colour, keeps the font colour.
    if (cell == 1 && buttons.HasNormalColour2)
        return platform::ToQColor(buttons.NormalColour2);
    if (cell == 2 && buttons.HasPressedColour2)
        return platform::ToQColor(buttons.PressedColour2);
    if ((cell == 4 || cell == 5) && buttons.HasMouseOverColour2)
        return platform::ToQColor(buttons.MouseOverColour2);
    return fontColour;
}

// The first "||" of a caption is its line break; CR LF breaks a line as well.
QString CaptionLines(QString caption)
{
    // Only the first pair is replaced: "A||B||C" becomes "A", a break, then "B||C". A bare CR is
    // left as it stands.
    if (const qsizetype bar = caption.indexOf(QLatin1String("||")); bar >= 0)
        caption.replace(bar, 2, QLatin1Char('\n'));
    caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return caption;
}

// The library button's glyph cell for its state: 3 pressed, 2 disabled, else 1 (the first for a cell
// it lacks), greyed when disabled, its bottom-left pixel's colour transparent.
QPixmap LibraryGlyph(const TLXCustomButton& button)
{
    const QImage& strip = button.Glyph().Image();
    // A NumGlyphs of zero or less counts as one cell. A strip narrower than the cell count yields
    // an empty pixmap, and the caller then draws the caption alone.
    const int count = std::max(button.NumGlyphs(), 1);
    if (strip.isNull() || strip.width() < count)
        return {};
    // Disabled wins over down. With a 64-pixel strip of 4 cells, a disabled button copies x 16 to
    // 31; with a single cell, every state falls back to that cell.
    int cell = !button.isEnabled() ? 2 : button.isDown() ? 3 : 1;
    if (cell > count)
        cell = 1;
    const int width = strip.width() / count;
    // Converting to RGB32 drops any alpha, so transparency comes only from the mask built below.
    QImage image =
        strip.copy((cell - 1) * width, 0, width, strip.height()).convertToFormat(QImage::Format_RGB32);
    if (!button.isEnabled())
        MakeGrayBitmap(image);
    QPixmap glyph = QPixmap::fromImage(image);
    // Every pixel matching the bottom-left pixel's colour becomes transparent, wherever it lies in
    // the cell.
    glyph.setMask(glyph.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    return glyph;
}

} // namespace

void PaintButtonFace(const TSkinPaintContext& context, const QRect& rect, int cell, QPainter& painter)
{
    // When the parent shows through, the face colour is skipped, so only the skin cell covers the
    // rectangle.
    if (!context.OverParent())
        painter.fillRect(rect, context.Face());
    const TDataSkinButton& buttons = context.Skin.Buttons;
    DrawSkinObject(painter, rect, buttons.Frames, cell, buttons);
}

void PaintButtonCaption(const TSkinPaintContext& context, const QStyleOption& option, int cell,
                        const QString& caption, const QColor& fontColour, QPainter& painter,
                        const QWidget* widget)
{
    const QString lines = CaptionLines(caption);
    const bool enabled = option.state & QStyle::State_Enabled;
    // The text keeps two pixels off each edge of the button.
    const QRect area = option.rect.adjusted(2, 2, -2, -2);
    const int flags = Qt::AlignHCenter | Qt::TextWordWrap | MnemonicFlag(context.Base, option, widget);
    painter.save();
    painter.setPen(TextColour(context.Skin.Buttons, cell, fontColour));
    DrawTextCentered(painter, area, flags, enabled, lines);
    if ((option.state & QStyle::State_HasFocus) && !(context.Options & xoNoFocusRect))
        DrawFocusText(painter, flags, area, lines, QMargins(2, 2, 2, 2), option.rect);
    painter.restore();
}

void PaintGlyphCaption(const TSkinPaintContext& context, const QStyleOption& option, int cell,
                       const TButtonGlyph& glyph, const QString& caption, const QColor& fontColour,
                       QPainter& painter, const QWidget* widget)
{
    const QString lines = CaptionLines(caption);
    const bool enabled = option.state & QStyle::State_Enabled;
    const QSize glyphSize = glyph.image.isNull() ? QSize() : glyph.image.deviceIndependentSize().toSize();
    // The caption wraps in the face less the glyph (and 2 pixels) along the layout's axis.
    QRect room = option.rect.adjusted(2, 2, -2, -2);
    if (glyph.side == TGlyphSide::Left || glyph.side == TGlyphSide::Right)
        room.setWidth(room.width() - glyphSize.width() - 2);
    else
        room.setHeight(room.height() - glyphSize.height() - 2);
    int flags = Qt::TextWordWrap | MnemonicFlag(context.Base, option, widget);
    // A glyph at the left leaves the caption left-aligned; a glyph at the top or bottom centres
    // it.
    if (glyph.side == TGlyphSide::Right)
        flags |= Qt::AlignRight;
    else if (glyph.side == TGlyphSide::Top || glyph.side == TGlyphSide::Bottom)
        flags |= Qt::AlignHCenter;
    const QSize textSize =
        lines.isEmpty() ? QSize() : painter.fontMetrics().boundingRect(room, flags, lines).size();
    const TGlyphPlaces places = PlaceGlyphAndText(
        {option.rect, glyphSize, textSize, glyph.side, glyph.margin, glyph.spacing, glyph.centred});
    if (!glyph.image.isNull())
        painter.drawPixmap(places.glyph.topLeft(), glyph.image);
    if (lines.isEmpty())
        return;
    painter.save();
    // A disabled caption ignores the skin's cell colours and uses the button-shadow colour.
    painter.setPen(enabled ? TextColour(context.Skin.Buttons, cell, fontColour)
                           : platform::ToQColor(platform::clBtnShadow));
    painter.drawText(places.text, flags, lines);
    painter.restore();
}

TButtonGlyph GlyphLayoutOf(const QWidget* widget, QPixmap image)
{
    TButtonGlyph glyph{std::move(image)};
    // Without a widget, the glyph sits at the left with margin and spacing -1 and no centring.
    if (!widget)
        return glyph;
    // Names are matched without regard to case; any other or missing Layout keeps the glyph at the
    // left.
    const QString layout = widget->property("Layout").toString().toLower();
    if (layout == QLatin1String("blglyphright"))
        glyph.side = TGlyphSide::Right;
    else if (layout == QLatin1String("blglyphtop"))
        glyph.side = TGlyphSide::Top;
    else if (layout == QLatin1String("blglyphbottom"))
        glyph.side = TGlyphSide::Bottom;
    const QVariant margin = widget->property("Margin");
    const QVariant spacing = widget->property("Spacing");
    glyph.margin = margin.canConvert<int>() ? margin.toInt() : -1;
    glyph.spacing = spacing.canConvert<int>() ? spacing.toInt() : -1;
    glyph.centred = widget->property("Alignment").toString().toLower() == QLatin1String("tacenter");
    return glyph;
}

bool TButtonPainter::DrawControl(const TSkinPaintContext& context, QStyle::ControlElement element,
                                 const QStyleOption& option, QPainter& painter, const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (!button || context.Skin.Buttons.Image.isNull())
        return false;
    // CE_PushButton asks for both face and label, while the bevel and label elements each ask for
    // one part. A style that draws the parts separately therefore gets each part once.
    const bool face = element == QStyle::CE_PushButton || element == QStyle::CE_PushButtonBevel;
    const bool label = element == QStyle::CE_PushButton || element == QStyle::CE_PushButtonLabel;
    if (!face && !label)
        return false;
    const int cell = PushStateCell(option.state);
    if (face)
        PaintButtonFace(context, option.rect, cell, painter);
    if (!label)
        return true;
    const QColor fontColour = option.palette.color(QPalette::ButtonText);
    if (button->icon.isNull()) {
        PaintButtonCaption(context, option, cell, button->text, fontColour, painter, widget);
        return true;
    }
    // A glyph button: its icon greyed by the icon itself when disabled.
    const bool enabled = option.state & QStyle::State_Enabled;
    // The pixmap is taken at the painter's device pixel ratio, so it is sized for the target
    // device.
    const QPixmap image = button->icon.pixmap(button->iconSize, painter.device()->devicePixelRatio(),
                                              enabled ? QIcon::Normal : QIcon::Disabled);
    PaintGlyphCaption(context, option, cell, GlyphLayoutOf(widget, image), button->text, fontColour, painter,
                      widget);
    return true;
}

bool TButtonPainter::PaintWidget(const TSkinPaintContext& context, QWidget& widget, QPainter& painter) const
{
    auto* button = qobject_cast<TLXCustomButton*>(&widget);
    if (!button || context.Skin.Buttons.Image.isNull())
        return false;
    QStyleOptionButton option;
    option.initFrom(button);
    // initFrom derives hover from the widget's own state. Here it is replaced by the button's Hot
    // flag, so the hover cell follows the library's own tracking.
    option.state &= ~QStyle::State_MouseOver;
    if (button->Hot())
        option.state |= QStyle::State_MouseOver;
    if (button->isDown())
        option.state |= QStyle::State_Sunken;
    const int cell = PushStateCell(option.state);
    const QColor fontColour = platform::ToQColor(button->Font().Color());
    // Setting the button's font first also makes PaintGlyphCaption measure the caption with that
    // font through the painter's font metrics.
    painter.setFont(button->Font().ToQFont());
    PaintButtonFace(context, option.rect, cell, painter);
    // A glyph is drawn only when the context asks for glyphs and the button's strip yields a cell;
    // otherwise the caption is laid out alone.
    const QPixmap glyph = context.Glyph ? LibraryGlyph(*button) : QPixmap();
    if (glyph.isNull())
        PaintButtonCaption(context, option, cell, button->Caption(), fontColour, painter, button);
    else
        PaintGlyphCaption(context, option, cell, GlyphLayoutOf(button, glyph), button->Caption(), fontColour,
                          painter, button);
    return true;
}

const TSkinPainter& ButtonPainter()
{
    // One painter, built on the first call, is shared by every caller.
    static const TButtonPainter painter;
    return painter;
}
