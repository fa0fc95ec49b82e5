// The Edit commands' tests of fields: Layout mode's side of the commands, the records copied
// as text and the undo kind, recorded, so that the tests link without them.
#include <string>

#include "fakes.h"
#include "file_record.h"
#include "tb_types.h"

void DeleteSelectedObjects(FileRecord*) { fakes::Log().push_back("DeleteSelectedObjects"); }
void DeselectPart(FileRecord*) {}
int16_t LayoutTool(const FileRecord*, Boolean* keep) {
  if (keep) *keep = 0;
  return 1;
}
uint8_t ToolCreationKind(FileRecord*) { return 10; }
void SelectLayoutTool(FileRecord*, int16_t, Boolean) {}
Boolean CopySelectionToClipboard(FileRecord*) {
  fakes::Log().push_back("CopySelectionToClipboard");
  return 1;
}
void PasteIntoLayout(FileRecord*, Boolean) { fakes::Log().push_back("PasteIntoLayout"); }
void CopyRecordsAsText(FileRecord*, Boolean all) {
  fakes::Log().push_back("CopyRecordsAsText " + std::to_string(int(all)));
}
void SetUndoKind(FileRecord*, int16_t kind) { fakes::Log().push_back("SetUndoKind " + std::to_string(kind)); }
// The shell's window parts the record moves reach: no window, so nothing scrolls or shows.
void EndLayoutObjectEditing() {}
void DrawStatusArea(FileRecord*, Boolean) {}
int32_t VerticalScrollValue(FileRecord*) { return 0; }
void ScrollWindowBy(FileRecord*, int32_t, int32_t) {}
void CopyPreviewPage(FileRecord*) { fakes::Log().push_back("CopyPreviewPage"); }
