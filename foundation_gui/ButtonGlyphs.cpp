/*
 * DrawnGlyph gives each drawing an antialiased 16-pixel transparent pixmap and returns it as an
 * icon; the drawing functions paint on it, their half-pixel offsets putting the stop square's
 * one-pixel outline on pixel centres.
 */
#include "foundation_gui/ButtonGlyphs.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int GlyphSize = 16;

} // namespace

QIcon DrawnGlyph(const std::function<void(QPainter&)>& draw)
{
    QPixmap glyph(GlyphSize, GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    // The painter is finished before the pixmap goes into the icon.
    p.end();
    return QIcon(glyph);
}

void DrawMagnifier(QPainter& p)
{
    p.setPen(QPen(GlyphInk, 1.5));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    p.setPen(QPen(GlyphInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
}

void DrawStopSquare(QPainter& p)
{
    p.setPen(QPen(QColor(110, 20, 20), 1));
    p.setBrush(QColor(200, 45, 45));
    p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1.5, 1.5);
}
