// What the three display formatters share: building a text that never outgrows a Str255,
// the formats in use for a file, and the one rule for padding small numbers.
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

struct FileRecord;

namespace display {

// The characters of a length-prefixed text of at most capacity characters (a damaged
// length byte reads as the capacity).
std::string Counted(const uint8_t* text, int capacity);
// text := s cut at 255 characters.
void Store(const std::string& s, StringPtr text);
// The formats the file's values are read and shown with (the system's for nil).
const uint8_t* FormatsOf(const FileRecord* file);
// A whole number in decimal; one digit gets a leading zero (pad 1) or blank (pad 2).
std::string Padded(int32_t value, uint8_t pad);

}  // namespace display
