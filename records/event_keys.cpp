/*
 * Tells keys apart by the character and key code packed in an event message, and gives long loops
 * a way to poll the network.
 */
#include "event_keys.h"

#include "host_guest_protocol.h"

namespace {
constexpr uint32_t kEscapeKeyCode = 0x35;

uint32_t KeyCode(uint32_t message) { return (message >> 8) & 0xFF; }
}  // namespace

Boolean IsDeleteKey(uint32_t message) {
  uint32_t ch = message & 0xFF;
  // Clear and Escape both send character 27, so the key code has to rule out Escape first.
  if (KeyCode(message) == kEscapeKeyCode) return false;
  return ch == 8 || ch == 127 || ch == 27;  // Backspace, Delete, Clear
}

Boolean IsEscapeKey(uint32_t message) { return KeyCode(message) == kEscapeKeyCode; }

Boolean IsEscapeChar(uint32_t eventMessage) { return (eventMessage & 0xFFFF) == 27; }

void YieldToNetwork() { NetworkPoll(0); }

Boolean AlwaysTrue() { return true; }
