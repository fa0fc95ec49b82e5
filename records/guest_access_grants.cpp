// What a guest's password gives it of each field and layout, worked out once at its open on
// the host's own records: its item's groups stay on the host.
#include <new>

#include "access_privileges.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "guest_access.h"
#include "guest_access_internal.h"
#include "guest_definition_copies.h"
#include "guest_sessions.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "structure_catalog.h"

namespace {

constexpr uint8_t kContainerType = 5;

std::string KeyText(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
}

// Each item of the level at path with a (14) level: the access its groups give. Items
// without one are open to all. noGroups: what an item with groups gives a user in none.
template <typename Sort>
void WalkItems(FileNumber store, const unsigned char* path, FileNumber userGroups,
               Boolean hasGroups, uint8_t noGroups, Boolean anyAccessWins, Sort sort) {
  TemporaryNumber items, item, itemGroups;
  if (!FindPathLevel(store, path, items.n)) return;
  EngineKey key;
  DbRewind(items.n);
  while (DbNextKey(items.n, key)) {
    DbSetPtr(items.n, item.n);
    if (!DbFindPtr(item.n, GroupsClassKey, itemGroups.n)) continue;
    sort(key, hasGroups ? GroupWalk(itemGroups.n, userGroups, anyAccessWins) : noGroups);
  }
}

}  // namespace

GuestAccess* WorkOutGuestAccess(FileRecord* file, const unsigned char* itemKey,
                                PrivilegeWord word) {
  if ((word & kPrivilegeEntireFile) != 0 || itemKey[0] == 0) return nullptr;
  GuestAccess* access = new (std::nothrow) GuestAccess();
  if (access == nullptr) return nullptr;
  TemporaryNumber passwords, item, userGroups;
  const Boolean hasGroups = FindPathLevel(file->mainFile, PasswordItemsPath(), passwords.n) &&
                            DbFindPtr(passwords.n, itemKey, item.n) &&
                            DbFindPtr(item.n, GroupsClassKey, userGroups.n);
  // A field gives a password in no group access; a layout with groups gives it none.
  WalkItems(file->mainFile, FieldDefinitionItemsKey, userGroups.n, hasGroups, kGroupAccess, true,
            [&](const unsigned char* key, uint8_t state) {
              if (state == 0) access->hiddenFields.push_back(KeyText(key));
              if (state == kGroupReadOnly) access->readOnlyFields.push_back(KeyText(key));
            });
  WalkItems(file->mainFile, LayoutItemsKey, userGroups.n, hasGroups, 0, false,
            [&](const unsigned char* key, uint8_t state) {
              if (state == 0) access->hiddenLayouts.push_back(KeyText(key));
              if (state == kGroupReadOnly) access->readOnlyLayouts.push_back(KeyText(key));
            });
  // Only a container field's value names a stored value; a definition that cannot be read
  // is taken for one.
  for (const std::string& field : access->hiddenFields) {
    FieldDefinition definition{};
    const unsigned char* key = reinterpret_cast<const unsigned char*>(field.data());
    if (!ReadFieldDefinition(file, key, &definition) || definition.type == kContainerType)
      access->hiddenContainers.push_back(field);
  }
  // Design is written through the same commands as records: without the right, those classes
  // stay as they are for the guest (field definitions and relationships: the entire file).
  access->fieldsLocked = true;
  access->layoutsLocked = (word & kPrivilegeDesignLayouts) == 0;
  access->scriptsLocked = (word & kPrivilegeEditScripts) == 0;
  access->valueListsLocked = (word & kPrivilegeDefineValueLists) == 0;
  return access;
}

void ForgetGuestAccess(LockContext* context) {
  if (context->owner != nullptr)
    DropGuestDefinitionsCopyOf(context->file, uint16_t(context->owner->sessionId));
  if (context->access == nullptr) return;
  // A transfer cut off (the file closed, the guest gone) leaves its copies aside.
  DropGuestCopies(context);
  if (context->access->mergeRecords >= 0) LocalFreeId(context->access->mergeRecords);
  delete context->access;
  context->access = nullptr;
}
