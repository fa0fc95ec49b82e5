// The raw block copy of a file, under a progress dialog.
#include "raw_file_copy.h"

#include "engine.h"
#include "engine_record_layer.h"
#include "record_layer_internal.h"
#include "tb_memory.h"

namespace {
constexpr int32_t kCopyBlock = 4096;
constexpr int16_t kNoBufferError = -41;
}  // namespace

Boolean ProgressStep(int32_t* counter, ProgressRecord* progress) {
  ++*counter;
  return ProgressIdle(progress, *counter);
}

Boolean RawFileCopy(int16_t source, const char* targetPath, ProgressRecord* progress,
                    int32_t* counter) {
  using records::SetLastEngineError;
  SetLastEngineError(OSCreate(targetPath));
  if (LastEngineError() != 0) return false;
  int16_t target = 0;
  SetLastEngineError(OSOpen(targetPath, 2, &target));
  if (LastEngineError() != 0) return false;
  Ptr buffer = NewPtr(kCopyBlock);
  if (buffer == nullptr) {
    SetLastEngineError(kNoBufferError);
    OSClose(target);
    return false;
  }
  OSErr err = OSSetFPos(source, 0);
  if (err == 0) err = OSSetFPos(target, 0);
  bool going = err == 0;
  while (going) {
    // OSRead overwrites count with what it read, so each round has to ask for a full block again.
    int32_t count = kCopyBlock;
    err = OSRead(source, &count, buffer);
    // The last block can arrive together with end-of-file: 10000 bytes come as 4096, 4096 and
    // 1808, and the 1808 must still be written.
    if (err == 0 || (err == kEngEndOfFile && count > 0)) {
      int32_t written = count;
      SetLastEngineError(OSWrite(target, &written, buffer));
      if (LastEngineError() == 0 && written != count) SetLastEngineError(kEngWriteError);
    }
    // Stepping before the end-of-file test means that a cancel during the final block still makes
    // the result false.
    going = ProgressStep(counter, progress);
    if (err == kEngEndOfFile) {
      err = 0;
      break;
    }
    if (err != 0 || LastEngineError() != 0) break;
  }
  DisposePtr(buffer);
  OSErr closed = OSClose(target);
  // The first failure wins: a write error already recorded is kept over a read error, and either
  // one over a close error.
  if (LastEngineError() == 0 && err != 0) SetLastEngineError(err);
  if (LastEngineError() == 0 && closed != 0) SetLastEngineError(closed);
  return going && err == 0 && LastEngineError() == 0;
}
