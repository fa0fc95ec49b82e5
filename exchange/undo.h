// Undo and Redo of a document window: one level, toggling between the state before and the
// state after the last recorded change. The kind and direction are the window's; the saved
// state lies in the window's temporary store under the current undo slot (KindKey 62 or 63),
// or, for text, in the one program-wide text record.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Undo kinds; the Edit menu's text of kind k is STR_ 20 item k + 3.
constexpr uint8_t kUndoNone = 0, kUndoTypingKind = 1, kUndoNewKind = 2, kUndoDuplicateKind = 3,
                  kUndoDeleteKind = 4, kUndoFormattingKind = 5, kUndoResizeKind = 9,
                  kUndoMoveKind = 10, kUndoReorderKind = 11, kUndoGroupKind = 12,
                  kUndoAlignKind = 14, kUndoPasteKind = 7, kUndoOleKind = 19;
constexpr uint8_t kUndoSlotA = 62, kUndoSlotB = 63;

// Remembers a change of kind about to happen: with a text edit, its whole text; otherwise,
// in Layout mode, a copy of the current layout's objects. Kind 0 leaves nothing to undo.
void RecordUndoAction(FileRecord* file, void* textEdit, int16_t kind);
// Undoes the last change, or redoes it after an Undo. Nothing for kind 0.
void PerformUndo(FileRecord* file);
// Stores a kind, saving nothing.
void SetUndoKind(FileRecord* file, int16_t kind);
// Drops the window's saved state (the text record when the file holds the edit; the slot
// records always) and makes slot 62 current.
void ForgetUndo(FileRecord* file);
void ReleaseContainerUndo(FileRecord* file);
// Start-up: an empty text record and slot 62.
void InitUndo();
// The slot the next saved state goes to.
uint8_t UndoSlotKey();

// What the Edit menu shows: the kind and whether the next command is Redo.
void ReadUndoMenuState(const FileRecord* file, uint8_t* kind, Boolean* redo);

// Set by RecordUndoAction unless the change was a Duplicate or a Move: the next arrow-key
// move of layout objects is a step of its own.
extern Boolean ArrowMoveStartsUndoStep;
