// Update Link: the OLE link of the container field being edited.
#include "edit_session.h"
#include "field_steps.h"
#include "ole_link_services.h"
#include "script_engine.h"
#include "script_step.h"
#include "tb_memory.h"

namespace {

constexpr Size kObjectRecordSize = 8;
constexpr int kIsLinkOffset = 6, kCanUpdateOffset = 7;
constexpr ErrorNumber kNoObjectRecord = -1, kLinkNotUpdated = 3;

}  // namespace

ErrorNumber UpdateLinkStep(FileRecord* file) {
  ErrorNumber result = kNoError;
  if (ScriptEngine.currentStep.options & kStepTargetField) result = GoToFieldStep(file);
  const bool objectShown = EditOwner != nullptr && EditKind == kEditKindField &&
                           EditActivity != kEditNone && (Edit.flags & kEditOleLoaded) &&
                           !(Edit.flags & kEditReadOnly);
  if (!objectShown) return result;
  Handle record = nullptr;
  if (!OleObjectRefCon(Edit.oleObject, &record) || record == nullptr) return kNoObjectRecord;
  // A record shorter than its fields says nothing of a link.
  if (GetHandleSize(record) < kObjectRecordSize) return result;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*record);
  if (bytes[kIsLinkOffset] && bytes[kCanUpdateOffset] && !UpdateOleLink(Edit.oleObject))
    return kLinkNotUpdated;
  return result;
}
