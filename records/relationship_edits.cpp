// What the relationship dialogs change without a window: the file's table kept in step with
// the definitions they store and delete, who may define relationships, the name proposed
// for a new one, and the places of relationships in the relationship pop-up.
#include <cstring>

#include "container_values.h"
#include "file_record.h"
#include "password_records.h"
#include "pstring.h"
#include "relationships.h"
#include "tb_memory.h"
#include "tb_text.h"

namespace {

// Items of the pop-up above the first relationship when it has the current-file item:
// that item and its separator.
constexpr int16_t kCurrentFileItems = 2;

RelationshipEntry* Entries(FileRecord* file) {
  return file->relationshipTable == nullptr
             ? nullptr
             : reinterpret_cast<RelationshipEntry*>(*file->relationshipTable);
}

bool SameId(const unsigned char* a, ConstStr255Param b) {
  return a[0] == b[0] && EqualBytes(a + 1, b + 1, a[0]);
}

bool ValidId(ConstStr255Param id) { return id != nullptr && id[0] >= 1 && id[0] <= kRelationshipIdMax; }

}  // namespace

Boolean MayDefineRelationships(const FileRecord* file) {
  return file != nullptr && !file->readOnly &&
         (CurrentPrivilegeWord(file) & kPrivilegeEntireFile) != 0;
}

Boolean PutRelationshipEntry(FileRecord* file, ConstStr255Param id,
                             const RelationshipRecord& record) {
  if (file == nullptr || !ValidId(id)) return false;
  RelationshipEntry entry{};
  entry.record = record;
  entry.state = kRelationshipKnown;  // resolved again on its next use
  std::memcpy(entry.id, id, size_t(id[0]) + 1);
  RelationshipEntry* entries = Entries(file);
  int16_t freeSlot = -1;
  for (int16_t i = 0; entries != nullptr && i < file->relationshipCount; ++i) {
    if (entries[i].state != kRelationshipFree && SameId(entries[i].id, id)) {
      entries[i] = entry;
      return true;
    }
    if (entries[i].state == kRelationshipFree && freeSlot < 0) freeSlot = i;
  }
  if (freeSlot >= 0) {
    entries[freeSlot] = entry;
    return true;
  }
  return AppendRelationshipEntry(file, entry);
}

void FreeRelationshipEntry(FileRecord* file, ConstStr255Param id) {
  if (file == nullptr || !ValidId(id)) return;
  RelationshipEntry* entries = Entries(file);
  for (int16_t i = 0; entries != nullptr && i < file->relationshipCount; ++i)
    if (entries[i].state != kRelationshipFree && SameId(entries[i].id, id))
      entries[i] = RelationshipEntry{};
}

void ProposedRelationshipName(ConstStr255Param title, ConstStr255Param extension, StringPtr name) {
  PStrCopy(title, name);
  constexpr uint8_t kExtensionLength = 4;  // the full stop and three characters
  if (extension != nullptr && extension[0] == kExtensionLength && name[0] > kExtensionLength) {
    Str255 tail;
    tail[0] = kExtensionLength;
    std::memcpy(tail + 1, name + 1 + name[0] - kExtensionLength, kExtensionLength);
    if (EqualString(tail, extension, false, true)) name[0] = uint8_t(name[0] - kExtensionLength);
  }
  if (name[0] > kRelationshipNameMax) name[0] = kRelationshipNameMax;
}

int16_t RelationshipPopupItem(FileRecord* file, ConstStr255Param id, Boolean withCurrentFile) {
  if (id == nullptr || id[0] == 0) return withCurrentFile ? 1 : 0;
  if (!ValidId(id)) return 0;
  int32_t position = DefinitionPosition(file, kRelationshipClass, id, false);
  if (position < 0 || position > INT16_MAX - kCurrentFileItems - 1) return 0;
  return int16_t(position + 1 + (withCurrentFile ? kCurrentFileItems : 0));
}

Boolean RelationshipIdAtPopupItem(FileRecord* file, int16_t item, Boolean withCurrentFile,
                                  StringPtr id) {
  id[0] = 0;
  if (withCurrentFile && item == 1) return true;
  int32_t position = item - (withCurrentFile ? kCurrentFileItems : 0);
  if (position < 1) return false;
  unsigned char key[8];
  if (!DefinitionAt(file, kRelationshipClass, position, key) || !ValidId(key)) return false;
  std::memcpy(id, key, size_t(key[0]) + 1);
  return true;
}
