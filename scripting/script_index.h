// The script catalogue's index and the menus made from it: the index of names in the
// user's order (each entry's number is 2 × position + the Scripts-menu bit), rebuilt from
// the order and the scripts; the pop-up of all scripts that dialogs offer; the file's
// Scripts menu; and bringing them up to date when another user changed the scripts.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_menus.h"
#include "tb_types.h"

struct FileRecord;

// The file's pending-work bits the catalogue answers to.
constexpr uint16_t kPendingCachedScriptsStale = 0x0008;
constexpr uint16_t kPendingScriptsMenuRebuild = 0x0010;
// The pop-up menu's id; longer names are cut to 117 characters and "...".
constexpr int16_t kScriptPopupMenuId = 45;
constexpr int kScriptPopupNameLimit = 120;

// True when store has an index (and rebuild is false) or the index was made again from the
// order: an entry for each ordered script whose level exists and has a name. With checkOnly
// nothing is written and a missing index gives false.
Boolean RebuildScriptIndex(Boolean checkOnly, Boolean rebuild, FileNumber store);

// A new menu (id 45) of all the file's scripts in the user's order, each name given after
// the item is made so that no character of it acts as a menu control character. With
// workingCopy while the catalogue is checked out, the per-user copy is read. With mark, the
// item of the script keyToMark is reported (0 when not listed). No scripts: one disabled
// "(no scripts defined)", marked 1. Nil only without memory. No file: an empty menu.
MenuHandle BuildScriptPopup(int16_t* itemCount, int16_t* markedItem,
                            const unsigned char* keyToMark, Boolean workingCopy, Boolean mark,
                            FileRecord* file);

// The file's Scripts menu made again: every item after the fixed ones goes, then each
// script flagged for the menu is listed in order, its "&" doubled; the first ten whose name
// is not "-" get Ctrl and the next digit of "1234567890".
void RebuildScriptsMenu(Boolean lockHeld, FileRecord* file);

// Brings the file's scripts up to date after a change here (force: the host is told, file
// command 39) or elsewhere (the pending bits set by MarkScriptsChanged).
void ScriptsChanged(Boolean lockHeld, Boolean force, FileRecord* file);

// The idle pass's and the Scripts menu's refresh: ScriptsChanged without force.
void RefreshFileScripts(FileRecord* file);

// A host's notice that the scripts of the file changed (the notice text is not read).
void MarkScriptsChanged(FileRecord* file, const unsigned char* notice);

// File command 39 on this host: the index made again and the guests told.
void HostRebuildScriptIndex(unsigned char* buffer, FileNumber fileNumber, int16_t* length);
// Installed with the engine's other start-up work.
void InstallScriptIndexCommand();

// The Scripts menu of the file's window (the shell keeps it); nil when it has none.
MenuHandle FileScriptsMenu(FileRecord* file);
