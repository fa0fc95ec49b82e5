/*
 * Runs a table of key presses through MapPopupListKey and compares the event, dismissal and
 * follow-up that come back. Each row is independent, and its name labels any failure.
 */
#include <gtest/gtest.h>

#include "popup_list_keys.h"

namespace {

TEST(PopupListKeys, KeysEndThePopupAsTheFieldExpects) {
  using F = PopupKeyFollowUp;
  struct {
    const char* name;
    int16_t vk;
    // Bit 24 of a key message's lParam marks an extended key: 0x011C0001 has it set and expects
    // message 3, while 0x001C0001 has it clear and expects 13 with a move to the next field.
    int32_t lParam;
    bool shift, control;
    Boolean handled, dismiss;
    int32_t message;
    F followUp;
  } cases[] = {
      {"Tab moves on", 0x09, 0, false, false, 1, 0, 9, F::kNextField},
      {"Return moves on", 0x0D, 0x001C0001, false, false, 1, 0, 13, F::kNextField},
      {"keypad Enter chooses", 0x0D, 0x011C0001, false, false, 1, 0, 3, F::kNone},
      {"Ctrl+Return is Enter", 0x0D, 0, false, true, 1, 0, 3, F::kNone},
      {"line feed is Enter", 0x0A, 0, false, false, 1, 0, 3, F::kNone},
      {"Escape", 0x1B, 0, false, false, 1, 0, 0x35, F::kNone},
      {"Backspace dismisses", 0x08, 0, false, false, 1, 1, 0x7F, F::kNone},
      {"Clear dismisses", 0x0C, 0, false, false, 1, 1, 0x7F, F::kNone},
      {"Delete dismisses", 0x2E, 0, false, false, 1, 1, 0x7F, F::kNone},
      {"Shift+Page Up passes on", 0x21, 0, true, false, 1, 1, 0x74, F::kPassOn},
      {"Shift+Page Down passes on", 0x22, 0, true, false, 1, 1, 0x79, F::kPassOn},
      {"Ctrl+Up passes on", 0x26, 0, false, true, 1, 1, 0x1E, F::kPassOn},
      {"Ctrl+Down passes on", 0x28, 0, false, true, 1, 1, 0x1F, F::kPassOn},
      {"Page Down alone stays in the list", 0x22, 0, false, false, 0, 0, 0, F::kNone},
      {"Down alone stays in the list", 0x28, 0, false, false, 0, 0, 0, F::kNone},
      {"a letter stays in the list", 'K', 0, false, false, 0, 0, 0, F::kNone},
  };
  for (const auto& c : cases) {
    // The 77 is an arbitrary time that must come back unchanged in the event's when.
    PopupKeyResult r = MapPopupListKey(c.vk, c.lParam, c.shift, c.control, 77);
    EXPECT_EQ(r.handled, c.handled) << c.name;
    // For a key left to the list only handled is checked, so the zeros in the rest of its row are
    // placeholders.
    if (!c.handled) continue;
    EXPECT_EQ(r.dismiss, c.dismiss) << c.name;
    EXPECT_EQ(r.event.what, kKeyDownEvent) << c.name;
    EXPECT_EQ(r.event.message, c.message) << c.name;
    EXPECT_EQ(r.event.when, 77u) << c.name;
    EXPECT_EQ(r.followUp, c.followUp) << c.name;
  }
}

}  // namespace
