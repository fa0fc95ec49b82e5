// Shared by the host's checks of what a guest with withheld fields or layouts may reach: the
// lists worked out at its open, and the kind of level each of its numbers addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tb_types.h"

// Keys held whole (length byte first).
struct GuestAccess {
  std::vector<std::string> hiddenFields, readOnlyFields, hiddenLayouts, readOnlyLayouts;
  // A filtered copy being packed for the guest lies in the host's temporary store.
  bool packCopy = false;
  // A record sent back whole, unpacked aside until complete: the records class (an engine
  // id, -1 when none) and the record's key.
  int16_t mergeRecords = -1;
  unsigned char mergeKey[256] = {0};
};

namespace guestaccess {

// What a guest's number addresses in the served store. A level reached by a route the host
// cannot follow is withheld: nothing below it is read or written for that guest.
enum LevelRole : uint8_t {
  kOtherLevel,    // nothing withheld below it
  kRootLevel,     // the root of the file's store
  kRecordsClass,  // (5): the records
  kRecordLevel,   // (5) + record id: one entry per field
  kFieldValue,    // below a field entry of a record
  kIndexClass,    // (1): one value index level per field
  kLayoutsClass,  // (4)
  kLayoutItems,   // (4)(5): one level per layout
  kLayoutLevel,   // (4)(5) + layout key
  kWithheld,      // a hidden field's or layout's level, or the passwords class
};

struct Role {
  LevelRole role = kOtherLevel;
  bool readOnly = false;  // kFieldValue, kLayoutLevel: nothing in it may change
};

bool Listed(const std::vector<std::string>& list, const unsigned char* key);
// The role of the level below key in a level of role parent (key nil: not known).
Role ChildRole(const GuestAccess& access, Role parent, const unsigned char* key);
// A write over the level of role target (an unpack) would replace what the guest may not
// change: a record copy lacks the hidden fields the guest never saw.
bool UnpackLocked(const GuestAccess& access, Role target);
// The key named at its entry in a level of role parent may not be written for the guest.
bool EntryLocked(const GuestAccess& access, Role parent, const unsigned char* key);
// The guest's access, nil when nothing is withheld from the requester.
const GuestAccess* RequesterAccess();
Role RoleOf(uint8_t fileNumber);

}  // namespace guestaccess
