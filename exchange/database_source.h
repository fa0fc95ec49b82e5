// Another database file of the program as an import source: the records of its window's
// found set in their order, every field in definition order, repetition by repetition.
#pragma once

#include <cstdint>
#include <vector>

#include "file_paths.h"
#include "tb_types.h"
#include "import_scan.h"

struct FileRecord;


// Takes the source's fields and a cursor on its found set. Refused, and reported: the target
// itself (-49 as a file error), no field (2007), no export privilege (200).
Boolean OpenDatabaseSource(FileRecord* target, FileRecord* source);
// The command's source: the file its FileSpec names, the open one when it is open already, else
// opened hidden for the import (and closed again by CloseDatabaseSource); then as above.
Boolean OpenDatabaseFileSource(FileRecord* target, const FileSpec& spec);
// Releases the cursor and the fields; a file opened for the import is closed again.
void CloseDatabaseSource();
// Fields per record (the source's field count) and records (its found count).
void DescribeDatabaseSource();
// Back before the first record.
void RewindDatabaseSource();
// The next value into CurrentImportRecord (its kind byte the field's type); false after the
// last record. While the mapping dialog shows, a field without access reads "(Access
// Denied)" and a container "(Container Data)".
Boolean ReadDatabaseValue();
// Repetitions of source field index (1-based); 1 for a field that does not repeat.
int16_t DatabaseSourceRepetitions(int32_t index);
// The source's fields in definition order, as the mapping lists them: the display name and
// {type, kind}; a field without access as "(Access Denied)", a text.
std::vector<SourceFieldName> DatabaseSourceFieldNames();
