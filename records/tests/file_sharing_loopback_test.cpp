// Sharing a file and ending its sharing with a guest in, host and guest in processes of
// their own over the TCP/IP transport's core on loopback addresses: Multi-User writes the
// host record and announces the file; the wait for guests (dialog 530) lists the guest,
// Cancel leaves the file shared and announced, Ask has the guest close it and the wait ends
// with the file unannounced and its header free of the host record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine.h"
#include "fake_record_neighbours.h"
#include "file_sharing.h"
#include "host_requests.h"
#include "hosts.h"
#include "loopback_guests.h"
#include "open_files.h"
#include "test_host.h"
#include "toolkit_fakes.h"

// The waiting dialog's list, recorded: the rows as the dialog last set them.
std::vector<std::string> gGuestRows;
ListRecord gListRecord{};
char* gListMaster = reinterpret_cast<char*>(&gListRecord);

ListHandle ListNew(void*, Rect*, int16_t, int16_t, int16_t, uint8_t, uint8_t, bool) {
  gListRecord = ListRecord{};
  gGuestRows.clear();
  return &gListMaster;
}
void ListDispose(ListHandle* list) { *list = nullptr; }
bool ListAddRows(ListHandle, int32_t, int32_t count) {
  gGuestRows.resize(gGuestRows.size() + size_t(count));
  gListRecord.rowCount = int32_t(gGuestRows.size());
  return true;
}
void ListDeleteRows(ListHandle, int32_t first, int32_t count) {
  gGuestRows.erase(gGuestRows.begin() + first, gGuestRows.begin() + first + count);
  gListRecord.rowCount = int32_t(gGuestRows.size());
}
void ListSetRowText(ListHandle, int32_t row, ConstStr255Param text) {
  gGuestRows[size_t(row)].assign(reinterpret_cast<const char*>(text + 1), text[0]);
}
void ListDraw(ListHandle) {}
void InstallListItem(int16_t, void*) {}

namespace {

using namespace loopback;

constexpr size_t kAddressText = 32;
constexpr std::streamoff kHostRecordAt = 1024;
constexpr size_t kHostRecordSize = 460;

// The header's host record as the file holds it.
std::string HostRecordOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(kHostRecordSize, '\x7f');
  in.seekg(kHostRecordAt);
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return in ? bytes : std::string();
}

bool Logged(const std::string& prefix) {
  for (const std::string& line : fakes::Log())
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

int16_t Guests(FileRecord* file) {
  int16_t count = 0;
  ListFileGuests(file, &count, nullptr);
  return count;
}

// The host; each failure its own exit code.
[[noreturn]] void RunHost(const std::string& path, int report, int control) {
  alarm(60);
  if (!StartNetworking(2)) _exit(20);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(21);
  static FileRecord file{};
  hosttest::ShareTestStore(id, &file, "Orders");
  file.shared = 0;
  file.viewOptions = 0;  // its window settings keep no single-user bit: Multi-User
  SetFileSharing(&file);
  if (!file.shared) _exit(22);
  if (SharedFilesStatusLength != 2 + kStatusEntrySize) _exit(23);
  LocalFlushBuffers();
  const std::string header = HostRecordOf(path);
  if (header.size() != kHostRecordSize || header.compare(0, 7, "\x06Orders") != 0) _exit(24);
  WriteAll(report, &gNode.block, sizeof gNode.block);
  char address[kAddressText] = {};
  std::strncpy(address, gAddress.c_str(), sizeof address - 1);
  WriteAll(report, address, sizeof address);
  // Served until the guest has the file open.
  while (Guests(&file) == 0) {
    NetworkPoll(1);
    usleep(200);
  }
  // Cancel: the guest keeps the file, which stays shared and announced.
  fakes::Log().clear();
  fakes::StepHits() = {2};
  if (WaitForGuestsToClose(&file)) _exit(25);
  if (!file.shared || SharedFilesStatusLength != 2 + kStatusEntrySize) _exit(26);
  if (!Logged("GetNewDialog 530") || !Logged("ParamText 1|Orders")) _exit(27);
  if (!Logged("ShowDialog 530") || gGuestRows != std::vector<std::string>{"Ann"}) _exit(28);
  // Ask: the guest is asked to close and does; the wait ends by itself.
  fakes::Log().clear();
  fakes::StepHits() = {1};
  if (!WaitForGuestsToClose(&file)) _exit(29);
  if (file.shared || SharedFilesStatusLength != 0 || Guests(&file) != 0) _exit(30);
  LocalFlushBuffers();
  if (HostRecordOf(path) != std::string(kHostRecordSize, '\0')) _exit(31);
  // A file with no guest ends its sharing at once, and starts it again.
  SetFileSharing(0, &file);
  if (!file.shared || SharedFilesStatusLength != 2 + kStatusEntrySize) _exit(32);
  fakes::Log().clear();
  SetFileSharing(1, &file);
  if (file.shared || SharedFilesStatusLength != 0 || Logged("GetNewDialog")) _exit(33);
  // Settings that keep the single-user bit open the file Single User.
  file.viewOptions = 1;
  SetFileSharing(&file);
  if (file.shared || SharedFilesStatusLength != 0) _exit(34);
  fcntl(control, F_SETFL, O_NONBLOCK);
  char c = 0;
  while (::read(control, &c, 1) != 1) {
    NetworkPoll(1);
    usleep(200);
  }
  LocalFlushBuffers();
  _exit(0);
}

// The guest: opens "Orders", takes the host's close request and closes the file.
[[noreturn]] void RunGuest(const std::string& hostAddress) {
  alarm(60);
  if (!StartNetworking(3)) _exit(40);
  fakes::SetUserName("Ann");
  FileRecord* orders = nullptr;
  if (int failed = OpenHostedFile(hostAddress, "Orders", &orders)) _exit(40 + failed);
  orders->takesNotices = 1;  // as its window does
  while (!HostRequestPending) {
    NetworkPoll(0);
    usleep(200);
  }
  if (HostRequests == nullptr || HostRequests->fileCount != 1 || HostRequests->files[0] != orders)
    _exit(44);
  UnregisterOpenFile(orders, nullptr);
  _exit(0);
}

TEST(FileSharingOverLoopback, TheWaitForGuestsListsThemCancelKeepsSharingAskEndsIt) {
  signal(SIGPIPE, SIG_IGN);
  const std::string path = "sharing_orders_" + std::to_string(::getpid()) + ".db";
  ASSERT_TRUE(MakeEmptyStore(path));
  int report[2], control[2];
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunHost(path, r, c); });
  ASSERT_GE(host, 0);
  AddrBlock block{};
  char address[kAddressText] = {};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block) && ReadAll(report[0], address, sizeof address))
      << "the host did not start: " << Wait(host);
  pid_t guest = fork();
  ASSERT_GE(guest, 0);
  if (guest == 0) RunGuest(address);
  EXPECT_EQ(Wait(guest), 0);
  WriteAll(control[1], "x", 1);
  EXPECT_EQ(Wait(host), 0);
  EXPECT_EQ(HostRecordOf(path), std::string(kHostRecordSize, '\0'));
  OSDelete(path.c_str());
}

}  // namespace
