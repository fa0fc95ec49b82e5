// The job's calls to the spooler and GDI, and the Print Status dialog.
#include "print_job.h"

#include <windows.h>

#include <cstring>

#include "app_globals.h"
#include "dialogs.h"
#include "document_tables.h"
#include "port_stack.h"
#include "printer_driver.h"
#include "printer_resolution.h"
#include "tb_memory.h"
#include "tb_window_record.h"

// cbSize is filled from this size, five 4-byte fields, so a build with other packing or pointers
// stops here.
static_assert(sizeof(DOCINFOA) == 20, "DOCINFOA as the i686 spooler takes it");

namespace {

constexpr int kDocumentItem = 1088;
constexpr int kPageItem = 1089;
constexpr int kTitleMax = 255;

// Set by Cancel, a failed start or a failed EndPage, and cleared only when the next job opens.
Boolean PrintAborted = false;
HWND PrintStatusDialog = nullptr;
// Set once EndPage has been called; without it ClosePrintJob abandons the document.
Boolean PageEnded = false;
// Negative is a failure. Positive values, such as a successful EndPage result, are read as 0 by
// PrintErrorCode.
int32_t PrintError = 0;
// StartDocA succeeded and neither EndDoc nor AbortDoc has been called since.
Boolean DocumentOpen = false;
GrafPtr PortBeforeJob = nullptr;
char JobTitle[kTitleMax + 1];

HWND CurrentWindowHandle() {
  return CurrentWindow != nullptr ? static_cast<HWND>(CurrentWindow->window) : nullptr;
}

void CurrentWindowTitle(char* title) {
  title[0] = 0;
  if (HWND w = CurrentWindowHandle()) GetWindowTextA(w, title, kTitleMax + 1);
}

// Cancel only raises the flag; the window stays until ClosePrintStatus, and the job stops where
// the flag is next tested.
INT_PTR CALLBACK PrintStatusDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CentreDialog(dialog, 0);
      char title[kTitleMax + 1];
      CurrentWindowTitle(title);
      SetDlgItemTextA(dialog, kDocumentItem, title);
      SetDlgItemInt(dialog, kPageItem, 1, FALSE);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) {
        PrintAborted = true;
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// With code 0 this pumps waiting messages, which lets a click on Cancel reach the status dialog
// during printing; false then tells GDI to stop. Of the other codes only SP_OUTOFDISK continues
// the job.
int PrintAbortProc(void*, int code) {
  if (code != 0) return code == SP_OUTOFDISK;  // the spooler waits for disk space
  MSG msg;
  while (!PrintAborted && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // IsDialogMessageA has already dispatched what it accepts, so translating it again would
    // handle the key twice.
    if (PrintStatusDialog != nullptr && IsDialogMessageA(PrintStatusDialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return !PrintAborted;
}

namespace {
BOOL CALLBACK SpoolerAbortProc(HDC dc, int code) { return PrintAbortProc(dc, code); }
}  // namespace

// Returns nil only when the port cannot be allocated, and then dc is still the caller's. If the
// document fails to start, the port is returned all the same with the abort flag set, so callers
// test IsPrintAborted and still call ClosePrintJob, which deletes dc.
GrafPtr OpenPrintJob(void* dc, Handle) {
  GrafPtr port = reinterpret_cast<GrafPtr>(NewPtrClear(sizeof(GrafPort)));
  if (port == nullptr) return nullptr;
  port->dc = dc;
  port->kind = kPrintingPortKind;
  CurrentWindowTitle(JobTitle);

  SetModelessStatusWindow(nullptr);
  PageEnded = false;
  DocumentOpen = false;
  // Taken before the printing port becomes current, for ClosePrintJob to restore.
  GetCurrentPort(&PortBeforeJob);
  SetCurrentPort(port);
  PrintAborted = false;

  PrintStatusDialog =
      CreateDialogParamA(static_cast<HINSTANCE>(ResourceInstance), "AbortDlg",
                         CurrentWindowHandle(), PrintStatusDialogProc, 0);
  if (PrintStatusDialog != nullptr) {
    SetModelessStatusWindow(PrintStatusDialog);
    ShowWindow(PrintStatusDialog, SW_SHOW);
    UpdateWindow(PrintStatusDialog);
  }

  DOCINFOA info{};
  info.cbSize = sizeof info;
  info.lpszDocName = JobTitle;
  HDC hdc = static_cast<HDC>(dc);
  // The abort procedure must be in place before StartDocA, and its failure skips that call.
  // DocumentOpen then stays false, so closing calls neither EndDoc nor AbortDoc.
  if (SetAbortProc(hdc, SpoolerAbortProc) < 0 || StartDocA(hdc, &info) <= 0) {
    PrintAborted = true;
    ClosePrintStatus();
  } else {
    DocumentOpen = true;
  }
  return port;
}

void OpenPrintPage(GrafPtr port) {
  HDC hdc = static_cast<HDC>(port->dc);
  StartPage(hdc);
  int16_t vertical, horizontal;
  Rect page = {0, 0, int16_t(GetDeviceCaps(hdc, HORZRES)), int16_t(GetDeviceCaps(hdc, VERTRES))};
  if (!DeviceResolution(&vertical, &horizontal, port->dc) || PointMappingForced) {
    SetPrintMapping(port->dc);
    // Device dots become points, 72 to the inch: 4800 dots at 600 dpi give 4800 * 72 / 600 = 576.
    page.right = int16_t(MulDiv(page.right, 72, horizontal));
    page.bottom = int16_t(MulDiv(page.bottom, 72, vertical));
  }
  ML_OpenPort(port, port->dc, kPrintingPortKind, &page);
}

// The port is closed in every case, but EndPage is skipped after an error or abort. A failing
// EndPage also aborts the job, so later pages are not ended.
void ClosePrintPage(GrafPtr port) {
  ML_ClosePort(port);
  if (PrintErrorCode() != 0 || PrintAborted) return;
  int32_t r = EndPage(static_cast<HDC>(port->dc));
  PrintError = r;
  PageEnded = true;
  if (r < 0) {
    PrintAborted = true;
    PrintError = MapSpoolerError(r);
  }
}

// EndPage is not called and PageEnded is not set, so a job whose pages were all skipped is
// abandoned. The 1 reads as no error.
void SkipPrintPage(GrafPtr port) {
  ML_ClosePort(port);
  PrintError = 1;
}

// UpdateWindow paints the new number at once, without waiting for the message loop.
void ShowPrintPage(uint16_t page) {
  if (PrintStatusDialog == nullptr || !IsWindow(PrintStatusDialog)) return;
  char title[kTitleMax + 1];
  CurrentWindowTitle(title);
  SetDlgItemTextA(PrintStatusDialog, kDocumentItem, title);
  SetDlgItemInt(PrintStatusDialog, kPageItem, page, FALSE);
  UpdateWindow(PrintStatusDialog);
  SetModelessStatusWindow(PrintStatusDialog);
}

// Takes ownership of the port and its device context; neither may be used afterwards. The status
// dialog is left to ClosePrintStatus.
void ClosePrintJob(GrafPtr port) {
  if (port == nullptr) return;
  HDC hdc = static_cast<HDC>(port->dc);
  if (DocumentOpen) {
    // A job without pages, or one cancelled or failed after it started, is abandoned, so
    // that nothing is left in the spooler.
    if (PrintErrorCode() == 0 && !PrintAborted && PageEnded)
      EndDoc(hdc);
    else
      AbortDoc(hdc);
    DocumentOpen = false;
  }
  PageEnded = false;
  if (HWND w = CurrentWindowHandle()) InvalidateRect(w, nullptr, TRUE);
  // A port that someone else has made current since is left alone.
  if (CurrentPort == port) SetCurrentPort(PortBeforeJob);
  PortBeforeJob = nullptr;
  // Cleared so that the global does not keep a deleted device context.
  if (PrintDeviceContext == port->dc) PrintDeviceContext = nullptr;
  DeleteDC(hdc);
  DisposePtr(reinterpret_cast<Ptr>(port));
}

Boolean IsPrintAborted() { return PrintAborted; }

int32_t PrintErrorCode() { return PrintError <= 0 ? PrintError : 0; }

void SetPrintError(int32_t code) { PrintError = code; }

void ClosePrintStatus() {
  // The frame is enabled before the dialog is destroyed; otherwise Windows could activate another
  // program's window.
  if (FrameWindow != nullptr) EnableWindow(static_cast<HWND>(FrameWindow), TRUE);
  if (PrintStatusDialog != nullptr && IsWindow(PrintStatusDialog))
    DestroyWindow(PrintStatusDialog);
  PrintStatusDialog = nullptr;
  SetModelessStatusWindow(nullptr);
}
