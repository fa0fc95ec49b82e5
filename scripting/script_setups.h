// The setups a script keeps for its Sort, Perform Find, Import Records, Export Records and
// Print steps: captured when the script is saved, restored by those commands while the
// script runs (their restore option).
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

enum ScriptSetup : int16_t {
  kSetupPrint = 0,  // page setup, [2][2]
  kSetupSort,       // [10]
  kSetupFind,       // [6]
  kSetupImport,     // [11] and the import settings record
  kSetupExport,     // [12] and the export settings record
  kScriptSetupCount
};

// Brings the setups stored with a script up to what its steps need (needed: indexed by
// ScriptSetup): drops those no step needs, stores the file's current ones that are needed
// but missing, and for a script that is not new asks (DLG 513) whether to keep or replace
// those both stored and needed. scriptLevel is bound to the script's level. False when
// the user cancelled: then nothing further is changed.
Boolean KeepOrReplaceScriptSettings(Boolean newScript, const Boolean needed[kScriptSetupCount],
                                    FileNumber scriptLevel, FileRecord* file);
// DLG 513: ask[i] enables pair i with Keep chosen; replace[i] answers Replace. False on Cancel.
Boolean RunScriptSettingsDialog(const Boolean ask[kScriptSetupCount],
                                Boolean replace[kScriptSetupCount]);

// While a script runs, its stored setup replaces the window's (nothing when the script
// stores none).
void RestoreScriptSortOrder(FileRecord* file);
void RestoreScriptImportOrder(FileRecord* file);
void RestoreScriptExportOrder(FileRecord* file);
// The stored find requests become the window's (LoadFindRequests), except after a step
// asked to be performed again (3001); the script's previous error is cleared either way.
void RestoreScriptFindRequests(FileRecord* file);
// The stored page setup replaces the window's, which is loaded again.
void RestoreScriptPageSetup(FileRecord* file);
