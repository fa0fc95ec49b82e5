// Access to a file's scripts by key: the Scripts menu and the script order, making a
// script's steps available (from the host for a guest), and the change counter by which a
// guest sees that its copy is stale.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Items of the Scripts menu before the first script.
// The runtime's menu has none: its first item is the first script.
inline int16_t ScriptsMenuFixedItems = 0;

// The store the catalogue is read from: the per-user store's working copy while the
// current file's catalogue is checked out for editing, else the file's settings store.
FileNumber CatalogStore(const FileRecord* current, const FileRecord* file);
// The script at a Scripts-menu item (with allScripts: the item-th script of the order,
// shown in the menu or not). False when there is none.
Boolean ScriptForMenuItem(FileRecord* current, FileRecord* file, int16_t item,
                          unsigned char* scriptKey, Boolean allScripts);
// The Scripts menu's command for an item past the fixed ones: the script shown there is
// performed and its error shown. Nothing for an item without a script.
void PerformScriptOfMenuItem(FileRecord* file, int16_t item);
// 1-based position of the script in the script order; 0 when absent.
int16_t ScriptKeyPosition(const unsigned char* scriptKey, FileRecord* file);
// True when the script's steps are in the file's store slot 3. A guest whose copy is
// missing, or with refresh one whose change counter differs from the host's, copies the
// script from the host first.
Boolean FetchScript(FileRecord* file, const unsigned char* scriptKey, Boolean refresh);
// The script's change counter := 1 with reset, else the stored one (0 when missing) + 1.
void BumpScriptChangeCount(Boolean reset, const unsigned char* scriptPath, FileNumber store);
// The stored change counter of the script at path; 0 when missing.
int16_t ScriptChangeCount(FileNumber store, const unsigned char* scriptPath);
