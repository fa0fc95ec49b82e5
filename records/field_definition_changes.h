// Changes to a file's fields: checking a new name, creating a field's records, and the
// structure change that brackets every definition change. (Declared for their callers; the
// definition-change layer provides them.)
#pragma once

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;

// Reports a definition error; may clear *code (the user proceeds).
typedef void (*DefinitionErrorProc)(int16_t* code, ConstStr255Param fieldRefKey,
                                    ConstStr255Param name, FileRecord* file);

// 0; 3053 not 1 to 60 characters; 3054 another field has the name; 3201 the name does not
// read as one field name in a formula. Each error goes through report (nil: silently).
ErrorNumber CheckNewFieldName(FileRecord* file, ConstStr255Param name, DefinitionErrorProc report,
                              ConstStr255Param ownFieldKey);
// The new field's level, name and name-index entry, its value index and the field count;
// fieldKey receives its key. copiedKey nil: a new field.
ErrorNumber CreateFieldRecords(FileRecord* file, ConstStr255Param name,
                               ConstStr255Param copiedKey, StringPtr fieldKey);
// False when the file cannot be had alone (guests refused to close it).
Boolean BeginStructureChange(FileRecord* file);
void EndStructureChange(FileRecord* file);
