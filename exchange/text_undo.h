// The text half of Undo: one snapshot of the edited text with its styles and selection,
// exchanged with the present text on Undo and Redo.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

struct TextUndoRecord {
  Handle text, styleScrap, paraScrap;
  int32_t selStart, selEnd;
  uint32_t session;  // the edit the snapshot was taken in (EditSessionSerial); 0: none
};
extern TextUndoRecord TextUndo;

// Three empty handles and a range of 0..0; false when any is missing.
Boolean ResetTextUndo();
// The edit's characters (at most 64000) with their styles into the record; the selection
// when that worked, else 0..0. Clears TextUndoStale.
void SaveTextUndo(void* textEdit);
// Puts the saved text back into the edit, keeping the present one for the next exchange.
// Nothing changes when a new record cannot be had.
void TextUndoExchange(void* textEdit, FileRecord* file);
// Whether the record holds a snapshot taken during the present edit.
Boolean TextUndoBelongsToEdit();
// Empties the record's handles.
void EmptyTextUndo();
// Lets the handles go (a record made again by ResetTextUndo).
void DisposeTextUndo();
