// Measuring and line breaking: width tables per style, word-wrapped lines with their
// heights, indents, tabs, spacing and alignment, and the geometry queries over them.
//
// A paragraph's lines break after the last blank or tab that fits (blanks at a line's
// end hang past the right edge); a word longer than the line breaks between characters.
// Line height = ascent + descent + leading of the tallest style on the line, times the
// paragraph's spacing in lines (or the spacing itself in points, pixels, inches or
// centimetres); space above goes over the paragraph's first line, space below under its
// last. Tab stops are measured from the destination's left; past the last stop tabs go
// to the next multiple of 36 pixels.
#include <algorithm>
#include <cstring>
#include <list>

#include "tb_fonts.h"
#include "tb_port_seam.h"
#include "tb_qte_record.h"

namespace tb::qte {
namespace {

constexpr int32_t kDefaultTabInterval = 36;

struct WidthTable {
  QTETextStyle style;
  int32_t device;  // the measuring device's key (tb_port_seam.h), 0 for the screen
  Measures measures;
  int16_t widths[256];
};

int16_t gTableCount = 128;

std::list<WidthTable>& Tables() {
  static std::list<WidthTable> tables;
  return tables;
}

int32_t FixedToPixels(Fixed f) { return (f + 0x8000) >> 16; }

// A spacing value in pixels; lines are counted in the natural height.
int32_t SpacingPixels(Fixed value, uint8_t unit, int32_t natural) {
  switch (unit) {
    case kUnitLines:
      return int32_t((int64_t(natural) * value + 0x8000) >> 16);
    case kUnitInches:
      return int32_t((int64_t(value) * 72 + 0x8000) >> 16);
    case kUnitCentimetres:
      return int32_t((int64_t(value) * 7200 / 254 + 0x8000) >> 16);
    default:  // points and pixels are the same at the screen's 72 points an inch
      return FixedToPixels(value);
  }
}

struct RunCursor {
  const QTERecord* te;
  size_t run = 0;
  Measures m{};
  int32_t next = 0;  // start of the run after the current one
  void Seek(int32_t offset) {
    run = size_t(RunAt(te, offset));
    Load();
  }
  void Load() {
    m = MeasuresOf(te, te->runs[run].style);
    next = run + 1 < te->runs.size() ? te->runs[run + 1].start : INT32_MAX;
  }
  const Measures& At(int32_t offset) {
    if (offset >= next || offset < te->runs[run].start) {
      run = size_t(RunAt(te, offset));
      Load();
    }
    return m;
  }
};

// Width of the characters from `from` up to the next tab, return or `to`, or up to the
// alignment character when it is not 0.
int32_t SegmentWidth(const QTERecord* te, int32_t from, int32_t to, unsigned char alignChar) {
  const unsigned char* t = Text(te);
  RunCursor c{te};
  c.Seek(from);
  int32_t w = 0;
  for (int32_t i = from; i < to; ++i) {
    if (t[i] == 9 || t[i] == 13 || (alignChar && t[i] == alignChar)) break;
    w += c.At(i).widths[t[i]];
  }
  return w;
}

int32_t TabWidth(const QTERecord* te, const ParaStyle& para, int32_t lineLeft, int32_t x,
                 int32_t after, int32_t paraEnd) {
  int32_t here = lineLeft + x;
  for (int i = 0; i < para.tabCount && i < 20; ++i) {
    const TabStop& tab = para.tabs[i];
    int32_t stop = FixedToPixels(tab.position);
    if (stop <= here) continue;
    int32_t seg = 0;
    switch (tab.kind) {
      case 1:
        seg = SegmentWidth(te, after, paraEnd, 0);
        break;
      case 2:
        seg = SegmentWidth(te, after, paraEnd, 0) / 2;
        break;
      case 3:
        seg = SegmentWidth(te, after, paraEnd, uint8_t(tab.alignChar));
        break;
      default:
        break;
    }
    return std::max<int32_t>(0, stop - here - seg);
  }
  int32_t w = kDefaultTabInterval - ((here % kDefaultTabInterval) + kDefaultTabInterval) % kDefaultTabInterval;
  return w == 0 ? kDefaultTabInterval : w;
}

int32_t ParagraphEnd(const QTERecord* te, int32_t from) {
  const unsigned char* t = Text(te);
  const void* cr = from < te->length ? std::memchr(t + from, 13, size_t(te->length - from)) : nullptr;
  return cr ? int32_t(static_cast<const unsigned char*>(cr) - t) + 1 : te->length;
}

int32_t IndentLeft(const ParaStyle& p, bool first) {
  return FixedToPixels(p.leftIndent) + (first ? FixedToPixels(p.firstIndent) : 0);
}

// Calls each(i, x, w) for the characters of a laid-out line, x from the line's left.
template <class F>
void ForEachChar(const QTERecord* te, const Line& line, F each) {
  const unsigned char* t = Text(te);
  const ParaStyle& para = te->paragraphs[size_t(line.paragraph)];
  int32_t paraEnd = ParagraphEnd(te, line.start);
  RunCursor c{te};
  if (line.end > line.start) c.Seek(line.start);
  int32_t x = 0, blank = 0;
  for (int32_t i = line.start; i < line.end; ++i) {
    unsigned char ch = t[i];
    int32_t w;
    if (ch == 13) {
      w = 0;
    } else if (ch == 9) {
      w = TabWidth(te, para, line.left, x, i + 1, paraEnd);
    } else {
      w = c.At(i).widths[ch];
      if (ch == ' ' && line.blanks > 0 && line.extra > 0) {
        w += line.extra / line.blanks + (blank < line.extra % line.blanks ? 1 : 0);
        ++blank;
      }
    }
    each(i, x, w);
    x += w;
  }
}

}  // namespace

Measures MeasuresOf(const QTERecord* te, const QTETextStyle& style) {
  GrafPtr port = te ? te->port : nullptr;
  const int32_t device = port ? DeviceMeasureKey(port) : 0;
  auto& tables = Tables();
  for (auto it = tables.begin(); it != tables.end(); ++it)
    if (it->style.font == style.font && it->style.size == style.size &&
        it->style.face == style.face && it->device == device) {
      if (it != tables.begin()) tables.splice(tables.begin(), tables, it);
      return tables.front().measures;
    }
  tables.emplace_front();
  WidthTable& w = tables.front();
  w.style = style;
  w.device = device;
  // Text bound for a printer is measured on it, in its units; all else at the screen.
  ML_GetPortFontMeasures(device ? port : nullptr, style.font, style.size, style.face,
                         &w.measures.ascent, &w.measures.descent, &w.measures.leading, w.widths);
  w.widths[13] = 0;
  w.measures.widths = w.widths;
  return w.measures;
}

// Measures handed out point into the tables, so tables are dropped only here, between
// two layouts, never while one runs.
void TrimWidthTables() {
  auto& tables = Tables();
  while (int32_t(tables.size()) > std::max<int16_t>(gTableCount, 4)) tables.pop_back();
}

void ForgetWidthTables() { Tables().clear(); }
void SetWidthTableCount(int16_t count) { gTableCount = count > 0 ? count : 128; }

int32_t RunAt(const QTERecord* te, int32_t offset) {
  auto it = std::upper_bound(te->runs.begin(), te->runs.end(), offset,
                             [](int32_t o, const StyleRun& r) { return o < r.start; });
  return it == te->runs.begin() ? 0 : int32_t(it - te->runs.begin()) - 1;
}

int32_t ParagraphOf(const QTERecord* te, int32_t offset) {
  const unsigned char* t = Text(te);
  int32_t n = 0;
  for (int32_t i = 0; i < offset && i < te->length; ++i)
    if (t[i] == 13) ++n;
  return std::min<int32_t>(n, int32_t(te->paragraphs.size()) - 1);
}

int32_t ParagraphStart(const QTERecord* te, int32_t paragraph) {
  const unsigned char* t = Text(te);
  int32_t n = 0;
  for (int32_t i = 0; i < te->length; ++i) {
    if (n == paragraph) return i;
    if (t[i] == 13) ++n;
  }
  return te->length;
}

void Layout(QTERecord* te) {
  TrimWidthTables();
  te->lines.clear();
  const unsigned char* t = Text(te);
  bool wrap = te->expand != kQTEGrowBoth;
  int32_t destWidth = te->dest.right - te->dest.left;
  int32_t pos = 0, top = 0;
  RunCursor c{te};
  for (size_t p = 0; p < te->paragraphs.size(); ++p) {
    const ParaStyle& para = te->paragraphs[p];
    int32_t paraEnd = ParagraphEnd(te, pos);
    int32_t lineStart = pos;
    bool first = true;
    do {
      int32_t left = IndentLeft(para, first);
      int32_t avail = destWidth - left - FixedToPixels(para.rightIndent);
      int32_t x = 0, breakAt = -1, i = lineStart;
      if (i < paraEnd) c.Seek(i);
      while (i < paraEnd) {
        unsigned char ch = t[i];
        if (ch == 13) {
          ++i;
          break;
        }
        int32_t w = ch == 9 ? TabWidth(te, para, left, x, i + 1, paraEnd) : c.At(i).widths[ch];
        if (wrap && ch != ' ' && x + w > avail && i > lineStart) {
          if (breakAt > lineStart) i = breakAt;
          break;
        }
        x += w;
        if (ch == ' ' || ch == 9) breakAt = i + 1;
        ++i;
      }
      Line line{};
      line.start = lineStart, line.end = i, line.paragraph = int32_t(p);
      // Metrics of the styles on the line (the style at its start when it is empty).
      int16_t ascent = 0, below = 0;
      int32_t last = std::max(lineStart + 1, i);
      for (int32_t r = RunAt(te, lineStart); r < int32_t(te->runs.size()); ++r) {
        if (te->runs[size_t(r)].start >= last && r != RunAt(te, lineStart)) break;
        Measures m = MeasuresOf(te, te->runs[size_t(r)].style);
        ascent = std::max(ascent, m.ascent);
        below = std::max<int16_t>(below, int16_t(m.descent + m.leading));
      }
      if (lineStart == te->length && te->nullStyleSet) {
        Measures m = MeasuresOf(te, te->nullStyle);
        ascent = m.ascent, below = int16_t(m.descent + m.leading);
      }
      int32_t natural = ascent + below;
      int32_t height = para.lineSpacing > 0 ? SpacingPixels(para.lineSpacing, para.lineSpacingUnit, natural) : natural;
      if (height < 1) height = 1;
      line.top = top;
      line.ascent = ascent;
      if (first) {
        int32_t above = SpacingPixels(para.spaceAbove, para.spaceAboveUnit, natural);
        height += above;
        line.ascent = int16_t(line.ascent + above);
      }
      bool lastLine = i >= paraEnd;
      if (lastLine) height += SpacingPixels(para.spaceBelow, para.spaceBelowUnit, natural);
      line.height = int16_t(std::min<int32_t>(height, 32767));
      // Visible width: hanging blanks and the return do not count.
      int32_t visibleEnd = i;
      while (visibleEnd > lineStart && (t[visibleEnd - 1] == ' ' || t[visibleEnd - 1] == 13)) --visibleEnd;
      Line measure = line;
      measure.end = visibleEnd;
      measure.left = int16_t(left);
      int32_t width = 0, blanks = 0;
      ForEachChar(te, measure, [&](int32_t k, int32_t, int32_t w) {
        width += w;
        if (t[k] == ' ') ++blanks;
      });
      line.width = int16_t(std::min<int32_t>(width, 32767));
      int32_t free = avail - width;
      int32_t shift = 0;
      switch (para.alignment) {
        case 1:
          shift = free / 2;
          break;
        case -1:
          shift = free;
          break;
        case 2:
          if (!lastLine && wrap && free > 0 && blanks > 0) line.extra = int16_t(free), line.blanks = int16_t(blanks);
          break;
        default:
          break;
      }
      if (!wrap && para.alignment != 0 && free < 0) shift = 0;
      line.left = int16_t(left + shift);
      te->lines.push_back(line);
      top += line.height;
      lineStart = i;
      first = false;
    } while (lineStart < paraEnd);
    pos = paraEnd;
  }
  te->linesValid = true;
}

int32_t TextHeight(const QTERecord* te) {
  if (te->lines.empty()) return 0;
  return te->lines.back().top + te->lines.back().height;
}

int32_t BlockTop(const QTERecord* te) {
  int32_t room = (te->dest.bottom - te->dest.top) - TextHeight(te);
  int32_t offset = 0;
  if (room > 0 && te->verticalAlignment == kQTEAlignCentre) offset = room / 2;
  if (room > 0 && te->verticalAlignment == kQTEAlignBottom) offset = room;
  return te->dest.top + offset;
}

int32_t LineOf(const QTERecord* te, int32_t offset) {
  for (size_t i = 0; i < te->lines.size(); ++i) {
    const Line& l = te->lines[i];
    if (offset < l.end || i + 1 == te->lines.size()) {
      // The end of a wrapped line belongs to the next line.
      return int32_t(i);
    }
  }
  return 0;
}

int32_t XInLine(const QTERecord* te, const Line& line, int32_t offset) {
  int32_t at = 0;
  bool found = false;
  int32_t end = 0;
  ForEachChar(te, line, [&](int32_t i, int32_t x, int32_t w) {
    if (i == offset) at = x, found = true;
    end = x + w;
  });
  return found ? at : end;
}

void CharPlaces(const QTERecord* te, const Line& line, std::vector<int32_t>* xs) {
  xs->assign(size_t(line.end - line.start) + 1, 0);
  int32_t end = 0;
  ForEachChar(te, line, [&](int32_t i, int32_t x, int32_t w) {
    (*xs)[size_t(i - line.start)] = x;
    end = x + w;
  });
  xs->back() = end;
}

int32_t OffsetInLine(const QTERecord* te, const Line& line, int32_t x) {
  int32_t result = -1;
  const unsigned char* t = Text(te);
  ForEachChar(te, line, [&](int32_t i, int32_t cx, int32_t w) {
    if (result < 0 && t[i] != 13 && x < cx + (w + 1) / 2) result = i;
  });
  if (result >= 0) return result;
  // Past the last character: before the return, or at the wrapped line's end.
  int32_t end = line.end;
  if (end > line.start && t[end - 1] == 13) --end;
  bool lastLine = &line == &te->lines.back();
  if (!lastLine && end == line.end && end > line.start) --end;  // stay on this line
  return end;
}

void Changed(QTERecord* te) {
  if (!te->calcAlways) {
    te->linesValid = false;
    return;
  }
  Layout(te);
  int32_t height = TextHeight(te);
  if (height > te->heightLimit) ReportError(te, kQTEErrTooTall);
  if (te->expand == kQTEFixedView) return;
  // A growing view follows its text, never shrinking below the view it was loaded with.
  int32_t want = std::max<int32_t>(te->baseBottom, te->dest.top + std::min<int32_t>(height, te->heightLimit));
  if (want > 32767) want = 32767;
  int16_t bottom = int16_t(want);
  if (bottom > te->view.bottom && te->procs.bottomLimit) {
    Boolean out = 0;
    te->procs.bottomLimit(te, &bottom, &out);
  }
  te->view.bottom = bottom;
  if (te->dest.bottom < bottom) te->dest.bottom = bottom;
  if (te->dest.bottom > bottom && te->dest.top + height <= bottom) te->dest.bottom = bottom;
  if (te->expand == kQTEGrowBoth) {
    int32_t widest = 0;
    for (const Line& l : te->lines) widest = std::max<int32_t>(widest, l.left + l.width);
    int32_t right = std::max<int32_t>(te->baseRight, te->dest.left + widest + 1);
    te->view.right = te->dest.right = int16_t(std::min<int32_t>(right, 32767));
  }
}

}  // namespace tb::qte

using namespace tb::qte;

extern "C" {

void QTECalText(QTEHandle te) {
  if (!te) return;
  bool was = te->calcAlways;
  te->calcAlways = true;
  Changed(te);
  te->calcAlways = was;
}

int32_t QTENumLines(QTEHandle te) { return te ? int32_t(te->lines.size()) : 0; }

int32_t QTELineOffset(QTEHandle te, int32_t line) {
  if (!te || line < 0) return 0;
  if (line >= int32_t(te->lines.size())) return te->length;
  return te->lines[size_t(line)].start;
}

int32_t QTEGetHeight(QTEHandle te, int32_t limit) {
  if (!te) return 0;
  return std::min(TextHeight(te), limit);
}

int32_t QTEGetWidth(QTEHandle te, int32_t limit) {
  if (!te) return 0;
  int32_t widest = 0;
  for (const Line& l : te->lines) widest = std::max<int32_t>(widest, l.left + l.width);
  return std::min(widest, limit);
}

int16_t QTEGetBaseline(QTEHandle te, int32_t line) {
  if (!te || line < 0 || line >= int32_t(te->lines.size())) return 0;
  const Line& l = te->lines[size_t(line)];
  return int16_t(BlockTop(te) + l.top + l.ascent);
}

int16_t QTELineHeight(QTEHandle te, int32_t line) {
  if (!te || line < 0 || line >= int32_t(te->lines.size())) return 0;
  return te->lines[size_t(line)].height;
}

Boolean QTEDoesWordWrap(QTEHandle te) { return te && te->expand != kQTEGrowBoth ? 1 : 0; }

Point QTEOffsetToPoint(QTEHandle te, int32_t offset) {
  Point p{0, 0};
  if (!te || te->lines.empty()) return p;
  offset = std::clamp<int32_t>(offset, 0, te->length);
  const Line& l = te->lines[size_t(LineOf(te, offset))];
  p.h = int16_t(te->dest.left + l.left + XInLine(te, l, offset));
  p.v = int16_t(BlockTop(te) + l.top + l.ascent);
  return p;
}

int32_t QTEPointToOffset(QTEHandle te, Point pt) {
  if (!te || te->lines.empty()) return 0;
  int32_t y = pt.v - BlockTop(te);
  size_t i = 0;
  while (i + 1 < te->lines.size() && y >= te->lines[i].top + te->lines[i].height) ++i;
  const Line& l = te->lines[i];
  return OffsetInLine(te, l, pt.h - te->dest.left - l.left);
}

}  // extern "C"
