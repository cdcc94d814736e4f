#pragma once
// Where a glyph button's glyph and caption stand: along the layout's axis at Margin from the glyph's
// side with Spacing between them (-1 = shared out evenly), across it both centred.
#include <QRect>
#include <QSize>

enum class TGlyphSide { Left, Right, Top, Bottom };

struct TGlyphLayoutRequest {
    QRect rect;  // the button
    QSize glyph; // empty: no glyph
    QSize text;  // the measured caption; empty: no caption
    TGlyphSide side = TGlyphSide::Left;
    int margin = -1;
    int spacing = -1;
    bool centred = false; // the button's Alignment is taCenter
};

struct TGlyphPlaces {
    QRect glyph;
    QRect text;
};

TGlyphPlaces PlaceGlyphAndText(const TGlyphLayoutRequest& request);
