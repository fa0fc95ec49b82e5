// What the field editor calls of owners not built yet: Layout mode's rulers, counted.
#include "browse_fakes.h"
#include "pending_services.h"

namespace {
int gRulerMarks = 0;
}

void MarkRulersDirty(FileRecord*) { ++gRulerMarks; }

namespace fakes {
int RulerMarks() { return gRulerMarks; }
}  // namespace fakes
