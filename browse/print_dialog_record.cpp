#include "print_dialog_record.h"

#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "app_globals.h"
#include "devmode_fields.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "pending_services.h"
#include "printer_resolution.h"
#include "printer_settings.h"
#include "program_printer.h"
#include "tb_memory.h"

static_assert(sizeof(PRINTDLGA) == 66, "PRINTDLGA as the i686 common dialogs take it");

// The program's one PRINTDLG (the Print dialog uses it too, print_dialog.cpp).
PRINTDLGA PrintDlgRecord;

namespace {



constexpr DWORD kPrintFlags = PD_NOSELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK |
                              PD_ENABLEPRINTTEMPLATE;  // 0x5104
constexpr DWORD kSetupFlags = PD_PRINTSETUP | PD_RETURNDC | PD_ENABLESETUPHOOK |
                              PD_ENABLESETUPTEMPLATE;  // 0xA140
constexpr uint16_t kHelpSetup95 = 0xF003;
constexpr uint16_t kHelpSetup = 0xF001;
constexpr ErrorNumber kCannotAccessPrintOptions = 2009;

HGLOBAL GlobalCopy(Handle h, int32_t size) {
  if (h == nullptr || size <= 0) return nullptr;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(size));
  if (g == nullptr) return nullptr;
  std::memcpy(GlobalLock(g), *h, size_t(size));
  GlobalUnlock(g);
  return g;
}

void FreeDeviceBlocks(PRINTDLGA* pd) {
  if (pd->hDevMode) GlobalFree(pd->hDevMode);
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevMode = pd->hDevNames = nullptr;
}

UINT_PTR CALLBACK PrintSetupHook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) CentreDialog(dialog, 0);
  return 0;
}

// The chosen printer's names from a DEVNAMES block, as the program printer.
void StoreProgramPrinter(HGLOBAL devNames) {
  if (devNames == nullptr) return;
  SIZE_T size = GlobalSize(devNames);
  if (size > SIZE_T(kDevNamesSize)) size = kDevNamesSize;
  Handle copy = NewHandleClear(kDevNamesSize);
  if (copy == nullptr) return;
  std::memcpy(*copy, GlobalLock(devNames), size);
  GlobalUnlock(devNames);
  DevNamesParts parts;
  if (ReadDevNames(copy, &parts)) {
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

// The returned DEVMODE into the setup (its real size), when it is what it claims.
void TakeReturnedDevMode(HGLOBAL devMode, PageSetup* setup) {
  if (devMode == nullptr) return;
  const void* p = GlobalLock(devMode);
  int32_t size = int32_t(GlobalSize(devMode));
  if (DevModeFitsBlock(p, size)) {
    int32_t total = DevModeTotalSize(p);
    Handle h = NewHandle(total);
    if (h != nullptr) {
      std::memcpy(*h, p, size_t(total));
      if (setup->deviceData) DisposeHandle(setup->deviceData);
      setup->deviceData = h;
    }
  }
  GlobalUnlock(devMode);
}

}  // namespace

void InitPrintGlobals() {
  std::memset(&PrintDlgRecord, 0, sizeof PrintDlgRecord);
  PrintDlgRecord.lStructSize = sizeof PrintDlgRecord;
  PrintDlgRecord.Flags = kPrintFlags;
  PrintDlgRecord.hInstance = static_cast<HINSTANCE>(ResourceInstance);
  PrintDlgRecord.nMaxPage = kLastPrintablePage;
  PointMappingForced = false;
  PrintDeviceContext = nullptr;
}

uint32_t PrintDlgFlags() { return PrintDlgRecord.Flags; }

Boolean PageSetupDialog(FileNumber readStore, FileNumber writeStore, ConstStr255Param prefix,
                        PageGeometry* geometry) {
  PageSetup setup{};
  ReadPageSetup(readStore, prefix, &setup);
  FitPageSetupToPrinter(&setup, geometry);

  PRINTDLGA saved = PrintDlgRecord;
  PRINTDLGA& pd = PrintDlgRecord;
  pd.Flags = kSetupFlags;
  pd.hwndOwner = GetFocus();
  pd.hInstance = static_cast<HINSTANCE>(ResourceInstance);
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
  pd.hDevMode =
      blocks.devMode ? GlobalCopy(blocks.devMode, DevModeTotalSize(*blocks.devMode)) : nullptr;
  pd.hDevNames = blocks.devNames ? GlobalCopy(blocks.devNames, kDevNamesSize) : nullptr;
  FreePrinterBlocks(&blocks);

  PushHelpContext(HasNewShell ? kHelpSetup95 : kHelpSetup);
  BOOL ok = PrintDlgA(&pd);
  PopHelpContext();
  Boolean result = false;
  if (ok) {
    TakeReturnedDevMode(pd.hDevMode, &setup);
    ComputePageMetrics(&setup, pd.hDC, geometry);
    if (pd.hDC) DeleteDC(pd.hDC);
    pd.hDC = nullptr;
    StoreProgramPrinter(pd.hDevNames);
    if (DevModeHandleIsSound(setup.deviceData))
      SetDevModeWord(*setup.deviceData, kDevModeCopiesAt, uint16_t(copies));
    result = StorePageSetup(writeStore, prefix, &setup);
  } else {
    DWORD error = CommDlgExtendedError();
    if (error != 0 && error != PDERR_NODEFAULTPRN) ShowErrorAlert(kCannotAccessPrintOptions);
  }
  FreeDeviceBlocks(&pd);
  DisposePageSetup(&setup);
  PrintDlgRecord = saved;
  PrintDlgRecord.hDevMode = PrintDlgRecord.hDevNames = nullptr;
  return result;
}
