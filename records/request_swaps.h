// Wire form of file requests and replies between guest and host: the header is never
// converted; the listed number fields of some commands travel big-endian.
#pragma once

#include <cstdint>

enum WireDirection : uint8_t { kToWire, kFromWire };

// Converts the number fields of a request of command (byte 2) that lie within length.
void SwapRequest(unsigned char* buffer, int32_t length, WireDirection direction);
// Converts the number fields of a reply to command that lie within length.
void SwapReply(unsigned char* buffer, uint8_t command, int32_t length, WireDirection direction);
