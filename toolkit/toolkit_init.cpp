/*
 * Brings up the utilities' shared state in one call, where InitZoomScaling must come before
 * LargeImages is derived from the resolution.
 */
#include "toolkit_init.h"

#include "cursor_stack.h"
#include "progress.h"
#include "zoom.h"

bool LargeImages = false;
RgnHandle ToolkitScratchRegion = nullptr;
extended ToolkitNotANumber = 0;

void InitToolkitUtilities() {
  ToolkitNotANumber = ML_NaN(255);
  BuildCursorKindTable();
  InitZoomScaling();
  LargeImages = ScreenDotsPerInch > 96;
  // Made once and kept when start-up runs again.
  if (!ToolkitScratchRegion) ToolkitScratchRegion = ML_NewRgn();
  InitCursorStack();
  ResetProgressState();
}

void CloseToolkitUtilities() {}
