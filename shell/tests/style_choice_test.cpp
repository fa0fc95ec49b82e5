#include <gtest/gtest.h>

#include "style_choice.h"

namespace {

struct StyleCase {
  int16_t item;
  uint16_t current;
  int16_t code;
  uint16_t bits;
  uint16_t after;  // the default style afterwards
};

constexpr uint16_t B(int n) { return uint16_t(1u << n); }

TEST(StyleChoice, AddsUnlessAllSetThenRemoves) {
  const StyleCase cases[] = {
      {1, 0x7FFF, kAddStyleCode, 0, 0},              // Plain Text
      {2, 0, kAddStyleCode, B(8), B(8)},             // Bold on
      {2, B(8), kRemoveStyleCode, B(8), 0},          // Bold off
      {4, B(6), kAddStyleCode, B(10), B(10)},        // Underline clears word
      {5, B(10) | B(7), kAddStyleCode, B(6), B(6)},  // Word Underline
      {6, B(6), kAddStyleCode, B(7), B(7)},          // Double Underline
      {7, B(14), kAddStyleCode, B(13), B(13)},       // Condense clears Extend
      {8, B(14), kRemoveStyleCode, B(14), 0},        // Extend off
      {9, 0, kAddStyleCode, B(0), B(0)},             // Strikeout
      {10, B(1), kRemoveStyleCode, B(1), 0},         // Small Caps off
      {12, 0, kAddStyleCode, B(4), B(4)},            // UPPERCASE
      {12, B(4), kRemoveStyleCode, B(4), 0},         // UPPERCASE off
      {13, B(4), kAddStyleCode, B(5), B(5)},         // lowercase
      {14, 0, kAddStyleCode, uint16_t(B(4) | B(5)), uint16_t(B(4) | B(5))},     // Title Case
      {14, uint16_t(B(4) | B(5)), kRemoveStyleCode, uint16_t(B(4) | B(5)), 0},  // off
      // On Title Case the case items add: the style holds both bits, so the all-set
      // rule would otherwise take bit 4 (or 5) away.
      {12, uint16_t(B(4) | B(5)), kAddStyleCode, B(4), B(4)},
      {13, uint16_t(B(4) | B(5)), kAddStyleCode, B(5), B(5)},
      {16, B(3), kAddStyleCode, B(2), B(2)},  // Superscript
      {18, B(2), kRemoveStyleCode, B(2), 0},  // 18 acts as 16
      {17, B(2), kAddStyleCode, B(3), B(3)},  // Subscript
      {11, 0, 0, 0, 0},                       // separators
      {15, 0, 0, 0, 0},
      {19, 0, 0, 0, 0},
  };
  for (const StyleCase& c : cases) {
    StyleChoice choice = ChooseStyleItem(c.item, c.current);
    EXPECT_EQ(choice.code, c.code) << "item " << c.item << " on " << c.current;
    EXPECT_EQ(choice.bits, c.bits) << "item " << c.item;
    if (c.code) EXPECT_EQ(ApplyStyleChoice(choice, c.current), c.after) << "item " << c.item;
  }
}

TEST(StyleChoice, UppercaseOnTitleCaseKeepsBothBitsInTheChoice) {
  // With a selection only the chosen bit goes to the formatting routine, as an addition.
  StyleChoice choice = ChooseStyleItem(12, B(4) | B(5) | B(8));
  EXPECT_EQ(choice.code, kAddStyleCode);
  EXPECT_EQ(choice.bits, B(4));
}

}  // namespace
