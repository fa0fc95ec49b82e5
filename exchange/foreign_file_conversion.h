// A new database file filled from a foreign file: its fields named from the source (or f1 to
// fN) and every source record imported into it.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct FileSpec;

// Turns a foreign name into one CheckNewFieldName accepts: cut to 60, operators and the
// comparison characters become "_", "::" loses a colon until none is left; then, while still
// refused, "_" in front, spaces as "_", and at last "f" + the next free number (at most
// 10000 tries; the name is then left empty).
void MakeFieldNameValid(FileRecord* file, StringPtr name);
// One stored text field per source position, "f1" to "fN".
void DefineNumberedFields(FileRecord* file, int32_t count);
// The fields of the source (a merge file's names), else numbered ones; false when the
// structure could not be changed or no field could be made.
Boolean DefineFieldsFromSource(FileRecord* file);
// The new-file import's state over CurrentImport's source, and the file's fields.
Boolean BeginNewFileImport(FileRecord* file);
// The stored import order of the new file's fields, then every record in add mode. The
// records made.
int32_t ImportIntoNewFile(FileRecord* file);
// Both of the above: fills a new file from CurrentImport's opened and described source: fields, the stored
// import order, then every record in add mode. The records made.
int32_t ConvertIntoNewFile(FileRecord* file);
// Opens a foreign file as a new database file: asks for its name, creates it, defines its
// fields, lays them out and imports every record. The new file, or none (cancelled, failed,
// another import running, or a database file: type 'ZTDB', which the caller opens itself).
FileRecord* ConvertForeignFile(OSType type, FileSpec* spec);
// Steps of ConvertForeignFile once the name is chosen: the file made at *target, its first
// record deleted, fields, layout and records. The file, or none when it was not made.
FileRecord* CreateConvertedFile(FileSpec* target);
