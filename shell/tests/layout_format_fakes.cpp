// What the status area's format panel and book read of Layout mode, Preview and the
// palettes, for window tests that never press them: no selection, nothing mixed, every
// change refused, Preview at its first page, no list view to round pages to.
#include "colors.h"
#include "content_view.h"
#include "default_format.h"
#include "file_record.h"
#include "help.h"
#include "layout_mode_passes.h"
#include "layout_objects.h"
#include "pending_services.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "palette_menus.h"
#include "preview_state.h"
#include "selection_format.h"

DefaultFormat gDefaultFormat{};
FormatAttributeSet gMixedAttributes{};
Boolean AttributeInSet(const FormatAttributeSet*, FormatAttribute) { return 0; }
void AddAttribute(FormatAttributeSet*, FormatAttribute) {}
void LoadDefaultFormat(FileRecord*) {}
Boolean AcquireLayoutObjects(FileRecord*, Handle* objects, int16_t* count) {
  *objects = nullptr;
  *count = 0;
  return 0;
}
void ReleaseLayoutObjects(FileRecord*, Handle* objects) { *objects = nullptr; }
LayoutObject* LayoutObjectAt(int32_t, Handle) { return nullptr; }
Boolean ReadObjectStyle(unsigned char*, const LayoutObject*, int16_t) { return 0; }
void MenuSelectStatusText(void*, uint32_t, int16_t, void*) {}
void SuppressStatusText(Boolean) {}
void SetStatusText(const char*) {}
void DisposeLineWidthMenu() {}
void DrawTabOrderMarks(FileRecord*, Boolean) {}
void PlaceNewFieldObject(Point) {}
void PlaceNewPart(FileRecord*, Point, int16_t) {}
void TogglePartLabelOrientation(FileRecord*) {}
LayoutWindowState* LayoutStateOf(const FileRecord*) {
  static LayoutWindowState state{};
  return &state;
}
Boolean CanModifyLayout(FileRecord*) { return 0; }
void ApplyToSelection(FileRecord*, int16_t, Boolean) {}
ColorRef PaletteItemColor(int16_t) { return 0; }
int16_t PaletteItemForColor(ColorRef) { return 0; }
PreviewState* PreviewStateOf(const FileRecord*) {
  static PreviewState state{1, 0, 0, 0, 0, 100};
  return &state;
}
void GoToPreviewPage(int32_t*, FileRecord*) {}
void RoundToRowHeight(FileRecord*, int32_t*) {}
ContentView* ContentViewOf(const FileRecord*) {
  static ContentView view{};
  return &view;
}
