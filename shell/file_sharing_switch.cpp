// Single User / Multi-User for a file open locally: the stores its settings and per-user
// state are read from follow the sharing, and the layout is loaded again from them.
#include <cstring>

#include "app_globals.h"
#include "document_windows.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_index.h"
#include "file_record.h"
#include "file_settings.h"
#include "key_paths.h"
#include "layout_object_cache.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "open_files.h"
#include "pending_services.h"

namespace {

// A queue entry this user's own cursor is editing stays queued: the passes are bounded so
// the switch cannot wait for ever.
constexpr int kMaxChangeQueuePasses = 1000;

const unsigned char kLayoutCacheKey[5] = {4, 1, 4, 1, 5};  // {kind 4}{kind 5}

void SetSingleUserBit(FileRecord* file, bool on) {
  auto apply = [on](uint32_t& options) {
    options = on ? (options | kViewSingleUser) : (options & ~kViewSingleUser);
  };
  apply(file->viewOptions);
  // The window settings' copy follows, so File's item text and the stored settings agree.
  if (DocumentWindowState* state = WindowStateOf(file)) apply(state->viewOptions);
}

// The layout is left before its settings come from another store; key := the current
// layout's key, to switch to it again.
void LeaveLayoutFor(FileRecord* file, FileNumber settingsStore, unsigned char* key) {
  std::memcpy(key, LayoutStateOf(file)->currentLayoutKey, sizeof(EngineKey));
  CloseCurrentLayout(file);
  file->settingsStore = settingsStore;
  ResetCachedLayoutLevels();  // its levels were bound in the store the settings left
  DeleteKeyPath(file->temporaryStore, kLayoutCacheKey);
}

void MoveUserStateTo(FileRecord* file, FileNumber store) {
  if (file->userStateStore != store) MoveUserState(file, file->userStateStore, store);
  file->userStateStore = store;
}

}  // namespace

void SetFileSingleUser(FileRecord* file, Boolean toggle, Boolean singleUser) {
  // Only a file open here is shared with guests; one opened from a host never is.
  if (!file || !file->window || !FileOpenedHere(file)) return;
  if (toggle) singleUser = file->shared != 0;
  if ((file->shared == 0) == (singleUser != 0)) return;
  KindKey userLevel;
  MakeKindKey(userLevel, 13);
  EngineKey layoutKey;
  if (singleUser) {
    SetFileSharing(1, file);  // waits for the guests to close
    if (file->shared) return;
    for (int pass = 0; pass < kMaxChangeQueuePasses && (file->pendingWork & kPendingRecordChanges);
         ++pass)
      ProcessRecordChangeQueue(file);
    LeaveLayoutFor(file, file->mainFile, layoutKey);
    RefreshFileScripts(file);
    SetSingleUserBit(file, true);
    SwitchToLayout(file, layoutKey);
    MoveUserStateTo(file, file->mainFile);
    DbDelete(file->temporaryStore, userLevel);
    CheckLayoutFieldIndex(file, 0);
    return;
  }
  if (NetworkUp) {
    // Each user's layout state and per-user data now live in the window's own store.
    LeaveLayoutFor(file, file->temporaryStore, layoutKey);
    SwitchToLayout(file, layoutKey);
    RefreshFileScripts(file);
    MoveUserStateTo(file, file->temporaryStore);
    DbCopyKeyList(file->mainFile, file->temporaryStore, userLevel, userLevel);
  }
  SetFileSharing(0, file);
  SetSingleUserBit(file, false);
}
