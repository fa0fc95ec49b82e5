// Style and paragraph scraps: checking the ones handed in, making the ones handed out,
// and the paragraph style helpers (comparison, defaults, tab stops).
#include <algorithm>
#include <cstring>

#include "tb_memory.h"
#include "tb_qte_record.h"

namespace tb::qte {
namespace {

// Turns the style and paragraph scraps handed in as handles into the engine's run and paragraph
// vectors, and builds such scraps from a range of a record's text. A scrap here is a 16-bit count
// followed directly by that many fixed-size records, and CountOf checks the count against the
// handle's size before a record is read. The readers validate into local vectors and write to the
// caller's vector only once the whole scrap has passed. The paragraph helpers further down work on
// a single ParaStyle or on a scrap in place, and need no record.
constexpr int32_t kRunSize = int32_t(sizeof(QTEStyleRun));
constexpr int32_t kParaRunSize = int32_t(sizeof(ParaRun));

// Compares member by member, leaving out the member that ReadStyleScrap fills with 0, so that one
// cannot keep two neighbouring runs from merging.
bool SameStyle(const QTETextStyle& a, const QTETextStyle& b) {
  return a.font == b.font && a.face == b.face && a.size == b.size &&
         a.color.red == b.color.red && a.color.green == b.color.green &&
         a.color.blue == b.color.blue;
}

// A scrap's count: false when the handle cannot hold it.
bool CountOf(Handle scrap, int32_t runSize, int32_t* count) {
  if (!scrap || !*scrap) return false;
  Size size = MemGetHandleSize(scrap);
  if (size < 2) return false;
  int16_t n;
  std::memcpy(&n, *scrap, 2);
  // The product is formed in 64 bits so it cannot wrap before the comparison. Extra bytes after
  // the last record are accepted. Refusing counts below 1 lets callers read the first record
  // without a test of their own.
  if (n < 1 || int64_t(n) * runSize + 2 > int64_t(size)) return false;
  *count = n;
  return true;
}

bool SoundParaStyle(const ParaStyle& p) {
  // The count is tested first because the loop below indexes tabs with it.
  if (p.tabCount < 0 || p.tabCount > 20) return false;
  if (p.alignment < -1 || p.alignment > 2) return false;
  if (p.lineSpacingUnit > 4 || p.spaceAboveUnit > 4 || p.spaceBelowUnit > 4) return false;
  if (p.lineSpacing < 0 || p.spaceAbove < 0 || p.spaceBelow < 0) return false;
  for (int i = 0; i < p.tabCount; ++i)
    if (p.tabs[i].kind < 0 || p.tabs[i].kind > 3 || p.tabs[i].position < 0) return false;
  return true;
}

}  // namespace

// Sorted runs (equal starts allowed) become: the first at 0, none empty (but the one of
// an empty text), no two alike in a row.
void NormaliseRuns(std::vector<StyleRun>* runs, int32_t length) {
  // A run's extent is known only from its successor's start, so each pass looks one ahead. With
  // length 10 and starts 0, 4, 4, the second run spans 4 to 4 and is dropped, so of equal starts
  // the last one wins.
  std::vector<StyleRun> out;
  for (size_t i = 0; i < runs->size(); ++i) {
    StyleRun r = (*runs)[i];
    r.start = std::clamp<int32_t>(r.start, 0, length);
    int32_t next = i + 1 < runs->size() ? std::clamp<int32_t>((*runs)[i + 1].start, 0, length) : length;
    bool empty = next <= r.start;
    // The last run is kept even when empty if nothing has been kept so far, so an empty text still
    // carries a style.
    if (empty && !(i + 1 == runs->size() && out.empty())) continue;
    if (out.empty()) r.start = 0;
    // Skipping the run is enough to merge it: the run already kept now reaches to the next kept
    // start.
    if (!out.empty() && SameStyle(out.back().style, r.style)) continue;
    out.push_back(r);
  }
  // Reached with an empty input, which gets one run of zeroed style, so callers can rely on at
  // least one run.
  if (out.empty()) out.push_back(runs->empty() ? StyleRun{0, {}} : runs->back());
  out.front().start = 0;
  *runs = out;
}

bool ReadStyleScrap(Handle scrap, int32_t textLength, std::vector<StyleRun>* runs) {
  int32_t n;
  if (!CountOf(scrap, kRunSize, &n) || n > kQTEMaxStyleRuns) return false;
  std::vector<StyleRun> read;
  read.reserve(size_t(n));
  const char* p = *scrap + 2;
  for (int32_t i = 0; i < n; ++i) {
    QTEStyleRun r;
    // Records are copied out rather than read in place, since they begin 2 bytes into the block
    // and may not be aligned for their type.
    std::memcpy(&r, p + i * kRunSize, sizeof r);
    // The first run must start at 0 and later ones strictly higher; i == 0 is tested first because
    // read has no back() yet.
    bool ascending = i == 0 ? r.startChar == 0 : r.startChar > read.back().start;
    // A run may start at the very end only when the text is empty.
    bool within = r.startChar < textLength || (textLength == 0 && r.startChar == 0);
    if (!ascending || !within || r.size < 1) return false;
    read.push_back(StyleRun{r.startChar, QTETextStyle{r.font, r.face, 0, r.size, r.color}});
  }
  // Neighbours of the same style are legal in a scrap but not in a record, so the result may hold
  // fewer runs than the scrap's count.
  NormaliseRuns(&read, textLength);
  *runs = read;
  return true;
}

bool ReadParaScrap(Handle scrap, const unsigned char* text, int32_t textLength,
                   std::vector<ParaStyle>* paragraphs) {
  int32_t n;
  if (!CountOf(scrap, kParaRunSize, &n)) return false;
  std::vector<int32_t> starts;
  std::vector<ParaStyle> styles;
  const char* p = *scrap + 2;
  for (int32_t i = 0; i < n; ++i) {
    ParaRun r;
    std::memcpy(&r, p + i * kParaRunSize, sizeof r);
    // Each test reads the text only once the ones before it have bounded the offset.
    bool ascending = i == 0 ? r.startChar == 0 : r.startChar > starts.back();
    if (!ascending) return false;
    bool within = r.startChar < textLength || r.startChar == 0 ||
                  (r.startChar == textLength && text[textLength - 1] == 13);
    if (!within) return false;
    // A paragraph run may begin only at 0 or just after a 13, so no paragraph can end up with two
    // styles.
    bool atParagraph = r.startChar == 0 || text[r.startChar - 1] == 13;
    if (!atParagraph || !SoundParaStyle(r.style)) return false;
    starts.push_back(r.startChar);
    styles.push_back(r.style);
  }
  paragraphs->clear();
  // Spreads the runs into one style per paragraph, a run lasting until the next one starts. For
  // paragraphs starting at 0, 2 and 4 and runs at 0 and 4, the result is first, first, second.
  size_t run = 0;
  for (int32_t at = 0;;) {
    while (run + 1 < starts.size() && starts[run + 1] <= at) ++run;
    paragraphs->push_back(styles[run]);
    // A text ending in 13 gets one more, empty paragraph: the offset after that 13 equals
    // textLength, a style is pushed for it, and only then does the loop stop.
    const void* cr = at < textLength ? std::memchr(text + at, 13, size_t(textLength - at)) : nullptr;
    if (!cr) break;
    at = int32_t(static_cast<const unsigned char*>(cr) - text) + 1;
  }
  return true;
}

// Fills only the derived members. ReadStyleScrap ignores both, so they matter to whoever reads the
// scrap, not to a paste back.
void FillRunMeasures(const QTERecord* te, QTEStyleRun* run, const QTETextStyle& style) {
  Measures m = MeasuresOf(te, style);
  run->ascent = m.ascent;
  run->height = int16_t(m.ascent + m.descent + m.leading);
}

}  // namespace tb::qte

using namespace tb::qte;

extern "C" {

Boolean QTEStyleScrapIsSound(Handle styleScrap, int32_t textLength) {
  std::vector<StyleRun> runs;
  return ReadStyleScrap(styleScrap, textLength, &runs) ? 1 : 0;
}

// Without the text it can check order, range and styles, but not that each run follows a 13, so
// ReadParaScrap may still refuse a scrap accepted here.
Boolean QTEParaScrapIsSound(Handle paraScrap, int32_t textLength) {
  int32_t n;
  if (!CountOf(paraScrap, kParaRunSize, &n)) return 0;
  int32_t last = -1;
  for (int32_t i = 0; i < n; ++i) {
    ParaRun r;
    std::memcpy(&r, *paraScrap + 2 + i * kParaRunSize, sizeof r);
    if (r.startChar <= last || (i == 0 && r.startChar != 0) || r.startChar > textLength ||
        !SoundParaStyle(r.style))
      return 0;
    last = r.startChar;
  }
  return 1;
}

OSErr QTECopyData(QTEHandle te, int32_t start, int32_t end, Handle* text, Handle* styleScrap,
                  Handle* paraScrap) {
  // The outputs are cleared before anything can fail, so after an error each one the caller asked
  // for is null.
  if (text) *text = nullptr;
  if (styleScrap) *styleScrap = nullptr;
  if (paraScrap) *paraScrap = nullptr;
  if (!te) return paramErr;
  if (start > end) std::swap(start, end);
  start = start < 0 ? 0 : (start > te->length ? te->length : start);
  end = end < 0 ? 0 : (end > te->length ? te->length : end);
  Handle t = nullptr, s = nullptr, p = nullptr;
  t = MemNewHandle(end - start, 0);
  // te->text is dereferenced after the allocation, which may have moved the block.
  if (t && end > start) std::memcpy(*t, *te->text + start, size_t(end - start));
  // Runs of the range, relative to its start.
  std::vector<QTEStyleRun> runs;
  for (int32_t i = RunAt(te, start); i < int32_t(te->runs.size()); ++i) {
    const StyleRun& r = te->runs[size_t(i)];
    // The first run is taken even for an empty range, so the scrap still has a style. With runs at
    // 0, 5 and 12 and the range 3 to 10, the output starts at 0 and 2, and the run at 12 ends the
    // loop.
    if (r.start >= end && !runs.empty()) break;
    QTEStyleRun out{};
    out.startChar = r.start > start ? r.start - start : 0;
    out.font = r.style.font, out.face = r.style.face, out.size = r.style.size;
    out.color = r.style.color;
    FillRunMeasures(te, &out, r.style);
    runs.push_back(out);
  }
  s = MemNewHandle(Size(2 + runs.size() * sizeof(QTEStyleRun)), 0);
  if (s) {
    int16_t n = int16_t(runs.size());
    std::memcpy(*s, &n, 2);
    if (!runs.empty()) std::memcpy(*s + 2, runs.data(), runs.size() * sizeof(QTEStyleRun));
  }
  std::vector<ParaRun> paras;
  // The paragraph holding end counts too, so a range closing with a 13 can yield a run at the
  // copied text's very end, a place ReadParaScrap allows.
  int32_t firstPara = ParagraphOf(te, start), lastPara = ParagraphOf(te, end);
  for (int32_t i = firstPara; i <= lastPara; ++i) {
    const ParaStyle& st = te->paragraphs[size_t(i)];
    if (!paras.empty() && QTEEqualParaStyle(&paras.back().style, &st, kQTEParaAll)) continue;
    // The first paragraph often begins before the range, which gives a negative offset; it is
    // raised to 0, where a scrap's first run must start.
    int32_t at = ParagraphStart(te, i) - start;
    paras.push_back(ParaRun{at < 0 ? 0 : at, st});
  }
  p = MemNewHandle(Size(2 + paras.size() * sizeof(ParaRun)), 0);
  if (p) {
    int16_t n = int16_t(paras.size());
    std::memcpy(*p, &n, 2);
    std::memcpy(*p + 2, paras.data(), paras.size() * sizeof(ParaRun));
  }
  // All three handles are made even if the caller wants fewer, and nothing is handed over until
  // all exist. On success the caller owns those it asked for and the rest are disposed of.
  if (!t || !s || !p) {
    MemDisposeHandle(t), MemDisposeHandle(s), MemDisposeHandle(p);
    return memFullErr;
  }
  if (text) *text = t; else MemDisposeHandle(t);
  if (styleScrap) *styleScrap = s; else MemDisposeHandle(s);
  if (paraScrap) *paraScrap = p; else MemDisposeHandle(p);
  return noErr;
}

// Compares only the attributes named in mask, so a mask of 0 makes any two non-null styles equal.
// A spacing counts as equal only if its unit matches too.
Boolean QTEEqualParaStyle(const ParaStyle* a, const ParaStyle* b, int32_t mask) {
  if (!a || !b) return 0;
  if ((mask & kQTEParaAlignment) && a->alignment != b->alignment) return 0;
  if ((mask & kQTEParaLineSpacing) &&
      (a->lineSpacing != b->lineSpacing || a->lineSpacingUnit != b->lineSpacingUnit))
    return 0;
  if ((mask & kQTEParaSpaceAbove) &&
      (a->spaceAbove != b->spaceAbove || a->spaceAboveUnit != b->spaceAboveUnit))
    return 0;
  if ((mask & kQTEParaSpaceBelow) &&
      (a->spaceBelow != b->spaceBelow || a->spaceBelowUnit != b->spaceBelowUnit))
    return 0;
  if ((mask & kQTEParaLeftIndent) && a->leftIndent != b->leftIndent) return 0;
  if ((mask & kQTEParaFirstIndent) && a->firstIndent != b->firstIndent) return 0;
  if ((mask & kQTEParaRightIndent) && a->rightIndent != b->rightIndent) return 0;
  if (mask & (kQTEParaTabStops | kQTEParaTabLeaders)) {
    // A differing tab count fails either tab bit, even when only leaders were asked about.
    if (a->tabCount != b->tabCount) return 0;
    for (int i = 0; i < a->tabCount && i < 20; ++i) {
      const TabStop &x = a->tabs[i], &y = b->tabs[i];
      if ((mask & kQTEParaTabStops) && (x.kind != y.kind || x.position != y.position)) return 0;
      if ((mask & kQTEParaTabLeaders) && (x.fillChar != y.fillChar || x.alignChar != y.alignChar))
        return 0;
    }
  }
  return 1;
}

// On entry mask holds the attributes to compare, on return those in which every run matches style.
// Asked for alignment and left indent, with one run indented differently, it leaves alignment
// alone and returns 0.
Boolean QTEIsEqualParaScrap(Handle paraScrap, const ParaStyle* style, int32_t* mask) {
  if (!mask) return 0;
  int32_t asked = *mask, n;
  if (!style || !CountOf(paraScrap, kParaRunSize, &n)) {
    *mask = 0;
    return 0;
  }
  constexpr int32_t kEach[] = {kQTEParaAlignment,   kQTEParaLineSpacing, kQTEParaSpaceAbove,
                               kQTEParaSpaceBelow,  kQTEParaLeftIndent,  kQTEParaFirstIndent,
                               kQTEParaRightIndent, kQTEParaTabStops,    kQTEParaTabLeaders};
  int32_t equal = asked;
  for (int32_t i = 0; i < n; ++i) {
    ParaRun r;
    std::memcpy(&r, *paraScrap + 2 + i * kParaRunSize, sizeof r);
    // Attributes are tested one bit at a time so that a mismatch clears only its own bit, and a
    // cleared bit is not tested again.
    for (int32_t bit : kEach)
      if ((equal & bit) && !QTEEqualParaStyle(&r.style, style, bit)) equal &= ~bit;
  }
  *mask = equal;
  return equal == asked ? 1 : 0;
}

void QTEMakeDefaultParaStyle(ParaStyle* style, int16_t alignment, Fixed lineSpacing) {
  if (!style) return;
  QTEDefaultParaStyle(style);
  // An alignment outside -1 to 2 becomes 0, and a line spacing of 0 or less leaves the default's
  // own value in place.
  style->alignment = int8_t(alignment < -1 || alignment > 2 ? 0 : alignment);
  if (lineSpacing > 0) style->lineSpacing = lineSpacing;
}

Boolean QTEIsDefaultParaStyle(const ParaStyle* style, int16_t alignment, Fixed lineSpacing) {
  if (!style) return 0;
  ParaStyle d;
  QTEMakeDefaultParaStyle(&d, alignment, lineSpacing);
  return QTEEqualParaStyle(style, &d, kQTEParaAll);
}

// Takes the first run's style only; later runs are neither read nor checked.
Boolean QTEParaScrapToParaStyle(Handle paraScrap, ParaStyle* style) {
  int32_t n;
  if (!style || !CountOf(paraScrap, kParaRunSize, &n)) return 0;
  ParaRun r;
  std::memcpy(&r, *paraScrap + 2, sizeof r);
  if (!SoundParaStyle(r.style)) return 0;
  *style = r.style;
  return 1;
}

void QTEScaleParaScrap(Handle paraScrap, Fixed (*scale)(Fixed)) {
  int32_t n;
  if (!scale || !CountOf(paraScrap, kParaRunSize, &n)) return;
  for (int32_t i = 0; i < n; ++i) {
    ParaRun r;
    // The handle is dereferenced anew for each copy in and out, so no pointer into the block is
    // held across the calls to scale.
    std::memcpy(&r, *paraScrap + 2 + i * kParaRunSize, sizeof r);
    ParaStyle& s = r.style;
    s.leftIndent = scale(s.leftIndent);
    s.firstIndent = scale(s.firstIndent);
    s.rightIndent = scale(s.rightIndent);
    // Spacings in lines are ratios; the others are lengths.
    if (s.lineSpacingUnit != kUnitLines) s.lineSpacing = scale(s.lineSpacing);
    if (s.spaceAboveUnit != kUnitLines) s.spaceAbove = scale(s.spaceAbove);
    if (s.spaceBelowUnit != kUnitLines) s.spaceBelow = scale(s.spaceBelow);
    for (int t = 0; t < s.tabCount && t < 20; ++t) s.tabs[t].position = scale(s.tabs[t].position);
    std::memcpy(*paraScrap + 2 + i * kParaRunSize, &r, sizeof r);
  }
}

// Keeps the tabs sorted by position and returns the new tab's index, or -1 if the list already has
// 20. A tab goes after those at the same position: adding 20 to 10, 20, 30 returns 2.
int16_t QTEAddTab(ParaStyle* style, const TabStop* tab) {
  if (!style || !tab || style->tabCount < 0 || style->tabCount >= 20) return -1;
  int16_t at = 0;
  while (at < style->tabCount && style->tabs[at].position <= tab->position) ++at;
  // Shifts from the top down so that no tab is overwritten before it has been moved.
  for (int16_t i = style->tabCount; i > at; --i) style->tabs[i] = style->tabs[i - 1];
  style->tabs[at] = *tab;
  ++style->tabCount;
  return at;
}

void QTERemoveTab(ParaStyle* style, int16_t index) {
  if (!style || index < 0 || index >= style->tabCount || style->tabCount > 20) return;
  for (int16_t i = index; i + 1 < style->tabCount; ++i) style->tabs[i] = style->tabs[i + 1];
  --style->tabCount;
  // Clears the slot left over behind the shortened list.
  style->tabs[style->tabCount] = TabStop{};
}

int16_t QTEReplaceTab(ParaStyle* style, int16_t index, const TabStop* tab) {
  if (!style || !tab || index < 0 || index >= style->tabCount || style->tabCount > 20) return -1;
  // Removing first frees a slot, so this works on a full list too. The tab is sorted in afresh and
  // may get another index: replacing index 0 of 10, 20, 30 with 25 returns 1.
  QTERemoveTab(style, index);
  return QTEAddTab(style, tab);
}

}  // extern "C"
