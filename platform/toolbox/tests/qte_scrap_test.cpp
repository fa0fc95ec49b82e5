// Scraps from files and other programs: a table of damaged style and paragraph scraps,
// each dropped whole (the text stays, plain) with its error reported, and none read past
// its block (the native build runs under AddressSanitizer).
#include <gtest/gtest.h>

#include "qte_test_util.h"

namespace {

using namespace qte_test;

// Feeds malformed scraps to loading and insertion and checks that the text survives, the plain
// defaults apply and one error is reported, then that sound and copied scraps are accepted.
// Records come from NewRecording, whose error callback appends to this shared list. The list is
// emptied with each new record, so a test must read it before creating another.
std::vector<int16_t> gErrors;

QTEHandle NewRecording() {
  gErrors.clear();
  QTEHandle te = QTENew(nullptr);
  QTEProcs procs{};
  procs.error = [](QTEHandle, int16_t code) { gErrors.push_back(code); };
  QTESetProcs(te, &procs);
  return te;
}

// A style scrap of exactly `bytes` bytes: the count, then runs cut to fit.
Handle Sized(int16_t count, const std::vector<StyleAt>& runs, Size bytes) {
  // Builds a correct scrap first, then overwrites its count, so the count can disagree with the
  // runs.
  Handle full = StyleScrap(runs);
  std::memcpy(*full, &count, 2);
  Handle h = MemNewHandle(bytes, kMemZeroFill);
  // Copies no more than the smaller block holds; if the new block is larger, its tail stays zero.
  std::memcpy(*h, *full, size_t(std::min(bytes, MemGetHandleSize(full))));
  MemDisposeHandle(full);
  return h;
}

TEST(QteScraps, DamagedStyleScrapsAreDroppedWhole) {
  const std::string text = "abcdefgh";
  const QTETextStyle big = Style(24);
  struct Case {
    const char* name;
    Handle scrap;
  };
  // A run takes 20 bytes after the 2-byte count. A count of 3 therefore needs 62 bytes where the
  // block has 22, and two runs need 42 where it has 32. The text is 8 long, so a run starting at 8
  // is already past it. The handles are created here and disposed of in the loop.
  const Case cases[] = {
      {"an empty block", MemNewHandle(0, 0)},
      {"a count the block cannot hold", Sized(3, {{0, big}}, 22)},
      {"a run cut short by the block", Sized(2, {{0, big}, {4, big}}, 2 + 20 + 10)},
      {"a negative count", Sized(-1, {{0, big}}, 22)},
      {"no runs", Sized(0, {}, 2)},
      {"a first run after 0", StyleScrap({{5, big}})},
      {"offsets going back", StyleScrap({{0, big}, {6, Style(9)}, {3, Style(10)}})},
      {"a run past the text", StyleScrap({{0, big}, {8, Style(9)}})},
      {"a size of 0", StyleScrap({{0, Style(0)}})},
      {"a negative size", StyleScrap({{0, big}, {2, Style(-4)}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTEHandle te = NewRecording();
    QTESetup s = Loaded(text, Rect{0, 0, 200, 100});
    s.styleScrap = c.scrap;
    EXPECT_FALSE(QTEStyleScrapIsSound(c.scrap, int32_t(text.size())));
    ASSERT_EQ(QTESetRecord(te, &s), noErr);
    EXPECT_EQ(TextOf(te), text);
    // Exactly one error, while loading itself still returns noErr.
    EXPECT_EQ(gErrors, std::vector<int16_t>{kQTEErrBadStyleScrap});
    Handle styles;
    ASSERT_EQ(QTECopyData(te, 0, 64000, nullptr, &styles, nullptr), noErr);
    std::vector<StyleAt> runs = ReadRuns(styles);
    ASSERT_EQ(runs.size(), 1u);
    // The scraps use other sizes, so 12 shows that no run of theirs was applied.
    EXPECT_EQ(runs[0].style.size, 12);  // the record's plain style
    // The same scrap inserted: the text goes in plain.
    gErrors.clear();
    // The caret goes to the end, so the inserted text simply follows the old one.
    QTESetSelect(te, 8, 8);
    const unsigned char more[] = "xyz";
    EXPECT_EQ(QTEInsert(te, more, 3, c.scrap), noErr);
    EXPECT_EQ(TextOf(te), text + "xyz");
    EXPECT_EQ(gErrors, std::vector<int16_t>{kQTEErrBadStyleScrap});
    MemDisposeHandle(styles);
    MemDisposeHandle(c.scrap);
    QTEDispose(te);
  }
}

TEST(QteScraps, DamagedParagraphScrapsAreDroppedWhole) {
  const std::string text = "ab\rcd\ref";
  ParaStyle good;
  QTEMakeDefaultParaStyle(&good, -1, 0x10000);
  // A cut of 0 means the full size for the given runs. The count is passed separately so that it
  // can be wrong.
  auto scrap = [&](std::vector<std::pair<int32_t, ParaStyle>> runs, int16_t count, Size cut) {
    Size size = Size(2 + runs.size() * sizeof(ParaRun));
    Handle h = MemNewHandle(cut ? cut : size, kMemZeroFill);
    std::memcpy(*h, &count, 2);
    for (size_t i = 0; i < runs.size(); ++i) {
      ParaRun r{runs[i].first, runs[i].second};
      Size at = Size(2 + i * sizeof r);
      // A run that doesn't fit whole is left out: with 2 + 276 + 100 bytes the second would end at
      // 554, past 378, so its place stays zero.
      if (at + Size(sizeof r) <= MemGetHandleSize(h)) std::memcpy(*h + at, &r, sizeof r);
    }
    return h;
  };
  // Copies of a good style with one field spoiled in each, so a rejection can be traced to that
  // field.
  ParaStyle tabs = good, aligned = good, unit = good;
  tabs.tabCount = 21;
  aligned.alignment = 7;
  unit.lineSpacingUnit = 9;
  struct Case {
    const char* name;
    Handle scrap;
  };
  // Paragraphs of "ab\rcd\ref" start at 0, 3 and 6, which makes a run at 4 fall inside one.
  const Case cases[] = {
      {"a count the block cannot hold", scrap({{0, good}}, 2, 0)},
      {"a run cut short by the block", scrap({{0, good}, {3, good}}, 2, 2 + 276 + 100)},
      {"a run inside a paragraph", scrap({{0, good}, {4, good}}, 2, 0)},
      {"a run past the text", scrap({{0, good}, {40, good}}, 2, 0)},
      {"21 tab stops", scrap({{0, tabs}}, 1, 0)},
      {"an alignment of 7", scrap({{0, aligned}}, 1, 0)},
      {"an unknown spacing unit", scrap({{0, unit}}, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTEHandle te = NewRecording();
    QTESetup s = Loaded(text, Rect{0, 0, 200, 100});
    s.paraScrap = c.scrap;
    // Differs from the right alignment in the scraps, so a partly used scrap would show.
    s.alignment = kJustCenter;
    ASSERT_EQ(QTESetRecord(te, &s), noErr);
    EXPECT_EQ(TextOf(te), text);
    EXPECT_EQ(gErrors, std::vector<int16_t>{kQTEErrBadParaScrap});
    // Every paragraph has the record's own default: centred.
    for (int32_t line = 0; line < 3; ++line) {
      QTESetSelect(te, QTELineOffset(te, line), QTELineOffset(te, line));
      EXPECT_EQ(QTEGetJust(te), kJustCenter) << "line " << line;
    }
    MemDisposeHandle(c.scrap);
    QTEDispose(te);
  }
  // A sound scrap is taken, run by run, with no error.
  QTEHandle te = NewRecording();
  ParaStyle left;
  QTEDefaultParaStyle(&left);
  // The paragraph at 3 has no run of its own and takes the right alignment from the run at 0; the
  // one at 6 is left.
  Handle sound = scrap({{0, good}, {6, left}}, 2, 0);
  QTESetup s = Loaded(text, Rect{0, 0, 200, 100});
  s.paraScrap = sound;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  EXPECT_TRUE(gErrors.empty());
  QTESetSelect(te, 4, 4);
  EXPECT_EQ(QTEGetJust(te), kJustRight);
  QTESetSelect(te, 7, 7);
  EXPECT_EQ(QTEGetJust(te), kJustLeft);
  MemDisposeHandle(sound);
  QTEDispose(te);
}

TEST(QteScraps, CopiedDataLoadsBackIntoAnEqualRecord) {
  QTEHandle te = NewRecording();
  QTESetup s = Loaded("one two\rthree", Rect{0, 0, 80, 100});
  Handle runs = StyleScrap({{0, Style(12)}, {4, Style(18, 1)}, {9, Style(9, 2, 4, {0xFFFF, 0, 0})}});
  s.styleScrap = runs;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  Handle text, styles, paras;
  // Run offsets in the copy count from the start of the copied range: with a start of 4, the runs
  // at 4 and 9 become 0 and 5.
  ASSERT_EQ(QTECopyData(te, 4, 11, &text, &styles, &paras), noErr);
  EXPECT_EQ(std::string(*text, 7), "two\rthr");
  std::vector<StyleAt> got = ReadRuns(styles);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].start, 0);
  EXPECT_EQ(got[0].style.size, 18);
  EXPECT_EQ(got[1].start, 5);
  EXPECT_EQ(got[1].style.color.red, 0xFFFF);
  QTEStyleRun first;
  std::memcpy(&first, *styles + 2, sizeof first);
  // The copy carries line measures that StyleScrap had left at zero, using whole-number division:
  // 18 - 4 = 14, then 14 + 4 + 1 = 19.
  EXPECT_EQ(first.ascent, 14);   // 18 - 18 / 4
  EXPECT_EQ(first.height, 19);   // + 18 / 4 + 1
  QTEHandle back = NewRecording();
  // Kept in a named string because the setup stores a pointer to its characters.
  std::string copied(*text, 7);
  QTESetup b = Loaded(copied, Rect{0, 0, 80, 100});
  b.styleScrap = styles;
  b.paraScrap = paras;
  ASSERT_EQ(QTESetRecord(back, &b), noErr);
  EXPECT_TRUE(gErrors.empty());
  MemDisposeHandle(text), MemDisposeHandle(styles), MemDisposeHandle(paras), MemDisposeHandle(runs);
  QTEDispose(back);
  QTEDispose(te);
}

}  // namespace
