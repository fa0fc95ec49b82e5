/*
 * Runs the editing of one text object on a layout, from loading it into the shared text record to
 * storing it back. BeginTextObjectEdit takes the object from the layout's cached list, loads it at
 * the window's zoom and opens an edit session; EndTextObjectEdit reverses this, or deletes an
 * object left empty and invisible. gWorkFormat carries the object's style in both directions, and
 * gEditedIndex names the object while the session lasts. Pointers into the object list hold only
 * between acquiring and releasing it. The key handler and EndLayoutObjectEditing both finish
 * through EndTextObjectEdit.
 */
#include "text_object_edit.h"

#include <algorithm>
#include <cstring>

#include "default_format.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "file_record.h"
#include "layout_clicks.h"
#include "layout_mode_passes.h"
#include "layout_mode_services.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "object_placement.h"
#include "object_records.h"
#include "port_stack.h"
#include "selection_format.h"
#include "selection_operations.h"
#include "shared_text_edit.h"
#include "spelling_session.h"
#include "status_area.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "text_edit_info.h"
#include "text_edit_loading.h"
#include "text_format_font.h"
#include "text_input.h"
#include "text_reflow.h"
#include "text_selection_format.h"
#include "text_symbols.h"
#include "zoom.h"

namespace {

constexpr uint8_t kLayoutFocus = 4;
constexpr int16_t kButtonTool = 7;
// Given in layout pixels; BeginTextObjectEdit zooms it, with a floor of one screen pixel.
constexpr int16_t kEditMargin = 3;

// The program-wide index of the text object being edited.
int16_t gEditedIndex = -1;

// The edit state is shared with other kinds of editing, so gEditedIndex may be used only while
// this holds.
bool EditingLayoutText() {
  return EditActivity == kEditText && EditKind == kEditKindLayout && ActiveTextEdit != nullptr;
}

// One layout pixel at the window's zoom, at least one screen pixel.
int16_t ZoomedPixel() { return int16_t(std::max<int32_t>(1, ZoomValue(1))); }

// Focuses the layout for the length of a scope and restores the previous port on every way out.
// Copying is barred because a copy would pop the port a second time.
class LayoutFocus {
 public:
  explicit LayoutFocus(FileRecord* file) {
    PushPort();
    FocusFileWindow(file, kLayoutFocus);
  }
  ~LayoutFocus() { PopPort(); }
  LayoutFocus(const LayoutFocus&) = delete;
  LayoutFocus& operator=(const LayoutFocus&) = delete;
};

// An empty text without a visible frame or background shows nothing: it is not kept.
bool ShowsNothing(const LayoutObject& o, int32_t length) {
  return length == 0 && o.text.fill.pattern == kTransparentPattern &&
         (o.text.pen.pattern == kTransparentPattern || o.text.pen.width == 0);
}

}  // namespace

int16_t EditedTextObjectIndex() { return EditingLayoutText() ? gEditedIndex : int16_t(-1); }

// Adds up the group begin and end marks in front of the object; a sum other than 0 means a group
// is still open there. For begin, text, end, text, index 1 gives 1 and index 3 gives 0.
Boolean IsInsideGroup(int16_t index, Handle objects) {
  if (objects == nullptr) return 0;
  int32_t depth = 0;
  for (int32_t i = index - 1; i >= 0; --i) {
    const uint8_t type = LayoutObjectAt(i, objects)->objectType;
    if (type == kGroupBeginObject) ++depth;
    if (type == kGroupEndObject) --depth;
  }
  return depth != 0;
}

// Sets the tab and merge field flags from the text as it now stands, clearing them when it no
// longer qualifies. A symbol is a doubled character, found by comparing each one with its
// successor; a merge field needs "<<" before ">>". "<<Name>>" counts, ">><<" does not.
void ScanTextSymbols(FileRecord*, uint16_t* options, const unsigned char* text, int32_t length,
                     unsigned char* style) {
  if (options == nullptr) return;
  *options = uint16_t(*options & ~kTextHasTab);
  bool symbol = false, opened = false, merge = false;
  for (int32_t i = 0; text != nullptr && i + 1 < length; ++i) {
    const unsigned char c = text[i];
    if (c == '\t') *options = uint16_t(*options | kTextHasTab);
    if (c != text[i + 1]) continue;
    switch (c) {
      case '/': case ':': case '#': case '@': case '|':
        symbol = true;
        break;
      case '<':
        opened = true;
        break;
      case '>':
        merge = merge || opened;
        break;
      default:
        break;
    }
  }
  // The loop stops one short of the end because it looks at pairs, so a tab in last place is
  // tested here.
  if (text != nullptr && length > 0 && text[length - 1] == '\t') *options = uint16_t(*options | kTextHasTab);
  if (symbol || merge) {
    // Symbols show in the formats current when they were first typed.
    if (!(*options & kTextHasMergeFields) && style != nullptr) {
      // Copied only on the change from no symbols to some. While the flag stays set, later edits
      // keep the formats the object already has, even if the defaults have changed since.
      std::memcpy(style + kStyleNumberFormat, &gDefaultFormat.number, sizeof gDefaultFormat.number);
      std::memcpy(style + kStyleDateFormat, &gDefaultFormat.date, sizeof gDefaultFormat.date);
      std::memcpy(style + kStyleTimeFormat, &gDefaultFormat.time, sizeof gDefaultFormat.time);
    }
    *options = uint16_t(*options | kTextHasMergeFields);
  } else {
    *options = uint16_t(*options & ~kTextHasMergeFields);
  }
}

// Returns 3406 for a locked object and 0 otherwise. 0 also covers a missing file, list or text
// object, so it doesn't prove that editing began.
int16_t BeginTextObjectEdit(FileRecord* file, int16_t index, int16_t fixedWidth) {
  QTEHandle te = EditingTextRecord;
  if (file == nullptr || te == nullptr) return 0;
  // There is one shared text record and one gEditedIndex, so a running layout edit must be stored
  // before they are used again.
  if (EditingLayoutText()) EndTextObjectEdit(EditOwner, 0);
  ClearLayoutSelection(file, 1, 1);
  const int16_t slot = LayoutStateOf(file)->layoutSlot;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return 0;
  if (index < 0 || index >= count || LayoutObjectAt(index, objects)->objectType != kTextObject) {
    ReleaseLayoutObjects(file, &objects);
    return 0;
  }
  LayoutObject* o = LayoutObjectAt(index, objects);
  if (o->optionFlags & kObjectLocked) {
    ReleaseLayoutObjects(file, &objects);
    ShowErrorAlert(3406);
    return 3406;
  }
  LayoutFocus focus(file);
  ReadObjectStyle(gWorkFormat, o, slot);
  TextFormat format;
  std::memcpy(&format, gWorkFormat, sizeof format);
  // Only this copy has the zoomed size: 12 points at 50 % become 6. format keeps the layout's size
  // and is the one handed on as the object's format.
  TextFormat zoomed = format;
  zoomed.size = int16_t(std::max<int32_t>(1, ZoomValue(format.size)));
  UseTextFormatFont(file, &zoomed);

  Rect view = o->bounds;
  ZoomRect(&view);
  const int16_t pixel = ZoomedPixel();
  // The text sits one zoomed pixel inside the bounds. The maxima stop a tiny object from turning
  // inside out: with left 10, right 11 and a pixel of 1, both sides end at 11.
  view = Rect{int16_t(view.left + pixel), int16_t(view.top + pixel),
              int16_t(std::max<int32_t>(view.left + pixel, view.right - pixel)),
              int16_t(std::max<int32_t>(view.top + pixel, view.bottom - pixel))};
  // A reference into the cached object, so turning wrapping on here changes the object itself.
  uint16_t& options = o->text.textOptions;
  if (fixedWidth) options = uint16_t(options | kTextWraps);
  const Boolean draw = QTEGetEditDraw(te);
  // Drawing is off while the record is loaded and set up; the former setting returns just before
  // QTEUpdate, so half-finished states don't show.
  QTESetEditDraw(te, 0);
  LoadEditFromTextObject(te, file, slot, o, &format, &view,
                         (options & kTextWraps) ? kQTEGrowHeight : kQTEGrowBoth);
  // Lines the engine did not wrap are the user's: such a text widens with them.
  const bool grows = !(options & kTextWraps) || (QTENumLines(te) > 1 && !QTEDoesWordWrap(te));
  if (options & kTextHasMergeFields) ExpandTextSymbols(file, te, 1, 1);

  const int16_t margin = int16_t(std::max<int32_t>(1, ZoomValue(kEditMargin)));
  Edit.insetTopLeft = Point{margin, margin};
  Edit.insetBottomRight = Point{margin, margin};
  Edit.backgroundPattern = o->text.fill.pattern;
  Edit.background = o->text.fill.colour;
  BeginTextEditSession(file, te, kEditKindLayout, 0);
  Edit.objectIndex = index;
  // A copy by value, which stays usable after the object list is released below.
  Edit.object = *o;
  gEditedIndex = index;
  SetActiveEditInfo(&format, 0, 0);
  // Loading chose the growth from the wrap option alone; this sets it again, now allowing for
  // lines the user broke by hand.
  QTESetExpandOpt(te, grows ? kQTEGrowBoth : kQTEGrowHeight);
  QTESetEditDraw(te, draw);
  QTEUpdate(te);
  QTEActivate(te);
  // Typing checks start from the word before the caret.
  if (SpellingTrackHook != nullptr && CurrentSpelling == nullptr) SpellingTrackHook(0);
  ReleaseLayoutObjects(file, &objects);

  const int16_t tool = LayoutTool(file, nullptr);
  if (tool != kTextTool && tool != kButtonTool) SelectLayoutTool(file, kTextTool, 0);
  return 0;
}

// Works on EditOwner, whatever file is passed, and does nothing when no layout text is being
// edited. selectObject asks for the stored object to be left selected.
void EndTextObjectEdit(FileRecord*, Boolean selectObject) {
  if (!EditingLayoutText()) return;
  FileRecord* owner = EditOwner;
  QTEHandle te = static_cast<QTEHandle>(ActiveTextEdit);
  const int16_t index = gEditedIndex;
  LayoutWindowState* state = LayoutStateOf(owner);
  const int16_t slot = state->layoutSlot;
  Handle objects = nullptr;
  int16_t count = 0;
  // Without the object list there is nowhere to store the text, so the session is left open.
  if (owner == nullptr || !AcquireLayoutObjects(owner, &objects, &count)) return;
  // The word the caret ends is checked as a field's is at commit.
  if (SpellingCommitHook != nullptr && CurrentSpelling == nullptr) SpellingCommitHook();
  LayoutFocus focus(owner);
  QTEDeactivate(te);
  const int32_t length = QTEGetTextLen(te);
  // An index that no longer fits the list counts as removed: nothing is stored and only the
  // session is closed.
  bool removed = index < 0 || index >= count;
  if (!removed && ShowsNothing(*LayoutObjectAt(index, objects), length)) {
    // The copy is needed because the list is released before the deletion, which still wants the
    // object's data.
    const LayoutObject gone = *LayoutObjectAt(index, objects);
    InvalidateObject(&gone, owner);
    ReleaseLayoutObjects(owner, &objects);
    DeleteCachedLayoutObject(slot, index, &gone);
    SaveCachedLayoutObjects(slot);
    EmptyTextRecord(te);
    removed = true;
  } else if (!removed) {
    const int8_t was = HGetState(objects);
    // o and options point into this block, and the calls below may move memory, so it stays locked
    // until the style is written back.
    HLock(objects);
    LayoutObject* o = LayoutObjectAt(index, objects);
    // Repaints the old place; the call after the reflow covers the new bounds.
    InvalidateObject(o, owner);
    // The whole style is read first because ScanTextSymbols may put number, date and time formats
    // into it. WriteObjectStyle stores the block again further down.
    ReadObjectStyle(gWorkFormat, o, slot);
    uint16_t& options = o->text.textOptions;
    Handle text = QTEGetText(te);
    if (text != nullptr) {
      const int8_t textState = HGetState(text);
      HLock(text);
      ScanTextSymbols(owner, &options, reinterpret_cast<const unsigned char*>(*text),
                      std::min<int32_t>(length, GetHandleSize(text)), gWorkFormat);
      HSetState(text, textState);
    }
    const bool fixed = (options & kTextWraps) != 0;
    if (options & kTextHasMergeFields) {
      // Typed field names become the stored keys before the text is kept.
      ExpandTextSymbols(owner, te, 1, 0);
      // Swapping names for keys changes the text's length, so the bounds are worked out afresh; a
      // fixed width is kept.
      QTERecalBounds(te, !fixed);
    }
    options = uint16_t(options & ~kTextEditPending);

    Rect view;
    QTEGetViewRect(te, &view);
    const int16_t pixel = ZoomedPixel();
    // Undoes the inset made at the start, in reverse order: the pixel is a screen measure, so it
    // comes off before unzooming. At 200 % a bounds left of 10 became 20 + 2 = 22; now 22 - 2 = 20
    // unzooms to 10.
    view = Rect{int16_t(view.left - pixel), int16_t(view.top - pixel), int16_t(view.right + pixel),
                int16_t(view.bottom + pixel)};
    UnzoomRect(&view);
    o->bounds = view;
    TextFormat format;
    std::memcpy(&format, gWorkFormat, sizeof format);
    // The object's format becomes the one at the text's selection; read before the runs
    // are stored, so that only what differs from it is kept with the text.
    FormatFromTextSelection(owner, te, &format, 1);
    StoreTextObjectFromEdit(te, owner, slot, o, &format);
    std::memcpy(gWorkFormat, &format, sizeof format);
    // Must be read before the record is emptied, since the reflow below depends on it.
    const bool wrapped = QTEDoesWordWrap(te) != 0;
    EmptyTextRecord(te);
    WriteObjectStyle(gWorkFormat, o, slot);
    HSetState(objects, was);
    ReleaseLayoutObjects(owner, &objects);
    ReflowTextObjectAt(owner, index, 0, fixed, !wrapped);

    // The reflow works on the list by index, so the list is acquired again and o looked up anew;
    // the old pointer is stale.
    if (AcquireLayoutObjects(owner, &objects, &count) && index < count) {
      o = LayoutObjectAt(index, objects);
      // A text inside a group isn't selected on its own.
      if (selectObject && !IsInsideGroup(index, objects)) {
        o->stateFlags = uint8_t(o->stateFlags | kObjectSelected);
        state->selectedCount = 1;
        SizePaletteShowRect(&o->bounds, 0);
      }
      InvalidateObject(o, owner);
      if (state->justCreated) {
        // A new text's format is the one the next text is made with.
        gDefaultFormat.text = format;
        // The set names the text format alone, so the other default attributes aren't marked for
        // storing.
        FormatAttributeSet set;
        ClearAttributeSet(&set);
        AddAttribute(&set, kTextFormatAttribute);
        StoreDefaultFormat(&set, owner);
      }
      SaveCachedLayoutObjects(slot);
    }
  }
  if (objects != nullptr) ReleaseLayoutObjects(owner, &objects);

  EndTextEditSession();
  gEditedIndex = -1;
  RecordUndoAction(owner, nullptr, 0);
  Boolean keep = 0;
  LayoutTool(owner, &keep);
  // The tool falls back to tool 0 unless LayoutTool reports that it is to be kept.
  if (!keep) SelectLayoutTool(owner, 0, 1);
  // The text may have grown, shrunk or gone, which can change the bounds of a group around it.
  RecomputeGroupBoundsFrom(owner, 0);
}

// The rectangle is the zoomed view in the window, inside the object's frame, not the object's
// bounds. When nothing is edited, index becomes -1 and rect is left alone.
Boolean ActiveTextObjectRect(Rect* rect, int16_t* index) {
  if (index != nullptr) *index = -1;
  if (!EditingLayoutText()) return 0;
  if (rect != nullptr) QTEGetViewRect(static_cast<QTEHandle>(ActiveTextEdit), rect);
  if (index != nullptr) *index = gEditedIndex;
  return 1;
}

Boolean TextObjectKeyDown(FileRecord* file, int16_t key, uint16_t modifiers, uint8_t keyCode) {
  if (!EditingLayoutText() || file != EditOwner) return 0;
  // Enter ends the edit instead of being typed. The selection change is announced afterwards, once
  // the object is stored and selected.
  if (key == kEnterKey) {
    EndTextObjectEdit(file, 1);
    SelectionChanged(file, 1, 0);
    return 1;
  }
  TypeKeyInActiveText(key, modifiers, keyCode);
  return 1;
}

void EndLayoutObjectEditing() {
  if (EditingLayoutText()) EndTextObjectEdit(EditOwner, 1);
}
