// The storage option dialogs of a field, not built yet: recording fakes for the tests of the
// dialogs that open them.
#pragma once

#include <cstdint>

namespace fakes {

struct StorageOptionCalls {
  int calculation = 0;         // CalcStorageOptions
  bool cannotStore = false;    // what the last of them was told
  uint8_t kindSeen = 0;        // the working copy's kind when it opened
  int field = 0;               // FieldStorageOptions
};
StorageOptionCalls& StorageOptions();

}  // namespace fakes
