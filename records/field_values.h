// Field values: a FieldRef names a field as seen from a file (through a relationship, with a
// repetition), a FieldValue carries a value between a field and its caller, GetFieldValue
// and SetFieldValue read and write it for a cursor's current record or request.
//
// Stored forms, as entries of the record's level under the field's storage key (the field key,
// with the repetition suffix from repetition 2 on): a value of 1 to 255 bytes without style is
// one length-prefixed record (short); a longer or styled value is a big record (long), with
// its style runs beside it under storage key + word key 0xFF00, its paragraph style under
// storage key + 0xFF01 and the two mask bytes under storage key + 0xFF00 + {0}. An empty
// value has no entry.
#pragma once

#include <cstdint>

#include "file_record.h"
#include "structure_catalog.h"
#include "tb_types.h"

struct RecordCursor;

constexpr int kMaxFieldKeyLength = 5;
// Style mask bits: low byte font, style, size, colour; the high byte paragraph attributes.
constexpr uint16_t kStyleRunMask = 0x000F;
constexpr uint16_t kParagraphMask = 0xFF00;
constexpr uint16_t kEntryProhibitModification = 0x0100;
constexpr uint16_t kCalculationOptionBit = 0x0020;

struct FieldRef {
  FileRecord* holder;  // the file that holds the field, after following the relationship
  FileRecord* base;    // the file the reference is relative to
  unsigned char relationshipId[6];
  unsigned char fieldKey[kMaxFieldKeyLength + 1];
  int16_t repetition;  // 1-based
  FieldDefinition definition;
  void* layoutObject;  // the layout object the reference was made from, or nil
};

struct FieldValue {
  FileRecord* holder;   // whose formats and font numbers the value is in
  unsigned char* text;  // the caller's Str255, or nil
  Handle data;          // for values of any length, or nil
  int32_t length;
  uint16_t kind;        // carried and copied, never read here
  Handle styleRuns;     // run count (16-bit) and 20-byte runs, or nil
  uint16_t styleMask;
  Handle paraStyle;     // paragraph style scrap, or nil
  FileRecord* fontsOf;  // font numbering of the runs; nil = the system's
  uint8_t exactSize;    // 1: data is set to the value's exact size; 0: only grown
  uint8_t runsInMemoryOrder;
  uint8_t paraInMemoryOrder;
};

// Called as callback(field, var error) when a check of a typed value fails: 0 accepts, 1
// reverts the field, anything else stops the write with that error.
typedef void (*FieldErrorCallback)(const FieldRef* field, int16_t* error);

// True when the field exists and the repetition is within its maximum.
Boolean FieldRefFromKey(FileRecord* base, const unsigned char* fieldRefKey, FieldRef* ref);
// key: a field key, optionally with a repetition suffix.
Boolean FieldRefFromParts(FileRecord* base, const unsigned char* relationshipId,
                          const unsigned char* key, FieldRef* ref);
// False (nothing set) above the field's maximum or below 1.
Boolean SetFieldRefRepetition(FieldRef* ref, int16_t repetition);
// The entry key of the field's value in a record or request level.
void FieldStorageKey(const FieldRef* ref, const RecordCursor* cursor, unsigned char* key);

// text or data may be nil; a given text with length 0 is emptied.
void InitFieldValue(unsigned char* text, Handle data, int32_t length, FieldValue* value);
// Frees the style handles; text and data belong to the caller.
void DisposeFieldValue(FieldValue* value);
void CopyFieldValue(const FieldValue* source, FieldValue* destination);

// 0; 202 no access; 101 no record (or related record); 2 no stack for a calculation or no
// cursor; -1 a damaged stored value or a calculation without formula; errors of the hook.
int16_t GetFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value);
// 0; 200 the record may not be modified; 201 the field may not be; 101 no record; 301 record
// in use; 2 out of memory; 1 reverted by the callback; errors of the hook and the checks. A
// failed write leaves the stored value as it was.
int16_t SetFieldValue(RecordCursor* cursor, FieldRef* ref, FieldValue* value, Boolean asTyped,
                      FieldErrorCallback callback);
// A text stored at key of level (a short record, or a big record with its style entries),
// outside any record: the texts of layout objects. Reading makes file the value's holder and
// gives false, with an empty value, when there is none or it cannot be read; the caller
// disposes the value (DisposeFieldValue). Writing replaces what was there (an empty value
// deletes it); false when it could not be written.
Boolean ReadStoredTextValue(FileRecord* file, FileNumber level, const unsigned char* key,
                            FieldValue* value);
Boolean WriteStoredTextValue(FileRecord* file, FileNumber level, const unsigned char* key,
                             const FieldValue* value);
void SetFieldValueHook(RecordCursor* cursor, Boolean isRead, FieldValueHook hook);
// The cursor the field is read or written on: the given one, or for a field of another file
// a new cursor the caller closes. 0, 2 (no free cursor), 103, 101.
int16_t CursorForField(RecordCursor* cursor, const FieldRef* ref, RecordCursor** fieldCursor);
// Makes target the value's holder; number, date and time text is converted when the two
// files' formats differ. A value whose holder is nil is taken to be in the target's already.
// Text over 255 bytes is kept as it is.
void XlatFieldValueForFile(FieldValue* value, Boolean asFindRequest, uint8_t dataType,
                           FileRecord* target);
// The file whose conventions a value written through ref takes: the file that stores it (a
// related field's own file), but a find request's criteria stay in the request's file, whose
// find translates them for related fields itself.
FileRecord* ValueTargetFile(const RecordCursor* cursor, const FieldRef* ref);
// A summary field's value for the layout part partIndex (-1: the part of the reference's
// layout object) in drawing mode mode (0 normal); through the one seam of computed results.
int16_t GetSummaryValue(RecordCursor* cursor, FieldRef* ref, int16_t partIndex, int16_t mode,
                        FieldValue* value);
