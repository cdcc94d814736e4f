/*
 * Maps a window's frame style to the skin engine's border kind; a message box is a dialog kind
 * whatever its style.
 */
#include "skin/BorderKind.h"

TBorderKind BorderKindOf(const platform::WindowMeta& meta, bool messageBox)
{
    if (messageBox)
        return bkDialog;
    switch (meta.Border) {
    case platform::BorderStyle::None:
        return bkNone;
    case platform::BorderStyle::Sizeable:
    case platform::BorderStyle::SizeToolWin:
        return bkSizable;
    case platform::BorderStyle::Dialog:
        return bkDialog;
    default:
        return bkSingle;
    }
}
