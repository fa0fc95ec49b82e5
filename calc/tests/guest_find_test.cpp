// A guest's finds on a host in another process, joined by a socket pair: each criterion goes to
// the host as command 4 and its matches come back from the host's kept list; the found sets
// equal the host's own finds on the same file. A field the host has no index for is built by
// the guest on the host, which then marks its own definition indexed and answers from the new
// index.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_indexes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "find_requests.h"
#include "guest_sessions.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "order_tree.h"
#include "record_cursors.h"
#include "structure_catalog.h"
#include "test_host.h"

namespace {

constexpr uint16_t kSession = 1;
constexpr int kName = 1, kAmount = 2, kDay = 3, kCity = 5;
constexpr int kRecords = 60;

std::string Key(int field) { return std::string("\x02\x01", 2) + char(field); }
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
uint32_t IdOf(const unsigned char* key) {
  uint32_t n = 0;
  for (int i = 2; i <= key[0]; i++) n = (n << 8) | key[i];
  return n;
}

struct Row {
  std::string name, amount, day, city;
};

// Names of five first and four last names, amounts 0 to 99, days through 2020 and 2021 (every
// seventh empty), three cities.
Row RowOf(int i) {
  const char* first[] = {"anna", "bert", "carla", "dieter", "emil"};
  const char* last[] = {"smith", "smithson", "jones", "smyth"};
  const char* cities[] = {"paris", "rome", "oslo"};
  Row r;
  r.name = std::string(first[i % 5]) + " " + last[(i / 5) % 4];
  r.amount = std::to_string((i * 37) % 100);
  if (i % 7 != 0) r.day = std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/" + (i % 2 ? "2020" : "2021");
  r.city = cities[(i * 5) % 3];
  return r;
}

// The request sets: words, prefixes, exact words, number ranges, date ranges, wildcards,
// several requests, several criteria with an omit, an omit first, empty dates.
const std::vector<std::vector<std::string>> kRequestSets = {
    {"1=anna"},
    {"1=smi"},
    {"1==smith"},
    {"2=10...40"},
    {"3=1/1/2020...6/30/2020"},
    {"1=s@ith"},
    {"1=bert", "2=>80"},
    {"1=smi;2=<50", "!3=1/1/2021...12/31/2021"},
    {"!1=carla"},
    {"3=="},
};

FileNumber Store(const std::string& path, bool create) {
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  if (create) {
    OSDelete(path.c_str());
    EXPECT_TRUE(DbCreateFile(n, U(P(path)), 0));
  } else {
    EXPECT_TRUE(DbOpenFile(n, U(P(path)), 0, 0, 0));
  }
  return n;
}

// A field definition in the file's structure store, listed in its field level.
void Define(FileRecord* file, int field, uint8_t type, uint8_t indexState) {
  FieldDefinition d{};
  d.kind = kFieldKindStored;
  d.type = type;
  d.indexState = indexState;
  d.access = 1;
  d.repetitions = 1;
  StoreFieldDefinition(file, U(Key(field)), &d);
  FileNumber fields = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&fields);
  NewFileNumber(&level);
  catalog::GetOrMakeKindLevel(file->settingsStore, 3, 5, fields);
  DbGetOrPutPtr(fields, U(Key(field)), level);
  FreeFileNumber(level);
  FreeFileNumber(fields);
}

// The definitions (the name, amount and day indexed only when indexed is set) and the list of
// all records; with values, the records themselves.
void Fill(FileRecord* file, bool indexed, bool values) {
  Define(file, kName, 1, indexed ? 1 : 0);
  Define(file, kAmount, 2, indexed ? 1 : 0);
  Define(file, kDay, 3, indexed ? 1 : 0);
  Define(file, kCity, 1, 0);
  FileNumber records = kNoFileNumber, record = kNoFileNumber, all = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&record);
  NewFileNumber(&all);
  DbGetOrPutPtr(file->mainFile, ClassItemsKey, records);
  DbGetOrPutPtr(file->userStateStore, AllRecordsKey, all);
  for (int i = 1; i <= kRecords; i++) {
    unsigned char id[8];
    MakeLongKey(uint32_t(i), id);
    DbPutKey(all, id);
    if (!values) continue;
    Row r = RowOf(i);
    DbPutPtr(records, id, record);
    const std::string* texts[] = {&r.name, &r.amount, &r.day, nullptr, &r.city};
    for (int f = 0; f < 5; f++)
      if (texts[f] != nullptr && !texts[f]->empty()) DbPut(record, U(Key(f + 1)), U(P(*texts[f])));
  }
  file->recordCount = kRecords;
  FreeFileNumber(all);
  FreeFileNumber(record);
  FreeFileNumber(records);
}

// "[!]field=criterion;..." each, kept in the file's own store; the found ids.
std::string Find(FileRecord* file, const std::vector<std::string>& requests) {
  FileNumber store = file->settingsWriteStore;
  FileNumber list = kNoFileNumber, request = kNoFileNumber, found = kNoFileNumber;
  NewFileNumber(&list);
  NewFileNumber(&request);
  NewFileNumber(&found);
  DbPutPtr(store, FindRequestItemsKey, list);
  uint32_t n = 0;
  for (std::string r : requests) {
    unsigned char key[8];
    MakeLongKey(++n, key);
    DbPutPtr(list, key, request);
    if (!r.empty() && r[0] == '!') DbPutKey(request, SerialCounterKey), r = r.substr(1);
    size_t at = 0;
    while (at < r.size()) {
      size_t end = r.find(';', at);
      if (end == std::string::npos) end = r.size();
      std::string c = r.substr(at, end - at);
      size_t eq = c.find('=');
      DbPut(request, U(Key(std::stoi(c.substr(0, eq)))), U(P(c.substr(eq + 1))));
      at = end + 1;
    }
  }
  DbPutPtr(store, FoundSetKey, found);
  ErrorNumber result = PerformFindRequests(file, list, found);
  std::string ids = result == 0 ? "" : "error " + std::to_string(result) + ":";
  unsigned char key[256];
  DbRewind(found);
  while (DbNextKey(found, key)) ids += (ids.empty() || ids.back() == ':' ? "" : ",") + std::to_string(IdOf(key));
  FreeFileNumber(found);
  FreeFileNumber(request);
  FreeFileNumber(list);
  return ids;
}

// The host: serves the file as "Orders" until its guest goes away.
[[noreturn]] void RunHost(int fd, const std::string& path) {
  alarm(120);  // never outlive a broken test
  fakes::Reset();
  fakes::InstallSocketTransport(fd, kSession);
  ResetFileNumberTable();
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(10);
  static FileRecord file{};
  hosttest::ShareTestStore(id, &file);
  file.recordCount = kRecords;
  NetworkEntryTable.NS_OpenSessionReceived(AddGuestSession);
  while (GuestSessionList != nullptr) ServeGuestCalls();
  _exit(LocalFlushBuffers() == 0 ? 0 : 11);
}

class GuestFind : public ::testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    fakes::Reset();
    DbStartEngine();
    InitKindKeys();
    InitEngineContexts();
    InitRecordCursors();
    OrderTreeInitCursors();
    std::string tag = std::to_string(::getpid());
    hostPath_ = "guestfind_host_" + tag + ".db";
    copyPath_ = "guestfind_copy_" + tag + ".db";
    tempPath_ = "guestfind_temp_" + tag + ".db";
    // The host's file, its name, amount and day indexed; the guest's copy of the definitions
    // and of the list of all records.
    FileNumber host = Store(hostPath_, true), copy = Store(copyPath_, true), temp = Store(tempPath_, true);
    FileRecord file;
    LocalFile(&file, host, host, temp);
    Fill(&file, false, true);
    for (int field : {kName, kAmount, kDay}) ASSERT_EQ(BuildFieldIndex(host, U(Key(field)), nullptr), 0);
    FileRecord guestCopy;
    LocalFile(&guestCopy, copy, copy, temp);
    Fill(&guestCopy, true, false);
    fakes::ClearOpenFiles();
    for (FileNumber n : {host, copy, temp}) DbCloseFile(n);
    DisposeLockContexts(&LocalLockContexts);
  }
  void TearDown() override {
    if (host_ > 0) {
      kill(host_, SIGKILL);
      waitpid(host_, nullptr, 0);
    }
    fakes::ClearOpenFiles();
    DisposeRecordCursors();
    DisposeLockContexts(&LocalLockContexts);
    ResetFileNumberTable();
    DbStopEngine();
    for (const std::string& p : {hostPath_, copyPath_, tempPath_}) OSDelete(p.c_str());
  }
  // A local file over a database store and a structure store, the one open file.
  void LocalFile(FileRecord* f, FileNumber database, FileNumber settings, FileNumber temp) {
    *f = FileRecord{};
    f->mainFile = database;
    f->settingsStore = f->userStateStore = f->settingsWriteStore = settings;
    f->temporaryStore = temp;
    f->fileLockLevel = kFileLockNotHeld;
    f->recordCount = kRecords;
    fakes::ClearOpenFiles();
    fakes::AddOpenFile("Orders", f);
    DisposeLockContexts(&LocalLockContexts);
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, f, nullptr, database);
    f->localLockContext = local;
  }
  // A fresh number table, and the cursors' own numbers taken from it again.
  void FreshFileNumbers() {
    DisposeRecordCursors();
    ResetFileNumberTable();
    InitRecordCursors();
  }
  // Starts the host and opens "Orders" on it; the guest's file: the host's records, its own
  // copy of the structure and a local temporary store.
  void Connect() {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    host_ = fork();
    ASSERT_GE(host_, 0);
    if (host_ == 0) {
      close(fds[0]);
      RunHost(fds[1], hostPath_);
    }
    close(fds[1]);
    fakes::Reset();
    fakes::InstallSocketTransport(fds[0], kSession);
    FreshFileNumbers();
    NewFileNumber(&remote_);
    ASSERT_TRUE(DbOpenFile(remote_, U(P("Orders")), 0, kSession, 0));
    unsigned char request[kFileRequestSize] = {};
    std::memcpy(request + 4, "\x05Ragna\x07Tessory\x01" "3", 16);
    int16_t length = 20;
    SendFileCommand(request, remote_, kIdentifyGuestCommand, &length);
    ASSERT_EQ(length, 0);
    copy_ = Store(copyPath_, false);
    temp_ = Store(tempPath_, false);
    guest_ = FileRecord{};
    guest_.mainFile = remote_;
    guest_.settingsStore = guest_.userStateStore = guest_.settingsWriteStore = copy_;
    guest_.temporaryStore = temp_;
    guest_.fileLockLevel = kFileLockNotHeld;
    guest_.recordCount = kRecords;
    fakes::AddOpenFile("Orders", &guest_);
  }
  // Ends the guest's session and waits for the host; its exit status.
  int Disconnect() {
    DbCloseFile(copy_);
    DbCloseFile(temp_);
    NetworkEntryTable.NS_CloseRemoteSession(kSession, nullptr, 0);
    int status = 0;
    waitpid(host_, &status, 0);
    host_ = 0;
    GetFileNumberEntry(remote_)->Kind = kFileNumberReserved;
    fakes::ClearOpenFiles();
    FreshFileNumbers();
    return status;
  }
  // The same finds on the host's file opened here.
  std::vector<std::string> HostsOwnFinds(const std::vector<std::vector<std::string>>& sets) {
    FileNumber host = Store(hostPath_, false), temp = Store(tempPath_, false);
    FileRecord file;
    LocalFile(&file, host, host, temp);
    std::vector<std::string> out;
    for (const auto& set : sets) out.push_back(Find(&file, set));
    fakes::ClearOpenFiles();
    DisposeLockContexts(&LocalLockContexts);
    DbCloseFile(host);
    DbCloseFile(temp);
    return out;
  }

  // The index bit of a field's definition in the host's file.
  uint8_t HostIndexState(int field) {
    FileNumber host = Store(hostPath_, false), temp = Store(tempPath_, false);
    FileRecord file;
    LocalFile(&file, host, host, temp);
    FieldDefinition d{};
    ReadFieldDefinition(&file, U(Key(field)), &d);
    fakes::ClearOpenFiles();
    DisposeLockContexts(&LocalLockContexts);
    DbCloseFile(host);
    DbCloseFile(temp);
    return d.indexState & 1;
  }

  std::string hostPath_, copyPath_, tempPath_;
  pid_t host_ = 0;
  FileNumber remote_ = kNoFileNumber, copy_ = kNoFileNumber, temp_ = kNoFileNumber;
  FileRecord guest_{};
};

}  // namespace

TEST_F(GuestFind, FoundSetsThroughTheHostEqualTheHostsOwn) {
  Connect();
  std::vector<std::string> guest;
  for (const auto& set : kRequestSets) guest.push_back(Find(&guest_, set));
  int status = Disconnect();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::vector<std::string> host = HostsOwnFinds(kRequestSets);
  ASSERT_EQ(guest.size(), host.size());
  for (size_t i = 0; i < guest.size(); i++) {
    EXPECT_EQ(guest[i], host[i]) << kRequestSets[i][0];
    EXPECT_FALSE(host[i].empty()) << kRequestSets[i][0];
  }
}

TEST_F(GuestFind, AFieldTheHostCannotFindIsScannedByTheGuest) {
  std::string paris;
  for (int i = 1; i <= kRecords; i++)
    if (RowOf(i).city == "paris") paris += (paris.empty() ? "" : ",") + std::to_string(i);
  Connect();
  std::string found = Find(&guest_, {"5=paris"});
  std::string combined = Find(&guest_, {"5=paris;1=anna"});
  int status = Disconnect();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(found, paris);
  // The guest built the index on the host, and the host marked its own definition.
  EXPECT_EQ(HostIndexState(kCity), 1);
  EXPECT_EQ(HostIndexState(kName), 1);
  EXPECT_EQ(HostsOwnFinds({{"5=paris;1=anna"}})[0], combined);
  EXPECT_FALSE(combined.empty());
}
