// The field index, drawing hints, tab order and field lookup of a layout, rebuilt over a real
// local store from object lists packed by Python (data/make_field_index_fixture.py).
#include "field_index_fixture.h"
#include "layout_field_lookup.h"
#include "tab_order.h"

namespace {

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
