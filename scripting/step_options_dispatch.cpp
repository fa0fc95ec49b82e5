// SpecifyStepOptions: the option dialog of a step by its code, on the locked step record;
// a file the dialog chose becomes the step's stored file reference. Also the calculations
// of Set Field and Paste Result and the Replace step's options.
#include <cstring>

#include "dial_phone_step.h"
#include "field_option_dialogs.h"
#include "field_values.h"
#include "file_references.h"
#include "pending_services.h"
#include "step_dialogs_by_code.h"
#include "step_field_dialog.h"
#include "step_option_dialogs.h"
#include "tb_memory.h"

namespace {

// Opens the dialog that belongs to a step's code and writes the results back into the step record.
// A stored file reference is first resolved into step->file, the dialog then works directly on the
// fields of the record, and a newly chosen file is turned into a reference key again. The record
// stays locked throughout because the dialogs receive pointers into it. A step whose code has no
// case here opens nothing.
constexpr int16_t kSendMessage = 57, kPasteLiteral = 61, kPause = 62, kSendMail = 63, kSendDde = 64,
                  kDialPhone = 65, kIf = 68, kExitLoopIf = 72, kSetField = 76, kPasteResult = 77,
                  kInsertObject = 78, kShowMessage = 87, kComment = 89, kReplace = 91;
constexpr int16_t kFieldCalcMode = 1, kConditionMode = 2;
constexpr uint8_t kTextResult = 1;
constexpr Size kDialBlockSize = 274;

// A dial block as its dialog expects it: 274 bytes, a new one cleared.
bool EnsureDialBlock(Handle* data) {
  if (*data == nullptr) {
    *data = NewHandleClear(kDialBlockSize);
    return *data != nullptr;
  }
  const Size old = GetHandleSize(*data);
  // Longer blocks are kept whole. A shorter one grows and has only its new part cleared: from 200
  // bytes, the last 74. If it cannot grow, the caller opens no dialog.
  if (old >= kDialBlockSize) return true;
  if (SetHandleSize(*data, kDialBlockSize) != 0) return false;
  std::memset(**data + old, 0, size_t(kDialBlockSize - old));
  return true;
}

}  // namespace

void StoreStepFileReference(ScriptStep* step, FileRecord* file) {
  unsigned char key[8] = {0};
  std::memcpy(key, step->secondArea, sizeof step->secondArea);
  // The old key goes in with the call, but a length beyond the area cannot be a key and counts as
  // none.
  if (key[0] > kSecondAreaMax) key[0] = 0;
  if (step->file.name[0] == 0 || !StoreFileReference(file, step->file, key)) key[0] = 0;
  // A key longer than the area would name another reference once cut: none is kept.
  if (key[0] > kSecondAreaMax) key[0] = 0;
  std::memset(step->secondArea, 0, sizeof step->secondArea);
  std::memcpy(step->secondArea, key, size_t(key[0]) + 1);
  // The bit and the key agree: no key, no bit. That covers a step without a file name and a
  // reference that could not be stored.
  step->options = key[0] != 0 ? step->options | kStepStoredFile : step->options & ~kStepStoredFile;
}

void EditStepFieldCalc(ScriptStep* step, FileRecord* file) {
  uint8_t type = kTextResult;
  FieldRef target{};
  // The result type follows the target field; without one, or when its key no longer resolves, it
  // stays text.
  if ((step->options & kStepTargetField) && FieldRefFromKey(file, step->firstArea, &target))
    type = target.definition.type;
  EditCalcSpec(file, &step->data, kFieldCalcMode, type);
}

void ReplaceStepOptions(ScriptStep* step, FileRecord* file) {
  // Without the target bit the first area may hold something other than a field key, so it is
  // emptied before the dialog gets it.
  if (!(step->options & kStepTargetField)) std::memset(step->firstArea, 0, sizeof step->firstArea);
  FieldRef target{};
  if (step->firstArea[0] != 0) FieldRefFromKey(file, step->firstArea, &target);
  const unsigned char noContents[1] = {0};
  // The dialog works on the swapped form of the block, and the same call turns it back. The second
  // test of step->data is needed because the dialog can put a block there itself.
  if (step->data != nullptr) SwapSerialNumberBlock(step->data);
  ReplaceDialog(file, &step->data, step->firstArea, noContents, true);
  if (step->data != nullptr) SwapSerialNumberBlock(step->data);
}

void SpecifyStepOptions(Handle stepHandle, FileRecord* file, const unsigned char*,
                        WindowRecord* window) {
  if (stepHandle == nullptr || GetHandleSize(stepHandle) < Size(sizeof(ScriptStep))) return;
  const SignedByte state = HGetState(stepHandle);
  HLock(stepHandle);
  ScriptStep* step = reinterpret_cast<ScriptStep*>(*stepHandle);
  // If the reference no longer resolves, a cleared record opens the dialog without a file instead
  // of with an old one.
  if (step->options & kStepStoredFile) {
    if (!ResolveFileReference(file, kFileReferenceClass, step->secondArea, step->file,
                              (step->options & kStepOutputFile) != 0,
                              (step->options & kStepFindExistingFile) != 0))
      std::memset(&step->file, 0, sizeof step->file);
  }
  Boolean choseFile = false;
  switch (step->code) {
    case kSendMessage:
      choseFile = SpecifySendMessage(&step->data, &step->file, file);
      break;
    case kPasteLiteral:
    case kComment:
      SpecifyStepText(&step->data);
      break;
    case kPause:
      PauseOptions(&step->data, file);
      break;
    case kSendMail:
      choseFile = SendMailOptions(&step->file, &step->data, file);
      break;
    case kSendDde:
      choseFile = DDEExecuteOptions(&step->file, &step->data, file);
      break;
    case kDialPhone: {
      ErrorNumber error = kNoError;
      if (EnsureDialBlock(&step->data)) SpecifyDialPhone(&error, step->data, file);
      break;
    }
    case kIf:
    case kExitLoopIf:
      EditCalcSpec(file, &step->data, kConditionMode, kTextResult);
      break;
    case kSetField:
    case kPasteResult:
      EditStepFieldCalc(step, file);
      break;
    case kInsertObject:
      choseFile = InsertObjectOptions(&step->file, &step->data, file, window);
      break;
    case kShowMessage:
      SpecifyShowMessage(&step->data);
      break;
    case kReplace:
      ReplaceStepOptions(step, file);
      break;
    default:
      break;
  }
  if (choseFile) StoreStepFileReference(step, file);
  // A block the dialog made is the step's stored data from now on.
  if (step->data != nullptr) step->options |= kStepHasData;
  // Puts back the lock state found on entry, so a caller that had locked the handle keeps its
  // lock.
  HSetState(stepHandle, state);
}
