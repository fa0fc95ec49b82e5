// PrintReportPage: one page of a text report (headings and their rule, what the last page
// left, the items while they fit, the footer), and the further pages the last item runs to.
#include <algorithm>
#include <cstring>

#include "file_record.h"
#include "print_engine_state.h"
#include "print_job_services.h"
#include "print_pass.h"
#include "report_items.h"
#include "report_services.h"
#include "report_text.h"
#include "shared_text_edit.h"
#include "tb_ports.h"
#include "tb_resources.h"

namespace {

PrintJobState& J = PrintState;

constexpr int16_t kHeadingList = 13;
constexpr int16_t kScriptMissing = 104;
constexpr int16_t kNumberGap = 5;  // between the page number and the right margin

bool ScriptReport() { return J.printChoice == kPrintScript; }

GrafPtr PagePort() { return Report.drawing ? JobPagePort() : nullptr; }

void DrawText(const unsigned char* text, int16_t h, int16_t v, int16_t width) {
  if (GrafPtr port = PagePort()) HTBDrawStringPtr(port, text + 1, text[0], h, v, width, kJustLeft);
}

int16_t TextWidth(const unsigned char* text) {
  GrafPtr port = PagePort();
  return port ? HTBStringWidth(port, text + 1, text[0]) : 0;
}

void UseReportFace(int16_t face) {
  if (GrafPtr port = PagePort()) {
    ML_TextFont(port, Report.font);
    ML_TextSize(port, kReportTextSize);
    ML_TextFace(port, face);
  }
}

void BeginReportPage(FileRecord* file, PageState& state) {
  Report.drawing = J.pageCounter >= J.firstPage;
  // Pages before the first page to print are laid out without a printer page.
  if (Report.drawing && !J.error) {
    J.pageOpen = OpenJobReportPage();
    if (J.pageOpen && file) file->secondaryPort = JobPagePort();
    CheckPrintError(file);
    if (!J.pageOpen) Report.drawing = false;
  }
  if (J.error) return;
  // The record draws only through the block routines: with its drawing on, attaching it to
  // the page or deactivating it would erase its view, the whole page, over the headings.
  QTESetEditDraw(DrawingTextRecord, false);
  // Pages not printed are measured on the printer too (they draw nothing: Report.drawing).
  QTESetPort(DrawingTextRecord, Report.drawing ? PagePort() : JobMeasurePort());
  Report.overflow = false;
  MeasureReportFont();
  UseReportFace(1);
  state.heightPrinted = kReportTop;
  const int16_t base = Report.columnBase;
  const int16_t baseline = int16_t(kReportTop - Report.lineHeight + Report.ascent - 2);
  for (int16_t i = 0; i < 3; ++i) {
    Str255 heading;
    GetIndString(heading, kHeadingList, int16_t(base + i + 1));
    DrawText(heading, Report.columnLeft[base + i], baseline, Report.columnWidth[base + i]);
  }
  if (GrafPtr port = PagePort()) {
    const int16_t rule = int16_t(baseline + Report.descent + 1);
    ML_PenNormal(port);
    ML_MoveTo(port, Report.columnLeft[base], rule);
    ML_LineTo(port, int16_t(Report.page.right - kReportMargin), rule);
  }
  UseReportFace(0);
  const int16_t last = int16_t(base + 2);
  Report.columnWidth[last] =
      int16_t(std::max(0, Report.page.right - kReportMargin - Report.columnLeft[last]));
  QTESetEditDraw(DrawingTextRecord, false);
  QTEDeactivate(DrawingTextRecord);
  if (ReportTextLeft()) SetColumnBlock(Report.columnLeft[last], state.heightPrinted,
                                       Report.columnWidth[last]);
}

void DrawFooter(FileRecord* file) {
  const int16_t baseline = int16_t(Report.page.bottom - Report.lineHeight + Report.ascent);
  Str255 date;
  ReportDateText(file, date);
  DrawText(date, kReportMargin, baseline, TextWidth(date));
  Str255 title;
  ReportFileTitle(file, title);
  Str255 name;
  if (ScriptReport() && ReportScriptName(file, J.scriptKey, name)) {
    Str255 shortName;
    ShortReportScriptName(name, shortName);
    const uint8_t room = uint8_t(255 - title[0]);
    const uint8_t n = uint8_t(std::min<int>(room, 3 + shortName[0]));
    unsigned char joined[258];
    std::memcpy(joined, " - ", 3);
    std::memcpy(joined + 3, shortName + 1, shortName[0]);
    std::memcpy(title + 1 + title[0], joined, n);
    title[0] = uint8_t(title[0] + n);
  }
  const int16_t titleWidth = TextWidth(title);
  DrawText(title, int16_t((Report.page.left + Report.page.right - titleWidth) / 2), baseline,
           titleWidth);
  Str255 number;
  ReportPageNumberText(J.pageNumber, number);
  const int16_t numberWidth = TextWidth(number);
  DrawText(number,
           int16_t(Report.page.right - kReportMargin - kNumberGap - numberWidth), baseline,
           numberWidth);
}

void EndReportPage(FileRecord* file, PageState& state) {
  UseReportFace(0);
  if (Report.drawing) {
    DrawFooter(file);
    if (J.pageOpen) {
      CloseJobPage();
      J.pageOpen = false;
      if (file) file->secondaryPort = nullptr;
      CheckPrintError(file);
    }
  }
  QTESetPort(DrawingTextRecord, nullptr);
  Report.drawing = false;
  if (ScriptReport() && !state.done && J.pageCounter >= J.lastPage) state.done = true;
}

// Page 1: the items start; false ends the report before it prints anything.
bool StartReport(FileRecord* file, PageState& state) {
  if (!ScriptReport()) {
    StartFieldList(file);
    if (!NextReportField(file, state)) state.done = true;
    return true;
  }
  if (!FetchReportScript(file, J.scriptKey)) {
    ReportJobError(kScriptMissing, nullptr);
    SetJobDriverError(kPrintCancelled);
    J.error = kPrintCancelled;
    return false;
  }
  StartScriptSteps(file);
  return true;
}

}  // namespace

void PrintReportPage(FileRecord* file, PageState& state) {
  LoadReportColumns(J.printChoice);
  Report.page = J.pageRect;
  Report.bodyLimit = int16_t(Report.page.bottom - kReportBodySpace);
  if (J.pageCounter == 1) {
    state.done = false;
    if (!StartReport(file, state)) return;
  }
  BeginReportPage(file, state);
  if (J.error) return;
  int16_t sum = 0, maximum = 0;
  DrawBlockPaged(&sum, &maximum);
  if (maximum > 0) state.heightPrinted = int16_t(state.heightPrinted + maximum + 3);
  while (!state.done && state.heightPrinted < Report.bodyLimit && !J.error) {
    if (!ScriptReport()) {
      PrintFieldDefinition(file, state);
      if (!NextReportField(file, state)) state.done = true;
    } else if (!Report.overflow) {
      if (!NextReportStep(file)) {
        state.done = true;
        break;
      }
      PrintScriptStep(file, state);
    } else {
      break;
    }
  }
  EndReportPage(file, state);
  // The last item ran over: its pages follow here, numbered on, within the range.
  while (state.done && ReportTextLeft() && !J.error && J.pageCounter < J.lastPage) {
    Report.overflow = false;
    ++J.pageCounter;
    ++J.pageNumber;
    ++J.sheetCounter;
    BeginReportPage(file, state);
    if (J.error) break;
    sum = maximum = 0;
    DrawBlockPaged(&sum, &maximum);
    EndReportPage(file, state);
  }
}
