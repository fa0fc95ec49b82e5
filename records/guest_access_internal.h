// Shared by the host's checks of what a guest with withheld fields or layouts may reach: the
// lists worked out at its open, and the kind of level each of its numbers addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_numbers.h"
#include "tb_types.h"

// Keys held whole (length byte first).
struct GuestAccess {
  std::vector<std::string> hiddenFields, readOnlyFields, hiddenLayouts, readOnlyLayouts;
  // Classes the guest's privilege word gives no right to design: nothing in them is written
  // for it (field definitions and relationships need the entire file).
  bool fieldsLocked = false, layoutsLocked = false, scriptsLocked = false,
       valueListsLocked = false;
  // A filtered copy being packed for the guest lies in the host's temporary store.
  bool packCopy = false;
  // A record sent back whole, unpacked aside until complete: the records class (an engine
  // id, -1 when none) and the record's key.
  int16_t mergeRecords = -1;
  unsigned char mergeKey[256] = {0};
  // The stored values (the shared pool of container data) some record's hidden field holds,
  // gathered again before each command that reaches the pool.
  std::vector<std::string> hiddenItems;
  // The hidden fields that may hold container values (their records are read for the above).
  std::vector<std::string> hiddenContainers;
};

struct LockContext;
// Deletes the copies a transfer of the context's guest left in its file's temporary store.
void DropGuestCopies(LockContext* context);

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
  kFieldsClass,   // (3): field definitions; (3)(8) the global fields' values
  kPoolClass,     // (31): the shared pool of stored values
  kPoolItems,     // (31)(5): one level per stored value (a container's data)
  kPoolSignatures,  // (31)(1): content signatures, each key ending with an item key
  kSummaryCache,  // (9): entries keyed by paths and field keys
  kLayoutIndex,   // (4)(1): one entry per layout, its name
  kLayoutOrder,   // (4)(3): positions, each valued with a layout key
  kWithheld,      // a hidden field's or layout's level, or the passwords class
};

struct Role {
  LevelRole role = kOtherLevel;
  bool readOnly = false;  // kFieldValue, kLayoutLevel: nothing in it may change
};

bool Listed(const std::vector<std::string>& list, const unsigned char* key);
// key begins with one of the listed keys, component by component (a field's storage keys:
// its repetitions and style entries follow its key).
bool ListedPrefix(const std::vector<std::string>& list, const unsigned char* key);
// Refreshes access.hiddenItems from the records and global values below the root id.
void GatherHiddenItems(GuestAccess& access, int16_t root);
// An entry's value names what the guest may not see (a hidden layout's place in the order).
bool ValueWithheld(const GuestAccess& access, Role parent, const unsigned char* data,
                   int16_t dataLength);
// The role of the level below key in a level of role parent (key nil: not known).
Role ChildRole(const GuestAccess& access, Role parent, const unsigned char* key);
// A write over the level of role target (an unpack) would replace what the guest may not
// change: a record copy lacks the hidden fields the guest never saw.
bool UnpackLocked(const GuestAccess& access, Role target);
// The key named at its entry in a level of role parent may not be written for the guest.
bool EntryLocked(const GuestAccess& access, Role parent, const unsigned char* key);
// The guest's access, nil when nothing is withheld from the requester.
const GuestAccess* RequesterAccess();
// Commands 37 and 38 for a guest with hidden layouts: positions and keys as the layouts open
// to it alone give them (the same reply layouts). False when the request is not one to
// answer here (the usual handler checks it).
bool ServeVisibleLayoutPosition(const GuestAccess& access, unsigned char* request,
                                FileNumber fileNumber, int16_t* length);
bool ServeVisibleLayoutAtPosition(const GuestAccess& access, unsigned char* request,
                                  FileNumber fileNumber, int16_t* length);
Role RoleOf(uint8_t fileNumber);
// The keys of a level of the engine, each with its length byte, in order.
std::vector<std::string> LevelKeys(int16_t level);

}  // namespace guestaccess
