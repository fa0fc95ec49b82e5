/*
 * Writes a step's data block as a big record in the data level of its script and reads it back.
 * Storing takes the next serial key of that level and leaves it in the step's parameter area;
 * loading needs that same key to find the block. Both reach the level through a temporary file
 * number that is freed on every return.
 */
#include "step_data.h"

#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "script_paths.h"
#include "serial_key.h"
#include "tb_memory.h"

namespace {

// A file number for the length of one call.
struct ScopedNumber {
  FileNumber n = kNoFileNumber;
  ScopedNumber() { NewFileNumber(&n); }
  ~ScopedNumber() { FreeFileNumber(n); }
};

}  // namespace

Boolean StoreStepData(ScriptStep* step, FileNumber scriptLevel) {
  if (!(step->options & kStepHasData) || step->data == nullptr) return 0;
  ScopedNumber data;
  KindKey level;
  MakeKindKey(level, kScriptDataLevel);
  DbGetOrPutPtr(scriptLevel, level, data.n);
  unsigned char key[16] = {};
  if (!NextSerialKey(data.n, key)) return 0;
  // The area holds at most 5 key bytes after its length when it is the second one.
  unsigned char* area = StepParams(step);
  const uint8_t room = area == step->secondArea ? kSecondAreaMax : kFirstAreaMax;
  // A key too long for its area is refused before anything is copied, since a cut key could no
  // longer find the block.
  if (key[0] > room) return 0;
  std::memcpy(area, key, size_t(key[0]) + 1);
  return DbBigPut(data.n, key, step->data, GetHandleSize(step->data));
}

Boolean LoadStepData(FileRecord* file, const unsigned char* scriptKey,
                     const unsigned char* dataKey, Handle* block) {
  *block = nullptr;
  if (file == nullptr || dataKey == nullptr || dataKey[0] == 0) return 0;
  unsigned char path[32];
  if (!ScriptLevelPath(scriptKey, kScriptDataLevel, path)) return 0;
  ScopedNumber level;
  if (!FindPathLevel(file->userStateStore, path, level.n)) return 0;
  int32_t size = 0;
  Handle h = nullptr;
  if (!DbBigGet(level.n, dataKey, &h, &size) || h == nullptr) {
    if (h) DisposeHandle(h);
    return 0;
  }
  *block = h;
  return 1;
}
