// Value lists a translator attached to fields of a new file: their keys are kept under the
// field's key in a temporary level until the layouts exist, then every layout's objects of
// those fields are set to show them.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Keeps listKey (length-prefixed, at most 5 bytes) for the field; false when not kept.
Boolean RecordFieldValueList(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param listKey);
// The key kept for the field; false when none.
Boolean RecordedFieldValueList(FileRecord* file, ConstStr255Param fieldKey, unsigned char* listKey);
Boolean FieldFormatsRecorded(FileRecord* file);
// The installed layouts' part (below) shows the recorded lists; then the temporary level
// goes. The objects changed (0 with none installed).
int32_t ApplyRecordedFieldFormats(FileRecord* file);
typedef int32_t (*FormatLayoutsProc)(FileRecord* file);
void SetRecordedFormatLayouts(FormatLayoutsProc proc);
// In layout order, each layout the user may modify has its field objects of a recorded field
// set to show the list (a standard field as a pop-up list); the program installs it at
// start-up (library exchange_field_formats).
void InstallRecordedFormatLayouts();
void DeleteRecordedFieldFormats(FileRecord* file);
