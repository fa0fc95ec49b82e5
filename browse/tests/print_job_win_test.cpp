// Under Wine with a printer: jobs through the job calls. "pages N" prints N pages with a
// line of text on each; "escape" presses Escape in the Print Status dialog after page 1.
// The script print_job_test.py judges what reached the printer. Exit 0 when the calls
// behaved, 1 otherwise, 77 without a printer.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_globals.h"
#include "dialogs.h"
#include "document_tables.h"
#include "print_job.h"
#include "printer_driver.h"
#include "tb_window_record.h"
#include "test_library.h"

namespace {

int Fail(const char* what) {
  std::printf("FAIL: %s\n", what);
  return 1;
}

void DrawPage(GrafPtr port, int page) {
  char text[64];
  std::snprintf(text, sizeof text, "Tessory test page %d", page);
  TextOutA(static_cast<HDC>(port->dc), 72, 72, text, int(std::strlen(text)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: pages N | escape");
  if (!UseResourceLibrary()) return Fail("no resource library");
  ResourceInstance = GetModuleHandleA("ZTRSRC.dll");
  char name[256];
  DWORD size = sizeof name;
  if (!GetDefaultPrinterA(name, &size)) {
    std::printf("no printer installed\n");
    return 77;
  }
  // The document window whose title names the job.
  static WindowRecord record{};
  record.window = CreateWindowA("STATIC", argc > 3 ? argv[3] : "Tessory print test",
                                WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
  CurrentWindow = &record;
  void* dc = CreateDefaultPrinterDeviceContext();
  if (dc == nullptr) return Fail("no device context for the default printer");

  // The paper the device context's settings give, in points, for the script to compare.
  HDC hdc = static_cast<HDC>(dc);
  std::printf("paper %d x %d\n",
              MulDiv(GetDeviceCaps(hdc, PHYSICALWIDTH), 72, GetDeviceCaps(hdc, LOGPIXELSX)),
              MulDiv(GetDeviceCaps(hdc, PHYSICALHEIGHT), 72, GetDeviceCaps(hdc, LOGPIXELSY)));
  bool escape = std::strcmp(argv[1], "escape") == 0;
  int pages = escape ? 3 : std::atoi(argv[2]);
  SetPrintError(0);
  GrafPtr port = OpenPrintJob(dc, nullptr);
  if (port == nullptr || IsPrintAborted()) return Fail("the job did not start");
  if (GetModelessStatusWindow() == nullptr) return Fail("no Print Status dialog");
  for (int page = 1; page <= pages && !IsPrintAborted(); ++page) {
    ShowPrintPage(uint16_t(page));
    OpenPrintPage(port);
    DrawPage(port, page);
    ClosePrintPage(port);
    if (escape && page == 1) {
      HWND status = static_cast<HWND>(GetModelessStatusWindow());
      PostMessageA(status, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageA(status, WM_KEYUP, VK_ESCAPE, 0);
      // The spooler calls the abort procedure while it works; call it as it would.
      if (PrintAbortProc(port->dc, 0)) return Fail("Escape did not stop the abort procedure");
      if (PrintAbortProc(port->dc, -4) != 1 || PrintAbortProc(port->dc, -1) != 0)
        return Fail("the abort procedure's answers to spooler codes");
      OpenPrintPage(port);
      DrawPage(port, 2);
      ClosePrintPage(port);
    }
  }
  bool aborted = IsPrintAborted();
  int32_t status = PrintErrorCode();
  ClosePrintJob(port);
  ClosePrintStatus();
  if (GetModelessStatusWindow() != nullptr) return Fail("the status dialog stayed registered");
  if (escape && !aborted) return Fail("Escape did not abort the job");
  if (!escape && (aborted || status != 0)) return Fail("the job failed");
  std::printf("job done: %s, status %d\n", aborted ? "aborted" : "ended", int(status));
  return 0;
}
