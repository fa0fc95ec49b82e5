/*
 * Turns a layout header's flag word, column count and margins into the choices the setup dialog
 * shows, and applies edited choices back to the header. Applying works on a local copy that
 * replaces the caller's header in a single assignment at the end, so a refusal changes nothing.
 * The column width in layoutWord4 is derived data, worked out again when the column count or a
 * fixed side margin changes.
 */
#include "layout_setup.h"

namespace {

// The bits rebuilt from the choices. A flag set in ApplyLayoutSetupChoices must be listed here
// too, or unticking its option would leave the old bit standing.
constexpr uint16_t kEditedFlags = kLayoutFixedMargins | kLayoutFacingPages | kLayoutColumnsDown |
                                  kLayoutInColumns | kLayoutNotInMenu | kLayoutBodyToRenderer;
constexpr int32_t kSmallestPrintedExtent = 18;
constexpr int16_t kLeftCaption = 1, kRightCaption = 2, kInsideCaption = 6, kOutsideCaption = 7;

// 0 becomes 1 and 150 becomes 99. The lower bound also keeps the width division below from
// dividing by zero.
int16_t ClampColumns(int16_t n) {
  return n < 1 ? 1 : (n > kLayoutSetupMaxColumns ? kLayoutSetupMaxColumns : n);
}

}  // namespace

void LayoutSetupChoicesFromHeader(const LayoutHeader& header, const Rect& border,
                                  LayoutSetupChoices* c) {
  const uint16_t f = header.layoutFlags;
  c->inMenu = !(f & kLayoutNotInMenu);
  c->columnsDown = (f & kLayoutColumnsDown) != 0;
  c->inColumns = (f & kLayoutInColumns) != 0;
  c->fixedMargins = (f & kLayoutFixedMargins) != 0;
  c->facingPages = (f & kLayoutFacingPages) != 0;
  c->bodyToRenderer = (f & kLayoutBodyToRenderer) != 0;
  c->columns = ClampColumns(header.layoutWord6);
  c->margins = c->fixedMargins ? header.margins : border;
}

int16_t ApplyLayoutSetupChoices(const LayoutSetupChoices& c, const Rect& b, int16_t pageWidth,
                                int16_t pageHeight, LayoutHeader* header) {
  LayoutHeader h = *header;
  const int16_t columns = ClampColumns(c.columns);
  bool widthStale = false;
  // The old flag is tested here, before the flags are rewritten: a layout that was not in columns
  // gets a new width even when its count stays the same.
  if (columns != h.layoutWord6 || !(h.layoutFlags & kLayoutInColumns)) {
    h.layoutWord6 = columns;
    widthStale = true;
  }
  uint16_t flags = uint16_t(h.layoutFlags & ~kEditedFlags);
  if (c.fixedMargins) flags |= kLayoutFixedMargins;
  if (c.facingPages) flags |= kLayoutFacingPages;
  if (c.columnsDown) flags |= kLayoutColumnsDown;
  if (c.inColumns) flags |= kLayoutInColumns;
  if (!c.inMenu) flags |= kLayoutNotInMenu;
  if (c.bodyToRenderer) flags |= kLayoutBodyToRenderer;
  h.layoutFlags = flags;
  int16_t outcome = 0;
  if (c.fixedMargins) {
    const Rect& m = c.margins;
    if (m.left != h.margins.left || m.right != h.margins.right) widthStale = true;
    h.margins = m;
    // What is left of the printable page once the margins reach past the border.
    const int32_t across = int32_t(pageWidth) - ((m.right - b.right) + (m.left - b.left));
    const int32_t down = int32_t(pageHeight) - ((m.bottom - b.bottom) + (m.top - b.top));
    // Returns before the copy is written back, so the caller's header keeps its old flags and
    // columns as well as its margins.
    if (across < kSmallestPrintedExtent || down < kSmallestPrintedExtent) return kMarginsInvalidError;
    if (m.left < b.left || m.top < b.top || m.right < b.right || m.bottom < b.bottom)
      outcome = kMarginsInsideBorderWarning;
  }
  // With a page 540 wide, a border of 18 and margins of 36 on both sides, 540 - 18 - 18 leaves
  // 504, and three columns get 168 each. The page width already excludes the border, so only the
  // excess over it is taken off; the division drops any remainder.
  if (widthStale) {
    int32_t width = pageWidth;
    if (c.fixedMargins) width -= (h.margins.left - b.left) + (h.margins.right - b.right);
    h.layoutWord4 = int16_t(width / columns);
  }
  *header = h;
  return outcome;
}

void SideMarginCaptionItems(Boolean facingPages, int16_t* leftItem, int16_t* rightItem) {
  *leftItem = facingPages ? kInsideCaption : kLeftCaption;
  *rightItem = facingPages ? kOutsideCaption : kRightCaption;
}
