#pragma once
// The engine's border kind of a window, from what the toolkit says about its frame.
#include "platform_gui/WindowMeta.h"
#include "skin/core/FrameLayout.h"

// Dialogs and message boxes take the dialog kind; a frameless window none.
TBorderKind BorderKindOf(const platform::WindowMeta& meta, bool messageBox);
