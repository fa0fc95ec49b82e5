// The Layout-mode objects pass recorded in fakes::Log() ("DrawLayoutObjectsPass full" or
// "... selection"), for the tests of the content drawing around it; an object of its own, so
// that a test linking the real pass (layout_interaction) first never takes both.
#include <string>

#include "fakes.h"
#include "layout_mode_passes.h"

void DrawLayoutObjectsPass(FileRecord*, Boolean full) {
  fakes::Log().push_back(std::string("DrawLayoutObjectsPass ") + (full ? "full" : "selection"));
}
