#pragma once
// The window borders as the frame draws them: a stretched border whose cells are deeper across than the
// frame (a caption image taller than MaxCaptionHeight, a side image wider than MaxBorderWidth) is cut
// down across to the frame's depth once, when the skin is read. Every paint and window shape then
// scales along the border only, from an image no deeper than the frame, with the very pixels it got from
// the large image.
#include "skin/core/SkinDescription.h"

// Fits the four borders of the description; any other border keeps its image.
void FitBordersToFrame(TSkinDescription& skin);
