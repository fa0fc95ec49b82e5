/*
 * Keeps the single PRINTDLGA that the common print dialogs run on, and shows the Print Setup
 * dialog over a page setup read from one store and written to another. Printer blocks cross
 * between memory Handles and the record's global handles by copying, in through SetPrintDlgBlocks
 * and back through TakePrintDlgDevMode, so neither side frees the other's memory. PageSetupDialog
 * borrows the record: it saves it, fills it for setup, and puts it back without device blocks.
 * InitPrintGlobals has to run first, since nothing else here sets lStructSize.
 */
#include "print_dialog_record.h"

#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "app_globals.h"
#include "devmode_fields.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "pending_services.h"
#include "print_options.h"
#include "print_dialog_services.h"
#include "printer_resolution.h"
#include "printer_settings.h"
#include "program_printer.h"
#include "tb_memory.h"

// lStructSize is filled from this sizeof and PrintDlgA refuses a size it does not know, so a build
// with other packing or pointer size stops here.
static_assert(sizeof(PRINTDLGA) == 66, "PRINTDLGA as the i686 common dialogs take it");

// The program's one PRINTDLG (the Print dialog uses it too, print_dialog.cpp).
PRINTDLGA PrintDlgRecord;

namespace {



// InitPrintGlobals leaves the print hook and template name null, so both must be set before
// PrintDlgA runs with these flags.
constexpr DWORD kPrintFlags = PD_NOSELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK |
                              PD_ENABLEPRINTTEMPLATE;  // 0x5104
constexpr DWORD kSetupFlags = PD_PRINTSETUP | PD_RETURNDC | PD_ENABLESETUPHOOK |
                              PD_ENABLESETUPTEMPLATE;  // 0xA140
constexpr uint16_t kHelpSetup95 = 0xF003;
constexpr uint16_t kHelpSetup = 0xF001;
constexpr ErrorNumber kCannotAccessPrintOptions = 2009;

// Returning 0 leaves each message to the dialog's own handling; the hook adds nothing but the
// centring.
UINT_PTR CALLBACK PrintSetupHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) CentreDialog(dialog, 0);
  return 0;
}

// The chosen printer's names from a DEVNAMES block, as the program printer.
void StoreProgramPrinter(HGLOBAL devNames) {
  if (devNames == nullptr) return;
  // GlobalSize may exceed what was asked for, so the size is capped at the copy's; a shorter block
  // leaves zeros behind it.
  SIZE_T size = GlobalSize(devNames);
  if (size > SIZE_T(kDevNamesSize)) size = kDevNamesSize;
  Handle copy = NewHandleClear(kDevNamesSize);
  if (copy == nullptr) return;
  std::memcpy(*copy, GlobalLock(devNames), size);
  GlobalUnlock(devNames);
  DevNamesParts parts;
  if (ReadDevNames(copy, &parts)) {
    // Three names of at most kDevNamesSize - 1 characters, two commas and the terminator exactly
    // fill this buffer. The result has the form "device,driver,port", not the driver-first order
    // of DEVNAMES.
    char device[3 * kDevNamesSize];
    std::strcpy(device, parts.device);
    std::strcat(device, ",");
    std::strcat(device, parts.driver);
    std::strcat(device, ",");
    std::strcat(device, parts.port);
    WriteProgramPrinter(device);
  }
  DisposeHandle(copy);
}

}  // namespace

namespace {
// The block is moveable because the common dialogs require that of hDevMode and hDevNames. An
// empty source or failed allocation gives nullptr; otherwise the caller owns the result.
HGLOBAL GlobalCopy(Handle h, int32_t size) {
  if (h == nullptr || size <= 0) return nullptr;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(size));
  if (g == nullptr) return nullptr;
  std::memcpy(GlobalLock(g), *h, size_t(size));
  GlobalUnlock(g);
  return g;
}
}  // namespace

// Copies the blocks, which stay the caller's. A missing one leaves its field null.
void SetPrintDlgBlocks(const PrinterBlocks* blocks) {
  FreePrintDlgBlocks();
  if (blocks->devMode)
    PrintDlgRecord.hDevMode = GlobalCopy(blocks->devMode, DevModeTotalSize(*blocks->devMode));
  if (blocks->devNames) PrintDlgRecord.hDevNames = GlobalCopy(blocks->devNames, kDevNamesSize);
}

// Frees whatever handles the record holds now, which may be ones the dialog put in place of ours.
// Clearing them makes a repeated call harmless.
void FreePrintDlgBlocks() {
  if (PrintDlgRecord.hDevMode) GlobalFree(PrintDlgRecord.hDevMode);
  if (PrintDlgRecord.hDevNames) GlobalFree(PrintDlgRecord.hDevNames);
  PrintDlgRecord.hDevMode = PrintDlgRecord.hDevNames = nullptr;
}

// The new handle is filled before the old one is disposed, so on false *devMode is unchanged. The
// record keeps its own block for FreePrintDlgBlocks.
Boolean TakePrintDlgDevMode(Handle* devMode) {
  if (PrintDlgRecord.hDevMode == nullptr) return false;
  const void* p = GlobalLock(PrintDlgRecord.hDevMode);
  int32_t size = int32_t(GlobalSize(PrintDlgRecord.hDevMode));
  Boolean taken = false;
  // The block's claimed size is checked against its real one before it decides how much to copy.
  if (DevModeFitsBlock(p, size)) {
    int32_t total = DevModeTotalSize(p);
    Handle h = NewHandle(total);
    if (h != nullptr) {
      std::memcpy(*h, p, size_t(total));
      if (*devMode) DisposeHandle(*devMode);
      *devMode = h;
      taken = true;
    }
  }
  GlobalUnlock(PrintDlgRecord.hDevMode);
  return taken;
}

// The memset drops any device handles without freeing them, so this belongs at start-up, before
// blocks are set.
void InitPrintGlobals() {
  std::memset(&PrintDlgRecord, 0, sizeof PrintDlgRecord);
  PrintDlgRecord.lStructSize = sizeof PrintDlgRecord;
  PrintDlgRecord.Flags = kPrintFlags;
  PrintDlgRecord.hInstance = static_cast<HINSTANCE>(ResourceInstance);
  PrintDlgRecord.nMaxPage = kLastPrintablePage;
  PointMappingForced = false;
  PrintDeviceContext = nullptr;
  InitPrintOptions();  // Print starts on the records being browsed
}

uint32_t PrintDlgFlags() { return PrintDlgRecord.Flags; }

Boolean PageSetupDialog(FileNumber readStore, FileNumber writeStore, ConstStr255Param prefix,
                        PageGeometry* geometry) {
  // A script step performed without its dialog keeps the settings as they are.
  if (ScriptStepWithoutDialog()) return true;
  PageSetup setup{};
  ReadPageSetup(readStore, prefix, &setup);
  FitPageSetupToPrinter(&setup, geometry);

  // This copy shares its device handles with the record, and SetPrintDlgBlocks frees them below.
  // That is why both fields are cleared after the record is restored.
  PRINTDLGA saved = PrintDlgRecord;
  PRINTDLGA& pd = PrintDlgRecord;
  pd.Flags = kSetupFlags;
  pd.hwndOwner = GetFocus();
  pd.hInstance = static_cast<HINSTANCE>(ResourceInstance);
  // The copy count is held aside while the DEVMODE goes through the dialog with 1. With 3 stored,
  // the dialog gets 1 and the DEVMODE kept after OK gets 3 again; on Cancel the changed setup is
  // discarded.
  int16_t copies = SetupWord(&setup, kSetupCopiesAt);
  if (DevModeHandleIsSound(setup.deviceData))
    SetDevModeWord(*setup.deviceData, kDevModeCopiesAt, 1);
  pd.nMinPage = 1;
  pd.nFromPage = WORD(SetupWord(&setup, kSetupFromPageAt));
  pd.nToPage = WORD(SetupWord(&setup, kSetupToPageAt));
  pd.lpfnSetupHook = PrintSetupHook;
  pd.lpfnPrintHook = nullptr;
  pd.lpSetupTemplateName = HasNewShell ? "PRNSETUP95DLG" : "PRNSETUPDLG";
  PrinterBlocks blocks{nullptr, nullptr};
  PreparePrinterSettings(setup.deviceData, &blocks, false);
  SetPrintDlgBlocks(&blocks);
  // The record has its own global copies by now, so these can go before the dialog opens.
  FreePrinterBlocks(&blocks);

  PushHelpContext(HasNewShell ? kHelpSetup95 : kHelpSetup);
  BOOL ok = PrintDlgA(&pd);
  PopHelpContext();
  Boolean result = false;
  if (ok) {
    // The chosen DEVMODE must be in setup before the metrics are computed from it and the dialog's
    // device context.
    TakePrintDlgDevMode(&setup.deviceData);
    ComputePageMetrics(&setup, pd.hDC, geometry);
    // PD_RETURNDC makes the device context ours to delete, once the metrics have been taken from
    // it.
    if (pd.hDC) DeleteDC(pd.hDC);
    pd.hDC = nullptr;
    StoreProgramPrinter(pd.hDevNames);
    if (DevModeHandleIsSound(setup.deviceData))
      SetDevModeWord(*setup.deviceData, kDevModeCopiesAt, uint16_t(copies));
    // OK alone does not give true: the result is whether the store succeeded.
    result = StorePageSetup(writeStore, prefix, &setup);
  } else {
    // PrintDlgA returns FALSE for Cancel and failure alike; an extended error of 0 means Cancel.
    DWORD error = CommDlgExtendedError();
    if (error != 0 && error != PDERR_NODEFAULTPRN) ShowErrorAlert(kCannotAccessPrintOptions);
  }
  // Freed before the saved record is copied back, which would overwrite the handles and leak the
  // blocks.
  FreePrintDlgBlocks();
  DisposePageSetup(&setup);
  PrintDlgRecord = saved;
  PrintDlgRecord.hDevMode = PrintDlgRecord.hDevNames = nullptr;
  return result;
}
