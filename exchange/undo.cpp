/*
 * Keeps one undoable action per file and exchanges it with the present state, so that Undo and
 * Redo are the same operation run in turn. RecordUndoAction has to run before the change is made:
 * it notes the kind and saves the edited text or, in layout mode, a copy of the layout.
 * PerformUndo picks the matching store by that kind and flips undoDirection, from which the menu
 * state is read. The text snapshot is shared by the files and counts for the one that owns the
 * edit; kind, direction and part changes belong to each file.
 */
#include "undo.h"

#include <initializer_list>

#include "cursor_stack.h"
#include "edit_session.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_undo.h"
#include "layout_window_state.h"
#include "part_changes.h"
#include "port_stack.h"
#include "selection_operations.h"
#include "tb_memory.h"
#include "text_undo.h"

Boolean ArrowMoveStartsUndoStep = 0;

namespace {

constexpr uint8_t kBusyCursorKind = 4;
constexpr uint8_t kContentArea = 4;

bool HoldsEdit(const FileRecord* file) { return file != nullptr && EditOwner == file; }

// Kinds whose layout undo exchanges the whole object list rather than toggling marks.
bool ExchangesObjectList(uint8_t kind) {
  // Relies on the numeric order of the kinds: a new kind numbered between resize and group is
  // treated as one of them.
  return (kind >= kUndoResizeKind && kind <= kUndoGroupKind) || kind == kUndoAlignKind;
}

// Asked both when the copy is saved and when it is restored, so that the two agree on what the
// copy holds.
uint8_t LayoutOptions(uint8_t kind) {
  if (ExchangesObjectList(kind)) return kKeepObjectList;
  if (kind == kUndoFormattingKind) return kKeepObjectList | kKeepObjectRecords;
  return 0;
}

// The store may not exist, or its number may have been freed already; in both cases there is
// nothing to delete.
void DeleteSlotRecords(FileRecord* file) {
  if (file->temporaryStore == kNoFileNumber) return;
  const FileNumberEntry* e = GetFileNumberEntry(file->temporaryStore);
  if (e == nullptr || e->Kind == kFileNumberFree) return;
  for (uint8_t slot : {kUndoSlotA, kUndoSlotB}) {
    unsigned char key[8];
    UndoSlotListKey(slot, key);
    DbDelete(file->temporaryStore, key);
    UndoSlotLevelKey(slot, key);
    DbDelete(file->temporaryStore, key);
  }
}

}  // namespace

void InitUndo() {
  DisposeTextUndo();
  ResetTextUndo();
  SetUndoSlot(kUndoSlotA);
}

void SetUndoKind(FileRecord* file, int16_t kind) { LayoutStateOf(file)->undoKind = uint8_t(kind); }

void ReadUndoMenuState(const FileRecord* file, uint8_t* kind, Boolean* redo) {
  const LayoutWindowState* state = LayoutStateOf(file);
  *kind = state->undoKind;
  *redo = state->undoKind != 0 && state->undoDirection != 0;
}

void ForgetUndo(FileRecord* file) {
  if (file == nullptr) return;
  // The snapshot is shared, so a file that does not own the edit must leave it alone.
  if (HoldsEdit(file)) EmptyTextUndo();
  DeleteSlotRecords(file);
  SetUndoSlot(kUndoSlotA);
}

// Container values are not kept for Undo (their changes record kind 0), so there is no
// stored value to give back.
void ReleaseContainerUndo(FileRecord* file) { ForgetUndo(file); }

void RecordUndoAction(FileRecord* file, void* textEdit, int16_t kind) {
  if (file == nullptr) return;
  // A pending part change is final once another action is recorded.
  if (file->mode == kLayoutMode) CommitPartChange(file);
  LayoutWindowState* state = LayoutStateOf(file);
  state->undoKind = uint8_t(kind);
  if (textEdit != nullptr) {
    if (HoldsEdit(file) && ActiveTextEdit != nullptr && kind != kUndoNone) {
      // Read-only text cannot change, so the kind noted above is withdrawn and no snapshot is
      // taken.
      if (Edit.flags & kEditReadOnly) {
        state->undoKind = kUndoNone;
      } else {
        SaveTextUndo(textEdit);
        Edit.changed = 1;
      }
    }
  } else {
    // Comes before the layout copy is saved, because it deletes the records of both undo slots.
    ReleaseContainerUndo(file);
    if (file->mode == kLayoutMode) {
      SaveLayoutUndoCopy(file, 1, LayoutOptions(uint8_t(kind)));
    } else if (HoldsEdit(file) && EditActivity == kEditContainer) {
      state->undoKind = kUndoNone;
    }
  }
  if (kind != kUndoDuplicateKind && kind != kUndoMoveKind) ArrowMoveStartsUndoStep = 1;
  PartList* parts = PartListOf(file);
  // Traces of an earlier part change would send PerformUndo down the wrong branch, so they are
  // cleared; direction 0 makes the next exchange an Undo.
  parts->changeKind = 0;
  parts->partDelta = 0;
  state->undoPartIndex = 0;
  state->undoPartHeightChange = 0;
  state->undoDirection = 0;
}

void PerformUndo(FileRecord* file) {
  if (file == nullptr) return;
  LayoutWindowState* state = LayoutStateOf(file);
  const uint8_t kind = state->undoKind;
  if (kind == kUndoNone) return;
  PushCursor(kBusyCursorKind);
  state->undoRunning = 1;
  const bool textHere = HoldsEdit(file) && ActiveTextEdit != nullptr && EditActivity == kEditText;
  // Resize and move are undone in the layout even while a text edit is open.
  if (textHere && kind != kUndoResizeKind && kind != kUndoMoveKind) {
    // A snapshot of an earlier edit is not put into this one.
    if (TextUndoBelongsToEdit()) {
      state->undoDirection ^= 1;
      TextUndoExchange(ActiveTextEdit, EditOwner);
    }
  } else if (kind == kUndoOleKind || (HoldsEdit(file) && EditActivity == kEditContainer)) {
    // Nothing is kept for in-place objects and container values.
  } else if (file->mode == kLayoutMode) {
    if (file->window != nullptr) FocusFileWindow(file, kContentArea);
    // A part move within the list leaves no change kind, only the pending-change mark.
    if (PartListOf(file)->changeKind != 0 || AttributeInSet(&state->lastApplied, kPartChangeAttribute)) {
      UndoPartChange(file);
      // A delete can cover objects as well as the part, so their marks are exchanged too.
      if (kind == kUndoDeleteKind) UndoObjectChanges(file);
    } else if (ExchangesObjectList(kind) || kind == kUndoFormattingKind) {
      RestoreLayoutUndoCopy(file, LayoutOptions(kind));
    } else {
      UndoObjectChanges(file);
    }
    if (state->undoPartHeightChange != 0) {
      // Reads the direction before it is flipped below: a recorded change of 20 is applied as -20
      // on Undo and as 20 on Redo.
      int16_t delta = state->undoDirection == 0 ? int16_t(-state->undoPartHeightChange)
                                                : state->undoPartHeightChange;
      AdjustPartHeight(file, state->undoPartIndex, &delta, 0);
    }
    state->undoDirection ^= 1;
    SelectionChanged(file, kind == kUndoFormattingKind, 0);
  }
  // Every branch comes through here, including those that exchange nothing, so the flag and the
  // cursor pushed above are always put back.
  state->undoRunning = 0;
  PopCursor();
}
