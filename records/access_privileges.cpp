#include "access_privileges.h"

#include <cstring>

#include "engine_record_layer.h"
#include "file_record.h"
#include "intl_formats.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "password_records.h"
#include "structure_catalog.h"

namespace {

constexpr uint8_t kTextType = 1;
// What the document option 0x40 withdraws: design layouts, entire file, edit scripts.
constexpr uint16_t kWithdrawDesignOption = 0x40;
constexpr PrivilegeWord kDesignPrivileges =
    kPrivilegeDesignLayouts | kPrivilegeEntireFile | kPrivilegeEditScripts;

bool HasEntireFile(const FileRecord* file) {
  return (CurrentPrivilegeWord(file) & kPrivilegeEntireFile) != 0;
}

bool SameKey(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// (4)(5) + layoutKey.
void LayoutItemPath(ConstStr255Param layoutKey, unsigned char* path) {
  const int prefix = LayoutItemsKey[0];
  const int n = layoutKey[0] > 255 - prefix ? 255 - prefix : layoutKey[0];
  std::memcpy(path, LayoutItemsKey, size_t(prefix) + 1);
  std::memcpy(path + 1 + prefix, layoutKey + 1, size_t(n));
  path[0] = uint8_t(prefix + n);
}

}  // namespace

int16_t GetLayoutAccess(FileRecord* file, ConstStr255Param layoutKey) {
  if (HasEntireFile(file) || layoutKey[0] == 0 || SameKey(layoutKey, EndKey)) return kGroupAccess;
  // A guest's groups stay on its host, which keeps the layouts they deny out of what it serves.
  if (FileIsGuest(file)) return kGroupAccess;
  unsigned char path[256];
  LayoutItemPath(layoutKey, path);
  TemporaryNumber layout, itemGroups, userGroups;
  if (!FindPathLevel(file->userStateStore, path, layout.n) &&
      !FindPathLevel(file->mainFile, path, layout.n))
    return 0;
  if (!DbFindPtr(layout.n, GroupsClassKey, itemGroups.n)) return kGroupAccess;
  Boolean found = false;
  const Boolean inGroups =
      FindCurrentPasswordEntry(file->currentPassword, userGroups.n, file->settingsStore, &found);
  if (!found) file->pendingWork |= kPendingCloseRequested;
  if (!inGroups) return 0;
  return GroupWalk(itemGroups.n, userGroups.n, false);
}

uint8_t FieldAccessible(FileRecord* file, ConstStr255Param fieldKey) {
  if (HasEntireFile(file)) return kGroupAccess;
  FieldDefinition definition;
  if (!ReadFieldDefinition(file, fieldKey, &definition)) return kGroupAccess;
  return definition.access;
}

Boolean FieldLanguageSupported(const FieldDefinition* definition) {
  if (definition->type != kTextType || definition->kind == kFieldKindSummary ||
      definition->kind == kFieldKindGlobal)
    return true;
  return NormaliseLanguage(definition->indexLanguage) == definition->indexLanguage;
}

int16_t ApplyFieldAccess(FileRecord* file) {
  // A guest's passwords and groups never leave its host, which checked the password at the
  // open and withholds what the groups deny from every command it serves: a guest has no
  // password entry here to look up, nor to lose.
  const Boolean guest = FileIsGuest(file);
  if (!guest) DbCopySubtree(file->mainFile, file->settingsStore, PasswordsClassKey);
  TemporaryNumber userGroups, fields, field, fieldGroups;
  Boolean found = guest;
  const Boolean hasGroups =
      !guest &&
      FindCurrentPasswordEntry(file->currentPassword, userGroups.n, file->settingsStore, &found);
  if (!found) file->pendingWork |= kPendingCloseRequested;
  const bool entire = HasEntireFile(file);
  bool unsupported = false;
  if (FindPathLevel(file->settingsStore, FieldDefinitionItemsKey, fields.n)) {
    EngineKey key;
    DbRewind(fields.n);
    while (!unsupported && DbNextKey(fields.n, key)) {
      uint8_t state = kGroupAccess;
      if (!entire && hasGroups) {
        DbSetPtr(fields.n, field.n);
        if (DbFindPtr(field.n, GroupsClassKey, fieldGroups.n))
          state = GroupWalk(fieldGroups.n, userGroups.n, true);
      }
      FieldDefinition definition;
      ReadFieldDefinition(file, key, &definition);
      definition.access = state;
      StoreFieldDefinition(file, key, &definition);
      unsupported = !FieldLanguageSupported(&definition);
    }
  }
  // Only the working copies go: the database keeps its passwords.
  TemporaryNumber passwordsClass;
  if (DbFindPtr(file->temporaryStore, PasswordsClassKey, passwordsClass.n)) {
    DbDelete(passwordsClass.n, GroupsClassKey);
    if (file->settingsStore == file->mainFile) DbDelete(passwordsClass.n, PasswordItemsKey);
  }
  if (file->documentOptions & kWithdrawDesignOption)
    SetCurrentPrivilegeWord(file, PrivilegeWord(CurrentPrivilegeWord(file) & ~kDesignPrivileges));
  if (!found) return kCurrentPasswordGone;
  return unsupported ? kUnsupportedFieldLanguage : 0;
}

// Passwords reach layouts only through their groups: a new layout's default is access for
// every group, the same grants a new field gets.
void CopyDefaultLayoutAccess(FileNumber layoutLevel, FileNumber mainStore) {
  GrantGroupsToNewItem(mainStore, layoutLevel);
}

void GrantGroupsToNewItem(FileNumber databaseStore, FileNumber itemLevel) {
  TemporaryNumber groups;
  EngineKey first;
  if (!FindPathLevel(databaseStore, GroupItemsPath(), groups.n)) return;
  DbRewind(groups.n);
  if (!DbNextKey(groups.n, first)) return;
  if (DbExists(itemLevel, GroupsClassKey)) return;
  TemporaryNumber grants;
  DbGetOrPutPtr(itemLevel, GroupsClassKey, grants.n);
  EngineKey key;
  DbRewind(groups.n);
  while (DbNextKey(groups.n, key)) DbPutKey(grants.n, key);
}
