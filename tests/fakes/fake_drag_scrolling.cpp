// The shell's scrolling while a drag runs, for tests without document windows: nothing
// scrolls, each request is logged.
#include <string>

#include "fakes.h"
#include "window_scroll_bars.h"

void ScrollPointIntoView(Point point) {
  fakes::Log().push_back("ScrollPointIntoView " + std::to_string(point.h) + " " + std::to_string(point.v));
}
