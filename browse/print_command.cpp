// The Print and Print Setup commands' dialog steps (Windows): the file's stored page setup
// read, the dialog run on it, and the choices stored back. Print answers true when a job may
// start (PrintJob then prints it); Print Setup keeps the new page for the window's content.
#include "content_areas.h"
#include "file_record.h"
#include "page_metrics.h"
#include "page_setup.h"
#include "pending_services.h"
#include "print_dialog.h"
#include "print_dialog_record.h"

namespace {

const unsigned char kOwnSetup[1] = {0};  // the file's own page setup (no prefix)

// The page and paper the window's content is laid out on.
void KeepPageGeometry(FileRecord* file, const PageGeometry& geometry) {
  WindowContentState* content = ContentStateOf(file);
  content->pageRect = Rect{0, 0, geometry.pageWidth, geometry.pageHeight};
  content->paperRect = geometry.paperRect;
  content->horizontalResolution = geometry.horizontalResolution;
  content->verticalResolution = geometry.verticalResolution;
}

}  // namespace

void LoadDocumentPageSetup(FileRecord* file) {
  PageGeometry geometry{};
  LoadDocumentPageSetup(file->settingsStore, kOwnSetup, &geometry);
  KeepPageGeometry(file, geometry);
}

Boolean PageSetupDialog(FileRecord* file) {
  if (file == nullptr) return false;
  PageGeometry geometry{};
  const WindowContentState* content = ContentStateOf(file);
  geometry.pageWidth = content->pageRect.right;
  geometry.pageHeight = content->pageRect.bottom;
  geometry.paperRect = content->paperRect;
  geometry.horizontalResolution = content->horizontalResolution;
  geometry.verticalResolution = content->verticalResolution;
  const Boolean ok = PageSetupDialog(file->settingsStore, file->settingsWriteStore, kOwnSetup,
                                     &geometry);
  if (ok) KeepPageGeometry(file, geometry);
  return ok;
}

Boolean PrintDialog(FileRecord* file, int16_t kind) {
  if (file == nullptr) return false;
  PageSetup setup{};
  ReadPageSetup(file->settingsStore, kOwnSetup, &setup);
  Boolean ok = PrintDialogOnSetup(file, kind, &setup);
  if (ok && kind == kPrintWithDialog && file->settingsWriteStore != kNoFileNumber)
    StorePageSetup(file->settingsWriteStore, kOwnSetup, &setup);
  DisposePageSetup(&setup);
  return ok;
}
