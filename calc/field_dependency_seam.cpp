// Until the dependency bookkeeping is built, every reference is allowed except a field's
// direct use of itself, which is circular whatever else the formula holds.
#include <cstring>

#include "field_dependencies.h"

Boolean DependencyAllowsUse(FileRecord* file, ConstStr255Param relationshipId,
                            ConstStr255Param referencedField, ConstStr255Param definedField) {
  if (definedField == nullptr || definedField[0] == 0) return true;
  if (relationshipId != nullptr && relationshipId[0] != 0) return true;
  return !(referencedField[0] == definedField[0] &&
           std::memcmp(referencedField + 1, definedField + 1, definedField[0]) == 0);
}
