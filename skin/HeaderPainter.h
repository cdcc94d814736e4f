#pragma once
// The header painter: each section from the skin's Headerbar image (cell 2 for the hot section, else
// 1), its label in the application's default font, and the empty area right of the last section in
// cell 1. The hot section follows the mouse by the painter's own rule, clickable sections or not: a
// section turns hot inside its rectangle narrowed by 3 pixels at each side, a mouse in that margin
// keeps the section hot before, and leaving the header makes none hot.
#include "skin/SkinPainter.h"

class QHeaderView;

const TSkinPainter& HeaderPainter();

// The hot section of a bound header; -1 for none.
int HeaderHotSection(const QHeaderView& header);
