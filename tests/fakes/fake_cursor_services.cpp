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

// Operations run silently: no record, nothing stops them.
void BeginSilentProgress(ProgressRecord** record, Boolean) {
  Log().push_back("BeginSilentProgress");
  *record = kSilentNotCancellable;
}
// Progress runs silent: no record, never cancelled.
void BeginProgress(ProgressRecord** record, Boolean cancellable, int16_t dialogId, int32_t,
                   int32_t rangeEnd) {
  *record = nullptr;
  Log().push_back("BeginProgress " + std::to_string(dialogId) + " " +
                  std::to_string(cancellable ? 1 : 0) + " " + std::to_string(rangeEnd));
}
void EndProgress(ProgressRecord** record) {
  *record = nullptr;
  Log().push_back("EndProgress");
}
Boolean ProgressIdle(ProgressRecord*, int32_t) { return true; }
DialogPtr ShowProgressNow(ProgressRecord*) { return nullptr; }
