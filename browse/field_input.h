// The active field's keys, clicks and idle time, routed by what is being edited: text to the
// editing record, check boxes and radio buttons and pop-up menus driven here, containers to
// container_input.h.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct EventRecord;

// The alert of a key where nothing takes keys.
constexpr int16_t kTypingNeedsFieldAlert = 3850;

// A mouse-down while a field is active; true when the field took it. Any edit other than a
// field's is ended first (without commit) and the click is not taken. A click on the bar of
// the portal the field sits in tracks the bar.
Boolean FieldClick(const EventRecord* event);
// What tracking a portal's bar reads: the button and pointer (in the session's
// coordinates), the clock, key-map byte 3 and the network's time; tests put their own.
struct ScrollTrackInput;
extern const ScrollTrackInput* PortalClickInput;
// A key for the active field.
void FieldKeyDown(int16_t character, const EventRecord* event);
// The active field's idle step: a pending pop-up opened, the caret blinked, a movie idled.
void FieldIdle();

// Check boxes and radio buttons: a key for the highlighted item (arrows move, Space and
// Return choose, Escape removes the highlight, Backspace, Delete and Clear empty the field,
// other characters type-select). Nothing without a value list.
void CheckBoxKeyDown(int16_t character, const EventRecord* event);
// Type-select among the items with character at time now (ticks).
void TypeSelectItem(unsigned char character, uint32_t now);

// Pop-up menu fields: the menu (id 254) of the field's values, and showing it at the field
// with the field's lines marked.
void BuildFieldPopupMenu();
void ShowFieldPopupMenu();
void DisposeFieldPopupMenu();
// Closes what the field's input holds open (the value list, the pop-up menu).
void EndFieldInput();
