// Field references, value records, and the conversions between files.
#include <cstring>

#include "field_values.h"
#include "field_values_internal.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_cursors.h"
#include "relationships.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

// References are built from parts or from a packed key: the repetition is split off, the key
// length is checked, and Resolve then finds the file holding the field and reads its definition.
// Values carry their bytes in the caller's text buffer or in a handle, along with a holder file
// that says whose formats the text follows. XlatFieldValueForFile rewrites a value when it moves
// to a file with other formats, and ValueTargetFile names that file. The copying helper clips to
// the maximum and takes a null source as empty.
void CopyMax(const unsigned char* source, unsigned char* destination, int maximum) {
  int length = source == nullptr ? 0 : (source[0] > maximum ? maximum : source[0]);
  destination[0] = uint8_t(length);
  if (length > 0) std::memcpy(destination + 1, source + 1, size_t(length));
}

// A false result can still leave a filled definition: when only the repetition is out of range,
// SetFieldRefRepetition can move the reference to a valid one. A relationship that does not
// resolve leaves holder null, which ValueTargetFile replaces with the cursor's file.
Boolean Resolve(FieldRef* ref) {
  ref->holder = ref->base;
  ref->layoutObject = nullptr;
  std::memset(&ref->definition, 0, sizeof ref->definition);
  if (ref->fieldKey[0] == 0) return false;
  if (ref->relationshipId[0] != 0 &&
      !GetRelatedFile(ref->base, ref->relationshipId, true, &ref->holder)) {
    ref->holder = nullptr;
    return false;
  }
  ReadFieldDefinition(ref->holder, ref->fieldKey, &ref->definition);
  // The stored count matters only with the repeating bit set. A count of 5 without the bit becomes
  // 1, so repetition 2 is refused.
  if ((ref->definition.entryOptions & kEntryRepeating) == 0 || ref->definition.repetitions < 1)
    ref->definition.repetitions = 1;
  return ref->definition.kind != 0 && ref->repetition >= 1 &&
         ref->repetition <= ref->definition.repetitions;
}

}  // namespace

Boolean FieldRefFromParts(FileRecord* base, const unsigned char* relationshipId,
                          const unsigned char* key, FieldRef* ref) {
  *ref = FieldRef{};
  ref->base = base;
  CopyMax(relationshipId, ref->relationshipId, kMaxRelationshipIdLength);
  unsigned char plain[256];
  // SplitRepetition shortens the key in place, so it works on a copy of the caller's key.
  std::memcpy(plain, key, size_t(key[0]) + 1);
  int16_t repetition = 1;
  SplitRepetition(plain, &repetition);
  ref->repetition = repetition;
  if (plain[0] > kMaxFieldKeyLength) {
    // No field key is this long: a damaged reference names no field.
    ref->holder = base;
    return false;
  }
  CopyMax(plain, ref->fieldKey, kMaxFieldKeyLength);
  return Resolve(ref);
}

Boolean FieldRefFromKey(FileRecord* base, const unsigned char* fieldRefKey, FieldRef* ref) {
  unsigned char relationshipId[256];
  unsigned char fieldKey[256];
  int16_t repetition = 1;
  SplitFieldRefKey(fieldRefKey, relationshipId, fieldKey, &repetition);
  *ref = FieldRef{};
  ref->base = ref->holder = base;
  ref->repetition = repetition;
  // Tested before CopyMax, since a clipped key could name a different field.
  if (relationshipId[0] > kMaxRelationshipIdLength || fieldKey[0] > kMaxFieldKeyLength)
    return false;
  CopyMax(relationshipId, ref->relationshipId, kMaxRelationshipIdLength);
  CopyMax(fieldKey, ref->fieldKey, kMaxFieldKeyLength);
  return Resolve(ref);
}

Boolean SetFieldRefRepetition(FieldRef* ref, int16_t repetition) {
  if (repetition < 1 || repetition > ref->definition.repetitions) return false;
  ref->repetition = repetition;
  return true;
}

void FieldStorageKey(const FieldRef* ref, const RecordCursor* cursor, unsigned char* key) {
  unsigned char none[1] = {0};
  // The relationship is part of the key only in find requests; elsewhere the key is the plain one.
  // For the field key bytes 2, 1, 9 and repetition 3 that gives 3, 2, 9, 3, while repetition 1
  // adds nothing.
  bool otherFile = cursor != nullptr && cursor->isRequests && ref->relationshipId[0] != 0;
  MakeFieldRefKey(otherFile ? ref->relationshipId : none, ref->fieldKey, ref->repetition, key);
}

void InitFieldValue(unsigned char* text, Handle data, int32_t length, FieldValue* value) {
  *value = FieldValue{};
  value->text = text;
  value->data = data;
  value->length = length;
  // A nonzero length means the caller has already filled the buffer, so its length byte is left
  // alone.
  if (text != nullptr && length == 0) text[0] = 0;
  value->exactSize = 1;
  value->runsInMemoryOrder = 1;
  value->paraInMemoryOrder = 1;
}

// The text buffer and data handle remain the caller's; CheckValidationCalc disposes its own handle
// after this call.
void DisposeFieldValue(FieldValue* value) {
  FreeValueStyles(value);
  value->runsInMemoryOrder = 1;
  value->paraInMemoryOrder = 1;
}

void CopyFieldValue(const FieldValue* source, FieldValue* destination) {
  destination->holder = source->holder;
  destination->kind = source->kind;
  destination->fontsOf = source->fontsOf;
  destination->runsInMemoryOrder = source->runsInMemoryOrder;
  destination->paraInMemoryOrder = source->paraInMemoryOrder;
  const unsigned char* bytes = ValueBytes(source);
  int32_t length = bytes != nullptr ? source->length : 0;
  // A short value goes to the text buffer when there is one; a longer one, or a destination
  // without a buffer, goes through StoreValueBytes.
  if (length <= 255 && destination->text != nullptr) {
    destination->length = length;
    destination->text[0] = uint8_t(length);
    if (length > 0) std::memcpy(destination->text + 1, bytes, size_t(length));
  } else if (destination->data == nullptr) {
    StoreValueBytes(destination, bytes, length);
  } else if (!StoreValueBytes(destination, bytes, length)) {
    destination->length = 0;
  }
  // The old styles must go before their handles are overwritten below, or they would leak.
  FreeValueStyles(destination);
  destination->styleMask = source->styleMask;
  if (source->styleRuns != nullptr) {
    destination->styleRuns = source->styleRuns;
    // HandToHand replaces the handle in the variable with a copy. If it fails, the variable still
    // holds the source's handle, and without the null both values would free it.
    if (HandToHand(&destination->styleRuns) != noErr) destination->styleRuns = nullptr;
  }
  if (source->paraStyle != nullptr) {
    destination->paraStyle = source->paraStyle;
    if (HandToHand(&destination->paraStyle) != noErr) destination->paraStyle = nullptr;
  }
}

void XlatFieldValueForFile(FieldValue* value, Boolean asFindRequest, uint8_t dataType,
                           FileRecord* target) {
  FileRecord* from = value->holder;
  // The holder changes even when the text is not converted, so the old one has to be saved first
  // to know which formats the text is in.
  value->holder = target;
  const unsigned char* bytes = ValueBytes(value);
  // Text and containers never change, nor a value whose file is not known; a value over 255
  // bytes is kept whole rather than cut.
  if (dataType < 2 || dataType > 4 || from == nullptr || from == target || bytes == nullptr ||
      value->length <= 0 || value->length > 255)
    return;
  if (!FormatsDifferForKind(StoredFormatBlockOf(from), StoredFormatBlockOf(target), dataType))
    return;
  Str255 text;
  text[0] = uint8_t(value->length);
  std::memcpy(text + 1, bytes, size_t(value->length));
  XlatTextBetweenFiles(from, target, text, dataType, asFindRequest);
  if (value->text != nullptr) {
    std::memcpy(value->text, text, size_t(text[0]) + 1);
    value->length = text[0];
  } else {
    StoreValueBytes(value, text + 1, text[0]);
  }
}

FileRecord* ValueTargetFile(const RecordCursor* cursor, const FieldRef* ref) {
  return cursor->isRequests || ref->holder == nullptr ? cursor->file : ref->holder;
}

// The hook belongs to the file, so it acts for other cursors on that file too. Setting one
// replaces the last without returning it; a caller that wants to chain or restore must save it
// first, as CalculationHolds does.
void SetFieldValueHook(RecordCursor* cursor, Boolean isRead, FieldValueHook hook) {
  if (isRead)
    cursor->file->readHook = hook;
  else
    cursor->file->writeHook = hook;
}
