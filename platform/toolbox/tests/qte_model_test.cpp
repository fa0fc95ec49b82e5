// Insert, Delete, SetSelect, SetStyle and SetParaStyle against a model that keeps one
// style per character and one paragraph style per paragraph: after every step of
// random sequences the record's text, its copied style and paragraph scraps, expanded,
// and its selection equal the model's.
#include <gtest/gtest.h>

#include <random>

#include "qte_test_util.h"

namespace {

using namespace qte_test;

// Drives a record and a deliberately simple model through the same edits and compares them after
// each step, then checks single style, paragraph and tab calls with chosen values. The model
// stores a style per character, so it needs no run splitting or merging; the record's scraps are
// expanded to the same form before comparison. A seeded generator picks the edits, which makes a
// failing sequence repeatable from its seed.
bool Same(const QTETextStyle& a, const QTETextStyle& b) {
  return a.font == b.font && a.face == b.face && a.size == b.size && a.color.red == b.color.red &&
         a.color.green == b.color.green && a.color.blue == b.color.blue;
}

// Two sizes must hold between edits: styles has as many entries as text has characters, and
// alignments has one more entry than text has returns, so even an empty text has a paragraph.
struct Model {
  std::string text;
  std::vector<QTETextStyle> styles;  // one per character
  std::vector<int8_t> alignments;    // one per paragraph
  // Style kept while there are no characters to carry one.
  QTETextStyle emptyStyle{};
  // Style chosen at a caret for the next insertion; valid while nullSet is true.
  QTETextStyle nullStyle{};
  bool nullSet = false;
  int32_t selStart = 0, selEnd = 0;

  // Counts the returns before the offset, so a return belongs to the paragraph it ends. In
  // "ab\rcd" offset 2 is in paragraph 0 and offset 3 in paragraph 1.
  int32_t ParagraphOf(int32_t offset) const {
    return int32_t(std::count(text.begin(), text.begin() + offset, '\r'));
  }
  // A style set at the caret wins, then the empty text's style, then that of the character before.
  // At offset 0 there is none before, so the first character's style is used.
  QTETextStyle InsertionStyle(int32_t at) const {
    if (nullSet) return nullStyle;
    if (text.empty()) return emptyStyle;
    return styles[size_t(at > 0 ? at - 1 : 0)];
  }
  // Out-of-range ends are clamped and reversed ends swapped. Selecting, even at the same place,
  // forgets a style set at the caret.
  void Select(int32_t a, int32_t b) {
    int32_t n = int32_t(text.size());
    a = std::clamp(a, 0, n), b = std::clamp(b, 0, n);
    if (a > b) std::swap(a, b);
    selStart = a, selEnd = b, nullSet = false;
  }
  // Inserts at the start of the selection and leaves the selected text in place; nothing is
  // replaced. When given is present it must hold one style per inserted character.
  void Insert(const std::string& t, const std::vector<QTETextStyle>* given) {
    int32_t at = selStart;
    // Style and paragraph are looked up before the text changes, since both depend on the old
    // contents.
    QTETextStyle s = InsertionStyle(at);
    int32_t p = ParagraphOf(at);
    text.insert(size_t(at), t);
    for (size_t i = 0; i < t.size(); ++i)
      styles.insert(styles.begin() + at + int32_t(i), given ? (*given)[i] : s);
    int32_t returns = int32_t(std::count(t.begin(), t.end(), '\r'));
    // Every inserted return makes a new paragraph with the alignment of the one it was typed in:
    // adding "x\ry\r" to a single centred paragraph leaves three centred ones.
    alignments.insert(alignments.begin() + p + 1, size_t(returns), alignments[size_t(p)]);
    selStart = selEnd = at + int32_t(t.size());
    nullSet = false;
  }
  // With an empty selection nothing changes, not even a style set at the caret.
  void Delete() {
    if (selStart >= selEnd) return;
    int32_t a = selStart, b = selEnd;
    int32_t pa = ParagraphOf(a), pb = ParagraphOf(b);
    QTETextStyle first = styles[size_t(a)];
    text.erase(size_t(a), size_t(b - a));
    styles.erase(styles.begin() + a, styles.begin() + b);
    // The joined paragraph keeps the first one's alignment. Deleting offsets 1 to 4 of "a\rb\rc"
    // goes from paragraph 0 to 2, so entries 1 and 2 are removed and "ac" keeps entry 0.
    alignments.erase(alignments.begin() + pa + 1, alignments.begin() + pb + 1);
    // A text deleted completely remembers the style of its first deleted character.
    if (text.empty()) emptyStyle = first;
    selStart = selEnd = a;
    nullSet = false;
  }
  static QTETextStyle Apply(int16_t mode, QTETextStyle base, const QTETextStyle& g) {
    if (mode & kQTEDoFont) base.font = g.font;
    // Face bits add up, so 1 with 2 gives 3; a given face of 0 clears them all.
    if (mode & kQTEDoFace) base.face = g.face == 0 ? 0 : uint8_t(base.face | g.face);
    // With kQTEAddSize the given size is a difference. The result stays in 1 to 32767: size 2
    // changed by -3 becomes 1.
    if (mode & kQTEDoSize)
      base.size = int16_t(std::clamp<int32_t>((mode & kQTEAddSize) ? base.size + g.size : g.size, 1, 32767));
    if (mode & kQTEDoColor) base.color = g.color;
    return base;
  }
  void SetStyle(int16_t mode, const QTETextStyle& g) {
    if (selStart == selEnd) {
      // Starts from InsertionStyle, so successive calls at one caret accumulate.
      nullStyle = Apply(mode, InsertionStyle(selStart), g);
      nullSet = true;
      // Also stored as the empty text's style, so it survives a later Select that clears nullSet.
      if (text.empty()) emptyStyle = nullStyle;
      return;
    }
    for (int32_t i = selStart; i < selEnd; ++i) styles[size_t(i)] = Apply(mode, styles[size_t(i)], g);
  }
  void SetAlignment(int8_t alignment) {
    int32_t first = ParagraphOf(selStart);
    int32_t end = selEnd;
    // A selection ending just after a return doesn't reach into the next paragraph: offsets 0 to 3
    // of "ab\rcd" change paragraph 0 alone.
    if (end > selStart && text[size_t(end - 1)] == '\r') --end;
    int32_t last = std::max(first, ParagraphOf(end));
    for (int32_t i = first; i <= last; ++i) alignments[size_t(i)] = alignment;
  }
};

// A failed assertion leaves just this helper, so the caller must test HasFatalFailure afterwards.
void ExpectEqual(QTEHandle te, const Model& m, int step) {
  SCOPED_TRACE("step " + std::to_string(step));
  ASSERT_EQ(TextOf(te), m.text);
  int32_t a, b;
  QTEGetSelect(te, &a, &b);
  ASSERT_EQ(a, m.selStart);
  ASSERT_EQ(b, m.selEnd);
  Handle text, styles, paras;
  ASSERT_EQ(QTECopyData(te, 0, kQTEMaxTextLength, &text, &styles, &paras), noErr);
  // Soundness is checked first because ReadRuns and ReadParaRuns take the scrap's count as it
  // stands.
  ASSERT_TRUE(QTEStyleScrapIsSound(styles, int32_t(m.text.size())));
  ASSERT_TRUE(QTEParaScrapIsSound(paras, int32_t(m.text.size())));
  std::vector<StyleAt> runs = ReadRuns(styles);
  // Neighbouring runs with equal styles must have been merged into one.
  for (size_t i = 1; i < runs.size(); ++i) ASSERT_FALSE(Same(runs[i - 1].style, runs[i].style)) << "run " << i;
  for (size_t i = 0; i < m.text.size(); ++i) {
    size_t r = 0;
    while (r + 1 < runs.size() && runs[r + 1].start <= int32_t(i)) ++r;
    ASSERT_TRUE(Same(runs[r].style, m.styles[i])) << "character " << i;
  }
  // An empty text still copies one run, which carries its style.
  if (m.text.empty()) {
    ASSERT_TRUE(Same(runs[0].style, m.emptyStyle));
  }
  std::vector<ParaRun> pr = ReadParaRuns(paras);
  int32_t at = 0;
  // Here at is the first character of paragraph p. The run in force is the last one starting at or
  // before it, as one run can cover several paragraphs.
  for (size_t p = 0; p < m.alignments.size(); ++p) {
    size_t r = 0;
    while (r + 1 < pr.size() && pr[r + 1].startChar <= at) ++r;
    ASSERT_EQ(pr[r].style.alignment, m.alignments[p]) << "paragraph " << p;
    size_t cr = m.text.find('\r', size_t(at));
    if (cr == std::string::npos) break;
    at = int32_t(cr) + 1;
  }
  // Lines cover the text once, in order.
  int32_t lines = QTENumLines(te);
  // Wrapping can add lines but a paragraph has at least one, even when empty.
  ASSERT_GE(lines, int32_t(m.alignments.size()));
  ASSERT_EQ(QTELineOffset(te, 0), 0);
  for (int32_t i = 1; i < lines; ++i) ASSERT_GT(QTELineOffset(te, i), QTELineOffset(te, i - 1));
  MemDisposeHandle(text), MemDisposeHandle(styles), MemDisposeHandle(paras);
}

TEST(QteModel, RandomEditsKeepTextRunsAndParagraphsAsTheModelDoes) {
  const QTETextStyle palette[] = {Style(12), Style(9, 1), Style(24, 2, 4), Style(12, 0, 3, {0xFFFF, 0, 0}),
                                  Style(14, 5, 2, {0, 0, 0xFFFF})};
  const char alphabet[] = "ab cd\r";
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    // Takes the engine's output directly: the standard defines mt19937's sequence but not the
    // results of its distributions, so a seed gives the same edits with any library.
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    QTEHandle te = QTENew(nullptr);
    // At 12 points, 60 pixels hold ten characters, so longer paragraphs wrap during the run.
    QTESetup s = Loaded("", Rect{0, 0, 60, 400}, palette[0]);
    ASSERT_EQ(QTESetRecord(te, &s), noErr);
    Model m;
    m.emptyStyle = palette[0];
    m.alignments = {0};
    for (int step = 0; step < 150; ++step) {
      int n = int(m.text.size());
      switch (pick(6)) {
        case 0: {
          // Reaches up to two past the end and in either order, to exercise clamping and swapping.
          int32_t a = pick(n + 3), b = pick(n + 3);
          QTESetSelect(te, a, b);
          m.Select(a, b);
          break;
        }
        case 1:
        case 2: {
          std::string t;
          for (int i = pick(6) + 1; i > 0; --i) t += alphabet[pick(6)];
          std::vector<QTETextStyle> given;
          Handle scrap = nullptr;
          if (pick(2)) {
            std::vector<StyleAt> runs;
            for (size_t i = 0; i < t.size(); ++i) {
              // A run starts at the first character and then at about one in three. Neighbours may
              // draw the same style, which the record has to merge.
              if (i == 0 || pick(3) == 0) runs.push_back(StyleAt{int32_t(i), palette[pick(5)]});
              given.push_back(runs.back().style);
            }
            scrap = StyleScrap(runs);
          }
          ASSERT_EQ(QTEInsert(te, reinterpret_cast<const unsigned char*>(t.data()), int32_t(t.size()), scrap),
                    noErr);
          m.Insert(t, scrap ? &given : nullptr);
          MemDisposeHandle(scrap);
          break;
        }
        case 3:
          QTEDelete(te);
          m.Delete();
          break;
        case 4: {
          static const int16_t modes[] = {kQTEDoFont, kQTEDoFace, kQTEDoSize, kQTEDoColor, kQTEDoAll,
                                          kQTEDoSize | kQTEAddSize};
          int16_t mode = modes[pick(6)];
          QTETextStyle g = palette[pick(5)];
          // A difference from -3 to 3 replaces the palette's size.
          if (mode & kQTEAddSize) g.size = int16_t(pick(7) - 3);
          QTESetStyle(te, mode, &g, 0);
          m.SetStyle(mode, g);
          break;
        }
        default: {
          ParaStyle p;
          QTEDefaultParaStyle(&p);
          p.alignment = int8_t(pick(4) - 1);
          p.leftIndent = 0x50000;  // not asked: stays as it was
          QTESetParaStyle(te, &p, kQTEParaAlignment);
          m.SetAlignment(p.alignment);
          break;
        }
      }
      ExpectEqual(te, m, step);
      // Stops at the first mismatch, as later steps would build on states that already differ, and
      // reports the seed for a rerun.
      if (HasFatalFailure()) {
        ADD_FAILURE() << "seed " << seed;
        QTEDispose(te);
        return;
      }
    }
    QTEDispose(te);
  }
}

TEST(QteModel, ContinuousStyleNamesTheSharedAttributes) {
  QTEHandle te = QTENew(nullptr);
  QTESetup s = Loaded("aaaabbbb", Rect{0, 0, 200, 100});
  Handle scrap = StyleScrap({{0, Style(12, 1, 3)}, {4, Style(14, 1, 3)}});
  s.styleScrap = scrap;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  QTESetSelect(te, 2, 6);
  // Goes in as the attributes asked about and comes back as those shared by the whole selection.
  int16_t mode = kQTEDoAll;
  QTETextStyle got;
  EXPECT_FALSE(QTEContinuousStyle(te, &mode, &got));
  EXPECT_EQ(mode, kQTEDoFont | kQTEDoFace | kQTEDoColor);
  // For a size that varies, the value is that of the selection's first character.
  EXPECT_EQ(got.size, 12);
  QTESetSelect(te, 4, 8);
  // Set again because the previous call removed the size bit.
  mode = kQTEDoAll;
  EXPECT_TRUE(QTEContinuousStyle(te, &mode, &got));
  EXPECT_EQ(got.size, 14);
  MemDisposeHandle(scrap);
  QTEDispose(te);
}

// The mask works both ways: it names what to compare, and bits of differing attributes are cleared
// on return.
TEST(QteModel, ParagraphAttributesCompareByMask) {
  ParaStyle field;
  QTEMakeDefaultParaStyle(&field, 1, 0x10000);
  ParaStyle other = field;
  other.alignment = -1;
  TabStop tab{0, 0, '.', 0, 0x100000};
  QTEAddTab(&other, &tab);
  Handle scrap = QTEParaScrapFromParaStyle(&other);
  int32_t mask = kQTEParaAll;
  EXPECT_FALSE(QTEIsEqualParaScrap(scrap, &field, &mask));
  // Alignment and the tab stops differ; everything else is equal.
  EXPECT_EQ(mask, kQTEParaAll & ~(kQTEParaAlignment | kQTEParaTabStops | kQTEParaTabLeaders));
  mask = kQTEParaLineSpacing | kQTEParaLeftIndent;
  EXPECT_TRUE(QTEIsEqualParaScrap(scrap, &field, &mask));
  EXPECT_TRUE(QTEIsDefaultParaStyle(&field, 1, 0x10000));
  EXPECT_FALSE(QTEIsDefaultParaStyle(&other, 1, 0x10000));
  MemDisposeHandle(scrap);
}

// Stops at 50, 20 and 80 sort to 20, 50, 80. Replacing index 0 by 90 gives 50, 80, 90 and returns
// the new index 2; removing index 0 leaves two. Once 20 are stored, another is refused with -1.
TEST(QteModel, TabStopsStayInPositionOrder) {
  ParaStyle p;
  QTEDefaultParaStyle(&p);
  auto add = [&](int16_t x) {
    TabStop t{0, 0, 0, 0, Fixed(x) << 16};
    return QTEAddTab(&p, &t);
  };
  EXPECT_EQ(add(50), 0);
  EXPECT_EQ(add(20), 0);
  EXPECT_EQ(add(80), 2);
  TabStop moved{0, 0, 0, 0, 90 << 16};
  EXPECT_EQ(QTEReplaceTab(&p, 0, &moved), 2);
  EXPECT_EQ(p.tabs[0].position, 50 << 16);
  QTERemoveTab(&p, 0);
  EXPECT_EQ(p.tabCount, 2);
  while (p.tabCount < 20) add(int16_t(100 + p.tabCount));
  EXPECT_EQ(add(5), -1);
  EXPECT_EQ(p.tabCount, 20);
}

}  // namespace

namespace {

TEST(QteModel, ParagraphMasksApplyOnlyTheirAttributes) {
  const char text[] = "ab\rcd";
  struct Case {
    int32_t mask;
    int8_t alignment;
    int16_t tabs;
    Fixed left;
  };
  // The given style: centred, left indent 8, one tab stop; the text: left, none, 0.
  const Case cases[] = {
      {kQTEParaAll, 1, 1, 8 << 16},
      {kQTEParaTabStops | kQTEParaTabLeaders, 0, 1, 0},  // 0x8080: the tabs only
      {0x007F, 1, 0, 8 << 16},                           // everything but the tabs
      {0x7F00, 0, 0, 0},                                 // bits that mean nothing
  };
  ParaStyle given;
  QTEMakeDefaultParaStyle(&given, 1, 0x10000);
  given.leftIndent = 8 << 16;
  TabStop tab{0, '.', 0, 0, 30 << 16};
  QTEAddTab(&given, &tab);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    QTEHandle te = QTENew(nullptr);
    QTESetup s = qte_test::Loaded(text, Rect{0, 0, 100, 100});
    ASSERT_EQ(QTESetRecord(te, &s), noErr);
    QTESetSelect(te, 0, 64000);
    QTESetParaStyle(te, &given, c.mask);
    ParaStyle got;
    // Reset for each case because the call may narrow it.
    int32_t mask = kQTEParaAll;
    EXPECT_TRUE(QTEContinuousParaStyle(te, &got, &mask));  // both paragraphs alike
    EXPECT_EQ(got.alignment, c.alignment);
    EXPECT_EQ(got.tabCount, c.tabs);
    EXPECT_EQ(got.leftIndent, c.left);
    QTEDispose(te);
  }
}

}  // namespace
