// Levels of the structure catalog and a scoped file number for walking them.
#pragma once

#include <cstdint>

#include "engine_keys.h"
#include "file_numbers.h"

namespace catalog {

// A file number for the life of a scope.
struct ScopedNumber {
  FileNumber n = kNoFileNumber;
  ScopedNumber() { NewFileNumber(&n); }
  ~ScopedNumber() { FreeFileNumber(n); }
  ScopedNumber(const ScopedNumber&) = delete;
  ScopedNumber& operator=(const ScopedNumber&) = delete;
};

// Points level at {outer}{inner} of the store; false when either level is missing.
Boolean FindKindLevel(FileNumber store, uint8_t outer, uint8_t inner, FileNumber level);
// As FindKindLevel, making the levels that are missing.
void GetOrMakeKindLevel(FileNumber store, uint8_t outer, uint8_t inner, FileNumber level);
// Points level at a field's own level {3}{5} + field key; false when missing.
Boolean FindFieldLevel(FileNumber store, const unsigned char* fieldKey, FileNumber level);
// The one-component key of a folded name: length + 1, length, characters.
void NameKey(const unsigned char* foldedName, unsigned char* key);

}  // namespace catalog
