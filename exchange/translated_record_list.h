// The records a translator asks to show once a new file is filled: kept while the structure
// is read, then made the file's found set.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Keeps the list of answer 312 (i32 source record numbers, ascending) in the file's
// temporary store; an entry below 1 or not above the one before it is skipped. The entries
// kept.
int32_t KeepTranslatedRecordList(FileRecord* file, Handle list);
// Whether a list is kept.
Boolean TranslatedRecordListKept(FileRecord* file);
// After the import: the records made from the listed source records (the n-th record the
// import made for source record n) become the found set, counted; a number past the records
// made is left out. The kept list is deleted. False when none was kept.
Boolean ShowTranslatedRecordList(FileRecord* file);
void DeleteTranslatedRecordList(FileRecord* file);
