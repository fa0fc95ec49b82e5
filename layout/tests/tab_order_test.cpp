// The stored tab order rebuilt from the objects' tab numbers, and the Tab-key walk over it.
#include "field_index_fixture.h"
#include "stored_record_access.h"
#include "tab_order.h"

namespace {

// One record of the stored order: the position comes from its key, the object is an index into the
// layout's object array, and repetitions count from 1.
struct Stop {
  int position, object, repetition;
  bool operator==(const Stop&) const = default;
};
// Lets a failed comparison print its stops readably, such as "(5: 1/1)".
std::ostream& operator<<(std::ostream& out, const Stop& s) {
  return out << "(" << s.position << ": " << s.object << "/" << s.repetition << ")";
}

// Reads the order back straight from the database, so the rebuilding is checked apart from the
// Tab-key functions that walk it.
class TabOrderTest : public FieldIndexTest {
 protected:
  // The TabOrder level's records in key order.
  std::vector<Stop> Stored() {
    std::vector<Stop> out;
    ScopedFileNumber level, tab;
    KindKey key;
    MakeKindKey(key, kTabOrderKind);
    // A missing order gives the same empty vector as an empty one, so a caller cannot tell the two
    // apart.
    if (!OpenCachedLayoutLevel(level.n, LayoutStateOf(&file_)->layoutSlot) ||
        !DbFindPtr(level.n, key, tab.n))
      return out;
    unsigned char k[256], entry[256];
    // The entries are read with "next" calls, so the cursor must stand before the first record.
    DbRewind(tab.n);
    while (DbNextTabOrderEntry(tab.n, k, entry)) {
      int16_t object, repetition;
      // Object and repetition are 16-bit values at bytes 2 and 4 of the entry, copied out because
      // the buffer promises no alignment for int16_t.
      std::memcpy(&object, entry + 2, 2);
      std::memcpy(&repetition, entry + 4, 2);
      out.push_back({WordOfKey(k), object, repetition});
    }
    return out;
  }
};

// Builds a field 40 wide and 20 high for each repetition, so three make it 60 high. A negative
// count means side by side and keeps the height at 20.
LayoutObject At(int16_t left, int16_t top, int16_t repetitions = 1, uint8_t kind = 1) {
  LayoutObject o = Field({left, top, int16_t(left + 40), int16_t(top + 20 * (repetitions < 0 ? 1 : repetitions))},
                         5, repetitions);
  o.field.fieldKind = kind;
  return o;
}

// In the second case the automatic stops follow the highest explicit number, 5, and sort by each
// repetition's own place: object 2 at top 10 gets 6, while object 0's second and third
// repetitions, at tops 30 and 50, get 7 and 8.
TEST_F(TabOrderTest, StoredOrderFromTheTabNumbers) {
  struct Case {
    const char* name;
    std::vector<LayoutObject> objects;
    std::vector<std::pair<int16_t, std::vector<int16_t>>> numbers;
    std::vector<Stop> stored;
  } cases[] = {
      {"no numbers: top, then left, then object index; a negative top first",
       {At(50, 100), At(50, 10), At(-20, 10), At(50, 10), At(10, -30)},
       {},
       {{1, 4, 1}, {2, 2, 1}, {3, 1, 1}, {4, 3, 1}, {5, 0, 1}}},
      {"1 and 5 explicit, three automatic after them",
       {At(10, 10, 3), At(10, 200), At(100, 10)},
       {{0, {1, -1, -1}}, {1, {5}}},
       {{1, 0, 1}, {5, 1, 1}, {6, 2, 1}, {7, 0, 2}, {8, 0, 3}}},
      {"equal numbers: the later object holds the position",
       {At(10, 10), At(10, 50)},
       {{0, {2}}, {1, {2}}},
       {{2, 1, 1}}},
      {"(2, 0) on three repetitions reads as (2, 0, -1)",
       {At(10, 10, 3)},
       {{0, {2, 0}}},
       {{2, 0, 1}, {3, 0, 3}}},
      {"a summary field is never in the order",
       {At(10, 10, 1, 3), At(10, 50)},
       {{0, {1}}},
       {{1, 1, 1}}},
      {"repetitions side by side go left to right",
       {At(10, 10, -3)},
       {},
       {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.objects);
    // Without numbers the order checked is the one Show alone produced.
    if (!c.numbers.empty()) SetTabNumbers(c.numbers);
    EXPECT_EQ(Stored(), c.stored);
    // The file is closed, its state dropped and reopened, so that no case starts with the layout
    // of the one before.
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    OpenAsFile(&file_);
  }
}

// A number of 0 leaves a repetition out and -1 makes it automatic. The one-repetition field was
// given two numbers: its array is expected to stay two long, but with -1 in place of the 7.
TEST_F(TabOrderTest, ReadingPadsWithAutomaticAndKeepsALongerArray) {
  Show({At(10, 10, 3), At(10, 100, 1)});
  SetTabNumbers({{0, {2, 0}}, {1, {4, 7}}});
  int16_t count = 0;
  Handle objects = CachedLayoutObjects(LayoutStateOf(&file_)->layoutSlot, &count);
  auto read = [&](int16_t i) {
    Handle h = ReadObjectTabNumbers(LayoutObjectAt(i, objects), &file_);
    // The handle's size is in bytes, two for each number. The caller owns the handle, so the
    // numbers are copied out before it is disposed of.
    std::vector<int16_t> out(size_t(GetHandleSize(h) / 2));
    std::memcpy(out.data(), *h, out.size() * 2);
    DisposeHandle(h);
    return out;
  };
  EXPECT_EQ(read(0), (std::vector<int16_t>{2, 0, -1}));
  EXPECT_EQ(read(1), (std::vector<int16_t>{4, -1}));
}

// Objects 0, 1 and 2 hold positions 1, 2 and 3.
TEST_F(TabOrderTest, TheTabKeyWalk) {
  Show({At(10, 10), At(60, 10), At(110, 10), At(160, 10)});
  SetTabNumbers({{3, {0}}});  // left out
  unsigned char key[256];
  // The steps share key, o and r through their captures, and many start from what the previous one
  // left, so their order matters.
  int16_t o = 1, r = 1;
  struct Step {
    const char* name;
    std::function<void()> act;
    int object;
  } steps[] = {
      {"a current field: its own position",
       [&] { o = 1, r = 1, LocateInTabOrder(&file_, key, true, &o, &r); }, 1},
      {"then Tab: the next", [&] { FirstInTabOrder(&file_, key, true, &o, &r); }, 2},
      {"Tab after the last wraps to the first", [&] { FirstInTabOrder(&file_, key, true, &o, &r); }, 0},
      {"Shift-Tab from the first wraps to the last", [&] { FirstInTabOrder(&file_, key, false, &o, &r); }, 2},
      {"no current field, forward: kind-0 key and the first entry",
       [&] { o = -1, LocateInTabOrder(&file_, key, true, &o, &r); }, 0},
      {"no current field, backward: the last entry", [&] { o = -1, LocateInTabOrder(&file_, key, false, &o, &r); }, 2},
      {"from the kind-0 key, forward: the first", [&] { MakeKindKey(key, 0), FirstInTabOrder(&file_, key, true, &o, &r); }, 0},
      {"from the kind-0 key, backward: the last", [&] { MakeKindKey(key, 0), FirstInTabOrder(&file_, key, false, &o, &r); }, 2},
      {"a field not in the order: the last entry", [&] { o = 3, r = 1, LocateInTabOrder(&file_, key, true, &o, &r); }, 2},
      {"... then Tab gives the first", [&] { FirstInTabOrder(&file_, key, true, &o, &r); }, 0},
      {"a field not in the order, then Shift-Tab: the next-to-last",
       [&] { o = 3, r = 1, LocateInTabOrder(&file_, key, false, &o, &r), FirstInTabOrder(&file_, key, false, &o, &r); }, 1},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(o, s.object) << s.name;
  }
  // The last step located position 3 and went back one, so the key ends in position 2, the entry
  // of object 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key), 4), std::string("\x03\x02\x00\x02", 4));
}

// With an empty order, locating resets the key but leaves object and repetition alone; with no
// order, the key stays too. Stepping fails in both and sets the object to -1.
TEST_F(TabOrderTest, AnEmptyOrderAndAMissingOne) {
  Show({At(10, 10, 1, 3)});  // only a summary field: an empty level
  unsigned char key[256] = {3, 2, 0, 9};
  int16_t o = 7, r = 2;
  LocateInTabOrder(&file_, key, true, &o, &r);
  EXPECT_EQ(o, 7);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(key[2], 0);  // the kind-0 key
  EXPECT_FALSE(FirstInTabOrder(&file_, key, true, &o, &r));
  EXPECT_EQ(o, -1);
  EXPECT_EQ(r, 1);
  // No level at all (never rebuilt): nothing changes, nothing is found.
  ScopedFileNumber level;
  KindKey tabKey;
  MakeKindKey(tabKey, kTabOrderKind);
  ASSERT_TRUE(OpenCachedLayoutLevel(level.n, LayoutStateOf(&file_)->layoutSlot));
  // Removes just the order's record; the layout's level itself stays open and usable.
  DbDelete(level.n, tabKey);
  o = 4, r = 3;
  // Position 9 is put back, so an unwanted reset of the key would show.
  key[0] = 3, key[1] = 2, key[2] = 0, key[3] = 9;
  LocateInTabOrder(&file_, key, true, &o, &r);
  EXPECT_EQ(o, 4);
  EXPECT_EQ(key[3], 9);
  EXPECT_FALSE(FirstInTabOrder(&file_, key, false, &o, &r));
  EXPECT_EQ(o, -1);
}

TEST_F(TabOrderTest, ARecordNamingNoFieldIsPassedOverAndTheIndexGoesStale) {
  Show({At(10, 10), At(60, 10)});
  SetTabNumbers({{0, {1}}, {1, {3}}});
  ScopedFileNumber level, tab;
  KindKey tabKey, indexKey;
  MakeKindKey(tabKey, kTabOrderKind);
  MakeKindKey(indexKey, kFieldIndexKind);
  ASSERT_TRUE(OpenCachedLayoutLevel(level.n, LayoutStateOf(&file_)->layoutSlot));
  ASSERT_TRUE(DbFindPtr(level.n, tabKey, tab.n));
  unsigned char entry[6] = {5, 0};
  int16_t far = 30000, rep = 1;
  std::memcpy(entry + 2, &far, 2);
  std::memcpy(entry + 4, &rep, 2);
  // Position 2 now names object 30000 in a layout of two objects, between the real stops at 1 and
  // 3.
  DbPutTabOrderAt(tab.n, 2, entry);  // between the two, beyond the array
  unsigned char key[256];
  MakeKindKey(key, 0);
  int16_t o = -1, r = 1;
  ASSERT_TRUE(FirstInTabOrder(&file_, key, true, &o, &r));
  // The first call lands on position 1; this one must skip 2 and still succeed.
  ASSERT_TRUE(FirstInTabOrder(&file_, key, true, &o, &r));
  EXPECT_EQ(o, 1);  // position 2 passed over: position 3
  EXPECT_EQ(key[3], 3);
  // Meeting the bad record removes the stored field index, which makes the next check build it
  // anew.
  EXPECT_FALSE(DbExists(level.n, indexKey));
  CheckLayoutFieldIndex(&file_, false);  // the next check rebuilds it
  EXPECT_TRUE(DbExists(level.n, indexKey));
}

}  // namespace
