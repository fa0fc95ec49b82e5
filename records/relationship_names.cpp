// The check of a relationship name typed by the user.
#include <cstring>

#include "container_values.h"
#include "error_alerts.h"
#include "pstring.h"
#include "relationships.h"
#include "structure_catalog.h"

namespace {

constexpr int16_t kBadRelationshipName = 3150;
constexpr int16_t kRelationshipNameNotUnique = 3151;
constexpr int16_t kNameNotFormulaSafe = 3201;

// True when the user proceeds past the error (or there is none).
Boolean Proceeds(int16_t code, ConstStr255Param name, FileRecord* file) {
  // Code 0 passes without showing an alert, so callers can hand over the result of a test
  // directly.
  if (code == 0) return true;
  // The code goes by address so that the alert can set it to 0; any other value left there ends
  // the check.
  ShowDefinitionError(&code, nullptr, name, file);
  return code == 0;
}

}  // namespace

Boolean CheckRelationshipName(FileRecord* file, ConstStr255Param name, ConstStr255Param existingId) {
  const Boolean wellFormed = name[0] >= 1 && name[0] <= kRelationshipNameMax &&
                             PStrPosChar(name, ':') == 0;
  if (!Proceeds(wellFormed ? 0 : kBadRelationshipName, name, file)) return false;
  // A malformed name that the alert let through skips the search for duplicates but still goes
  // through the formula check below.
  if (wellFormed) {
    unsigned char itemKey[8];
    // When an existing relationship is renamed, finding its own id under the name is not a clash,
    // so keeping the name unchanged passes.
    const Boolean taken =
        FindDefinitionByName(file, kRelationshipClass, name, itemKey) &&
        !(existingId != nullptr && existingId[0] == itemKey[0] &&
          EqualBytes(existingId + 1, itemKey + 1, itemKey[0]));
    if (!Proceeds(taken ? kRelationshipNameNotUnique : 0, name, file)) return false;
  }
  Str255 copy;
  PStrCopy(name, copy);
  return Proceeds(IsFormulaSafeFieldName(file, copy) ? 0 : kNameNotFormulaSafe, name, file);
}
