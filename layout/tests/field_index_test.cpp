// The field index, drawing hints, tab order and field lookup of a layout, rebuilt over a real
// local store from object lists packed by Python (data/make_field_index_fixture.py).
#include "field_index_fixture.h"
#include <algorithm>

#include "access_privileges.h"
#include "layout_access.h"
#include "layout_field_lookup.h"
#include "password_records.h"
#include "structure_catalog.h"
#include "layout_parts.h"
#include "tab_order.h"

namespace {

TEST_F(FieldIndexTest, StoredIndexEqualsTheListWorkedOutFromTheObjectTable) {
  IndexFixture f = ReadIndexFixture();
  // Stops the test when the fixture could not be read; two empty lists would prove nothing.
  ASSERT_FALSE(f.entries.empty());
  // Has to come before ShowStored, which writes the remembered texts into the new layout. The
  // objects need no swapping, as the fixture holds them in stored byte order.
  objecttext::SetObjectText(reinterpret_cast<const uint8_t*>(f.textKey.data()), f.text);
  ShowStored(f.objects);
  EXPECT_EQ(StoredIndex(), f.entries);
  // The member's top-left lies in the portal's first row; the field outside keeps -1.
  EXPECT_EQ(ObjectAt(4).portalIndex, 3);
  EXPECT_EQ(ObjectAt(2).portalIndex, -1);
}

TEST_F(FieldIndexTest, HintsFollowTheShapesAroundAField) {
  struct Case {
    const char* name;
    // The field spans 50 to 150 across and 20 to 40 down. A rectangle from 0 to 200 encloses it
    // completely, while one that starts at 60 draws its left edge through it.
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
    // The mask keeps four option bits. Equality asks that the expected hints are set and also that
    // the rest of the four are clear.
    EXPECT_EQ(ObjectAt(1).optionFlags & 0x0D04, c.hints);
    // Each case starts from a window without earlier state. Opening it again after the last case
    // also leaves TearDown a window to close.
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    OpenAsFile(&file_);
  }
}

TEST_F(FieldIndexTest, AFieldWithItsOwnFillIsComparedOnlyWithLaterObjects) {
  LayoutObject filled = Field({50, 20, 150, 40}, 5);
  // The rectangle is object 0 and so comes before the field. A missing unobscured hint shows that
  // this earlier object was taken into account.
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
  // Objects 0 to 2 all show own field 5, so only 0 may be answered. Objects 4 and 5 both show
  // field 6 through relationship 9, but only 4 lies in the portal.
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
  // Object 4 reports the largest 32-bit number as its rows, because its portal can scroll past the
  // three rows it shows. A field outside any portal reports 1.
  EXPECT_EQ(answers, (std::vector<std::pair<int, int32_t>>{{0, 1}, {4, 2147483647}}));
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(FieldKey(9)), K(FieldKey(6)), 1, true, false), 4);
  // The string is built with a count because one zero byte is meant, the empty key for "no
  // relationship"; a plain literal would give a string without any bytes. Field 7 is on no object,
  // hence -1 in the last lookup.
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(std::string(1, '\0')), K(FieldKey(5)), 1, true, false), 0);
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(std::string(1, '\0')), K(FieldKey(7)), 1, true, false), -1);
}

}  // namespace

namespace {

LayoutObject Portal(Rect bounds, int16_t rows, uint8_t relationship, uint16_t flags = 0) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = kPortalObject;
  o.portalIndex = -1;
  o.portal.rows = rows;
  o.portal.portalFlags = flags;
  if (relationship != 0) std::memcpy(o.portal.relationshipId, FieldKey(relationship).data(), 3);
  return o;
}

// Adds parts to the shown layout and reads both kinds of object list back: a part's from the
// layout cache, a portal's from its stored word list.
class ObjectListsTest : public FieldIndexTest {
 protected:
  void AddPart(uint8_t type, int16_t height, uint8_t fillPattern = kTransparentPattern,
               ColorValue fill = {0xFF, 0xFF, 0xFF, 0}) {
    LayoutPart part;
    InitPartRecord(&part);
    part.partType = type;
    part.partHeight = height;
    part.partFill[0] = fillPattern;
    // The pattern sits in byte 0 of the fill and the four colour bytes begin at byte 2.
    std::memcpy(part.partFill + 2, &fill, 4);
    int16_t index = -2;
    ASSERT_TRUE(AddLayoutPart(&file_, &part, &index));
  }
  std::vector<int16_t> PartObjects(int16_t part) {
    const LayoutPart* p = PartAt(PartListOf(&file_), part);
    int16_t count = 0;
    Handle h = CachedLayoutObjects(p->objectListSlot, &count);
    // A negative count is treated as an empty list, since turned into a size it would ask for an
    // enormous vector.
    std::vector<int16_t> out(size_t(count < 0 ? 0 : count));
    if (h != nullptr && count > 0) std::memcpy(out.data(), *h, out.size() * 2);
    return out;
  }
  std::vector<int16_t> PortalObjects(int16_t portal) {
    LayoutObject o = ObjectAt(portal);
    int16_t count = 0;
    Handle h = ReadObjectWordList(&file_, &o, &count);
    std::vector<int16_t> out(static_cast<size_t>(count));
    if (count > 0) std::memcpy(out.data(), *h, out.size() * 2);
    // The word list was read for this caller, which has to dispose of it. The handle in
    // PartObjects belongs to the cache and is left alone.
    DisposeHandle(h);
    return out;
  }
};

TEST_F(ObjectListsTest, EachObjectBelongsToTheFirstPortalOrElseTheFirstPartHoldingIt) {
  LayoutObject sliding = Field({10, 10, 60, 30}, 1);
  // Set on this one object, and expected to turn up below as the sliding flag of the header that
  // holds it, but not of the body.
  sliding.optionFlags = 0x0010;
  // The parts cover 0 to 50, 50 to 150 and 150 to 200. Portal 3 has two rows of 40, the first from
  // 60 to 100; the first row of portal 4 ends near 97. So a top of 62 lies in both first rows and
  // a top of 102 in neither.
  Show({sliding,                                 // 0 header, slides
        Field({10, 60, 60, 80}, 2),              // 1 body (filled grey)
        Field({10, -20, 60, -5}, 3),             // 2 above the first part: no list
        Portal({100, 60, 300, 140}, 2, 0),       // 3 no relationship: no entry, still members
        Portal({90, 55, 300, 140}, 2, 9),        // 4 overlaps the first one's first row
        Field({110, 62, 200, 80}, 4),            // 5 in both first rows: the first portal
        Field({110, 102, 200, 120}, 5),          // 6 in the second row only: the body
        Field({10, 300, 60, 320}, 6)});          // 7 below the last part: no list
  AddPart(kPartHeader, 50);
  AddPart(kPartBody, 100, kSolidPattern, {0x80, 0x80, 0x80, 0});
  AddPart(kPartFooter, 50);
  // The parts were added after the layout was shown, so the lists have to be worked out again
  // before they hold anything for them.
  RebuildLayoutFieldIndex(&file_);
  EXPECT_EQ(PartObjects(0), (std::vector<int16_t>{0}));
  // The portals themselves belong to the body. Object 5 is missing although its top lies there,
  // because a portal has already taken it.
  EXPECT_EQ(PartObjects(1), (std::vector<int16_t>{1, 3, 4, 6}));
  EXPECT_EQ(PartObjects(2), (std::vector<int16_t>{}));
  EXPECT_EQ(PortalObjects(3), (std::vector<int16_t>{5}));
  EXPECT_EQ(PortalObjects(4), (std::vector<int16_t>{}));
  EXPECT_EQ(ObjectAt(5).portalIndex, 3);
  for (int16_t i : {0, 1, 2, 6, 7}) EXPECT_EQ(ObjectAt(i).portalIndex, -1) << i;
  EXPECT_EQ(PartAt(PartListOf(&file_), 0)->partFlags & kPartSliding, kPartSliding);
  EXPECT_EQ(PartAt(PartListOf(&file_), 1)->partFlags & kPartSliding, 0);
  EXPECT_TRUE(ObjectAt(0).optionFlags & kHintPlainBackground);   // a white part
  EXPECT_FALSE(ObjectAt(1).optionFlags & kHintPlainBackground);  // a grey part
  // Only the portal with a relationship has an entry.
  std::vector<std::string> index = StoredIndex();
  // The space in front makes the search match the value and not a piece of the key path.
  EXPECT_EQ(std::count_if(index.begin(), index.end(),
                          [](const std::string& e) { return e.find(" 010b") != std::string::npos; }),
            1);
  // The path reads: related entries, relationship 9, the same key 0201fb where a field key would
  // stand, then the word key of object 4. Together with the count of one, this shows that portal 3
  // has no entry.
  EXPECT_NE(std::find(index.begin(), index.end(), "0201fb/020109/0201fb/03020004 010b"), index.end());
}

TEST_F(FieldIndexTest, AccessBitsFollowTheFieldsAndTheLayoutsFlagsItsAccess) {
  // Pairs of field number and stored access. Below, 0 comes out as no access, 2 as read only, and
  // 1 sets neither bit.
  for (auto [n, access] : {std::pair<int, uint8_t>{1, 0}, {2, 2}, {3, 1}}) {
    FieldDefinition d{};
    d.kind = 1;
    d.type = 1;
    d.access = access;
    ASSERT_TRUE(StoreFieldDefinition(&file_, K(FieldKey(uint8_t(n))), &d));
  }
  LayoutObject related = Field({10, 100, 60, 120}, 1, 1, 9);
  // Both bits are set beforehand, so finding them clear later proves that the check removes them
  // and does not just leave them as they were.
  related.stateFlags = kFieldNoAccess | kFieldReadOnly;
  const uint8_t bits = kFieldNoAccess | kFieldReadOnly;
  // Has to precede Show, so that the access worked out while the layout is shown already uses this
  // privilege word.
  SetCurrentPrivilegeWord(&file_, kPrivilegeEntireFile);
  Show({Field({10, 10, 60, 30}, 1), Field({10, 40, 60, 60}, 2), Field({10, 70, 60, 90}, 3), related});
  // The entire file: every field may be changed, the layout shown.
  for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(ObjectAt(i).stateFlags & bits, 0) << i;
  EXPECT_EQ(file_.stateFlags & (kLayoutHidden | kLayoutReadOnly), 0u);
  // Another password: the fields' own access; a related object waits for its resolution.
  SetCurrentPrivilegeWord(&file_, 0);
  // Changing the privilege word alone does not update the flags on the objects and the file; this
  // call works them out again.
  CheckLayoutAccess(&file_, true);
  EXPECT_EQ(ObjectAt(0).stateFlags & bits, kFieldNoAccess);
  EXPECT_EQ(ObjectAt(1).stateFlags & bits, kFieldReadOnly);
  EXPECT_EQ(ObjectAt(2).stateFlags & bits, 0);
  EXPECT_EQ(ObjectAt(3).stateFlags & bits, 0);
  const int16_t access = GetLayoutAccess(&file_, LayoutStateOf(&file_)->currentLayoutKey);
  // The layout's own access is not set up here, so the flags are compared with whatever
  // GetLayoutAccess reports: 0 must mean hidden and 2 read only, the same numbers as for fields.
  EXPECT_EQ((file_.stateFlags & kLayoutHidden) != 0, access == 0);
  EXPECT_EQ((file_.stateFlags & kLayoutReadOnly) != 0, access == 2);
}

TEST_F(FieldIndexTest, LookupCases) {
  // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
  // and the A and C would become part of it.
  std::string merge = "<<\x01" "ACABAH" ">>";  // field 7, shown only as a merge field
  LayoutObject text{};
  text.bounds = {10, 200, 100, 220};
  text.objectType = kTextObject;
  text.portalIndex = -1;
  text.dataKey[0] = 1;
  text.dataKey[1] = 0x33;
  text.text.textOptions = kTextHasMergeFields;
  text.text.fill.pattern = kTransparentPattern;
  objecttext::SetObjectText(text.dataKey, merge);
  // Objects 0 and 1 show the same field with two and three repetitions, and their tops at 10 and
  // 120 lie on either side of the body top of 100 set later. Object 3 is a related field without a
  // portal around it.
  Show({Field({10, 10, 60, 50}, 5, 2), Field({70, 120, 120, 180}, 5, 3), text,
        Field({130, 10, 180, 30}, 6, 1, 9)});
  // Gives one line per answer: the reference in hex, the object index and the rows. If the
  // iterator does not open, the list is empty, which the last checks count on.
  auto fields = [&](Boolean fieldsOnly) {
    std::vector<std::string> out;
    LayoutFieldIterator it;
    if (!OpenLayoutFieldIterator(&file_, nullptr, fieldsOnly, 0, &it)) return out;
    unsigned char ref[256];
    LayoutFieldHit hit;
    int32_t rows = 0;
    while (NextLayoutField(&it, ref, &hit, &rows))
      out.push_back(Hex(ref, size_t(ref[0]) + 1) + " " + std::to_string(hit.objectIndex) + " " +
                    std::to_string(rows));
    CloseLayoutFieldIterator(&it);
    return out;
  };
  // The answer carries the object's style record.
  {
    const int16_t slot = LayoutStateOf(&file_)->layoutSlot;
    int16_t count = 0;
    unsigned char style[kFieldStyleSize] = {};
    // A single non-zero byte serves as a marker that can be recognised when the iterator returns
    // the style.
    style[kStyleFill] = 7;
    LayoutObject first = ObjectAt(0);
    // The style is written by way of a copy of object 0, which then replaces the cached one and is
    // saved, so that the object and its style record stay together.
    ASSERT_TRUE(WriteObjectStyle(style, &first, slot));
    *LayoutObjectAt(0, CachedLayoutObjects(slot, &count)) = first;
    SaveCachedLayoutObjects(slot);
    LayoutFieldIterator it;
    ASSERT_TRUE(OpenLayoutFieldIterator(&file_, nullptr, true, 0, &it));
    unsigned char ref[256];
    LayoutFieldHit hit;
    int32_t rows = 0;
    ASSERT_TRUE(NextLayoutField(&it, ref, &hit, &rows));
    EXPECT_EQ(hit.style[kStyleFill], 7);
    CloseLayoutFieldIterator(&it);
  }
  // Field 6 outside any portal: one row; field 7 only with merge fields allowed.
  EXPECT_EQ(fields(true), (std::vector<std::string>{"020105 0 1", "06050001090106 3 1"}));
  EXPECT_EQ(fields(false),
            (std::vector<std::string>{"020105 0 1", "020107 2 1", "06050001090106 3 1"}));
  const std::string none(1, '\0');
  // Repetition 3 passes over the object that shows two.
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(none), K(FieldKey(5)), 3, true, true), 1);
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(none), K(FieldKey(5)), 1, true, true), 0);
  // A merge field is an answer only when plain fields are not asked for.
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(none), K(FieldKey(7)), 1, true, false), -1);
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(none), K(FieldKey(7)), 1, false, false), 2);
  // In a list view an object above the body is never the answer when objects are used.
  fakes::ListViewBodyTop() = 100;
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(none), K(FieldKey(5)), 1, true, true), 1);
  // The same lookup without the use of objects ignores the body top, so object 0 is the answer
  // again.
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(none), K(FieldKey(5)), 1, true, false), 0);
  // A layout without its index level yields nothing.
  DeleteLayoutFieldIndex(K(layoutKey_), &file_);
  EXPECT_TRUE(fields(true).empty());
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(none), K(FieldKey(5)), 1, true, false), -1);
}

TEST_F(FieldIndexTest, IndexRecordsNamingNoObjectAreNeverAnswers) {
  Show({Field({10, 10, 60, 30}, 5)});
  ScopedFileNumber level, index;
  KindKey indexKey;
  MakeKindKey(indexKey, kFieldIndexKind);
  // Opens the cached layout's own level, so that the entries below land in the very index the
  // lookups read.
  ASSERT_TRUE(OpenCachedLayoutLevel(level.n, LayoutStateOf(&file_)->layoutSlot));
  ASSERT_TRUE(DbFindPtr(level.n, indexKey, index.n));
  const unsigned char none[1] = {0};
  // The layout has a single object, so 9000 lies far past the array and -3 before it. Field 6 gets
  // only a bad entry, while field 5 keeps its good one beside the bad one.
  WriteFieldIndexEntry(index.n, none, K(FieldKey(6)), 9000, 0);
  WriteFieldIndexEntry(index.n, none, K(FieldKey(5)), -3, 0);  // sorts after object 0
  const std::string nothing(1, '\0');
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(nothing), K(FieldKey(5)), 1, true, false), 0);
  LayoutFieldIterator it;
  ASSERT_TRUE(OpenLayoutFieldIterator(&file_, nullptr, false, 0, &it));
  unsigned char ref[256];
  LayoutFieldHit hit;
  int32_t rows = 0;
  std::vector<int> answers;
  while (NextLayoutField(&it, ref, &hit, &rows)) answers.push_back(hit.objectIndex);
  CloseLayoutFieldIterator(&it);
  // Field 5 is answered once, with its real object, and field 6 is passed over without ending the
  // walk or giving an answer of -1.
  EXPECT_EQ(answers, (std::vector<int>{0}));
  EXPECT_EQ(FindFieldObjectOnLayout(&file_, K(layoutKey_), K(nothing), K(FieldKey(6)), 1, true, false), -1);
  EXPECT_FALSE(DbExists(level.n, indexKey));  // stale: the next check rebuilds it
  // With the index level gone, this check has to build it again from the objects, which the last
  // line confirms.
  CheckLayoutFieldIndex(&file_, false);
  EXPECT_TRUE(DbExists(level.n, indexKey));
}

}  // namespace
