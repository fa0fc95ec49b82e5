// Under Wine with a printer, in process: the Print dialog on a file without records but
// with a script in its local store, whose stored range is 5 to 3. A timer drives the open
// dialog: it reads the range, the default button and the choice list, chooses an
// unavailable choice, and tries "Number pages from" 0, then cancels. Then "Number pages
// from" 5 confirmed; the stored options printed without the dialog (mode 3), with the
// driver's copy count; a document printed from the command line (mode 0); Print Setup on a
// file's own setup, cancelled and confirmed. Exit 0 when all held, 1 otherwise, 77 without
// a printer.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "content_areas.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "key_paths.h"
#include "local_store.h"
#include "pending_services.h"
#include "file_record.h"
#include "page_setup.h"
#include "print_dialog.h"
#include "print_dialog_record.h"
#include "print_options.h"
#include "stored_record_access.h"
#include "test_library.h"

extern PRINTDLGA PrintDlgRecord;  // print_dialog_record.cpp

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

// Two scripts in the store's script order, "Report" shown in the Scripts menu and
// "Monthly" not: their names in the index, their keys in the order.
void AddScripts(FileNumber store) {
  const unsigned char orderPath[] = {4, 1, 17, 1, 3}, indexPath[] = {4, 1, 17, 1, 1};
  FileNumber order = kNoFileNumber, index = kNoFileNumber;
  NewFileNumber(&order);
  NewFileNumber(&index);
  MakePathLevel(store, orderPath, order);
  MakePathLevel(store, indexPath, index);
  const char* names[] = {"Report", "Monthly"};
  for (int16_t position = 1; position <= 2; ++position) {
    unsigned char key[4], entry[4];
    MakeWordKeyOf(position, key);
    const unsigned char script[] = {3, 1, 2, uint8_t(position)};
    Check(DbPut(order, key, script) != 0, "a script was not stored");
    MakeWordKeyOf(int16_t(2 * position + (position == 1)), entry);
    Str255 name;
    name[0] = uint8_t(std::strlen(names[position - 1]));
    std::memcpy(name + 1, names[position - 1], name[0]);
    Check(DbPut(index, entry, name) != 0, "a script's name was not stored");
  }
  FreeFileNumber(index);
  FreeFileNumber(order);
}

std::string ListText(HWND dialog, int id, int index) {
  char text[256] = {0};
  if (SendDlgItemMessageA(dialog, id, CB_GETLBTEXTLEN, WPARAM(index), 0) < LRESULT(sizeof text))
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, WPARAM(index), LPARAM(text));
  return text;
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
  // "all scripts", then every script in the script order; the stored one chosen.
  Check(SendDlgItemMessageA(dialog, 1138, CB_GETCOUNT, 0, 0) == 3, "not three script items");
  Check(ListText(dialog, 1138, 1) == "Report" && ListText(dialog, 1138, 2) == "Monthly",
        "the scripts are not listed in their order: " + ListText(dialog, 1138, 1) + ", " +
            ListText(dialog, 1138, 2));
  Check(SendDlgItemMessageA(dialog, 1138, CB_GETCURSEL, 0, 0) == 2, "the stored script is not chosen");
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

// "Number pages from" 5 and OK.
void CALLBACK NumberFromFive(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindPrintDialog();
  if (dialog == nullptr && ++Step < 200) return;
  KillTimer(nullptr, id);
  if (dialog == nullptr) {
    Failures.push_back("the Print dialog did not open for numbering");
    return;
  }
  SetDlgItemTextA(dialog, 1155, "5");
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK)));
}

// Whatever dialog comes up is read (the texts of its items and of ^0) and closed with its
// default button.
std::string SeenDialogText;
bool SawPrintDialog = false;
BOOL CALLBACK AppendText(HWND child, LPARAM) {
  char text[512];
  if (GetWindowTextA(child, text, sizeof text) > 0) SeenDialogText += std::string(text) + "|";
  return TRUE;
}
void CALLBACK CloseAnyDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = GetActiveWindow();
  char name[16] = {0};
  if (dialog) GetClassNameA(dialog, name, sizeof name);
  if ((dialog == nullptr || std::strcmp(name, "#32770") != 0) && ++Step < 200) return;
  KillTimer(nullptr, id);
  if (dialog == nullptr) return;
  SawPrintDialog = GetDlgItem(dialog, 1137) != nullptr;
  EnumChildWindows(dialog, AppendText, 0);
  Str255 message;  // what the alert's ^0 shows
  GetParamTextString(0, message);
  SeenDialogText += std::string(reinterpret_cast<const char*>(message + 1), message[0]);
  int button = SawPrintDialog ? IDCANCEL : LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0));
  if (button == 0) button = IDOK;
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(dialog, button)));
}

// What a confirmed or stored print leaves: the device context freed, the job record too.
void EndPrint() {
  if (PrintDlgRecord.hDC) DeleteDC(PrintDlgRecord.hDC);
  PrintDlgRecord.hDC = nullptr;
  DisposePrintJobRecord();
}

// A file with records that may be printed, on the store.
FileRecord FileWithRecords(FileNumber store) {
  FileRecord file{};
  file.mainFile = file.settingsStore = file.settingsWriteStore = store;
  file.recordCount = 7;
  file.privilegeFlags = kMayPrintRecords | kMaySeeScripts;
  return file;
}

// "Number pages from" 5 gives the offset 4, kept for the print engine and in the setup.
void CheckNumberPagesFrom(FileNumber store) {
  FileRecord file = FileWithRecords(store);
  PageSetup setup{};
  InitPageSetup(&setup, true, true);
  Step = 0;
  SetTimer(nullptr, 0, 50, NumberFromFive);
  Boolean printed = PrintDialogOnSetup(&file, kPrintWithDialog, &setup);
  Check(printed != 0, "OK with \"Number pages from\" 5 did not print");
  Check(PrintOptionsRecord.pageNumberOffset == 4, "\"Number pages from\" 5 is not offset 4");
  Check(SetupLong(&setup, kSetupPageOffsetAt) == 4, "offset 4 is not kept in the setup");
  if (printed) EndPrint();
  DisposePageSetup(&setup);
}

// Mode 3: no dialog, the stored range and copies; nothing stored back. Uncollated copies
// are the driver's when it grants them (SETCOPYCOUNT), else the print engine's.
void CheckStoredOptions(FileNumber store, bool collate) {
  FileRecord file = FileWithRecords(store);
  PageSetup setup{};
  InitPageSetup(&setup, true, true);
  setup.header[kSetupAllPagesAt] = 0;
  setup.header[kSetupCollateAt] = collate;
  setup.header[kSetupPrintChoiceAt] = kPrintCurrentRecord;
  SetSetupWord(&setup, kSetupFromPageAt, 2);
  SetSetupWord(&setup, kSetupToPageAt, 4);
  SetSetupWord(&setup, kSetupCopiesAt, 3);
  SetSetupLong(&setup, kSetupPageOffsetAt, 9);
  unsigned char header[sizeof setup.header];
  std::memcpy(header, setup.header, sizeof header);
  Step = 0;
  SeenDialogText.clear();
  UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseAnyDialog);
  Boolean printed = PrintDialogOnSetup(&file, kPrintStored, &setup);
  KillTimer(nullptr, timer);
  const std::string what = collate ? "stored, collated: " : "stored: ";
  Check(printed != 0, what + "mode 3 did not print");
  Check(SeenDialogText.empty(), what + "a dialog came up in mode 3: " + SeenDialogText);
  Check(PrintOptionsRecord.printChoice == kPrintCurrentRecord, what + "the stored choice is lost");
  Check(PrintOptionsRecord.pageNumberOffset == 9, what + "the stored offset is lost");
  Check(PrintDlgRecord.nFromPage == 2 && PrintDlgRecord.nToPage == 4, what + "not pages 2 to 4");
  Check(std::memcmp(header, setup.header, sizeof header) == 0, what + "mode 3 changed the setup");
  if (printed && PrintDlgRecord.hDC) {
    // The driver itself is the oracle: what it grants for 3.
    HDC dc = PrintDlgRecord.hDC;
    int escape = SETCOPYCOUNT, want = 3, granted = 0;
    bool has = ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), 0,
                         nullptr) > 0;
    if (has && ExtEscape(dc, SETCOPYCOUNT, sizeof want, reinterpret_cast<LPCSTR>(&want),
                         sizeof granted, reinterpret_cast<LPSTR>(&granted)) <= 0)
      granted = 0;
    int expected = !collate && has && granted >= 3 ? 1 : 3;
    Check(PrintDlgRecord.nCopies == expected,
          what + "the engine's copies are " + std::to_string(PrintDlgRecord.nCopies) +
              ", want " + std::to_string(expected));
    std::printf("%sSETCOPYCOUNT %s, granted %d for 3, the engine prints %d\n", what.c_str(),
                has ? "supported" : "not supported", granted, int(PrintDlgRecord.nCopies));
  }
  if (printed) EndPrint();
  DisposePageSetup(&setup);
}

// Mode 0: the program printer's default setup, not the file's stored one, and the current
// options; nothing printable gives error 203 and no dialog.
void CheckCommandLine(FileNumber store) {
  FileRecord file = FileWithRecords(store);
  PageSetup setup{};
  InitPageSetup(&setup, true, true);
  SetSetupWord(&setup, kSetupCopiesAt, 4);
  setup.header[kSetupPrintChoiceAt] = kPrintBlankRecord;
  PrintOptionsRecord.printChoice = kPrintCurrentRecord;
  Step = 0;
  SeenDialogText.clear();
  SawPrintDialog = false;
  SetTimer(nullptr, 0, 50, CloseAnyDialog);
  Boolean printed = PrintDialogOnSetup(&file, kPrintFromCommandLine, &setup);
  Check(!printed, "command line: a cancelled dialog printed");
  Check(SawPrintDialog, "command line: the Print dialog did not open");
  Check(SetupWord(&setup, kSetupCopiesAt) == 1, "command line: the file's stored copies were used");
  Check(PrintOptionsRecord.printChoice == kPrintCurrentRecord,
        "command line: the current choice did not stand");
  DisposePageSetup(&setup);

  // Nothing this user may print: the alert, no dialog.
  FileRecord empty{};
  empty.mainFile = empty.settingsStore = empty.settingsWriteStore = store;
  empty.privilegeFlags = kMayPrintRecords;  // no scripts, no field definitions it may see
  InitPageSetup(&setup, true, true);
  PrintOptionsRecord.printChoice = kPrintBrowsedRecords;
  Step = 0;
  SeenDialogText.clear();
  SawPrintDialog = false;
  SetTimer(nullptr, 0, 50, CloseAnyDialog);
  printed = PrintDialogOnSetup(&empty, kPrintFromCommandLine, &setup);
  Check(!printed, "command line, nothing printable: printed");
  Check(!SawPrintDialog, "command line, nothing printable: the Print dialog opened");
  Check(SeenDialogText.find("no records in this file") != std::string::npos,
        "command line, nothing printable: no alert 203 but: " + SeenDialogText);
  Check(PrintOptionsRecord.printChoice == kPrintNothing, "command line: the choice is not 0");
  DisposePageSetup(&setup);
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
  EngineSession engine;
  LocalStore store("print_dialog_test.kpl");
  Check(store.created(), "the test store was not made");
  AddScripts(store.number());
  FileRecord file{};
  file.mainFile = file.settingsStore = store.number();
  file.recordCount = 0;
  file.privilegeFlags = kMaySeeScripts | kMaySeeFieldDefinitions;
  file.hasFields = 1;
  PageSetup setup{};
  InitPageSetup(&setup, true, true);
  setup.header[kSetupPrintChoiceAt] = kPrintCurrentRecord;  // no records any more
  setup.header[kSetupAllPagesAt] = 0;
  std::memcpy(setup.header + kSetupScriptKeyAt, "\x03\x01\x02\x02", 4);  // "Monthly"
  SetSetupWord(&setup, kSetupFromPageAt, 5);
  SetSetupWord(&setup, kSetupToPageAt, 3);
  SetTimer(nullptr, 0, 50, Drive);
  Boolean printed = PrintDialogOnSetup(&file, kPrintWithDialog, &setup);
  Check(!printed, "a cancelled dialog printed");
  DisposePageSetup(&setup);
  CheckNumberPagesFrom(store.number());
  CheckStoredOptions(store.number(), false);
  CheckStoredOptions(store.number(), true);
  CheckCommandLine(store.number());
  CheckPrintSetup();
  for (const std::string& f : Failures) std::printf("FAIL: %s\n", f.c_str());
  std::printf("%s\n", Failures.empty() ? "print dialog behaved" : "print dialog failed");
  return Failures.empty() ? 0 : 1;
}
