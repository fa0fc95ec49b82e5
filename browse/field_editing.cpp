// A field's life in the editor: entering, hooks, changes from outside, committing, leaving.
#include "field_editing.h"

#include <algorithm>
#include <cstring>

#include "container_input.h"
#include "content_view.h"
#include "edit_session.h"
#include "edit_sessions.h"
#include "edit_access.h"
#include "edit_scrolling.h"
#include "error_alerts.h"
#include "field_geometry.h"
#include "field_input.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "pending_services.h"
#include "port_stack.h"
#include "portal_rows.h"
#include "record_cursors.h"
#include "script_engine.h"
#include "shared_text_edit.h"
#include "spelling_session.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_qte.h"
#include "tb_events.h"
#include "tb_system.h"
#include "tb_time.h"
#include "text_edit_info.h"
#include "text_edit_loading.h"
#include "text_format_compare.h"
#include "text_format_rules.h"
#include "zoom.h"

namespace {

constexpr uint8_t kTextType = 1, kContainerType = 5;
// A global field is committed without opening its record for editing first.
constexpr uint8_t kGlobalKind = 5;

// Null while a container field is edited, so callers test it before they use it.
QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }

// True when the window's whole content is due to be redrawn. Erasing or drawing the field by
// itself would then be wasted, so several steps skip it.
bool FullRedrawPending() { return EditOwner != nullptr && ContentViewOf(EditOwner)->contentPending; }
bool IsGlobal() { return Edit.field.definition.kind == kGlobalKind; }
// The container activity lies inside this range and has to be taken out by hand; the test depends
// on the order of the activity constants.
bool TextActivity() { return EditActivity >= kEditText && EditActivity <= kEditPopUpMenu &&
                             EditActivity != kEditContainer; }

// Erasing goes to the current port, so the owner's window must be in focus when erase is set;
// marking for redraw names the window itself.
void InvalidateRect(const Rect* r, bool erase) {
  if (EditOwner == nullptr || EditOwner->window == nullptr) return;
  if (erase && !FullRedrawPending()) {
    GrafPtr port = nullptr;
    GetCurrentPort(&port);
    if (port != nullptr) ML_EraseRect(port, r);
  }
  ML_InvalRect(EditOwner->window->window, r);
}

// The same field means the same file, repetition, field key and relationship. The keys carry their
// length in the first byte, so one more byte than the length is compared.
bool SameField(const FieldRef* a, const FieldRef* b) {
  return a->holder == b->holder && a->repetition == b->repetition &&
         std::memcmp(a->fieldKey, b->fieldKey, size_t(a->fieldKey[0]) + 1) == 0 &&
         std::memcmp(a->relationshipId, b->relationshipId, size_t(a->relationshipId[0]) + 1) == 0;
}
// Two different cursors can stand on one record, so a differing pointer is not enough to say the
// records differ.
bool SameRecord(RecordCursor* c) {
  return Edit.cursor != nullptr && (c == Edit.cursor || CursorsOnSameRecord(c, Edit.cursor));
}

Boolean ReadHook(FieldValue* value, const FieldRef* field, int16_t* error, RecordCursor* cursor);
Boolean WriteHook(FieldValue* value, const FieldRef* field, int16_t* error, RecordCursor* cursor);

// The hooks sit on the file that holds the field, which for a related field need not be the
// window's file. Edit.field must stay unchanged between installing and removing, or the wrong file
// would be cleared.
FileRecord* HookFile() { return Edit.field.holder != nullptr ? Edit.field.holder : EditOwner; }
void InstallHooks() {
  if (FileRecord* f = HookFile()) {
    f->readHook = ReadHook;
    f->writeHook = WriteHook;
  }
}
// Clears just the hooks set by this editor; one that something else has put there since is left in
// place.
void RemoveHooks() {
  if (FileRecord* f = HookFile()) {
    if (f->readHook == ReadHook) f->readHook = nullptr;
    if (f->writeHook == WriteHook) f->writeHook = nullptr;
  }
}

// A read of the edited field of the edited record gets the editor's text.
Boolean ReadHook(FieldValue* value, const FieldRef* field, int16_t* error, RecordCursor* cursor) {
  // 1 sends the caller on to the stored value. A container has no editor text to give, so it is
  // read that way too.
  if (EditActivity == kEditContainer || !SameRecord(cursor) || !SameField(field, &Edit.field))
    return 1;
  *error = GatherEditText(value, 0);
  return 0;
}

// Writes of the edited record go through the edit cursor; a write of the edited field
// itself replaces the editor's text and commits it.
Boolean WriteHook(FieldValue* value, const FieldRef* field, int16_t* error, RecordCursor* cursor) {
  if (!SameRecord(cursor)) return 1;
  FileRecord* f = HookFile();
  if (!SameField(field, &Edit.field)) {
    // A write that already comes through the edit cursor goes its normal way. Others on the same
    // record are redirected to that cursor, so both sets of changes end up in one place.
    if (cursor == Edit.cursor) return 1;
    // The hook is off during the store, or SetFieldValue would come straight back in here.
    f->writeHook = nullptr;
    FieldRef ref = *field;
    *error = SetFieldValue(Edit.cursor, &ref, value, 0, nullptr);
    f->writeHook = WriteHook;
    return 0;
  }
  if (EditActivity == kEditContainer) {
    // A container has no text to replace, so the value is stored directly, bracketed as a change
    // so that the edit is marked changed.
    BeginFieldChange();
    f->writeHook = nullptr;
    FieldRef ref = *field;
    *error = SetFieldValue(Edit.cursor, &ref, value, 0, nullptr);
    f->writeHook = WriteHook;
    EndFieldChange();
    return 0;
  }
  const bool force = EditWriteForced(Edit.cursor, &Edit.field, IsGlobal());
  *error = PasteTextIntoField(value, force, 1, Edit.writeHookUndoKind);
  // For check boxes and pop-up menus the paste has already committed in EndFieldChange.
  // Edit.changed is then 0 and this second commit returns at once.
  if (*error == 0) *error = CommitFieldEdit(0, 0, 0);
  return (Edit.flags & kEditReadOnly) ? 1 : 0;
}

// Stands in for ReportValidationFailure in a silent commit: the failure is passed on as error 1
// and no message is shown.
void SilentValidation(const FieldRef*, int16_t* error) { *error = 1; }

// A field without a fill is edited on the fill of the layout part under its top edge,
// when that part has one.
void UsePartBackgroundAt(int16_t top) {
  const PartList& parts = LayoutStateOf(EditOwner)->parts;
  if (parts.parts == nullptr) return;
  for (int16_t i = 0; i < parts.count; ++i) {
    const LayoutPart* part = PartAt(&parts, i);
    if (part->partFlags & kPartDeletedForUndo) continue;
    // A part covers its top line but not its bottom one: top 100 and height 50 cover 100 to 149.
    // The sum is made in 32 bits so that it cannot overflow.
    if (top < part->partTop || top >= int32_t(part->partTop) + part->partHeight) continue;
    if (part->partFill[0] > kTransparentPattern) {
      Edit.backgroundPattern = part->partFill[0];
      Edit.background = ColorValue{part->partFill[2], part->partFill[3], part->partFill[4], 0};
    }
    // The search ends at the part under the field even when that part has no fill, and the
    // background then stays as it was.
    return;
  }
}

// The field's rectangles for the row, from its object (list view: moved to the current row).
void ComputeFieldRects(int32_t row) {
  Rect bounds = Edit.object.bounds;
  // A negative count means the repetitions run across; its size is the number shown.
  const int16_t shown = Edit.object.field.repetitions;
  Rect frame;
  Point step;
  RepetitionFrameRect(&bounds, shown, int16_t(shown < 0 ? -shown : shown), Edit.field.repetition,
                      &frame, &step);
  const ContentView* view = EditOwner != nullptr ? ContentViewOf(EditOwner) : nullptr;
  // The list offset is added before zooming and the portal offset after it, so the first is in
  // layout units and the second in window units. Swapping the steps would misplace the field at
  // any zoom but 100%.
  if (view != nullptr && (view->viewFlags & kContentListView)) {
    frame.top = int16_t(frame.top + view->currentRowOffset);
    frame.bottom = int16_t(frame.bottom + view->currentRowOffset);
  }
  ZoomRect(&frame);
  if (Edit.portal.objectIndex >= 0 && row >= 1) {
    // With row 5, first visible row 3, a row height of 20 and an offset of 4 the field moves down
    // by 2 * 20 + 4 = 44.
    const int32_t dv = (row - Edit.portal.firstVisibleRow) * Edit.portal.rowHeight + Edit.portal.rowOffset;
    frame.top = int16_t(frame.top + dv);
    frame.bottom = int16_t(frame.bottom + dv);
  }
  Rect text;
  RepetitionContentRect(&frame, 1, (Edit.flags & kEditScrollBarField) != 0, &text);
  Edit.frame = frame;
  Edit.text = text;
  // The distances between frame and text on each side are kept, so that one rectangle can be
  // worked out from the other.
  Edit.insetTopLeft = {int16_t(text.left - frame.left), int16_t(text.top - frame.top)};
  Edit.insetBottomRight = {int16_t(frame.right - text.right), int16_t(frame.bottom - text.bottom)};
}

// The stored value into the editing record, read with the read hook off, its runs at the
// window's zoom and loaded in the object's format.
void LoadFieldIntoEdit(const TextFormat* format) {
  FileRecord* f = HookFile();
  FieldValueHook saved = f != nullptr ? f->readHook : nullptr;
  // With the hook on, the read would match the edited field and return the editor's own text
  // instead of the stored value.
  if (f != nullptr) f->readHook = nullptr;
  Handle data = NewHandle(0);
  FieldValue value;
  InitFieldValue(nullptr, data, 0, &value);
  if (Edit.cursor != nullptr) GetFieldValue(Edit.cursor, &Edit.field, &value);
  if (f != nullptr) f->readHook = saved;
  ZoomStyleRuns(EditOwner, &value, 1);
  XlatFieldValueForFile(&value, IsRequestCursor(Edit.cursor), Edit.field.definition.type, EditingFile());
  // Remembered for the commit, which does not store an empty text in a field that was empty to
  // begin with.
  Edit.wasEmpty = value.length == 0;
  if (Text() != nullptr) {
    // The format's size is zoomed by the loading itself.
    const int16_t mode = (Edit.flags & kEditScrollBarField) ? kQTEFixedView : kQTEGrowHeight;
    LoadEditFromStyle(Text(), EditOwner, &value, format, &Edit.object,
                      LayoutStateOf(EditOwner)->layoutSlot, &Edit.text, mode);
  }
  DisposeFieldValue(&value);
  DisposeHandle(data);
}

// The copied scraps go with a text field's value of a record, in layout units, as far as
// they differ from the object's format (the difference word kept in the value); a text
// all in the format is stored plain.
void KeepEditStyles(FieldValue* value, Handle* styles, Handle* para) {
  if (Edit.field.definition.type != kTextType || value->length <= 0 || IsRequestCursor(Edit.cursor))
    return;
  if (*styles == nullptr && *para == nullptr) return;
  const auto* description = static_cast<const FieldObjectDescription*>(Edit.field.layoutObject);
  if (description == nullptr) return;
  TextFormat format = description->format;
  if (value->styleRuns != nullptr) DisposeHandle(value->styleRuns);
  if (value->paraStyle != nullptr) DisposeHandle(value->paraStyle);
  // The value takes over both handles and the caller's pointers are cleared, so GatherEditText
  // does not dispose of them a second time.
  value->styleRuns = *styles;
  value->paraStyle = *para;
  *styles = *para = nullptr;
  value->runsInMemoryOrder = value->paraInMemoryOrder = 1;
  value->fontsOf = nullptr;
  // Taken back from window to layout size before the comparison. At 200% a 12 point text is 24 in
  // the editor and would otherwise seem to differ from the format.
  ZoomStyleRuns(EditOwner, value, 0);
  value->styleMask = CompareTextWithFormat(EditOwner, value->styleRuns, value->paraStyle, &format,
                                           &Edit.object, LayoutStateOf(EditOwner)->layoutSlot, 0);
  if (value->styleMask == 0) {
    if (value->styleRuns != nullptr) DisposeHandle(value->styleRuns);
    if (value->paraStyle != nullptr) DisposeHandle(value->paraStyle);
    value->styleRuns = value->paraStyle = nullptr;
  }
}

}  // namespace

// Starts editing a field: copies its description into Edit, picks the activity from type and
// style, checks access, works out the rectangles, loads the value and installs the hooks. After
// that it handles the click or key that led here. Returns 102 if there is no owner or field
// description, otherwise 0.
int16_t BeginFieldEditing(FieldRef* fieldRef, const EventRecord* event, int32_t row) {
  (void)event;
  if (EditOwner == nullptr || fieldRef == nullptr || fieldRef->layoutObject == nullptr) return 102;
  PushPort();
  FocusFileWindow(EditOwner, 4);
  const auto* description = static_cast<const FieldObjectDescription*>(fieldRef->layoutObject);
  Edit.field = *fieldRef;
  Edit.objectIndex = description->index;
  Edit.object = description->object;
  // Edit.field keeps pointing at the description long after this call, so it needs a copy that
  // outlives the caller's. There is one such copy, overwritten at the next entry.
  static FieldObjectDescription copy;
  copy = *description;
  Edit.field.layoutObject = &copy;
  Edit.popUpMenu = nullptr;
  Edit.valueList = nullptr;
  Edit.buttonItem = 0;
  Edit.grid = {};
  Edit.choice = 0;
  Edit.changed = 0;
  Edit.flags = 0;
  Edit.changeDepth = 0;
  Edit.lastContainerClick = 0;
  EditKind = kEditKindField;
  // A cursor already set is kept; the record shown in the window is the fallback.
  if (Edit.cursor == nullptr) Edit.cursor = EditOwner->shownCursor;

  const uint8_t style = Edit.object.field.displayStyle;
  if (Edit.field.definition.type == kContainerType) {
    EditActivity = kEditContainer;
    ActiveTextEdit = nullptr;
  } else {
    ActiveTextEdit = EditingTextRecord;
    // Fields of other types hold one unstyled line, so returns are refused and styles are left out
    // of inserted text.
    if (Edit.field.definition.type != kTextType) Edit.flags |= kEditReturnRefused | kEditPlainText;
    if (EditOwner->mode == kFindMode) Edit.flags |= kEditPlainText;
    if (style == kStyleScrollBar) {
      EditActivity = kEditText;
      const int16_t n = Edit.object.field.repetitions;
      // The text gets a scroll bar just for a single repetition, the same rule the drawing
      // follows. The flag has to be set before ComputeFieldRects and the load, which both read it.
      if (n == 1 || n == -1) Edit.flags |= kEditScrollBarField;
    } else if (style == kStyleCheckBoxes || style == kStyleRadioButtons) {
      EditActivity = kEditButtons;
    } else if (style == kStylePopUpMenu) {
      EditActivity = kEditPopUpMenu;
    } else {
      EditActivity = kEditText;
    }
  }
  ActiveTextEditCopy = ActiveTextEdit;

  if (!ApplyEditAccess(Edit.cursor, &Edit.field, EditOwner, LayoutStateOf(EditOwner)->currentLayoutKey,
                       IsGlobal()))
    Edit.flags |= kEditReadOnly;

  Edit.backgroundPattern = description->fillPattern;
  Edit.background = description->fill;
  if (Edit.backgroundPattern == kTransparentPattern) UsePartBackgroundAt(Edit.object.bounds.top);
  if (Edit.object.portalIndex >= 0 && Edit.portal.objectIndex == Edit.object.portalIndex)
    Edit.portal.currentRow = row;
  // Comes after the flags and the portal row are set and before the load, which wraps the text to
  // Edit.text.
  ComputeFieldRects(row);

  if (EditActivity == kEditContainer) {
    Edit.wasEmpty = 1;
    InstallHooks();
    LoadContainerParts();
  } else {
    // The text is loaded before the hooks go in, so a read cannot be answered from an editor that
    // is still empty or holds the previous field.
    LoadFieldIntoEdit(&description->format);
    InstallHooks();
    if (!FullRedrawPending() && EditActivity == kEditText && Text() != nullptr) {
      SetActiveEditInfo(&description->format, (Edit.flags & kEditPlainText) != 0, 0);
      // Entered from the keyboard (Tab, a command): the field is brought into view first.
      if ((event == nullptr || event->what != kMouseDownEvent) && !ScriptEngine.running)
        ScrollActiveEditIntoView(0, 0);
      QTEActivate(Text());
      MarkRulersDirty(EditOwner);
    }
    // One click both enters the field and places the caret.
    const uint32_t clickStart = TickCount();
    const bool pressed = event != nullptr && event->what == kMouseDownEvent;
    if (pressed && EditActivity == kEditText) FieldClick(event);
    if (Text() != nullptr && EditActivity == kEditText) {
      int32_t start = 0, end = 0;
      QTEGetSelect(Text(), &start, &end);
      if (SelectAllOnEntry(Edit.object.field.entryFlags, event != nullptr ? event->what : 0,
                           start != end, uint32_t(TickCount() - clickStart), GetDblTime()))
        QTESetSelect(Text(), 0, QTEGetTextLen(Text()));
    }
  }
  // Check boxes entered from the keyboard start on their first item; pop-up lists, and
  // pop-up menus entered from the keyboard, open their values at the next idle step, at
  // once when no script runs.
  const bool byMouse = event != nullptr && event->what == kMouseDownEvent;
  if (EditActivity == kEditButtons && !byMouse) {
    Edit.buttonItem = 1;
    InvalidateActiveEdit(0);
  }
  if (EditActivity == kEditPopUpMenu) {
    BuildFieldPopupMenu();
    SetActiveEditInfo(&description->format, (Edit.flags & kEditPlainText) != 0, 0);
  }
  // A field the spelling check enters shows no values over its dialog.
  if (CurrentSpelling == nullptr &&
      ((EditActivity == kEditText && style == kStylePopUpList) || (EditActivity == kEditPopUpMenu && !byMouse)))
    Edit.flags |= kEditPopUpPending;
  // Typing checks start from the word before the caret.
  if (SpellingTrackHook != nullptr && CurrentSpelling == nullptr) SpellingTrackHook(0);
  PopPort();
  // Runs after PopPort, so the values open with the caller's port restored.
  if ((Edit.flags & kEditPopUpPending) && !ScriptEngine.running) FieldIdle();
  return 0;
}

// Decides whether entering a field selects its whole text. The object must ask for it, the button
// must not count as released, and less than half the double-click time may have passed: with 30
// ticks, 14 still selects and 15 does not.
Boolean SelectAllOnEntry(uint16_t entryFlags, int16_t eventWhat, Boolean leftSelection,
                         uint32_t ticksSinceClick, uint32_t doubleClickTicks) {
  if (!(entryFlags & kSelectAllOnEntry)) return 0;
  // A press that dragged out a selection counts as released: the user chose what to select.
  const bool released = eventWhat == kMouseUpEvent || (eventWhat == kMouseDownEvent && leftSelection);
  return !released && ticksSinceClick < doubleClickTicks / 2;
}

// Copies the editor's text, or just its selection, into the value. Returns 0, or 2 when memory
// runs out; the length is 0 in that case. Without an editor the value is empty and the result is
// 0.
int16_t GatherEditText(FieldValue* value, Boolean selectionOnly) {
  value->holder = EditingFile();
  if (Text() == nullptr) {
    value->length = 0;
    return 0;
  }
  int32_t start = 0, end = 64000;
  if (selectionOnly) QTEGetSelect(Text(), &start, &end);
  // The end starts at a fixed upper limit and is cut to the real length, so a whole-text read
  // takes at most 64000 bytes.
  end = std::min(end, QTEGetTextLen(Text()));
  Handle text = nullptr, styles = nullptr, para = nullptr;
  if (QTECopyData(Text(), start, end, &text, &styles, &para) != noErr || text == nullptr) {
    value->length = 0;
    return 2;
  }
  const int32_t length = int32_t(GetHandleSize(text));
  int16_t result = 0;
  // Without a data handle, or for a field that is not text and has a string buffer, the text goes
  // into that length-prefixed string and is cut at 255 bytes: 300 become 255. Styles are dropped
  // on this path.
  if (value->data == nullptr || (Edit.field.definition.type != kTextType && value->text != nullptr)) {
    if (value->text != nullptr) {
      const int32_t n = std::min<int32_t>(length, 255);
      value->text[0] = uint8_t(n);
      std::memcpy(value->text + 1, *text, size_t(n));
      value->length = n;
    } else {
      value->length = 0;
    }
  } else {
    // A handle that is large enough is reused as it is unless the value asks for an exact size, so
    // value->length, not the handle's size, tells where the text ends.
    if (value->exactSize || GetHandleSize(value->data) < length) SetHandleSize(value->data, length);
    if (MemError() != 0) {
      result = 2;
      value->length = 0;
    } else {
      std::memcpy(*value->data, *text, size_t(length));
      value->length = length;
      KeepEditStyles(value, &styles, &para);
    }
  }
  // Frees the scraps that KeepEditStyles did not take over; those it took are null by now.
  if (styles != nullptr) DisposeHandle(styles);
  if (para != nullptr) DisposeHandle(para);
  DisposeHandle(text);
  return result;
}

// Replaces the selection, or the whole text with replaceAll, by the value. An empty or null value
// just deletes.
void InsertValueIntoEdit(const FieldValue* value, Boolean replaceAll) {
  if (Text() == nullptr) return;
  if (replaceAll) QTESetSelect(Text(), 0, QTEGetTextLen(Text()));
  if (value == nullptr || value->length == 0) {
    QTEDelete(Text());
    return;
  }
  // Works on a copy, because translating characters and zooming the runs would otherwise change
  // the caller's value.
  Handle data = NewHandle(0);
  FieldValue converted;
  InitFieldValue(nullptr, data, 0, &converted);
  CopyFieldValue(value, &converted);
  converted.runsInMemoryOrder = value->runsInMemoryOrder;
  converted.paraInMemoryOrder = value->paraInMemoryOrder;
  if (EditKind == kEditKindField)
    XlatFieldValueForFile(&converted, IsRequestCursor(Edit.cursor), Edit.field.definition.type,
                          EditingFile());
  // The text is either in the data handle or in a length-prefixed string, whose first byte is
  // skipped. With neither, the editor is left unchanged.
  const unsigned char* bytes = converted.data != nullptr
                                   ? reinterpret_cast<const unsigned char*>(*converted.data)
                                   : converted.text != nullptr ? converted.text + 1 : nullptr;
  // The value's runs go in at the window's zoom; the copy is not scaled back.
  const bool plain = EditKind == kEditKindField && (Edit.flags & kEditPlainText);
  Handle runs = !plain && converted.styleRuns != nullptr && converted.runsInMemoryOrder ? converted.styleRuns
                                                                                          : nullptr;
  if (runs != nullptr) ZoomStyleRuns(EditOwner, &converted, 1);
  if (bytes != nullptr) {
    QTEDelete(Text());
    QTEInsert(Text(), bytes, converted.length, runs);
  }
  DisposeFieldValue(&converted);
  if (converted.data != nullptr) DisposeHandle(converted.data);
}

// Opens a change to the editor's text. It must be paired with EndFieldChange, which restores the
// port and the depth; pairs may be nested.
void BeginFieldChange() {
  PushPort();
  if (EditOwner != nullptr) FocusFileWindow(EditOwner, 4);
  Edit.changeDepth++;
  // Drawing by the text editor is switched off when the field is shown as buttons or a menu, or
  // when the whole content will be redrawn anyway.
  if (Text() != nullptr && (EditActivity != kEditText || FullRedrawPending()))
    QTESetEditDraw(Text(), 0);
}

void EndFieldChange() {
  // A forced write into a read-only field changes the text on screen but does not mark it changed,
  // so a commit will not store it.
  if (!(Edit.flags & kEditReadOnly)) Edit.changed = 1;
  if (Text() != nullptr && (EditActivity != kEditText || FullRedrawPending())) QTESetEditDraw(Text(), 1);
  // Buttons and menus are stored as soon as the outermost change ends. In a nested change the
  // depth is still 2 or more here, so the commit waits for the outer one.
  if (Edit.changeDepth == 1 && (EditActivity == kEditButtons || EditActivity == kEditPopUpMenu))
    CommitFieldEdit(0, 0, 0);
  if (Edit.changeDepth > 0) Edit.changeDepth--;
  PopPort();
}

// Unless forced, a read-only field is refused before the text is touched, with the error
// EditRefusal gives.
int16_t PasteTextIntoField(const FieldValue* value, Boolean force, Boolean selectAll, uint8_t) {
  if (!force && (Edit.flags & kEditReadOnly))
    return EditRefusal(&Edit.field);
  BeginFieldChange();
  InsertValueIntoEdit(value, selectAll);
  EndFieldChange();
  return 0;
}

int16_t ClearFieldSelection(uint8_t undoKind, Boolean all) {
  if (EditActivity == kEditContainer) return ClearContainerField(undoKind);
  if (Edit.flags & kEditReadOnly) return 201;
  // Recorded before the text is deleted, while there is still something to bring back. An undo
  // kind of 0 skips it, as the failed commit does.
  if (undoKind != 0 && EditOwner != nullptr) RecordUndoAction(EditOwner, Text(), undoKind);
  if (Text() != nullptr) {
    if (all) QTESetSelect(Text(), 0, QTEGetTextLen(Text()));
    QTEDelete(Text());
  }
  return 0;
}

// Stores the editor's text in the record if it has changed. 0 means stored or nothing to do.
// Errors 500 to 509 leave the edit changed and its text in place, so that it can be corrected and
// committed again; after other errors the edit counts as finished.
int16_t CommitFieldEdit(Boolean final, int16_t validationMode, Boolean silent) {
  (void)final;
  (void)validationMode;
  if (EditKind != kEditKindField || EditActivity < kEditText || EditActivity > kEditPopUpMenu)
    return 0;
  if (!Edit.changed) return 0;
  // The word the caret ends, as typing would have checked it.
  if (SpellingCommitHook != nullptr && CurrentSpelling == nullptr && TextActivity()) SpellingCommitHook();
  FieldErrorCallback reporter = silent ? SilentValidation : ReportValidationFailure;
  // The field has changed: Revert Field is offered unless a spelling session runs or the
  // record is new.
  ValidationRevertAllowed = CurrentSpelling == nullptr && !CursorRecordIsNew(Edit.cursor);
  FileRecord* f = HookFile();
  // The store below would otherwise meet WriteHook and be turned into another paste and commit.
  f->writeHook = nullptr;
  int16_t result = 0;
  if (TextActivity()) {
    Handle data = NewHandle(0);
    FieldValue value;
    InitFieldValue(nullptr, data, 0, &value);
    result = GatherEditText(&value, 0);
    // An empty text is stored only when the field had a value before; leaving an empty field empty
    // does not touch the record.
    if (result == 0 && (value.length > 0 || !Edit.wasEmpty)) {
      const int32_t edited = value.length;
      if (!IsGlobal()) BeginRecordEdit(Edit.cursor, 0);
      result = SetFieldValue(Edit.cursor, &Edit.field, &value, 1, reporter);
      if (result == 0) {
        Edit.wasEmpty = 0;
        // Auto-entry or formatting changed the text: the field redraws from the stored value.
        FieldValueHook read = f->readHook;
        // The read hook is lifted so that this fetches what was really stored and not the editor's
        // text again.
        f->readHook = nullptr;
        Handle stored = NewHandle(0);
        FieldValue back;
        InitFieldValue(nullptr, stored, 0, &back);
        GetFieldValue(Edit.cursor, &Edit.field, &back);
        f->readHook = read;
        if (back.length != edited && Text() != nullptr) {
          QTEDeactivate(Text());
          InvalidateRect(&Edit.frame, 1);
        }
        DisposeFieldValue(&back);
        DisposeHandle(stored);
      }
    }
    DisposeFieldValue(&value);
    DisposeHandle(data);
  }
  f->writeHook = WriteHook;
  // Error 1 leaves the text in the editor and has the field drawn again.
  if (result == 1) {
    InvalidateRect(&Edit.frame, 1);
  } else if (result >= 500 && result <= 509) {
    return result;
  } else if (result != 0) {
    // The stored value stays; the editor drops what could not be stored.
    const uint16_t flags = Edit.flags;
    // ClearFieldSelection refuses read-only fields with 201, so the flag is lifted for this one
    // call and then restored.
    Edit.flags &= uint16_t(~kEditReadOnly);
    ClearFieldSelection(0, 1);
    Edit.flags = flags;
  }
  Edit.changed = 0;
  return result;
}

// Takes the editor off the field: ends input, releases container parts, repaints where needed,
// removes the hooks and empties the text record. It makes no CommitFieldEdit call of its own, so a
// caller that wants the text kept commits first.
void EndFieldEditing() {
  if (EditKind != kEditKindField || EditActivity < kEditText || EditActivity > kEditPopUpMenu) return;
  EndFieldInput();
  if (EditActivity == kEditContainer) ReleaseContainerParts();
  PushPort();
  if (EditOwner != nullptr) FocusFileWindow(EditOwner, 4);
  if (EditActivity == kEditText && Text() != nullptr && OwnerShowsEditedRecord() && !FullRedrawPending()) {
    QTEDeactivate(Text());
    Rect dest, view;
    QTEGetDestRect(Text(), &dest);
    QTEGetViewRect(Text(), &view);
    // A scrolled text, or several lines in a field that is not text, looks different once editing
    // ends, so the whole view is redrawn. Otherwise what is on screen can stay.
    const bool full = dest.top != view.top ||
                      (Edit.field.definition.type != kTextType && QTENumLines(Text()) > 1);
    if (full) InvalidateRect(&view, 1);
    if (EditOwner != nullptr) MarkRulersDirty(EditOwner);
  }
  // Must come before the edit state is reset, because HookFile finds the file through Edit.field.
  RemoveHooks();
  if (EditingTextRecord != nullptr) {
    EmptyTextRecord(EditingTextRecord);
    QTESetPort(EditingTextRecord, nullptr);  // the window may close before the next field
  }
  PartialEditReset();
  PopPort();
}

// Gives the selected text alone, and kNothingToDrag for a container or when no text editor is
// active.
int16_t ActiveFieldValue(FieldValue* value) {
  if (EditActivity == kEditContainer) return kNothingToDrag;
  if (Text() == nullptr) return kNothingToDrag;
  return GatherEditText(value, 1);
}
