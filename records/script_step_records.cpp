// Script steps as stored records: a length-prefixed value of at most 28 bytes with the
// option bits at byte 2, keyed by the step's number as a big-endian word key.
#include <cstring>

#include "engine_record_layer.h"
#include "file_paths.h"
#include "file_references.h"
#include "script_step.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"

namespace {

void StoredStepKey(const unsigned char* memoryKey, unsigned char* stored) {
  stored[0] = 3;
  stored[1] = 2;
  uint16_t number;
  std::memcpy(&number, memoryKey + 2, 2);
  stored[2] = uint8_t(number >> 8);
  stored[3] = uint8_t(number);
}

}  // namespace

Boolean DbNextScriptStep(FileNumber fileNumber, unsigned char* stepKey, ScriptStep* step,
                         FileRecord* file) {
  std::memset(step, 0, sizeof *step);
  unsigned char key[256] = {};
  unsigned char value[256] = {};
  if (!DbNext(fileNumber, key, value)) return 0;
  const size_t stored = value[0] > kMaxStepLength ? kMaxStepLength : value[0];
  unsigned char* bytes = reinterpret_cast<unsigned char*>(step);
  std::memcpy(bytes, value, stored + 1);
  SwapScriptStepOptions(1, bytes);
  ClampStepRecord(step);
  // Step keys are one 16-bit number; anything else in the level reads as step 0.
  uint16_t number = 0;
  if (key[0] == 3 && key[1] == 2) number = uint16_t(key[2] << 8 | key[3]);
  stepKey[0] = 3;
  stepKey[1] = 2;
  std::memcpy(stepKey + 2, &number, 2);
  if (file != nullptr && (step->options & kStepStoredFile)) {
    if (!ResolveFileReference(file, kFileReferenceClass, step->secondArea, step->file,
                              (step->options & kStepOutputFile) != 0,
                              (step->options & kStepFindExistingFile) != 0))
      std::memset(&step->file, 0, sizeof step->file);
  }
  return 1;
}

Boolean DbPutScriptStep(FileNumber fileNumber, const unsigned char* stepKey,
                        const ScriptStep* step) {
  unsigned char value[kStoredStepSize] = {};
  const size_t length = step->length > kMaxStepLength ? kMaxStepLength : step->length;
  std::memcpy(value, step, length + 1);
  value[0] = uint8_t(length);
  SwapScriptStepOptions(0, value);
  unsigned char key[4];
  StoredStepKey(stepKey, key);
  return DbPut(fileNumber, key, value);
}
