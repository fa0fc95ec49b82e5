/*
 * Turns clicks and drags with the layout tools into new objects. CreationToolClick and
 * PlaceNewFieldObject track a rectangle, fill an object and its style from the defaults, add them
 * to the layout and go on to the follow-up dialogs; TextToolClick opens text under the pointer or
 * passes a box to CreateTextObject. LoadDefaultFormat has to run before gDefaultFormat is read or
 * InitObjectFromDefaults is called. Objects drawn or dropped are added as selected, because the
 * clean-up after a cancelled dialog works on the selection.
 */
#include "object_creation.h"

#include <algorithm>
#include <cstring>

#include "default_format.h"
#include "document_tables.h"
#include "drag_constraints.h"
#include "edit_session.h"
#include "file_record.h"
#include "geometry.h"
#include "format_dialogs.h"
#include "layout_click_partners.h"
#include "layout_clicks.h"
#include "layout_mode_passes.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_window_state.h"
#include "new_objects.h"
#include "object_geometry.h"
#include "object_hit_test.h"
#include "object_placement.h"
#include "object_tracking.h"
#include "part_view.h"
#include "port_stack.h"
#include "selection_format.h"
#include "selection_drag.h"
#include "selection_operations.h"
#include "shared_text_edit.h"
#include "status_area.h"
#include "tb_memory.h"
#include "tb_mouse.h"
#include "tb_qte.h"
#include "tb_styles.h"
#include "text_format_font.h"
#include "text_format_rules.h"
#include "text_object_edit.h"
#include "zoom.h"

namespace {

constexpr uint8_t kLayoutFocus = 4;
constexpr int16_t kUndoNone = 0, kUndoNew = 2;
constexpr uint8_t kNewObjectFlags = kObjectSelected | kObjectChanged;
// Every paragraph attribute but the tab stops (bits 8 to 14).
constexpr int32_t kParagraphWithoutTabs = int32_t(0xFFFF80FFu);
// A field dragged from the status area: its outline's corner lies this far up and left of the
// pointer, and it is this wide.
constexpr int16_t kNewFieldGrabH = 10, kNewFieldGrabV = 5, kNewFieldWidth = 73;
constexpr uint8_t kFourBorders = 0x0F;

// The callers here take no result from BeginTextObjectEdit; they ask this afterwards to learn
// whether a layout text edit really began.
bool EditingLayoutText() { return EditActivity == kEditText && EditKind == kEditKindLayout; }

// The new objects of a cancelled follow-up go, leaving nothing to undo.
void DropNewObjects(FileRecord* file) {
  // Works on the selection: CreationToolClick cleared the older selection before it added the new
  // object as selected, so older objects stay.
  DeleteSelectedObjects(file);
  RecordUndoAction(file, nullptr, kUndoNone);
}

// A button's definition was kept: the object at index is the group carrying its step.
bool IsButtonGroup(FileRecord* file, int16_t index) {
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return false;
  // The label's text object must follow directly, since FinishNewObject opens index + 1 for
  // typing; index + 1 < count keeps that read inside the array.
  const bool button = index >= 0 && index + 1 < count &&
                      LayoutObjectAt(index, objects)->objectType == kGroupBeginObject &&
                      LayoutObjectAt(index, objects)->group.stepCode != 0 &&
                      LayoutObjectAt(index + 1, objects)->objectType == kTextObject;
  ReleaseLayoutObjects(file, &objects);
  return button;
}

// The default paragraph style, when it is not only its format's default, for the text being
// edited (at the window's zoom).
void GiveDefaultParagraph(QTEHandle te) {
  ParaStyle para;
  std::memcpy(&para, gDefaultFormat.paraStyle, sizeof para);
  const TextFormat& format = gDefaultFormat.text;
  if (te == nullptr ||
      QTEIsDefaultParaStyle(&para, TextAlignmentOfFormat(&format), LineSpacingOfFormat(&format)))
    return;
  // The style goes through a scrap because that is the form QTEScaleParaScrap scales. The handle
  // is disposed whether or not the way back succeeds, and te is changed only on success.
  Handle one = QTEParaScrapFromParaStyle(&para);
  if (one == nullptr) return;
  if (TextZoomProc != nullptr) QTEScaleParaScrap(one, TextZoomProc);
  const bool sound = QTEParaScrapToParaStyle(one, &para);
  DisposeHandle(one);
  if (sound) QTESetParaStyle(te, &para, kParagraphWithoutTabs);
}

}  // namespace

// Tool 1 and numbers outside 2 to 8 fall to kSelectionRectKind.
uint8_t CreationKindOfTool(int16_t tool) {
  switch (tool) {
    case 2: return kTextObject;
    case 3: return kFallingLineObject;
    case 4: return kRectangleObject;
    case 5: return kRoundRectObject;
    case 6: return kOvalObject;
    case 7: return kButtonCreationKind;
    case 8: return kPortalObject;
    default: return kSelectionRectKind;
  }
}

uint8_t ToolCreationKind(FileRecord* file) { return CreationKindOfTool(LayoutTool(file, nullptr)); }

int16_t CreationToolClick(FileRecord* file, const EventRecord*, Point point) {
  if (file == nullptr || point.v >= LayoutContentHeight(file)) return -1;
  // Comes after the height test, so a click below the layout's content leaves the selection alone,
  // while a drag too small to make an object has already cleared it.
  ClearLayoutSelection(file, 1, 1);
  const uint8_t kind = ToolCreationKind(file);
  LoadDefaultFormat(file);
  // The tracker gets this copy to change; kind stays the tool's own and decides the follow-up
  // below.
  uint8_t drawn = kind;
  Rect rect{};
  TrackNewObjectRect(point, &drawn, &rect);
  // Both sides must be small: 3 by 3 units makes nothing, but 40 by 2 makes an object, so flat
  // lines can be drawn. This return also leaves the tool selected, as the switch back comes at the
  // end.
  if (rect.right - rect.left <= kSmallestNewObject && rect.bottom - rect.top <= kSmallestNewObject)
    return -1;
  RecordUndoAction(file, nullptr, kUndoNew);
  LayoutObject object{};
  ObjectStyle style{};
  // A line keeps the direction it was drawn in.
  InitObjectFromDefaults(file, kind == kFallingLineObject ? drawn : kind, &rect, &object, &style, nullptr);
  object.stateFlags = kNewObjectFlags;
  const int16_t index = AddObjectToLayout(file, &object, &style);
  if (index >= 0) {
    LayoutStateOf(file)->justCreated = 1;
    InvalidateObject(&object, file);
    FinishNewObject(file, kind, index);
  }
  SaveCachedLayoutObjects(LayoutStateOf(file)->layoutSlot);
  // Unless the tool is to be kept, tool 0 takes over after one object, even when the object could
  // not be added.
  Boolean keep = 0;
  LayoutTool(file, &keep);
  if (!keep) SelectLayoutTool(file, 0, 1);
  return index;
}

void FinishNewObject(FileRecord* file, uint8_t kind, int16_t index) {
  if (kind == kPortalObject) {
    ComputeSelectionFormat(file, index);
    if (!DoPortalSetup(file)) DropNewObjects(file);
  } else if (kind == kButtonCreationKind) {
    // The outcome is read from the objects themselves: a kept definition leaves a group's begin
    // marker at index with the label's text right behind it.
    DefineButton(file, index);
    if (IsButtonGroup(file, index)) {
      // The label is typed at once.
      BeginTextObjectEdit(file, int16_t(index + 1), 0);
    } else {
      DropNewObjects(file);
    }
  }
}

// Relies on the caller having loaded the default format. If the object cannot be added, no edit
// begins and LastClick keeps its index.
void CreateTextObject(FileRecord* file, const Rect* rectangle, Boolean fixedWidth) {
  RecordUndoAction(file, nullptr, kUndoNone);
  LayoutObject object{};
  ObjectStyle style{};
  InitObjectFromDefaults(file, kTextObject, rectangle, &object, &style, nullptr);
  const int16_t index = AddObjectToLayout(file, &object, &style);
  if (index < 0) return;
  BeginTextObjectEdit(file, index, fixedWidth);
  // ActiveTextEdit is used as a QTEHandle only once a layout text edit is known to be active.
  if (fixedWidth && EditingLayoutText()) GiveDefaultParagraph(static_cast<QTEHandle>(ActiveTextEdit));
  LayoutStateOf(file)->justCreated = 1;
  LastClick.index = index;
}

// With mayDrag false both the hit test and the tracking are skipped, so the new box starts at its
// smallest size.
void TextToolClick(FileRecord* file, Point point, Boolean mayDrag) {
  if (file == nullptr) return;
  DeselectPart(file);
  RecordUndoAction(file, nullptr, kUndoNone);
  if (mayDrag) {
    const Rect at{point.h, point.v, point.h, point.v};
    int16_t hit = -1, top = -1;
    if (ObjectUnderPoint(file, &at, 0, 0, 0, &hit, &top) && hit >= 0) BeginTextObjectEdit(file, hit, 0);
  }
  // A hit on something that does not open for text editing falls through to a new text object.
  if (EditingLayoutText()) return;

  LoadDefaultFormat(file);
  // A copy, so whatever UseTextFormatFont changes stays out of gDefaultFormat; ascent and
  // lineHeight are read only after that call.
  TextFormat format = gDefaultFormat.text;
  PushPort();
  FocusFileWindow(file, kLayoutFocus);
  UseTextFormatFont(file, &format);
  // The baseline of the first line lies 5 units below the click.
  const int16_t top = int16_t(point.v - format.ascent + 5);
  Rect rect{point.h, top, point.h, top};
  bool dragged = false;
  if (mayDrag) {
    uint8_t kind = kTextObject;
    Rect tracked{};
    // Tracked from where the mouse went down: from the raised corner, a plain click would
    // already count as a drag of the ascent.
    TrackNewObjectRect(point, &kind, &tracked);
    dragged = !RectEqual(&tracked, &rect) && !RectIsEmpty(&tracked);
    if (dragged) rect = tracked;
  }
  PopPort();
  bool fixed = false;
  // The smallest box; a drag beyond it in either direction makes the text fixed. With a lineHeight
  // of 16 it is 26 by 18, so a box drawn 60 by 10 keeps its width, grows to 18 high and is fixed.
  const int16_t width = int16_t(format.lineHeight + 10), height = int16_t(format.lineHeight + 2);
  if (rect.right > rect.left + width) fixed = true;
  else rect.right = int16_t(rect.left + width);
  if (rect.bottom > rect.top + height) fixed = true;
  else rect.bottom = int16_t(rect.top + height);
  LastClick.time = -1;
  LastClick.point = point;
  // A drawn box is tried on a copy, so that PlaceNewObjectRect still gets rect as drawn if this
  // test fails.
  Rect onLayout = rect;
  const bool placed = (dragged && KeepSelectionOnLayout(file, &onLayout, 0, 0)) ||
                      PlaceNewObjectRect(file, &rect, point, 1, 1);
  if (placed) CreateTextObject(file, &rect, fixed);
}

void PlaceNewFieldObject(Point global) {
  FileRecord* file = CurrentFile;
  if (file == nullptr || !CanModifyLayout(file)) return;
  PushPort();
  FocusFileWindow(file, kLayoutFocus);
  // Screen to window coordinates first, then the zoom is taken out; the focus set above decides
  // what local means.
  Point grab = global;
  ML_GlobalToLocal(CurrentPort, &grab);
  UnzoomPoint(&grab);
  LoadDefaultFormat(file);
  TextFormat format = gDefaultFormat.text;
  UseTextFormatFont(file, &format);
  Point least{};
  MinimumFieldSize(&format, gDefaultFormat.borderFlags, gDefaultFormat.pen.width, &least);
  // A drop at (100, 50) gives the corner (90, 45) before the grid moves it; the width is then
  // added to the snapped corner.
  Point corner{int16_t(grab.h - kNewFieldGrabH), int16_t(grab.v - kNewFieldGrabV)};
  SnapToGrid(&corner, Point{0, 0}, file);
  Rect bounds{corner.h, corner.v, int16_t(corner.h + kNewFieldWidth), int16_t(corner.v + least.v)};
  LineFormat pen = gDefaultFormat.pen;
  // Without any border the default pen would give the dragged outline nothing to show, so it is
  // drawn 1 wide. Just this copy changes, not the new field's own format.
  if (!(gDefaultFormat.borderFlags & kFourBorders)) pen.width = 1;
  uint8_t penAndFill[12];
  std::memcpy(penAndFill, &pen, 6);
  std::memcpy(penAndFill + 6, &gDefaultFormat.fill, 6);
  DragSelection(grab, &bounds, kFieldObject, penAndFill, nullptr, 0, 0);
  // Dropped off the layout (or not moved at all): nothing is made.
  if (bounds.left >= 0) {
    // Recorded only after a real drop, so an abandoned drag leaves the last undo action in place.
    RecordUndoAction(file, nullptr, kUndoNew);
    LayoutObject object{};
    ObjectStyle style{};
    InitObjectFromDefaults(file, kFieldObject, &bounds, &object, &style, nullptr);
    object.stateFlags = kNewObjectFlags;
    const int16_t index = AddObjectToLayout(file, &object, &style);
    if (index >= 0) {
      LayoutStateOf(file)->justCreated = 1;
      InvalidateObject(&object, file);
      SpecifyFieldForObject(file, index);
    }
  }
  // Runs after an abandoned drag too, and before PopPort, while the layout is still focused.
  SelectionChanged(file, 0, 0);
  PopPort();
}
