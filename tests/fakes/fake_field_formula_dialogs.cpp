// The calculation, entry and lookup option dialogs of a field, for tests of the dialogs that
// open them: each call is counted and answered as the test asked (field_dialog_fakes.h).
#include "field_dialog_fakes.h"

#include "field_option_dialogs.h"

namespace {
fakes::FieldDialogAnswers gAnswers;
}  // namespace

fakes::FieldDialogAnswers& fakes::FieldDialogs() { return gAnswers; }

Boolean SpecifyCalculation(FieldDraft* draft, int16_t mode) {
  ++gAnswers.specifyCalculationCalls;
  if (gAnswers.onSpecifyCalculation) return gAnswers.onSpecifyCalculation(draft, mode);
  return gAnswers.acceptCalculation;
}
Boolean EditCalcSpec(FileRecord*, Handle*, int16_t, uint8_t) { return 0; }
Boolean EntryOptionsDialog(FieldDraft*) {
  ++gAnswers.entryOptionsCalls;
  return gAnswers.acceptEntryOptions;
}
void LookupOptions(FieldDraft*) {}
