// PerformReplace and its per-record procedures: the Replace dialog's choice written into the
// field of every record of the cursor's found set, one record at a time.
#include <cstring>

#include "content_drawing.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "field_editing.h"
#include "field_follow_ups.h"
#include "file_record.h"
#include "record_cursors.h"
#include "record_moves.h"
#include "related_lists.h"
#include "replace_options.h"
#include "script_engine.h"
#include "script_step.h"
#include "step_calc.h"
#include "step_data.h"
#include "stored_calcs.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kReplaceProgress = 283;
constexpr int16_t kRecordsNotModifiedAlert = 1561;
constexpr uint8_t kContainerType = 5;
constexpr int16_t kContainerTexts = 10;
constexpr int16_t kNothingText = 1;
constexpr int16_t kContainerDataText = 2;

typedef ErrorNumber (*ReplaceProc)(RecordCursor*, ReplaceContext*);

// ForEachRecord passes one data pointer, so the procedure and its context travel together.
struct ReplaceWalk {
  ReplaceProc proc;
  ReplaceContext* context;
};

int16_t ReplaceEach(void* data, RecordCursor* cursor) {
  auto* walk = static_cast<ReplaceWalk*>(data);
  return walk->proc(cursor, walk->context);
}

// The pointer holds only while the handle's block stays put; take it again after a call that can
// move memory, or lock the handle.
uint8_t* Block(Handle options) { return reinterpret_cast<uint8_t*>(*options); }

// Copied bytewise because a field of the block need not be aligned for a long.
int32_t Long(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The text shown for "^1": the container texts, else the value's first 255 characters.
void ContentsText(const FieldRef* field, const FieldValue* value, StringPtr text) {
  text[0] = 0;
  if (field->definition.type == kContainerType) {
    GetIndString(text, kContainerTexts, value->length == 0 ? kNothingText : kContainerDataText);
    return;
  }
  // A Pascal string holds at most 255 characters, so a value of 300 is cut to 255 and its length
  // still fits the first byte.
  const int32_t length = value->length > 255 ? 255 : value->length;
  if (length <= 0 || value->data == nullptr) return;
  text[0] = uint8_t(length);
  std::memcpy(text + 1, *value->data, size_t(length));
}

// The options of the running step, in memory order; nil when it stores none.
Handle StepOptions(FileRecord* file) {
  Handle block = nullptr;
  // The step's data belongs to the file that holds the running script, which can differ from the
  // file being replaced in.
  FileRecord* holder = ScriptEngine.scriptFile != nullptr ? ScriptEngine.scriptFile : file;
  if (!LoadStepData(holder, ScriptEngine.scriptKey, StepParams(&ScriptEngine.currentStep), &block))
    return nullptr;
  // A block too short for the fixed fields is released and treated as absent, so callers may read
  // those offsets without checking.
  if (GetHandleSize(block) < kReplaceOptionsSize) {
    DisposeHandle(block);
    return nullptr;
  }
  // Long and the direct byte copies read the block as it lies in memory, so the conversion has to
  // come before any of them.
  SwapSerialNumberBlock(block);
  return block;
}

// The stored calculation of the block as an in-memory CalcSpec; nil without one.
Handle OptionsCalcSpec(Handle options) {
  const int32_t n = Long(Block(options) + kReplaceCalcLengthAt);
  // The length comes from the block itself, so it is checked against the handle's real size before
  // that many bytes are copied.
  if (n <= 0 || kReplaceCalcAt + n > GetHandleSize(options)) return nullptr;
  Handle stored = nullptr;
  if (PtrToHand(Block(options) + kReplaceCalcAt, &stored, n) != 0 || stored == nullptr) return nullptr;
  Handle spec = UnpackCalcSpec(stored);
  // The packed copy is only input for the unpacking; the caller owns the returned spec.
  DisposeHandle(stored);
  return spec;
}

}  // namespace

// Writes the same value each time: PerformReplace read it once, before the walk, from the record
// of its cursor.
ErrorNumber ReplaceWithContents(RecordCursor* cursor, ReplaceContext* context) {
  return SetFieldValue(cursor, &context->field, &context->value, 0, nullptr);
}

// Writes the current serial and then advances it in the context, so the order of the walk decides
// which record gets which number.
ErrorNumber ReplaceWithSerial(RecordCursor* cursor, ReplaceContext* context) {
  const ErrorNumber error = SetFieldValue(cursor, &context->field, &context->value, 0, nullptr);
  // A record that could not be written still uses up its number.
  const int32_t increment = Long(Block(context->options) + kReplaceIncrementAt);
  IncrementTextSerial(context->value.text, increment);
  // The length is taken again from the text's length byte, because the advanced serial may be
  // longer than the one before.
  context->value.length = context->value.text[0];
  return error;
}

// Evaluates the calculation against the walked record, with a result handle made and released for
// each record, so nothing carries over to the next.
ErrorNumber ReplaceWithCalculation(RecordCursor* cursor, ReplaceContext* context) {
  Handle data = NewHandle(0);
  if (data == nullptr) return kOutOfMemory;
  FieldValue result;
  InitFieldValue(nullptr, data, 0, &result);
  EvaluateStepCalc(&result, &context->field, context->calcSpec, cursor);
  const ErrorNumber error = SetFieldValue(cursor, &context->field, &result, 0, nullptr);
  DisposeFieldValue(&result);
  DisposeHandle(data);
  return error;
}

// Reads the value, closes the field editor, obtains the options, picks a procedure, walks the
// records and enters the field again. The options come from the running step, the dialog or both;
// field itself is left unchanged.
void PerformReplace(RecordCursor* cursor, FieldRef* field) {
  if (cursor == nullptr || cursor->file == nullptr || field == nullptr) return;
  FileRecord* file = cursor->file;
  int32_t row = 1;
  int16_t object = -1, repetition = -1;
  // Noted while the field is still active, so that it can be entered again at the end; object
  // stays -1 when there is no field to return to.
  TargetFieldForRecordMove(file, 0, 0, 1, &row, &object, &repetition);
  FileRecord* editing = EditOwner;

  ReplaceContext context{};
  context.field = *field;
  context.field.layoutObject = nullptr;
  Handle valueData = NewHandle(0);
  if (valueData == nullptr) {
    ShowErrorAlert(kOutOfMemory);
    return;
  }
  InitFieldValue(nullptr, valueData, 0, &context.value);
  ErrorNumber error = GetFieldValue(cursor, &context.field, &context.value);
  if (error != 0) {
    DisposeFieldValue(&context.value);
    DisposeHandle(valueData);
    ShowErrorAlert(error);
    return;
  }
  // An editor that will not close ends the command before any options are loaded, so only the
  // value and its handle need releasing.
  if (editing != nullptr && !DeactivateFieldEditor(editing, 1)) {
    DisposeFieldValue(&context.value);
    DisposeHandle(valueData);
    return;
  }
  Str255 contents;
  ContentsText(&context.field, &context.value, contents);

  const bool running = ScriptEngine.running;
  const bool noDialog = running && (ScriptEngine.currentStep.options & kStepNoDialog);
  Handle options = running ? StepOptions(file) : nullptr;
  unsigned char fieldKey[256];
  std::memcpy(fieldKey, field->fieldKey, size_t(field->fieldKey[0]) + 1);
  // Declining the dialog counts as a cancel. Without a dialog the step's stored options are the
  // only source, and their absence makes the replace impossible.
  if (!noDialog && !ReplaceDialog(file, &options, fieldKey, contents, 0)) error = kCancelled;
  else if (options == nullptr) error = noDialog ? kReplaceNotPossible : kCancelled;

  ReplaceProc proc = nullptr;
  if (error == 0) {
    // Locked until the walk is over, because in the serial case the context's value points into
    // this block.
    HLock(options);
    context.options = options;
    uint8_t* block = Block(options);
    switch (block[kReplaceChoiceAt]) {
      case kReplaceWithContentsChoice:
        proc = ReplaceWithContents;
        break;
      case kReplaceWithSerialChoice: {
        SerialDefaults defaults;
        // A field without a serial entry option has no next value to update, so the flag is
        // cleared whatever the options say.
        if (!GetSerialDefaults(&context.field, &defaults)) block[kReplaceUpdateSerialAt] = 0;
        // Leaves proc nil, which becomes kReplaceNotPossible below.
        if (!defaults.serialAllowed) break;
        proc = ReplaceWithSerial;
        // Without a dialog the field's present entry options replace the stored numbers. After a
        // dialog the block already holds the values the user saw, and they stand even if this flag
        // is set.
        if (noDialog && block[kReplaceUseEntryOptionsAt]) {
          std::memcpy(block + kReplaceInitialValueAt, defaults.initialValue,
                      size_t(defaults.initialValue[0]) + 1);
          std::memcpy(block + kReplaceIncrementAt, &defaults.increment, sizeof defaults.increment);
        }
        // The value read from the record is given up here; its handle, valueData, is still
        // released at the end.
        DisposeFieldValue(&context.value);
        unsigned char* text = block + kReplaceInitialValueAt;
        // The value uses the block's own text, so each increment rewrites the initial value in
        // place.
        InitFieldValue(text, nullptr, text[0], &context.value);
        break;
      }
      case kReplaceWithCalculationChoice:
        context.calcSpec = OptionsCalcSpec(options);
        if (context.calcSpec != nullptr) proc = ReplaceWithCalculation;
        break;
      default:
        break;
    }
    if (proc == nullptr) error = kReplaceNotPossible;
  }

  if (proc != nullptr) {
    FlushRelatedLists(file);
    // Through the relationship the walk hands over the related records: the field is then
    // one of their own file.
    const bool related = context.field.relationshipId[0] != 0;
    if (related) {
      // Only the context's copy is changed; field keeps the relationship, which the walk and the
      // update of the next serial still use.
      context.field.relationshipId[0] = 0;
      context.field.base = context.field.holder;
    }
    ReplaceWalk walk{proc, &context};
    int32_t skipped = 0;
    const int16_t walked =
        ForEachRecord(file, cursor->listKey, related ? field->relationshipId : nullptr,
                      kReplaceProgress, kWalkCancellable, ReplaceEach, &walk, &skipped);
    // A negative result means the walk ran out of memory; otherwise the result is itself the error
    // number, 0 for success.
    error = walked < 0 ? kOutOfMemory : walked;
    if (skipped != 0) SetPendingNumberedAlert(skipped, kRecordsNotModifiedAlert);
    InvalidateRecordView(field->holder != nullptr ? field->holder : file, 0, 1);
    // The block's text is now the first unused serial: from 100 by 5 over three records, 100, 105
    // and 110 are written and 115 is stored. The choice is tested too, since the flag can be set
    // beside another choice.
    if (Block(options)[kReplaceChoiceAt] == kReplaceWithSerialChoice &&
        Block(options)[kReplaceUpdateSerialAt])
      StoreNextSerialValue(field, Block(options) + kReplaceInitialValueAt);
  }

  if (options != nullptr) HUnlock(options);
  // Comes after the walk and the invalidation, so the field is entered with its new contents.
  if (file->shownCursor != nullptr && object >= 0)
    GoToFieldInRecord(file->shownCursor, row, object, repetition);
  DisposeFieldValue(&context.value);
  DisposeHandle(valueData);
  // The spec was unpacked for this run and belongs to the context; the procedures only borrow it.
  if (context.calcSpec != nullptr) DisposeCalcSpec(context.calcSpec);
  if (options != nullptr) DisposeHandle(options);
  ShowErrorAlert(error);
}

// Acts only while a field of this file's window is being edited in Browse mode; otherwise it does
// nothing.
void ReplaceCommand(FileRecord* file) {
  if (file == nullptr || file->mode != kBrowseMode) return;
  if (EditOwner != file || EditKind != kEditKindField || Edit.cursor == nullptr) return;
  // The window's found set, also when the field is edited in a portal row.
  RecordCursor* cursor = file->shownCursor != nullptr ? file->shownCursor : Edit.cursor;
  // A copy, because PerformReplace closes the editor that Edit describes and still needs the field
  // afterwards.
  FieldRef field = Edit.field;
  PerformReplace(cursor, &field);
}
