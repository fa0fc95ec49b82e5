// Editing a record's content: selection, insertion, deletion, character styles and
// paragraph styles. Every change keeps the runs normalised (tb_qte_scrap.cpp) and one
// paragraph style per paragraph.
#include <algorithm>
#include <cstring>

#include "tb_memory.h"
#include "tb_qte_record.h"

using namespace tb::qte;

namespace {

// The length itself is a valid offset: the place after the last character.
int32_t Pin(const QTERecord* te, int32_t offset) { return std::clamp<int32_t>(offset, 0, te->length); }

// The style a character typed at offset takes.
QTETextStyle InsertionStyle(const QTERecord* te, int32_t offset) {
  if (te->nullStyleSet) return te->nullStyle;
  // Typing between two styles continues the one before: between bold and plain it stays bold. At
  // offset 0 the first run counts.
  return te->runs[size_t(RunAt(te, offset > 0 ? offset - 1 : 0))].style;
}

// Changes only the attributes named in mode. A given face of 0 clears all face bits; any other is
// added, so 1 with 2 gives 3.
QTETextStyle Apply(int16_t mode, QTETextStyle base, const QTETextStyle& given) {
  if (mode & kQTEDoFont) base.font = given.font;
  if (mode & kQTEDoFace) base.face = given.face == 0 ? 0 : uint8_t(base.face | given.face);
  if (mode & kQTEDoSize) {
    // With kQTEAddSize the given size is a difference: 12 with -2 gives 10. The clamp keeps the
    // sum at 1 or more.
    int32_t size = (mode & kQTEAddSize) ? int32_t(base.size) + given.size : given.size;
    base.size = int16_t(std::clamp<int32_t>(size, 1, 32767));
  }
  if (mode & kQTEDoColor) base.color = given.color;
  base.filler = 0;
  return base;
}

// A run boundary at offset (inside the text).
void SplitAt(std::vector<StyleRun>* runs, int32_t offset, int32_t length) {
  if (offset <= 0 || offset >= length) return;
  // The run before the first one starting past offset covers it. Runs at 0 and 10 split at 4
  // become 0, 4 and 10, the new one with the style of the run at 0. This relies on the first run
  // starting at 0.
  auto it = std::upper_bound(runs->begin(), runs->end(), offset,
                             [](int32_t o, const StyleRun& r) { return o < r.start; });
  const StyleRun& before = *(it - 1);
  if (before.start == offset) return;
  runs->insert(it, StyleRun{offset, before.style});
}

// The paragraphs a selection touches: an end just after a return does not reach the
// next paragraph.
void SelectedParagraphs(const QTERecord* te, int32_t* first, int32_t* last) {
  *first = ParagraphOf(te, te->selStart);
  int32_t end = te->selEnd;
  // In "ab", return, "cd", a selection from 0 to 3 is cut to 2 and stays in paragraph 0. A bare
  // caret after the return is not moved, so it counts for paragraph 1.
  if (end > te->selStart && Text(te)[end - 1] == 13) --end;
  *last = std::max(*first, ParagraphOf(te, end));
}

void CopyParaAttributes(ParaStyle* to, const ParaStyle& from, int32_t mask) {
  if (mask & kQTEParaAlignment) to->alignment = from.alignment;
  if (mask & kQTEParaLineSpacing) to->lineSpacing = from.lineSpacing, to->lineSpacingUnit = from.lineSpacingUnit;
  if (mask & kQTEParaSpaceAbove) to->spaceAbove = from.spaceAbove, to->spaceAboveUnit = from.spaceAboveUnit;
  if (mask & kQTEParaSpaceBelow) to->spaceBelow = from.spaceBelow, to->spaceBelowUnit = from.spaceBelowUnit;
  if (mask & kQTEParaLeftIndent) to->leftIndent = from.leftIndent;
  if (mask & kQTEParaFirstIndent) to->firstIndent = from.firstIndent;
  if (mask & kQTEParaRightIndent) to->rightIndent = from.rightIndent;
  // The tab arrays hold 20 stops, so a count outside 0 to 20 must not reach the loops below.
  int16_t count = std::clamp<int16_t>(from.tabCount, 0, 20);
  if (mask & kQTEParaTabStops) {
    to->tabCount = count;
    for (int i = 0; i < 20; ++i) {
      to->tabs[i].kind = i < count ? from.tabs[i].kind : 0;
      to->tabs[i].position = i < count ? from.tabs[i].position : 0;
    }
  }
  // Leaders belong to stops by index, so they are copied only when both styles have equally many.
  // This must follow the tab stops: if both bits are set, the counts have just been made equal.
  if ((mask & kQTEParaTabLeaders) && to->tabCount == count)
    for (int i = 0; i < count; ++i)
      to->tabs[i].fillChar = from.tabs[i].fillChar, to->tabs[i].alignChar = from.tabs[i].alignChar;
}

}  // namespace

extern "C" {

// Accepts offsets in either order and beyond the text. The pending typing style is dropped even
// when the selection does not move.
void QTESetSelect(QTEHandle te, int32_t start, int32_t end) {
  if (!te) return;
  start = Pin(te, start), end = Pin(te, end);
  if (start > end) std::swap(start, end);
  te->nullStyleSet = false;
  if (start == te->selStart && end == te->selEnd) return;
  te->selStart = start, te->selEnd = end, te->anchor = start;
  Redraw(te);
  if (te->procs.rulerUpdate) te->procs.rulerUpdate(te);
}

void QTEGetSelect(QTEHandle te, int32_t* start, int32_t* end) {
  if (start) *start = te ? te->selStart : 0;
  if (end) *end = te ? te->selEnd : 0;
}

// Inserts at the selection's start and does not remove what is selected; a caller that replaces
// text runs QTEDelete first. All refusals come before the text, runs or paragraphs change, so a
// failed call leaves them as they were.
OSErr QTEInsert(QTEHandle te, const unsigned char* text, int32_t length, Handle styleScrap) {
  if (!te) return paramErr;
  if (!text || length <= 0) return noErr;
  if (int64_t(te->length) + length > kQTEMaxTextLength) {
    ReportError(te, kQTEErrTooLong);
    return kQTEErrTooLong;
  }
  int32_t at = te->selStart;
  std::vector<StyleRun> inserted;
  // A bad style scrap does not stop the insertion: it is reported and the text goes in with the
  // insertion style.
  if (styleScrap && !ReadStyleScrap(styleScrap, length, &inserted)) {
    inserted.clear();
    ReportError(te, kQTEErrBadStyleScrap);
  }
  if (inserted.empty()) inserted.push_back(StyleRun{0, InsertionStyle(te, at)});
  // The extra 1 is for the tail of a run split by the insertion.
  if (int64_t(te->runs.size()) + int64_t(inserted.size()) + 1 > kQTEMaxStyleRuns) {
    ReportError(te, kQTEErrTooManyRuns);
    return kQTEErrTooManyRuns;
  }
  // The caller's text may lie in our own handle, which is about to move.
  std::vector<unsigned char> copy(text, text + length);
  // ParagraphOf counts returns in the current text, so it must run before the new bytes go in.
  int32_t paragraph = ParagraphOf(te, at);
  if (MemSetHandleSize(te->text, te->length + length) != noErr) {
    ReportError(te, kQTEErrNoMemory);
    return memFullErr;
  }
  // Resizing may move the block, so the pointer is taken only now.
  char* p = *te->text;
  std::memmove(p + at + length, p + at, size_t(te->length - at));
  std::memcpy(p + at, copy.data(), size_t(length));
  int32_t oldLength = te->length;
  te->length += length;

  // The runs are rebuilt as those before the insertion, the inserted ones, the tail of a split
  // run, then the later ones shifted. With A at 0 and B at 10, three characters at 5 give A at 0,
  // the new run at 5, A at 8 and B at 13. At 10 no tail is needed, because B itself moves to 13.
  std::vector<StyleRun> runs;
  bool startsAt = false;
  for (const StyleRun& r : te->runs)
    if (r.start < at) runs.push_back(r);
    else startsAt = startsAt || r.start == at;
  for (StyleRun r : inserted) runs.push_back(StyleRun{r.start + at, r.style});
  if (at < oldLength && !startsAt) runs.push_back(StyleRun{at + length, te->runs[size_t(RunAt(te, at))].style});
  for (const StyleRun& r : te->runs)
    if (r.start >= at) runs.push_back(StyleRun{r.start + length, r.style});
  NormaliseRuns(&runs, te->length);
  te->runs = runs;

  // Each inserted return adds one paragraph, which copies the style of the paragraph it splits.
  // This keeps the paragraph styles in step with the returns.
  int32_t returns = int32_t(std::count(copy.begin(), copy.end(), 13));
  te->paragraphs.insert(te->paragraphs.begin() + paragraph + 1, size_t(returns),
                        te->paragraphs[size_t(paragraph)]);
  te->selStart = te->selEnd = te->anchor = at + length;
  te->nullStyleSet = false;
  Changed(te);
  Redraw(te);
  return noErr;
}

// Without a selection this does nothing, which lets QTEStylPaste and the key handling call it
// unconditionally.
void QTEDelete(QTEHandle te) {
  if (!te || te->selStart >= te->selEnd) return;
  int32_t a = te->selStart, b = te->selEnd, n = b - a;
  // Both paragraphs must be found while the returns between them are still in the text.
  int32_t firstPara = ParagraphOf(te, a), lastPara = ParagraphOf(te, b);
  // An emptied text keeps the style of its first character for what is typed next.
  QTETextStyle first = te->runs[size_t(RunAt(te, a))].style;
  char* p = *te->text;
  std::memmove(p + a, p + b, size_t(te->length - b));
  te->length -= n;
  MemSetHandleSize(te->text, te->length);  // shrinking cannot fail
  // Runs past the gap move left; those starting inside it collapse to its start. Deleting 2 to 6
  // turns starts 0, 3, 5 and 9 into 0, 2, 2 and 5, and NormaliseRuns then tidies the list.
  for (StyleRun& r : te->runs) {
    if (r.start >= b) r.start -= n;
    else if (r.start > a) r.start = a;
  }
  NormaliseRuns(&te->runs, te->length);
  // Other code indexes the runs without checking for none, so an empty text still holds one.
  if (te->length == 0) te->runs.assign(1, StyleRun{0, first});
  // Joined paragraphs keep the first one's style. A deletion from paragraph 1 into 3 erases
  // entries 2 and 3; within one paragraph the range is empty.
  te->paragraphs.erase(te->paragraphs.begin() + firstPara + 1, te->paragraphs.begin() + lastPara + 1);
  te->selStart = te->selEnd = te->anchor = a;
  te->nullStyleSet = false;
  Changed(te);
  Redraw(te);
}

// With a range selected this restyles the text; with a caret it only stores the style for the next
// typed character.
void QTESetStyle(QTEHandle te, int16_t mode, const QTETextStyle* style, Boolean redraw) {
  if (!te || !style) return;
  if (te->selStart == te->selEnd) {
    te->nullStyle = Apply(mode, InsertionStyle(te, te->selStart), *style);
    te->nullStyleSet = true;
    // In an empty text the only run takes the style too, so the choice survives when nullStyleSet
    // is cleared.
    if (te->length == 0) {
      te->runs.front().style = te->nullStyle;
      Changed(te);
    }
    return;
  }
  // Work goes on in a copy, so running over the limit leaves the record unchanged.
  std::vector<StyleRun> runs = te->runs;
  SplitAt(&runs, te->selStart, te->length);
  SplitAt(&runs, te->selEnd, te->length);
  if (int32_t(runs.size()) > kQTEMaxStyleRuns) {
    ReportError(te, kQTEErrTooManyRuns);
    return;
  }
  // After the two splits no run crosses an edge of the selection, so testing the start is enough.
  for (StyleRun& r : runs)
    if (r.start >= te->selStart && r.start < te->selEnd) r.style = Apply(mode, r.style, *style);
  NormaliseRuns(&runs, te->length);
  te->runs = runs;
  Changed(te);
  if (redraw) Redraw(te);
}

void QTEGetStyle(QTEHandle te, int32_t offset, QTETextStyle* style, int16_t* lineHeight,
                 int16_t* ascent) {
  if (!te) return;
  offset = Pin(te, offset);
  // At the caret this reports what typing would produce, which may differ from the character that
  // follows.
  QTETextStyle s = offset == te->selStart && te->selStart == te->selEnd
                       ? InsertionStyle(te, offset)
                       : te->runs[size_t(RunAt(te, offset))].style;
  if (style) *style = s;
  QTEStyleRun measured{};
  FillRunMeasures(te, &measured, s);
  if (lineHeight) *lineHeight = measured.height;
  if (ascent) *ascent = measured.ascent;
}

// On return mode keeps only the asked attributes that are uniform over the selection, and the
// result is 1 if none was dropped. Bold and plain text of one font and size loses only kQTEDoFace.
// A caret leaves mode as it was.
Boolean QTEContinuousStyle(QTEHandle te, int16_t* mode, QTETextStyle* style) {
  if (!te || !mode) return 0;
  int16_t asked = *mode;
  if (te->selStart == te->selEnd) {
    if (style) *style = InsertionStyle(te, te->selStart);
    return 1;
  }
  int32_t first = RunAt(te, te->selStart);
  const QTETextStyle& s0 = te->runs[size_t(first)].style;
  int16_t same = asked;
  for (size_t i = size_t(first) + 1; i < te->runs.size() && te->runs[i].start < te->selEnd; ++i) {
    const QTETextStyle& s = te->runs[i].style;
    if (s.font != s0.font) same &= ~kQTEDoFont;
    if (s.face != s0.face) same &= ~kQTEDoFace;
    if (s.size != s0.size) same &= ~kQTEDoSize;
    if (s.color.red != s0.color.red || s.color.green != s0.color.green || s.color.blue != s0.color.blue)
      same &= ~kQTEDoColor;
  }
  // For attributes dropped from mode, this holds merely the first run's value.
  if (style) *style = s0;
  *mode = same;
  return same == asked ? 1 : 0;
}

// Applies to whole paragraphs even if partly selected; a caret changes its own paragraph.
void QTESetParaStyle(QTEHandle te, const ParaStyle* style, int32_t mask) {
  if (!te || !style) return;
  int32_t first, last;
  SelectedParagraphs(te, &first, &last);
  for (int32_t i = first; i <= last; ++i) CopyParaAttributes(&te->paragraphs[size_t(i)], *style, mask);
  Changed(te);
  Redraw(te);
  if (te->procs.rulerUpdate) te->procs.rulerUpdate(te);
}

Boolean QTEContinuousParaStyle(QTEHandle te, ParaStyle* style, int32_t* mask) {
  if (!te || !mask) return 0;
  int32_t first, last;
  SelectedParagraphs(te, &first, &last);
  const ParaStyle& p0 = te->paragraphs[size_t(first)];
  constexpr int32_t kEach[] = {kQTEParaAlignment,   kQTEParaLineSpacing, kQTEParaSpaceAbove,
                               kQTEParaSpaceBelow,  kQTEParaLeftIndent,  kQTEParaFirstIndent,
                               kQTEParaRightIndent, kQTEParaTabStops,    kQTEParaTabLeaders};
  int32_t asked = *mask, same = asked;
  // Every paragraph is compared with the first, one attribute at a time, so a difference in one
  // bit does not hide agreement in the others.
  for (int32_t i = first + 1; i <= last; ++i)
    for (int32_t bit : kEach)
      if ((same & bit) && !QTEEqualParaStyle(&p0, &te->paragraphs[size_t(i)], bit)) same &= ~bit;
  if (style) *style = p0;
  *mask = same;
  return same == asked ? 1 : 0;
}

}  // extern "C"
