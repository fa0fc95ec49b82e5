// Start-up and shutdown of the toolkit's utilities.
#pragma once

#include "tb_regions.h"

// Set at start-up when the screen has more than 96 dots per inch.
extern bool LargeImages;
// Scratch region shared by the clipping helpers.
extern RgnHandle ToolkitScratchRegion;

// Builds the cursor kind table, starts the cursor stack with the hourglass, reads the
// screen resolution, and clears the progress state.
void InitToolkitUtilities();
void CloseToolkitUtilities();
