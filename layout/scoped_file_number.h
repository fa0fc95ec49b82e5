// A file number for the length of one routine: taken when made, freed when it goes out of
// scope; kNoFileNumber when none could be had.
#pragma once

#include "file_numbers.h"

class ScopedFileNumber {
 public:
  ScopedFileNumber() { NewFileNumber(&n); }
  ~ScopedFileNumber() {
    if (n != kNoFileNumber) FreeFileNumber(n);
  }
  ScopedFileNumber(const ScopedFileNumber&) = delete;
  ScopedFileNumber& operator=(const ScopedFileNumber&) = delete;

  FileNumber n = kNoFileNumber;
};
