// Keys, clicks, scrolling and drawing of a styled-text record, natively (12-point
// characters 6 pixels wide, lines 13 high; the port records its calls).
#include <gtest/gtest.h>

#include <algorithm>

#include "qte_test_util.h"
#include "tb_port_log.h"

namespace {

using namespace qte_test;

// Owns one editable record loaded with a text, which the tests drive through the engine's calls
// and read back as text, selection, rectangles or styles. Rectangles are given left, top, right,
// bottom, and offsets count characters from 0 with a return as one. Procedures set on a record
// report through static variables, because a lambda passed as a plain function pointer cannot
// capture. The drawing test builds its record itself, since it needs a style scrap and a port.
struct Record {
  QTEHandle te;
  explicit Record(const char* text, Rect rect = Rect{0, 0, 120, 100}, int16_t mode = kQTEFixedView) {
    te = QTENew(nullptr);
    QTESetup s = Loaded(text, rect);
    s.mode = mode;
    s.editing = 1;
    QTESetRecord(te, &s);
  }
  ~Record() { QTEDispose(te); }
  void Type(const char* keys, uint16_t modifiers = 0) {
    // Through uint8_t, so that a character above 127 does not become a negative key.
    for (const char* k = keys; *k; ++k) QTEKey(te, int16_t(uint8_t(*k)), modifiers, 0);
  }
  std::pair<int32_t, int32_t> Selection() const {
    int32_t a, b;
    QTEGetSelect(te, &a, &b);
    return {a, b};
  }
};

TEST(QteInput, KeysTypeDeleteAndMove) {
  struct Case {
    const char* name;
    const char* text;
    int32_t selStart, selEnd;
    std::vector<int16_t> keys;
    uint16_t modifiers;
    const char* after;
    std::pair<int32_t, int32_t> selection;
  };
  // The final pair is the selection after the keys. For "down keeps the column" the second line
  // starts at offset 5, after the return, so column 2 becomes 5 + 2 = 7. For "left and right" the
  // caret goes 2, 1, 0, 1.
  const Case cases[] = {
      {"typing inserts at the caret", "ac", 1, 1, {'b'}, 0, "abc", {2, 2}},
      {"typing replaces the selection", "a123d", 1, 4, {'b', 'c'}, 0, "abcd", {3, 3}},
      {"Backspace deletes the character before", "abc", 2, 2, {8}, 0, "ac", {1, 1}},
      {"Backspace at the start does nothing", "abc", 0, 0, {8}, 0, "abc", {0, 0}},
      {"Delete deletes the character after", "abc", 1, 1, {127}, 0, "ac", {1, 1}},
      {"Delete at the end does nothing", "abc", 3, 3, {127}, 0, "abc", {3, 3}},
      {"Backspace deletes a selection", "abcd", 1, 3, {8}, 0, "ad", {1, 1}},
      {"Clear deletes the selection", "abcd", 1, 3, {27}, 0, "ad", {1, 1}},
      {"left and right move the caret", "abcd", 2, 2, {28, 28, 29}, 0, "abcd", {1, 1}},
      {"left collapses a selection to its start", "abcd", 1, 3, {28}, 0, "abcd", {1, 1}},
      {"shift-right extends", "abcd", 1, 1, {29, 29}, kShiftModifier, "abcd", {1, 3}},
      {"down keeps the column", "abcd\refgh", 2, 2, {31}, 0, "abcd\refgh", {7, 7}},
      {"up from the first line goes to the start", "abcd", 2, 2, {30}, 0, "abcd", {0, 0}},
      {"Return starts a paragraph", "ab", 1, 1, {13}, 0, "a\rb", {2, 2}},
      {"controls other than tab and return are ignored", "ab", 1, 1, {2, 5}, 0, "ab", {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case, so no text or selection carries over.
    Record r(c.text);
    QTESetSelect(r.te, c.selStart, c.selEnd);
    for (int16_t k : c.keys) QTEKey(r.te, k, c.modifiers, 0);
    EXPECT_EQ(TextOf(r.te), c.after);
    EXPECT_EQ(r.Selection(), c.selection);
  }
}

TEST(QteInput, TypedCharactersTakeTheStyleBeforeThemOrTheOneSet) {
  Record r("ab");
  QTESetSelect(r.te, 2, 2);
  QTETextStyle bold = Style(12, 1);
  // Nothing is selected, so the face is kept for the next typing: offset 1 stays plain while "cd"
  // comes out with face 1.
  QTESetStyle(r.te, kQTEDoFace, &bold, 0);
  r.Type("cd");
  QTETextStyle got;
  QTEGetStyle(r.te, 1, &got, nullptr, nullptr);
  EXPECT_EQ(got.face, 0);
  QTEGetStyle(r.te, 3, &got, nullptr, nullptr);
  EXPECT_EQ(got.face, 1);
  // Typing over a selection keeps the selection's first style.
  QTESetSelect(r.te, 2, 4);
  // The "b" before the selection is plain, so face 1 on the "x" can only come from the replaced
  // "cd".
  r.Type("x");
  EXPECT_EQ(TextOf(r.te), "abx");
  QTEGetStyle(r.te, 2, &got, nullptr, nullptr);
  EXPECT_EQ(got.face, 1);
}

TEST(QteInput, SmartQuotesCurlByPlace) {
  Record r("");
  QTESmartQuotes(r.te, 1);
  r.Type("\"a\" 'b'");
  // A quote at the start or after a space opens, one after a letter closes. The literal is split
  // because "a" and "b" are hex digits and would be read as part of the escape before them.
  EXPECT_EQ(TextOf(r.te), "\xD2" "a\xD3 \xD4" "b\xD5");
}

TEST(QteInput, ClicksPlaceExtendAndSelectWords) {
  static int clicks = 0;
  // The static outlives the test, so a repeated run in one process has to start again from zero.
  clicks = 0;
  Record r("one two three", Rect{0, 0, 200, 100});
  QTEProcs procs{};
  procs.click = [](QTEHandle, Point) -> Boolean {
    ++clicks;
    return 1;
  };
  QTESetProcs(r.te, &procs);
  // "one " is 4 characters of 6 pixels, so "two" starts at x 24; "three" starts at 8 * 6 = 48.
  QTEClick(r.te, Point{25, 5}, 0);  // x 25: just inside the "t" of "two"
  EXPECT_EQ(r.Selection(), std::make_pair(4, 4));
  QTEClick(r.te, Point{50, 5}, 1);  // x 50: just inside the "t" of "three"
  EXPECT_EQ(r.Selection(), std::make_pair(4, 8));
  EXPECT_EQ(clicks, 0);
  QTEClick(r.te, Point{60, 150}, 1);  // below the view: the click procedure scrolls first
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(r.Selection(), std::make_pair(4, 10));  // the last line, at x 60
  // Two presses in a row at one place select the word.
  QTEClick(r.te, Point{33, 5}, 0);
  // Only the second press selects the word, here 4 to 7 without the space after it.
  QTEClick(r.te, Point{33, 5}, 0);
  EXPECT_EQ(r.Selection(), std::make_pair(4, 7));
}

TEST(QteInput, PinScrollStaysWithinTheText) {
  static int32_t position = -1;
  Record r("1\r2\r3\r4\r5\r6\r7\r8\r9\r10", Rect{0, 0, 100, 39});  // 10 lines, 3 shown
  QTEProcs procs{};
  procs.control = [](QTEHandle, int32_t p) { position = p; };
  QTESetProcs(r.te, &procs);
  Rect dest;
  QTEPinScroll(r.te, 0, 20);  // above the top: nothing
  QTEGetDestRect(r.te, &dest);
  EXPECT_EQ(dest.top, 0);
  QTEPinScroll(r.te, 0, -26);
  QTEGetDestRect(r.te, &dest);
  EXPECT_EQ(dest.top, -26);
  EXPECT_EQ(position, 26);
  // Ten lines are 130 high and the view 39, so the text stops at -91 and the control procedure is
  // told 91, the same distance as a positive number.
  QTEPinScroll(r.te, 0, -1000);  // the last line at the view's bottom
  QTEGetDestRect(r.te, &dest);
  EXPECT_EQ(dest.top, 39 - 130);
  EXPECT_EQ(position, 91);
}

TEST(QteInput, SelViewScrollsAFixedViewOrAsksTheWindow) {
  Record fixed("1\r2\r3\r4\r5\r6", Rect{0, 0, 100, 26});
  // Offset 11 is the end of the text, on the sixth line; six lines are 78 high in a view of 26, so
  // the text must move up by 52.
  QTESetSelect(fixed.te, 11, 11);
  QTESelView(fixed.te, 0);
  Rect dest;
  QTEGetDestRect(fixed.te, &dest);
  EXPECT_EQ(dest.top, 26 - 78);  // the last line's bottom at the view's bottom
  QTESetSelect(fixed.te, 0, 0);
  QTESelView(fixed.te, 0);
  QTEGetDestRect(fixed.te, &dest);
  EXPECT_EQ(dest.top, 0);

  static Rect wanted{};
  // This view is two lines high, 20 to 46. Offset 4 lies after the "c" on the second line, so the
  // rectangle asked for is one pixel wide at 10 + 6 and runs from 20 + 13 = 33 to 46.
  Record growing("ab\rcd", Rect{10, 20, 110, 46}, kQTEGrowHeight);
  QTEProcs procs{};
  procs.scroll = [](QTEHandle, const Rect* r) { wanted = *r; };
  QTESetProcs(growing.te, &procs);
  QTESetSelect(growing.te, 4, 4);
  QTESelView(growing.te, 0);
  EXPECT_EQ(wanted.left, 10 + 6);
  EXPECT_EQ(wanted.right, 10 + 7);
  EXPECT_EQ(wanted.top, 33);
  EXPECT_EQ(wanted.bottom, 46);
  // With 1 the request spans the view's whole width instead of the caret's pixel.
  QTESelView(growing.te, 1);
  EXPECT_EQ(wanted.left, 10);
  EXPECT_EQ(wanted.right, 110);
  QTEOffsetView(growing.te, 5, -7);
  Rect view;
  QTEGetViewRect(growing.te, &view);
  QTEGetDestRect(growing.te, &dest);
  EXPECT_EQ(view.left, 15);
  EXPECT_EQ(view.top, 13);
  EXPECT_EQ(dest.top, 13);
  // The baseline follows the moved view; 9 is the ascent of a 12-point line.
  EXPECT_EQ(QTEGetBaseline(growing.te, 0), 13 + 9);
}

TEST(QteInput, DrawingPutsEachRunAtItsMeasuredPlace) {
  GrafPort port;
  Rect bounds{0, 0, 300, 200};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  QTEHandle te = QTENew(nullptr);
  QTESetup s = Loaded("ab cd\tef", Rect{10, 20, 210, 120});
  // The second run starts at offset 3, the "c", so the tab and "ef" are 24-point too and the
  // taller run sets the baseline for the whole line.
  Handle runs = StyleScrap({{0, Style(12)}, {3, Style(24, 1)}});
  s.styleScrap = runs;
  s.editing = 1;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  QTESetPort(te, &port);
  tb::PortRecord().clear();
  QTEDraw(te, nullptr);
  std::vector<std::string> strings;
  for (const std::string& line : tb::PortRecord())
    if (line.find("DrawString") != std::string::npos) strings.push_back(line.substr(line.find("DrawString")));
  // Baseline 20 + 18 (the 24-point ascent); "cd" after "ab " (18 pixels), 13 a bold
  // character; the tab goes from 18 + 26 = 44 to 72.
  ASSERT_EQ(strings.size(), 3u);
  // Cut before " width", so only the text and its position are compared.
  EXPECT_EQ(strings[0].substr(0, strings[0].find(" width")), "DrawString \"ab \" at 10 38");
  EXPECT_EQ(strings[1].substr(0, strings[1].find(" width")), "DrawString \"cd\" at 28 38");
  EXPECT_EQ(strings[2].substr(0, strings[2].find(" width")), "DrawString \"ef\" at 82 38");
  // An active editing record shows its caret after an update; with drawing off nothing
  // is drawn.
  QTEActivate(te);
  // Cleared after activating, so the InvertRect found below must come from the update.
  tb::PortRecord().clear();
  QTEUpdate(te);
  EXPECT_TRUE(std::any_of(tb::PortRecord().begin(), tb::PortRecord().end(),
                          [](const std::string& l) { return l.find("InvertRect") != std::string::npos; }));
  QTESetEditDraw(te, 0);
  tb::PortRecord().clear();
  QTEUpdate(te);
  QTEKey(te, 'x', 0, 1);
  EXPECT_TRUE(tb::PortRecord().empty());
  // The record goes before the port it was set to draw in.
  QTEDispose(te);
  MemDisposeHandle(runs);
  ML_ClosePort(&port);
}

}  // namespace
