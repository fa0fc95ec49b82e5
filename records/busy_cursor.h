// The cursor stack of the dialog toolkit: a busy cursor of a kind pushed over the current
// one while a wait runs, and popped after it.
#pragma once

#include <cstdint>

void PushCursor(int16_t kind);
void PopCursor();
