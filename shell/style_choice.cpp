#include "style_choice.h"

namespace {

struct StyleRow {
  uint16_t sets, clears;
};

constexpr uint16_t Bit(int n) { return uint16_t(1u << n); }

// Indexed by item; items 11 and 15 are separators.
constexpr StyleRow kStyleRows[] = {
    {0, 0},                                // 0
    {0, 0},                                // 1 Plain Text
    {Bit(8), 0},                           // 2 Bold
    {Bit(9), 0},                           // 3 Italic
    {Bit(10), uint16_t(Bit(6) | Bit(7))},  // 4 Underline
    {Bit(6), uint16_t(Bit(7) | Bit(10))},  // 5 Word Underline
    {Bit(7), uint16_t(Bit(6) | Bit(10))},  // 6 Double Underline
    {Bit(13), Bit(14)},                    // 7 Condense
    {Bit(14), Bit(13)},                    // 8 Extend
    {Bit(0), 0},                           // 9 Strikeout
    {Bit(1), 0},                           // 10 Small Caps
    {0, 0},                                // 11
    {Bit(4), Bit(5)},                      // 12 UPPERCASE
    {Bit(5), Bit(4)},                      // 13 lowercase
    {uint16_t(Bit(4) | Bit(5)), 0},        // 14 Title Case
    {0, 0},                                // 15
    {Bit(2), Bit(3)},                      // 16 Superscript
    {Bit(3), Bit(2)},                      // 17 Subscript
    {Bit(2), Bit(3)},                      // 18 Superscript again
};

constexpr uint16_t kCaseBits = Bit(4) | Bit(5);

}  // namespace

StyleChoice ChooseStyleItem(int16_t item, uint16_t currentStyle) {
  if (item == 1) return {kAddStyleCode, 0, 0};
  if (item < 2 || item > 18) return {0, 0, 0};
  const StyleRow& row = kStyleRows[item];
  if (row.sets == 0) return {0, 0, 0};
  bool allSet = (currentStyle & row.sets) == row.sets;
  // Title Case holds both case bits: UPPERCASE and lowercase then switch, never remove.
  bool caseItem = item == 12 || item == 13;
  if (caseItem && (currentStyle & kCaseBits) == kCaseBits) allSet = false;
  if (allSet) return {kRemoveStyleCode, row.sets, 0};
  return {kAddStyleCode, row.sets, row.clears};
}

uint16_t ApplyStyleChoice(StyleChoice choice, uint16_t style) {
  if (choice.code == kAddStyleCode && choice.bits == 0) return 0;  // Plain Text
  if (choice.code == kAddStyleCode) style = uint16_t((style | choice.bits) & ~choice.clears);
  if (choice.code == kRemoveStyleCode) style = uint16_t(style & ~choice.bits);
  return style;
}
