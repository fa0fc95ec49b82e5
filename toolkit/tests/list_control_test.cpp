// The list control natively: rows against a model, the edge cases of row storage, clicks,
// check and handle drags on the recording port with a scripted mouse, keys and scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "list_control.h"
#include "list_model.h"
#include "list_window_fakes.h"
#include "tb_memory.h"
#include "test_support.h"

namespace {

// Builds a length-prefixed string: P("42") gives the bytes 2, '4', '2', with no zero after them.
// The text may be at most 255 characters, because the length is kept in one byte. The result
// points into one of eight static buffers used in turn, so it holds until the eighth call after it
// overwrites that buffer.
const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  unsigned char* b = buf[next++ % 8];
  b[0] = uint8_t(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

std::string RowText(ListHandle list, int32_t row) {
  Str255 t;
  ListGetRowText(list, row, t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}

std::vector<std::string> Rows(ListHandle list) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < ListPtr(list)->rowCount; ++i) r.push_back(RowText(list, i));
  return r;
}

class ListControl : public toolkit_test::WithResourceLibrary {
 protected:
  // The type-select text is a global, so its length byte is cleared here. Otherwise letters typed
  // in one test could count as the start of the text typed in the next.
  void SetUp() override {
    WithResourceLibrary::SetUp();
    toolkit_test::UseFakeClock();
    ResetFakeListWindow();
    ListTypeSelectText[0] = 0;
  }
  // Several tests dispose list_ themselves to build another list. ListDispose sets the handle to
  // null and accepts a null handle, so this second call does no harm.
  void TearDown() override { ListDispose(&list_); }
  // A list of 10 visible rows of 14 pixels (rows from y = 2), keeping its rows.
  ListHandle Make(std::vector<int> options, std::vector<std::string> rows) {
    // The frame takes 2 pixels at the top and 2 at the bottom: 144 - 4 = 140, which is exactly 10
    // rows of 14. The row numbers and pixel positions in the tests depend on this height.
    Rect bounds{0, 0, 200, 144};
    list_ = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
    EXPECT_NE(list_, nullptr);
    // The options are set while the list is still empty, so they already hold when the first row
    // is stored.
    ListSetAdd(ListPtr(list_)->options, kListKeepsRows);
    for (int o : options) ListSetAdd(ListPtr(list_)->options, o);
    // Position -1 appends. With no rows given this asks for 0 rows, which must succeed too.
    EXPECT_TRUE(ListAddRows(list_, -1, int32_t(rows.size())));
    for (size_t i = 0; i < rows.size(); ++i) ListSetRowText(list_, int32_t(i), P(rows[i].c_str()));
    return list_;
  }
  // The middle of a row, counted from the top row in view: row 0 gives v = 2 + 7 = 9, row 2 gives
  // 2 + 28 + 7 = 37. The default h of 5 lies in the first column shown, which is the handle column
  // in the drag tests; the check tests pass 4.
  static Point RowPoint(int32_t rowInView, int16_t h = 5) { return Point{h, int16_t(2 + 14 * rowInView + 7)}; }
  ListHandle list_ = nullptr;
};

TEST_F(ListControl, RandomStepsAgreeWithTheModel) {
  // A fixed seed makes a failing run come out the same the next time. The runs grow from 600 to
  // 1260 random bytes.
  std::mt19937 random(20261227);
  for (int run = 0; run < 12; ++run) {
    std::vector<uint8_t> bytes(600 + run * 60);
    for (auto& b : bytes) b = uint8_t(random());
    // Every other run starts by filling 200 rows with long texts, up to the limit.
    std::vector<uint8_t> fill;
    for (int i = 0; i < 4 && run % 2 == 0; ++i) fill.insert(fill.end(), {0, 8, 50});
    // The last byte of these steps runs from 240 to 255. 140 texts of that size come to more than
    // 34000 bytes, which is over the limit of 32767.
    for (int i = 0; i < 140 && run % 2 == 0; ++i)
      fill.insert(fill.end(), {2, uint8_t(8 + i), uint8_t(i), uint8_t(240 + i % 16)});
    // The fill goes in front, so the random steps that follow work on a list that is already close
    // to full.
    bytes.insert(bytes.begin(), fill.begin(), fill.end());
    // Long texts often, so the 32767-byte limit is reached.
    for (size_t i = 0; i + 3 < bytes.size(); i += 7)
      if (bytes[i] % 5 == 2) bytes[i + 3] = uint8_t(200 + bytes[i + 3] % 56);
    // An empty string means that the control and the model agreed. ASSERT stops at the first run
    // that fails, and the run number tells which bytes to build again.
    std::string failure = list_model::Run(bytes.data(), bytes.size());
    ASSERT_EQ(failure, "") << "run " << run;
  }
  // Without this check the test could still pass after a change that keeps the runs from ever
  // reaching the limit, and refusals would go untested.
  EXPECT_GT(list_model::Refusals(), 0) << "the runs reach the 32767-byte limit";
}

// A row takes 2 bytes besides its text, so 254 characters take 256 bytes and an empty row takes 2.
// The test fills the storage to one byte over the limit, then exactly to it, and checks that a
// refused call leaves the rows alone.
TEST_F(ListControl, RowTextStopsAtTheOffsetLimit) {
  ListHandle list = Make({}, {});
  std::string t(254, 'x');
  ASSERT_TRUE(ListAddRows(list, -1, 128));
  for (int i = 0; i < 127; ++i) ListSetRowText(list, i, P(t.c_str()));
  // 127 full rows take 32512 bytes and the empty last row 2, which makes 32514. That leaves room
  // for 253 more characters: 32514 + 253 = 32767.
  EXPECT_EQ(GetHandleSize(ListPtr(list)->rowText), 127 * 256 + 2);
  // 254 more characters would make 32768 bytes: refused, the row as it was.
  ListSetRowText(list, 127, P(t.c_str()));
  EXPECT_EQ(RowText(list, 127), "");
  EXPECT_EQ(MemLastError(), memFullErr);
  ListSetRowText(list, 127, P(std::string(253, 'y').c_str()));
  EXPECT_EQ(GetHandleSize(ListPtr(list)->rowText), kListRowTextLimit) << "exactly at the limit";
  // Even an empty row needs 2 bytes, so at the limit nothing can be inserted. The insert is asked
  // for at row 0, where a half-done one would have shifted the other rows.
  EXPECT_FALSE(ListAddRows(list, 0, 1));
  EXPECT_EQ(MemLastError(), memFullErr);
  EXPECT_EQ(ListPtr(list)->rowCount, 128);
  EXPECT_EQ(RowText(list, 0), t) << "nothing moved";
  ListDeleteRows(list, 0, 1);
  // Deleting row 0 gave back 256 bytes, and 100 empty rows take 200, so they fit again.
  EXPECT_TRUE(ListAddRows(list, 0, 100));
}

TEST_F(ListControl, RowStorageEdgeCases) {
  ListHandle list = Make({kListRowData}, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
  struct Case {
    const char* what;
    int32_t first, count;
    std::vector<std::string> left;
  };
  EXPECT_TRUE(ListAddRows(list, 99, 1));
  EXPECT_EQ(ListPtr(list)->rowCount, 11) << "past the end appends";
  ListDeleteRows(list, 10, 1);
  // Five rows are asked for from row 8, but just rows 8 and 9 exist. The count is cut to what is
  // there.
  ListDeleteRows(list, 8, 5);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
  // A 255-character text keeps 250 with row data; attribute and data survive.
  ListSetRowFlag(list, 2, kRowFlagData, 0x01020304);
  // Row 2 now has both an attribute and row data, so the long text set next has to be stored
  // around them. It is cut to 250 characters and not refused.
  ListSetRowFlag(list, 2, kRowFlagNoMove, 1);
  ListSetRowText(list, 2, P(std::string(255, 'z').c_str()));
  EXPECT_EQ(RowText(list, 2), std::string(250, 'z'));
  // The four bytes of the value differ, so a lost or swapped byte would show.
  EXPECT_EQ(ListGetRowFlag(list, 2, kRowFlagData), 0x01020304);
  EXPECT_EQ(ListGetRowFlag(list, 2, kRowFlagNoMove), 1);
  // Setting data 0 on a row without data changes nothing.
  int32_t before = GetHandleSize(ListPtr(list)->rowText);
  // The size of the storage is compared, because reading the flag back would give 0 whether or not
  // space had been taken for it.
  ListSetRowFlag(list, 3, kRowFlagData, 0);
  EXPECT_EQ(GetHandleSize(ListPtr(list)->rowText), before);
  // A selected header (option 3) or disabled row is no selection.
  ListSetAdd(ListPtr(list)->options, kListHeaderRows);
  ListSetRowFlag(list, 4, kRowFlagHeader, 1);
  ListSetRowFlag(list, 5, kRowFlagDisabled, 1);
  int32_t row;
  for (int32_t r : {4, 5}) {
    // The field is written directly to put the selection on a row that cannot count as selected.
    // ListGetSelection must then return false and set the row to -1, although selectedRow still
    // holds 4 or 5.
    ListPtr(list)->selectedRow = r;
    EXPECT_FALSE(ListGetSelection(list, &row));
    EXPECT_EQ(row, -1);
  }
  // The selection stays while its row exists, and goes with it.
  ListSelectRow(list, 6, true);
  ListDeleteRows(list, 0, 1);
  // selectedRow is an index and does not follow the text. Eight rows became seven, so index 6
  // still exists, but it now names the row after the one that was selected.
  EXPECT_EQ(ListPtr(list)->selectedRow, 6);
  // This leaves rows 0 to 4. Index 6 is gone, so the selection is cleared and does not move to a
  // neighbour.
  ListDeleteRows(list, 5, 5);
  EXPECT_EQ(ListPtr(list)->selectedRow, -1);
  ListSelectRow(list, 1, true);
  // A count of -1 deletes from the first row given to the end. The storage then shrinks to 0
  // bytes, with nothing left over from the rows.
  ListDeleteRows(list, 0, -1);
  EXPECT_EQ(ListPtr(list)->rowCount, 0);
  EXPECT_EQ(ListPtr(list)->selectedRow, -1);
  EXPECT_EQ(GetHandleSize(ListPtr(list)->rowText), 0);
}

TEST_F(ListControl, GeometryAtCreation) {
  Rect bounds{0, 0, 200, 150};
  ListHandle list = ListNew(nullptr, &bounds, 0, 0, 12, 0, kListBarInside, false);
  EXPECT_EQ(ListPtr(list)->rowHeight, 14);
  EXPECT_EQ(ListPtr(list)->visibleRows, 10);
  // ListNew writes the trimmed size back into the caller's rectangle. Of 150 pixels the frame
  // takes 4, and the 146 left hold 10 rows of 14, so 140 remain.
  EXPECT_EQ(bounds.bottom - bounds.top, 140) << "trimmed to whole rows";
  ListDispose(&list);
  EXPECT_EQ(list, nullptr);
  for (bool large : {false, true}) {
    FakeListWindow().largeImages = large;
    Rect b{0, 0, 200, 300};
    ListHandle big = ListNew(nullptr, &b, 0, -1, -1, 0, 0, false);
    EXPECT_EQ(ListPtr(big)->rowHeight, large ? 80 : 64);
    ListDispose(&big);
  }
  // A null handle must be accepted by these calls: disposing and deleting do nothing, and adding
  // rows returns false.
  ListHandle none = nullptr;
  ListDispose(&none);
  EXPECT_FALSE(ListAddRows(nullptr, 0, 1));
  ListDeleteRows(nullptr, 0, 1);
}

// One drag from row `from` to row `to`, with the rows expected afterwards. Without the exchange
// option the dragged row is pushed through the rows between; with it the first and the last row
// trade places and those between stay.
struct DragCase {
  const char* what;
  std::vector<int> options;
  int32_t from, to;
  std::vector<std::string> result;
};

TEST_F(ListControl, HandleDragsMoveOrExchangeRows) {
  const DragCase cases[] = {
      {"move", {kListHandleColumn}, 0, 2, {"B", "C", "A", "D"}},
      {"exchange", {kListHandleColumn, kListDragExchanges}, 0, 2, {"C", "B", "A", "D"}},
      {"move up", {kListHandleColumn}, 3, 1, {"A", "D", "B", "C"}},
      {"exchange up", {kListHandleColumn, kListDragExchanges}, 3, 0, {"D", "B", "C", "A"}},
      {"back to the start", {kListHandleColumn, kListDragExchanges}, 1, 1, {"A", "B", "C", "D"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListHandle list = Make(c.options, {"A", "B", "C", "D"});
    std::vector<Point> path;
    int32_t step = c.to > c.from ? 1 : -1;
    // One mouse point for each row passed, without the starting row: 3 to 1 gives rows 2 and 1.
    // When both rows are the same the path is empty and the click ends where it began.
    for (int32_t r = c.from; r != c.to; r += step) path.push_back(RowPoint(r + step));
    // The script must be in place before ListClick, which runs the whole drag before it returns.
    FakeListWindow().mouse = path;
    ListClick(list, RowPoint(c.from), false);
    EXPECT_EQ(ListClickPart, kListHitHandle);
    EXPECT_EQ(Rows(list), c.result);
    // A drag that ends where it started must not mark the list as changed, though it still counts
    // as a hit on the handle.
    EXPECT_EQ(ListPtr(list)->changed, c.from != c.to ? 1 : 0);
    EXPECT_EQ(ListPtr(list)->focusRow, c.to);
    EXPECT_EQ(ListPtr(list)->selectedRow, c.to);
    // Disposed inside the loop, because the next Make overwrites list_ and would lose this list.
    ListDispose(&list_);
  }
}

TEST_F(ListControl, ANoMoveRowStopsTheDrag) {
  ListHandle list = Make({kListHandleColumn}, {"A", "B", "C", "D"});
  ListSetRowFlag(list, 2, kRowFlagNoMove, 1);
  // The pointer goes on to row 3, past the fixed row 2. The dragged row gets as far as row 1 and
  // must not jump over the fixed row when the pointer reaches the other side.
  FakeListWindow().mouse = {RowPoint(1), RowPoint(2), RowPoint(3), RowPoint(3)};
  ListClick(list, RowPoint(0), false);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"B", "A", "C", "D"}));
  ListDispose(&list_);

  // At the bottom edge the list would scroll; the no-move row below stops it too.
  std::vector<std::string> rows;
  for (int i = 0; i < 14; ++i) rows.push_back(std::string(1, char('a' + i)));
  list = Make({kListHandleColumn}, rows);
  // With 10 rows in view, row 10 is the first one below the view. It can stop the drag although it
  // is not visible.
  ListSetRowFlag(list, 10, kRowFlagNoMove, 1);
  // The last visible row ends at 2 + 140 = 142, so v = 150 lies below the rows and asks for
  // scrolling.
  Point below{5, 150};
  FakeListWindow().mouse = {below, below, below};
  ListClick(list, RowPoint(9), false);
  EXPECT_EQ(RowText(list, 9), "j");
  EXPECT_EQ(ListTopRow(list), 0);
  // Without the stop the drag scrolls the list and carries the row along.
  ListSetRowFlag(list, 10, kRowFlagNoMove, 0);
  FakeListWindow().mouse = {below, below};
  ListClick(list, RowPoint(9), false);
  // Two points below the edge make two steps: the row goes from 9 to 11 and the top row from 0 to
  // 2. The dragged row thus stays the last one in view.
  EXPECT_EQ(RowText(list, 11), "j");
  EXPECT_EQ(ListTopRow(list), 2);
}

// ListMoveStep moves the selected row one place, and ListEndMove closes the move and reports it.
// In the exchange case two steps down give C B A D. Swapping neighbours twice would give B C A D,
// so the rows between must be back in their old places at the end.
TEST_F(ListControl, TheKeyboardMoveTakesTheStepsOfADrag) {
  struct Case {
    std::vector<int> options;
    std::vector<int32_t> steps;
    std::vector<std::string> result;
    int16_t part;
  } cases[] = {
      {{kListHandleColumn}, {1, 1}, {"B", "C", "A", "D"}, kListHitHandle},
      {{kListHandleColumn, kListDragExchanges}, {1, 1}, {"C", "B", "A", "D"}, kListHitHandle},
      {{kListHandleColumn}, {1, -1}, {"A", "B", "C", "D"}, kListHitNothing},
      {{kListHandleColumn}, {-1}, {"A", "B", "C", "D"}, kListHitNothing},
      {{}, {1}, {"A", "B", "C", "D"}, kListHitNothing},
  };
  for (const auto& c : cases) {
    ListHandle list = Make(c.options, {"A", "B", "C", "D"});
    ListSelectRow(list, 0, true);
    // ListClickPart is a global. It is cleared so that the handle hit of an earlier case cannot
    // pass for a result of this one. It stays at nothing when the row ends where it began, cannot
    // go further up, or has no handle column.
    ListClickPart = kListHitNothing;
    for (int32_t step : c.steps) ListMoveStep(list, step);
    ListEndMove(list);
    EXPECT_EQ(Rows(list), c.result);
    EXPECT_EQ(ListClickPart, c.part);
    ListDispose(&list_);
  }
}

TEST_F(ListControl, CheckClicksCycleAndDragsCopyTheState) {
  ListHandle list = Make({kListCheckColumn}, {"A", "B", "C", "D"});
  std::vector<int32_t> states;
  for (int i = 0; i < 3; ++i) {
    ListClick(list, RowPoint(0, 4), false);
    states.push_back(ListGetRowFlag(list, 0, kRowFlagCheck));
  }
  // With two states the clicks go 0, 1, 0, 1. After the bitmaps are set with a count of 3 they go
  // 0, 1, 2, 0, 1.
  EXPECT_EQ(states, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(ListClickPart, kListHitCheck);
  ListSetCheckBitmaps(list, 540, 3);
  ListSetRowFlag(list, 0, kRowFlagCheck, 0);
  states.clear();
  for (int i = 0; i < 4; ++i) {
    ListClick(list, RowPoint(0, 4), false);
    states.push_back(ListGetRowFlag(list, 0, kRowFlagCheck));
  }
  EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 0, 1}));
  // A drag from the box gives the rows passed the new state; a no-check row keeps its own.
  ListSetRowFlag(list, 2, kRowFlagNoCheck, 1);
  // Row 1 goes from 0 to 1 at the click, and 1 is then given to the rows the pointer passes. Row 3
  // takes it, while row 2 between them keeps 0.
  FakeListWindow().mouse = {RowPoint(2, 4), RowPoint(3, 4), RowPoint(3, 4)};
  ListClick(list, RowPoint(1, 4), false);
  EXPECT_EQ(ListGetRowFlag(list, 1, kRowFlagCheck), 1);
  EXPECT_EQ(ListGetRowFlag(list, 2, kRowFlagCheck), 0);
  EXPECT_EQ(ListGetRowFlag(list, 3, kRowFlagCheck), 1);
  EXPECT_EQ(ListPtr(list)->changed, 1);
  // A direct click on the no-check row must leave it alone as well, not just a drag across it.
  ListClick(list, RowPoint(2, 4), false);
  EXPECT_EQ(ListGetRowFlag(list, 2, kRowFlagCheck), 0);
}

TEST_F(ListControl, DoubleClicks) {
  ListHandle list = Make({kListCheckColumn, kListHeaderRows}, {"A", "B", "C"});
  ListSelectRow(list, 1, true);
  // A double click counts when it lands on the selected row outside the check column. The point
  // 32767, 32767 stands for the selection wherever the pointer is. Row 0 is not selected and row 5
  // does not exist, so both are refused.
  struct Case {
    Point where;
    bool hit;
  } cases[] = {{RowPoint(1, 60), true}, {Point{32767, 32767}, true}, {RowPoint(1, 4), false},
               {RowPoint(0, 60), false}, {RowPoint(5, 60), false}};
  for (const auto& c : cases) EXPECT_EQ(ListClick(list, c.where, true), c.hit) << c.where.h << " " << c.where.v;
  // The row is still selected but has become a header, and a header cannot be double-clicked.
  ListSetRowFlag(list, 1, kRowFlagHeader, 1);
  EXPECT_FALSE(ListClick(list, RowPoint(1, 60), true));
}

TEST_F(ListControl, KeysMoveTheSelection) {
  ListHandle list = Make({}, {"a", "b", "c", "d", "e"});
  struct Case {
    const char* what;
    uint32_t message;
    int32_t selected;
  } cases[] = {
      {"Page Down", 121u << 8, 4}, {"Up", 30, 3}, {"Home", 115u << 8, 0}, {"Up at the top", 30, 0},
      {"Down", 31, 1},           {"End", 119u << 8, 4}, {"Down at the end", 31, 4}, {"Page Up", 116u << 8, 0},
  };
  for (const auto& c : cases) {
    // ListKey has no list parameter and works on CurrentList, so this must be set first.
    CurrentList = list;
    ListKey(c.message, toolkit_test::Now());
    EXPECT_EQ(ListPtr(list)->selectedRow, c.selected) << c.what;
  }
}

TEST_F(ListControl, SpaceChangesTheCheckOfTheSelectedRow) {
  ListHandle list = Make({kListCheckColumn}, {"a", "b"});
  CurrentList = list;
  ListKey(' ', 1000);
  EXPECT_EQ(ListPtr(list)->selectedRow, 0) << "the first space selects the focus row";
  ListKey(' ', 1001);
  // The state is 1 after two spaces, so the first one selected the row without touching its check.
  // Had it toggled too, the second would have brought the state back to 0.
  EXPECT_EQ(ListGetRowFlag(list, 0, kRowFlagCheck), 1);
  EXPECT_EQ(ListClickPart, kListHitCheck);
}

TEST_F(ListControl, TypingSelectsByPrefix) {
  ListHandle list = Make({}, {"apple", "banana", "blueberry", "cherry", "::bravo"});
  CurrentList = list;
  uint32_t t = 2000;
  ListKey('b', t);
  EXPECT_EQ(ListPtr(list)->selectedRow, 1);
  ListKey('b', t + 5);
  EXPECT_EQ(ListPtr(list)->selectedRow, 1) << "\"bb\" continues from the selection";
  t += 100;  // past the double-click time: a new text
  ListKey('b', t);
  // The pause made the 'b' before this a new text, which moved from "banana" to "blueberry". With
  // 'r' soon after, the text is "br", and "::bravo" matches once its "::" is skipped.
  ListKey('r', t + 2);
  EXPECT_EQ(ListPtr(list)->selectedRow, 4) << "a leading \"::\" is not compared";
  t += 100;
  ListKey('b', t);
  EXPECT_EQ(ListPtr(list)->selectedRow, 1) << "one letter starts after the selection and wraps";
  t += 100;
  ListKey('b', t);
  EXPECT_EQ(ListPtr(list)->selectedRow, 2);
  // The count goes in as the length of the text, which therefore needs no length byte, and comes
  // back as -1 when no row matches.
  int32_t count = 1;
  EXPECT_FALSE(ListTypeSelect(list, reinterpret_cast<const unsigned char*>("z"), &count, false));
  EXPECT_EQ(count, -1);
}

TEST_F(ListControl, ScrollingKeepsItsRange) {
  ListHandle list = Make({}, {});
  ListScroll(list, 5);
  EXPECT_EQ(ListTopRow(list), 0) << "all rows fit: nothing scrolls";
  ASSERT_TRUE(ListAddRows(list, -1, 2000));
  ListScroll(list, 5000);
  // The last top row that still fills the view is 2000 - 10 = 1990, so the 5000 is cut to that.
  EXPECT_EQ(ListTopRow(list), 1990);
  // Code 22 goes up a page of 10 rows, from 1990 to 1980. Code 129 takes the number that follows
  // as the new top row.
  ListScrollAction(list, 22, 0, 2);
  EXPECT_EQ(ListTopRow(list), 1980);
  ListScrollAction(list, 129, 700, 2);
  EXPECT_EQ(ListTopRow(list), 700);
  ListScroll(list, -9999);
  EXPECT_EQ(ListTopRow(list), 0);
  ListSelectRow(list, 1500, true);
  ListAutoScroll(list);
  // The list scrolls just far enough to bring row 1500 in as the last visible row: 1491 + 9 =
  // 1500.
  EXPECT_EQ(ListTopRow(list), 1491);
  EXPECT_TRUE(ListIsRowVisible(list, 1500));
}

TEST_F(ListControl, DrawingRecordsRowsChecksAndHandles) {
  ListHandle list = Make({kListCheckColumn, kListHandleColumn, kListHandlePerRow}, {"Alpha", "Beta"});
  ListSetRowFlag(list, 1, kRowFlagNoMove, 1);
  ListSetRowFlag(list, 0, kRowFlagCheck, 1);
  ListSelectRow(list, 0, true);
  // The setup calls may have drawn too, so the record is emptied to leave what ListDraw does.
  tb::PortRecord().clear();
  ListDraw(list);
  std::string all;
  for (const auto& l : toolkit_test::TakeRecord()) all += l + "\n";
  EXPECT_NE(all.find("DrawString \"Alpha\""), std::string::npos) << all;
  EXPECT_NE(all.find("DrawString \"Beta\""), std::string::npos);
  // The bitmap is the base number plus the state: 540 + 1 for the checked row 0, and 540 for row
  // 1.
  EXPECT_NE(all.find("DrawBitmap 541"), std::string::npos) << "row 0's check state 1";
  EXPECT_NE(all.find("DrawBitmap 540"), std::string::npos);
  EXPECT_NE(all.find("DrawBitmap 511"), std::string::npos);
  EXPECT_NE(all.find("DrawBitmap 510"), std::string::npos) << "the no-move row's handle";
  EXPECT_NE(all.find("InvertRect"), std::string::npos) << "the selected row";
  EXPECT_NE(all.find("ListFrame sunken"), std::string::npos);
}

// The colour each row's text is drawn in, as "row text: colour".
std::vector<std::string> TextColours() {
  std::vector<std::string> out;
  // Kept from line to line, because a text is drawn in the colour set last. Two texts drawn after
  // a single ForeColor both get that colour.
  std::string colour;
  for (const auto& l : toolkit_test::TakeRecord()) {
    size_t at = l.find("ForeColor ");
    if (at != std::string::npos) colour = l.substr(at + 10);
    at = l.find("DrawString \"");
    if (at != std::string::npos) {
      // The text starts 12 characters after the match, behind the opening quote, and ends at the
      // next quote. The row texts must therefore hold no quotes themselves.
      size_t end = l.find('"', at + 12);
      out.push_back(l.substr(at + 12, end - at - 12) + ": " + colour);
    }
  }
  return out;
}

TEST_F(ListControl, HeaderRowsAndEveryRowOfADisabledListAreGray) {
  ListHandle list = Make({kListHeaderRows}, {"Head", "Body"});
  ListSetRowFlag(list, 0, kRowFlagHeader, 1);
  tb::PortRecord().clear();
  ListDraw(list);
  EXPECT_EQ(TextColours(), (std::vector<std::string>{"Head: 8080 8080 8080", "Body: 0000 0000 0000"}));
  FakeListWindow().enabled = false;  // a disabled item
  tb::PortRecord().clear();
  ListDraw(list);
  EXPECT_EQ(TextColours(), (std::vector<std::string>{"Head: 8080 8080 8080", "Body: 8080 8080 8080"}));
}

// A system whose gray-text colour is black dims gray rows instead: halfway between the
// text (black) and the window (white).
TEST_F(ListControl, WithoutAGrayTextColourGrayRowsAreDimmed) {
  // Black as the gray-text colour is what switches to dimming. Halfway between 0000 and FFFF is
  // 7FFF, which differs from the 8080 of the ordinary gray, so the two ways can be told apart.
  FakeListWindow().grayText = RGBColor{0, 0, 0};
  ListHandle list = Make({kListHeaderRows}, {"Head", "Body"});
  ListSetRowFlag(list, 0, kRowFlagHeader, 1);
  tb::PortRecord().clear();
  ListDraw(list);
  EXPECT_EQ(TextColours(), (std::vector<std::string>{"Head: 7FFF 7FFF 7FFF", "Body: 0000 0000 0000"}));
  FakeListWindow().enabled = false;
  tb::PortRecord().clear();
  ListDraw(list);
  EXPECT_EQ(TextColours(), (std::vector<std::string>{"Head: 7FFF 7FFF 7FFF", "Body: 7FFF 7FFF 7FFF"}));
}

TEST_F(ListControl, ThePointerNamesTheColumnUnderIt) {
  ListHandle list = Make({kListCheckColumn, kListHandleColumn}, {"Alpha", "Beta"});
  struct Case {
    int16_t h;
    // The values on both sides of a column's edge are tested: h = 15 is still the check column and
    // 16 already the handle column. Over the rest of the row the answer is 0, which is not the -1
    // of a list without columns.
    int16_t cursor;
  } cases[] = {{3, 2000}, {15, 2000}, {16, 1800}, {27, 1800}, {29, 0}, {150, 0}};
  for (const auto& c : cases) EXPECT_EQ(ListPointerCursor(list, Point{c.h, 10}), c.cursor) << c.h;
  ListDispose(&list_);
  list = Make({}, {"Plain"});
  EXPECT_EQ(ListPointerCursor(list, Point{5, 10}), -1) << "no columns: the window's own pointer";
}

TEST_F(ListControl, CellsFollowTheColumnSpec) {
  ListHandle list = Make({kListCells}, {});
  Str255 spec{};
  // The Append functions add to what the string already holds, so the spec and the row must both
  // start out empty.
  AppendListColumn(spec, false, 0, 60);
  AppendListColumn(spec, true, 60, 40);
  AppendListIconColumn(spec, 560, 2, 110);
  ListSetColumns(list, spec);
  Str255 row{};
  AppendListCell(row, P("A very long name that is cut"));
  AppendListCell(row, P("42"));
  AppendListIconCell(row, 560, 1);
  ASSERT_TRUE(ListAddRows(list, -1, 1));
  ListSetRowText(list, 0, row);
  tb::PortRecord().clear();
  ListDraw(list);
  std::string all;
  for (const auto& l : toolkit_test::TakeRecord()) all += l + "\n";
  // The long name does not fit in the first column and is cut with three dots. The icon cell draws
  // 560 + 1 = 561.
  EXPECT_NE(all.find("...\""), std::string::npos) << all;
  EXPECT_NE(all.find("DrawString \"42\""), std::string::npos);
  EXPECT_NE(all.find("DrawBitmap 561"), std::string::npos) << "the row's icon cell";
  // A cell is cut so that the row stays within 250 bytes.
  Str255 longRow{};
  AppendListCell(longRow, P(std::string(200, 'x').c_str()));
  AppendListCell(longRow, P(std::string(100, 'y').c_str()));
  // 200 and 100 characters cannot both fit in 250. The second cell is shortened as it is appended,
  // before the string reaches a row.
  EXPECT_EQ(longRow[0], 250);
}

}  // namespace
