// The status area's help lookup over the built library's regions (FILLRECTDATA 300) and
// help kinds (HLPX 1100).
#include <gtest/gtest.h>

#include <algorithm>

#include "file_record.h"
#include "status_area_help.h"
#include "status_regions.h"
#include "tb_resources.h"

extern "C" void* LoadResourceFileForHost(const char* path);
extern "C" void ReleaseResourceFileForHost(void* library);

namespace {

// The resource library is loaded once for the whole suite, while the regions are scaled and
// anchored afresh for each test, because the tests move them.
class StatusHelpLookup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A relative path: the tests have to run in the directory that holds the built resource file,
    // or SetUp stops each of them at its first check.
    library_ = LoadResourceFileForHost("ZTRSRC.res");
    SetZTToolsResourceInstance(library_);
  }
  static void TearDownTestSuite() {
    // The instance is cleared before the library is released, so nothing can look up resources
    // through a library that is gone.
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library_);
  }
  void SetUp() override {
    ASSERT_NE(library_, nullptr);
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(ML_FindResourceBytes(nullptr, "FILLRECTDATA", 0, 300, &bytes, &size));
    ASSERT_TRUE(ScaleStatusRegions(bytes, size, 1.0, regions_));
    AnchorBottomBar(regions_, 400, 17, false);  // a window 401 pixels tall
    ASSERT_TRUE(ML_FindResourceBytes(nullptr, "HLPX", 0, 1100, &kinds_, &kindCount_));
    // StatusHelpAt is also tried with 36 bytes, one too few, so the real count has to be exactly
    // 37.
    ASSERT_EQ(kindCount_, 37u);
  }
  Point Centre(int i) {
    return Point{int16_t((regions_[i].left + regions_[i].right) / 2),
                 int16_t((regions_[i].top + regions_[i].bottom) / 2)};
  }
  // Anchors the regions for the state's mode before taking the centre. The mode pop-up stands
  // further right in Layout, so a centre taken earlier could fall on another element.
  bool At(const StatusHelpState& s, int region, StatusHelp* help) {
    AnchorBottomBar(regions_, 400, 17, s.mode == kLayoutMode);
    return StatusHelpAt(s, regions_, kinds_, kindCount_, Centre(region), help);
  }
  static bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }

  static inline void* library_ = nullptr;
  Rect regions_[kStatusRegionCount] = {};
  const uint8_t* kinds_ = nullptr;
  uint32_t kindCount_ = 0;
};

TEST_F(StatusHelpLookup, EachElementGivesItsContextKindAndRectangle) {
  // The values after the mode are: status area shown, script paused, and Cancel allowed.
  const StatusHelpState browse{kBrowseMode, 1, 0, 0};
  const StatusHelpState layout{kLayoutMode, 1, 0, 0};
  const StatusHelpState find{kFindMode, 1, 0, 0};
  const StatusHelpState preview{kPreviewMode, 1, 0, 0};
  struct Case {
    const char* name;
    StatusHelpState state;
    int region;
    uint16_t context;
    uint8_t kind;
    // Some help rectangles cover two neighbours. Pointing at "zoom in", region 25, must give the
    // rectangle that encloses 25 and 23.
    int pair;  // the region whose union with the found one is the rectangle; -1 none
  };
  const Case cases[] = {
      {"layout pop-up", browse, 0, 170, 1, -1},
      {"layout pop-up in Preview", preview, 0, 173, 1, -1},
      {"upper page", browse, 13, 170, 1, 14},
      {"lower page in Find", find, 14, 172, 1, 13},
      {"slider track", preview, 16, 173, 1, 15},
      {"zoom box", find, 23, 170, 2, 25},
      {"zoom in", browse, 25, 170, 2, 23},
      {"zoom out", find, 24, 170, 2, -1},
      {"status switch", layout, 26, 170, 3, -1},
      {"mode pop-up", preview, 27, 170, 4, -1},
      {"part-label switch", layout, 28, 171, 5, -1},
      {"fill colour", layout, 2, 171, 1, 3},
      {"pen swatch", layout, 9, 171, 1, 7},
      {"Find button", find, 29, 172, 1, -1},
      {"Symbols arrow", find, 32, 172, 1, 31},
  };
  for (const Case& c : cases) {
    StatusHelp help{};
    // An assertion, so that a lookup that finds nothing does not go on to compare an empty result.
    ASSERT_TRUE(At(c.state, c.region, &help)) << c.name;
    EXPECT_EQ(help.context, c.context) << c.name;
    EXPECT_EQ(help.kind, c.kind) << c.name;
    // The expected rectangle is read from the same regions, so they must be anchored for this
    // case's mode.
    AnchorBottomBar(regions_, 400, 17, c.state.mode == kLayoutMode);
    Rect want = regions_[c.region];
    if (c.pair >= 0) {
      const Rect& p = regions_[c.pair];
      // The smallest rectangle around both: the lesser left and top, the greater right and bottom.
      want = {std::min(want.left, p.left), std::min(want.top, p.top),
              std::max(want.right, p.right), std::max(want.bottom, p.bottom)};
    }
    EXPECT_TRUE(Same(help.rect, want)) << c.name;
  }
}

// The centres are real positions of the elements, so a false answer comes from the state and not
// from missing the region.
TEST_F(StatusHelpLookup, ElementsAnswerOnlyWhereTheyAreShown) {
  StatusHelp help{};
  // Layout mode's format controls are nothing in Browse; Find's buttons nothing in Browse.
  EXPECT_FALSE(At({kBrowseMode, 1, 0, 0}, 10, &help));
  EXPECT_FALSE(At({kBrowseMode, 1, 0, 0}, 30, &help));
  // The book answers only while the status area is shown.
  EXPECT_FALSE(At({kBrowseMode, 0, 0, 0}, 13, &help));
  // Paused: no Find button, but Continue; Cancel only when the script allows it.
  ASSERT_TRUE(At({kFindMode, 1, 1, 0}, 34, &help));
  EXPECT_TRUE(Same(help.rect, regions_[34]));
  // With Cancel not allowed its region gives nothing; the next call differs only in the last value
  // and finds it.
  EXPECT_FALSE(At({kBrowseMode, 1, 1, 0}, 35, &help));
  ASSERT_TRUE(At({kBrowseMode, 1, 1, 1}, 35, &help));
  EXPECT_TRUE(Same(help.rect, regions_[35]));
  // Too few help bytes: nothing.
  EXPECT_FALSE(StatusHelpAt({kBrowseMode, 1, 0, 0}, regions_, kinds_, 36, Centre(0), &help));
}

}  // namespace
