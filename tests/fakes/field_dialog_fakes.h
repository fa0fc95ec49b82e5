// What the fakes of the calculation and entry option dialogs answer, and how often they
// were opened.
#pragma once

#include <functional>

#include "field_drafts.h"

namespace fakes {

struct FieldDialogAnswers {
  bool acceptCalculation = true;
  bool acceptEntryOptions = true;
  std::function<Boolean(FieldDraft*, int16_t)> onSpecifyCalculation;
  int specifyCalculationCalls = 0;
  int entryOptionsCalls = 0;
};
FieldDialogAnswers& FieldDialogs();

}  // namespace fakes
