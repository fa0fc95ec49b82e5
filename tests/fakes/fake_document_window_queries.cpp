// The MDI client's document children and the frame, as the document windows' fakes keep
// them (document_window_fakes.h); a file of its own, so that window tests linking the real
// queries ahead of the fakes get those.
#include <string>

#include "document_tables.h"
#include "document_window_fakes.h"
#include "frame_queries.h"
#include "shell_fakes.h"
#include "tb_window_record.h"

namespace {
void Record(const std::string& call) { shellfakes::Calls().push_back(call); }
std::string Name(const WindowRecord* window) {
  return docfakes::NameOf(FileRecordOfWindow(window));
}
}  // namespace

WindowRecord* FirstDocumentChild() {
  return docfakes::Children.empty() ? nullptr : docfakes::Children.front();
}
void DestroyFrameWindow() {
  Record("DestroyFrameWindow");
  docfakes::FrameDestroyed = 1;
}
void DestroyDocumentWindow(WindowRecord* window) {
  Record("DestroyDocumentWindow " + Name(window));
  for (auto at = docfakes::Children.begin(); at != docfakes::Children.end(); ++at)
    if (*at == window) {
      docfakes::Children.erase(at);
      break;
    }
}
void GetMdiClientRect(Rect* rect) { *rect = Rect{0, 0, 640, 400}; }
