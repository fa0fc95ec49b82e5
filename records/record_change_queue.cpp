// The per-file queue of other users' record changes and its paced passes.
#include "engine_record_layer.h"
#include "file_record.h"
#include "host_guest_protocol.h"
#include "kind_keys.h"
#include "record_changes.h"
#include "record_clock.h"

int32_t LastChangePassTick = 0;

namespace {

bool IsDeletion(uint8_t kind) { return kind == kRecordDeletedElsewhere || kind == kRecordDeletedFlagged; }
bool IsChange(uint8_t kind) { return kind == kRecordChangedElsewhere || kind == kRecordChangedFlagged; }

void Apply(const unsigned char* recordId, uint8_t kind, FileRecord* file) {
  if (kind == kRecordAddedElsewhere)
    ApplyRecordAdded(recordId, file);
  else if (IsChange(kind))
    ApplyRecordChanged(recordId, file);
  else if (IsDeletion(kind))
    ApplyRecordDeleted(recordId, file);
  // Unknown kinds are dropped.
}

}  // namespace

void QueueRecordChange(const unsigned char* recordId, uint8_t kind, FileRecord* file) {
  file->pendingWork |= kPendingRecordChanges;
  if (kind == kQueueOnlyPending || recordId == nullptr || recordId[0] == 0) return;
  TemporaryNumber queue;
  DbGetOrPutPtr(file->temporaryStore, NotificationQueueKey, queue.n);
  unsigned char stored[256];
  bool queued = DbGet(queue.n, recordId, stored) && stored[0] == 1;
  if (queued && stored[1] == kRecordAddedElsewhere && IsDeletion(kind)) {
    DbDelete(queue.n, recordId);  // added and deleted between two passes: nothing happened
    return;
  }
  if (queued && IsChange(kind)) return;  // an added record stays added, a deleted one deleted
  if (queued && stored[1] == kind) return;
  unsigned char value[2] = {1, kind};
  DbPut(queue.n, recordId, value);
}

void ProcessRecordChangeQueue(FileRecord* file) {
  TemporaryNumber queue;
  if (!DbFindPtr(file->temporaryStore, NotificationQueueKey, queue.n)) {
    file->pendingWork &= uint16_t(~kPendingRecordChanges);
    return;
  }
  int32_t now = int32_t(RecordLayerTicks());
  if (now - LastChangePassTick <= int32_t(kChangePassInterval)) {
    file->pendingWork |= kPendingRecordChanges;  // not yet: the next idle pass asks again
    return;
  }
  LastChangePassTick = now;
  bool outOfTime = false;
  unsigned char key[256], value[256];
  for (;;) {
    DbRewind(queue.n);
    if (!DbNext(queue.n, key, value)) break;
    DbDelete(queue.n, key);
    if (value[0] == 1) Apply(key, value[1], file);
    NetworkPoll(0);
    // An applied change may have dropped levels of the temporary store: point at it again.
    if (!DbFindPtr(file->temporaryStore, NotificationQueueKey, queue.n)) break;
    if (int32_t(RecordLayerTicks()) - now > int32_t(kChangePassBudget)) {
      outOfTime = true;
      break;
    }
  }
  bool more = false;
  if (DbFindPtr(file->temporaryStore, NotificationQueueKey, queue.n)) {
    DbRewind(queue.n);
    more = DbNext(queue.n, key, value);
  }
  if (outOfTime || more)
    file->pendingWork |= kPendingRecordChanges;
  else
    file->pendingWork &= uint16_t(~kPendingRecordChanges);
}
