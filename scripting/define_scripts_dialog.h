// Define Scripts (DLG 6511): the file's scripts in the user's order, created, given new
// names, duplicated, deleted, flagged for the Scripts menu, edited and performed. While the
// dialog is open the catalogue is checked out: the per-user store holds the working copy,
// under the update-mode name lock {17} of the main store, and the changes go back to the
// main store when it closes.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kDefineScriptsDialog = 6511;
constexpr int16_t kCreateScriptItem = 1, kDoneItem = 2, kRenameScriptItem = 3,
                  kDeleteScriptItem = 4, kPerformScriptItem = 5, kEditScriptItem = 6,
                  kScriptListItem = 7, kScriptNameItem = 9, kDuplicateScriptItem = 10,
                  kInMenuItem = 11;
constexpr int16_t kScriptNameLimit = 250;

// scriptKey in: the script to select (empty: none); out: the one current at the close.
// True when the user chose Perform. False at once (error 302 shown) when another user
// holds the catalogue.
Boolean DefineScripts(unsigned char* scriptKey, FileRecord* file);

// The Scripts menu's Define Scripts command: the dialog, then the script chosen with
// Perform performed and its error shown.
void DefineScriptsDialog(FileRecord* file);
