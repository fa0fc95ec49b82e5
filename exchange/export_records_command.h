// Export Records: the output file and format, the field order, the run and the output's end.
#pragma once

#include "file_paths.h"
#include "tb_types.h"

struct FileRecord;

// The command; always false (the menu dispatcher ignores it). Without the export privilege
// nothing is asked or written (200).
Boolean ExportRecords(FileRecord* file);
// The file a script step carries, else the Save dialog of template 3998 with the export
// types; type is the format chosen (in any case). Cancel: error 1, false.
Boolean ChooseExportFile(OSType* type, FileSpec* spec);
// Makes the output of the run's format; false, reported, when it cannot be made. The FileSpec
// may be moved to the database file's folder when the file cannot be made where it names.
Boolean OpenExportOutput(FileSpec* spec, FileRecord* file);
// Writes what waits and closes the output; it is deleted when the export did not succeed
// or the disk filled up.
void CloseExportOutput(Boolean success);

// The field order dialog as the program installs it: true after Export (the order and the
// settings stored), false after Cancel (error 1). With no dialog installed the stored order
// is exported as it stands.
enum class ExportOrderAnswer { kNoWindow, kCancelled, kExport };
typedef ExportOrderAnswer (*ExportOrderWindowProc)(FileRecord* file);
void SetExportOrderWindow(ExportOrderWindowProc proc);
Boolean ExportFieldOrderDialog(FileRecord* file);
// Installs dialog 5040's window (library exchange_order_dialog).
void InstallExportOrderWindow();
