// The toolbox layer's event form: keys and mouse presses as the program's views read them.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int16_t kMouseDownEvent = 1;
constexpr int16_t kMouseUpEvent = 2;
constexpr int16_t kKeyDownEvent = 3;

// Modifier bits.
constexpr uint16_t kCommandModifier = 0x0100;
constexpr uint16_t kShiftModifier = 0x0200;
constexpr uint16_t kOptionModifier = 0x0800;
constexpr uint16_t kControlModifier = 0x1000;
constexpr uint16_t kFunctionKeyModifier = 0x2000;

// Key codes of the keys that have no character.
constexpr int16_t kEnterKey = 3;
constexpr int16_t kLeftArrowKey = 0x1C;
constexpr int16_t kRightArrowKey = 0x1D;
constexpr int16_t kUpArrowKey = 0x1E;
constexpr int16_t kDownArrowKey = 0x1F;
constexpr int16_t kHomeKey = 0x73;
constexpr int16_t kPageUpKey = 0x74;
constexpr int16_t kEndKey = 0x77;
constexpr int16_t kPageDownKey = 0x79;
constexpr int16_t kDeleteKey = 0x7F;
constexpr int32_t kEscapeKeyMessage = 0x351B;  // key code 0x35 with the character 0x1B

struct EventRecord {
  int16_t what;        // kMouseDownEvent, kKeyDownEvent
  int32_t message;     // key: the character or key code
  uint32_t when;       // ticks
  Point where;
  uint16_t modifiers;  // k*Modifier bits
};
