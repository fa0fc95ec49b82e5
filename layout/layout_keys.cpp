// Keys in a Layout-mode window.
#include "layout_keys.h"

#include <algorithm>

#include "default_format.h"
#include "edit_commands.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_clicks.h"
#include "layout_commands.h"
#include "layout_objects.h"
#include "layout_ole.h"
#include "layout_window_state.h"
#include "object_creation.h"
#include "part_view.h"
#include "pending_services.h"
#include "port_stack.h"
#include "selection_operations.h"
#include "size_palette.h"
#include "status_area.h"
#include "tb_events.h"
#include "text_input.h"
#include "text_object_edit.h"

namespace {

constexpr uint8_t kUndoMove = 10;
constexpr uint8_t kLayoutFocusArea = 4;
// A last-applied attribute that keeps the arrows from continuing the previous move.
constexpr FormatAttribute kMoveBreakAttribute = 36;
constexpr int16_t kPrimaryVerb = 0;

// An edit open in another window, or one of another kind, gives false, so this window's keys then
// go on as commands.
bool EditingLayoutText(const FileRecord* file) {
  return EditOwner == file && EditKind == kEditKindLayout && EditActivity == kEditText;
}

bool OleActiveInPlace(const FileRecord* file) {
  return EditOwner == file && EditActivity == kEditLayoutOle && (Edit.flags & kEditOleInPlace);
}

// With no object or several selected GetSingleSelectedObject fails, so the picture keys apply to
// exactly one picture.
bool SinglePictureSelected(FileRecord* file) {
  LayoutObject object{};
  int16_t index = -1;
  return GetSingleSelectedObject(file, &object, &index) && object.objectType == kPictureObject;
}

// The key goes on as typing into the text edit that is active now.
void TypeIntoActiveText(FileRecord* file, int16_t c, uint16_t modifiers, uint8_t keyCode) {
  // Checked again here because the call that should have opened the edit may not have done so; the
  // key is then dropped.
  if (EditingLayoutText(file)) TypeKeyInActiveText(c, modifiers, keyCode);
}

}  // namespace

// The handlers are tried in a fixed order and the first to take the key ends it: picture verbs,
// Escape from in-place OLE, the parts, an open text edit, Enter, then the selection or new text.
void LayoutKeyDown(FileRecord* file, int32_t message, uint16_t modifiers) {
  if (file == nullptr) return;
  // A message of 0x7B1C gives c 28, the left arrow, and key code 0x7B.
  const int16_t c = int16_t(message & 0xFF);
  const uint8_t keyCode = uint8_t((message >> 8) & 0xFF);
  const bool option = modifiers & kOptionModifier;
  // While layout text is being edited these characters must stay typing, so that test comes before
  // the look at the selection.
  if ((c == kLayoutSpaceKey || c == kLayoutNonBreakingSpace || (c == kLayoutEnterKey && option)) &&
      !EditingLayoutText(file) && SinglePictureSelected(file)) {
    if (c == kLayoutSpaceKey)
      PerformLayoutOleVerb(file, kPrimaryVerb);
    else
      OpenLayoutOleObject(file);
    return;
  }
  if (c == kLayoutEscapeKey && OleActiveInPlace(file)) {
    DeactivateLayoutOle(0);
    return;
  }
  if (PartKeyDown(file, c)) return;
  // The text edit and the object commands below run with the layout area focused; the verbs,
  // Escape and part keys above return before it.
  FocusFileWindow(file, kLayoutFocusArea);
  if (EditingLayoutText(file)) {
    TextObjectKeyDown(file, c, modifiers, keyCode);
    return;
  }
  if (c == kLayoutEnterKey) {
    SelectLayoutTool(file, 0, 0);
    return;
  }
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->selectedCount > 0) {
    // Must be worked out before the next statement overwrites ArrowKeyObjectIndex. With the last
    // click on object 5 and an old index of 2, the first arrow starts a new move; the second finds
    // 5 on both sides and continues it, if Undo still holds that move.
    const Boolean continueMove = state->undoKind == kUndoMove &&
                                 !AttributeInSet(&state->lastApplied, kMoveBreakAttribute) &&
                                 LastClick.index == ArrowKeyObjectIndex && state->undoDirection == 0;
    ArrowKeyObjectIndex = LastClick.index;
    switch (c) {
      case kLayoutBackspaceKey:
      case kLayoutDeleteKey:
        DeleteSelectedObjects(file);
        break;
      case kLayoutLeftKey:
        MoveSelectedObjects(file, -1, 0, continueMove);
        break;
      case kLayoutRightKey:
        MoveSelectedObjects(file, 1, 0, continueMove);
        break;
      case kLayoutUpKey:
        MoveSelectedObjects(file, 0, -1, continueMove);
        break;
      case kLayoutDownKey:
        MoveSelectedObjects(file, 0, 1, continueMove);
        break;
      case kLayoutTabKey:
        SizePaletteKey(c, modifiers);
        break;
      default:
        TypeIntoLayout(file, message, modifiers);
        break;
    }
    return;
  }
  // With nothing selected, codes below 32 such as the arrows (28 to 31) make no text.
  if (c >= kLayoutSpaceKey && CanModifyLayout(file)) TypeIntoLayout(file, message, modifiers);
}

void TypeIntoLayout(FileRecord* file, int32_t message, uint16_t modifiers) {
  if (file == nullptr) return;
  const int16_t c = int16_t(message & 0xFF);
  const uint8_t keyCode = uint8_t((message >> 8) & 0xFF);
  LayoutWindowState* state = LayoutStateOf(file);
  LayoutObject object{};
  int16_t index = -1;
  // Each branch should leave a text edit active, and the key is typed into it at the end.
  if (state->selectedCount <= 0) {
    TextToolClick(file, LastClick.point, 0);
  } else if (GetSingleSelectedObject(file, &object, &index) && object.objectType == kTextObject) {
    // The key replaces the whole text.
    if (BeginTextObjectEdit(file, index, 0) == 0 && EditingLayoutText(file)) SelectAllContents(file, 0);
  } else {
    LoadDefaultFormat(file);
    Rect bounds{};
    SelectionBounds(file, &bounds, 1, 0);
    // A narrow selection is widened to one line height: left 100, right 104 and a line height of
    // 14 give right 114, while a right edge of 200 stays.
    bounds.right = std::max<int16_t>(bounds.right, int16_t(bounds.left + gDefaultFormat.text.lineHeight));
    CreateTextObject(file, &bounds, 1);
  }
  TypeIntoActiveText(file, c, modifiers, keyCode);
}
