// A host and two guests in processes of their own over loopback TCP/IP: one guest changes a
// layout under its edit lock and leaves it; the other, showing its own copy of the layout,
// hears of it through the host's notice and shows the change on its next switch; the host's
// file holds the change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "loopback_guests.h"
#include "test_host.h"

namespace {

using namespace loopback;

const unsigned char kFirst[] = {2, 1, 1};
const unsigned char kSecond[] = {2, 1, 2};

// A guest's file: the host's file through f, the guest's copies of layouts in a store of
// its own at path; listed as "Orders" so that the host's notices find it.
bool GuestFile(FileNumber f, const std::string& path, FileRecord* file) {
  FileNumber copies = kNoFileNumber;
  NewFileNumber(&copies);
  Str255 name;
  name[0] = uint8_t(path.size());
  std::memcpy(name + 1, path.data(), path.size());
  OSDelete(path.c_str());
  if (!DbCreateFile(copies, name, 0)) return false;
  *file = FileRecord{};
  file->mainFile = f;
  file->settingsStore = file->temporaryStore = file->userStateStore = copies;
  file->settingsWriteStore = copies;
  file->fileLockLevel = kFileLockNotHeld;
  fakes::AddOpenFile("Orders", file);
  InitLayoutObjectCache();
  InstallLayoutCommandHandlers();
  return OpenFileLayouts(kFirst, file);
}

// The host: "Orders" with two layouts, served until the parent says so; exits 0 when its
// own view of the first layout is the one the designer published.
[[noreturn]] void RunHost(const std::string& path, int report, int control) {
  alarm(60);  // never outlive a broken test
  if (!StartNetworking(2)) _exit(20);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(21);
  static FileRecord file{};
  const FileNumber store = hosttest::ShareTestStore(id, &file);
  InitLayoutObjectCache();
  InstallLayoutCommandHandlers();
  int32_t count = 0;
  if (!CreateLayoutRecords(store, kFirst, reinterpret_cast<const unsigned char*>("\x05" "First"),
                           &count) ||
      !CreateLayoutRecords(store, kSecond, reinterpret_cast<const unsigned char*>("\x06Second"),
                           &count))
    _exit(22);
  WriteAll(report, &gNode.block, sizeof gNode.block);
  ServeUntilTold(control);
  if (!OpenFileLayouts(kFirst, &file)) _exit(23);
  const bool published = (LayoutStateOf(&file)->header.layoutFlags & kLayoutListView) != 0;
  LocalFlushBuffers();
  _exit(published ? 0 : 24);
}

// The guest that shows the first layout: its copy stays as it was until the host's notice
// marks it changed; the next switch reads the published layout.
[[noreturn]] void RunWatcher(const AddrBlock& host, const std::string& copies, int report) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(3, host, "", &session);
  if (f == kNoFileNumber) _exit(30);
  static FileRecord file{};
  if (!GuestFile(f, copies, &file)) _exit(31);
  LayoutWindowState* state = LayoutStateOf(&file);
  if (state->header.layoutFlags & kLayoutListView) _exit(32);
  WriteAll(report, "o", 1);
  while ((state->stateBits & kLayoutChangedElsewhere) == 0) {
    NetworkPoll(0);
    usleep(200);
  }
  SwitchToLayout(&file, state->currentLayoutKey);
  const bool changed = (state->header.layoutFlags & kLayoutListView) != 0 &&
                       (state->stateBits & kLayoutChangedElsewhere) == 0;
  CloseFileLayouts(&file);
  OSDelete(copies.c_str());
  _exit(changed ? 0 : 33);
}

// The guest that designs: the first layout locked for editing, shown as a list and left.
[[noreturn]] void RunDesigner(const AddrBlock& host, const std::string& copies) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(4, host, "", &session);
  if (f == kNoFileNumber) _exit(40);
  static FileRecord file{};
  if (!GuestFile(f, copies, &file)) _exit(41);
  if (LockLayoutForEditing(&file, true) != kLayoutLocked) _exit(42);
  LayoutStateOf(&file)->header.layoutFlags |= kLayoutListView;
  LeaveLayout(&file, false);
  CloseFileLayouts(&file);
  OSDelete(copies.c_str());
  _exit(0);
}

TEST(LayoutsOverLoopback, APublishedLayoutReachesTheOtherGuestAfterTheHostsNotice) {
  signal(SIGPIPE, SIG_IGN);
  const std::string pid = std::to_string(::getpid());
  const std::string path = "layout_hosting_" + pid + ".db";
  ASSERT_TRUE(MakeEmptyStore(path));
  int report[2], control[2], watched[2];
  ASSERT_EQ(pipe(watched), 0);
  pid_t hostPid = ForkHost(report, control, [&](int r, int c) { RunHost(path, r, c); });
  ASSERT_GE(hostPid, 0);
  AddrBlock block{};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block)) << "the host did not start: " << Wait(hostPid);
  pid_t watcher = fork();
  if (watcher == 0) RunWatcher(block, "layout_watcher_" + pid + ".db", watched[1]);
  close(watched[1]);
  char c = 0;
  ASSERT_TRUE(ReadAll(watched[0], &c, 1)) << "the watching guest did not open: " << Wait(watcher);
  pid_t designer = fork();
  if (designer == 0) RunDesigner(block, "layout_designer_" + pid + ".db");
  EXPECT_EQ(Wait(designer), 0);
  EXPECT_EQ(Wait(watcher), 0);
  WriteAll(control[1], "q", 1);
  EXPECT_EQ(Wait(hostPid), 0);
  OSDelete(path.c_str());
}

}  // namespace
