// The separators of the exchange text formats.
#include "exchange_separators.h"

#include "tb_resources.h"

namespace {
// Holds the separator table, with defaults that stand until a resource of at least seven bytes
// replaces them.
constexpr uint16_t kSeparatorsId = 32767;  // the only WPIO resource
}

uint8_t ExchangeSeparators[8] = {0, 13, 9, 11, 29, ',', '"', ','};

void LoadSeparators(void) {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!ML_FindResourceBytes(nullptr, "WPIO", 0, kSeparatorsId, &data, &size) || size < 7) return;
  // Resource byte 0 goes to position 1, because index 0 stays unused.
  for (int i = 0; i < 7; ++i) ExchangeSeparators[i + 1] = data[i];
}

void ResetSeparators(void) {
  LoadSeparators();
  ExchangeSeparators[kRecordSeparator] = 13;
  ExchangeSeparators[kTabSeparator] = 9;
  ExchangeSeparators[kValueReturn] = 11;
}
