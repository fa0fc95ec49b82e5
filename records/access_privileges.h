// Access privileges: what the current user's password and groups allow on layouts and
// fields, and the grants new layouts and fields receive.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FieldDefinition;
struct FileRecord;

// Group access values stored below a field or layout's (14) level.
constexpr uint8_t kGroupAccess = 1;
constexpr uint8_t kGroupReadOnly = 2;

// Results of ApplyFieldAccess.
constexpr int16_t kCurrentPasswordGone = 1;
constexpr int16_t kUnsupportedFieldLanguage = 2014;

// The access an item's group records (itemGroups, positioned by the caller on its (14)
// level) give a user whose groups userGroups walks: layouts (anyAccessWins false) take the
// last group that matches unless one grants plainly; fields stop at the first that grants.
uint8_t GroupWalk(FileNumber itemGroups, FileNumber userGroups, Boolean anyAccessWins);
// A layout's access for the current user: 0 none, 1 access, 2 read-only.
int16_t GetLayoutAccess(FileRecord* file, ConstStr255Param layoutKey);
// Gives a new layout's level the default layout access of every password of the main store.
void CopyDefaultLayoutAccess(FileNumber layoutLevel, FileNumber mainStore);
// 1 with the entire file; otherwise the field's cached access state (0, 1 or 2).
uint8_t FieldAccessible(FileRecord* file, ConstStr255Param fieldKey);
// Sets every field's access state when a window is made; then withdraws design rights when
// the document options ask. 0, kCurrentPasswordGone or kUnsupportedFieldLanguage.
int16_t ApplyFieldAccess(FileRecord* file);
Boolean FieldLanguageSupported(const FieldDefinition* definition);
// Every existing group gets access to the new field or layout whose level itemLevel walks.
void GrantGroupsToNewItem(FileNumber databaseStore, FileNumber itemLevel);
