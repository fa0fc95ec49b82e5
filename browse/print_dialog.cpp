/*
 * Runs the Windows print dialog on a page setup, or skips it for stored and script printing, and
 * leaves a device context and copy count for the job. PrintDialogOnSetup loads the options and
 * fills PrintDlgRecord; while the dialog is up, PrintDialogHook keeps the added controls in step
 * with the chosen item and writes them to PrintOptionsRecord on OK. The dialog's lists and
 * selections live in file-level variables, so one dialog can run at a time. After a true result
 * OpenDialogPrintJob opens the port from the same record.
 */
#include "print_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "app_globals.h"
#include "cursor_stack.h"
#include "devmode_fields.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "file_record.h"
#include "page_metrics.h"
#include "pending_services.h"
#include "print_dialog_record.h"
#include "print_dialog_services.h"
#include "print_job.h"
#include "print_options.h"
#include "printer_resolution.h"
#include "printer_settings.h"
#include "resolution_adjustment.h"
#include "tb_memory.h"
#include "tb_resources.h"

extern PRINTDLGA PrintDlgRecord;  // print_dialog_record.cpp

GrafPtr PrintPort = nullptr;

namespace {

constexpr int kChoiceList = 1137, kSecondList = 1138, kFromPage = 1152, kToPage = 1153;
constexpr int kNumberFrom = 1155, kUpdateLinks = 1042, kCollate = 1041, kAllPages = 1056,
              kPageRange = 1058, kSelection = 1057;
constexpr uint16_t kChoiceStrings = 10036;  // 10036-10040 in list order
constexpr uint16_t kBlankStyleStrings = 2018;
constexpr int16_t kAllScriptsList = 13, kAllScriptsItem = 17;
constexpr uint16_t kHelpPrint95 = 0xF002, kHelpPrint = 0xF000;
constexpr ErrorNumber kNothingToPrint = 203, kCannotAccessPrintOptions = 2009,
                      kNoPrinterPort = 2010;
constexpr int kItemText = 50;
constexpr int16_t kMaxScripts = 256;

// Made anew by each PrintDialogOnSetup and owned by this code. It outlives that call only when the
// result is true, for OpenDialogPrintJob to use, until DisposePrintJobRecord frees it.
Handle PrintJobRecord = nullptr;
FileRecord* DialogFile = nullptr;
// One block per row of the choice list. The list holds the handles as item data, and
// FreeDialogState frees them.
HGLOBAL ItemBlocks[5];
char (*ScriptItems)[kItemText] = nullptr;
// SelectedScript is a row of the second list: 0 is the row for all scripts, and row n stands for
// ScriptItems[n - 1]. BlankStyleIndex counts from 0, while the stored blankStyle counts from 1 and
// uses 0 for no blank record.
int16_t ScriptItemCount = 0, SelectedScript = 0, BlankStyleIndex = 0;
Boolean StoredCollate = false;

bool ChoiceAvailable(uint8_t choice) {
  const PrintOptions& o = PrintOptionsRecord;
  switch (choice) {
    case kPrintScript:
      return o.scriptsAvailable;
    case kPrintFieldDefinitions:
      return o.fieldDefinitionsAvailable;
    default:
      return o.recordsAvailable;
  }
}

uint8_t ListedChoice(HWND dialog) {
  return PrintChoiceForIndex(int32_t(SendDlgItemMessageA(dialog, kChoiceList, CB_GETCURSEL, 0, 0)));
}

// Reached from the start of the dialog, from OK and Cancel, and after PrintDlgA fails. The
// pointers are cleared, so a second call finds nothing to free.
void FreeDialogState() {
  for (HGLOBAL& block : ItemBlocks) {
    if (block) GlobalFree(block);
    block = nullptr;
  }
  delete[] ScriptItems;
  ScriptItems = nullptr;
  ScriptItemCount = 0;
}

void FillSecondList(HWND dialog, uint8_t choice) {
  HWND list = GetDlgItem(dialog, kSecondList);
  // The list serves both blank styles and scripts, so it is emptied for each choice; for other
  // choices it stays empty and hidden.
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  char text[256];
  if (choice == kPrintBlankRecord) {
    for (uint16_t i = 0; i < 3; ++i) {
      ML_LoadString(nullptr, uint16_t(kBlankStyleStrings + i), text, kItemText);
      SendMessageA(list, CB_ADDSTRING, 0, LPARAM(text));
    }
    SendMessageA(list, CB_SETCURSEL, WPARAM(BlankStyleIndex), 0);
  } else if (choice == kPrintScript) {
    Str255 all;
    ML_GetIndString(nullptr, all, kAllScriptsList, kAllScriptsItem, nullptr);
    // The length-prefixed string is cut to 49 characters, which leaves the last of the 50 bytes
    // for the closing zero.
    int n = all[0] < kItemText - 1 ? all[0] : kItemText - 1;
    std::memcpy(text, all + 1, size_t(n));
    text[n] = 0;
    SendMessageA(list, CB_ADDSTRING, 0, LPARAM(text));
    for (int16_t i = 0; i < ScriptItemCount; ++i)
      SendMessageA(list, CB_ADDSTRING, 0, LPARAM(ScriptItems[i]));
    SendMessageA(list, CB_SETCURSEL, WPARAM(SelectedScript), 0);
  }
  bool shown = choice == kPrintBlankRecord || choice == kPrintScript;
  ShowWindow(list, shown ? SW_SHOW : SW_HIDE);
  EnableWindow(list, ChoiceAvailable(choice));
}

bool LinksAllowed(uint8_t choice) {
  return CanUpdateOleLinks(DialogFile, choice == kPrintCurrentRecord);
}

void SetLinksBox(HWND dialog, uint8_t choice, bool always) {
  HWND box = GetDlgItem(dialog, kUpdateLinks);
  bool allowed = LinksAllowed(choice);
  // While the box's enabled state does not change, the user's own check mark is kept. Only the
  // first call, with always set, or a change of state puts the stored option back.
  if (!always && bool(IsWindowEnabled(box)) == allowed) return;
  EnableWindow(box, allowed);
  CheckDlgButton(dialog, kUpdateLinks,
                 allowed && PrintOptionsRecord.updateLinks ? BST_CHECKED : BST_UNCHECKED);
}

// OK is the default for an available choice, Cancel (OK disabled) for another.
void SetDefaultButton(HWND dialog, uint8_t choice) {
  bool available = ChoiceAvailable(choice);
  HWND ok = GetDlgItem(dialog, IDOK), cancel = GetDlgItem(dialog, IDCANCEL);
  // Whether OK is enabled also tells which button is the default now, so OK must not be enabled or
  // disabled anywhere else.
  int current = IsWindowEnabled(ok) ? IDOK : IDCANCEL, wanted = available ? IDOK : IDCANCEL;
  if (current != wanted) {
    EnableWindow(ok, TRUE);
    SendMessageA(current == IDOK ? ok : cancel, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessageA(dialog, DM_SETDEFID, WPARAM(wanted), 0);
    SendMessageA(wanted == IDOK ? ok : cancel, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  EnableWindow(ok, available);
}

void FillChoiceList(HWND dialog) {
  HWND list = GetDlgItem(dialog, kChoiceList);
  for (int i = 0; i < 5; ++i) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1 + kItemText);
    if (block == nullptr) continue;
    char* p = static_cast<char*>(GlobalLock(block));
    // The first byte marks a choice that cannot be printed, and the text follows from the second;
    // DrawChoiceItem reads the same layout. The mark is set once, as availability does not change
    // while the dialog is up.
    p[0] = ChoiceAvailable(PrintChoiceForIndex(i)) ? 0 : 1;
    ML_LoadString(nullptr, uint16_t(kChoiceStrings + i), p + 1, kItemText);
    GlobalUnlock(block);
    ItemBlocks[i] = block;
    SendMessageA(list, CB_ADDSTRING, 0, LPARAM(block));
  }
  SendMessageA(list, CB_SETCURSEL, WPARAM(IndexForPrintChoice(PrintOptionsRecord.printChoice)), 0);
}

void DrawChoiceItem(const DRAWITEMSTRUCT* item) {
  HGLOBAL block = reinterpret_cast<HGLOBAL>(item->itemData);
  const char* p = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (p == nullptr) return;
  bool disabled = p[0] != 0, selected = (item->itemState & ODS_SELECTED) != 0;
  COLORREF text = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  COLORREF back = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  // A selected row that is unavailable gets the highlight background but keeps its grey text, so
  // it can be picked and still shows as disabled.
  if (selected && !disabled) text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  HBRUSH brush = CreateSolidBrush(back);
  FillRect(item->hDC, &item->rcItem, brush);
  DeleteObject(brush);
  COLORREF oldText = SetTextColor(item->hDC, text), oldBack = SetBkColor(item->hDC, back);
  int oldMode = SetBkMode(item->hDC, OPAQUE);
  RECT r = item->rcItem;
  DrawTextA(item->hDC, p + 1, -1, &r, DT_SINGLELINE | DT_VCENTER);
  // The device context belongs to the list, so its colours and mode are put back as they were
  // found.
  SetTextColor(item->hDC, oldText);
  SetBkColor(item->hDC, oldBack);
  SetBkMode(item->hDC, oldMode);
  GlobalUnlock(block);
}

void InitPrintDialog(HWND dialog) {
  FreeDialogState();
  ScriptItems = new char[kMaxScripts][kItemText];
  int16_t marked = -1;
  ScriptItemCount = ScriptPopupItems(DialogFile, PrintOptionsRecord.scriptKey, ScriptItems,
                                     kMaxScripts, &marked);
  // Script items start at row 1, below the row for all scripts: a marked item 2 selects row 3, and
  // no marked item selects row 0.
  SelectedScript = PrintOptionsRecord.allScripts || marked < 0 ? 0 : int16_t(marked + 1);
  BlankStyleIndex = PrintOptionsRecord.blankStyle > 0 ? PrintOptionsRecord.blankStyle - 1 : 0;
  FillChoiceList(dialog);
  CentreDialog(dialog, 0);
  SetDlgItemInt(dialog, kFromPage, PrintDlgRecord.nFromPage, FALSE);
  SetDlgItemInt(dialog, kToPage, PrintDlgRecord.nToPage, FALSE);
  // The option is an offset added to page numbers, so 0 is shown as 1; ConfirmPrintDialog takes
  // the 1 off again.
  SetDlgItemInt(dialog, kNumberFrom, UINT(PrintOptionsRecord.pageNumberOffset + 1), FALSE);
  uint8_t choice = PrintOptionsRecord.printChoice;
  // The box must be set without comparing states at this point, as its state from the template
  // says nothing about the stored option.
  SetLinksBox(dialog, choice, true);
  ShowWindow(GetDlgItem(dialog, kSelection), SW_HIDE);
  FillSecondList(dialog, choice);
  SetDefaultButton(dialog, choice);
  // Posted rather than sent, so the radio button's command is handled only after the dialog has
  // finished initializing.
  PostMessageA(dialog, WM_COMMAND, (PrintDlgRecord.Flags & PD_PAGENUMS) ? kPageRange : kAllPages, 0);
  if (IsWindowsNT) CheckDlgButton(dialog, kCollate, StoredCollate ? BST_CHECKED : BST_UNCHECKED);
}

// False (the dialog stays up, the entry selected) for a first page number outside 1..32767.
bool ConfirmPrintDialog(HWND dialog) {
  BOOL read = FALSE;
  UINT start = GetDlgItemInt(dialog, kNumberFrom, &read, FALSE);
  // This test comes before the first assignment, so a refused OK changes none of the options and
  // the lists stay allocated for the open dialog.
  if (!read || !PageNumberStartIsValid(int32_t(start))) {
    MessageBeep(MB_OK);
    HWND entry = GetDlgItem(dialog, kNumberFrom);
    SetFocus(entry);
    SendMessageA(entry, EM_SETSEL, 0, -1);
    return false;
  }
  PrintOptions& o = PrintOptionsRecord;
  o.pageNumberOffset = int32_t(start) - 1;
  o.printChoice = ListedChoice(dialog);
  if (o.printChoice == kPrintBlankRecord) {
    o.blankStyle = uint8_t(BlankStyleIndex + 1);
  } else {
    o.blankStyle = 0;
    if (o.printChoice == kPrintScript) {
      // Row 0 clears the key. Other rows lose the 1 that was added for it, so row 3 asks for
      // script item 2.
      if (SelectedScript <= 0)
        std::memset(o.scriptKey, 0, sizeof o.scriptKey);
      else
        ScriptForMenuItem(DialogFile, int16_t(SelectedScript - 1), o.scriptKey);
      o.allScripts = o.scriptKey[0] == 0;
    }
  }
  // A disabled box shows unchecked whatever the option is, so it is not read and the stored option
  // survives.
  if (IsWindowEnabled(GetDlgItem(dialog, kUpdateLinks)))
    o.updateLinks = IsDlgButtonChecked(dialog, kUpdateLinks) == BST_CHECKED;
  PrintDlgRecord.nFromPage = WORD(GetDlgItemInt(dialog, kFromPage, nullptr, FALSE));
  PrintDlgRecord.nToPage = WORD(GetDlgItemInt(dialog, kToPage, nullptr, FALSE));
  FreeDialogState();
  return true;
}

// A result of 0 passes the message on to the common dialog's own handling, and a nonzero one ends
// it in the hook. That is how a refused OK keeps the dialog open: ConfirmPrintDialog answers
// false, the hook returns 1, and the common dialog never sees the button.
UINT_PTR CALLBACK PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Arrives while the owner-drawn list is being created, before WM_INITDIALOG, so nothing set up
    // by InitPrintDialog can be used. The screen's device context serves only to measure the font.
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
      if (font == nullptr) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
      HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
      HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRICA tm;
      GetTextMetricsA(dc, &tm);
      SelectObject(dc, old);
      DeleteDC(dc);
      UINT height = UINT(tm.tmAscent) + 2;
      // Rounded up to an even height: an ascent of 13 gives 15 and then 16, while 14 gives 16 and
      // stays.
      m->itemHeight = height + (height & 1);
      return 1;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != kChoiceList) return 0;
      // Windows sends item -1 for a list without a row to draw; there is no block behind it.
      if (item->itemID == UINT(-1)) return 1;
      if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        DrawChoiceItem(item);
        return 1;
      }
      return 0;
    }
    case WM_INITDIALOG:
      InitPrintDialog(dialog);
      return 0;
    case WM_COMMAND: {
      int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == kChoiceList && code == CBN_SELCHANGE) {
        // The second list, the links box and the default button all depend on the choice, so each
        // is brought up to date when it changes.
        uint8_t choice = ListedChoice(dialog);
        FillSecondList(dialog, choice);
        SetLinksBox(dialog, choice, false);
        SetDefaultButton(dialog, choice);
        return 1;
      }
      if (id == kSecondList && code == CBN_SELCHANGE) {
        int16_t selected = int16_t(SendDlgItemMessageA(dialog, kSecondList, CB_GETCURSEL, 0, 0));
        // Both kinds of row come from the same list, so the current choice decides which variable
        // keeps the selection.
        if (ListedChoice(dialog) == kPrintBlankRecord)
          BlankStyleIndex = selected;
        else
          SelectedScript = selected;
        return 1;
      }
      if (id == IDOK) return ConfirmPrintDialog(dialog) ? 0 : 1;
      if (id == IDCANCEL) FreeDialogState();
      return 0;
    }
    default:
      return 0;
  }
}

void PrepareRecord(PageSetup* setup) {
  PrinterBlocks blocks{nullptr, nullptr};
  PreparePrinterSettings(setup->deviceData, &blocks, false);
  SetPrintDlgBlocks(&blocks);
  FreePrinterBlocks(&blocks);
}

// The number is kept twice, in the dialog record and in the printer's device data; the second is
// written only when that block is sound.
void SetCopies(PageSetup* setup, int16_t copies) {
  PrintDlgRecord.nCopies = WORD(copies);
  if (DevModeHandleIsSound(setup->deviceData))
    SetDevModeWord(*setup->deviceData, kDevModeCopiesAt, uint16_t(copies));
}

void StoredRange(const PageSetup* setup) {
  PrintDlgRecord.nMinPage = 1;
  // All pages is expressed as the full range, so code that reads only the from and to pages still
  // prints everything.
  if (setup->header[kSetupAllPagesAt]) {
    PrintDlgRecord.nFromPage = 1;
    PrintDlgRecord.nToPage = kLastPrintablePage;
  } else {
    PrintDlgRecord.nFromPage = WORD(SetupWord(setup, kSetupFromPageAt));
    PrintDlgRecord.nToPage = WORD(SetupWord(setup, kSetupToPageAt));
  }
}

}  // namespace

void* PrintDialogDeviceContext() { return PrintDlgRecord.hDC; }

// A true result leaves the frame window disabled, PrintDeviceContext set and the job record
// allocated, all for the job that follows. On false the job record is disposed of. The help
// context and the printer blocks are released either way.
Boolean PrintDialogOnSetup(FileRecord* file, int16_t mode, PageSetup* setup) {
  PrintOptions& o = PrintOptionsRecord;
  DialogFile = file;
  o.scriptsAvailable = CanPrintScripts(file);
  if (PrintJobRecord) DisposeHandle(PrintJobRecord);
  PrintJobRecord = NewHandleClear(120);
  PointMappingForced = false;
  bool hasRecords = file != nullptr && file->recordCount > 0;
  o.fieldDefinitionsAvailable =
      file != nullptr && (file->privilegeFlags & kMaySeeFieldDefinitions) && file->hasFields;
  if (mode == kPrintFromCommandLine) {
    // The setup passed in is replaced by an initial one and LoadPrintOptions is not called, so the
    // print choice already in the options is the one that counts.
    DisposePageSetup(setup);
    InitPageSetup(setup, true, true);
    o.recordsAvailable = true;
    bool stands = (o.printChoice != kPrintScript && o.printChoice != kPrintFieldDefinitions &&
                   file != nullptr && (file->privilegeFlags & kMayPrintRecords) && hasRecords) ||
                  o.fieldDefinitionsAvailable || o.scriptsAvailable;
    if (!stands) o.printChoice = kPrintNothing;
  } else {
    o.recordsAvailable = hasRecords;
    LoadPrintOptions(file, setup);
  }
  Boolean result = false, pushed = false;
  // Taken before the dialog, because without one this stored value is all there is to decide on
  // collating.
  Boolean collate = setup->header[kSetupCollateAt] != 0;
  if (o.printChoice == kPrintNothing) {
    ShowErrorAlert(kNothingToPrint);
  } else {
    bool withDialog = mode != kPrintStored && !ScriptStepWithoutDialog();
    SetCopies(setup, SetupWord(setup, kSetupCopiesAt));
    PrepareRecord(setup);
    StoredRange(setup);
    o.updateLinks = setup->deviceHead[kDeviceUpdateLinksAt] != 0;
    BOOL ok;
    if (withDialog) {
      PushHelpContext(HasNewShell ? kHelpPrint95 : kHelpPrint);
      pushed = true;
      SetCursorKind(kArrowCursor);
      PrintDlgRecord.hwndOwner = GetFocus();
      PageRange range = {PrintDlgRecord.nFromPage, PrintDlgRecord.nToPage,
                         PrintDlgRecord.nMinPage, PrintDlgRecord.nMaxPage};
      // PrintDlgA fails when the from or to page lies outside the minimum and maximum, so stored
      // values are put in order before the call.
      ValidatePageRange(&range);
      PrintDlgRecord.nFromPage = WORD(range.from);
      PrintDlgRecord.nToPage = WORD(range.to);
      PrintDlgRecord.nMinPage = WORD(range.minPage);
      PrintDlgRecord.nMaxPage = WORD(range.maxPage);
      // Only these three flags follow the setup; the others keep what the record holds.
      // PD_PAGENUMS is the reverse of the stored all-pages byte.
      DWORD flags = PrintDlgRecord.Flags & ~DWORD(PD_COLLATE | PD_PRINTTOFILE | PD_PAGENUMS);
      if (collate) flags |= PD_COLLATE;
      if (setup->header[kSetupPrintToFileAt]) flags |= PD_PRINTTOFILE;
      if (!setup->header[kSetupAllPagesAt]) flags |= PD_PAGENUMS;
      PrintDlgRecord.Flags = flags;
      StoredCollate = collate;
      PrintDlgRecord.lpfnPrintHook = PrintDialogHook;
      PrintDlgRecord.lpfnSetupHook = nullptr;
      PrintDlgRecord.hInstance = static_cast<HINSTANCE>(ResourceInstance);
      PrintDlgRecord.lpPrintTemplateName = HasNewShell ? "PRINT95DLG" : "NEWPRINTDLG";
      ok = PrintDlgA(&PrintDlgRecord);
      if (!ok) {
        // The hook frees the lists on OK and Cancel; this covers a dialog that never came up or
        // ended in another way.
        FreeDialogState();
        DWORD error = CommDlgExtendedError();
        // An error of 0 means that the user cancelled, which needs no alert.
        if (error != 0 && error != PDERR_NODEFAULTPRN) ShowErrorAlert(kCannotAccessPrintOptions);
      }
    } else {
      // Without a dialog nothing returns a device context, so one is made from the same stored
      // printer settings.
      PrinterBlocks blocks{nullptr, nullptr};
      PreparePrinterSettings(setup->deviceData, &blocks, false);
      PrintDlgRecord.hDC = static_cast<HDC>(CreatePrinterDCFromBlocks(&blocks));
      FreePrinterBlocks(&blocks);
      ok = true;
    }
    if (ok) {
      HDC dc = PrintDlgRecord.hDC;
      if (dc == nullptr) {
        ShowErrorAlert(kNoPrinterPort);
      } else {
        result = true;
        PrintDeviceContext = dc;
        if (HWND focus = GetFocus()) UpdateWindow(focus);
        if (FrameWindow) EnableWindow(static_cast<HWND>(FrameWindow), FALSE);
        // The user may have picked another printer, so its device data must be in the setup before
        // the copies are read from there below.
        if (withDialog && TakePrintDlgDevMode(&setup->deviceData))
          AdjustPrinterResolution(setup->deviceData, dc, file);
        // Copies: the driver makes uncollated ones when it grants them.
        Handle devMode = SoundDevMode(setup);
        int32_t nCopies = PrintDlgRecord.nCopies;
        // The count can come back in either place. With 1 in the device data and 3 in nCopies, the
        // 3 is copied over; with 3 in the device data, it stays and nCopies is not used.
        if (devMode && DevModeWord(*devMode, kDevModeCopiesAt) == 1)
          SetDevModeWord(*devMode, kDevModeCopiesAt, uint16_t(nCopies));
        Boolean collated = withDialog ? (PrintDlgRecord.Flags & PD_COLLATE) != 0 : collate;
        int escape = SETCOPYCOUNT;
        bool hasCopyCount = ExtEscape(dc, QUERYESCSUPPORT, sizeof escape,
                                      reinterpret_cast<LPCSTR>(&escape), 0, nullptr) > 0;
        int granted = 0;
        // Collated copies are not asked of the driver, since it would repeat each page in turn.
        // The granted count stays 0 when the driver is not asked or the escape fails.
        if (!collated && hasCopyCount) {
          int wanted = devMode ? DevModeWord(*devMode, kDevModeCopiesAt) : nCopies;
          if (ExtEscape(dc, SETCOPYCOUNT, sizeof wanted, reinterpret_cast<LPCSTR>(&wanted),
                        sizeof granted, reinterpret_cast<LPSTR>(&granted)) <= 0)
            granted = 0;
        }
        // From this line the record's count is the one meant for the engine. The number the user
        // chose lives on in the local nCopies, and that is the one saved below.
        PrintDlgRecord.nCopies =
            WORD(EngineCopies(nCopies, collated, hasCopyCount, granted));
        if (mode == kPrintWithDialog) {
          SavePrintOptions(setup, (PrintDlgRecord.Flags & PD_COLLATE) != 0,
                           (PrintDlgRecord.Flags & PD_PRINTTOFILE) != 0,
                           (PrintDlgRecord.Flags & PD_PAGENUMS) == 0, nCopies);
          // The range is stored as the dialog left it, before all pages widens the record to 1
          // through the last printable page; the other order would lose the entered pages.
          SetSetupWord(setup, kSetupFromPageAt, int16_t(PrintDlgRecord.nFromPage));
          SetSetupWord(setup, kSetupToPageAt, int16_t(PrintDlgRecord.nToPage));
          if (setup->header[kSetupAllPagesAt]) {
            PrintDlgRecord.nFromPage = 1;
            PrintDlgRecord.nToPage = kLastPrintablePage;
          }
          PageGeometry geometry;
          ComputePageMetrics(setup, dc, &geometry);
        }
      }
    }
  }
  // Popped only when the dialog branch pushed it, or a context set by other code would be removed.
  if (pushed) PopHelpContext();
  if (!result) DisposePrintJobRecord();
  FreePrintDlgBlocks();
  DialogFile = nullptr;
  return result;
}

// Needs a true result from PrintDialogOnSetup first, as it uses the device context and job record
// that call left behind. PrintPort is null when the job could not be opened.
void OpenDialogPrintJob(Boolean* opened) {
  PrintPort = OpenPrintJob(PrintDlgRecord.hDC, PrintJobRecord);
  *opened = PrintPort != nullptr;
}

void DisposePrintJobRecord() {
  if (PrintJobRecord) DisposeHandle(PrintJobRecord);
  PrintJobRecord = nullptr;
}
