// The Print command's dialog step (Windows): the file's stored page setup read, the Print
// dialog run on it in the command's mode, and in mode 1 the choices stored back for the next
// Print. True when a job may start (PrintJob then prints it).
#include "file_record.h"
#include "page_setup.h"
#include "pending_services.h"
#include "print_dialog.h"

Boolean PrintDialog(FileRecord* file, int16_t kind) {
  if (file == nullptr) return false;
  PageSetup setup{};
  const unsigned char ownSetup[1] = {0};  // the file's own page setup (no prefix)
  ReadPageSetup(file->settingsStore, ownSetup, &setup);
  Boolean ok = PrintDialogOnSetup(file, kind, &setup);
  if (ok && kind == kPrintWithDialog && file->settingsWriteStore != kNoFileNumber)
    StorePageSetup(file->settingsWriteStore, ownSetup, &setup);
  DisposePageSetup(&setup);
  return ok;
}
