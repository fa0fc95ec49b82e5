// Field values: a FieldRef names a field as seen from a file (through a relationship, with a
// repetition), a FieldValue carries a value between a field and its caller, and
// GetFieldValue reads a field of a cursor's current record (evaluating calculations,
// asking summaries, serving globals).
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "structure_catalog.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

struct FieldRef {
  FileRecord* holder;         // the file that holds the field, after the relationship
  FileRecord* base;           // the file the reference is relative to
  uint8_t relationshipId[6];  // at most 5 characters; empty for a field of the base file
  uint8_t fieldKey[6];        // at most 5 characters
  int16_t repetition;         // 1-based
  FieldDefinition definition;
  void* layoutObject;  // the copied layout object the reference was made from, or nil
};

struct FieldValue {
  FileRecord* holder;  // the file whose formats the value is in; set by every read
  StringPtr text;      // the caller's Str255 buffer, or nil
  Handle data;         // for values of any length, or nil
  int32_t length;
  uint16_t kind;
  Handle styleRuns;
  uint16_t styleMask;
  Handle paraStyle;
  FileRecord* fontsOf;
  uint8_t exactSize;  // 1: data is set to exactly the value's size
  uint8_t runsInMemoryOrder;
  uint8_t paraInMemoryOrder;
};

// Splits the key into relationship id, field key and repetition and resolves them; true when
// the field exists and the repetition is within its maximum.
Boolean FieldRefFromKey(FileRecord* base, ConstStr255Param key, FieldRef* ref);
// Sets the repetition when it is not above the maximum; false otherwise.
Boolean SetFieldRefRepetition(FieldRef* ref, int16_t repetition);

void InitFieldValue(StringPtr text, Handle data, int32_t length, FieldValue* value);
// Frees the style handles; text and data belong to the caller.
void DisposeFieldValue(FieldValue* value);

// The field's value for the cursor's current record. 202 without access, 101 without a
// related record, 2 when too little stack is left to evaluate a calculation.
ErrorNumber GetFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value);
// A summary field's value; partIndex -1 for the part of the reference's layout object.
ErrorNumber GetSummaryValue(RecordCursor* cursor, FieldRef* ref, int16_t partIndex, int16_t mode,
                            FieldValue* value);
