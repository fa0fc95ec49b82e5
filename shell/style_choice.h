// The Style menu's rule: which bits of the 16-bit style word an item adds or removes.
#pragma once

#include <cstdint>

constexpr int16_t kAddStyleCode = 15;
constexpr int16_t kRemoveStyleCode = 16;

struct StyleChoice {
  int16_t code;     // kAddStyleCode or kRemoveStyleCode; 0 for an item without a style
  uint16_t bits;    // the item's own bits
  uint16_t clears;  // the bits the item turns off when it adds its own
};

// The choice of Style menu item on the current style word. Plain Text (1) adds the
// empty style.
StyleChoice ChooseStyleItem(int16_t item, uint16_t currentStyle);

// The default style after the choice: the bits added or removed, then the cleared bits
// removed.
uint16_t ApplyStyleChoice(StyleChoice choice, uint16_t style);
