// The date, time and number format block of a file (FileFormatBlock): 49 bytes after its
// length byte. Formulas read the list and decimal separators from it.
#pragma once

#include <cstdint>

struct FileRecord;

constexpr int kFileFormatBlockSize = 50;  // length byte (49) included
constexpr int kFormatListSeparator = 2;   // offsets in the block
constexpr int kFormatDecimalSeparator = 4;

// The file's own format block, or the system's block for nil. Never nil.
const uint8_t* FileFormatBlockOf(const FileRecord* file);
