// The shell's scrolling while a drag runs, for tests without document windows: nothing
// scrolls, each request is logged.
#include <string>

#include "fakes.h"
#include "window_scroll_bars.h"

void ScrollPointIntoView(Point point) {
  fakes::Log().push_back("ScrollPointIntoView " + std::to_string(point.h) + " " + std::to_string(point.v));
}

// The pointer never leaves the visible content: no auto-scroll.
Boolean AutoScrollDeltas(FileRecord*, Point, int32_t* dh, int32_t* dv) {
  *dh = *dv = 0;
  return 0;
}
void AutoScrollStep(FileRecord*, int32_t dh, int32_t dv) {
  fakes::Log().push_back("AutoScrollStep " + std::to_string(dh) + " " + std::to_string(dv));
}
