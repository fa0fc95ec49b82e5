// The active field's own handling of clicks and keys, declared here until the field editor
// has it (the program: shell/pending_stand_ins.cpp).
#pragma once

#include <cstdint>

#include "tb_types.h"

struct EventRecord;

// A mouse-down while a field is active; true when the field took it.
Boolean FieldClick(const EventRecord* event);
// A key for the active field.
void FieldKeyDown(int16_t character, const EventRecord* event);
