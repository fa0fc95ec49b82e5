// The zoomed size of a document window.
#include <gtest/gtest.h>

#include "standard_size.h"

namespace {
bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

TEST(StandardSize, TheWindowTakesWhatItsContentNeedsWithinTheBounds) {
  const Rect bounds{0, 0, 800, 600};
  struct Case {
    const char* name;
    Rect window;
    int32_t width, height;
    Rect expected;
  } cases[] = {
      // Content 300 x 200 with 40 x 60 of frame parts: 340 x 260 from the window's corner.
      {"small content", {100, 50, 400, 300}, 300, 200, {100, 50, 440, 310}},
      // Wider than the bounds: the bounds' width, moved back to their left edge.
      {"wide content", {100, 50, 400, 300}, 2000, 200, {0, 50, 800, 310}},
      // Passing the right and bottom edges: moved left and up, the size kept.
      {"near the corner", {600, 500, 700, 560}, 300, 200, {460, 340, 800, 600}},
      // List view: as tall as the bounds allow.
      {"list view", {100, 50, 400, 300}, 300, kListViewZoomHeight, {100, 0, 440, 600}},
      {"no content", {100, 50, 400, 300}, 0, 200, {100, 50, 400, 300}},
      {"no height", {100, 50, 400, 300}, 300, 0, {100, 50, 400, 300}},
  };
  for (const Case& c : cases) {
    Rect r = c.window;
    StandardWindowRect(&r, bounds, c.width, c.height, 40, 60);
    EXPECT_TRUE(Same(r, c.expected)) << c.name << ": " << r.left << "," << r.top << ","
                                     << r.right << "," << r.bottom;
  }
}
