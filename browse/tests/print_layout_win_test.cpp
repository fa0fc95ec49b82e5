// Under Wine with a printer: a fixture layout (title header, header, body, sub-summary and a
// footer with the page number) printed by PrintJob for seven sorted records in two groups,
// through the renderer onto the Print dialog's device context. The range, copies and first
// page number come from TESSORY_PRINT ("first last copies offset"); the job's title (what
// the PDF is named after) from TESSORY_PRINT_TITLE. print_layout_test.py judges the PDF.
// Without a printer the test is skipped.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app_globals.h"
#include "fake_report_items.h"
#include "content_areas.h"
#include "content_view.h"
#include "layout_window_state.h"
#include "page_metrics.h"
#include "page_setup.h"
#include "print_engine_state.h"
#include "print_job_records.h"
#include "print_job_run.h"
#include "print_job_services.h"
#include "print_options.h"
#include "preview_mode.h"
#include "preview_state.h"
#include "printer_driver.h"
#include "printer_resolution.h"
#include "renderer_fixture.h"
#include "tb_fonts.h"
#include "tb_window_record.h"

extern PRINTDLGA PrintDlgRecord;

// The platform the print dialog code asks about (the shell sets them at start-up).
Boolean IsWindowsNT = 0, IsWin32s = 0, HasNewShell = 1;

// The found set the job walks: seven records, sorted in two groups (1-3 and 4-7) of the
// sort's only field, which the sub-summary breaks on.
namespace {
const char* const kIds[] = {"1", "2", "3", "4", "5", "6", "7"};
int kRecords = 7;  // Preview's test walks many more
int NextRecord = 0;
int PageLocks = 0;
int FirstCalls = 0, ResumeCalls = 0, Steps = 0;
uint32_t PrintJobWord = 0;  // the file's printJob word as the job's first record is asked for
std::string ManyId(int n) { return std::to_string(n + 1); }

void SetId(unsigned char* id, const char* text) {
  id[0] = uint8_t(std::strlen(text));
  std::memcpy(id + 1, text, id[0]);
}
}  // namespace

Boolean OpenJobRecords(FileRecord*) { return true; }
void CloseJobRecords() {}
Boolean FirstJobRecord(unsigned char* id) {
  ++FirstCalls;
  PrintJobWord = PrintState.file != nullptr ? PrintState.file->printJob : 0;
  SetId(id, kRecords == 7 ? kIds[0] : ManyId(0).c_str());
  NextRecord = 1;
  return true;
}
Boolean ResumeJobRecords(const unsigned char* id) {
  ++ResumeCalls;
  NextRecord = std::atoi(std::string(reinterpret_cast<const char*>(id + 1), id[0]).c_str());
  return NextRecord >= 1 && NextRecord <= kRecords;
}
Boolean NextJobRecord(unsigned char* id, int16_t* breakLevel) {
  if (NextRecord >= kRecords) return false;
  ++Steps;
  *breakLevel = NextRecord == 3 ? 1 : 2;  // the group changes after record 3
  SetId(id, kRecords == 7 ? kIds[NextRecord] : ManyId(NextRecord).c_str());
  ++NextRecord;
  return true;
}
int16_t BreakFieldLevel(int16_t partIndex) { return partIndex == 3 ? 1 : 0; }
Boolean ShowJobRecord(const unsigned char*) { return true; }
void EnterJobPageLock() { ++PageLocks; }
void LeaveJobPageLock() { --PageLocks; }

namespace {

using namespace renderer_test;

class PrintLayoutTest : public RendererFixture {};

// The printer's device context as the Print dialog leaves it: the queue TESSORY_PRINTER names,
// else the default. (Made by name: with the prefix at Windows 95, Wine's PrintDlgA with
// PD_RETURNDEFAULT fails inside comdlg32.)
void* UseDefaultPrinter(int first, int last, int copies) {
  char name[256];
  DWORD size = sizeof name;
  if (const char* chosen = std::getenv("TESSORY_PRINTER"))
    lstrcpynA(name, chosen, sizeof name);
  else if (!GetDefaultPrinterA(name, &size))
    return nullptr;
  void* dc = CreateDCA("WINSPOOL", name, nullptr, nullptr);
  if (dc == nullptr) return nullptr;
  PrintDlgRecord = PRINTDLGA{};
  PrintDlgRecord.hDC = static_cast<HDC>(dc);
  PrintDlgRecord.nFromPage = WORD(first);
  PrintDlgRecord.nToPage = WORD(last);
  PrintDlgRecord.nCopies = WORD(copies);
  PrintDeviceContext = dc;
  return dc;
}

// The PDF queue takes PostScript passed through on every platform's path (Windows 95's
// technology answer and escape, NT's escape): the renderer's element 17 is set for the
// printer, never for Preview's pages, which go to the screen.
TEST_F(PrintLayoutTest, PostScriptPassThroughForThePrinterOnly) {
  char printer[256];
  DWORD size = sizeof printer;
  if (!GetDefaultPrinterA(printer, &size)) GTEST_SKIP() << "no printer installed";
  UseLayout({Text({36, 20, 336, 44}, 1)}, 100);
  ContentStateOf(file_)->pageRect = {0, 0, 612, 792};
  file_->recordCount = 1;
  ASSERT_NE(UseDefaultPrinter(1, 9999, 1), nullptr);
  InitPrintOptions();
  PrintState = PrintJobState{};
  PrintState.mode = kPrintMode;
  ASSERT_TRUE(PreparePrintJob(file_));
  const DWORD version = GetVersion();
  std::printf("Windows %s %d.%d: element 17 %s\n", (version & 0x80000000u) ? "9x" : "NT",
              int(LOBYTE(LOWORD(version))), int(HIBYTE(LOWORD(version))),
              HasDrawOption(&LayoutDrawOptions, kDrawContainerFlag17) ? "on" : "off");
  EXPECT_TRUE(HasDrawOption(&LayoutDrawOptions, kDrawContainerFlag17));
  EXPECT_TRUE(HasDrawOption(&LayoutDrawOptions, kDrawPrinting));
  EXPECT_TRUE(HasDrawOption(&LayoutDrawOptions, kDrawNoCulling));
  PrintState = PrintJobState{};
  PrintState.mode = kCountPagesMode;
  PrintState.countOnly = true;
  ASSERT_TRUE(PreparePrintJob(file_));
  EXPECT_FALSE(HasDrawOption(&LayoutDrawOptions, kDrawContainerFlag17)) << "Preview: the screen";
  DeleteDC(PrintDlgRecord.hDC);
  PrintDlgRecord.hDC = nullptr;
  PrintDeviceContext = nullptr;
}

TEST_F(PrintLayoutTest, SevenSortedRecordsPrintThroughTheLayout) {
  char printer[256];
  DWORD size = sizeof printer;
  if (!GetDefaultPrinterA(printer, &size)) GTEST_SKIP() << "no printer installed";
  int first = 1, last = 9999, copies = 1, offset = 0;
  if (const char* range = std::getenv("TESSORY_PRINT"))
    std::sscanf(range, "%d %d %d %d", &first, &last, &copies, &offset);
  const char* title = std::getenv("TESSORY_PRINT_TITLE");

  // Title header 0-60, header 60-100, body 100-350, trailing sub-summary 350-380, footer
  // 380-420 (print_layout_test.py's model has the same numbers).
  LayoutObject report = Text({36, 20, 336, 44}, 1);
  LayoutObject continued = Text({36, 70, 336, 90}, 2);
  LayoutObject record = Text({36, 110, 336, 130}, 3, kTextHasMergeFields);
  LayoutObject name = Field({36, 140, 336, 160}, 1);
  LayoutObject total = Text({36, 355, 336, 375}, 4);
  LayoutObject page = Text({36, 390, 336, 410}, 5, kTextHasMergeFields);
  objecttext::SetObjectText(report.dataKey, "Customer List");
  objecttext::SetObjectText(continued.dataKey, "Customers continued");
  objecttext::SetObjectText(record.dataKey, "Record @@");
  objecttext::SetObjectText(total.dataKey, "Group total");
  objecttext::SetObjectText(page.dataKey, "Page ##");
  fakes::SetStoredValue(file_, Key(1), 1, "Ada Lovelace");
  std::vector<LayoutObject> objects = {report, continued, record, name, total, page};
  const ColorValue white = {0xFF, 0xFF, 0xFF, 0};
  UseLayout(objects, std::vector<TestPart>{{kPartTitleHeader, 60, kTransparentPattern, white, {0}},
                                           {kPartHeader, 40, kTransparentPattern, white, {1}},
                                           {kPartBody, 250, kTransparentPattern, white, {2, 3}},
                                           {kPartTrailingSubSummary, 30, kTransparentPattern, white, {4}},
                                           {kPartFooter, 40, kTransparentPattern, white, {5}}});
  TextFormat format = {};
  format.size = 12;
  format.flags = kAlignLeft;
  for (LayoutObject* o : {&report, &continued, &record, &total, &page})
    ASSERT_TRUE(StoreTextStyle(o, format));
  file_->recordCount = kRecords;
  file_->sortState = kSorted;

  // The job's window and the Print dialog's result.
  static WindowRecord window{};
  window.window = CreateWindowA("STATIC", title ? title : "Tessory layout print", WS_OVERLAPPEDWINDOW,
                                0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  CurrentWindow = &window;
  void* dc = UseDefaultPrinter(first, last, copies);
  ASSERT_NE(dc, nullptr);
  PageMetrics metrics{};
  GetPageMetrics(dc, &metrics);
  ContentStateOf(file_)->pageRect = {0, 0, metrics.pageWidth, metrics.pageHeight};
  std::printf("printable %d x %d at %d, %d\n", metrics.pageWidth, metrics.pageHeight,
              metrics.offsetX, metrics.offsetY);
  InitPrintOptions();
  PrintOptionsRecord.printChoice = kPrintBrowsedRecords;
  PrintOptionsRecord.pageNumberOffset = offset;

  PrintJobWord = 0;
  PrintJob(file_, kPrintMode);
  EXPECT_EQ(PrintState.error, 0);
  EXPECT_EQ(PrintJobWord, uint32_t(kPrintMode)) << "set while the job prints";
  EXPECT_EQ(file_->printJob, 0u) << "and clear after";
  EXPECT_EQ(PageLocks, 0) << "every page's lock released";
  EXPECT_EQ(file_->zoom, 100) << "the window's zoom back";
  std::printf("pages laid out %d, title-footer %d\n", int(PrintState.pageCounter - 1),
              int(PrintState.plan.entries[3][1].partIndex));
  DestroyWindow(static_cast<HWND>(window.window));
  CurrentWindow = nullptr;
}

// A wrapped text object of the body printed for one record: the engine breaks its lines by
// the printer's widths and spaces them by the font's height in points, which
// print_layout_test.py reads back from the PDF (lines as wide as the box lets them be).
TEST_F(PrintLayoutTest, WrappedTextPrintsAtItsWidth) {
  char printer[256];
  DWORD size = sizeof printer;
  if (!GetDefaultPrinterA(printer, &size)) GTEST_SKIP() << "no printer installed";
  const char* title = std::getenv("TESSORY_PRINT_TITLE");
  LayoutObject wrapped = Text({36, 20, 236, 700}, 6, kTextWraps);
  std::string words;
  for (int i = 1; i <= 60; ++i) words += (i > 1 ? " " : "") + std::string(i % 3 ? "word" : "longer") + std::to_string(i);
  objecttext::SetObjectText(wrapped.dataKey, words.c_str());
  const ColorValue white = {0xFF, 0xFF, 0xFF, 0};
  UseLayout({wrapped}, std::vector<TestPart>{{kPartBody, 720, kTransparentPattern, white, {0}}});
  TextFormat format = {};
  format.size = 12;
  format.flags = kAlignLeft;
  ASSERT_TRUE(StoreTextStyle(&wrapped, format));
  kRecords = 1;
  file_->recordCount = 1;
  file_->sortState = kUnsorted;

  static WindowRecord window{};
  window.window = CreateWindowA("STATIC", title ? title : "Tessory wrapped text", WS_OVERLAPPEDWINDOW,
                                0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  CurrentWindow = &window;
  void* dc = UseDefaultPrinter(1, 9999, 1);
  ASSERT_NE(dc, nullptr);
  PageMetrics metrics{};
  GetPageMetrics(dc, &metrics);
  ContentStateOf(file_)->pageRect = {0, 0, metrics.pageWidth, metrics.pageHeight};
  std::printf("printable %d x %d at %d, %d\n", metrics.pageWidth, metrics.pageHeight,
              metrics.offsetX, metrics.offsetY);
  InitPrintOptions();
  PrintOptionsRecord.printChoice = kPrintBrowsedRecords;
  PrintJob(file_, kPrintMode);
  EXPECT_EQ(PrintState.error, 0);
  DestroyWindow(static_cast<HWND>(window.window));
  CurrentWindow = nullptr;
  kRecords = 7;
}

// The field-definition report of three fields, the last with a formula longer than a page,
// printed by PrintJob in points on the Print dialog's printer: print_layout_test.py reads the
// columns, the headings, the page carried over and the footers back from the PDF.
TEST_F(PrintLayoutTest, FieldReportPrintsInColumns) {
  char printer[256];
  DWORD size = sizeof printer;
  if (!GetDefaultPrinterA(printer, &size)) GTEST_SKIP() << "no printer installed";
  const char* title = std::getenv("TESSORY_PRINT_TITLE");
  UseLayout({Text({36, 20, 336, 44}, 1)}, 100);
  std::vector<std::string> formula;
  for (int i = 1; i <= 80; ++i) formula.push_back("Formula line " + std::to_string(i));
  fakes::ResetReportFakes();
  fakes::SetReportItems({{"Customer", "Text", {"Indexed"}},
                         {"Amount", "Number", {"Auto-enter 0"}},
                         {"Total", "Calculation", formula}});
  Str255 arial = {5, 'A', 'r', 'i', 'a', 'l'};
  int16_t font = 0;
  GetFNum(arial, &font);
  fakes::ReportServices().font = font;
  fakes::ReportServices().title = "Report Fixture";

  static WindowRecord window{};
  window.window = CreateWindowA("STATIC", title ? title : "Tessory field report",
                                WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                nullptr);
  CurrentWindow = &window;
  int first = 1, last = 9999;
  if (const char* range = std::getenv("TESSORY_PRINT")) std::sscanf(range, "%d %d", &first, &last);
  void* dc = UseDefaultPrinter(first, last, 1);
  ASSERT_NE(dc, nullptr);
  PageMetrics metrics{};
  GetPageMetrics(dc, &metrics);
  ContentStateOf(file_)->pageRect = {0, 0, metrics.pageWidth, metrics.pageHeight};
  std::printf("printable %d x %d at %d, %d\n", metrics.pageWidth, metrics.pageHeight,
              metrics.offsetX, metrics.offsetY);
  // The page margins a window lays out with, from the printer's page as the setup keeps it.
  PageSetup setup{};
  PageGeometry geometry{};
  ComputePageMetrics(&setup, dc, &geometry);
  DisposePageSetup(&setup);
  ContentStateOf(file_)->paperRect = geometry.paperRect;
  Rect margins{};
  GetPageMargins(file_, &margins, true);
  std::printf("margins %d %d %d %d\n", margins.left, margins.top, margins.right, margins.bottom);
  InitPrintOptions();
  PrintOptionsRecord.printChoice = kPrintFieldDefinitions;

  PrintJob(file_, kPrintMode);
  EXPECT_EQ(PrintState.error, 0);
  std::printf("report pages %d\n", int(PrintState.pageCounter - 1));
  DestroyWindow(static_cast<HWND>(window.window));
  CurrentWindow = nullptr;
}

// Scrolling Preview moves what the window shows and leaves only the strip it uncovered to be
// painted, in each direction (the window's own update rectangle, read back).
TEST_F(PrintLayoutTest, ScrollPreviewLeavesOnlyTheUncoveredStrip) {
  HWND hwnd = CreateWindowA("STATIC", "Tessory preview scroll", WS_POPUP | WS_VISIBLE, 20, 20,
                            400, 300, nullptr, nullptr, nullptr, nullptr);
  if (hwnd == nullptr && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
    GTEST_SKIP() << "no display";
  ASSERT_NE(hwnd, nullptr);
  UpdateWindow(hwnd);
  static WindowRecord window{};
  window.window = hwnd;
  HDC dc = GetDC(hwnd);
  Rect client = {0, 0, 400, 300};
  ASSERT_TRUE(ML_OpenPort(&window.port, dc, kScreenPortKind, &client));
  FileRecord* savedFile = CurrentFile;
  WindowRecord* savedWindow = file_->window;
  file_->window = &window;
  file_->focusArea = 0;
  ContentViewOf(file_)->contentRect = {0, 40, 400, 300};
  struct Row {
    const char* what;
    int16_t dh, dv;
    RECT strip;
  };
  const Row rows[] = {{"down 20", 0, 20, {0, 280, 400, 300}},
                      {"up 30", 0, -30, {0, 40, 400, 70}},
                      {"right 50", 50, 0, {350, 40, 400, 300}}};
  for (const Row& row : rows) {
    ValidateRect(hwnd, nullptr);
    ScrollPreview(file_, row.dh, row.dv);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE)) << row.what << ": nothing to paint";
    EXPECT_EQ(update.left, row.strip.left) << row.what;
    EXPECT_EQ(update.top, row.strip.top) << row.what;
    EXPECT_EQ(update.right, row.strip.right) << row.what;
    EXPECT_EQ(update.bottom, row.strip.bottom) << row.what;
  }
  file_->window = savedWindow;
  CurrentFile = savedFile;
  CurrentPort = nullptr;
  ML_ClosePort(&window.port);
  ReleaseDC(hwnd, dc);
  DestroyWindow(hwnd);
}

// Preview over 200 records, one body a page: page 40 counts 40 pages in one request; page 60
// then resumes from the snapshot (no new first record, pages 1-40 not laid out again, the
// walk goes on from the record after the last one counted).
TEST_F(PrintLayoutTest, PreviewResumesFromTheSnapshot) {
  LayoutObject record = Text({36, 110, 336, 130}, 3, kTextHasMergeFields);
  LayoutObject page = Text({36, 690, 336, 710}, 5, kTextHasMergeFields);
  objecttext::SetObjectText(record.dataKey, "Record @@");
  objecttext::SetObjectText(page.dataKey, "Page ##");
  const ColorValue white = {0xFF, 0xFF, 0xFF, 0};
  UseLayout({record, page}, std::vector<TestPart>{{kPartHeader, 100, kTransparentPattern, white, {}},
                                                  {kPartBody, 580, kTransparentPattern, white, {0}},
                                                  {kPartFooter, 40, kTransparentPattern, white, {1}}});
  kRecords = 200;
  file_->recordCount = kRecords;
  file_->sortState = kUnsorted;
  file_->settingsWriteStore = store_->number();
  file_->passwordKey = 0x5EED;
  ContentStateOf(file_)->pageRect = {0, 0, 612, 792};
  ContentStateOf(file_)->paperRect = {0, 0, 612, 792};
  InitPrintOptions();
  ResetPreviewPages(file_);
  FirstCalls = ResumeCalls = Steps = 0;
  // The window's port, as Preview focuses it for the job.
  GrafPort port;
  Rect bounds = {0, 0, 612, 792};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  CurrentPort = &port;

  int32_t wanted = 40;
  GoToPreviewPage(&wanted, file_);
  PreviewState* preview = PreviewStateOf(file_);
  EXPECT_EQ(preview->pagesKnown, 40);
  EXPECT_EQ(wanted, 40);
  EXPECT_TRUE(preview->flags & kPreviewSnapshotStored);
  EXPECT_FALSE(preview->flags & (kPreviewComplete | kPreviewInvalid));
  EXPECT_EQ(FirstCalls, 1);
  EXPECT_EQ(PrintJobWord, uint32_t(kCountPagesMode)) << "set while the pages are counted";
  EXPECT_EQ(file_->printJob, 0u) << "and clear after";
  const int stepsTo40 = Steps;

  wanted = 60;
  GoToPreviewPage(&wanted, file_);
  EXPECT_EQ(preview->pagesKnown, 60);
  EXPECT_EQ(wanted, 60);
  EXPECT_EQ(FirstCalls, 1) << "pages 1-40 are not laid out again";
  EXPECT_EQ(ResumeCalls, 1);
  EXPECT_EQ(Steps - stepsTo40, 20) << "the walk goes on from page 41's record";
  EXPECT_EQ(PreviewPageCount(file_, false), 61) << "one more is offered while incomplete";

  CurrentPort = nullptr;
  ML_ClosePort(&port);
  ResetPreviewPages(file_);
  EXPECT_EQ(PreviewStateOf(file_)->pagesKnown, 0);
  kRecords = 7;
}

}  // namespace
