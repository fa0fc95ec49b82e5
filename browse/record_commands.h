// The record commands' found-set changes other subsystems call. (Declared for their callers;
// the record commands provide them.)
#pragma once

#include "tb_types.h"

struct FileRecord;

// Every record becomes the found set.
void ShowAllRecords(FileRecord* file);
// The records of the file's temporary record list become the found set (counted when asked).
void ShowListedRecords(FileRecord* file, Boolean count);
// The current record is brought into view again, its field kept.
void ShowCurrentRecordKeepField(FileRecord* file);
