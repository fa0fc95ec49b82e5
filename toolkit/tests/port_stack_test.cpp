// The port stack and window focus, checked on recording ports: which port is current
// afterwards and which origin and clip calls reached the window.
#include <gtest/gtest.h>

#include "geometry.h"
#include "port_stack.h"
#include "test_support.h"
#include "toolkit_fakes.h"

using namespace toolkit_test;

namespace {

// Drives the port stack and window focus through real documents whose ports record each origin and
// clip call as a line of text. Focusing a file asks the area routine below for a rectangle and an
// origin, and the tests compare the lines that result. SetUp installs that routine and empties the
// stack and the record, so every test starts with no current port. TakeRecord hands over the lines
// and clears them, so each check sees just the calls since the previous one.
Rect gArea{10, 20, 210, 220};
Point gOrigin{5, 7};
// The file is ignored, so the result depends on the area number alone and expected lines can be
// worked out by hand.
void BrowseArea(FileRecord*, Rect* r, Point* origin, uint8_t area) {
  *r = gArea;
  // Area 2 keeps the bottom at 220 and area 3 gets 220 - 10 = 210.
  r->bottom = int16_t(r->bottom - 10 * (area - 2));  // deeper areas are smaller
  *origin = gOrigin;
}

class PortStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::ResetToolkitServices();
    SetModeAreaRoutines(kBrowseMode, BrowseArea, nullptr);
    while (PortStackDepth() > 0) PopPort();
    // Cleared only once the stack is empty, because a pop can make a saved port current again.
    SetCurrentPort(nullptr);
    TakeRecord();
  }
};

TEST_F(PortStackTest, PushFocusOtherPopRestoresFirstFileAreaOriginAndClip) {
  Document a(1), b(2);
  // Origin is scroll position less area origin: 100 - 5 = 95 and 50 - 7 = 43. The clip is the area
  // moved by that: 10 + 95 = 105, 20 + 43 = 63, 210 + 95 = 305, 220 + 43 = 263.
  a.file.scrollPosition = Point{100, 50};
  FocusFileWindow(&a.file, 2);
  EXPECT_EQ((std::vector<std::string>{"SetOrigin 95 43", "ClipRect 105 63 305 263"}), TakeRecord());
  PushPort();
  FocusFileWindow(&b.file, 1);
  EXPECT_EQ(CurrentFile, &b.file);
  EXPECT_EQ(CurrentPort, &b.window.port);
  // b's own area cache says 1 now; a's still says 2, so the pop re-focuses nothing on a
  // whose origin and clip are still in place.
  EXPECT_EQ((std::vector<std::string>{"SetOrigin 0 0", "ClipRect 0 0 400 300"}), TakeRecord());
  PopPort();
  EXPECT_EQ(CurrentFile, &a.file);
  EXPECT_EQ(CurrentWindow, a.file.window);
  EXPECT_EQ(CurrentDocumentPort, a.file.window);
  EXPECT_EQ(CurrentPort, &a.window.port);
  EXPECT_EQ(a.file.focusArea, 2);
  EXPECT_TRUE(TakeRecord().empty());
  EXPECT_EQ(a.window.port.origin.h, 95);
  EXPECT_EQ(a.window.port.origin.v, 43);
}

TEST_F(PortStackTest, PushOfAForeignPortRestoresExactlyThatPortAndLeavesTheFile) {
  Document a(1);
  GrafPort dialog{};
  Rect r{0, 0, 50, 50};
  ML_OpenPort(&dialog, nullptr, kScreenPortKind, &r);
  FocusFileWindow(&a.file, 1);
  // Must follow the focus of a, which makes a's port current. The push has to see a port that is
  // not the current file's, so that the pop brings back the port alone.
  SetCurrentPort(&dialog);
  PushPort();
  Document b(2);
  FocusFileWindow(&b.file, 1);
  PopPort();
  EXPECT_EQ(CurrentPort, &dialog);
  EXPECT_EQ(CurrentFile, &b.file);  // left alone
  ML_ClosePort(&dialog);
}

TEST_F(PortStackTest, SameAreaTwiceSetsOnceAreaZeroForgetsIt) {
  Document a(1);
  FocusFileWindow(&a.file, 3);
  FocusFileWindow(&a.file, 3);
  // One origin line and one clip line, both from the first call; the second finds area 3 already
  // in focusArea.
  EXPECT_EQ(2u, TakeRecord().size());
  FocusFileWindow(&a.file, 0);
  EXPECT_TRUE(TakeRecord().empty());
  EXPECT_EQ(a.file.focusArea, 0);
  FocusFileWindow(&a.file, 3);
  // With no scroll the origin is 0 - 5 and 0 - 7. Area 3 ends at 210, so the clip bottom is 210 -
  // 7 = 203.
  EXPECT_EQ((std::vector<std::string>{"SetOrigin -5 -7", "ClipRect 5 13 205 203"}), TakeRecord());
}

TEST_F(PortStackTest, NilOrFreeFileChangesNothing) {
  Document a(kFreeFileSlot);
  FocusFileWindow(nullptr, 1);
  FocusFileWindow(&a.file, 1);
  SetCurrentFile(&a.file);
  EXPECT_EQ(CurrentFile, nullptr);
  EXPECT_EQ(CurrentPort, nullptr);
  EXPECT_TRUE(TakeRecord().empty());
}

TEST_F(PortStackTest, SecondaryPortBecomesCurrentAndIsSavedWithTheFile) {
  Document a(1);
  GrafPort offscreen{};
  Rect r{0, 0, 10, 10};
  ML_OpenPort(&offscreen, nullptr, kScreenPortKind, &r);
  // A secondary port takes the place of the window's own port when the file is focused, and a push
  // made then still counts as a push of the file.
  a.file.secondaryPort = &offscreen;
  FocusFileWindow(&a.file, 1);
  EXPECT_EQ(CurrentPort, &offscreen);
  PushPort();
  SetCurrentPort(nullptr);
  PopPort();
  EXPECT_EQ(CurrentPort, &offscreen);
  EXPECT_EQ(CurrentFile, &a.file);
  ML_ClosePort(&offscreen);
}

TEST_F(PortStackTest, FocusWindowOfADocumentFocusesItsFile) {
  Document a(1);
  FocusWindow(&a.window, 1);
  EXPECT_EQ(CurrentFile, &a.file);
  // A window of another kind has no file behind it: its port becomes current and CurrentFile stays
  // as it was.
  WindowRecord list{};
  list.kind = kWindowKindList;
  FocusWindow(&list, 1);
  EXPECT_EQ(CurrentPort, &list.port);
  EXPECT_EQ(CurrentFile, &a.file);
}

TEST_F(PortStackTest, TwentyFivePushesStayInBoundsAndPopsStayPaired) {
  Document a(1);
  GrafPort ports[25];
  Rect r{0, 0, 1, 1};
  for (auto& p : ports) ML_OpenPort(&p, nullptr, kScreenPortKind, &r);
  for (int i = 0; i < 25; ++i) {
    SetCurrentPort(&ports[i]);
    PushPort();
  }
  // The depth counts pushes that were not stored too. If it stopped at 20, the first pop would
  // already restore ports[19], and the pop for i = 19 would give ports[14].
  EXPECT_EQ(25, PortStackDepth());
  for (int i = 24; i >= 0; --i) {
    PopPort();
    // Pushes beyond 20 were not stored: their pops restore nothing.
    if (i < 20) EXPECT_EQ(CurrentPort, &ports[i]) << i;
  }
  EXPECT_EQ(0, PortStackDepth());
  PopPort();  // an unpaired pop does nothing
  EXPECT_EQ(0, PortStackDepth());
  for (auto& p : ports) ML_ClosePort(&p);
}

TEST(RectRoutines, EdgeCases) {
  // The first rectangle has height but no width, which is enough to be empty. A plain minimum and
  // maximum would give 5, 5, 20, 20; the union must skip it and return the box.
  Rect empty{5, 5, 5, 9}, box{10, 10, 20, 20}, out;
  RectUnion(&empty, &box, &out);
  EXPECT_TRUE(RectEqual(&out, &box));
  RectUnion(&empty, &empty, &out);
  Rect zero{0, 0, 0, 0};
  EXPECT_TRUE(RectEqual(&out, &zero));
  // The right and bottom edges lie outside, the left and top edges inside.
  EXPECT_FALSE(RectContainsPoint(Point{20, 15}, &box));
  EXPECT_FALSE(RectContainsPoint(Point{15, 20}, &box));
  EXPECT_TRUE(RectContainsPoint(Point{10, 10}, &box));
  Rect r = box;
  RectInset(&r, 2, 3);
  Rect inset{12, 13, 18, 17};
  EXPECT_TRUE(RectEqual(&r, &inset));
  Rect32 wide;
  Rect neg{-3, -32768, 32767, 4};
  ShortRectToRECT(&neg, &wide);
  EXPECT_EQ(wide.top, -32768);
  // Narrowing keeps the low 16 bits and does not clamp: 70000 - 65536 = 4464.
  Rect32 big{70000, 0, 0, 0};
  RECTToShortRect(&big, &r);
  EXPECT_EQ(r.left, int16_t(70000 & 0xFFFF));
}

TEST(MulDiv32, RoundsHalvesAwayFromZeroAndRefusesZero) {
  // 3 * 1 / 2 is 1.5 and gives 2, its negative gives -2, and 133 * 72 / 96 is 99.75 and gives 100.
  // A zero divisor answers -1.
  struct Case {
    int32_t a, b, c, want;
  } cases[] = {{100, 96, 72, 133}, {3, 1, 2, 2}, {-3, 1, 2, -2}, {5, 1, 0, -1},
               {133, 72, 96, 100}, {1, 1, 3, 0}, {2, 1, 3, 1}};
  for (const Case& k : cases)
    EXPECT_EQ(k.want, MulDiv32(k.a, k.b, k.c)) << k.a << " " << k.b << " " << k.c;
}

}  // namespace
