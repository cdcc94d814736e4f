/*
 * Works out where a glyph button's glyph and caption stand inside the button, along the axis the
 * glyph's side picks, giving any margin or spacing left at -1 an even share of the free space.
 */
#include "skin/GlyphLayout.h"

namespace {

bool Across(TGlyphSide side)
{
    return side == TGlyphSide::Left || side == TGlyphSide::Right;
}

} // namespace

TGlyphPlaces PlaceGlyphAndText(const TGlyphLayoutRequest& request)
{
    const bool across = Across(request.side);
    const auto along = [across](QSize size) { return across ? size.width() : size.height(); };
    const auto thick = [across](QSize size) { return across ? size.height() : size.width(); };
    const int size = along(request.rect.size());
    const int glyph = along(request.glyph);
    const int text = along(request.text);
    int margin = request.margin;
    int spacing = request.spacing;
    // With only a glyph or only a caption there is nothing to space apart, so the spacing counts
    // as 0.
    if (request.glyph.isEmpty() || request.text.isEmpty())
        spacing = 0;
    // Example: size 100, glyph 16, text 40, both -1: margin = spacing = (100 - 16 - 40) / 3 = 14,
    // so the glyph is at 14 and the text at 14 + 16 + 14 = 44.
    if ((margin == -1 || request.centred) && spacing == -1)
        margin = spacing = (size - glyph - text) / 3;
    else if (margin == -1 || request.centred)
        margin = (size - glyph - spacing - text) / 2;
    else if (spacing == -1)
        spacing = (size - margin - glyph - text) / 2;

    // Positions along the axis from the glyph's side; across it both are centred.
    int glyphAt = margin;
    int textAt = margin + glyph + spacing;
    // Right and Bottom mirror the order, measuring the margin from the far end.
    if (request.side == TGlyphSide::Right || request.side == TGlyphSide::Bottom) {
        glyphAt = size - margin - glyph;
        textAt = glyphAt - spacing - text;
    }
    const int thickness = thick(request.rect.size());
    const auto place = [&](int at, QSize extent) {
        // The +1 puts an odd remainder's extra pixel before the item: thickness 21, extent 16
        // gives (5 + 1) / 2 = 3.
        const int centred = (thickness - thick(extent) + 1) / 2;
        const QPoint offset = across ? QPoint(at, centred) : QPoint(centred, at);
        return QRect(request.rect.topLeft() + offset, extent);
    };
    return {request.glyph.isEmpty() ? QRect() : place(glyphAt, request.glyph),
            request.text.isEmpty() ? QRect() : place(textAt, request.text)};
}
