// Files dropped on the frame from the Windows shell, opened in the order it reports them.
#include <windows.h>
#include <shellapi.h>

#include "library_names.h"
#include "open_document.h"
#include "pending_services.h"

void AcceptDroppedFiles(void* frame, Boolean accept) { DragAcceptFiles(static_cast<HWND>(frame), accept ? TRUE : FALSE); }

void OpenDroppedFiles(void* drop) {
  HDROP handle = static_cast<HDROP>(drop);
  const UINT count = DragQueryFileA(handle, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // A name that does not fit would be cut and so name another file: it is skipped.
    const UINT length = DragQueryFileA(handle, i, nullptr, 0);
    if (length == 0 || !DroppedNameFits(length)) continue;
    char name[kDroppedNameMax + 1] = {0};
    if (DragQueryFileA(handle, i, name, sizeof name) != length) continue;
    OpenCommandLineDocument(name, 0);
  }
  DragFinish(handle);
}
