#include "toolkit_init.h"

#include "cursor_stack.h"
#include "progress.h"
#include "zoom.h"

bool LargeImages = false;
RgnHandle ToolkitScratchRegion = nullptr;

void InitToolkitUtilities() {
  BuildCursorKindTable();
  InitZoomScaling();
  LargeImages = ScreenDotsPerInch > 96;
  if (!ToolkitScratchRegion) ToolkitScratchRegion = ML_NewRgn();
  InitCursorStack();
  ResetProgressState();
}

void CloseToolkitUtilities() {}
