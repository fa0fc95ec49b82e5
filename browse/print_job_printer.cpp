// The job's printer (Windows): the document and pages of the Print dialog's job, its errors
// and the user's Cancel, the status dialog, the range and copies of the dialog's record, the
// PostScript check, and the print engine's messages.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "app_globals.h"
#include "dialogs.h"
#include "error_alerts.h"
#include "file_record.h"
#include "postscript_check.h"
#include "print_dialog.h"
#include "print_engine_state.h"
#include "print_job.h"
#include "print_job_services.h"
#include "printer_driver.h"
#include "tb_types.h"

// Range, copies and device context are all read from this record. JobDC falls back on its hDC
// while PrintPort is still null, so PrinterTakesPostScript can ask the driver before there is a
// job port.
extern PRINTDLGA PrintDlgRecord;  // print_dialog_record.cpp

namespace {
constexpr int16_t kPrintMessages = 238;
constexpr int16_t kMessageAlert = 9999;

// A printer page is open on the job's port.
Boolean PageOpen = false;

HDC JobDC() { return PrintPort ? static_cast<HDC>(PrintPort->dc) : PrintDlgRecord.hDC; }
}  // namespace

// The error is zeroed first, so a code left by an earlier job cannot be taken for this one's. A
// job that started but is already marked aborted also counts as not opened.
Boolean OpenJobDocument() {
  SetPrintError(0);
  Boolean opened = false;
  OpenDialogPrintJob(&opened);
  return opened && !IsPrintAborted();
}

void CloseJobDocument() {
  PageOpen = false;
  // After the first close PrintPort is null, so a second call does no more than reset PageOpen.
  if (PrintPort == nullptr) return;
  ClosePrintJob(PrintPort);
  PrintPort = nullptr;
  PrintDlgRecord.hDC = nullptr;  // deleted with the job
}

Boolean OpenJobPage() {
  if (PrintPort == nullptr) return false;
  OpenPrintPage(PrintPort);
  PageOpen = true;
  return true;
}

void CloseJobPage() {
  PageOpen = false;
  if (PrintPort) ClosePrintPage(PrintPort);
}

Boolean OpenJobReportPage() {
  if (PrintPort == nullptr) return false;
  HDC hdc = static_cast<HDC>(PrintPort->dc);
  const int r = StartPage(hdc);
  if (r <= 0) {
    // A StartPage result of 0 is stored as -1, because a stored 0 would read as no error.
    SetPrintError(r < 0 ? r : -1);
    return false;
  }
  // The reports are laid out in points on every printer.
  SetPrintMapping(PrintPort->dc);
  const int across = GetDeviceCaps(hdc, LOGPIXELSX), down = GetDeviceCaps(hdc, LOGPIXELSY);
  // Pixels become points: 4800 pixels at 600 per inch give 4800 * 72 / 600 = 576. A resolution of
  // 0 is replaced by 72, one point per pixel, since MulDiv cannot divide by zero.
  Rect page = {0, 0, int16_t(MulDiv(GetDeviceCaps(hdc, HORZRES), 72, across > 0 ? across : 72)),
               int16_t(MulDiv(GetDeviceCaps(hdc, VERTRES), 72, down > 0 ? down : 72))};
  ML_OpenPort(PrintPort, PrintPort->dc, kPrintingPortKind, &page);
  PageOpen = true;
  return true;
}

GrafPort* JobPagePort() { return PageOpen ? PrintPort : nullptr; }

GrafPort* JobMeasurePort() {
  if (PageOpen || PrintPort == nullptr || PrintPort->dc == nullptr) return JobPagePort();
  // Measured as the report's pages draw: in points.
  SetPrintMapping(PrintPort->dc);
  return PrintPort;
}

int16_t JobDriverError() { return int16_t(PrintErrorCode()); }

void SetJobDriverError(int16_t code) { SetPrintError(code); }

Boolean JobAbortRequested() { return IsPrintAborted(); }

// Capped before the cast, which would otherwise wrap: page 65536 would show as 0.
void ShowJobPage(int32_t page) { ShowPrintPage(uint16_t(page > 65535 ? 65535 : page)); }

void EndJobStatus() { ClosePrintStatus(); }

void ReportJobError(int16_t error, const char* parameter) {
  if (parameter) {
    Str255 text;
    size_t n = std::strlen(parameter);
    // The first byte of a Str255 is its length, so a longer parameter is cut to 255 characters.
    if (n > 255) n = 255;
    text[0] = uint8_t(n);
    std::memcpy(text + 1, parameter, n);
    ParamText(text, nullptr, nullptr, nullptr);
  }
  ShowErrorAlert(error);
}

void ShowPrintMessage(int16_t item) {
  if (FrameWindow) EnableWindow(static_cast<HWND>(FrameWindow), TRUE);
  SetAlertTextFromList(kPrintMessages, item);
  RunAlertDialog(kMessageAlert, kStopAlert);
  // Only a printing job gets the frame disabled again after the alert; a counting run leaves it
  // enabled.
  if (FrameWindow && !PrintState.countOnly) EnableWindow(static_cast<HWND>(FrameWindow), FALSE);
}

// Zero stands for not given: a range of 0 to 0 becomes 1 to 9999, and 0 copies become 1.
void JobPrintRange(int32_t* firstPage, int32_t* lastPage, int16_t* copies) {
  *firstPage = PrintDlgRecord.nFromPage ? PrintDlgRecord.nFromPage : 1;
  *lastPage = PrintDlgRecord.nToPage ? PrintDlgRecord.nToPage : 9999;
  *copies = int16_t(PrintDlgRecord.nCopies ? PrintDlgRecord.nCopies : 1);
}

Boolean PrinterTakesPostScript() {
  HDC dc = JobDC();
  if (dc == nullptr) return false;
  // One answer buffer on every path, the comparison bounded by it.
  char technology[kTechnologyBufferSize] = {};
  auto supports = [dc](int escape) {
    return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape),
                  nullptr) > 0;
  };
  const DWORD version = GetVersion();
  // GetVersion leaves the top bit clear on Windows NT. With it set, a major version below 4 means
  // Win32s, otherwise the Windows 95 family.
  const bool windowsNT = !(version & 0x80000000u);
  const bool win32s = !windowsNT && LOBYTE(LOWORD(version)) < 4;
  if (windowsNT) return supports(POSTSCRIPT_PASSTHROUGH);
  if (win32s) {
    if (!supports(GETTECHNOLOGY)) return false;
    if (Escape(dc, GETTECHNOLOGY, 0, nullptr, technology) <= 0) return false;
    technology[kTechnologyBufferSize - 1] = 0;
    return TechnologyIsPostScript(technology, kTechnologyBufferSize);
  }
  // The driver is offered one byte less than the buffer holds, so the terminator set below never
  // overwrites part of its answer.
  if (ExtEscape(dc, GETTECHNOLOGY, 0, nullptr, kTechnologyBufferSize - 1, technology) <= 0)
    return false;
  technology[kTechnologyBufferSize - 1] = 0;
  if (!TechnologyIsPostScript(technology, kTechnologyBufferSize)) return false;
  return supports(PASSTHROUGH);
}
