// The container uses an edit session keeps until its end.
#include "deferred_container_releases.h"

#include <string>
#include <vector>

#include "container_values.h"

namespace {

// Holds one list of postponed item releases shared by every cursor. Deferring adds an entry;
// later, applying releases the item or dropping forgets it, and both take the entry off the list.
// The holder pointer is kept as given and used at apply time, so it must stay valid until then.
struct Deferred {
  RecordCursor* cursor;
  FileRecord* holder;
  std::string storageKey, itemKey;  // with their length bytes
};

std::vector<Deferred>& Pending() {
  static std::vector<Deferred> pending;
  return pending;
}

std::string Counted(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s), size_t(s[0]) + 1); }

}  // namespace

void DeferContainerRelease(RecordCursor* cursor, FileRecord* holder, ConstStr255Param storageKey,
                           ConstStr255Param itemKey) {
  // The first entry for a field wins: when its item goes from A to B to C, A stays and B is never
  // queued.
  for (const Deferred& d : Pending())
    if (d.cursor == cursor && d.storageKey == Counted(storageKey)) return;  // the original's
  Pending().push_back({cursor, holder, Counted(storageKey), Counted(itemKey)});
}

void ApplyDeferredContainerReleases(RecordCursor* cursor) {
  // Entries leave the shared list before the first release, so nothing ReleaseMultiPart does to
  // that list can disturb the last loop.
  std::vector<Deferred> mine;
  auto& pending = Pending();
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->cursor == cursor) {
      mine.push_back(*it);
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  for (const Deferred& d : mine)
    ReleaseMultiPart(d.holder, kContainerFieldClass,
                     reinterpret_cast<const unsigned char*>(d.itemKey.data()));
}

void DropDeferredContainerReleases(RecordCursor* cursor, ConstStr255Param storageKey) {
  auto& pending = Pending();
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->cursor == cursor && (storageKey == nullptr || it->storageKey == Counted(storageKey)))
      it = pending.erase(it);
    else
      ++it;
  }
}
