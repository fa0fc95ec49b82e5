// Under Wine with a printer, in process: the Print dialog on a file without records but
// with scripts, whose stored range is 5 to 3. A timer drives the open dialog: it reads the
// range, the default button and the choice list, chooses an unavailable choice, and tries
// "Number pages from" 0, then cancels. Then Print Setup on a file's own setup in a local
// store, cancelled and confirmed. Exit 0 when all held, 1 otherwise, 77 without a printer.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app_globals.h"
#include "content_areas.h"
#include "local_store.h"
#include "pending_services.h"
#include "fake_print_dialog_services.h"
#include "file_record.h"
#include "page_setup.h"
#include "print_dialog.h"
#include "print_dialog_record.h"
#include "print_options.h"
#include "test_library.h"

Boolean IsWindowsNT = 0, IsWin32s = 0, HasNewShell = 1;
void PushHelpContext(uint16_t) {}
void PopHelpContext() {}

namespace {

std::vector<std::string> Failures;
int Step = 0;

void Check(bool ok, const std::string& what) {
  if (!ok) Failures.push_back(what);
}

HWND FindPrintDialog() {
  HWND w = GetActiveWindow();
  if (w && GetDlgItem(w, 1137)) return w;
  w = FindWindowA(nullptr, "Print");
  return w && GetDlgItem(w, 1137) ? w : nullptr;
}

int DefaultId(HWND dialog) { return LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0)); }

bool ItemDisabled(HWND dialog, int index) {
  LRESULT data = SendDlgItemMessageA(dialog, 1137, CB_GETITEMDATA, WPARAM(index), 0);
  if (data == CB_ERR || data == 0) return false;
  HGLOBAL block = reinterpret_cast<HGLOBAL>(data);
  const char* p = static_cast<const char*>(GlobalLock(block));
  bool disabled = p && p[0] != 0;
  GlobalUnlock(block);
  return disabled;
}

void CALLBACK Drive(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindPrintDialog();
  if (dialog == nullptr) {
    if (++Step > 200) {  // never opened
      Failures.push_back("the Print dialog did not open");
      KillTimer(nullptr, id);
      PostQuitMessage(0);
    }
    return;
  }
  KillTimer(nullptr, id);
  Check(GetDlgItemInt(dialog, 1152, nullptr, FALSE) == 1, "from page is not 1");
  Check(GetDlgItemInt(dialog, 1153, nullptr, FALSE) == 9999, "to page is not 9999");
  Check(GetDlgItemInt(dialog, 1155, nullptr, FALSE) == 1, "numbering does not start at 1");
  Check(SendDlgItemMessageA(dialog, 1137, CB_GETCURSEL, 0, 0) == 4, "scripts are not chosen");
  Check(DefaultId(dialog) == IDOK, "OK is not the default for scripts");
  for (int i = 0; i < 3; ++i) Check(ItemDisabled(dialog, i), "a record choice is not gray");
  Check(!ItemDisabled(dialog, 4), "scripts are gray");
  // (The dialog itself may not be shown yet: the controls' own style is read.)
  Check((GetWindowLongA(GetDlgItem(dialog, 1138), GWL_STYLE) & WS_VISIBLE) != 0,
        "the script list is hidden");
  Check((GetWindowLongA(GetDlgItem(dialog, 1057), GWL_STYLE) & WS_VISIBLE) == 0,
        "the selection button is shown");

  // An unavailable choice: Cancel becomes the default and OK is disabled.
  SendDlgItemMessageA(dialog, 1137, CB_SETCURSEL, 1, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1137, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, 1137)));
  Check(DefaultId(dialog) == IDCANCEL, "Cancel is not the default for an unavailable choice");
  Check(!IsWindowEnabled(GetDlgItem(dialog, IDOK)), "OK stays enabled for an unavailable choice");

  // Back to scripts; "Number pages from" 0 and 40000 are refused, the focus back on it.
  SendDlgItemMessageA(dialog, 1137, CB_SETCURSEL, 4, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1137, CBN_SELCHANGE),
               LPARAM(GetDlgItem(dialog, 1137)));
  Check(DefaultId(dialog) == IDOK, "OK is not the default again");
  for (const char* value : {"0", "40000"}) {
    SetDlgItemTextA(dialog, 1155, value);
    SetFocus(GetDlgItem(dialog, 1152));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
    Check(IsWindow(dialog) != 0, std::string("the dialog closed on ") + value);
    Check(GetFocus() == GetDlgItem(dialog, 1155), std::string("the focus is not on 1155 after ") + value);
  }
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Presses a button of the Print Setup dialog once it is up; another dialog after 10 s is ended.
int SetupButton = IDCANCEL;
int SetupTicks = 0;
bool SetupSeen = false;
void CALLBACK PressSetupButton(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Print Setup");
  if (dialog == nullptr && ++SetupTicks < 200) return;
  if (dialog == nullptr)
    dialog = GetActiveWindow();
  else
    SetupSeen = true;
  KillTimer(nullptr, id);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(SetupButton, BN_CLICKED),
               LPARAM(GetDlgItem(dialog, SetupButton)));
}

Boolean RunPrintSetup(FileRecord* file, int button) {
  SetupButton = button;
  SetupTicks = 0;
  SetupSeen = false;
  SetTimer(nullptr, 0, 50, PressSetupButton);
  return PageSetupDialog(file);
}

// Print Setup on the file: Cancel keeps the window's page; OK stores the setup in the file and
// the window takes the printer's page, which the file gives back when it is opened again.
void CheckPrintSetup() {
  EngineSession engine;
  LocalStore store("print_setup_dialog_test.kpl");
  Check(store.created(), "the test store was not made");
  FileRecord file{};
  file.settingsStore = file.settingsWriteStore = store.number();
  const Rect tiny = {0, 0, 1, 1};
  ContentStateOf(&file)->pageRect = tiny;
  Check(!RunPrintSetup(&file, IDCANCEL), "a cancelled Print Setup answered true");
  Check(SetupSeen, "the Print Setup dialog did not open");
  Check(ContentStateOf(&file)->pageRect.right == 1, "a cancelled Print Setup changed the page");
  Check(RunPrintSetup(&file, IDOK), "Print Setup with OK answered false");
  Check(SetupSeen, "the Print Setup dialog did not open again");
  const Rect page = ContentStateOf(&file)->pageRect;
  Check(page.right > 400 && page.bottom > 600, "the page is not the printer's page in points");
  ContentStateOf(&file)->pageRect = tiny;
  LoadDocumentPageSetup(&file);
  Check(ContentStateOf(&file)->pageRect.right == page.right &&
            ContentStateOf(&file)->pageRect.bottom == page.bottom,
        "the stored setup does not give the chosen page back");
  std::printf("print setup page %d x %d\n", int(page.right), int(page.bottom));
}

}  // namespace

int main() {
  if (!UseResourceLibrary()) return 1;
  ResourceInstance = GetModuleHandleA("ZTRSRC.dll");
  char name[256];
  DWORD size = sizeof name;
  if (!GetDefaultPrinterA(name, &size)) {
    std::printf("no printer installed\n");
    return 77;
  }
  InitPrintGlobals();
  InitPrintOptions();
  fakes::PrintDialogScripts().names = {"Report", "Monthly"};
  FileRecord file{};
  file.recordCount = 0;
  file.privilegeFlags = kMaySeeScripts | kMaySeeFieldDefinitions;
  file.hasFields = 1;
  PageSetup setup{};
  InitPageSetup(&setup, true, true);
  setup.header[kSetupPrintChoiceAt] = kPrintCurrentRecord;  // no records any more
  setup.header[kSetupAllPagesAt] = 0;
  SetSetupWord(&setup, kSetupFromPageAt, 5);
  SetSetupWord(&setup, kSetupToPageAt, 3);
  SetTimer(nullptr, 0, 50, Drive);
  Boolean printed = PrintDialogOnSetup(&file, kPrintWithDialog, &setup);
  Check(!printed, "a cancelled dialog printed");
  DisposePageSetup(&setup);
  CheckPrintSetup();
  for (const std::string& f : Failures) std::printf("FAIL: %s\n", f.c_str());
  std::printf("%s\n", Failures.empty() ? "print dialog behaved" : "print dialog failed");
  return Failures.empty() ? 0 : 1;
}
