// The numbers edited while Set Tab Order is open: how they start, typed numbers, numbering by
// clicks (repetition by repetition too), closing up at OK and the stored order.
#include "field_index_fixture.h"
#include "stored_record_access.h"
#include "tab_order.h"
#include "tab_order_editing.h"

namespace {

using Numbers = std::vector<int16_t>;  // the items' numbers in position order

// A field 40 wide and 20 high for each repetition, so At(10, 50, 2) reaches from 50 down to 90 and
// an object at 130 lies clear of it.
LayoutObject At(int16_t left, int16_t top, int16_t repetitions = 1, uint8_t kind = 1) {
  LayoutObject o = Field({left, top, int16_t(left + 40), int16_t(top + 20 * repetitions)}, 5, repetitions);
  o.field.fieldKind = kind;
  return o;
}

// Shows a layout, collects its fields into the global TabEditing and checks the numbers after each
// editing step. There is one item for each repetition of a field, held in position order and not
// in object order, so tests go through FindTabItem where the two could differ. Changes stay in
// TabEditing until StoreTabNumbers writes them to the layout, which TabWalk then reads.
class TabOrderEditingTest : public FieldIndexTest {
 protected:
  // Numbers have to be stored before the items are collected, because collecting reads them. With
  // none given SetTabNumbers is not called, so the layout stays without tab numbers.
  void Begin(std::vector<LayoutObject> objects,
             std::vector<std::pair<int16_t, std::vector<int16_t>>> numbers = {}) {
    Show(std::move(objects));
    if (!numbers.empty()) SetTabNumbers(numbers);
    CollectTabItems(&file_);
  }
  // TabEditing outlives the fixture, so its items are dropped before the base class takes the file
  // down.
  void TearDown() override {
    ForgetTabItems();
    FieldIndexTest::TearDown();
  }
  static Numbers Current() {
    Numbers out;
    for (const TabItem& i : TabEditing.items) out.push_back(i.number);
    return out;
  }
  static int32_t Item(int16_t object, int16_t repetition) { return FindTabItem(object, repetition); }
  // The (object, repetition) pairs a forward Tab walk visits, from no current field.
  std::vector<std::pair<int, int>> TabWalk() {
    std::vector<std::pair<int, int>> out;
    unsigned char key[256] = {0};
    int16_t object = -1, repetition = 1;
    LocateInTabOrder(&file_, key, 1, &object, &repetition);
    // The walk comes round to its first stop again, which the check below uses to end it. The
    // limit of ten steps only keeps a broken order from looping forever.
    for (int step = 0; step < 10; ++step) {
      if (!FirstInTabOrder(&file_, key, 1, &object, &repetition)) break;
      if (!out.empty() && out.front() == std::pair<int, int>{object, repetition}) break;
      out.push_back({object, repetition});
    }
    return out;
  }
};

// In the second case the explicit 2 becomes 1, the field without a number follows as 2, and the
// one stored as 0 stays out, so two of three are set. In the third only the two repetitions become
// items; the summary field, kind 3, adds none.
TEST_F(TabOrderEditingTest, OpeningNumbersExplicitOnesFirstThenByPosition) {
  struct Case {
    const char* name;
    std::vector<LayoutObject> objects;
    std::vector<std::pair<int16_t, std::vector<int16_t>>> numbers;
    Numbers expected;  // position order: top, left, object index
    int16_t set, total;
  } cases[] = {
      {"no tab numbers: top to bottom, left to right", {At(100, 50), At(10, 50), At(10, 10)}, {},
       {1, 2, 3}, 3, 3},
      {"an explicit 2 comes first, a left-out one shows none",
       {At(10, 10), At(10, 50), At(10, 90)}, {{1, {2}}, {2, {0}}}, {2, 1, 0}, 2, 3},
      {"a summary field and repetitions", {At(10, 10, 2), At(100, 10, 1, 3)}, {}, {1, 2}, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(c.objects, c.numbers);
    EXPECT_EQ(Current(), c.expected);
    EXPECT_EQ(TabEditing.setCount, c.set);
    EXPECT_EQ(TabEditing.total, c.total);
    // Has to stop the test on a negative value, since current is used as an index next.
    ASSERT_GE(TabEditing.current, 0);
    EXPECT_EQ(TabEditing.items[size_t(TabEditing.current)].number, 1);
    // Closes the layout, drops its state and opens the file afresh, so that the tab numbers of one
    // case don't reach the next.
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    OpenAsFile(&file_);
  }
}

// Each case starts from 1, 2, 3. Typing 3 for the first item gives its old 1 to the item that had
// 3, so no number occurs twice. An empty box arrives as -1 and is stored as 0, which lowers
// setCount but not the total.
TEST_F(TabOrderEditingTest, TypedNumbers) {
  struct Case {
    const char* name;
    int32_t current, typed;
    bool accepted;
    Numbers expected;
    int16_t set;
  } cases[] = {
      {"another item's number: the two exchange", 0, 3, true, {3, 2, 1}, 3},
      {"its own number changes nothing", 1, 2, true, {1, 2, 3}, 3},
      {"0 is refused", 0, 0, false, {1, 2, 3}, 3},
      {"above the total is refused", 0, 4, false, {1, 2, 3}, 3},
      {"an empty box leaves the item out", 2, -1, true, {1, 2, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin({At(10, 10), At(10, 50), At(10, 90)});
    TabEditing.current = c.current;
    EXPECT_EQ(ApplyTabNumber(c.typed), c.accepted);
    EXPECT_EQ(Current(), c.expected);
    EXPECT_EQ(TabEditing.setCount, c.set);
  }
}

// The first click gives object 0 number 1 and starts a run, and the click on object 1 gives it 2.
// Clicking the first object again ends the run and fills the later repetitions in turn across both
// objects: 3 and 4 for the second ones, 5 and 6 for the third.
TEST_F(TabOrderEditingTest, CreateNewNumbersRepetitionByRepetitionAcrossObjects) {
  Begin({At(10, 10, 3), At(100, 10, 3)});
  SetTabOrderMode(2);
  EXPECT_EQ(TabEditing.setCount, 0);
  // In this mode -1 marks an item that has not been numbered yet.
  EXPECT_EQ(Current(), Numbers(6, -1));
  TabClick code;
  CreateModeTabClick(Item(0, 1), &code);
  EXPECT_EQ(code, TabClick::kStartRepetitions);
  CreateModeTabClick(Item(1, 1), &code);
  EXPECT_EQ(code, TabClick::kNumber);
  CreateModeTabClick(Item(0, 1), &code);
  EXPECT_EQ(code, TabClick::kRemaining);
  const int16_t want[2][3] = {{1, 3, 5}, {2, 4, 6}};
  for (int16_t o = 0; o < 2; ++o)
    for (int16_t r = 1; r <= 3; ++r)
      EXPECT_EQ(TabEditing.items[size_t(Item(o, r))].number, want[o][r - 1]) << o << "/" << r;
  EXPECT_EQ(TabEditing.highest, 6);
  // Back to -1 once the run is finished, so the next click is not taken as part of it.
  EXPECT_EQ(TabEditing.repetitionObject, -1);
}

// Items 1 and 2 get the numbers 1 and 2. Only the highest number can be taken back, since removing
// an earlier one would leave a gap; highest then drops to 1.
TEST_F(TabOrderEditingTest, CreateNewClicksOnNumberedItems) {
  Begin({At(10, 10), At(10, 50), At(10, 90)});
  SetTabOrderMode(2);
  TabClick code;
  EXPECT_TRUE(CreateModeTabClick(1, &code));
  EXPECT_TRUE(CreateModeTabClick(2, &code));
  EXPECT_FALSE(CreateModeTabClick(1, &code));  // numbered, not the last: refused
  EXPECT_EQ(code, TabClick::kRefuse);
  EXPECT_TRUE(CreateModeTabClick(2, &code));   // the last one: its number taken back
  EXPECT_EQ(code, TabClick::kTakeBack);
  EXPECT_EQ(Current(), (Numbers{-1, 1, -1}));
  EXPECT_EQ(TabEditing.highest, 1);
}

TEST_F(TabOrderEditingTest, RevertAndEditModes) {
  Begin({At(10, 10), At(10, 50), At(10, 90)}, {{0, {3}}, {1, {1}}, {2, {2}}});
  // Mode 0 drops the stored 3, 1, 2 and numbers the items by position.
  SetTabOrderMode(0);
  EXPECT_EQ(Current(), (Numbers{1, 2, 3}));
  SetTabOrderMode(2);
  TabClick code;
  CreateModeTabClick(2, &code);
  // The clicked item keeps its 1, and the other two get 2 and 3 in position order.
  SetTabOrderMode(1);  // the unnumbered ones follow
  EXPECT_EQ(Current(), (Numbers{2, 3, 1}));
  EXPECT_EQ(TabEditing.setCount, 3);
}

TEST_F(TabOrderEditingTest, ClosingUpAndTheOmittedOnes) {
  // Static so that the lambdas below can count without capturing anything.
  static int asked;
  struct Case {
    const char* name;
    Numbers numbers;
    bool add;
    Numbers expected;
    int asks;
  } cases[] = {
      {"gaps close up", {4, 1, 9}, true, {2, 1, 3}, 0},
      {"added after the others in position order", {0, 2, -1}, true, {2, 1, 3}, 1},
      {"omitted", {0, 2, -1}, false, {0, 1, 0}, 1},
  };
  Begin({At(10, 10), At(10, 50), At(10, 90)});
  // Both 0 and -1 count as omitted. With {0, 2, -1} the 2 closes up to 1, and if the answer is yes
  // the others become 2 and 3; if no, both end as 0. The question comes once however many are
  // omitted, and not at all when none is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.numbers.size(); ++i) TabEditing.items[i].number = c.numbers[i];
    asked = 0;
    if (c.add)
      CompactTabNumbers([] { ++asked; return true; });
    else
      CompactTabNumbers([] { ++asked; return false; });
    EXPECT_EQ(Current(), c.expected);
    EXPECT_EQ(asked, c.asks);
  }
}

TEST_F(TabOrderEditingTest, StoredOrderIsWhatTabVisits) {
  Begin({At(10, 10), At(10, 50, 2), At(10, 130)});
  EXPECT_EQ(TabWalk(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 2}, {2, 1}}));
  // The numbers are set out of position order, and the first repetition of object 1 is left out
  // while its second stays in, so the walk has to follow single repetitions and not whole objects.
  TabEditing.items[size_t(Item(2, 1))].number = 1;
  TabEditing.items[size_t(Item(1, 2))].number = 2;
  TabEditing.items[size_t(Item(0, 1))].number = 3;
  TabEditing.items[size_t(Item(1, 1))].number = 0;
  StoreTabNumbers(&file_);
  EXPECT_EQ(TabWalk(), (std::vector<std::pair<int, int>>{{2, 1}, {1, 2}, {0, 1}}));
  // The objects keep their numbers: reading them again starts from the same order.
  CollectTabItems(&file_);
  EXPECT_EQ(Current(), (Numbers{3, 0, 2, 1}));
}

}  // namespace
