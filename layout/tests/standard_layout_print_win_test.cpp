// Under Wine with a printer: the standard layout New Layout builds over fields of every type,
// printed by PrintJob as a blank record with every field framed. The objects are written to
// the output ("field l t r b", "label l t r b name") for standard_layout_print_test.py,
// which finds each label's name in the PDF and the fields' frames in its picture. The job's
// title (what the PDF is named after) comes from TESSORY_PRINT_TITLE; without it, or without
// a printer, the test is skipped.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_globals.h"
#include "default_format.h"
#include "field_editing.h"
#include "layout_services.h"
#include "new_layout_objects.h"
#include "new_layout_scene.h"
#include "open_file_dialog.h"
#include "page_metrics.h"
#include "page_setup.h"
#include "print_engine_state.h"
#include "print_job_records.h"
#include "print_job_run.h"
#include "print_options.h"
#include "printer_resolution.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "tb_window_record.h"

extern PRINTDLGA PrintDlgRecord;

// The platform the print dialog code asks about (the shell sets them at start-up).
Boolean IsWindowsNT = 0, IsWin32s = 0, HasNewShell = 1;

// Define Relationships, which the relationship pop-up's last item opens, may ask for a file
// to relate to: none is chosen here.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

// No field or Size value is being edited while the layout is built.
Boolean DeactivateFieldEditor(FileRecord*, Boolean) { return 1; }

// The job's found set: one record.
namespace {
bool Walked = false;
void SetId(unsigned char* id) { id[0] = 1, id[1] = '1'; }
}  // namespace
Boolean OpenJobRecords(FileRecord*) { return true; }
void CloseJobRecords() {}
Boolean FirstJobRecord(unsigned char* id) {
  SetId(id);
  Walked = true;
  return true;
}
Boolean ResumeJobRecords(const unsigned char*) { return true; }
Boolean NextJobRecord(unsigned char*, int16_t*) { return false; }
int16_t BreakFieldLevel(int16_t) { return 0; }
Boolean ShowJobRecord(const unsigned char*) { return true; }
void EnterJobPageLock() {}
void LeaveJobPageLock() {}

namespace {

class StandardLayoutPrint : public NewLayoutScene {
 protected:
  void SetUp() override {
    NewLayoutScene::SetUp();
    InitSharedTextEdit();
    Renderer = {};
    DrawCursor = nullptr;
    Renderer.editedObjectIndex = -1;
    DrawCursor = reinterpret_cast<RecordCursor*>(&cursorStandIn_);
  }
  void TearDown() override {
    DisposeSharedTextEdit();
    NewLayoutScene::TearDown();
  }
  int cursorStandIn_ = 0;
};

// The printer's device context as the Print dialog leaves it: the default queue.
void* UseDefaultPrinter() {
  char name[256];
  DWORD size = sizeof name;
  if (!GetDefaultPrinterA(name, &size)) return nullptr;
  void* dc = CreateDCA("WINSPOOL", name, nullptr, nullptr);
  if (dc == nullptr) return nullptr;
  PrintDlgRecord = PRINTDLGA{};
  PrintDlgRecord.hDC = static_cast<HDC>(dc);
  PrintDlgRecord.nFromPage = 1;
  PrintDlgRecord.nToPage = 9999;
  PrintDlgRecord.nCopies = 1;
  PrintDeviceContext = dc;
  return dc;
}

TEST_F(StandardLayoutPrint, TheLabelsPrintRightAlignedBeforeTheirFields) {
  char printer[256];
  DWORD size = sizeof printer;
  if (!GetDefaultPrinterA(printer, &size)) GTEST_SKIP() << "no printer installed";
  // Only the script that reads the PDF back (and removes it) prints.
  const char* title = std::getenv("TESSORY_PRINT_TITLE");
  if (title == nullptr) GTEST_SKIP() << "run by standard_layout_print_test.py";
  Define(EveryTypeOfField());
  ShowEmptyLayout();
  InitDefaultFormat(file, true);
  WindowStateOf(file)->gridSpacing = 6;
  const unsigned char kindZero[3] = {2, 1, 0};
  BuildNewLayoutObjects(file, kStandardForm, kindZero);
  for (const LayoutObject& o : Objects()) {
    const Rect& r = o.bounds;
    if (o.objectType == kFieldObject)
      std::printf("field %d %d %d %d\n", r.left, r.top, r.right, r.bottom);
    else if (o.objectType == kTextObject)
      std::printf("label %d %d %d %d %s\n", r.left, r.top, r.right, r.bottom, TextOf(o).c_str());
  }

  static WindowRecord window{};
  window.window = CreateWindowA("STATIC", title,
                                WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
  CurrentWindow = &window;
  void* dc = UseDefaultPrinter();
  ASSERT_NE(dc, nullptr);
  PageMetrics metrics{};
  GetPageMetrics(dc, &metrics);
  ContentStateOf(file)->pageRect = {0, 0, metrics.pageWidth, metrics.pageHeight};
  std::printf("printable %d x %d at %d, %d\n", metrics.pageWidth, metrics.pageHeight,
              metrics.offsetX, metrics.offsetY);
  file->recordCount = 1;
  InitPrintOptions();
  PrintOptionsRecord.printChoice = kPrintBlankRecord;
  PrintOptionsRecord.blankStyle = 2;  // every field framed
  PrintJob(file, kPrintMode);
  EXPECT_EQ(PrintState.error, 0);
  EXPECT_TRUE(Walked);
  DeleteDC(PrintDlgRecord.hDC);
  PrintDlgRecord.hDC = nullptr;
  PrintDeviceContext = nullptr;
  DestroyWindow(static_cast<HWND>(window.window));
  CurrentWindow = nullptr;
}

}  // namespace
