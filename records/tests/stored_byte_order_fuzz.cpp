// Runs every stored-record converter on arbitrary bytes in a block of exactly the record's
// size, so that any access past it is an ASan error; converting back gives the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "spelling_dictionary_records.h"
#include "stored_byte_order.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Converts a copy of the input one way and back; an accepted record must come back whole.
template <typename Convert>
void RoundTrip(const uint8_t* data, size_t size, size_t recordSize, Convert convert) {
  std::vector<unsigned char> record(recordSize, 0);
  if (size > 0) std::memcpy(record.data(), data, size < recordSize ? size : recordSize);
  std::vector<unsigned char> original = record;
  if (!convert(record.data(), true)) {
    Check(record == original);  // refused: untouched
    return;
  }
  Check(convert(record.data(), false));
  Check(record == original);
}

template <void (*Swap)(unsigned char*)>
bool Swapped(unsigned char* p, bool) {
  Swap(p);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  ++data;
  --size;
  // Value records are held in a Str255: 256 bytes whatever their length byte says.
  switch (selector % 25) {
    case 0:
      RoundTrip(data, size, 256, Swapped<SwapWordKey>);
      break;
    case 1:
      RoundTrip(data, size, 256, Swapped<SwapLongKey>);
      break;
    case 2:
      RoundTrip(data, size, 256, Swapped<SwapPairKey>);
      break;
    case 3:
      RoundTrip(data, size, 256, Swapped<SwapWindowSettings>);
      break;
    case 4:
      RoundTrip(data, size, 256, Swapped<SwapLayoutHeader>);
      break;
    case 5:
      RoundTrip(data, size, 256, Swapped<SwapPartRecord>);
      break;
    case 6:
      RoundTrip(data, size, 256, Swapped<SwapTabOrderItem>);
      break;
    case 7:
      RoundTrip(data, size, 256, Swapped<SwapPrivilegeWord>);
      break;
    case 8:
      RoundTrip(data, size, 256, [](unsigned char* p, bool reading) {
        return bool(SwapMultiPartHeader(p, reading));
      });
      break;
    case 9:
      RoundTrip(data, size, kDefaultFormatSize, Swapped<SwapDefaultFormat>);
      break;
    case 10:
      RoundTrip(data, size, kLayoutObjectSize, Swapped<SwapLayoutObject>);
      break;
    case 11:
      RoundTrip(data, size, kIndexDescriptorSize, Swapped<SwapIndexDescriptor>);
      break;
    case 12:
      RoundTrip(data, size, kEntryOptionsSize, Swapped<SwapEntryOptions>);
      break;
    case 13:
      RoundTrip(data, size, kPageSetupHeaderSize, Swapped<SwapPageSetupHeader>);
      break;
    case 14:
      RoundTrip(data, size, kSpellingDictionariesSize, Swapped<SwapSpellingHead>);
      break;
    case 15:
      RoundTrip(data, size, kFileUsageStatsSize, Swapped<SwapFileUsageStats>);
      break;
    case 16:
      RoundTrip(data, size, kOleObjectRefSize, Swapped<SwapOleObjectRef>);
      break;
    case 17:
      RoundTrip(data, size, kLongAndTwoWordsSize, Swapped<SwapLongAndTwoWords>);
      break;
    case 18:
      RoundTrip(data, size, kRelationshipRecordSize, Swapped<SwapRelationshipHead>);
      break;
    case 19: {  // style runs in a block of exactly the input's size
      size_t n = size;
      RoundTrip(data, size, n, [n](unsigned char* p, bool reading) {
        return bool(SwapStyleRuns(reading, p, int32_t(n)));
      });
      break;
    }
    case 20: {  // object styles of the input's size
      size_t n = size;
      RoundTrip(data, size, n, [n](unsigned char* p, bool) {
        SwapObjectStyle(p, int32_t(n));
        return true;
      });
      break;
    }
    case 21: {  // layout object arrays: whole objects only
      size_t n = size - size % kLayoutObjectSize;
      RoundTrip(data, size, n, [n](unsigned char* p, bool) {
        for (size_t i = 0; i < n; i += kLayoutObjectSize) SwapLayoutObject(p + i);
        return true;
      });
      break;
    }
    case 22: {
      size_t n = size - size % 2;
      RoundTrip(data, size, n, [n](unsigned char* p, bool) {
        SwapWordArray(int32_t(n / 2), p);
        return true;
      });
      break;
    }
    case 23: {  // the spelling record read into memory and written again
      std::vector<unsigned char> stored(kSpellingDictionariesSize, 0), again(stored.size());
      std::memcpy(stored.data(), data, size < stored.size() ? size : stored.size());
      SpellingDictionaries first, second;
      UnpackSpellingDictionaries(stored.data(), &first);
      Check(first.mainDictionary.name[0] == 0 || first.mainDictionary.kind <= kLocalFileSpec);
      PackSpellingDictionaries(&first, again.data());
      Check(std::memcmp(again.data(), stored.data(), 14) == 0);  // the head as it was
      UnpackSpellingDictionaries(again.data(), &second);
      Check(std::memcmp(&first.dialogRect, &second.dialogRect, sizeof first.dialogRect) == 0);
      Check(first.typingCheck == second.typingCheck && first.placement == second.placement);
      Check(first.contextPaneShown == second.contextPaneShown);
      break;
    }
    default:
      RoundTrip(data, size, 256, [](unsigned char* p, bool reading) {
        SwapScriptStepOptions(reading, p);
        return true;
      });
      break;
  }
  return 0;
}
