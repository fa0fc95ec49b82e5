// A Layout-mode window's objects: drawn through the layout renderer with the drawing
// options the window's view bits choose, or only the selection's handles over them.
#include "draw_options.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_objects.h"
#include "layout_renderer.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "port_stack.h"
#include "renderer_state.h"
#include "text_object_edit.h"

namespace {

constexpr uint8_t kLayoutFocusArea = 4;

// Which drawing option each view bit turns on.
struct ViewBitOption {
  int bit;
  int16_t option;
};
constexpr ViewBitOption kViewBitOptions[] = {
    {9, kDrawFieldGuides},      {10, kDrawTextFrames},    {11, kDrawGroupBounds},
    {12, kDrawSlideMarks},      {13, kDrawNotPrintedBounds}, {24, kDrawContainerFlag21},
};
constexpr int kSampleDataBit = 6;

bool OleActiveInPlace(const FileRecord* file) {
  return EditOwner == file && EditActivity == kEditLayoutOle && (Edit.flags & kEditOleInPlace);
}

// The window edits one of its objects in place: a text object, or an OLE object whose own
// interface is up.
bool EditsObjectInPlace(const FileRecord* file) {
  if (EditOwner != file || EditKind != kEditKindLayout) return false;
  return EditActivity == kEditText || OleActiveInPlace(file);
}

void SetLayoutModeOptions(FileRecord* file) {
  ClearDrawOptions(&LayoutDrawOptions);
  for (const ViewBitOption& v : kViewBitOptions)
    if (file->viewOptions & (1u << v.bit)) AddDrawOption(&LayoutDrawOptions, v.option);
  if (file->viewOptions & (1u << kSampleDataBit)) {
    AddDrawOption(&LayoutDrawOptions, kDrawSampleData);
  } else {
    AddDrawOption(&LayoutDrawOptions, kDrawFieldNames);
    AddDrawOption(&LayoutDrawOptions, kDrawFieldNamesToo);
  }
  Renderer.editedObjectIndex = -1;
  if (EditsObjectInPlace(file)) {
    AddDrawOption(&LayoutDrawOptions, kDrawSkipEdited);
    Renderer.editedObjectIndex = EditActivity == kEditText ? EditedTextObjectIndex() : Edit.objectIndex;
  }
}

}  // namespace

void DrawObjectsOrHandles(FileRecord* file, Boolean drawObjects) {
  if (file == nullptr) return;
  Handle objects = nullptr;
  int16_t count = 0;
  if (drawObjects) {
    if (!BeginLayoutDrawing()) return;
    for (int16_t i = 0; i < Renderer.objectCount; ++i) {
      const LayoutObject* o = LayoutObjectAt(i, Renderer.objects);
      if (!(o->stateFlags & kObjectDeleted)) DrawLayoutObject(o, i, 0, 0);
    }
    EndLayoutDrawing();
    return;
  }
  if (OleActiveInPlace(file) || !AcquireLayoutObjects(file, &objects, &count)) return;
  for (int16_t i = int16_t(count - 1); i >= 0; --i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if ((o->stateFlags & (kObjectSelected | kObjectDeleted)) == kObjectSelected) DrawObjectHandles(o, file);
    // A group shows its end marker's handles only: its members are passed over.
    if (o->objectType == kGroupEndObject && o->group.groupCount > 1) i = int16_t(i - o->group.groupCount + 1);
  }
  ReleaseLayoutObjects(file, &objects);
}

void DrawLayoutObjectsPass(FileRecord* file, Boolean full) {
  if (file == nullptr) return;
  if (!full && LayoutStateOf(file)->selectedCount <= 0) return;
  if (full) {
    SetLayoutModeOptions(file);
    DrawCursor = file->shownCursor;
  }
  FocusFileWindow(file, kLayoutFocusArea);
  DrawObjectsOrHandles(file, full);
  if (full) ClearDrawOptions(&LayoutDrawOptions);
}
