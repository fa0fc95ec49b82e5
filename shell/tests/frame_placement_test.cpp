// The stored frame placement, parsed and kept inside the screen.
#include "frame_placement.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t D = kUseDefaultPosition;
constexpr int32_t kScreenW = 1024, kScreenH = 768;
constexpr int32_t kShowNormal = 1, kShowMinimized = 2, kShow = 5, kShowDefault = 10;

struct Row {
  const char* value;  // nil: the key is missing
  int32_t show;
  FramePlacement expected;
};

constexpr Row kRows[] = {
    // missing: maximised for a normal show, else only left to Windows
    {nullptr, kShowNormal, {D, D, D, D, true}},
    {nullptr, kShow, {D, D, D, D, true}},
    {nullptr, kShowDefault, {D, D, D, D, true}},
    {nullptr, kShowMinimized, {D, D, D, D, false}},
    {"", kShowNormal, {D, D, D, D, true}},
    // stored and inside the screen: as stored
    {"10 20 400 300", kShowNormal, {10, 20, 400, 300, false}},
    {"0 0 1024 768", kShowNormal, {0, 0, 1024, 768, false}},
    // too large: cut to the screen and moved to the top left
    {"5000 5000 5000 5000", kShowNormal, {0, 0, 1024, 768, false}},
    {"100 100 5000 5000", kShowNormal, {0, 0, 1024, 768, false}},
    // past an edge: moved back inside, on every side
    {"900 700 400 300", kShowNormal, {624, 468, 400, 300, false}},
    {"-50 -40 400 300", kShowNormal, {0, 0, 400, 300, false}},
    {"-50 700 400 300", kShowNormal, {0, 468, 400, 300, false}},
    // not four numbers separated by single blanks: Windows decides
    {"10 20 400", kShowNormal, {D, D, D, D, false}},
    {"10 20 400 300 7", kShowNormal, {D, D, D, D, false}},
    {"10  20 400 300", kShowNormal, {D, D, D, D, false}},
    {"10,20,400,300", kShowNormal, {D, D, D, D, false}},
    {"a b c d", kShowNormal, {D, D, D, D, false}},
    {"10 20 4x0 300", kShowNormal, {D, D, D, D, false}},
    {"10 20 400 -", kShowNormal, {D, D, D, D, false}},
    {"10 20 9999999999 300", kShowNormal, {D, D, D, D, false}},
    // an empty window is no placement
    {"10 20 0 300", kShowNormal, {D, D, D, D, false}},
    {"10 20 400 -300", kShowNormal, {D, D, D, D, false}},
};

TEST(FramePlacement, Table) {
  for (const Row& row : kRows) {
    FramePlacement got = PlaceFrame(row.value, row.show, kScreenW, kScreenH);
    SCOPED_TRACE(row.value ? row.value : "(missing)");
    EXPECT_EQ(got.left, row.expected.left);
    EXPECT_EQ(got.top, row.expected.top);
    EXPECT_EQ(got.width, row.expected.width);
    EXPECT_EQ(got.height, row.expected.height);
    EXPECT_EQ(got.maximize, row.expected.maximize);
  }
}

}  // namespace
