// The small dialogs the step option dialogs share: the field a step works on (DLG 502), a
// free text of a step (DLG 5042), and how a chosen name is shown in a static item.
#pragma once

#include "dialogs.h"
#include "file_paths.h"
#include "script_step.h"
#include "tb_types.h"

struct FileRecord;

// The field of one part of another option dialog: key (length byte and at most 15 bytes)
// goes through the scratch step's first area into the Specify Field dialog and back, and
// the field's name is shown in nameItem.
void SpecifyFieldOfPart(unsigned char* key, ScriptStep* scratch, FileRecord* file, DialogPtr dialog,
                        int16_t nameItem);
// The text cut to 15 characters with an ellipsis and quoted (an empty text stays empty).
void SetQuotedItemText(DialogPtr dialog, int16_t item, ConstStr255Param text);
// The display name (with its repetition) of the field key names; nothing for an empty key.
void SetFieldNameItem(DialogPtr dialog, const unsigned char* key, FileRecord* file, int16_t item);
// DLG 5042 on the text; OK puts the edit's text into it (a new handle when *text is nil).
Boolean SpecifyStepText(Handle* text);
// The Open dialog for a file of any type (help context 0xF200 while it is up); true with
// spec set when one was chosen. dialog is made current again.
Boolean ChooseAnyFile(DialogPtr dialog, FileSpec* spec);
// Copies a length-prefixed key of at most max bytes (longer ones are cut).
void CopyKey(unsigned char* to, const unsigned char* from, uint8_t max);
