// The table of 3-D control entries, their owners' key maps, label cutting and placement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control_labels.h"
#include "controls_3d.h"
#include "tb_memory.h"

namespace {

// A Str255 carries its length in byte 0 and its text from byte 1 with no terminator, so the length
// goes to the string constructor.
std::string S(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// The length has one byte to fit in, so s may hold at most 255 characters: 256 would be stored as
// 0.
void P(const std::string& s, Str255 out) {
  out[0] = uint8_t(s.size());
  std::memcpy(out + 1, s.data(), s.size());
}

class Controls3DTest : public ::testing::Test {
 protected:
  void SetUp() override { InitControl3DTable(); }
  void TearDown() override {
    // The limit is lifted before the table is closed, so that a test which ends while memory is
    // still capped hands no cap on to the next one.
    MemSetAllocationLimit(0);
    CloseControl3DTable();
  }
};

// Sixteen controls fill slots 1 to 16 without growth, and the seventeenth adds exactly one slot.
// Slot 3, once disposed, is used again before the table grows to 18.
TEST_F(Controls3DTest, SlotsCountFromOneAndTheTableGrowsByOne) {
  EXPECT_EQ(Control3DSlotCount(), 16);
  for (int16_t expected = 1; expected <= 16; ++expected) EXPECT_EQ(NewControl3D(1), expected);
  EXPECT_EQ(Control3DSlotCount(), 16);
  EXPECT_EQ(NewControl3D(3), 17);
  EXPECT_EQ(Control3DSlotCount(), 17);
  DisposeControl3D(3);
  EXPECT_EQ(Control3DAt(3)->kind, kControl3DFree);
  EXPECT_EQ(NewControl3D(4), 3);
  EXPECT_EQ(Control3DAt(3)->kind, kControl3DCheckBox);
  EXPECT_EQ(NewControl3D(2), 18);
  EXPECT_EQ(Control3DSlotCount(), 18);
}

TEST_F(Controls3DTest, ANewEntryHasNoImagesNoTextAndCentredPositions) {
  int16_t slot = NewControl3D(kControl3DPushButton);
  SetControl3DStateByte(slot, 0xFF);
  SetControl3DText(slot, reinterpret_cast<const unsigned char*>("\x02Go"), 4);
  DisposeControl3D(slot);
  // The slot number has to match: the checks below mean something only on the very entry that was
  // given a state and a text above.
  ASSERT_EQ(NewControl3D(kControl3DEdge), slot);
  const Control3DEntry* e = Control3DAt(slot);
  EXPECT_EQ(e->state, 0);
  EXPECT_EQ(e->text, nullptr);
  EXPECT_EQ(e->firstImageList, nullptr);
  // No image is -1 and not 0, because 0 is an index that an image can have.
  EXPECT_EQ(e->firstImageIndex, -1);
  EXPECT_EQ(e->secondImageIndex, -1);
  EXPECT_EQ(e->textPosition, -1);
  EXPECT_EQ(e->firstImagePosition, -1);
  EXPECT_EQ(e->secondImagePosition, -1);
}

TEST_F(Controls3DTest, SlotZeroAndSlotsOutsideTheTableAreNoControl) {
  // A fresh table has 16 slots, so 17 is the first number past its end.
  for (int16_t slot : {0, -1, 17, 300}) {
    EXPECT_EQ(Control3DAt(slot), nullptr);
    SetControl3DState(slot, kControl3DPressedBit, true);
    EXPECT_FALSE(TestControl3DState(slot, kControl3DPressedBit));
    EXPECT_EQ(GetControl3DState(slot), 0);
    EXPECT_EQ(GetControl3DImageIndex(slot), -1);
    DisposeControl3D(slot);
    Str255 t;
    // n starts at 5 so that the check for 0 shows that the call wrote it, even with no control
    // there.
    int16_t n = 5;
    GetControl3DText(slot, t, &n);
    EXPECT_EQ(n, 0);
  }
}

TEST_F(Controls3DTest, StateBitsTextAndImages) {
  int16_t slot = NewControl3D(kControl3DPushButton);
  SetControl3DState(slot, kControl3DOwnerBit, true);
  SetControl3DState(slot, kControl3DCheckedBit, true);
  // Setters take a bit and the whole state reads back as masks. Comparing for equality also shows
  // that setting the second bit kept the first and touched no other.
  EXPECT_EQ(GetControl3DState(slot), kControl3DOwnerFlag | kControl3DChecked);
  SetControl3DState(slot, kControl3DCheckedBit, false);
  EXPECT_TRUE(TestControl3DState(slot, kControl3DOwnerBit));
  EXPECT_FALSE(TestControl3DState(slot, kControl3DCheckedBit));

  Str255 text, back;
  P("&Save", text);
  SetControl3DText(slot, text, 3);
  text[1] = 'X';  // the entry has its own copy
  int16_t n = 0;
  GetControl3DText(slot, back, &n);
  EXPECT_EQ(S(back), "&Save");
  // The ampersand counts as a character: "&Save" has length 5.
  EXPECT_EQ(n, 5);
  SetControl3DText(slot, nullptr, -1);
  GetControl3DText(slot, back, &n);
  EXPECT_EQ(n, 0);

  ImageListRecord a{}, b{};
  // The two images get different lists and indexes, so a getter that read the wrong one of the
  // pair would be caught.
  SetControl3DImage(slot, &a, 8, -1);
  SetControl3DImage2(slot, &b, 0, 3);
  EXPECT_EQ(GetControl3DImageList(slot), &a);
  EXPECT_EQ(GetControl3DImageIndex(slot), 8);
  EXPECT_EQ(GetControl3DImageList2(slot), &b);
  EXPECT_EQ(GetControl3DImageIndex2(slot), 0);
  EXPECT_EQ(Control3DAt(slot)->secondImagePosition, 3);
}

TEST_F(Controls3DTest, ATableThatCannotGrowMakesNoControl) {
  for (int i = 0; i < 16; ++i) NewControl3D(1);
  // With the limit at the bytes already in use, the growth that a seventeenth control needs must
  // fail. The answer is then 0, which is no slot, and the table keeps its 16 entries, so the same
  // call gives 17 once the limit is lifted.
  MemSetAllocationLimit(MemBytesInUse());
  EXPECT_EQ(NewControl3D(1), 0);
  EXPECT_EQ(Control3DSlotCount(), 16);
  MemSetAllocationLimit(0);
  EXPECT_EQ(NewControl3D(1), 17);
}

TEST(Control3DMaps, KeysFindTheirSlotsAndTheMapGrows) {
  Handle map = NewControl3DMap(2);
  ASSERT_NE(map, nullptr);
  MapControl3D(map, 5, 100);
  MapControl3D(map, 6, 200);
  MapControl3D(map, 7, 300);  // the map was full: one more entry
  // The handle holds the entries and nothing else: room for 2 becomes room for exactly 3.
  EXPECT_EQ(GetHandleSize(map), Size(3 * sizeof(Control3DMapEntry)));
  EXPECT_EQ(LookupControl3D(map, 100), 5);
  EXPECT_EQ(LookupControl3D(map, 300), 7);
  UnmapControl3D(map, 100);
  // A lookup that finds nothing answers 0, which cannot be mistaken for a control because slots
  // count from 1.
  EXPECT_EQ(LookupControl3D(map, 100), 0);
  MapControl3D(map, 9, 400);  // reuses the freed entry
  EXPECT_EQ(GetHandleSize(map), Size(3 * sizeof(Control3DMapEntry)));
  EXPECT_EQ(LookupControl3D(map, 400), 9);
  EXPECT_EQ(LookupControl3D(map, 0), 0);
  EXPECT_EQ(LookupControl3D(nullptr, 100), 0);
  DisposeControl3DMap(map);
}

// Every character 6 pixels wide, the way a fixed-pitch font measures.
int16_t SixEach(const unsigned char*, int16_t length) { return int16_t(6 * length); }

// The mnemonic marker takes no width. "&Save As" shows 7 characters, 42 pixels, which is over 40;
// "Sav..." takes 36 and "Save..." would take 42 again. The dots are kept even where they do not
// fit: at width 10 the answer is still "...", 18 pixels wide.
TEST(ControlLabels, CutWithDotsKeepingTheMnemonic) {
  struct Case {
    const char* label;
    int16_t width;
    const char* expected;
  } cases[] = {
      {"&Save", 30, "&Save"},            // fits
      {"&Save As", 40, "&Sav..."},       // the marker goes back before the S
      {"Save &As", 41, "Sav..."},        // the mnemonic was cut away
      {"Print &Setup", 60, "Print &S..."},
      {"A && B &Options", 48, "A && B..."},  // the plain ampersand stays doubled
      {"Long", 10, "..."},
      {"Long", 0, "..."},
  };
  for (const Case& c : cases) {
    Str255 label;
    P(c.label, label);
    CutLabelToWidth(label, c.width, SixEach);
    EXPECT_EQ(S(label), c.expected) << c.label << " in " << c.width;
  }
}

TEST(RectPlacement, MovesKeepTheSize) {
  const Rect bounds{10, 20, 110, 60};  // left, top, right, bottom
  Rect r{0, 0, 20, 10};
  // Half the spare room goes on each side: 10 + (100 - 20) / 2 = 50 for the left edge and 20 + (40
  // - 10) / 2 = 35 for the top.
  CenterRectIn(&r, &bounds);
  EXPECT_EQ((std::vector<int16_t>{r.left, r.top, r.right, r.bottom}),
            (std::vector<int16_t>{50, 35, 70, 45}));
  PlaceRectLeft(2, &r, &bounds);
  EXPECT_EQ(r.left, 12);
  EXPECT_EQ(r.right, 32);
  // The margin is measured inwards from the edge: the right side lands on 110 - 3 = 107, and the
  // left follows at 107 - 20 = 87.
  PlaceRectRight(3, &r, &bounds);
  EXPECT_EQ(r.right, 107);
  EXPECT_EQ(r.left, 87);
  PlaceRectBottom(4, &r, &bounds);
  EXPECT_EQ(r.bottom, 56);
  EXPECT_EQ(r.top, 46);
}

}  // namespace
