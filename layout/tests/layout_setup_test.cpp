// Layout Setup's OK as a table: the header's flags, the columns and their width, and the
// margins checked against the printer's border and the printable page.
#include <gtest/gtest.h>

#include <vector>

#include "layout_setup.h"

namespace {

// Zeroes everything a case doesn't name, so two headers differ only in flags, width, column count
// and margins. The length of 15 counts the bytes after the length byte itself.
LayoutHeader Header(uint16_t flags, int16_t width, int16_t columns, Rect margins) {
  LayoutHeader h{};
  h.length = 15;
  h.layoutFlags = flags;
  h.layoutWord4 = width;
  h.layoutWord6 = columns;
  h.margins = margins;
  return h;
}

// Each case runs on its own header and then checks the outcome and all the fields passed to
// Header. A refused choice goes through the same checks with the old header as the expected one,
// so a partial write before the refusal would fail too.
TEST(LayoutSetup, OkAppliesTheChoicesByTheRules) {
  const Rect border{18, 18, 18, 18};
  // The page size is what lies inside the border, so the paper is 540 + 18 + 18 = 576 points wide
  // and 756 high. Fixed margins are taken from the paper: 576 - 36 - 54 leaves 486, or 243 for
  // each of two columns. Without them the 540 is shared out and the fraction dropped: 540 / 99
  // gives 5.
  const int16_t pageWidth = 540, pageHeight = 720;
  struct Case {
    const char* what;
    LayoutHeader before;
    LayoutSetupChoices choices;
    // A warning still changes the header, as 0 does; only kMarginsInvalidError leaves it as it
    // was.
    int16_t outcome;
    LayoutHeader after;
  };
  // inMenu, down, inColumns, fixed, facing, body, columns, margins
  const Case cases[] = {
      {"three columns without fixed margins: 540 / 3",
       Header(0, 0, 1, border), {1, 0, 1, 0, 0, 0, 3, border}, 0,
       Header(kLayoutInColumns, 180, 3, border)},
      {"columns filled down, left out of the menu, other bits kept",
       Header(kLayoutLabelColumn, 0, 1, border), {0, 1, 1, 0, 0, 1, 2, border}, 0,
       Header(kLayoutLabelColumn | kLayoutColumnsDown | kLayoutInColumns | kLayoutNotInMenu |
                  kLayoutBodyToRenderer, 270, 2, border)},
      {"fixed margins of 0 lie inside the border: the warning, then accepted",
       Header(0, 540, 1, border), {1, 0, 0, 1, 0, 0, 1, {0, 0, 0, 0}}, kMarginsInsideBorderWarning,
       Header(kLayoutFixedMargins, 576, 1, {0, 0, 0, 0})},
      {"fixed margins wider than the border: the columns share what is left",
       Header(kLayoutInColumns, 270, 2, border), {1, 0, 1, 1, 1, 0, 2, {36, 18, 54, 18}}, 0,
       Header(kLayoutInColumns | kLayoutFixedMargins | kLayoutFacingPages, 243, 2, {36, 18, 54, 18})},
      {"left and right leave 16 points across: invalid, the header unchanged",
       Header(kLayoutInColumns, 180, 3, border), {1, 0, 1, 1, 0, 0, 3, {300, 18, 260, 18}},
       kMarginsInvalidError, Header(kLayoutInColumns, 180, 3, border)},
      {"top and bottom leave 17 points down: invalid",
       Header(0, 540, 1, border), {1, 0, 0, 1, 0, 0, 1, {18, 400, 18, 339}}, kMarginsInvalidError,
       Header(0, 540, 1, border)},
      {"exactly 18 points across is enough",
       Header(0, 540, 1, border), {1, 0, 0, 1, 0, 0, 1, {300, 18, 258, 18}}, 0,
       Header(kLayoutFixedMargins, 18, 1, {300, 18, 258, 18})},
      {"nothing that sizes the columns changed: the width stays",
       Header(kLayoutInColumns, 123, 3, border), {1, 0, 1, 0, 1, 0, 3, border}, 0,
       Header(kLayoutInColumns | kLayoutFacingPages, 123, 3, border)},
      {"more than 99 columns are 99",
       Header(0, 0, 1, border), {1, 0, 1, 0, 0, 0, 120, border}, 0,
       Header(kLayoutInColumns, 5, 99, border)},
  };
  for (const Case& c : cases) {
    LayoutHeader h = c.before;
    EXPECT_EQ(ApplyLayoutSetupChoices(c.choices, border, pageWidth, pageHeight, &h), c.outcome)
        << c.what;
    EXPECT_EQ(h.layoutFlags, c.after.layoutFlags) << c.what;
    // A width of 123 must survive when only facing pages change, although 540 / 3 would give 180.
    EXPECT_EQ(h.layoutWord4, c.after.layoutWord4) << c.what;
    EXPECT_EQ(h.layoutWord6, c.after.layoutWord6) << c.what;
    EXPECT_EQ(std::vector<int16_t>({h.margins.left, h.margins.top, h.margins.right, h.margins.bottom}),
              std::vector<int16_t>({c.after.margins.left, c.after.margins.top, c.after.margins.right,
                                    c.after.margins.bottom}))
        << c.what;
  }
}

TEST(LayoutSetup, TheDialogOpensOnTheHeaderWithTheBorderForMargins) {
  // Four different sides, in the order left, top, right, bottom, so that a swapped pair would
  // show.
  const Rect border{18, 20, 22, 24};
  LayoutSetupChoices c{};
  // Without kLayoutFixedMargins the header's own 1, 2, 3, 4 are passed over, and the top margin
  // comes from the border as 20.
  LayoutSetupChoicesFromHeader(Header(kLayoutNotInMenu | kLayoutColumnsDown, 0, 0, {1, 2, 3, 4}),
                               border, &c);
  EXPECT_FALSE(c.inMenu);
  EXPECT_TRUE(c.columnsDown);
  EXPECT_FALSE(c.fixedMargins);
  EXPECT_EQ(c.columns, 1);  // a header without a count shows one column
  EXPECT_EQ(c.margins.top, 20);
  // The same choices are filled again, so inMenu has to be set back to true and the margins
  // replaced by the header's: right is now 3, not the border's 22.
  LayoutSetupChoicesFromHeader(Header(kLayoutFixedMargins, 0, 4, {1, 2, 3, 4}), border, &c);
  EXPECT_TRUE(c.inMenu);
  EXPECT_EQ(c.columns, 4);
  EXPECT_EQ(c.margins.right, 3);
}

TEST(LayoutSetup, FacingPagesCaptionTheSideMarginsInsideAndOutside) {
  int16_t left = 0, right = 0;
  SideMarginCaptionItems(false, &left, &right);
  EXPECT_EQ(std::vector<int16_t>({left, right}), std::vector<int16_t>({1, 2}));
  // The variables still hold 1 and 2 here, so both must be written again.
  SideMarginCaptionItems(true, &left, &right);
  EXPECT_EQ(std::vector<int16_t>({left, right}), std::vector<int16_t>({6, 7}));
}

}  // namespace
