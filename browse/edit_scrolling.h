// Scrolling the owner's window so that the active field (kind 1) can be seen.
#pragma once

#include "tb_types.h"

// The edited record is scrolled into view when the window shows another, a portal to its
// active row, then the text's selection (unless onlyWhenHidden and the field has its own
// scroll bar), a selected portal row or the field's frame; the edit is focused after.
void ScrollActiveEditIntoView(Boolean drawNow, Boolean onlyWhenHidden);
// The form the script steps and the container commands call: the whole field.
void ScrollActiveEditIntoView(Boolean whole);
