// The menus' enabling routines that AdjustMenus calls: each reads the state snapshot,
// runs its menu's rules (menu_rules.h) and applies them to the menus of MenuTable.
#pragma once

#include <cstdint>

#include "menu_rules.h"

struct FileRecord;

// The snapshot for the file's window in the given menu context: what the file record,
// the tables and the frame tell, then what the owners not built yet tell
// (ReadPendingMenuState).
void ReadMenuRuleState(FileRecord* file, uint8_t context, MenuRuleState* state);
// Applies the decisions to every menu of MenuTable they name.
void ApplyMenuRules(const MenuRules& rules, const MenuRuleState& state);

void AdjustFileMenuItems(FileRecord* file, uint8_t context);
void AdjustEditMenuItems(FileRecord* file, uint8_t context);
void AdjustModeMenuItems(FileRecord* file, uint8_t context);
void AdjustFormatMenuItems(FileRecord* file, uint8_t context);
void AdjustScriptsMenuItems(FileRecord* file, uint8_t context);
void AdjustWindowMenuItems(FileRecord* file, uint8_t context);
void AdjustKeyboardMenuItems(FileRecord* file, uint8_t context);
