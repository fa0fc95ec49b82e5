// The Import Records command and the new database made from a foreign file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_paths.h"
#include "tb_types.h"

struct FileRecord;

// Set from the opening of an import source to its closing; other code tests it.
extern Boolean ImportRunning;

// Create records (0x20), or edit records (0x02) while the file has records.
Boolean CanImportInto(FileRecord* file);
// The command: true when records were imported.
Boolean ImportRecordsCommand(FileRecord* file);
// ^0 = the import file's title, ^1 = count; code 3902 or 3903.
void ShowImportResult(int32_t count, int16_t code);

// Opens the current source of CurrentImport.type over ExchangeFileSpec (errors reported);
// false when it cannot be read.
Boolean OpenImportSource();
void CloseImportSource();
// The source's field names (merge files: the first line); the other formats have none.
Boolean ListSourceFieldNames(std::vector<std::string>* names);
// The import's scratch level of the file's temporary store goes (names, the scan's cache).
void DeleteImportScratchLevel(FileRecord* file);

// Non-window part of the mapping dialog: the stored order rebuilt when it does not fit, the
// arrows past the source's values dropped, 409 when no field is marked. False: not imported.
Boolean ImportMappingDialog(FileRecord* file);
