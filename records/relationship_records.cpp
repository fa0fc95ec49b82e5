// The stored relationship record: its 28 bytes, its fields and the check of what a file holds.
#include <cstring>

#include "relationships.h"
#include "stored_byte_order.h"

namespace {

// Copies a length-prefixed text into a field of fieldSize bytes (length byte included).
void PutField(unsigned char* field, ConstStr255Param text, int fieldSize) {
  if (text == nullptr) return;
  const int length = text[0] < fieldSize - 1 ? text[0] : fieldSize - 1;
  std::memset(field, 0, size_t(fieldSize));
  field[0] = uint8_t(length);
  std::memcpy(field + 1, text + 1, size_t(length));
}

Boolean FieldFits(const unsigned char* field, int fieldSize) { return field[0] < fieldSize; }

}  // namespace

void MakeRelationshipRecord(RelationshipRecord* record, ConstStr255Param matchHere,
                            ConstStr255Param fileReference, ConstStr255Param matchThere,
                            ConstStr255Param reserved, uint16_t options, Boolean clear) {
  if (clear) std::memset(record, 0, sizeof *record);
  record->options = options;
  PutField(record->matchHere, matchHere, sizeof record->matchHere);
  PutField(record->fileReference, fileReference, sizeof record->fileReference);
  PutField(record->matchThere, matchThere, sizeof record->matchThere);
  PutField(record->reserved, reserved, sizeof record->reserved);
}

void RelationshipToStored(const RelationshipRecord& record, unsigned char* stored) {
  std::memcpy(stored, &record.options, 2);
  SwapRelationshipHead(stored);
  std::memcpy(stored + 2, record.matchHere, 6);
  std::memcpy(stored + 8, record.matchThere, 6);
  std::memcpy(stored + 14, record.fileReference, 6);
  std::memcpy(stored + 20, record.reserved, 8);
}

Boolean RelationshipFromStored(const unsigned char* stored, RelationshipRecord* record) {
  unsigned char bytes[kRelationshipRecordSize];
  std::memcpy(bytes, stored, sizeof bytes);
  SwapRelationshipHead(bytes);  // the option word into memory order
  std::memcpy(&record->options, bytes, 2);
  std::memcpy(record->matchHere, bytes + 2, 6);
  std::memcpy(record->matchThere, bytes + 8, 6);
  std::memcpy(record->fileReference, bytes + 14, 6);
  std::memcpy(record->reserved, bytes + 20, 8);
  // A key that claims more than its field holds would be read past the record.
  return FieldFits(record->matchHere, 6) && FieldFits(record->matchThere, 6) &&
         FieldFits(record->fileReference, 6) && FieldFits(record->reserved, 8);
}
