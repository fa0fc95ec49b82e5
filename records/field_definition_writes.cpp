// Writing a field's definition together with its entry options.
#include <cstring>

#include "field_change_records.h"
#include "file_record.h"
#include "kind_keys.h"
#include "structure_catalog.h"

namespace {

// Brings a definition's option bits into line with its kind and type, then stores it and its entry
// options. The definition is changed in place, so the caller sees the trimmed bits afterwards. The
// comparison with the stored definition comes before the final store, which would overwrite it.
constexpr uint8_t kContainer = 5, kDate = 3, kTime = 4;
constexpr uint16_t kEntrySerial = 0x0002;
constexpr uint16_t kEntryCalculation = 0x0008;
constexpr uint16_t kEntryCalculationReplaces = 0x0020;
constexpr uint16_t kValidationByType = 0x0040;
// The bits a calculation keeps: repeating and the calculation option.
constexpr uint16_t kCalculationEntryBits = 0x0220;

}  // namespace

Boolean WriteFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                             FieldDefinition* definition, EntryOptions* options) {
  bool keepOptions = true;
  switch (definition->kind) {
    case kFieldKindStored:
      if (definition->type == kContainer) {
        // Bits outside the mask are dropped: 0x000A, calculation with serial, becomes 0x0008.
        definition->entryOptions &= 0x0738;
        definition->validation &= 0x030D;
      }
      if (definition->type == kDate || definition->type == kTime) {
        definition->entryOptions &= uint16_t(~kEntrySerial);
        // The check by type survives when it names the field's own type; without options the bit
        // is left as given.
        if (options != nullptr && options->validationType != definition->type)
          definition->validation &= uint16_t(~kValidationByType);
      }
      if (!(definition->entryOptions & kEntryCalculation))
        definition->entryOptions &= uint16_t(~kEntryCalculationReplaces);
      break;
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation:
      // A calculation with neither bit falls through and is treated like a summary: no options,
      // one repetition.
      if (definition->entryOptions & kCalculationEntryBits) {
        definition->entryOptions &= kCalculationEntryBits;
        definition->validation = 0;
        break;
      }
      [[fallthrough]];
    case kFieldKindSummary:
      keepOptions = false;
      definition->entryOptions = 0;
      definition->validation = 0;
      definition->repetitions = 1;
      break;
    default:
      break;
  }
  FieldDefinition stored;
  // Going from 5 to 10 repetitions, or switching repetition on or off, asks for the objects to be
  // rebuilt; a field with no stored definition has nothing to compare.
  if (ReadFieldDefinition(file, fieldKey, &stored)) {
    const bool wasRepeating = (stored.entryOptions & kEntryRepeating) != 0;
    const bool repeating = (definition->entryOptions & kEntryRepeating) != 0;
    if (wasRepeating != repeating || stored.repetitions != definition->repetitions)
      SetFieldChangeFlag(file, fieldKey, kChangeRebuildObjects);
  }
  if (!keepOptions)
    DeleteFieldRecord(file, fieldKey, EntryOptionsKey);
  else if (options != nullptr)
    PutFieldEntryOptions(file, fieldKey, options);
  return StoreFieldDefinition(file, fieldKey, definition);
}
