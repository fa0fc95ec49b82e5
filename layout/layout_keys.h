// Keys in a Layout-mode window: the OLE verbs of a selected picture, the part keys, a text
// object being edited, the pointer tool's toggle, the arrow moves of the selection, the
// Size palette's Tab, and keys that become a text object.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The program's key codes as the document window hands them over (low byte of message).
constexpr int16_t kLayoutEnterKey = 3, kLayoutBackspaceKey = 8, kLayoutTabKey = 9,
                  kLayoutEscapeKey = 27, kLayoutLeftKey = 28, kLayoutRightKey = 29,
                  kLayoutUpKey = 30, kLayoutDownKey = 31, kLayoutSpaceKey = 32,
                  kLayoutDeleteKey = 127, kLayoutNonBreakingSpace = 202;

// The Layout-mode key-down (message: the character in its low byte, the key code in the
// next byte; modifiers as the event's).
void LayoutKeyDown(FileRecord* file, int32_t message, uint16_t modifiers);
// A key that becomes text: typed into a text object opened, made at the last click point
// (nothing selected) or made over the selection.
void TypeIntoLayout(FileRecord* file, int32_t message, uint16_t modifiers);
