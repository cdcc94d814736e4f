/*
 * Paints tool buttons as skin buttons when the skin has a Buttons image: the option's state picks
 * a cell of that image, the shared button helpers paint the face, and then either the caption
 * alone or the glyph with its caption. Any other complex control, any option that is not a
 * tool-button option, and any skin without the image answer false, so the base style paints them.
 * One static painter serves every bound speed button.
 */
#include "skin/SpeedButtonPainter.h"

#include "skin/ButtonPainter.h"

#include <QPainter>
#include <QStyleOptionToolButton>

namespace {

class TSpeedButtonPainter final : public TSkinPainter {
public:
    bool DrawComplexControl(const TSkinPaintContext& context, QStyle::ComplexControl control,
                            const QStyleOptionComplex& option, QPainter& painter,
                            const QWidget* widget) const override;
};

// 3 disabled, 2 pressed or down, 4 under the mouse, else 1: focus does not light a speed button.
int SpeedStateCell(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return 3;
    // The order of the tests decides overlaps: a disabled checked button gets 3, and a pressed
    // button under the mouse gets 2, not 4.
    if (state & (QStyle::State_Sunken | QStyle::State_On))
        return 2;
    if (state & QStyle::State_MouseOver)
        return 4;
    return 1;
}

// Only ToolButtonTextUnderIcon puts the glyph above the caption; every other style, including
// TextBesideIcon, gives the left side.
TGlyphSide SideOf(Qt::ToolButtonStyle style)
{
    return style == Qt::ToolButtonTextUnderIcon ? TGlyphSide::Top : TGlyphSide::Left;
}

} // namespace

bool TSpeedButtonPainter::DrawComplexControl(const TSkinPaintContext& context, QStyle::ComplexControl control,
                                             const QStyleOptionComplex& option, QPainter& painter,
                                             const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(&option);
    // The image check comes before any painting, so a skin without button images leaves the tool
    // button entirely to the base style.
    if (control != QStyle::CC_ToolButton || !button || context.Skin.Buttons.Image.isNull())
        return false;
    const int cell = SpeedStateCell(option.state);
    const bool flat = option.state & QStyle::State_AutoRaise;
    // A flat button gets a face only when pressed or hovered; for example, an auto-raised button
    // that is disabled (cell 3) or at rest (cell 1) paints no face and shows its parent.
    if (cell == 2 || cell == 4 || !flat)
        PaintButtonFace(context, option.rect, cell, painter);
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool withGlyph = !button->icon.isNull() && button->toolButtonStyle != Qt::ToolButtonTextOnly;
    // The caption is dropped only for an icon-only button that really has an icon; an icon-only
    // button without one still shows its text.
    const QString caption =
        button->toolButtonStyle == Qt::ToolButtonIconOnly && withGlyph ? QString() : button->text;
    const QColor fontColour = option.palette.color(QPalette::ButtonText);
    painter.save();
    painter.setFont(button->font);
    if (!withGlyph) {
        PaintButtonCaption(context, option, cell, caption, fontColour, painter, widget);
    } else {
        const QPixmap image = button->icon.pixmap(button->iconSize, painter.device()->devicePixelRatio(),
                                                  enabled ? QIcon::Normal : QIcon::Disabled);
        TButtonGlyph glyph = GlyphLayoutOf(widget, image);
        // A widget that has a Layout property keeps the side GlyphLayoutOf gave; otherwise the
        // tool-button style chooses Top or Left.
        if (!widget || !widget->property("Layout").isValid())
            glyph.side = SideOf(button->toolButtonStyle);
        PaintGlyphCaption(context, option, cell, glyph, caption, fontColour, painter, widget);
    }
    // This undoes the font change, so the style's next element starts from the painter's earlier
    // state.
    painter.restore();
    return true;
}

const TSkinPainter& SpeedButtonPainter()
{
    static const TSpeedButtonPainter painter;
    return painter;
}
