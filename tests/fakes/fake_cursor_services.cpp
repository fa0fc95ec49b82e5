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
// Never cancelled, unless a test asked for a stop after so many calls.
Boolean ProgressIdle(ProgressRecord*, int32_t) { return fakes::ProgressGoesOn(); }
void SetProgressRange(ProgressRecord*, int32_t rangeStart, int32_t rangeEnd) {
  Log().push_back("SetProgressRange " + std::to_string(rangeStart) + " " + std::to_string(rangeEnd));
}
void SetProgressItemText(ProgressRecord*, int16_t item, int16_t listId, int16_t index) {
  Log().push_back("SetProgressItemText " + std::to_string(item) + " " + std::to_string(listId) +
                  " " + std::to_string(index));
}
void SetProgressParams(ProgressRecord*, ConstStr255Param s0, ConstStr255Param, ConstStr255Param,
                       ConstStr255Param) {
  Log().push_back("SetProgressParams " + (s0 != nullptr ? fakes::Text(s0) : std::string()));
}
DialogPtr ShowProgressNow(ProgressRecord*) { return nullptr; }
