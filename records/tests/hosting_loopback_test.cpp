// A host and its guests in processes of their own, each with its own TCP/IP transport
// instance on a loopback address: the host serves a file from its network poll; one guest
// edits a record under its lock, another hears of it through a notice; a guest whose
// password only lets it browse writes nothing and reads no password record, whatever it
// sends; a wrong password opens nothing; a clerk, whose password lets it edit records but not
// design layouts, gets no layout key and changes no layout, and a designer's published copy
// of a layout is taken only under that layout's edit lock. And a load: sixteen guests, 10 000 edits, each in
// the host's file afterwards and none in another guest's record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "guest_access.h"
#include "guest_sessions.h"
#include "record_layer_services.h"
#include "host_call.h"
#include "host_guest_protocol.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "layout_design_checks.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "locked_items.h"
#include "password_records.h"
#include "record_changes.h"
#include "pstring.h"
#include "record_clock.h"
#include "record_storage.h"
#include "request_fields.h"
#include "stored_record_access.h"
#include "loopback_guests.h"
#include "tcp_test_nodes.h"
#include "test_host.h"

namespace {

using namespace loopback;

const uint8_t kRecordKey[] = {2, 1, 'R'};
const uint8_t kReaderKey[] = {2, 1, 'C'};
// The file's password items: (23)(5)(5) and a one-byte item key.
const uint8_t kOwnerItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 1};
const uint8_t kReaderItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 2};
const uint8_t kClerkItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 3};
const uint8_t kPasswordsClass[] = {2, 1, 23};
constexpr PrivilegeWord kClerkWord =
    kPrivilegeBrowse | kPrivilegeEditRecords | kPrivilegeCreateRecords;
// The layouts class, its layouts level (one level per layout key) and a layout's name.
const uint8_t kLayoutsClass[] = {2, 1, 4};
const uint8_t kLayoutsLevel[] = {4, 1, 4, 1, 5};
const uint8_t kLayoutNameKey[] = {2, 1, 1};

// A lock command on name (mode 2); the reply's length (0: granted or released).
int16_t Lock(FileNumber f, uint8_t command, const uint8_t* name) {
  unsigned char request[kFileRequestSize] = {};
  request[4] = kLockExclusive;
  std::memcpy(request + 6, name, size_t(name[0]) + 1);
  int16_t length = int16_t(name[0] + 7);
  SendFileCommand(request, f, command, &length);
  return length;
}

// The child level below the root of f for key, as the host answers command 13.
int16_t FindLevelReply(FileNumber f, const uint8_t* key) {
  unsigned char request[kFileRequestSize] = {};
  Put16(request + 4, kNoEngineRef);
  std::memcpy(request + 6, key, size_t(key[0]) + 1);
  int16_t length = int16_t(key[0] + 7);
  SendFileCommand(request, f, kFindLevelCommand, &length);
  return length == 2 ? Get16(request) : int16_t(0);
}

// The host's layouts level, and what it does for Delete Layout: a file of two layouts.
FileNumber gHostLayouts = kNoFileNumber;
int32_t TwoLayouts(FileNumber) { return 2; }
Boolean DeleteHostLayout(FileNumber, const unsigned char* key) {
  return DbDeleteFound(gHostLayouts, key);
}
// And for a record deleted under its lock: the record at the root of the file served.
Boolean DeleteHostRecord(FileNumber fileNumber, const unsigned char* key) {
  return DbDeleteFound(fileNumber, key);
}
const LockedItemServices kLayoutServices = {nullptr, nullptr, TwoLayouts, DeleteHostLayout,
                                            DeleteHostRecord};

// The host: "Orders" with three passwords and an empty layouts level, served until the
// parent says so; then exits 0 when the store holds the first guest's record and nothing the
// browsing guest sent.
[[noreturn]] void RunHost(const std::string& path, int report, int control) {
  alarm(60);  // never outlive a broken test
  if (!StartNetworking(2)) _exit(20);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(21);
  static FileRecord file{};
  const FileNumber store = hosttest::ShareTestStore(id, &file);
  struct Item {
    const uint8_t* key;
    const char* password;
    PrivilegeWord word;
  };
  for (const Item& item : {Item{kOwnerItem, "Owner", kFullAccess},
                           Item{kReaderItem, "Reader", kPrivilegeBrowse},
                           Item{kClerkItem, "Clerk", kClerkWord}}) {
    Str255 text;
    text[0] = uint8_t(std::strlen(item.password));
    std::memcpy(text + 1, item.password, text[0]);
    PasswordRecord record;
    EncodePasswordRecord(text, item.word, record, file.passwordKey);
    TemporaryNumber level;
    MakePathLevel(store, item.key, level.n);
    if (!DbPutPrivilegeRecord(level.n, PrivilegeRecordsKey, record)) _exit(22);
  }
  {
    TemporaryNumber layoutsClass;
    DbGetOrPutPtr(store, kLayoutsClass, layoutsClass.n);
  }
  NewFileNumber(&gHostLayouts);
  DbGetOrPutPtr(store, kLayoutsLevel, gHostLayouts);
  SetLockedItemServices(&kLayoutServices);
  WriteAll(report, &gNode.block, sizeof gNode.block);
  ServeUntilTold(control);
  uint8_t data[kEngMaxData + 2];
  int16_t n = 0;
  bool ok = LocalGet(id, kRecordKey, data, &n) && std::string(reinterpret_cast<char*>(data), size_t(n)) == "from guest A";
  ok = ok && !LocalGet(id, kReaderKey, data, &n);
  LocalFlushBuffers();
  _exit(ok ? 0 : 23);
}

// The guest that waits for the notice: exits 0 when the record's change is queued for its
// file (kind 2, the key of the exclusive lock released).
[[noreturn]] void RunWatcher(const AddrBlock& host, const std::string& tempPath, int report) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(3, host, "Owner", &session);
  if (f == kNoFileNumber) _exit(30);
  static FileRecord file{};
  file.mainFile = f;
  FileNumber temporary = kNoFileNumber;
  NewFileNumber(&temporary);
  Str255 name;
  name[0] = uint8_t(tempPath.size());
  std::memcpy(name + 1, tempPath.data(), tempPath.size());
  if (!DbCreateFile(temporary, name, 0)) _exit(31);
  file.temporaryStore = temporary;
  fakes::AddOpenFile("Orders", &file);
  WriteAll(report, "o", 1);
  for (;;) {
    NetworkPoll(0);
    if (file.pendingWork & kPendingRecordChanges) break;
    usleep(200);
  }
  TemporaryNumber queue;
  unsigned char value[256];
  bool ok = DbFindPtr(temporary, NotificationQueueKey, queue.n) &&
            DbGet(queue.n, kRecordKey, value) && value[0] == 1 &&
            value[1] == kRecordChangedElsewhere;
  _exit(ok ? 0 : 32);
}

// The guest that edits: the record written under its exclusive lock, released with notice.
[[noreturn]] void RunEditor(const AddrBlock& host) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(4, host, "owner", &session);  // letter case is not checked
  if (f == kNoFileNumber) _exit(40);
  if (GetFileNumberEntry(f)->ReadOnly != 0 || GetFileNumberEntry(f)->HostPrivileges != kFullAccess)
    _exit(41);
  if (Lock(f, kTryLockCommand, kRecordKey) != 0) _exit(42);
  Put(f, kRecordKey, "from guest A");
  if (Lock(f, kUnlockNotifyCommand, kRecordKey) != 0) _exit(43);
  if (Get(f, kRecordKey) != "from guest A") _exit(44);
  _exit(0);
}

// The browsing guest: reads, but what it writes is not stored, and the password class at
// the root is missing for it even when it asks directly.
[[noreturn]] void RunReader(const AddrBlock& host) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(5, host, "Reader", &session);
  if (f == kNoFileNumber) _exit(50);
  const FileNumberEntry* entry = GetFileNumberEntry(f);
  if (entry->ReadOnly != 1 || entry->HostPrivileges != kPrivilegeBrowse) _exit(51);
  if (Get(f, kRecordKey) != "from guest A") _exit(52);
  Put(f, kReaderKey, "from the reader");
  if (Get(f, kReaderKey) != "<none>") _exit(53);
  if (FindLevelReply(f, kPasswordsClass) != kNoEngineRef) _exit(54);
  if (FindLevelReply(f, kOwnerItem) != kNoEngineRef) _exit(55);
  // Deleting the record under a lock is refused too.
  if (Lock(f, kTryLockCommand, kRecordKey) != 0) _exit(58);
  if (Lock(f, kDeleteLockedRecordCommand, kRecordKey) != 1) _exit(59);
  if (Get(f, kRecordKey) != "from guest A") _exit(60);
  // A wrong password opens nothing, and says so.
  FileNumber g = kNoFileNumber;
  NewFileNumber(&g);
  SetHostOpenPassword(reinterpret_cast<const unsigned char*>("\x05Guess"));
  if (DbOpenFile(g, reinterpret_cast<const unsigned char*>("\x06Orders"), 0, int16_t(session), 0))
    _exit(56);
  if (LastEngineError() != kOpenPasswordRefused) _exit(57);
  _exit(0);
}

// A guest's copy of a layout with name, published to the host's layouts level as the layout
// code publishes it (command 26 with the layout key).
void PublishCopy(FileNumber f, FileNumber local, const unsigned char* key, const char* name) {
  TemporaryNumber layouts, level, hostLayouts;
  DbGetOrPutPtr(local, kLayoutsLevel, layouts.n);
  DbGetOrPutPtr(layouts.n, key, level.n);
  Str255 text;
  text[0] = uint8_t(std::strlen(name));
  std::memcpy(text + 1, name, text[0]);
  if (!DbPut(level.n, kLayoutNameKey, text)) _exit(89);
  if (!DbFindPtr(f, kLayoutsLevel, hostLayouts.n)) _exit(88);
  DbCopySubtree(layouts.n, hostLayouts.n, key);
}

// The name of the layout of key in the host's layouts level; "<none>" without that layout.
std::string HostLayoutName(FileNumber f, const unsigned char* key) {
  TemporaryNumber hostLayouts, level;
  if (!DbFindPtr(f, kLayoutsLevel, hostLayouts.n) || !DbFindPtr(hostLayouts.n, key, level.n))
    return "<none>";
  return Get(level.n, kLayoutNameKey);
}

// A guest's own store for its copies of layouts.
FileNumber LocalStore(const std::string& path) {
  FileNumber local = kNoFileNumber;
  NewFileNumber(&local);
  Str255 name;
  name[0] = uint8_t(path.size());
  std::memcpy(name + 1, path.data(), path.size());
  OSDelete(path.c_str());
  return DbCreateFile(local, name, 0) ? local : kNoFileNumber;
}

// The designer (full access): a new layout's key, a copy published without the layout's edit
// lock that the host does not take, one published under the lock that it does, and a whole
// layouts level it does not take. The key goes to the parent.
[[noreturn]] void RunDesigner(const AddrBlock& host, const std::string& localPath, int report) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(6, host, "Owner", &session);
  if (f == kNoFileNumber) _exit(80);
  FileNumber local = LocalStore(localPath);
  if (local == kNoFileNumber) _exit(81);
  unsigned char key[256] = {0};
  NewLockedId(f, kLayoutsClass, key, reinterpret_cast<const unsigned char*>("\x06Layout"));
  if (key[0] == 0 || key[0] > 5) _exit(82);
  // The new layout comes locked under its edit lock's name; the layout code gives that up.
  unsigned char editLock[kLayoutEditLockNameSize];
  LayoutEditLockName(key, editLock);
  UnlockName(f, editLock);
  PublishCopy(f, local, key, "without the lock");
  if (HostLayoutName(f, key) != "<none>") _exit(83);
  if (!TryLockName(f, editLock, kLockUpdate)) _exit(84);
  PublishCopy(f, local, key, "under the lock");
  if (HostLayoutName(f, key) != "under the lock") _exit(85);
  // The whole layouts level, with a layout more, sent over the host's: no one lock covers it.
  const unsigned char other[] = {2, 1, 'X'};
  PublishCopy(f, local, other, "not locked by anyone");
  DbCopySubtree(local, f, kLayoutsLevel);
  if (HostLayoutName(f, other) != "<none>") _exit(86);
  UnlockName(f, editLock);
  WriteAll(report, key, size_t(key[0]) + 1);
  _exit(0);
}

// The clerk: may edit and create records, not delete them nor design layouts. It deletes
// no record it holds locked, gets no layout key, and holding a layout's edit lock it neither
// publishes a copy of it nor deletes it.
[[noreturn]] void RunClerk(const AddrBlock& host, const std::string& localPath,
                           const std::vector<unsigned char>& layoutKey) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(7, host, "Clerk", &session);
  if (f == kNoFileNumber) _exit(140);
  const FileNumberEntry* entry = GetFileNumberEntry(f);
  if (entry->ReadOnly != 0 || entry->HostPrivileges != kClerkWord) _exit(141);
  FileNumber local = LocalStore(localPath);
  if (local == kNoFileNumber) _exit(142);
  if (Lock(f, kTryLockCommand, kRecordKey) != 0) _exit(148);
  if (Lock(f, kDeleteLockedRecordCommand, kRecordKey) != 1) _exit(149);
  if (Get(f, kRecordKey) != "from guest A") _exit(150);
  if (Lock(f, kUnlockCommand, kRecordKey) != 0) _exit(151);
  unsigned char key[256] = {0};
  NewLockedId(f, kLayoutsClass, key, reinterpret_cast<const unsigned char*>("\x05" "Clerk"));
  if (key[0] != 0) _exit(143);
  unsigned char editLock[kLayoutEditLockNameSize];
  LayoutEditLockName(layoutKey.data(), editLock);
  if (!TryLockName(f, editLock, kLockUpdate)) _exit(144);
  PublishCopy(f, local, layoutKey.data(), "from the clerk");
  if (HostLayoutName(f, layoutKey.data()) != "under the lock") _exit(145);
  if (DeleteLayoutUnderLock(f, editLock)) _exit(146);
  if (HostLayoutName(f, layoutKey.data()) != "under the lock") _exit(147);
  UnlockName(f, editLock);
  _exit(0);
}

TEST(HostingOverLoopback, GuestsEditHearAndAreHeldToTheirPasswords) {
  signal(SIGPIPE, SIG_IGN);
  const std::string path = "hosting_" + std::to_string(::getpid()) + ".db";
  const std::string temp = "hosting_temp_" + std::to_string(::getpid()) + ".db";
  const std::string designerStore = "hosting_designer_" + std::to_string(::getpid()) + ".db";
  const std::string clerkStore = "hosting_clerk_" + std::to_string(::getpid()) + ".db";
  OSDelete(temp.c_str());
  ASSERT_TRUE(MakeEmptyStore(path));
  int report[2], control[2], watched[2], designed[2];
  ASSERT_EQ(pipe(watched), 0);
  ASSERT_EQ(pipe(designed), 0);
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunHost(path, r, c); });
  ASSERT_GE(host, 0);
  AddrBlock block{};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block)) << "the host did not start: " << Wait(host);

  pid_t watcher = fork();
  if (watcher == 0) RunWatcher(block, temp, watched[1]);
  close(watched[1]);
  char c = 0;
  ASSERT_TRUE(ReadAll(watched[0], &c, 1)) << "the watching guest did not open: " << Wait(watcher);
  EXPECT_EQ(RunGuestProcess([&] { RunEditor(block); }), 0);
  EXPECT_EQ(Wait(watcher), 0);
  EXPECT_EQ(RunGuestProcess([&] { RunReader(block); }), 0);
  pid_t designer = fork();
  if (designer == 0) RunDesigner(block, designerStore, designed[1]);
  close(designed[1]);
  std::vector<unsigned char> layoutKey(1, 0);
  const bool keyRead = ReadAll(designed[0], layoutKey.data(), 1) && layoutKey[0] <= 5;
  if (keyRead) {
    layoutKey.resize(size_t(layoutKey[0]) + 1);
    ReadAll(designed[0], layoutKey.data() + 1, layoutKey[0]);
  }
  EXPECT_EQ(Wait(designer), 0);
  if (keyRead) {
    pid_t clerk = fork();
    if (clerk == 0) RunClerk(block, clerkStore, layoutKey);
    EXPECT_EQ(Wait(clerk), 0);
  }
  WriteAll(control[1], "q", 1);
  EXPECT_EQ(Wait(host), 0);

  // The host's file holds the edit, intact.
  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  ASSERT_EQ(LocalOpen(id, path.c_str(), 0, true), 0);
  EXPECT_EQ(LocalVerify(id), 0);
  uint8_t data[kEngMaxData + 2];
  int16_t n = 0;
  ASSERT_TRUE(LocalGet(id, kRecordKey, data, &n));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(n)), "from guest A");
  // Its layouts level holds the one layout, as the designer published it under the lock.
  int16_t layouts = 0, level = 0;
  ASSERT_EQ(LocalGetNewId(&layouts), 0);
  ASSERT_EQ(LocalGetNewId(&level), 0);
  ASSERT_TRUE(LocalGetPtr(id, kLayoutsLevel, layouts));
  std::vector<std::string> found;
  uint8_t key[256];
  LocalGet(layouts, RewindKey, nullptr, nullptr);
  while (LocalNext(layouts, key, nullptr, nullptr)) {
    const std::vector<unsigned char> k(key, key + key[0] + 1);
    std::string name = "<no level>";
    if (LocalGetPtr(layouts, k.data(), level) && LocalGet(level, kLayoutNameKey, data, &n))
      name = std::string(reinterpret_cast<char*>(data), size_t(n));
    found.push_back(std::string(k.begin(), k.end()) + " " + name);  // the walk goes on after k
  }
  EXPECT_EQ(found, std::vector<std::string>{std::string(layoutKey.begin(), layoutKey.end()) +
                                            " under the lock"});
  LocalFreeId(level);
  LocalFreeId(layouts);
  LocalFreeId(id);
  OSDelete(path.c_str());
  OSDelete(temp.c_str());
  OSDelete(designerStore.c_str());
  OSDelete(clerkStore.c_str());
}

constexpr int kGuests = 16;
constexpr int kRecordsEach = 25;
constexpr int kEditsEach = 625;  // 10 000 edits in all

std::string Value(int guest, int record, int edit) {
  return "guest " + std::to_string(guest) + " record " + std::to_string(record) + " edit " +
         std::to_string(edit);
}
std::vector<uint8_t> LoadKey(int guest, int record) {
  return {3, 2, uint8_t('a' + guest), uint8_t('A' + record)};
}

// A host serving its file until the parent says so.
[[noreturn]] void RunPlainHost(const std::string& path, int report, int control) {
  alarm(300);
  if (!StartNetworking(2)) _exit(20);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(21);
  static FileRecord file{};
  hosttest::ShareTestStore(id, &file);
  WriteAll(report, &gNode.block, sizeof gNode.block);
  ServeUntilTold(control);
  _exit(LocalFlushBuffers() == 0 ? 0 : 24);
}

// A guest editing its own records in turn, each edit read back at once.
[[noreturn]] void RunLoadGuest(int guest, const AddrBlock& host) {
  alarm(300);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(10 + guest, host, "", &session);
  if (f == kNoFileNumber) _exit(70);
  for (int edit = 0; edit < kEditsEach; ++edit) {
    const int record = edit % kRecordsEach;
    const std::vector<uint8_t> key = LoadKey(guest, record);
    Put(f, key.data(), Value(guest, record, edit));
    if (Get(f, key.data()) != Value(guest, record, edit)) _exit(71);
  }
  _exit(0);
}

TEST(HostingOverLoopback, SixteenGuestsTenThousandEdits) {
  gRun = 1;
  signal(SIGPIPE, SIG_IGN);
  const std::string path = "hosting_load_" + std::to_string(::getpid()) + ".db";
  ASSERT_TRUE(MakeEmptyStore(path));
  int report[2], control[2];
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunPlainHost(path, r, c); });
  ASSERT_GE(host, 0);
  AddrBlock block{};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block)) << "the host did not start: " << Wait(host);
  pid_t guests[kGuests];
  for (int g = 0; g < kGuests; ++g) {
    guests[g] = fork();
    if (guests[g] == 0) RunLoadGuest(g, block);
  }
  for (int g = 0; g < kGuests; ++g) EXPECT_EQ(Wait(guests[g]), 0) << "guest " << g;
  WriteAll(control[1], "q", 1);
  EXPECT_EQ(Wait(host), 0);

  // Every record holds its own guest's last edit.
  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  ASSERT_EQ(LocalOpen(id, path.c_str(), 0, true), 0);
  EXPECT_EQ(LocalVerify(id), 0);
  int right = 0;
  for (int g = 0; g < kGuests; ++g) {
    for (int r = 0; r < kRecordsEach; ++r) {
      uint8_t data[kEngMaxData + 2];
      int16_t n = 0;
      const std::vector<uint8_t> key = LoadKey(g, r);
      const int last = kEditsEach - kRecordsEach + r;
      if (LocalGet(id, key.data(), data, &n) &&
          std::string(reinterpret_cast<char*>(data), size_t(n)) == Value(g, r, last))
        ++right;
    }
  }
  EXPECT_EQ(right, kGuests * kRecordsEach);
  LocalFreeId(id);
  OSDelete(path.c_str());
}

// What the record layer does on the host for new and deleted records.
const LockedItemServices kRecordServices = {RegisterNewRecordService, nullptr, nullptr, nullptr,
                                            RemoveRecordService};

// A host with the record layer's services, serving its file until the parent says so.
[[noreturn]] void RunRecordHost(const std::string& path, int report, int control) {
  alarm(60);
  if (!StartNetworking(2)) _exit(20);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(21);
  static FileRecord file{};
  hosttest::ShareTestStore(id, &file);
  SetLockedItemServices(&kRecordServices);
  WriteAll(report, &gNode.block, sizeof gNode.block);
  ServeUntilTold(control);
  _exit(LocalFlushBuffers() == 0 ? 0 : 24);
}

// The ids of the guest's own list of all records.
std::vector<std::string> AllRecordIds(FileRecord* file) {
  std::vector<std::string> ids;
  TemporaryNumber all;
  if (!DbFindPtr(file->userStateStore, AllRecordsKey, all.n)) return ids;
  unsigned char id[256];
  DbRewind(all.n);
  while (DbNextKey(all.n, id)) ids.emplace_back(reinterpret_cast<char*>(id), id[0] + 1u);
  return ids;
}

// Polls the network and makes the queue's passes until the file holds count records.
bool PassUntilCount(FileRecord* file, int32_t count) {
  for (int i = 0; i < 100000; ++i) {
    NetworkPoll(0);
    if (file->pendingWork & kPendingRecordChanges) {
      LastChangePassTick = int32_t(RecordLayerTicks()) - int32_t(kChangePassInterval) - 1;
      ProcessRecordChangeQueue(file);
    }
    if (file->recordCount == count && !(file->pendingWork & kPendingRecordChanges)) return true;
    usleep(200);
  }
  return false;
}

// The guest whose list of all records follows the others' new and deleted records, from
// their notices through its queue: it reports the id it took in, then waits for it to go.
[[noreturn]] void RunListWatcher(const AddrBlock& host, const std::string& tempPath, int report) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(3, host, "", &session);
  if (f == kNoFileNumber) _exit(120);
  static FileRecord file{};
  file.mainFile = file.settingsStore = file.settingsWriteStore = f;
  FileNumber temporary = LocalStore(tempPath);
  if (temporary == kNoFileNumber) _exit(121);
  file.temporaryStore = file.userStateStore = temporary;  // the user's own lists
  fakes::AddOpenFile("Orders", &file);
  WriteAll(report, "o", 1);
  if (!PassUntilCount(&file, 1)) _exit(122);
  std::vector<std::string> ids = AllRecordIds(&file);
  if (ids.size() != 1) _exit(123);
  WriteAll(report, ids[0].data(), ids[0].size());
  if (!PassUntilCount(&file, 0)) _exit(124);
  if (!AllRecordIds(&file).empty()) _exit(125);
  _exit(0);
}

// A guest making one new record through the host (command 30), its key to the parent.
[[noreturn]] void RunRecordMaker(const AddrBlock& host, int report) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(4, host, "", &session);
  if (f == kNoFileNumber) _exit(130);
  unsigned char key[256] = {0};
  NewLockedId(f, reinterpret_cast<const unsigned char*>("\x00"), key, nullptr);
  if (key[0] == 0 || key[0] > 7) _exit(131);
  unsigned char name[256];
  PStrConcat2(name, ClassItemsKey, key);
  UnlockName(f, name);
  WriteAll(report, key, size_t(key[0]) + 1);
  _exit(0);
}

// A guest deleting that record under its exclusive lock (command 46).
[[noreturn]] void RunRecordDeleter(const AddrBlock& host, const std::string& key) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(5, host, "", &session);
  if (f == kNoFileNumber) _exit(140);
  unsigned char name[256];
  PStrConcat2(name, ClassItemsKey, reinterpret_cast<const unsigned char*>(key.data()));
  if (!TryLockName(f, name, kLockExclusive)) _exit(141);
  if (!DeleteLockedRecord(f, name, 0)) _exit(142);
  _exit(0);
}

TEST(HostingOverLoopback, AGuestsListFollowsRecordsAddedAndDeletedElsewhere) {
  gRun = 2;
  signal(SIGPIPE, SIG_IGN);
  InitKindKeys();
  const std::string path = "hosting_list_" + std::to_string(::getpid()) + ".db";
  const std::string temp = "hosting_list_temp_" + std::to_string(::getpid()) + ".db";
  ASSERT_TRUE(MakeEmptyStore(path));
  int report[2], control[2], watched[2], made[2];
  for (int* p : {report, control, watched, made}) ASSERT_EQ(pipe(p), 0);
  pid_t host = fork();
  ASSERT_GE(host, 0);
  if (host == 0) RunRecordHost(path, report[1], control[0]);
  close(report[1]);
  close(control[0]);
  AddrBlock block{};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block)) << "the host did not start: " << Wait(host);
  pid_t watcher = fork();
  if (watcher == 0) RunListWatcher(block, temp, watched[1]);
  close(watched[1]);
  char c = 0;
  ASSERT_TRUE(ReadAll(watched[0], &c, 1)) << "the watching guest did not open: " << Wait(watcher);
  pid_t maker = fork();
  if (maker == 0) RunRecordMaker(block, made[1]);
  close(made[1]);
  unsigned char key[8] = {0};
  const bool keyRead = ReadAll(made[0], key, 1) && key[0] > 0 && key[0] < 8 &&
                       ReadAll(made[0], key + 1, key[0]);
  EXPECT_EQ(Wait(maker), 0);
  ASSERT_TRUE(keyRead);
  // The watcher took in exactly the new record.
  unsigned char listed[8] = {0};
  ASSERT_TRUE(ReadAll(watched[0], listed, size_t(key[0]) + 1)) << Wait(watcher);
  EXPECT_EQ(std::memcmp(listed, key, size_t(key[0]) + 1), 0);
  pid_t deleter = fork();
  if (deleter == 0)
    RunRecordDeleter(block, std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1));
  EXPECT_EQ(Wait(deleter), 0);
  EXPECT_EQ(Wait(watcher), 0);  // and let it go again
  WriteAll(control[1], "q", 1);
  EXPECT_EQ(Wait(host), 0);
  // The host's file keeps no level of the deleted record.
  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  ASSERT_EQ(LocalOpen(id, path.c_str(), 0, true), 0);
  EXPECT_EQ(LocalVerify(id), 0);
  int16_t records = 0;
  ASSERT_EQ(LocalGetNewId(&records), 0);
  ASSERT_TRUE(LocalGetPtr(id, ClassItemsKey, records));
  uint8_t data[kEngMaxData + 2];
  int16_t n = 0;
  EXPECT_FALSE(LocalGet(records, key, data, &n));
  LocalFreeId(records);
  LocalFreeId(id);
  OSDelete(path.c_str());
  OSDelete(temp.c_str());
}

}  // namespace
