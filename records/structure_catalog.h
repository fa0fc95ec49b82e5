// The structure catalog: which fields a file has, their keys, names and definitions, and the
// keys by which one file names a field (through a relationship, with a repetition).
//
// Catalog tree under the root of a file's definitions store: {3}{1} + folded name -> field
// key (the name index); {3}{5} + field key -> the field's level (record {1}: its name as
// typed). Definitions themselves are held by the storage engine (FD_GetFieldDefinition).
// Readers never fail: a missing record reads as the documented default.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

// A field's definition as the storage engine hands it over (12 bytes, machine order).
struct FieldDefinition {
  uint8_t kind;  // 1 stored data, 2 stored calculation, 3 summary, 4 unstored calculation, 5 global
  uint8_t type;  // data or result type: 1 text, 2 number, 3 date, 4 time, 5 container
  uint8_t indexState;     // bit 0 indexed; bit 1 indexing may not be turned on automatically
  uint8_t indexLanguage;  // a country code of the language table
  uint8_t codeSet;        // set from the index language when the definition is stored
  uint8_t access;         // 0 none, 1 access, 2 read-only
  uint16_t entryOptions;
  uint16_t validation;
  int16_t repetitions;  // meaningful with entry bit kEntryRepeating
};
static_assert(sizeof(FieldDefinition) == 12, "FieldDefinition is exchanged as 12 bytes");

constexpr uint8_t kFieldKindStored = 1;
constexpr uint8_t kFieldKindStoredCalculation = 2;
constexpr uint8_t kFieldKindSummary = 3;
constexpr uint8_t kFieldKindUnstoredCalculation = 4;
constexpr uint8_t kFieldKindGlobal = 5;

constexpr uint16_t kEntryRepeating = 0x0200;

// Field names are 1 to 60 characters, compared folded.
constexpr int kMaxFieldNameLength = 60;

// Field reference keys. A key has a relationship part when its third byte is 0 and it is
// longer than 2 bytes. Repetition suffix: none for 1, one byte for 2..127, two bytes for 128
// and above. An empty field key with a repetition above 1 gives the suffix bytes alone.
void MakeFieldRefKey(ConstStr255Param relationshipId, ConstStr255Param fieldKey, int16_t repetition,
                     StringPtr key);
// The parts of a field reference key; repetition 1 when the key has no suffix, relationship id
// empty when it has no relationship part. A damaged key gives whatever parts fit inside it.
void SplitFieldRefKey(ConstStr255Param key, StringPtr relationshipId, StringPtr fieldKey,
                      int16_t* repetition);
// Appends the repetition suffix to a plain key (its second byte follows the new length).
void AppendRepetition(StringPtr key, int16_t repetition);
// Cuts a plain key back to its field key; the repetition the cut bytes named (1 for none).
void SplitRepetition(StringPtr key, int16_t* repetition);
Boolean HasRelationshipPart(ConstStr255Param key);

// False for a name over 60 characters; otherwise folds it in place and is true when it is
// not empty.
Boolean NormaliseFieldName(StringPtr name);
// Trailing spaces are stripped in place; true when what is left is not empty, holds no "::"
// and reads in a formula as exactly one field name.
Boolean IsFormulaSafeFieldName(FileRecord* file, StringPtr name);
// The name index of a store: the field key of a folded name; the kind-0 key {2, 1, 0} and
// false when the name is not there.
Boolean LookupFieldNameKey(FileNumber store, ConstStr255Param foldedName, StringPtr fieldKey);
// Finds a field by the name the user typed (folded in place; "relationship::field" names a
// field of a related file). False when the name, the relationship or the related file is not
// found (related file then nil); relationshipId is empty for a plain name.
Boolean FindFieldByName(FileRecord* file, StringPtr name, FileRecord** relatedFile,
                        StringPtr relationshipId, StringPtr fieldKey);
// The field's name as typed. Empty key: empty name, false. No file: "<File Missing>", false.
// Unknown field: "<Field Missing>", false.
Boolean GetFieldName(FileRecord* file, ConstStr255Param fieldKey, StringPtr name);
// The field's name, or for a related field the relationship name, "::" and the field name
// (only the relationship name when both together would reach 254 characters). False (with
// "<Field Missing>", or "<File Missing>::<unknown>") when a part is missing.
Boolean FieldDisplayName(FileRecord* file, ConstStr255Param relationshipId,
                         ConstStr255Param fieldKey, StringPtr text);
// As FieldDisplayName for a whole reference key, with "-" and the repetition above 1.
Boolean FieldDisplayNameWithRepetition(FileRecord* file, ConstStr255Param refKey, StringPtr text);
struct FieldRef;
// The name of the field a reference names, in the file holding it; "<unknown>" and false when
// it names no field, an empty name and false for the record-level key.
Boolean GetFieldRefName(const FieldRef* ref, StringPtr name);
// The same reference, or the same holding file, field key and repetition.
Boolean SameFieldRef(const FieldRef* a, const FieldRef* b);

// The field's definition (a repetition suffix on the key is ignored). A missing field reads
// as zeroed with the file's index language and code set, access 1 and one repetition, and
// gives false.
Boolean ReadFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                            FieldDefinition* definition);
// Stores the definition with its code set taken from its index language; false when the
// engine refused it.
Boolean StoreFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                             FieldDefinition* definition);
struct EntryOptions;
// Stores a definition with its entry options after trimming the option bits its kind and
// type cannot carry (options nil: the record is left as it is; kinds without options lose
// it). A changed repeating bit or repetition count sets the field's repetitions-changed
// change flag. False when the engine refused the definition.
Boolean WriteFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                             FieldDefinition* definition, EntryOptions* options);
void GetFieldKindAndType(FileRecord* file, ConstStr255Param fieldKey, uint8_t* kind, uint8_t* type);
// Repetitions of a repeating field, else 1.
int16_t GetFieldRepetitions(FileRecord* file, ConstStr255Param fieldKey);

// A formula text record (kind 5 or 25) as display text: when *text already holds a text, its
// size; else the stored text is read into *text (made when nil) and shown with the file's
// current names and separators, at most maximum bytes. The regeneration has one display form,
// so the two display flags change nothing. The size, 0 when there is no text. Built with the
// formula compiler (the record layer's native tests link a fake).
int32_t GetFieldFormulaText(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param textKind,
                            Handle* text, Boolean firstDisplayFlag, Boolean secondDisplayFlag,
                            int32_t maximum);
// A calculation's or auto-enter calculation's formula (kind 5) shown whole in a new handle;
// false and nil when the field has none.
Boolean GetFieldFormulaText(FileRecord* file, ConstStr255Param fieldKey, Handle* text);

// Option records of a field, below its level {3}{5} + field key: read from the file's
// found-set store, written to its definitions store. Readers never fail: a missing record
// reads as its default.
struct EntryOptions {
  uint8_t autoValue;         // under entry bit 0x0001: 0 creation date ... 5 modifier name
  uint8_t validationType;    // the data type validation by type demands (2, 3, 4)
  uint16_t serialIncrement;  // stored big-endian
  unsigned char valueListId[6];
  unsigned char reserved[8];
};
static_assert(sizeof(EntryOptions) == 18, "EntryOptions is stored as 18 bytes");

struct SummaryOptions {
  uint8_t kind;  // 1 total, 2 average, 3 count, 4 minimum, 5 maximum, 6 deviation, 7 fraction
  uint8_t option;
  unsigned char summarisedField[16];  // Str15
  unsigned char secondField[16];      // Str15: the weight field or the field sorted by
};
static_assert(sizeof(SummaryOptions) == 34, "SummaryOptions is read as 34 bytes");

constexpr int kLookupDefinitionLength = 13;
constexpr int kValidationRangeLength = 129;

// Default: all zero except validation type 2 and increment 1.
Boolean GetFieldEntryOptions(FileRecord* file, ConstStr255Param fieldKey, EntryOptions* options);
// lookup: 13 bytes of choice bits, field key and relationship id; default all zero.
Boolean GetFieldLookup(FileRecord* file, ConstStr255Param fieldKey, StringPtr lookup);
// The text a lookup copies when it finds no match; empty by default.
Boolean GetFieldLookupValue(FileRecord* file, ConstStr255Param fieldKey, StringPtr text);
void GetAutoEnterData(FileRecord* file, ConstStr255Param fieldKey, StringPtr text);
// "1" when missing.
void GetSerialNextValue(FileRecord* file, ConstStr255Param fieldKey, StringPtr text);
// range: 129 bytes, the lower bound (Str63) at 1, the upper (Str63) at 65; default both empty.
Boolean GetFieldValidation(FileRecord* file, ConstStr255Param fieldKey, StringPtr range);
void GetValidationMessage(FileRecord* file, ConstStr255Param fieldKey, StringPtr text);
// The missing tail of a short record reads as zeros; defaultsOnly (or no record): all zero
// with kind 1. True when the record was read.
Boolean GetSummaryOptions(FileRecord* file, ConstStr255Param fieldKey, Boolean defaultsOnly,
                          SummaryOptions* options);
// A formula record (compiled {6} or {26}, or any other record kind) into *handle (made when
// nil, sized to fit); its size, 0 when there is none.
int32_t GetFieldFormula(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey,
                        Handle* handle);

// Writers. False when the record could not be written (no such field, read-only store).
Boolean PutFieldLookup(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param lookup);
Boolean PutSummaryOptions(FileRecord* file, ConstStr255Param fieldKey,
                          const SummaryOptions* options);
// An empty text is stored as "1".
Boolean PutSerialNextValue(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param text);
// A text record of any kind (lookup value, auto-enter data, validation message).
Boolean PutFieldText(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey,
                     ConstStr255Param text);
Boolean PutFieldValidation(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param range);
// A range before it is stored: bounds in the wrong order by the field's sort key are swapped,
// unless the upper one sorts like an empty text; when either bound is empty both are cleared.
// Built with the sort keys.
void OrderValidationRange(FileRecord* file, ConstStr255Param fieldKey, StringPtr range);
Boolean PutFieldEntryOptions(FileRecord* file, ConstStr255Param fieldKey,
                             const EntryOptions* options);
// Formula text and compiled code under their two kinds; a nil handle leaves that record.
Boolean PutFieldFormula(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param textKind,
                        ConstStr255Param codeKind, Handle text, Handle code);
void DeleteFieldRecord(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey);

// A field's change counts; missing: structural count 0, count -1.
void ReadChangeCounts(FileRecord* file, ConstStr255Param fieldKey, int16_t* structuralCount,
                      int16_t* count);
// Adds 1 to the change count, and to the structural count when structural is set; false when
// the field has no level to write to.
Boolean BumpChangeCounts(FileRecord* file, ConstStr255Param fieldKey, Boolean structural);
