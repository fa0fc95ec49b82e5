// Whether a field may take the kind and type of its working copy, and the confirmations.
#include "field_drafts.h"

namespace {

// Compares a draft's kind and type with the definition stored in the file and returns 0 when the
// change may go ahead. Three steps run in order: containers in match fields, summaries that would
// break, then one confirmation. Each problem goes to the draft's callback, which may set the error
// to 0 to continue; without a callback the error stands.
constexpr uint8_t kText = 1, kDate = 3, kContainer = 5;

bool Proceeds(int16_t* error, FieldDraft* draft, ConstStr255Param name) {
  if (*error == 0) return true;
  if (draft->callback != nullptr) draft->callback(error, draft->fieldKey, name);
  return *error == 0;
}

bool StoredOrCalculation(uint8_t kind) {
  return kind == kFieldKindStored || kind == kFieldKindStoredCalculation ||
         kind == kFieldKindUnstoredCalculation;
}

bool CalculationOrSummary(uint8_t kind) {
  return kind == kFieldKindStoredCalculation || kind == kFieldKindUnstoredCalculation ||
         kind == kFieldKindSummary;
}

}  // namespace

int16_t CheckFieldTypeChange(FieldDraft* draft) {
  FieldDefinition old;
  ReadFieldDefinition(draft->file, draft->fieldKey, &old);
  const uint8_t kind = draft->definition.kind, type = draft->definition.type;
  // Each later step begins with 0 again, because Proceeds lets the check go on only once the error
  // is cleared.
  int16_t error = 0;
  Str255 user;
  // 1. A match field of a relationship cannot hold containers.
  if (StoredOrCalculation(kind) && type == kContainer &&
      FindFieldUse(draft->file, draft->fieldKey, kind, type, kUseByRelationship, user) != kFieldNotUsed)
    error = kContainerMatchField;
  if (!Proceeds(&error, draft, nullptr)) return error;
  // 2. A summary over the field that the new kind or type would break.
  if ((StoredOrCalculation(kind) && (type == kText || type == kDate || type == kContainer)) ||
      kind == kFieldKindGlobal || kind == kFieldKindSummary) {
    if (FindFieldUse(draft->file, draft->fieldKey, kind, type, kUseBySummaryType, user) !=
        kFieldNotUsed) {
      error = kSummaryNeedsType;
      Str255 name;
      // The search returns the key of the summary it found; the callback is given its name.
      GetFieldName(draft->file, user, name);
      if (!Proceeds(&error, draft, name)) return error;
    }
  }
  // 3. The first confirmation that applies.
  if ((kind == kFieldKindStoredCalculation || kind == kFieldKindSummary) &&
      old.kind != kFieldKindStoredCalculation && old.kind != kFieldKindSummary)
    error = kConfirmStoredResult;
  else if ((old.kind == kFieldKindGlobal || kind == kFieldKindGlobal) && old.kind != kind &&
           !CalculationOrSummary(old.kind))
    error = kConfirmGlobalChange;
  else if ((old.type == kContainer || type == kContainer) && old.type != type &&
           !CalculationOrSummary(old.kind))
    error = kConfirmContainerChange;
  else if (old.kind == kFieldKindStored && old.type == kText && (kind != old.kind || type != old.type))
    error = kConfirmTextChange;
  // The result is not needed, since error itself is returned. Changing a stored text field to a
  // number, for example, passes the first two steps and arrives here with kConfirmTextChange,
  // which becomes 0 if the callback accepts it.
  Proceeds(&error, draft, nullptr);
  return error;
}
