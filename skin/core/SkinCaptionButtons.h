#pragma once
// The caption buttons of a skin: one per BUTTON... section, then the three MDI-child buttons.
#include "skin/core/SkinObjects.h"

#include <QStringList>
#include <vector>

struct TSkinSource;

// Every section whose upper-case name begins with BUTTON (other than BUTTON, BUTTONS, BUTTON.RADIO
// and BUTTON.CHECKBOX), in section order, less those with Action -1 unless their Visibility is
// present and 0; then the MDI-child minimize, restore and close buttons cut from [MDICONTROLS] Image.
// The sections' images are kept as the caption draws them: at most MaxCaptionHeight high, with their
// magenta transparent. More than MaxCaptionButtons kept sections raise ESkinError before any image
// is read.
std::vector<TDataSkinSysButton> ReadCaptionButtons(const TSkinSource& source, const QStringList& sections);
