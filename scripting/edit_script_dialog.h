// ScriptLoom's script edit dialog (DLG 6514): one script's steps beside the step palette;
// steps are moved in from the palette, cleared, duplicated, dragged to a new place and
// given their options in the option panel; OK checks that every If and Loop is closed and
// stores the steps.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "script_step.h"
#include "tb_types.h"

struct FileRecord;

constexpr int16_t kEditScriptDialog = 6514;
// The dialog's own items (the option items are the panel's, step_panel.h).
constexpr int16_t kMoveClearItem = 13, kClearAllItem = 20, kDeleteStepItem = 21,
                  kDuplicateStepItem = 27;

// scriptsLevel walks the scripts level that holds the script (the per-user copy while the
// catalogue is checked out). A new script is given its default steps, stored at once.
// True when the steps were stored with OK; false on Cancel or when the script's level is
// missing.
Boolean EditScript(Boolean newScript, const unsigned char* name, const unsigned char* scriptKey,
                   FileNumber scriptsLevel, FileRecord* file);

// Inside the open dialog: one row after the current row (or at the end), made current.
// source nil: a fresh step of code from the palette row (-1: the row that shows code).
void InsertStepRow(const ScriptStep* source, int16_t code, int32_t paletteRow);
// The steps stored from the rows; false when the keep-or-replace question was cancelled.
Boolean SaveScriptSteps(Boolean dispose);
void LoadScriptSteps();
// True when every block is closed; otherwise the row is selected and the error shown.
Boolean CheckControlStructure();
