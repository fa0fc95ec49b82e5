// The dialogs that specify a script step's options, opened from the Edit Script dialog's
// option panel: the dispatcher by step code and the shared choosers of a field, a number,
// a file and an external script.
#pragma once

#include "script_step.h"
#include "tb_types.h"

struct FileRecord;
struct WindowRecord;

// Opens the dialog of the step's code on the locked step; a file the dialog chose becomes
// the step's stored file reference.
void SpecifyStepOptions(Handle step, FileRecord* file, const unsigned char* lineText,
                        WindowRecord* window);
// The step's target field (dialog 502); clears option bit 0 when none was chosen.
void SpecifyStepField(ScriptStep* step, FileRecord* file);
// The record number of Go to Record/Request/Page and Omit Multiple.
void SpecifyStepNumber(ScriptStep* step);
// True when the user chose the file the step refers to.
Boolean ChooseStepFile(ScriptStep* step, FileRecord* file);
void SpecifyExternalScript(Handle step, FileRecord* file);
