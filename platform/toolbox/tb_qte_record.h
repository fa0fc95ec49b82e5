// Inside the styled-text engine: the record, its runs and its lines. Shared by the
// tb_qte_*.cpp files only.
#pragma once

#include <cstdint>
#include <vector>

#include "tb_qte.h"

namespace tb::qte {

struct StyleRun {
  int32_t start;
  QTETextStyle style;
};

struct Line {
  int32_t start, end;    // characters [start, end), the paragraph's 13 included
  int32_t top;           // from the top of the text block
  int16_t height, ascent;
  int16_t width;         // of the visible characters, indents not counted
  int16_t left;          // of the line's first character, from the destination's left
  int32_t paragraph;
  int16_t extra;         // justification pixels spread over the line's blanks
  int16_t blanks;
};

struct Measures {  // of one style
  int16_t ascent, descent, leading;
  const int16_t* widths;  // 256 entries, owned by the width-table cache
};

}  // namespace tb::qte

struct QTERecord {
  Handle text = nullptr;  // the characters, exactly length bytes
  int32_t length = 0;
  std::vector<tb::qte::StyleRun> runs;    // at least one; the first at 0; no two alike in a row
  std::vector<ParaStyle> paragraphs;      // one per paragraph (text split after each 13)
  std::vector<tb::qte::Line> lines;
  bool linesValid = false;
  QTETextStyle nullStyle{};  // style the next typed character takes at an empty selection
  bool nullStyleSet = false;
  Rect dest{}, view{};
  int16_t heightLimit = 32767;
  int16_t baseBottom = 0, baseRight = 0;  // the view as loaded: growing never shrinks below
  int16_t verticalAlignment = 0;
  int16_t expand = kQTEFixedView;
  int32_t selStart = 0, selEnd = 0;
  int32_t anchor = 0;  // the end that stays while a selection is extended
  bool editing = false, active = false;
  bool calcAlways = true, draw = true, smartQuotes = false, standardColor = false;
  bool caretShown = false;
  uint32_t caretTime = 0;
  uint32_t lastClickTime = 0;
  Point lastClick{};
  Point origin{};
  GrafPtr port = nullptr;
  QTEProcs procs{};
  void* owner = nullptr;
  Fixed (*zoom)(Fixed) = nullptr;
  int16_t pattern = 1, kind = 0;
  RGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
  Point insetTopLeft{}, insetBottomRight{};
  bool scrollBar = false;
};

namespace tb::qte {

// tb_qte.cpp
void ReportError(QTERecord* te, int16_t code);
bool Colour();
// The text's bytes (the handle's master pointer may move after any allocation).
inline const unsigned char* Text(const QTERecord* te) {
  return te->text ? reinterpret_cast<const unsigned char*>(*te->text) : nullptr;
}

// tb_qte_layout.cpp
// Of a style as the record measures it: on its port's device for a printing port, else at
// the screen.
Measures MeasuresOf(const QTERecord* te, const QTETextStyle& style);
void ForgetWidthTables();
void TrimWidthTables();
void SetWidthTableCount(int16_t count);
void Layout(QTERecord* te);          // recomputes the lines now
void Changed(QTERecord* te);         // lines after an edit: now, or at QTECalText
int32_t TextHeight(const QTERecord* te);
int32_t BlockTop(const QTERecord* te);  // port v of the first line's top
int32_t LineOf(const QTERecord* te, int32_t offset);
int32_t RunAt(const QTERecord* te, int32_t offset);  // index of the run holding offset
int32_t ParagraphOf(const QTERecord* te, int32_t offset);
int32_t ParagraphStart(const QTERecord* te, int32_t paragraph);
// Pixels from the line's left to the character at offset (within the line).
int32_t XInLine(const QTERecord* te, const Line& line, int32_t offset);
// x of every character of the line from its left, and one past the last.
void CharPlaces(const QTERecord* te, const Line& line, std::vector<int32_t>* xs);
int32_t OffsetInLine(const QTERecord* te, const Line& line, int32_t x);
int16_t TabStopAfter(const ParaStyle& para, int32_t x, int32_t lineLeft);

// tb_qte_scrap.cpp
bool ReadStyleScrap(Handle scrap, int32_t textLength, std::vector<StyleRun>* runs);
bool ReadParaScrap(Handle scrap, const unsigned char* text, int32_t textLength,
                   std::vector<ParaStyle>* paragraphs);
void NormaliseRuns(std::vector<StyleRun>* runs, int32_t length);
void FillRunMeasures(const QTERecord* te, QTEStyleRun* run, const QTETextStyle& style);

// tb_qte_draw.cpp
void Redraw(QTERecord* te);  // the view now, when drawing is on and a port is set
void ShowCaret(QTERecord* te, bool on);

}  // namespace tb::qte
