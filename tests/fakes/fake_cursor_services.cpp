// The toolkit's busy cursors and progress table, recorded, for tests that do not link the
// toolkit itself (the record layer's).
#include "cursor_stack.h"
#include "fakes.h"
#include "progress.h"

using fakes::Log;

void PushCursor(uint8_t kind) { Log().push_back("PushCursor " + std::to_string(kind)); }
void PopCursor() { Log().push_back("PopCursor"); }
void AnimateCursor() { Log().push_back("AnimateCursor"); }
void InitProgressOps(ProgressOps*) { Log().push_back("InitProgressOps"); }
