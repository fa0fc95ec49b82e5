/*
 * Copies the value's counted text unchanged, even onto itself, and answers false.
 */
#include "value_display.h"

#include <cstring>

Boolean FormatValueForDisplay(FileRecord*, uint8_t, const unsigned char*, Boolean,
                              ConstStr255Param value, StringPtr text) {
  std::memmove(text, value, size_t(value[0]) + 1);
  return false;
}
