// Dialog 5039, Import Field Mapping: the values of one source record beside the target's
// fields, each with its arrow; scanning the source, the View By orders, the character set
// and the import mode.
#pragma once

#include <vector>

#include "import_order.h"
#include "tb_types.h"

struct FileRecord;

enum class MappingAnswer { kNoWindow, kCancelled, kImport };

// Shows the dialog over rows (the stored order as Last Order shows it). On Import the rows
// as the user left them, the mode chosen (CurrentImport.mode) and the character set
// (ImportCharacterSet); kNoWindow when the dialog cannot be made.
MappingAnswer ImportMappingWindow(FileRecord* file, std::vector<ImportOrderEntry>* rows);

// The command reaches the window through the routine the program installs
// (InstallImportMappingWindow, library exchange_mapping_dialog); none installed: kNoWindow.
typedef MappingAnswer (*MappingWindowProc)(FileRecord* file, std::vector<ImportOrderEntry>* rows);
void SetImportMappingWindow(MappingWindowProc proc);
MappingAnswer ShowImportMappingWindow(FileRecord* file, std::vector<ImportOrderEntry>* rows);
void InstallImportMappingWindow();
