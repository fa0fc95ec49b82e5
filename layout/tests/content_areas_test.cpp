// Page margins of a layout window: its own, or the printer's border.
#include <gtest/gtest.h>

#include "content_areas.h"
#include "file_record.h"
#include "layout_storage.h"
#include "layout_window_state.h"

namespace {

// Works out a layout's page margins through GetPageMargins, from rectangles and flags set by hand.
// SetUp gives the layout header its starting values and places the page inside the paper. The
// tests then change the header's flags, the window's mode and the preview page, and ask again
// through Margins.
class ContentAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLayoutHeader(&LayoutStateOf(&file_)->header);
    content_ = ContentStateOf(&file_);
    content_->paperRect = Rect{-15, -15, 597, 777};
    // The border is the gap between paper and page: 0 - (-15) = 15 at the left and top, 597 - 582
    // = 15 at the right, 777 - 761 = 16 at the bottom.
    content_->pageRect = Rect{0, 0, 582, 761};
  }
  void TearDown() override {
    ForgetLayoutState(&file_);
  }
  Rect Margins(Boolean borderOnly) {
    Rect m{};
    GetPageMargins(&file_, &m, borderOnly);
    return m;
  }
  FileRecord file_{};
  WindowContentState* content_ = nullptr;
};

bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(ContentAreasTest, WithoutItsOwnMarginsALayoutGetsThePrintersBorder) {
  Rect m = Margins(false);
  EXPECT_EQ(m.left, 15);
  EXPECT_EQ(m.top, 15);
  EXPECT_EQ(m.right, 15);
  EXPECT_EQ(m.bottom, 16);
}

TEST_F(ContentAreasTest, FacingPagesExchangeTheSidesOnEvenPreviewPagesOnly) {
  LayoutHeader& header = LayoutStateOf(&file_)->header;
  header.layoutFlags = kLayoutFixedMargins | kLayoutFacingPages;
  header.margins = Rect{36, 20, 72, 30};
  struct Case {
    uint8_t mode;
    int32_t page;
    int16_t left, right;
  };
  // Negative pages go by parity too. In C++ -3 % 2 is -1, so a test for a remainder of 1 would
  // take page -3 for an even one.
  for (Case c : {Case{kPreviewMode, 2, 72, 36}, Case{kPreviewMode, 3, 36, 72},
                 Case{kPreviewMode, -2, 72, 36}, Case{kPreviewMode, -3, 36, 72},
                 Case{kLayoutMode, 2, 36, 72}, Case{kBrowseMode, 2, 36, 72}}) {
    file_.mode = c.mode;
    content_->previewPage = c.page;
    Rect m = Margins(false);
    EXPECT_EQ(m.left, c.left) << int(c.mode) << " page " << c.page;
    EXPECT_EQ(m.right, c.right) << int(c.mode) << " page " << c.page;
    EXPECT_EQ(m.top, 20);
    EXPECT_EQ(m.bottom, 30);
  }
  // Asked for the printer's border only: the fixed margins do not count.
  EXPECT_TRUE(Margins(true) == (Rect{15, 15, 15, 16}));
  // Without facing pages even Preview page 2 keeps the sides.
  header.layoutFlags = kLayoutFixedMargins;
  file_.mode = kPreviewMode;
  content_->previewPage = 2;
  EXPECT_EQ(Margins(false).left, 36);
}
