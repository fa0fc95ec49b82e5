// Export into a new database file of the program: its fields made from the columns, a
// record per row.
#pragma once

#include "file_paths.h"
#include "tb_types.h"

struct FileRecord;

// The new file, made and opened in its window (nil when it could not be made).
FileRecord* CreateExportDatabase(FileSpec* spec);
// One field per column, named by its display name ("::" as ":", a sub-summary " by " its
// break field); a column whose name the new file refuses is dropped from the export.
void DefineExportDatabaseFields(FileRecord* target);
void BeginExportDatabaseRecord(FileRecord* target);
// The current value into the same repetition of the column's new field.
void WriteExportDatabaseValue(void);
void EndExportDatabaseRecord(void);
// The window closed as Close does; the file deleted when the export did not succeed.
void CloseExportDatabase(FileRecord* target, const FileSpec& spec, Boolean success);
