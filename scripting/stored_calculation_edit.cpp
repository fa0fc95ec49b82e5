// EditCalcSpec: the calculation kept with a step or a Replace, edited in Specify Calculation
// on a working copy that names no field, and packed back into a new stored block on OK.
#include <cstring>

#include "field_drafts.h"
#include "field_option_dialogs.h"
#include "formula_text.h"
#include "stored_calcs.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {
constexpr uint8_t kTextResult = 1, kNumberResult = 2, kContainerResult = 5;
constexpr int32_t kRegeneratedRoom = 256;
}  // namespace

Boolean EditCalcSpec(FileRecord* file, Handle* stored, int16_t mode, uint8_t resultType) {
  if (stored == nullptr) return false;
  const bool created = *stored == nullptr;
  if (created) {
    *stored = NewHandleClear(kCalcSpecHeader);
    if (*stored == nullptr) return false;
  }
  Handle spec = UnpackCalcSpec(*stored);
  if (spec == nullptr) {
    // A damaged block is not edited; one made here goes again.
    if (created) {
      DisposeHandle(*stored);
      *stored = nullptr;
    }
    return false;
  }
  unsigned char noField[4] = {0};
  unsigned char noName[1] = {0};
  FieldDraft draft;
  OpenFieldDraft(file, noField, &draft);
  draft.fieldName = noName;
  draft.definition.kind = kFieldKindUnstoredCalculation;
  draft.definition.type = kTextResult;
  draft.callback = nullptr;
  if (mode == 1 && resultType >= kNumberResult && resultType <= kContainerResult)
    draft.definition.type = resultType;
  CalcSpec* s = reinterpret_cast<CalcSpec*>(*spec);
  draft.formulaText = s->text;
  draft.formulaCode = s->byteCode;
  if (!created && draft.formulaText != nullptr) {
    const int32_t room = int32_t(GetHandleSize(draft.formulaText)) * 4 + kRegeneratedRoom;
    const int32_t size = RegenerateFormulaText(file, draft.formulaText, room);
    SetHandleSize(draft.formulaText, size);
  }
  const Boolean accepted = SpecifyCalculation(&draft, mode);
  // The dialog may have replaced either handle of the pair: the CalcSpec takes what is there now.
  s = reinterpret_cast<CalcSpec*>(*spec);
  s->text = draft.formulaText;
  s->byteCode = draft.formulaCode;
  if (accepted) {
    s->textLength = s->text != nullptr ? uint32_t(GetHandleSize(s->text)) : 0;
    s->byteCodeLength = s->byteCode != nullptr ? uint32_t(GetHandleSize(s->byteCode)) : 0;
    s->resultType = draft.definition.type;
    Handle packed = PackCalcSpec(spec);
    if (packed != nullptr) {
      DisposeHandle(*stored);
      *stored = packed;
    }
  } else if (created) {
    DisposeHandle(*stored);
    *stored = nullptr;
  }
  DisposeCalcSpec(spec);
  return accepted;
}
