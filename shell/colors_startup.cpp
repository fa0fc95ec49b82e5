// The colours' start and end in the program: the tables, then the palette.
#include <windows.h>

#include "colors.h"

namespace {
HPALETTE gPalette = nullptr;
}  // namespace

void InitColors(Boolean colorDisplay) {
  LoadColorTables(colorDisplay);
  gPalette = static_cast<HPALETTE>(CreateProgramPalette());
}

void* ProgramPalette() { return gPalette; }

// The scratch region comes with the drawing utilities; the palette is ours.
void DisposeScratchRegionAndPalette() {
  if (gPalette) DeleteObject(gPalette);
  gPalette = nullptr;
}
