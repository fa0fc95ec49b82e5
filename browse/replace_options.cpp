// The Replace options block and a field's serial defaults.
#include "replace_options.h"

#include <cstring>

#include "field_follow_ups.h"
#include "file_commands.h"
#include "file_record.h"
#include "request_fields.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

constexpr uint16_t kAutoEnterSerial = 0x0002;
constexpr uint8_t kTextType = 1;
constexpr uint8_t kNumberType = 2;

// Reverses the four bytes in place, one byte at a time, so p need not be aligned: 00 00 00 05
// becomes 05 00 00 00.
void SwapLong(unsigned char* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}

// Command 42 with a field key and a value text; the reply's text, or false.
bool SerialCommand(const FieldRef* field, uint16_t operation, StringPtr text) {
  unsigned char request[kFileRequestSize] = {};
  Put16(request + kSerialOperationAt, int16_t(operation));
  // The clipped length is both stored and copied, so the count byte in the request agrees with the
  // characters after it.
  const size_t keyLength = field->fieldKey[0] > kSerialFieldKeyMax ? kSerialFieldKeyMax
                                                                   : field->fieldKey[0];
  request[kSerialFieldKeyAt] = uint8_t(keyLength);
  std::memcpy(request + kSerialFieldKeyAt + 1, field->fieldKey + 1, keyLength);
  std::memcpy(request + kSerialTextAt, text, size_t(text[0]) + 1);
  // Counts the head and the text's characters going in; after the call it is read as the reply's
  // length, and the reply lies in the same buffer.
  int16_t length = int16_t(kSerialRequestHead + text[0]);
  SendFileCommand(request, field->holder->mainFile, kNextSerialValueCommand, &length);
  // The reply must hold the whole head and as many characters as its count byte claims; otherwise
  // text keeps what the caller put there.
  if (length < kSerialRequestHead || kSerialRequestHead + request[kSerialTextAt] > length)
    return false;
  std::memcpy(text, request + kSerialTextAt, size_t(request[kSerialTextAt]) + 1);
  return true;
}

}  // namespace

void SwapSerialNumberBlock(Handle block) {
  // Both longs end at byte 12, where the initial value starts, so this size is enough for the two
  // swaps.
  if (block == nullptr || GetHandleSize(block) < kReplaceInitialValueAt) return;
  unsigned char* p = reinterpret_cast<unsigned char*>(*block);
  SwapLong(p + kReplaceIncrementAt);
  SwapLong(p + kReplaceCalcLengthAt);
}

Boolean GetSerialDefaults(const FieldRef* field, SerialDefaults* defaults) {
  // Set before any test, so each early return leaves a complete set of defaults.
  defaults->increment = 1;
  defaults->initialValue[0] = 1;
  defaults->initialValue[1] = '1';
  defaults->serialAllowed = 1;
  if (field == nullptr || field->fieldKey[0] == 0) return 1;
  const FieldDefinition& d = field->definition;
  defaults->serialAllowed =
      (d.type == kTextType || d.type == kNumberType) && d.kind == kFieldKindStored;
  // A text or number field without the serial option returns 0 with serialAllowed still 1, so the
  // two answers must be read separately.
  if (!defaults->serialAllowed || !(d.entryOptions & kAutoEnterSerial) || field->holder == nullptr)
    return 0;
  Str255 next;
  next[0] = 0;
  // When the command fails, the initial value stays "1" while the increment is still taken from
  // the entry options.
  if (SerialCommand(field, kSerialReadNext, next)) std::memcpy(defaults->initialValue, next, next[0] + 1u);
  EntryOptions options;
  GetFieldEntryOptions(field->holder, field->fieldKey, &options);
  defaults->increment = int16_t(options.serialIncrement);
  return 1;
}

void StoreNextSerialValue(const FieldRef* field, ConstStr255Param text) {
  if (field == nullptr || field->holder == nullptr) return;
  // SerialCommand writes the reply over its text argument, so the caller's constant string is
  // copied first.
  Str255 value;
  std::memcpy(value, text, size_t(text[0]) + 1);
  SerialCommand(field, kSerialSetNext, value);
}
