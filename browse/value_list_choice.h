// The value list of the active field: opening it for the session, choosing one of its items
// (from a pop-up menu, a check box or a radio button) and putting a chosen value into the
// field.
#pragma once

#include <cstdint>

#include "tb_system.h"
#include "tb_types.h"
#include "value_lists.h"

// The session's value list, opened for the field on first use (with "Other..." as the object
// offers it and "Edit..." only when the object offers it and the user may define value
// lists); nil when the field has none or it cannot be opened (the error in
// ValueListLastError).
ValueListIterator FieldValueList();
// Closes the session's list (the field is left, or the list is edited).
void CloseFieldValueList();
// Whether the user of the active field's file may define value lists.
Boolean MayEditValueLists();

// How the extend modifier is read: byte 1 of the toolbox key map (GetKeys unless a test
// hands in its own reader).
extern void (*ReadKeyMap)(KeyMap keys);
Boolean ExtendModifierHeld();

// Applies the choice of item (1-based): "Edit..." runs the value-list editor (200 without
// the privilege) and answers true (the caller rebuilds its menu); a read-only field shows
// 201; "Other..." asks for a value (dialog 5042); any other item is turned off when on (a
// line of the field, or marked in the pop-up menu) and on when off. False otherwise.
Boolean ChooseValueListItem(int16_t item);
// Puts value into the field and commits: replace (radio buttons, pop-up menus) replaces all
// the text unless the extend modifier is held; otherwise turning on adds the value as a
// last line and turning off deletes its line with the Return that joined it. The error of
// the commit (shown).
int16_t ApplyValueListChoice(ConstStr255Param value, Boolean replace, Boolean turnOn);
// Whether value is one of the lines of the active field's text.
Boolean FieldHasLine(ConstStr255Param value);
