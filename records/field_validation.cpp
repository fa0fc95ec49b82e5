// Normalising and validating a typed value, on entry.
#include "field_validation.h"

#include <cstring>

#include "edit_sessions.h"
#include "field_follow_ups.h"
#include "field_values_internal.h"
#include "file_record.h"
#include "find_requests.h"
#include "formula_evaluator.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "record_cursors.h"
#include "record_cursors_internal.h"
#include "relational_match.h"
#include "sort_orders.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_text.h"
#include "text_values.h"
#include "value_lists.h"

namespace {

// Takes a value as typed, rewrites it in the form of its type, converts it for the file that will
// hold it, and tests it against the field's validation rules. PrepareTypedValue runs these stages
// in that order and skips the rest once normalising fails. Errors pass through a callback that may
// change or clear them. A validation calculation has to see a value that is not stored yet, so it
// is served through the file's read hook and one global, which are set and restored together.
constexpr uint8_t kNumberType = 2;
constexpr uint8_t kDateType = 3;
constexpr uint8_t kTimeType = 4;
// The upper bound follows the range text's length byte and the 64 bytes of the lower bound: 1 +
// 64.
constexpr int kRangeUpperAt = 65;

// At most the first 255 bytes of the value.
void ValueText(const FieldValue* value, StringPtr text) {
  const unsigned char* bytes = ValueBytes(value);
  int32_t length = bytes != nullptr ? value->length : 0;
  if (length > 255) length = 255;
  text[0] = uint8_t(length);
  if (length > 0) std::memcpy(text + 1, bytes, size_t(length));
}

// The callback gets the address of the error; if it sets 0, ValidateFieldValue goes on to the next
// rule.
int16_t Report(FieldRef* ref, int16_t error, FieldErrorCallback callback) {
  if (error != 0 && callback != nullptr) callback(ref, &error);
  return error;
}

// Byte order, with the shorter key first when one begins the other: "ab" comes before "abc".
int CompareKeys(ConstStr255Param a, ConstStr255Param b) {
  int shorter = a[0] < b[0] ? a[0] : b[0];
  int c = std::memcmp(a + 1, b + 1, size_t(shorter));
  if (c != 0) return c;
  return int(a[0]) - int(b[0]);
}

bool OutOfRange(FieldRef* ref, ConstStr255Param text) {
  Str255 range;
  GetFieldValidation(ref->holder, ref->fieldKey, range);
  Str255 lower, upper, empty, lowerKey, upperKey, emptyKey, valueKey;
  std::memcpy(lower, range + 1, 64);
  std::memcpy(upper, range + kRangeUpperAt, 64);
  // A bound has 64 bytes including its length byte, so a larger length would run past its own
  // part.
  if (lower[0] > 63) lower[0] = 63;
  if (upper[0] > 63) upper[0] = 63;
  empty[0] = 0;
  FileNumber store = ref->holder->mainFile;
  // Value, bounds and empty text all become sort keys of the same field, which is what makes the
  // byte comparison meaningful.
  TextSortKey(store, ref->fieldKey, text, valueKey);
  TextSortKey(store, ref->fieldKey, lower, lowerKey);
  TextSortKey(store, ref->fieldKey, upper, upperKey);
  TextSortKey(store, ref->fieldKey, empty, emptyKey);
  // An empty bound is no limit on its side: negative numbers sort below the empty text's key.
  if (CompareKeys(lowerKey, emptyKey) != 0 && CompareKeys(valueKey, lowerKey) < 0) return true;
  // Both tests are strict, so a value equal to a bound is in range.
  if (CompareKeys(upperKey, emptyKey) == 0) return false;
  return CompareKeys(valueKey, upperKey) > 0;
}

// Every return-separated line of the value is an item of the field's value list.
bool InValueList(FieldRef* ref, const FieldValue* value) {
  EntryOptions options;
  GetFieldEntryOptions(ref->holder, ref->fieldKey, &options);
  Str255 listId;
  size_t idLength = options.valueListId[0] <= 5 ? options.valueListId[0] : 5;
  listId[0] = uint8_t(idLength);
  std::memcpy(listId + 1, options.valueListId + 1, idLength);
  const unsigned char* bytes = ValueBytes(value);
  int32_t length = bytes != nullptr ? value->length : 0;
  bool all = true;
  // The condition start <= length also visits the empty line after a final return. Empty items
  // never match, so "a\r" fails even when "a" is in the list.
  for (int32_t start = 0; all && start <= length;) {
    int32_t end = start;
    while (end < length && bytes[end] != '\r') end++;
    Str255 line;
    int32_t lineLength = end - start > 255 ? 255 : end - start;
    line[0] = uint8_t(lineLength);
    if (lineLength > 0) std::memcpy(line + 1, bytes + start, size_t(lineLength));
    // Opened afresh for each line so that the search starts at the first item; a list that cannot
    // be opened refuses the value.
    ValueListIterator iterator = nullptr;
    if (OpenValueListIterator(ref->holder, ref->holder, listId, &iterator, ref, false, false,
                              false) != 0 ||
        iterator == nullptr)
      return false;
    bool found = false;
    Str255 item;
    // The comparison ignores case but respects accents.
    while (!found && StepValueListIterator(iterator, 1, item, nullptr, nullptr, nullptr, nullptr))
      found = item[0] != 0 && EqualString(item, line, false, true);
    CloseValueListIterator(&iterator);
    all = found;
    start = end + 1;
  }
  return all;
}

// The value being entered, served to the validation calculation by a read hook.
struct EnteredValue {
  RecordCursor* cursor;
  FieldRef* ref;
  FieldValue* value;
  // The hook that was installed before; it still answers for other fields and is put back
  // afterwards.
  FieldValueHook previous;
};
// The hook's signature has no room for a context, so the value being checked has to be reachable
// from here.
EnteredValue gEntered{};

Boolean ServeEnteredValue(FieldValue* value, const FieldRef* field, int16_t* error,
                          RecordCursor* cursor) {
  // The record id is compared too, so the same field in another record is not given the typed
  // value. The key comparison includes the length byte, which tells keys of different lengths
  // apart.
  bool ours =
      field->holder == gEntered.ref->holder &&
      std::memcmp(field->fieldKey, gEntered.ref->fieldKey, size_t(field->fieldKey[0]) + 1) == 0 &&
      field->repetition == gEntered.ref->repetition &&
      SameKey(cursor->recordId, gEntered.cursor->recordId);
  if (!ours) {
    if (gEntered.previous != nullptr) return gEntered.previous(value, field, error, cursor);
    return true;
  }
  const unsigned char* bytes = ValueBytes(gEntered.value);
  StoreValueBytes(value, bytes, bytes != nullptr ? gEntered.value->length : 0);
  value->holder = gEntered.ref->holder;
  *error = 0;
  // False says that the value was supplied here; the branch above returns true when nobody has
  // supplied one.
  return false;
}

bool CalculationHolds(RecordCursor* cursor, FieldRef* ref, FieldValue* value) {
  FileRecord* file = cursor->file;
  // Saved so that a check started inside another check's calculation gives the outer one its state
  // back.
  EnteredValue saved = gEntered;
  gEntered = {cursor, ref, value, file->readHook};
  file->readHook = ServeEnteredValue;
  int16_t ignored = 0;
  // Runs with the hook in place, so fields that depend on this one are worked out from the typed
  // value before the calculation reads them.
  RunFieldFollowUps(cursor, ref, &ignored, false);
  bool holds = CheckValidationCalc(cursor, ref);
  // Must come before gEntered is restored, as the hook to put back is kept in it.
  file->readHook = gEntered.previous;
  gEntered = saved;
  // After a refusal the follow-ups run again without this hook, so that dependent fields no longer
  // reflect the refused value.
  if (!holds) RunFieldFollowUps(cursor, ref, &ignored, false);
  return holds;
}

// Rewrites text in place as the type's text in the formats; the value follows it.
int16_t RewriteTyped(uint8_t type, FieldValue* value, const uint8_t* formats) {
  const unsigned char* bytes = ValueBytes(value);
  if (bytes == nullptr || value->length <= 0) return 0;
  // The codes are 502 for a number, 500 for a date and 501 for a time. A value over 255 bytes gets
  // its type's code without being parsed, as the check works on a Str255.
  int16_t failure = type == kNumberType ? 502 : type == kDateType ? 500 : 501;
  if (value->length > 255) return failure;
  Str255 text;
  ValueText(value, text);
  int16_t result = CheckDateTimeText(type, text, formats);
  if (result != 0) return result;
  StoreValueBytes(value, text + 1, text[0]);
  value->length = text[0];
  return 0;
}

}  // namespace

int16_t NormalizeTypedValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value,
                            FieldErrorCallback callback) {
  const unsigned char* bytes = ValueBytes(value);
  if (bytes == nullptr || value->length <= 0) return 0;
  const uint8_t* formats = FormatsForFile(cursor->file);
  int16_t error = 0;
  // Request text is only checked: the check gets a local copy, so the value stays as typed.
  if (cursor->isRequests) {
    if (ref->definition.kind == kFieldKindGlobal) return 0;
    Str255 text;
    ValueText(value, text);
    error = CheckFindRequestText(ref->definition.type, formats, text);
  } else {
    uint8_t type = ref->definition.type;
    // Date and time fields are checked by their own type. Others are checked only under the
    // of-type rule and then by the option's type, so a text field with validation type 3 must hold
    // a date.
    if (type != kDateType && type != kTimeType) {
      type = 0;
      if (ref->definition.validation & kValidateOfType) {
        EntryOptions options;
        GetFieldEntryOptions(ref->holder, ref->fieldKey, &options);
        if (options.validationType >= kNumberType && options.validationType <= kTimeType)
          type = options.validationType;
      }
    }
    if (type != 0) error = RewriteTyped(type, value, formats);
  }
  return Report(ref, error, callback);
}

int16_t ValidateFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value,
                           FieldErrorCallback callback) {
  if (cursor->isRequests) return 0;
  uint16_t rules = ref->definition.validation;
  Str255 text;
  ValueText(value, text);
  // An empty value skips every rule except the calculation.
  bool empty = text[0] == 0;
  int16_t error = 0;
  if (!empty && (rules & kValidateInRange) && OutOfRange(ref, text))
    if ((error = Report(ref, 503, callback)) != 0) return error;
  if (!empty && (rules & (kValidateUnique | kValidateExisting))) {
    FileNumber store = ref->holder->mainFile;
    // With both bits set only uniqueness is tested. That search is given the cursor's record id,
    // while the search for an existing value is given none.
    if (rules & kValidateUnique) {
      if (FindValueInIndex(store, text, ref->fieldKey, kNoFileNumber, cursor->recordId) == 2)
        error = 504;
    } else if (FindValueInIndex(store, text, ref->fieldKey, kNoFileNumber, nullptr) == 1) {
      error = 505;
    }
    if ((error = Report(ref, error, callback)) != 0) return error;
  }
  if (!empty && (rules & kValidateMemberOfList) && !InValueList(ref, value))
    if ((error = Report(ref, 506, callback)) != 0) return error;
  if ((rules & kValidateByCalculation) && !(rules & kValidateCalculationAtCommit) &&
      !CalculationHolds(cursor, ref, value))
    if ((error = Report(ref, 507, callback)) != 0) return error;
  return 0;
}

int16_t PrepareTypedValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value,
                          FieldErrorCallback callback) {
  int16_t result = NormalizeTypedValue(cursor, ref, value, callback);
  if (result == 0) {
    // Typed text was just read in the cursor's file's formats.
    if (value->holder == nullptr) value->holder = cursor->file;
    // Comes before validation so that the range and index tests see the text in the target file's
    // formats.
    XlatFieldValueForFile(value, cursor->isRequests, ref->definition.type,
                          ValueTargetFile(cursor, ref));
    result = ValidateFieldValue(cursor, ref, value, callback);
  }
  // Only a result of 1 reverts the field; codes such as 503 leave the typed value in place.
  if (result == 1) RevertField(cursor, ref);
  return result;
}

Boolean CheckValidationCalc(RecordCursor* cursor, FieldRef* ref) {
  Handle code = nullptr;
  int32_t size = GetFieldFormula(ref->holder, ref->fieldKey, ValidationCalculationKey, &code);
  if (size <= 0) {
    if (code != nullptr) DisposeHandle(code);
    // A field without a compiled calculation passes.
    return true;
  }
  // A copy, so that asking for a numeric result does not change the type in the caller's
  // reference.
  FieldRef work = *ref;
  work.definition.type = kNumberType;
  Handle resultData = NewHandle(0);
  FieldValue result;
  InitFieldValue(nullptr, resultData, 0, &result);
  Boolean more = false;
  EvaluateFormula(cursor, &work, &result, code, &more, false, false, false, false);
  // Read before the result and its data handle are disposed.
  bool holds = CalcResultIsTrue(&result);
  DisposeFieldValue(&result);
  DisposeHandle(resultData);
  DisposeHandle(code);
  return holds;
}
