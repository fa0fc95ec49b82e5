// The mapping dialog's window as the program installs it for Import Records.
#include "import_mapping_dialog.h"

namespace {
MappingWindowProc MappingWindow = nullptr;
}  // namespace

void SetImportMappingWindow(MappingWindowProc proc) { MappingWindow = proc; }

MappingAnswer ShowImportMappingWindow(FileRecord* file, std::vector<ImportOrderEntry>* rows) {
  return MappingWindow ? MappingWindow(file, rows) : MappingAnswer::kNoWindow;
}
