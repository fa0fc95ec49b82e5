/*
 * Lays out report text in the shared drawing record, one column block at a time, and draws it onto
 * the page. BeginReportText prepares the record, SetColumnBlock places it, the append functions
 * add text at the end, and DrawBlockWhole or DrawBlockPaged draws, measures and deletes it. Report
 * carries font, line height, block and overflow flag between these steps, so MeasureReportFont has
 * to run before SetColumnBlock. Text that does not fit stays in the record.
 */
#include "report_text.h"

#include <algorithm>
#include <cstring>

#include "ampersands.h"
#include "print_engine_state.h"
#include "print_job_services.h"
#include "shared_text_edit.h"
#include "tb_fonts.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "tb_text.h"

ReportState Report;

namespace {

constexpr int16_t kColumnsId = 69;
// The delivered tables, for a library without them.
constexpr int16_t kDeliveredLeft[kReportColumnCount] = {18, 148, 248, 18, 77, 248};
constexpr int16_t kDeliveredWidth[kReportColumnCount] = {120, 90, 120, 225, 200, 200};
constexpr unsigned char kReturn = 13;

QTEHandle Te() { return DrawingTextRecord; }

// Six little-endian i16 of a resource; false when it is missing or short.
bool ReadColumnTable(ResType type, int16_t* out) {
  Handle h = ML_GetResource(type, kColumnsId);
  if (h == nullptr) return false;
  // Twelve bytes are needed, two for each column; a longer resource passes and its rest is
  // ignored.
  bool ok = *h != nullptr && GetHandleSize(h) >= Size(2 * kReportColumnCount);
  if (ok) {
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    // Joined byte by byte, so the host's byte order does not matter: 0x94 0x00 gives 148.
    for (int i = 0; i < kReportColumnCount; ++i)
      out[i] = int16_t(uint16_t(p[2 * i] | (p[2 * i + 1] << 8)));
  }
  ML_ReleaseResource(h);
  return ok;
}

QTETextStyle ReportStyle(uint8_t face) {
  QTETextStyle s{};
  s.font = Report.font;
  s.face = face;
  s.size = kReportTextSize;
  s.color = RGBColor{0, 0, 0};
  return s;
}

void InsertAtEnd(const unsigned char* text, int32_t length) {
  if (length <= 0) return;
  QTESetSelect(Te(), kReportTextEnd, kReportTextEnd);
  QTEInsert(Te(), text, length, nullptr);
}

// The insertion point back at the end, in the plain face.
void PlainAtEnd() {
  // An empty range at the very end: the insertion point is restyled, while text kept after an
  // overflow keeps its faces.
  const int32_t end = QTEGetTextLen(Te());
  SetReportTextFace(end, end, 0);
  QTESetSelect(Te(), kReportTextEnd, kReportTextEnd);
}

// The record draws only for a page that is output, into that page's port.
void DrawRecord(const Rect* area) {
  // Pages that are not output are still measured and their text deleted by the callers, so page
  // breaks fall in the same places.
  if (!Report.drawing) return;
  QTESetEditDraw(Te(), true);
  QTEDraw(Te(), area);
  QTESetEditDraw(Te(), false);
}

void AddHeight(int32_t height, int16_t* sum, int16_t* maximum) {
  // Both results stop at 32767 instead of wrapping negative: a sum of 20000 plus a height of 20000
  // gives 32767.
  const int16_t h = int16_t(std::min<int32_t>(height, 32767));
  *sum = int16_t(std::min<int32_t>(int32_t(*sum) + h, 32767));
  *maximum = std::max(*maximum, h);
}

}  // namespace

Boolean LoadReportColumns(uint8_t printChoice) {
  Report.columnBase = printChoice == kPrintFieldDefinitions ? kFieldColumnBase : kScriptColumnBase;
  int16_t left[kReportColumnCount], width[kReportColumnCount];
  bool ok = ReadColumnTable(MakeResType('C', 'O', 'L', 'P'), left) &&
            ReadColumnTable(MakeResType('C', 'O', 'L', 'W'), width);
  // One bad table replaces both, so delivered lefts are not paired with widths from the library.
  if (!ok) {
    std::memcpy(left, kDeliveredLeft, sizeof left);
    std::memcpy(width, kDeliveredWidth, sizeof width);
  }
  std::memcpy(Report.columnLeft, left, sizeof left);
  std::memcpy(Report.columnWidth, width, sizeof width);
  return ok;
}

void MeasureReportFont() {
  int16_t widths[256];
  Report.ascent = Report.descent = Report.leading = 0;
  // On the printer, in points: the screen's measures would space the lines a third wider.
  ML_GetPortFontMeasures(JobMeasurePort(), Report.font, kReportTextSize, 0, &Report.ascent,
                         &Report.descent, &Report.leading, widths);
  Report.lineHeight = int16_t(Report.ascent + Report.descent + Report.leading + 3);
}

void BeginReportText(const Rect* page, int16_t font, Boolean standardColours) {
  QTEHandle te = Te();
  // Stored before the setup is filled, since ReportStyle reads the font from Report.
  Report.font = font;
  QTESetEditDraw(te, false);
  QTESetup setup{};
  setup.rect = *page;
  setup.heightLimit = 8000;
  setup.style = ReportStyle(0);
  setup.alignment = kJustLeft;
  setup.lineSpacing = 0x10000;
  setup.mode = kQTEFixedView;
  QTESetRecord(te, &setup);
  const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
  QTESetInfo(te, 1, &white, 0, Point{0, 0}, Point{0, 0}, false, false);
  QTESetStandardColor(te, standardColours);
  QTESetEditDraw(te, true);
}

void EndReportText() {
  QTESetPort(Te(), nullptr);
  EmptyTextRecord(Te());
  QTESetStandardColor(Te(), false);
  QTESetEditDraw(Te(), true);
}

Boolean ReportTextLeft() { return QTEGetTextLen(Te()) > 0; }

int32_t ReportTextLength() { return QTEGetTextLen(Te()); }

void SetColumnBlock(int16_t left, int16_t top, int16_t width) {
  // With page bottom 700 and line height 15 the block ends at 685. DrawBlockPaged shortens this
  // bottom, so the rectangle has to be set again for the next block.
  Report.block = {left, top, int16_t(left + width), int16_t(Report.page.bottom - Report.lineHeight)};
  QTESetDestRect(Te(), &Report.block);
  QTESetViewRect(Te(), &Report.block);
  QTECalText(Te());
}

void AppendReportText(const unsigned char* text, const unsigned char* p0,
                      const unsigned char* p1, const unsigned char* p2,
                      const unsigned char* p3) {
  if (text == nullptr) return;
  const unsigned char* parameters[4] = {p0, p1, p2, p3};
  const int32_t start = QTEGetTextLen(Te());
  // The return goes in before a paragraph, not after it, so none trails the last one.
  if (start > 0) InsertAtEnd(&kReturn, 1);
  const int32_t length = text[0];
  // from marks the start of literal text not yet inserted. "A^0B^xC" with p0 "Hi" goes in as "A",
  // "Hi", "B", "C". A "^" at the very end is dropped, and the i < length test keeps the look ahead
  // inside the string.
  int32_t from = 1;
  for (int32_t i = 1; i <= length; ++i) {
    if (text[i] != '^') continue;
    InsertAtEnd(text + from, i - from);
    if (i < length && text[i + 1] >= '0' && text[i + 1] <= '3') {
      const unsigned char* p = parameters[text[i + 1] - '0'];
      if (p) InsertAtEnd(p + 1, p[0]);
    }
    ++i;  // the character after "^" goes with it
    from = i + 1;
  }
  if (from <= length) InsertAtEnd(text + from, length + 1 - from);
  // A paragraph is in the report's plain style, whatever the point it was typed at had.
  SetReportTextFace(start, QTEGetTextLen(Te()), 0);
  QTESetSelect(Te(), kReportTextEnd, kReportTextEnd);
}

void AppendReportLine(const unsigned char* text) {
  AppendReportText(text, nullptr, nullptr, nullptr, nullptr);
}

void AppendReportBytes(const unsigned char* text, int32_t length) {
  if (text == nullptr || length <= 0) return;
  const int32_t start = QTEGetTextLen(Te());
  InsertAtEnd(text, length);
  SetReportTextFace(start, QTEGetTextLen(Te()), 0);
  QTESetSelect(Te(), kReportTextEnd, kReportTextEnd);
}

void AppendReportString(int16_t list, int16_t index) {
  Str255 s;
  GetIndString(s, list, index);
  StripAmpersands(s, true);
  const int32_t start = QTEGetTextLen(Te());
  if (start > 0) InsertAtEnd(&kReturn, 1);
  InsertAtEnd(s + 1, s[0]);
  SetReportTextFace(start, QTEGetTextLen(Te()), 0);
  QTESetSelect(Te(), kReportTextEnd, kReportTextEnd);
}

void SetReportTextFace(int32_t start, int32_t end, uint8_t face) {
  // This selection is still in place on return, so the callers put the insertion point back at the
  // end.
  QTESetSelect(Te(), start, end);
  // A face of 0 clears every face bit; another is then added.
  QTETextStyle plain = ReportStyle(0);
  QTESetStyle(Te(), kQTEDoAll, &plain, false);
  if (face != 0) {
    QTETextStyle with = ReportStyle(face);
    QTESetStyle(Te(), kQTEDoFace, &with, false);
  }
}

void DrawBlockWhole(int16_t* sum, int16_t* maximum) {
  if (Report.overflow) return;
  QTECalText(Te());
  DrawRecord(nullptr);
  const int32_t height = QTEGetHeight(Te(), kQTESizeLimit);
  AddHeight(height, sum, maximum);
  QTESetSelect(Te(), 0, kReportTextEnd);
  QTEDelete(Te());
  PlainAtEnd();
}

void DrawBlockPaged(int16_t* sum, int16_t* maximum) {
  if (Report.overflow || !ReportTextLeft()) return;
  // The step leaves out the 3 that MeasureReportFont adds. It must be positive, as it divides the
  // block's height below.
  const int16_t lineStep = int16_t(Report.lineHeight - 3);
  if (lineStep <= 0) return;
  // One line fewer than the space holds. A block from 26 to 685 with a step of 12 gives 659 / 12 =
  // 54, so 53 lines, and the bottom moves to 53 * 12 + 26 - 1 = 661. A block too short for two
  // lines gives 0 and keeps all its text.
  const int32_t fit = std::max<int32_t>(0, (Report.block.bottom - Report.block.top) / lineStep - 1);
  Report.block.bottom = int16_t(fit * lineStep + Report.block.top - 1);
  QTESetViewRect(Te(), &Report.block);
  QTECalText(Te());
  DrawRecord(&Report.block);
  int32_t height;
  if (QTENumLines(Te()) <= fit) {
    height = QTEGetHeight(Te(), kQTESizeLimit);
    QTESetSelect(Te(), 0, kReportTextEnd);
  } else {
    Report.overflow = true;
    QTESetSelect(Te(), 0, QTELineOffset(Te(), fit));
    height = kReportOverflowHeight;
  }
  QTEDelete(Te());
  PlainAtEnd();
  AddHeight(height, sum, maximum);
}

void ReportPageNumberText(int32_t number, Str255 text) {
  Str255 digits;
  NumToString(number, digits);
  // The two extra characters are the hyphens: 12 becomes "-12-", length 4.
  text[0] = uint8_t(digits[0] + 2);
  text[1] = '-';
  std::memcpy(text + 2, digits + 1, digits[0]);
  text[text[0]] = '-';
}

void ShortReportScriptName(const unsigned char* name, Str255 text) {
  constexpr uint8_t kWhole = 35, kCut = 32;
  if (name[0] <= kWhole) {
    std::memcpy(text, name, size_t(name[0]) + 1);
    return;
  }
  // A name of 36 characters comes out as 32 + 3 = 35, so no result is longer than kWhole.
  std::memcpy(text + 1, name + 1, kCut);
  std::memcpy(text + 1 + kCut, "...", 3);
  text[0] = kCut + 3;
}
