// Value lists: a file's named lists of values, either its own custom values (a text of
// lines) or the distinct values of a field's index. A `ValueListIterator` walks the items
// of one list, with the extra entries "Other..." and "Edit..." after them, for pop-ups,
// check boxes, validation and sorting in the order of a value list.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "field_values.h"
#include "file_record.h"
#include "index_walker.h"
#include "tb_types.h"

// The stored definition (part "VDEF"): exactly 40 bytes; flags big-endian in the file.
struct ValueListDefinition {
  uint16_t flags;                // kValuesFromField, kShowSecondField, kWalkFirstField
  unsigned char firstField[16];  // FieldRefKey whose index gives the values; empty: custom
  unsigned char secondField[16];
  unsigned char fileReference[6];  // item key of the file holding the fields; empty: this one
};
static_assert(sizeof(ValueListDefinition) == 40, "a value-list definition is 40 bytes");

constexpr uint16_t kValuesFromField = 0x0001;
constexpr uint16_t kShowSecondField = 0x0002;
constexpr uint16_t kWalkFirstField = 0x0004;  // set in memory only

// Errors of opening an iterator (texts through ValueListErrorText).
constexpr ErrorNumber kValueListFileMissing = 100;
constexpr ErrorNumber kValueListFieldMissing = 102;
constexpr ErrorNumber kValueListIndexMissing = 3153;
constexpr ErrorNumber kValueListMissing = 3154;
constexpr ErrorNumber kValueListNoCursor = -1;

constexpr int32_t kValueTextEnd = 2147483647;  // textPosition after the last line

struct ValueListIteratorRecord {
  ValueListDefinition definition;  // flags in memory order
  uint8_t offerOther;
  uint8_t offerEdit;  // never for a list from a field
  uint8_t onOther;
  uint8_t onEdit;
  uint8_t pastEnd;
  Handle valuesText;     // custom values: the "LIST" text
  int32_t textPosition;  // byte offset of the next line; 0 before the first
  int32_t lineStart;     // where the line last returned starts (-1: none yet)
  FieldRef firstFieldRef;
  FieldRef secondFieldRef;
  IndexWalker walker;
  RecordCursor* cursor;  // lists from a field: on the field file, for a second field's values
  FileRecord* listFile;
  FileRecord* targetFile;
  uint8_t targetType;
  FileRecord* entryFile;
  unsigned char targetFieldKey[16];
  uint8_t valueFormatsInUse;
  unsigned char currentValueKey[64];  // the index value stood on (lists from a field)
  unsigned char currentEntry[64];     // its entry: the value as written
  unsigned char currentRecordKey[8];  // the first record posted under the entry
  Handle block;
};
typedef ValueListIteratorRecord* ValueListIterator;

// The result of the last OpenValueListIterator (0 success).
extern ErrorNumber ValueListLastError;

void SwapValueListFlags(ValueListDefinition* definition);
// Part "VDEF", flags in memory order; false when missing or not exactly 40 bytes, or when
// a field key's length byte does not fit its 16 bytes or the reference key its 6.
Boolean ReadValueListDefinition(FileRecord* file, const unsigned char* itemKey, Boolean lockClass,
                                ValueListDefinition* definition);
// Part "LIST" into a new handle (the caller's); false and nil when missing.
Boolean ReadValueListValues(FileRecord* file, const unsigned char* itemKey, Boolean lockClass,
                            Handle* values);
// The file that holds the list's fields: the defining file, or the open file its stored
// reference names. False when it cannot be found among the open files.
Boolean OpenValueListFieldFile(const ValueListDefinition* definition, Boolean quiet,
                               Boolean forgetLocated, FileRecord* definingFile,
                               FileRecord** fieldFile);

// On success the iterator stands before its first item; on failure it is nil and the error
// (also in ValueListLastError) is one of the kValueList* numbers or 2 (memory).
ErrorNumber OpenValueListIterator(FileRecord* listFile, FileRecord* entryFile,
                                  const unsigned char* itemKey, ValueListIterator* iterator,
                                  const FieldRef* targetField, Boolean offerOther,
                                  Boolean offerEdit, Boolean valueFormatsInUse);
// Moves by count items (negative backwards, 0 the current one again) and gives the item
// there; false when the move ran off the items and the extra entries. Outputs may be nil.
// Texts are converted into the entry file's formats as values of the target field's type;
// with a second field shown, value is the first field's text and display adds two spaces
// and the second field's text of the same record (the same repetition where it has one).
Boolean StepValueListIterator(ValueListIterator iterator, int32_t count, StringPtr value,
                              StringPtr key, StringPtr display, Boolean* isOther,
                              Boolean* isEdit);
void RewindValueListIterator(ValueListIterator iterator);
void ValueListIteratorToEnd(ValueListIterator iterator);
void CloseValueListIterator(ValueListIterator* iterator);
Boolean IsFieldValueList(ValueListIterator iterator);
Boolean ValueListFromIndex(ValueListIterator iterator);
Boolean ValueListWalksSecondField(ValueListIterator iterator);
// text becomes its key as StepValueListIterator gives keys (the index's fold: capitals
// without accents), so that typed text can be matched against the items.
void ValueListSortKey(ValueListIterator iterator, StringPtr text);
// The text of an error of OpenValueListIterator; empty for any other number.
void ValueListErrorText(ErrorNumber code, StringPtr text);
// Define Fields' description of a value list: the template ("^0" the field, "^1" the
// file), and for custom values the values (a handle the caller disposes of).
Handle DescribeValueList(FileRecord* file, const unsigned char* itemKey, StringPtr templateText,
                         StringPtr fieldName, StringPtr fileName);
Boolean ValueListUsesField(FileRecord* file, const unsigned char* itemKey);
void InitValueLists();
// The value-list editor on a custom list (dialog 5019) of the file, under the class lock
// (calc/value_list_edit_dialog.cpp, Windows build).
void EditValueListDialog(FileRecord* file, const unsigned char* itemKey);
