#pragma once
// Speed buttons (tool buttons) from the skin's Buttons object: a flat one shows its parent until the
// mouse is over it or it is down; its glyph and caption are laid out as a glyph button's.
#include "skin/SkinPainter.h"

const TSkinPainter& SpeedButtonPainter();
