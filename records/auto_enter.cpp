// Auto-enter values: serial numbers, creation and modification stamps, fixed data, the value
// of the previous record and auto-enter calculations; a lookup when the field has one.
#include <cstring>

#include "field_follow_ups.h"
#include "field_values.h"
#include "field_values_internal.h"
#include "file_commands.h"
#include "file_record.h"
#include "formula_evaluator.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "record_clock.h"
#include "record_cursors.h"
#include "record_layer_services.h"
#include "request_fields.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "text_values.h"

namespace {

constexpr uint16_t kAutoStamp = 0x0001;
constexpr uint16_t kAutoSerial = 0x0002;
constexpr uint16_t kAutoData = 0x0004;
constexpr uint16_t kAutoCalculation = 0x0008;
constexpr uint16_t kAutoPrevious = 0x0010;
constexpr uint16_t kAlwaysEvaluate = 0x0020;
constexpr uint16_t kLookup = 0x0400;
constexpr uint8_t kDateKind = 3;
constexpr uint8_t kTimeKind = 4;
constexpr int kUserNameMax = 31;

// The next serial value, handed out by the holder's store (its host for a shared file).
bool TakeSerialNumber(FieldRef* ref, StringPtr text) {
  unsigned char request[kFileRequestSize] = {};
  Put16(request + kSerialOperationAt, int16_t(kSerialTakeNext));
  std::memcpy(request + kSerialFieldKeyAt, ref->fieldKey, size_t(ref->fieldKey[0]) + 1);
  // Goes in as the size of the request and is read afterwards as the size of the reply.
  int16_t length = kSerialRequestHead;
  SendFileCommand(request, ref->holder->mainFile, kNextSerialValueCommand, &length);
  // The text's own length byte must fit the reply before anything is copied; a short reply leaves
  // text untouched and counts as no serial number.
  if (length < kSerialRequestHead || kSerialRequestHead + request[kSerialTextAt] > length)
    return false;
  std::memcpy(text, request + kSerialTextAt, size_t(request[kSerialTextAt]) + 1);
  return true;
}

bool StampValue(FieldRef* ref, StringPtr text) {
  EntryOptions options;
  GetFieldEntryOptions(ref->holder, ref->fieldKey, &options);
  const uint8_t* formats = FormatsForFile(ref->holder);
  // Values 0 and 2 give the date, 1 and 3 the time, 4 and 5 the user name cut to 31 characters;
  // anything else produces no value.
  switch (options.autoValue) {
    case 0:
    case 2:
      SecondsToDateTimeText(kDateKind, RecordLayerDateTime(), formats, text);
      return true;
    case 1:
    case 3:
      SecondsToDateTimeText(kTimeKind, RecordLayerDateTime(), formats, text);
      return true;
    case 4:
    case 5:
      CopyUserName(text);
      if (text[0] > kUserNameMax) text[0] = kUserNameMax;
      return true;
    default:
      return false;
  }
}

// The field's value in the record the user last worked with.
bool PreviousRecordValue(FieldRef* ref, RecordCursor* cursor, FieldValue* value) {
  // For a related record the last record worked with belongs to the parent cursor's file, so the
  // field reference is rebuilt from that file through the relationship, with the repetition
  // carried over. Without a last record there is nothing to copy.
  FileRecord* file = cursor->parent != nullptr ? cursor->parent->file : cursor->file;
  if (file->lastRecordId[0] == 0) return false;
  FieldRef source = *ref;
  if (cursor->parent != nullptr) {
    if (!FieldRefFromParts(file, cursor->relationshipId, ref->fieldKey, &source)) return false;
    SetFieldRefRepetition(&source, ref->repetition);
  }
  RecordCursor* previous = nullptr;
  if (!OpenFileCursor(file, file->lastRecordId, AllRecordsKey, false, &previous)) return false;
  bool read = GetFieldValue(previous, &source, value) == 0;
  CloseRecordCursor(&previous);
  return read;
}

bool FieldIsEmpty(FieldRef* ref, RecordCursor* cursor) {
  Str255 text;
  FieldValue current;
  InitFieldValue(text, nullptr, 0, &current);
  // A failed read counts as not empty, so that the calculation below does not write over a value
  // that could not be read.
  bool empty = GetFieldValue(cursor, ref, &current) == 0 && current.length == 0;
  DisposeFieldValue(&current);
  return empty;
}

void SetText(FieldValue* value, ConstStr255Param text) {
  StoreValueBytes(value, text + 1, text[0]);
  value->length = text[0];
}

}  // namespace

// Tries at most one source, in the order serial, stamp, data, previous record: options 0x0006
// (serial and data) ask only for a serial number, and data is not tried if that fails. When
// nothing was produced, or enterValues is false, the field falls through to its lookup or its
// calculation.
void AutoEnterFieldValue(FieldRef* ref, FieldValue* value, RecordCursor* cursor,
                         Boolean enterValues, Boolean allRepetitions) {
  value->length = 0;
  uint16_t options = ref->definition.entryOptions;
  bool produced = false;
  if (enterValues) {
    Str255 text;
    if (options & kAutoSerial) {
      produced = TakeSerialNumber(ref, text);
      if (produced) SetText(value, text);
    } else if (options & kAutoStamp) {
      produced = StampValue(ref, text);
      if (produced) SetText(value, text);
    } else if (options & kAutoData) {
      GetAutoEnterData(ref->holder, ref->fieldKey, text);
      SetText(value, text);
      // Fixed data counts as produced even when it is empty, which keeps the lookup and the
      // calculation from running.
      produced = true;
    } else if (options & kAutoPrevious) {
      produced = PreviousRecordValue(ref, cursor, value);
    }
  }
  if (produced) {
    SetFieldValue(cursor, ref, value, false, nullptr);
    return;
  }
  // A lookup shuts out the calculation when both bits are set. The calculation fills only a field
  // that is still empty, so an existing value stays.
  if (options & kLookup) {
    ApplyLookup(ref, cursor, allRepetitions);
  } else if ((options & kAutoCalculation) && FieldIsEmpty(ref, cursor)) {
    Handle code = nullptr;
    if (GetFieldFormula(ref->holder, ref->fieldKey, CalculationFormulaKey, &code) > 0) {
      Boolean more = false;
      EvaluateFormula(cursor, ref, value, code, &more, (options & kAlwaysEvaluate) != 0, false,
                      false, false);
      SetFieldValue(cursor, ref, value, false, nullptr);
    }
    // Released whatever GetFieldFormula returned, since a handle may have been set even when the
    // formula is not evaluated.
    if (code != nullptr) DisposeHandle(code);
  }
}
