// A pop-up menu of fixed texts that a dialog builds for itself where the resource library
// has no menu of that number.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "tb_menus.h"

// Menu id with one item per text, in order; nil when the menu cannot be made.
MenuHandle TextMenu(int16_t id, std::initializer_list<const char*> texts);
