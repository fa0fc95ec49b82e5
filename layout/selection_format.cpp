/*
 * Holds the state that a format merge shares and resets it to that of an empty selection before
 * merging starts.
 */
#include "selection_format.h"

FormatAttributeSet gMixedAttributes;
SelectionSummary gSelectionSummary;
unsigned char gWorkFormat[kFieldStyleSize];

void ClearSelectionFormat() {
  ClearAttributeSet(&gMixedAttributes);
  gSelectionSummary.fieldCount = 0;
  gSelectionSummary.objectTypeMask = 0;
  gSelectionSummary.fieldKindMask = 0;
  gSelectionSummary.resultTypeMask = 0;
  gSelectionSummary.optionFlags = 0;
  gSelectionSummary.textOptions = 0;
}
