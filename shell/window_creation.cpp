// Creating the document window of a file in the window slot of its file slot.
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "frame_queries.h"
#include "pending_services.h"
#include "port_stack.h"
#include "tb_window_record.h"
#include "tb_windows.h"

Boolean CreateFileWindow(FileRecord* file, const FileSpec* spec, int16_t openKind) {
  DocumentWindowState* state = WindowStateOf(file);
  if (!state || !WindowTable) return 0;
  WindowRecord* window = &WindowTable[file - FileTable];
  Rect bounds{};
  GetMdiClientRect(&bounds);
  ++OpenWindowCount;
  state->contentFullyVisible = 1;
  state->drawingSuspended = 1;  // until the window's set-up is done
  // A hidden open activates nothing: the procedure ignores activation while this is set.
  state->createdHidden = openKind == 1 || openKind == 2;
  Str255 title;
  GetFileSpecTitle(spec, title);
  const Boolean made = ML_NewWindow(window, &bounds, title, 0, kDocumentWindowProc, nullptr, 1,
                                    reinterpret_cast<intptr_t>(file));
  state->createdHidden = 0;
  if (!made) {
    --OpenWindowCount;
    return 0;
  }
  file->window = window;
  FocusFileWindow(file, 0);
  DisposeFileMenus(file);  // a new window starts with neither of its two menus
  CreateWindowScrollBars(file);
  return 1;
}
