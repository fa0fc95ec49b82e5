/*
 * Carries a formatting or arranging command to whatever is selected in a layout. ApplyToSelection
 * is the entry: it closes field editing, sends arranging commands to their own operations and
 * passes other attributes to ApplyAttributeToSelected. A selected part is handled by ApplyToPart,
 * and with nothing to format the attribute goes into the default format. New values come from the
 * shared gDefaultFormat and gSelectionSummary, which must be set before the call.
 */
#include "apply_to_selection.h"

#include <cstring>

#include "arrange_objects.h"
#include "cursor_stack.h"
#include "default_format.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "file_record.h"
#include "format_application.h"
#include "group_bounds.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "port_stack.h"
#include "selection_format.h"
#include "selection_operations.h"
#include "tb_memory.h"
#include "text_format_font.h"
#include "undo.h"
#include "window_content.h"

namespace {

constexpr int16_t kLockedObjectsError = 3406;
constexpr int16_t kFieldBordersHint = 3412;
constexpr uint8_t kBusyCursorKind = 4;
constexpr uint8_t kContentArea = 4;
// The two masks split the 16 option bits without overlap: the first stays with each object, the
// second is taken from the dialog. Flags 0x0102 merged with a summary of 0x0011 give 0x0113.
constexpr uint16_t kKeptOptionBits = 0x0D8E, kDialogOptionBits = 0xF271;

const ColorValue kBlack = {0, 0, 0, 0};
const ColorValue kWhite = {255, 255, 255, 0};

bool Selected(const LayoutObject* o) { return (o->stateFlags & kObjectSelected) != 0; }

bool InRange(FormatAttribute a, FormatAttribute low, FormatAttribute high) { return a >= low && a <= high; }

}  // namespace

// Read from the objects themselves, so that a summary merged for an earlier selection
// never speaks for this one.
void SummariseSelection(FileRecord* file, uint16_t* options, uint16_t* types) {
  *options = 0;
  *types = 0;
  Handle objects = nullptr;
  int16_t count = 0;
  if (!AcquireLayoutObjects(file, &objects, &count)) return;
  // The number of selected objects lets the walk stop as soon as the last of them has been seen.
  int32_t left = LayoutStateOf(file)->selectedCount;
  for (int32_t i = count - 1; i >= 0 && left > 0; --i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (!Selected(o)) continue;
    --left;
    *options |= o->optionFlags;
    // One bit per object type, so type 3 sets 0x0008; types from 16 up have no bit in the mask and
    // are left out.
    if (o->objectType < 16) *types |= uint16_t(1u << o->objectType);
  }
  ReleaseLayoutObjects(file, &objects);
}

namespace {

// The groups of the default format an attribute stores.
void StoreGroupsOf(FileRecord* file, FormatAttribute attribute) {
  // A single attribute is widened to the group it belongs to, since the default format is stored
  // by groups. Attributes outside the listed ranges store nothing.
  FormatAttributeSet set;
  ClearAttributeSet(&set);
  if (InRange(attribute, 5, 9) || attribute == kLinesAndFillsAttribute) {
    AddAttribute(&set, kLinesAndFillsAttribute);
  } else if (attribute == kFieldFormatAttribute) {
    AddAttribute(&set, kFieldFormatAttribute);
  } else if (InRange(attribute, 12, 20) || attribute == kTextFormatAttribute) {
    AddAttribute(&set, kTextFormatAttribute);
  } else if (InRange(attribute, 21, 23)) {
    // Paragraph settings store the text format group along with their own.
    AddAttribute(&set, kParagraphAttribute);
    AddAttribute(&set, kTextFormatAttribute);
  } else if (InRange(attribute, 25, 29)) {
    AddAttribute(&set, attribute);
  } else {
    return;
  }
  StoreDefaultFormat(&set, file);
}

// Only the fill pattern and fill colour change a part. Other attributes leave it as it is, yet the
// selection is still announced as changed.
void ApplyToPart(FileRecord* file, FormatAttribute attribute) {
  RecordUndoAction(file, nullptr, kUndoNone);
  PartList* list = PartListOf(file);
  if (list->parts != nullptr && list->selected >= 0 && list->selected < list->count &&
      (attribute == kFillPatternAttribute || attribute == kFillColourAttribute)) {
    // This points straight into the handle's block, so nothing that can move memory may come
    // between here and the copy back.
    LayoutPart* part = reinterpret_cast<LayoutPart*>(*list->parts) + list->selected;
    FillFormat fill;
    std::memcpy(&fill, part->partFill, sizeof fill);
    if (attribute == kFillPatternAttribute) {
      fill.pattern = gDefaultFormat.fill.pattern;
      // A new pattern in white would not show on white, so white turns to black; any other colour
      // is kept.
      if (std::memcmp(&fill.colour, &kWhite, sizeof kWhite) == 0) fill.colour = kBlack;
    } else {
      fill.colour = gDefaultFormat.fill.colour;
      // In the same way a colour needs a pattern to show it, so an empty or transparent one
      // becomes solid.
      if (fill.pattern == 0 || fill.pattern == kTransparentPattern) fill.pattern = kSolidPattern;
    }
    std::memcpy(part->partFill, &fill, sizeof fill);
    LayoutStateOf(file)->changed = 1;
    InvalidateWindowContent(file);
  }
  SelectionChanged(file, 1, 0);
}

}  // namespace

void ApplyAttributeToSelected(FileRecord* file, FormatAttribute attribute, Boolean recordUndo) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (recordUndo) RecordUndoAction(file, nullptr, kUndoFormattingKind);
  // Stays at 1 for the whole run over the objects and returns to 0 once the undo kind is set.
  state->undoDirection = 1;
  {
    Handle objects = nullptr;
    int16_t count = 0;
    if (AcquireLayoutObjects(file, &objects, &count)) {
      const SignedByte was = HGetState(objects);
      // The object pointers below are used across calls that could move the block, so it is locked
      // and its earlier state put back afterwards.
      HLock(objects);
      int32_t left = state->selectedCount;
      // Going from the last index down treats the objects behind a group's begin object before the
      // group itself is recomputed.
      for (int32_t i = count - 1; i >= 0 && left > 0; --i) {
        LayoutObject* o = LayoutObjectAt(i, objects);
        if (!Selected(o)) continue;
        --left;
        // Locked objects have already been counted in left, so skipping them does not lengthen the
        // walk.
        if (o->optionFlags & kObjectLocked) continue;
        if (attribute == kObjectOptionsAttribute) {
          o->optionFlags = uint16_t((o->optionFlags & kKeptOptionBits) | (gSelectionSummary.optionFlags & kDialogOptionBits));
          o->stateFlags |= kObjectChanged;
          InvalidateObject(o, file);
        } else if (o->objectType == kGroupBeginObject) {
          // Its members may have changed size.
          HSetState(objects, was);
          // The lock is released before this call, and the handle and count are fetched anew after
          // it, because neither the old handle nor the object pointer may be relied on any longer.
          RecomputeGroup(state->layoutSlot, int16_t(i), nullptr);
          objects = CachedLayoutObjects(state->layoutSlot, &count);
          HLock(objects);
        } else {
          ApplyAttributeToObject(file, o, attribute);
        }
      }
      HSetState(objects, was);
      ReleaseLayoutObjects(file, &objects);
    }
  }
  if (recordUndo) SetUndoKind(file, kUndoFormattingKind);
  state->undoDirection = 0;
  SelectionChanged(file, 1, 1);
  // Pen attributes do not show on fields without borders: say where borders are set.
  if (InRange(attribute, kPenWidthAttribute, kPenColourAttribute)) {
    uint16_t options = 0, types = 0;
    SummariseSelection(file, &options, &types);
    const uint8_t display = gDefaultFormat.displayStyle;
    // Bits 1 and 2 of the types are ignored: 0x07 passes, as type 0 is there without types 3 to 7,
    // while 0x09 fails because of type 3.
    if ((types & 0xF9) == 1 && (display == 0 || display == 1 || display == 6) &&
        gDefaultFormat.borderFlags == 0 && !AttributeInSet(&gMixedAttributes, kLinesAndFillsAttribute))
      ShowErrorAlert(kFieldBordersHint);
  }
}

void ApplyToSelection(FileRecord* file, FormatAttribute attribute, Boolean recordUndo) {
  if (file == nullptr) return;
  LayoutWindowState* state = LayoutStateOf(file);
  // Noted before the field editor is closed below, since closing it can change what is being
  // edited.
  const bool editingText = EditKind == kEditKindLayout;
  const bool partSelected = PartListOf(file)->selected != -1;
  if (!CanModifyLayout(file) || !DeactivateFieldEditor(file, 1)) return;
  if (InRange(attribute, kFontAttribute, kStyleToggleAttribute) || attribute == kTextFormatAttribute)
    UseTextFormatFont(file, &gDefaultFormat.text);
  const bool objectsSelected = state->selectedCount > 0;
  if (objectsSelected) {
    uint16_t options = 0, types = 0;
    SummariseSelection(file, &options, &types);
    // This only warns. The command goes on, and ApplyAttributeToSelected passes over the locked
    // objects.
    if ((options & kObjectLocked) &&
        (attribute == kUngroupAttribute || InRange(attribute, 5, 29) || attribute == kObjectOptionsAttribute))
      ShowErrorAlert(kLockedObjectsError);
    // The port and cursor are popped in reverse order after the switch, so no case may return
    // early.
    PushPort();
    PushCursor(kBusyCursorKind);
    if (file->window != nullptr) FocusFileWindow(file, kContentArea);
    switch (attribute) {
      case kGroupAttribute: GroupSelectedObjects(file, 1); break;
      case kUngroupAttribute: GroupSelectedObjects(file, 0); break;
      case kLockAttribute: LockSelectedObjects(file, 1); break;
      case kUnlockAttribute: LockSelectedObjects(file, 0); break;
      case kBringToFrontAttribute: ReorderSelectedObjects(file, 1, 0, 0); break;
      case kSendToBackAttribute: ReorderSelectedObjects(file, 0, 0, 0); break;
      case kBringForwardAttribute: ReorderSelectedObjects(file, 1, 1, 0); break;
      case kSendBackwardAttribute: ReorderSelectedObjects(file, 0, 1, 0); break;
      case kAlignAttribute: AlignSelectedObjects(file); break;
      case kDuplicateAttribute: {
        // Duplicate after a Duplicate or a Move repeats the last offset.
        const bool repeat = (state->undoKind == kUndoDuplicateKind || state->undoKind == kUndoMoveKind) &&
                            !AttributeInSet(&state->lastApplied, 36) && !DuplicateOffset.reset;
        // Cleared only after repeat has been worked out from it; a pending reset thus prevents
        // repeating the offset just once.
        DuplicateOffset.reset = 0;
        DuplicateSelectedObjects(file, repeat);
        break;
      }
      default: ApplyAttributeToSelected(file, attribute, recordUndo); break;
    }
    PopCursor();
    PopPort();
  }
  // A selected part takes the attribute ahead of the default format. The defaults are stored when
  // neither objects nor text are being worked on, or when the object was just created, so that the
  // next one can start with the same format.
  if (partSelected)
    ApplyToPart(file, attribute);
  else if ((!objectsSelected && !editingText) || state->justCreated)
    StoreGroupsOf(file, attribute);
  // Replaced only at the end, because the duplicate case still needs to know the previous command.
  // An early return leaves the old record in place.
  ClearAttributeSet(&state->lastApplied);
  AddAttribute(&state->lastApplied, attribute);
}
