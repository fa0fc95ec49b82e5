// Typing into a text record: the undo step a key belongs to, and the key itself handed
// to the engine with the frame's idle timer paused.
#pragma once

#include "tb_qte.h"
#include "tb_types.h"

// Undo kinds of typing.
constexpr uint8_t kUndoTyping = 1, kUndoDeleting = 4, kUndoClearing = 8;
// The undo kind a key makes: Delete and Backspace 4, Clear 8, any other 1.
uint8_t UndoKindOfKey(int16_t key);
// Whether a key of newKind continues the present undo step (only its kind changes):
// the present kind is typing, deleting or clearing, no click came between, and it is
// not Clear after typing.
Boolean ContinuesTypingUndo(uint8_t presentKind, uint8_t newKind, Boolean clickedSince);

// The frame window's idle timer, stopped while a key is in the engine and started again
// with its full period, so the idle pass never runs between two quick keys.
constexpr uint32_t kIdleTimerId = 1;
constexpr uint32_t kIdleTimerMs = 500;
// Stops the idle timer, hands the key to the engine (immediate: drawn at once) and
// starts the timer again.
void KeyIntoTextRecord(QTEHandle te, int16_t key, uint16_t modifiers, Boolean immediate);
