// The content view's state, one record beside each file's window.
#include <map>

#include "content_view.h"
#include "record_cursors.h"
#include "tb_memory.h"

namespace {

std::map<const FileRecord*, ContentView>& Views() {
  static std::map<const FileRecord*, ContentView> views;
  return views;
}

}  // namespace

// Indexing inserts a zeroed view for an unseen file, so the result is never null; it stays valid
// until ForgetContentView erases that entry.
ContentView* ContentViewOf(const FileRecord* file) { return &Views()[file]; }

void ForgetContentView(const FileRecord* file) {
  auto it = Views().find(file);
  if (it == Views().end()) return;
  // The entry holds bare pointers, so erasing it would not release these.
  if (it->second.rowIds != nullptr) DisposeHandle(it->second.rowIds);
  if (it->second.listTopCursor != nullptr) CloseRecordCursor(&it->second.listTopCursor);
  Views().erase(it);
}
