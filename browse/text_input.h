// Input to the active styled-text record: a click places the caret or extends the
// selection, a key is typed with its undo step.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// A click ends the typing undo step. A key is refused in a read-only field (201), a Return
// the field refuses beeps, the Escape key itself (keyCode 0x35; 0: not known) types
// nothing, and every other key goes to the engine as KeyIntoTextRecord does, continuing
// the undo step where it may. The Clear character (27) from any other key clears.
void ClickInActiveText(Point point, Boolean extend);
void TypeKeyInActiveText(int16_t key, uint16_t modifiers, uint8_t keyCode = 0);
// The undo step of a text change of kind (1 typing, 4 deleting, 8 clearing): a new one is
// recorded unless the window's present step is one of those three (not typing followed by
// clearing) and no click came since; otherwise only the step's kind is updated.
void NoteTextChange(uint8_t kind);
// The undo kind of the last typing step (0 none) and whether a click came since (the step
// is then stale: the next change starts a new one).
extern uint8_t TypingUndoKind;
// Whether check-as-you-type runs for a file (nil until it is set up): its keys reach the
// engine without the immediate update and the text is drawn after the word is checked.
extern Boolean (*TypingCheckRunsFor)(FileRecord* file);
extern Boolean TextUndoStale;
