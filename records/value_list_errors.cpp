// The last error of opening a value-list iterator and the texts of those errors. Alone in
// its file: start-up resets the error without pulling in the iterator.
#include "pstring.h"
#include "value_lists.h"

ErrorNumber ValueListLastError = 0;

namespace {
constexpr int16_t kValueListErrorStrings = 4;  // STR_ 4
}  // namespace

void InitValueLists() { ValueListLastError = 0; }

void ValueListErrorText(ErrorNumber code, StringPtr text) {
  text[0] = 0;
  int16_t item = code == kValueListFileMissing    ? 15
                 : code == kValueListFieldMissing ? 16
                 : code == kValueListIndexMissing ? 21
                 : code == kValueListMissing      ? 20
                                                  : 0;
  if (item != 0) GetStrListItem(text, kValueListErrorStrings, item);
}
