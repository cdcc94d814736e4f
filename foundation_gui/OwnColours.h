#pragma once
// Windows that wear colours of their own (black, with light captions made for
// it) keep them under a skin, which gives every window and control its face
// colour: the window paints its own colour, and the skin shows that colour
// around its buttons and check boxes instead of the face.
#include <QColor>

class QWidget;

// The Tag by which a skinned button, check box or radio button shows its
// parent's background instead of the skin's face.
inline constexpr int ParentBackgroundTag = 5555;

// The window paints itself in the colour at every paint, before its own
// painting, whatever colour a skin gives it.
void PaintOwnBackground(QWidget* window, const QColor& colour);

// The window paints its own colour (PaintOwnBackground).
bool PaintsOwnBackground(const QWidget* window);
