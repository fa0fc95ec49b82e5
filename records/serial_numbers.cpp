// Serial numbers: the number inside a serial text advanced in decimal text arithmetic, and
// file command 42, which hands out and advances a field's next serial value in one command.
#include <cstring>
#include <string>

#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "kind_keys.h"
#include "request_fields.h"
#include "stored_record_access.h"
#include "structure_catalog.h"

namespace {

// digits (most significant first) += amount; false when the result would be negative, in
// which case digits hold amount - digits instead.
bool AddToDigits(std::string& digits, uint32_t amount, bool subtract) {
  if (!subtract) {
    uint64_t carry = amount;
    for (size_t i = digits.size(); i-- > 0 && carry != 0;) {
      uint64_t d = uint64_t(digits[i] - '0') + carry;
      digits[i] = char('0' + d % 10);
      carry = d / 10;
    }
    while (carry != 0) {
      digits.insert(digits.begin(), char('0' + carry % 10));
      carry /= 10;
    }
    return true;
  }
  // Compare the run with the amount: a run that is smaller gives a negative result.
  std::string a = std::to_string(amount);
  size_t first = digits.find_first_not_of('0');
  std::string value = first == std::string::npos ? "0" : digits.substr(first);
  bool smaller = value.size() < a.size() || (value.size() == a.size() && value < a);
  std::string& big = smaller ? a : value;
  const std::string& small = smaller ? value : a;
  int borrow = 0;
  for (size_t i = 0; i < big.size(); ++i) {
    size_t bi = big.size() - 1 - i;
    int d = (big[bi] - '0') - borrow - (i < small.size() ? small[small.size() - 1 - i] - '0' : 0);
    borrow = d < 0;
    big[bi] = char('0' + (d + 10) % 10);
  }
  size_t lead = big.find_first_not_of('0');
  digits = lead == std::string::npos ? "0" : big.substr(lead);
  return !smaller;
}

}  // namespace

void IncrementTextSerial(StringPtr text, int32_t increment) {
  int end = text[0];
  while (end >= 1 && !(text[end] >= '0' && text[end] <= '9')) end--;
  if (end < 1) return;
  int start = end;
  while (start > 1 && text[start - 1] >= '0' && text[start - 1] <= '9') start--;
  size_t width = size_t(end - start + 1);
  std::string digits(reinterpret_cast<const char*>(text + start), width);
  bool negative = increment < 0;
  uint32_t amount = negative ? uint32_t(0) - uint32_t(increment) : uint32_t(increment);
  bool positive = AddToDigits(digits, amount, negative);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  // A result below zero keeps its sign in front of the run.
  if (!positive && digits.find_first_not_of('0') != std::string::npos) digits.insert(0, 1, '-');
  int tail = text[0] - end;
  if (start - 1 + int(digits.size()) + tail > 255) return;
  std::memmove(text + start + digits.size(), text + end + 1, size_t(tail));
  std::memcpy(text + start, digits.data(), digits.size());
  text[0] = uint8_t(start - 1 + int(digits.size()) + tail);
}

void RunSerialNumberCommand(unsigned char* buffer, FileNumber fileNumber, int16_t* length) {
  int16_t requestLength = *length;
  *length = 0;
  // The field key and the value text must lie inside the request as it came.
  if (requestLength < kSerialRequestHead || buffer[kSerialFieldKeyAt] > kSerialFieldKeyMax ||
      kSerialRequestHead + buffer[kSerialTextAt] > requestLength)
    return;
  uint16_t operation = uint16_t(Get16(buffer + kSerialOperationAt));
  int32_t increment;
  std::memcpy(&increment, buffer + kSerialIncrementAt, 4);
  unsigned char fieldKey[kSerialFieldKeyMax + 1];
  std::memcpy(fieldKey, buffer + kSerialFieldKeyAt, size_t(buffer[kSerialFieldKeyAt]) + 1);
  unsigned char* text = buffer + kSerialTextAt;
  catalog::ScopedNumber level;
  if (!catalog::FindFieldLevel(fileNumber, fieldKey, level.n)) {
    text[0] = 0;
    *length = kSerialRequestHead;
    return;
  }
  if (operation == kSerialSetNext || operation == kSerialSetAdvanced) {
    Str255 next;
    std::memcpy(next, text, size_t(text[0]) + 1);
    if (operation == kSerialSetAdvanced) IncrementTextSerial(next, increment);
    DbPut(level.n, NextSerialValueKey, next);
  } else {
    EntryOptions options{};
    if (!DbGetEntryOptions(level.n, EntryOptionsKey, reinterpret_cast<unsigned char*>(&options))) {
      text[0] = 0;
      increment = 0;
    } else {
      increment = options.serialIncrement;
      if (!DbGet(level.n, NextSerialValueKey, text)) {
        text[0] = 1;
        text[1] = '1';
      }
    }
    if (operation != kSerialReadNext && text[0] != 0) {
      Str255 next;
      std::memcpy(next, text, size_t(text[0]) + 1);
      IncrementTextSerial(next, increment);
      DbPut(level.n, NextSerialValueKey, next);
    }
  }
  *length = int16_t(kSerialRequestHead + text[0]);
}
