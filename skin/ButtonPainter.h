#pragma once
// Push buttons from the skin's Buttons object: its state cell drawn as a frame over the whole button,
// the caption centred and word-wrapped on top, or a glyph button's glyph and caption laid out beside
// each other. Dialog and message-box buttons come through the style; the controls library's button,
// which paints itself, through the paint intercept.
#include "skin/GlyphLayout.h"
#include "skin/SkinPainter.h"

#include <QPixmap>

const TSkinPainter& ButtonPainter();

// What the button family shares with the speed buttons.

// The Buttons cell under the whole rectangle, over the face colour unless the parent shows through.
void PaintButtonFace(const TSkinPaintContext& context, const QRect& rect, int cell, QPainter& painter);

// The caption centred and word-wrapped in the cell's text colour (the font's where the skin gives
// none), "||" breaking the line, with a focus rectangle when focused.
void PaintButtonCaption(const TSkinPaintContext& context, const QStyleOption& option, int cell,
                        const QString& caption, const QColor& fontColour, QPainter& painter,
                        const QWidget* widget);

struct TButtonGlyph {
    QPixmap image;
    TGlyphSide side = TGlyphSide::Left;
    int margin = -1;
    int spacing = -1;
    bool centred = false;
};

// The glyph and the caption laid out on the face; the caption word-wraps in the cell's text colour.
void PaintGlyphCaption(const TSkinPaintContext& context, const QStyleOption& option, int cell,
                       const TButtonGlyph& glyph, const QString& caption, const QColor& fontColour,
                       QPainter& painter, const QWidget* widget);

// The glyph layout a control names by its Layout, Margin and Spacing properties, where it has them.
TButtonGlyph GlyphLayoutOf(const QWidget* widget, QPixmap image);
