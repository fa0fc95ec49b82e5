// The plain and the compressed copy, and the raw block copy under the plain one.
#include <cstring>

#include "copy_target.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_settings.h"
#include "kind_keys.h"
#include "record_layer_internal.h"
#include "save_copy.h"
#include "tb_memory.h"

namespace {

// All three ids and flags here serve both copies. The block size only scales the progress range of
// the plain copy, and the view flag is the one setting that StoreCopySettings does not take from
// the window.
constexpr int16_t kSaveCopyProgressDialog = 5038;
constexpr int32_t kCopyBlock = 4096;
constexpr uint32_t kViewSingleUser = 0x00000001;

// Only the first parameter is filled. Both copies call this before BeginProgress, so the title is
// in place when the progress dialog comes up.
void TargetNameParam(const FileSpec* target) {
  ParamText(target->name, nullptr, nullptr, nullptr);
}

// The failure of a copy, with the target's title in the alert; nothing for 0.
void ReportCopyError(const FileSpec* target) {
  SetFileErrorParams(LastEngineError(), target);
  ShowErrorAlert(MapEngineError(LastEngineError()));
}

// The copy's own settings: the file's window, Single User as it was when the command began,
// and the file's record count.
void StoreCopySettings(FileRecord* file, FileNumber copy, Boolean singleUser) {
  // The flag is set or cleared explicitly after SaveWindowPlacement, so the copy gets the state
  // passed in by the caller and not whatever that call left in viewOptions.
  WindowSettings settings;
  SaveWindowPlacement(file, &settings);
  if (singleUser)
    settings.viewOptions |= kViewSingleUser;
  else
    settings.viewOptions &= ~kViewSingleUser;
  StoreWindowSettings(copy, &settings);
  StoreRecordCount(copy, file->recordCount);
}

}  // namespace

// Copies the file's blocks into the work file, then opens that copy to write its settings and
// compress it. The ok flag carries a step that returned false, LastEngineError carries an engine
// or file system code, and the target gets its name only when neither reports a failure.
void PlainCopy(FileRecord* file, const FileSpec* target, Boolean singleUser) {
  if (!CheckCopyDiskSpace(file, target)) {
    ReportCopyError(target);
    return;
  }
  CopyTarget copy;
  if (!BeginCopyTarget(target, &copy)) {
    // BeginCopyTarget returns only true or false, so a code is set here; with a code of 0
    // ReportCopyError would show nothing.
    records::SetLastEngineError(kEngBadParam);
    ReportCopyError(target);
    return;
  }
  int16_t refNum = 0;
  DbFileRefNum(file->mainFile, &refNum);
  int32_t eof = 0;
  records::SetLastEngineError(OSGetEOF(refNum, &eof));
  bool ok = LastEngineError() == 0;
  TargetNameParam(target);
  int32_t counter = 0;
  ProgressRecord* progress = nullptr;
  // The range follows the file size: 40000 bytes give 9 whole blocks plus 5, so 14. If OSGetEOF
  // fails, eof is still 0 and the range is 5. The same counter runs on through RawFileCopy and the
  // two steps after it.
  BeginProgress(&progress, true, kSaveCopyProgressDialog, 0, eof / kCopyBlock + 5);
  ok = ok && RawFileCopy(refNum, copy.workPath, progress, &counter);
  if (ok && LastEngineError() == 0) {
    TemporaryNumber number;
    Str255 name;
    CopyTargetName(&copy, name);
    if (DbOpenFile(number.n, name, 0, 0, 0)) {
      ok = ProgressStep(&counter, progress);
      if (ok) {
        StoreCopySettings(file, number.n, singleUser);
        ok = ProgressStep(&counter, progress);
        if (ok) DbCompress(number.n);
      }
      // The copy is closed on this path whether or not a step was cancelled, since the work file
      // is renamed or deleted next.
      DbCloseFile(number.n);
    } else {
      ok = false;
    }
  }
  EndProgress(&progress);
  if (ok && LastEngineError() == 0) records::SetLastEngineError(CommitCopyTarget(&copy));
  // Also reached when the commit itself failed, because its result was stored as the engine error
  // just above.
  if (!ok || LastEngineError() != 0) AbandonCopyTarget(&copy);
  ReportCopyError(target);
}

// Builds a new file and copies the store into it key by key through the engine, where PlainCopy
// copies blocks. Source and destination are separate engine numbers, and the destination is closed
// before the commit renames it.
void CompressedCopy(FileRecord* file, const FileSpec* target, Boolean singleUser) {
  TemporaryNumber source, destination;
  TargetNameParam(target);
  ProgressRecord* progress = nullptr;
  BeginProgress(&progress, true, kSaveCopyProgressDialog, 0, 0);
  DbCopyPtr(file->mainFile, source.n);
  CopyTarget copy;
  if (CheckCopyDiskSpace(file, target)) {
    Str255 name;
    bool created = BeginCopyTarget(target, &copy);
    if (created) {
      CopyTargetName(&copy, name);
      created = DbCreateFile(destination.n, name, file->openParameters);
    } else {
      records::SetLastEngineError(kEngBadParam);
    }
    ReportCopyError(target);
    if (created) {
      unsigned char counter[256];
      // The counter is copied separately, and only when the source has one. The buffer holds a
      // length byte and up to 255 more.
      if (DbGet(source.n, SerialCounterKey, counter)) DbPut(destination.n, SerialCounterKey, counter);
      bool ok = ProgressIdle(progress, 0);
      if (ok && !DbCopyStore(source.n, destination.n)) {
        // A damaged source or a full disk: say which, not just that nothing came of it.
        records::SetLastEngineError(LocalLastError() != 0 ? LocalLastError() : OSErr(kEngWriteError));
        ReportCopyError(target);
        ok = false;
      }
      if (ok) StoreCopySettings(file, destination.n, singleUser);
      DbCloseFile(destination.n);
      if (ok) {
        records::SetLastEngineError(CommitCopyTarget(&copy));
        ok = LastEngineError() == 0;
        ReportCopyError(target);
      }
      // A cancel, a failed store copy and a failed commit all end here, with the destination
      // already closed.
      if (!ok) AbandonCopyTarget(&copy);
    }
  }
  EndProgress(&progress);
}
