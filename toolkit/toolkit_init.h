// Start-up and shutdown of the toolkit's utilities.
#pragma once

#include "tb_numbers.h"
#include "tb_regions.h"

// Set at start-up when the screen has more than 96 dots per inch.
extern bool LargeImages;
// The toolbox layer's not-a-number of code 255, made once for later use.
extern extended ToolkitNotANumber;
// Scratch region shared by the clipping helpers.
extern RgnHandle ToolkitScratchRegion;

// Prepares the not-a-number, builds the cursor kind table, starts the cursor stack with the
// hourglass, reads the screen resolution, and clears the progress state.
void InitToolkitUtilities();
void CloseToolkitUtilities();
