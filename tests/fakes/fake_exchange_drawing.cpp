// Data exchange's patterns for the renderer's tests, from the toolbox's own table.
#include "browse_fakes.h"
#include "colors.h"
#include "document_tables.h"
#include "exchange_drawing.h"
#include "fakes.h"

void GetPatternByIndex(int16_t index, ColorRef colour, Pattern pattern) {
  if (!SetDrawingColor(colour, index)) index = 1;
  ML_GetIndexedPattern(index, pattern);
}
