// Records > Replace: one value written into a field of every record of a found set. The
// options block is what the Replace dialog chooses and what a Replace script step stores
// (big-endian there); the per-record procedures run under ForEachRecord.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "field_values.h"
#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

// The ReplaceOptions block, 270 + n bytes: the calculation starts at 268 and two bytes
// follow it. Only the increment and the calculation length change with the byte order.
constexpr int kReplaceReservedAt = 0;
constexpr int kReplaceChoiceAt = 1;
constexpr int kReplaceUpdateSerialAt = 2;
constexpr int kReplaceUseEntryOptionsAt = 3;
constexpr int kReplaceIncrementAt = 4;
constexpr int kReplaceCalcLengthAt = 8;
constexpr int kReplaceInitialValueAt = 12;
constexpr int kReplaceCalcAt = 268;
constexpr int32_t kReplaceOptionsSize = 270;

constexpr uint8_t kReplaceWithContentsChoice = 0;
constexpr uint8_t kReplaceWithSerialChoice = 1;
constexpr uint8_t kReplaceWithCalculationChoice = 2;

constexpr ErrorNumber kReplaceNotPossible = 406;

struct SerialDefaults {
  uint8_t serialAllowed;
  int32_t increment;
  Str255 initialValue;
};

// Handed to each per-record procedure. For serial numbers value.text is the initial value
// inside the locked options block, so each increment changes what the next record gets.
struct ReplaceContext {
  FieldRef field;
  FieldValue value;
  Handle options;
  Handle calcSpec;  // the in-memory CalcSpec, or nil
};

// Converts the increment and the calculation length between stored and memory order, in
// place; its own inverse. Nothing for nil or a block shorter than its fixed part.
void SwapSerialNumberBlock(Handle block);

// Fills defaults for the field (increment 1, initial value "1" unless the field's serial
// option says otherwise). True when the field has an auto-enter serial option, or when no
// field is named.
Boolean GetSerialDefaults(const FieldRef* field, SerialDefaults* defaults);

// The field's next serial value set with file command 42 (its host for a shared file).
void StoreNextSerialValue(const FieldRef* field, ConstStr255Param text);

// Dialog 1500 on options (nil: none yet). On the first button the choices are written back
// (the handle made when missing) and the result is true; Cancel leaves options as they were.
Boolean ReplaceDialog(FileRecord* file, Handle* options, const unsigned char* fieldRef,
                      const unsigned char* contents, Boolean scriptMode);

// The per-record procedures: the write's result (a serial is used up even when it fails).
ErrorNumber ReplaceWithContents(RecordCursor* cursor, ReplaceContext* context);
ErrorNumber ReplaceWithSerial(RecordCursor* cursor, ReplaceContext* context);
ErrorNumber ReplaceWithCalculation(RecordCursor* cursor, ReplaceContext* context);

// The Replace command on the field for the found set of the cursor; reports its own errors.
void PerformReplace(RecordCursor* cursor, FieldRef* field);
// Records > Replace in the file's window: the field being edited, else nothing.
void ReplaceCommand(FileRecord* file);
