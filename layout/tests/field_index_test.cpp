// The field index, drawing hints, tab order and field lookup of a layout, rebuilt over a real
// local store from object lists packed by Python (data/make_field_index_fixture.py).
#include <cstring>
#include <fstream>
#include <functional>

#include "browse_fakes.h"
#include "draw_hints.h"
#include "scoped_file_number.h"
#include "stored_byte_order.h"
#include "field_index.h"
#include "layout_field_lookup.h"
#include "layout_objects.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "layout_test_store.h"
#include "object_records.h"
#include "tab_order.h"

namespace {

std::string Hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) out += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
  return out;
}

struct IndexFixture {
  std::string objects, textKey, text;
  std::vector<std::string> entries;
};

IndexFixture ReadIndexFixture() {
  IndexFixture f;
  const char* dir = std::getenv("TESSORY_BUILD_DIR");
  if (dir == nullptr) return f;
  std::ifstream in(std::string(dir) + "/layout/tests/data/field_index_fixture.txt");
  std::string what, a, b;
  while (in >> what) {
    if (what == "objects") in >> a, f.objects = Unhex(a);
    if (what == "text") in >> a >> b, f.textKey = Unhex(a), f.text = Unhex(b);
    if (what == "entry") in >> a >> b, f.entries.push_back(a + " " + b);
  }
  return f;
}

class FieldIndexTest : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    fakes::ClearObjectTexts();
    OpenAsFile(&file_);
  }
  void TearDown() override {
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    LayoutStoreTest::TearDown();
  }

  // A layout of these objects (memory form) shown by the window, its index rebuilt.
  void Show(std::vector<LayoutObject> objects) {
    std::string stored;
    for (LayoutObject o : objects) {
      SwapLayoutObject(reinterpret_cast<unsigned char*>(&o));
      stored += std::string(reinterpret_cast<const char*>(&o), sizeof o);
    }
    ShowStored(stored);
  }
  void ShowStored(const std::string& stored) {
    layoutKey_ = MakeLayout(1, stored);
    SwitchToLayout(&file_, K(layoutKey_));
  }
  LayoutObject ObjectAt(int16_t i) {
    int16_t count = 0;
    Handle h = CachedLayoutObjects(LayoutStateOf(&file_)->layoutSlot, &count);
    EXPECT_LT(i, count);
    return h != nullptr && i < count ? *LayoutObjectAt(i, h) : LayoutObject{};
  }

  // Every record below the index level as "key/key/... value".
  std::vector<std::string> StoredIndex() {
    std::vector<std::string> out;
    ScopedFileNumber level, index;
    KindKey indexKey;
    MakeKindKey(indexKey, kFieldIndexKind);
    if (!OpenCachedLayoutLevel(level.n, LayoutStateOf(&file_)->layoutSlot) ||
        !DbFindPtr(level.n, indexKey, index.n))
      return out;
    std::function<void(FileNumber, const std::string&)> walk = [&](FileNumber n, const std::string& path) {
      unsigned char key[256];
      DbRewind(n);
      while (DbNextKey(n, key)) {
        std::string here = path + (path.empty() ? "" : "/") + Hex(key, size_t(key[0]) + 1);
        ScopedFileNumber child;
        if (DbFindPtr(n, key, child.n)) {
          walk(child.n, here);
        } else {
          unsigned char data[kMaxRecordData];
          int16_t length = 0;
          DbGetData(n, key, data, &length);
          out.push_back(here + " " + (length == 0 ? "-" : Hex(data, size_t(length))));
        }
        unsigned char ignored[256];
        DbGet(n, key, ignored);
      }
    };
    walk(index.n, "");
    return out;
  }

  FileRecord file_{};
  std::string layoutKey_;
};

std::string FieldKey(uint8_t n) { return std::string{'\x02', '\x01', char(n)}; }

LayoutObject Field(Rect bounds, uint8_t n, int16_t repetitions = 1, uint8_t relationship = 0) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = kFieldObject;
  o.portalIndex = -1;
  o.field.repetitions = repetitions;
  o.field.fieldKind = 1;
  o.field.resultType = 1;
  std::memcpy(o.field.fieldKey, FieldKey(n).data(), 3);
  if (relationship != 0) std::memcpy(o.field.relationshipId, FieldKey(relationship).data(), 3);
  return o;
}

LayoutObject Shape(uint8_t type, Rect bounds, uint8_t fillPattern, uint8_t penWidth = 1) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = type;
  o.portalIndex = -1;
  o.shape.pen = {kSolidPattern, penWidth, {0, 0, 0, 0}};
  o.shape.fill = {fillPattern, 0, {0x80, 0x80, 0xFF, 0}};
  return o;
}

TEST_F(FieldIndexTest, StoredIndexEqualsTheListWorkedOutFromTheObjectTable) {
  IndexFixture f = ReadIndexFixture();
  ASSERT_FALSE(f.entries.empty());
  fakes::SetObjectText(reinterpret_cast<const uint8_t*>(f.textKey.data()), f.text);
  ShowStored(f.objects);
  EXPECT_EQ(StoredIndex(), f.entries);
  // The member's top-left lies in the portal's first row; the field outside keeps -1.
  EXPECT_EQ(ObjectAt(4).portalIndex, 3);
  EXPECT_EQ(ObjectAt(2).portalIndex, -1);
}

TEST_F(FieldIndexTest, HintsFollowTheShapesAroundAField) {
  struct Case {
    const char* name;
    LayoutObject around;
    uint16_t hints;
  } cases[] = {
      {"transparent rectangle with the field in its inner area",
       Shape(kRectangleObject, {0, 0, 200, 100}, kTransparentPattern),
       kHintUnobscured | kHintPlainBackground},
      {"filled rectangle enclosing the field", Shape(kRectangleObject, {0, 0, 200, 100}, kSolidPattern),
       kHintOpaque | kHintFullRepaint},
      {"transparent rectangle whose frame crosses the field",
       Shape(kRectangleObject, {60, 0, 200, 100}, kTransparentPattern), kHintFullRepaint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show({c.around, Field({50, 20, 150, 40}, 5)});
    EXPECT_EQ(ObjectAt(1).optionFlags & 0x0D04, c.hints);
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    OpenAsFile(&file_);
  }
}

TEST_F(FieldIndexTest, AFieldWithItsOwnFillIsComparedOnlyWithLaterObjects) {
  LayoutObject filled = Field({50, 20, 150, 40}, 5);
  Show({Shape(kRectangleObject, {0, 0, 200, 100}, kSolidPattern), filled});
  // No style record: the default format's fill (none) applies, so the field sees the shape.
  EXPECT_FALSE(ObjectAt(1).optionFlags & kHintUnobscured);
}

// The stored order as (object, repetition) in position order.
std::vector<std::pair<int, int>> Order(FileRecord* file) {
  std::vector<std::pair<int, int>> out;
  unsigned char key[256];
  MakeKindKey(key, 0);
  int16_t o = -1, r = 1;
  for (int i = 0; i < 40 && FirstInTabOrder(file, key, true, &o, &r); ++i) {
    if (!out.empty() && out.front() == std::make_pair(int(o), int(r))) break;
    out.push_back({o, r});
  }
  return out;
}

TEST_F(FieldIndexTest, TabOrderTable) {
  using Order_ = std::vector<std::pair<int, int>>;
  // No numbers: top, then left, then object index; a negative top sorts first.
  Show({Field({100, 50, 150, 70}, 1), Field({10, 50, 60, 70}, 2), Field({10, -20, 60, 0}, 3),
        Field({10, 50, 60, 70}, 4)});
  EXPECT_EQ(Order(&file_), (Order_{{2, 1}, {1, 1}, {3, 1}, {0, 1}}));
}

TEST_F(FieldIndexTest, SummaryFieldsAndAnEmptyOrder) {
  LayoutObject summary = Field({10, 10, 60, 30}, 1);
  summary.field.fieldKind = 3;
  Show({summary});
  EXPECT_TRUE(Order(&file_).empty());
  unsigned char key[256];
  MakeKindKey(key, 0);
  int16_t o = 7, r = 2;
  LocateInTabOrder(&file_, key, true, &o, &r);
  EXPECT_EQ(o, 7);
  EXPECT_EQ(r, 2);
  EXPECT_FALSE(FirstInTabOrder(&file_, key, true, &o, &r));
  EXPECT_EQ(o, -1);
}

TEST_F(FieldIndexTest, TabOrderWrapsBothWays) {
  Show({Field({10, 10, 60, 30}, 1), Field({10, 40, 60, 60}, 2), Field({10, 70, 60, 90}, 3)});
  unsigned char key[256];
  int16_t o = 2, r = 1;
  LocateInTabOrder(&file_, key, true, &o, &r);
  ASSERT_TRUE(FirstInTabOrder(&file_, key, true, &o, &r));
  EXPECT_EQ(o, 0);  // Tab after the last wraps to the first
  ASSERT_TRUE(FirstInTabOrder(&file_, key, false, &o, &r));
  EXPECT_EQ(o, 2);  // Shift-Tab from the first wraps to the last
  o = -1;
  LocateInTabOrder(&file_, key, false, &o, &r);
  EXPECT_EQ(o, 2);  // no current field, backward: the last entry
  EXPECT_EQ(key[2], 0);
}

TEST_F(FieldIndexTest, IteratorAnswersOncePerFieldWithTheLowestObject) {
  LayoutObject portal{};
  portal.bounds = {0, 100, 200, 200};
  portal.objectType = kPortalObject;
  portal.portalIndex = -1;
  portal.portal.rows = 3;
  portal.portal.portalFlags = 1;  // vertical scroll bar
  std::memcpy(portal.portal.relationshipId, FieldKey(9).data(), 3);
  Show({Field({10, 10, 60, 30}, 5), Field({10, 40, 60, 60}, 5), Field({10, 70, 60, 90}, 5), portal,
        Field({5, 105, 50, 120}, 6, 1, 9), Field({70, 10, 120, 30}, 6, 1, 9)});
  LayoutFieldIterator it;
  ASSERT_TRUE(OpenLayoutFieldIterator(&file_, nullptr, true, 0, &it));
  unsigned char ref[256];
  LayoutFieldHit hit;
  int32_t rows = 0;
  std::vector<std::pair<int, int32_t>> answers;
  while (NextLayoutField(&it, ref, &hit, &rows)) answers.push_back({hit.objectIndex, rows});
  CloseLayoutFieldIterator(&it);
  EXPECT_EQ(answers, (std::vector<std::pair<int, int32_t>>{{0, 1}, {4, 2147483647}}));
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(FieldKey(9)), K(FieldKey(6)), 1, true, false), 4);
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(std::string(1, '\0')), K(FieldKey(5)), 1, true, false), 0);
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(std::string(1, '\0')), K(FieldKey(7)), 1, true, false), -1);
}

}  // namespace
