// Checking a value typed into a field: dates, times and numbers rewritten in the file's
// formats, then the field's validation options in a fixed order (range, unique or existing,
// value list, calculation); at commit the record-level checks (required value, calculation
// tested at commit). Each failure goes through the caller's error callback, which may accept
// the value (0), revert the field (1) or let the error stand; a null callback leaves every
// error standing. A failed check leaves the record unchanged.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "tb_types.h"

struct RecordCursor;

// Validation option bits of a FieldDefinition.
constexpr uint16_t kValidateByCalculation = 0x0001;
constexpr uint16_t kValidateMemberOfList = 0x0002;
constexpr uint16_t kValidateStrict = 0x0004;
constexpr uint16_t kValidateNotEmpty = 0x0008;
constexpr uint16_t kValidateUnique = 0x0010;
constexpr uint16_t kValidateExisting = 0x0020;
constexpr uint16_t kValidateOfType = 0x0040;
constexpr uint16_t kValidateInRange = 0x0080;
constexpr uint16_t kValidateCustomMessage = 0x0100;
constexpr uint16_t kValidateCalculationAtCommit = 0x0200;

// 0, or 500 date, 501 time, 502 number, 508 find request, after the callback.
int16_t NormalizeTypedValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value,
                            FieldErrorCallback callback);
// 0 or the first error that stands: 503 range, 504 unique, 505 existing, 506 value list,
// 507 calculation. Nothing is checked on find-request cursors.
int16_t ValidateFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value,
                           FieldErrorCallback callback);
// Normalises, converts to the cursor's file and validates; 1 (the callback asked for it)
// reverts the field.
int16_t PrepareTypedValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value,
                          FieldErrorCallback callback);
// True when the field has no validation calculation or it is true for the cursor's record.
Boolean CheckValidationCalc(RecordCursor* cursor, FieldRef* ref);
// The record-level checks of a modified or new record: 0, or the first error that stands
// (507, 509), the failing field's key left in fieldKey.
int16_t CheckRecordValidation(RecordCursor* cursor, StringPtr fieldKey,
                              FieldErrorCallback callback);
