// The walk of an item's group records against a user's groups, alone so that the host's
// checks of its guests take it without the rest of the access routines.
#include <cstring>

#include "access_privileges.h"
#include "engine_record_layer.h"
#include "password_records.h"

namespace {

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

}  // namespace

uint8_t GroupWalk(FileNumber itemGroups, FileNumber userGroups, Boolean anyAccessWins) {
  uint8_t result = 0;
  EngineKey key;
  Str255 value;
  DbRewind(itemGroups);
  while (DbNext(itemGroups, key, value)) {
    // The empty marker names no group: an item that holds only it grants nobody.
    if (SameKey(key, EmptyMarkerKey) || !DbExists(userGroups, key)) continue;
    if (value[0] == 0) return kGroupAccess;
    if (anyAccessWins && value[1] == kGroupAccess) return kGroupAccess;
    result = value[1];
  }
  return result;
}

