// A field of a Browse or Find window edited in place: entering it (its value loaded into
// the shared editing record), changes made from outside while it is active, committing the
// value into the record, leaving it, the hooks that keep reads and writes of the field in
// step with the editor, and the clip that keeps the renderer off the edited field.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "format_records.h"
#include "layout_objects.h"
#include "tb_regions.h"
#include "tb_types.h"

struct EventRecord;
struct FileRecord;

// What a FieldRef's layout-object pointer points at when a field is entered.
struct FieldObjectDescription {
  int16_t index;  // in the layout; -1 none
  LayoutObject object;
  TextFormat format;
  uint8_t fillPattern;
  ColorValue fill;
};

// Error of an empty drag source.
constexpr int16_t kNothingToDrag = 3000;

// Enters the field for the portal row (1 outside portals). The owner was claimed before
// (ClaimFieldEditing). event: the mouse-down, key or command that entered it (nil: none).
int16_t BeginFieldEditing(FieldRef* fieldRef, const EventRecord* event, int32_t row);
// Whether a text field entered with the event (what: 0 none, a mouse-down or mouse-up, a key)
// gets all its text selected: only when its object asks for it, not after a release or a
// press that left a selection of its own, and only while less than half the double-click
// time has passed since the entering click was handed on.
Boolean SelectAllOnEntry(uint16_t entryFlags, int16_t eventWhat, Boolean leftSelection,
                         uint32_t ticksSinceClick, uint32_t doubleClickTicks);
// Leaves the active field without committing.
void EndFieldEditing();
// 0; 1 cancelled; 500 to 509 validation failures (Changed stays); others (the editor's text
// is dropped, the stored value stays; the caller shows the error).
int16_t CommitFieldEdit(Boolean final, int16_t validationMode, Boolean silent);

// The editor's text (or selection) into value; 2 when it could not be copied.
int16_t GatherEditText(FieldValue* value, Boolean selectionOnly);
// An empty value deletes the selection (or all text).
void InsertValueIntoEdit(const FieldValue* value, Boolean replaceAll);

void BeginFieldChange();
void EndFieldChange();
// 200 modifiable field but read-only session, 201 the field may not be changed; 0.
int16_t PasteTextIntoField(const FieldValue* value, Boolean force, Boolean selectAll,
                           uint8_t undoKind);
int16_t ClearFieldSelection(uint8_t undoKind, Boolean all);
// What a drag out of the active field carries: the selected text; 3000 when there is none.
int16_t ActiveFieldValue(FieldValue* value);

// The renderer's bracket of a content pass: false unless the window owns an edit of kind
// 1, 2 or 5; the edited field is excluded from the clip (the saved clip handed back).
Boolean BeforeDrawWindow(FileRecord* window, RgnHandle* savedClip, Boolean redrawEdit);
void AfterDrawWindow(FileRecord* window, RgnHandle savedClip, Boolean redrawEdit);
// The active edit's view and frame rectangles: false when nothing is edited or a portal row
// is selected, or when the owner's window does not show the edited record.
Boolean ActiveEditBounds(Rect* view, Rect* frame);
// The region a drag out of the active field carries: with textOnly in an active text field
// the selection's line rectangles (within the view), else the field's frame; answers
// whether the owner's window shows the edited record.
Boolean SelectionRegion(RgnHandle region, Boolean textOnly);
// Makes the edit's drawing place current: the owner's content area (its whole window for a
// tab-order number), clipped to the portal of a field inside one.
void FocusActiveEdit();
// Erases (unless a full redraw is pending) and invalidates the bounds of the active edit.
void InvalidateActiveEdit(Boolean erase);

// Ends whatever is edited in place. A field is left only with commit: its text and record
// are committed and the answer is false when the user must stay (a failed validation keeps
// the field active); without commit a field stays as it is. Layout mode's objects, tab-order
// numbers and Size values are always ended; true in every case but a field that must stay.
Boolean DeactivateFieldEditor(FileRecord* file, Boolean commit);
