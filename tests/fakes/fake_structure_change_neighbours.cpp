// What a structure change asks of its neighbours that these tests do not link: the layouts
// (recorded in fakes::Log), the host's wait for guests, the window's find requests and the
// sharing switch (the toolkit's copy names: fake_copy_names.cpp).
#include <cstring>
#include <string>

#include "fakes.h"
#include "file_record.h"
#include "layout_mode_passes.h"
#include "layout_services.h"
#include "layout_switching.h"
#include "new_layout_objects.h"
#include "open_files.h"
#include "request_state.h"

namespace {
std::string Text(ConstStr255Param s) {
  return s == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}
std::string Key(ConstStr255Param k) {
  std::string out;
  for (int i = 1; i <= k[0]; i++) out += std::to_string(k[i]) + (i < k[0] ? "." : "");
  return out;
}
}  // namespace

void AddFieldToLayouts(FileRecord*, ConstStr255Param fieldKey, int16_t mode, ConstStr255Param newName,
                       ConstStr255Param) {
  fakes::Log().push_back("AddFieldToLayouts " + Key(fieldKey) + " " + std::to_string(mode) +
                         (mode == 0 ? " " + Text(newName) : ""));
}
void BuildNewLayoutObjects(FileRecord*, uint8_t, ConstStr255Param highestKey) {
  fakes::Log().push_back("BuildNewLayoutObjects after " + Key(highestKey));
}
Boolean CanModifyLayout(FileRecord*) { return true; }
void SwitchToLayout(FileRecord*, ConstStr255Param) { fakes::Log().push_back("SwitchToLayout"); }
void LeaveLayout(FileRecord*, Boolean) { fakes::Log().push_back("LeaveLayout"); }
void CheckLayoutFieldIndex(FileRecord*, Boolean) { fakes::Log().push_back("CheckLayoutFieldIndex"); }
void LoadFindRequests(FileRecord*, Boolean) { fakes::Log().push_back("LoadFindRequests"); }
Boolean WaitForGuestsToClose(FileRecord* file) {
  fakes::Log().push_back("WaitForGuestsToClose");
  file->shared = 0;
  return true;
}
void SetFileSharing(Boolean singleUser, FileRecord* file) {
  fakes::Log().push_back(std::string("SetFileSharing ") + (singleUser ? "1" : "0"));
  file->shared = singleUser ? 0 : 1;
}
