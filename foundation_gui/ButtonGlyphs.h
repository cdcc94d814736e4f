#pragma once
// Button pictures drawn by code, 16 x 16 on a transparent ground: one drawing for each thing a button
// may show, whichever window the button is on (the windows bar's search and the file search's).
#include <QColor>
#include <QIcon>

#include <functional>

class QPainter;

// The dark outline of the drawn pictures.
inline const QColor GlyphInk(40, 40, 40);

// The picture the drawing makes on a 16 x 16 transparent ground, smoothed.
QIcon DrawnGlyph(const std::function<void(QPainter&)>& draw);

// A magnifying glass: search.
void DrawMagnifier(QPainter& p);
// A red square, as on a player's stop key: stop what runs.
void DrawStopSquare(QPainter& p);
