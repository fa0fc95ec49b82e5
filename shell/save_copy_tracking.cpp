#include "save_copy_tracking.h"

#include <windows.h>

#include "floating_windows.h"
#include "open_file_dialog.h"
#include "save_copy.h"

namespace {

constexpr int kNameFieldItem = 1152;

// The hook's window is the dialog itself, or under the new shell a child of it (the name
// field then lives in the parent).
void TrackSaveCopyDialog(uint32_t message, uintptr_t flag, void* hookWindow) {
  HWND window = static_cast<HWND>(hookWindow);
  HWND parent = window != nullptr ? GetParent(window) : nullptr;
  if (parent != nullptr && GetDlgItem(window, kNameFieldItem) == nullptr) window = parent;
  TrackSystemDialog(UINT(message), WPARAM(flag), window);
}

}  // namespace

void InstallSaveCopyTracking() {
  SetSystemDialogTracker(TrackSaveCopyDialog);
  SetFileDialogTracker(TrackSaveCopyDialog);
}
