// The text reports (field definitions and scripts): their working state for one page and the
// text blocks they lay out in the shared drawing record, a paragraph at a time, drawn in a
// column of the page and deleted again; text that does not fit stays for the next page.
#pragma once

#include <cstdint>

#include "tb_qte.h"
#include "tb_types.h"

struct FileRecord;
struct PageState;

// Columns of COLP/COLW 69: 0-2 the field report's, 3-5 the script report's.
constexpr int kReportColumnCount = 6;
constexpr int16_t kFieldColumnBase = 0, kScriptColumnBase = 3;
// Page geometry in points.
constexpr int16_t kReportTop = 26;          // the first item's top
constexpr int16_t kReportBodySpace = 72;    // no item starts this near the page's bottom
constexpr int16_t kReportMargin = 18;       // the rule and the last column end this far in
constexpr int16_t kReportTextSize = 9;
constexpr int32_t kReportTextEnd = 64000;
// The height a block that ran over gives: past any body limit, so the page ends.
constexpr int16_t kReportOverflowHeight = 20000;

struct ReportState {
  int16_t columnBase;
  int16_t columnLeft[kReportColumnCount];
  int16_t columnWidth[kReportColumnCount];
  int16_t font;
  int16_t ascent, descent, leading;
  int16_t lineHeight;  // ascent + descent + leading + 3
  Boolean overflow;    // the block being laid out did not fit on this page
  Rect block;
  Rect page;           // the printable page in points, origin at its top left
  int16_t bodyLimit;   // page bottom - 72
  Boolean drawing;     // the page is output (at or after the first page to print)
};
extern ReportState Report;

// The column tables of the resource library into the state (false: a table is missing or
// short; the columns are then the delivered ones), with the column base of the report kind.
Boolean LoadReportColumns(uint8_t printChoice);
// The report style's metrics (the default font, plain, 9 points) into the state.
void MeasureReportFont();

// The shared drawing record made ready for a report pass (empty, the page as destination and
// view, the report style, drawing on) and emptied after it.
void BeginReportText(const Rect* page, int16_t font, Boolean standardColours);
void EndReportText();
// The record holds text (left from a page, or laid out and not yet drawn).
Boolean ReportTextLeft();
// The characters the record holds.
int32_t ReportTextLength();

// The block's rectangle: left, top, left + width, page bottom - line height.
void SetColumnBlock(int16_t left, int16_t top, int16_t width);
// One paragraph: "^0" to "^3" replaced by the parameters (nil: empty), any other "^x" dropped.
void AppendReportText(const unsigned char* text, const unsigned char* p0,
                      const unsigned char* p1, const unsigned char* p2,
                      const unsigned char* p3);
void AppendReportLine(const unsigned char* text);
// Text of any length added to the last paragraph (a formula, a list's values).
void AppendReportBytes(const unsigned char* text, int32_t length);
// A string of the resource library as one paragraph, its "&" marks removed.
void AppendReportString(int16_t list, int16_t index);
// The report style with face over the characters start .. end.
void SetReportTextFace(int32_t start, int32_t end, uint8_t face);
// The whole block drawn (when the page is output), its height added to sum and raised into
// maximum, the text deleted. Nothing while the block has run over.
void DrawBlockWhole(int16_t* sum, int16_t* maximum);
// The lines that fit drawn; the rest kept for the next page (overflow, height 20000).
void DrawBlockPaged(int16_t* sum, int16_t* maximum);

// The footer's page number: "-" n "-".
void ReportPageNumberText(int32_t number, Str255 text);
// A script's name in the footer: one longer than 35 characters is cut to 32 and "...".
void ShortReportScriptName(const unsigned char* name, Str255 text);

// One page of the report of PrintState's print choice (4 scripts, 5 field definitions), and
// the pages its last item runs over to.
void PrintReportPage(FileRecord* file, PageState& state);
