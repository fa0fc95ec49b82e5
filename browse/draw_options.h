// The drawing options a caller sets before a pass over a layout, and the drawing mode that the
// field reading and the summaries see during it.
#pragma once

#include <cstdint>

#include "tb_types.h"

// A set of 24 elements: element n is bit (n mod 8) of byte (n div 8).
struct DrawOptions {
  uint8_t bits[3];
};
static_assert(sizeof(DrawOptions) == 3);

enum : int16_t {
  kDrawSkipEdited = 0,       // the object edited in place is not drawn
  kDrawEntryAids = 1,
  kDrawOverlay = 2,
  kDrawFieldNames = 3,       // Layout mode showing field names
  kDrawSampleData = 4,
  kDrawFieldGuides = 5,
  kDrawTextFrames = 6,
  kDrawGroupBounds = 7,
  kDrawNotPrintedBounds = 8,
  kDrawSlideMarks = 9,
  kDrawUnderlineFields = 10,
  kDrawFindRequests = 11,
  kDrawBlankRecord = 13,
  kDrawAllBorders = 14,
  kDrawFieldNamesToo = 15,
  kDrawMeasuring = 16,
  kDrawContainerFlag17 = 17,
  kDrawSliding = 18,
  kDrawNoCulling = 19,       // neither culled nor clipped to the visible region
  kDrawPrinting = 20,        // print or preview
  kDrawContainerFlag21 = 21,
  kDrawContainerFlag22 = 22,
  kDrawScreenPartFill = 23,  // Browse or Find on screen
};

// The caller's options for the next pass (and, during it, the pass's own).
extern DrawOptions LayoutDrawOptions;

void ClearDrawOptions(DrawOptions* options);
// Elements outside 0..23 are never in the set and adding them changes nothing.
void AddDrawOption(DrawOptions* options, int16_t element);
void RemoveDrawOption(DrawOptions* options, int16_t element);
Boolean HasDrawOption(const DrawOptions* options, int16_t element);
inline Boolean DrawOption(int16_t element) { return HasDrawOption(&LayoutDrawOptions, element); }

// 0 outside a pass or when printing, 2 for sample data or while the current file's text is
// being edited, else 1.
extern uint8_t DrawMode;
