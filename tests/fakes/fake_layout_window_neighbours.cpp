// Recording fakes of what showing another layout asks of the document window and the field
// editor (shell/pending_services.h): every call is appended to fakes::Log(). The field editor
// lets go unless told otherwise (layout_fakes.h).
#include <string>

#include "fakes.h"
#include "layout_fakes.h"
#include "pending_services.h"

namespace {
Boolean gEditorLetsGo = 1;
void Record(const std::string& call) { fakes::Log().push_back(call); }
}  // namespace

namespace fakes {
void SetFieldEditorLetsGo(Boolean letsGo) { gEditorLetsGo = letsGo; }
}  // namespace fakes

Boolean DeactivateFieldEditor(FileRecord*, Boolean commit) {
  Record("DeactivateFieldEditor " + std::to_string(commit));
  return gEditorLetsGo;
}
void ComputeContentRect(FileRecord*) { Record("ComputeContentRect"); }
void ResetScrollPositions(FileRecord*) { Record("ResetScrollPositions"); }
void ScrollToCurrentRecord(FileRecord*) { Record("ScrollToCurrentRecord"); }
void ResetPreviewPages(FileRecord*) { Record("ResetPreviewPages"); }
