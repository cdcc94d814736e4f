#pragma once
// The close glyphs of a page control tagged 7777 with its tabs at the top: a small crossed box at each
// tab's top right. A click in one asks the skinned window (WM_SKINTABCLOSE) and, unless it answers
// otherwise, frees that page; the click goes no further.
#include <QRect>

// A tab's close glyph was clicked: wParam the page control, lParam the tab's index; an answer of 0
// lets the engine free the page. (Of the skin engine's own messages, 0x3401 and 0x3502 to 0x3523.)
constexpr unsigned WM_SKINTABCLOSE = 0x3507;

class QPainter;
class QWidget;

// The page control (a tab widget, or the program's own page control) shows close glyphs; for a tab
// bar, its tab widget does.
bool ShowsCloseGlyphs(const QWidget& control);

// The glyph's box on a tab as painted.
QRect CloseGlyphBox(const QRect& tab);
void DrawCloseGlyph(QPainter& painter, const QRect& tab);

// Clicks on the glyphs of a bound tab bar or page control; nothing for one without glyphs.
void WatchCloseGlyphs(QWidget& control);
void UnwatchCloseGlyphs(QWidget& control);
