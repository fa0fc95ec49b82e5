// A host and a guest in two processes, joined by a socket pair: the host serves two store
// files through its network round; the guest reads and writes records through the file
// command dispatcher as it does with any host, both files through its one session; a host
// that dies, between calls or in the middle of one, loses nothing it had flushed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "fake_transports.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "guest_sessions.h"
#include "lock_table.h"
#include "test_host.h"

namespace {

constexpr uint16_t kSession = 1;
const uint8_t kHostKey[] = {2, 1, 'H'};
const uint8_t kGuestKey[] = {2, 1, 'G'};

std::string Get(int16_t id, const uint8_t* key) {
  uint8_t data[kEngMaxData + 2];
  int16_t length = 0;
  if (!LocalGet(id, key, data, &length)) return "<none>";
  return std::string(reinterpret_cast<char*>(data), size_t(length));
}

// A host that dies in the middle of a call: what it has written is flushed, then the
// process is killed before it answers (file command 23 stands for any call).
void FlushAndDie(unsigned char*, FileNumber, int16_t*) {
  LocalFlushBuffers();
  raise(SIGKILL);
}

// The host: opens the store, writes its own record, shares the file and serves the guest
// until it goes away; then exits 0 when the guest's record is in the store. With
// dieInACall, the file counts command kills it while it serves the call.
[[noreturn]] void RunHost(int fd, const std::string& path, bool dieInACall) {
  alarm(60);  // never outlive a broken test
  fakes::Reset();
  fakes::InstallSocketTransport(fd, kSession);
  ResetFileNumberTable();
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(10);
  int16_t n = 9;
  LocalPut(id, kHostKey, reinterpret_cast<const uint8_t*>("from host"), &n);
  if (LocalFlushBuffers() != 0) _exit(11);
  static FileRecord file{};
  hosttest::ShareTestStore(id, &file);
  if (dieInACall) SetFileCommandHandler(kFileCountsCommand, FlushAndDie);
  // A second file, "Items", served beside "Orders" to the same guests.
  int16_t itemsId = 0;
  static FileRecord items{};
  if (LocalGetNewId(&itemsId) != 0 || LocalOpen(itemsId, (path + ".items").c_str(), 0, false) != 0)
    _exit(13);
  hosttest::ShareTestStore(itemsId, &items, "Items");
  NetworkEntryTable.NS_OpenSessionReceived(AddGuestSession);
  while (GuestSessionList != nullptr) ServeGuestCalls();
  bool ok = Get(id, kGuestKey) == "from guest";
  LocalFlushBuffers();
  _exit(ok ? 0 : 12);
}

class GuestAndHost : public ::testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);  // a write to a dead host is an error, not a signal
    path_ = "guesthost_" + std::to_string(::getpid()) + ".db";
    OSDelete(path_.c_str());
    int16_t id = 0;
    ASSERT_EQ(LocalGetNewId(&id), 0);
    ASSERT_EQ(LocalCreate(id, path_.c_str(), 0), 0);
    ASSERT_EQ(LocalFreeId(id), 0);
    OSDelete((path_ + ".items").c_str());
    ASSERT_EQ(LocalGetNewId(&id), 0);
    ASSERT_EQ(LocalCreate(id, (path_ + ".items").c_str(), 0), 0);
    ASSERT_EQ(LocalFreeId(id), 0);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    host_ = fork();
    ASSERT_GE(host_, 0);
    if (host_ == 0) {
      close(fds[0]);
      RunHost(fds[1], path_, test.find("DuringACall") != std::string::npos);
    }
    close(fds[1]);
    fakes::Reset();
    fakes::InstallSocketTransport(fds[0], kSession);
    ResetFileNumberTable();
    NewFileNumber(&file_);
    FileNumberEntry* entry = GetFileNumberEntry(file_);
    entry->Kind = kFileNumberOnHost;
    entry->HostSession = kSession;
    entry->EngineRef = kNoEngineRef;
  }
  void TearDown() override {
    if (host_ > 0) {
      kill(host_, SIGKILL);
      waitpid(host_, nullptr, 0);
    }
    GetFileNumberEntry(file_)->Kind = kFileNumberReserved;
    ResetFileNumberTable();
    OSDelete(path_.c_str());
    OSDelete((path_ + ".items").c_str());
  }

  // Opens "Orders" on the host and identifies the guest.
  void Open() {
    OpenNamed(file_, "\x06Orders");
    unsigned char request[kFileRequestSize] = {};
    std::memcpy(request + 4,
                "\x05Ragna\x07Tessory\x01"
                "3",
                16);
    int16_t length = 20;
    SendFileCommand(request, file_, kIdentifyGuestCommand, &length);
    ASSERT_EQ(length, 0);
  }
  // Opens the hosted file name (a Str255) through number f of the guest's session.
  void OpenNamed(FileNumber f, const char* name) {
    unsigned char request[kFileRequestSize] = {};
    std::memcpy(request + 4, name, size_t(name[0]) + 1);
    int16_t length = int16_t(name[0] + 6);
    SendFileCommand(request, f, kOpenHostedFileCommand, &length);
    ASSERT_EQ(length, 10);
    int16_t result;
    std::memcpy(&result, request + 4, 2);
    ASSERT_EQ(result, 0);
    int16_t number;
    std::memcpy(&number, request, 2);
    GetFileNumberEntry(f)->EngineRef = number;
    GetFileNumberEntry(f)->ReadOnly = request[2];
  }
  std::string Get(const uint8_t* key) { return Get(file_, key); }
  std::string Get(FileNumber f, const uint8_t* key) {
    unsigned char request[kFileRequestSize] = {};
    std::memcpy(request + 4, key, size_t(key[0]) + 1);
    int16_t length = int16_t(key[0] + 5);
    SendFileCommand(request, f, kGetCommand, &length);
    if (length == 0) return "<none>";
    uint16_t size;
    std::memcpy(&size, request, 2);
    return std::string(reinterpret_cast<char*>(request + 4), size);
  }
  void Put(const uint8_t* key, const std::string& value) { Put(file_, key, value); }
  void Put(FileNumber f, const uint8_t* key, const std::string& value) {
    unsigned char request[kFileRequestSize] = {};
    uint16_t size = uint16_t(value.size());
    std::memcpy(request + 4, &size, 2);
    std::memcpy(request + 6, key, size_t(key[0]) + 1);
    std::memcpy(request + 7 + key[0], value.data(), value.size());
    int16_t length = int16_t(key[0] + 7 + value.size());
    SendFileCommand(request, f, kPutCommand, &length);
    EXPECT_EQ(length, 0);
  }
  // The store at path opened again after the host: verified, then the value under each key
  // ("<none>" for a missing one).
  std::vector<std::string> Stored(const std::string& path, std::vector<const uint8_t*> keys) {
    int16_t id = 0;
    std::vector<std::string> values;
    if (LocalGetNewId(&id) != 0) return values;
    EXPECT_EQ(LocalOpen(id, path.c_str(), 0, true), 0);
    EXPECT_EQ(LocalVerify(id), 0);
    for (const uint8_t* key : keys) values.push_back(::Get(id, key));
    LocalFreeId(id);
    return values;
  }
  int WaitHost() {
    int status = 0;
    waitpid(host_, &status, 0);
    host_ = 0;
    return status;
  }

  std::string path_;
  pid_t host_ = 0;
  FileNumber file_ = kNoFileNumber;
};

}  // namespace

TEST_F(GuestAndHost, BothSeeTheSameRecords) {
  Open();
  EXPECT_EQ(Get(kHostKey), "from host");
  Put(kGuestKey, "from guest");
  EXPECT_EQ(Get(kGuestKey), "from guest");
  EXPECT_TRUE(fakes::Log().empty());
  NetworkEntryTable.NS_CloseRemoteSession(kSession, nullptr, 0);
  int status = WaitHost();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);  // the host read the guest's record
  // And the file holds both, intact.
  EXPECT_EQ(Stored(path_, {kHostKey, kGuestKey}),
            (std::vector<std::string>{"from host", "from guest"}));
}

TEST_F(GuestAndHost, ALostHostEndsTheGuestAndLeavesTheFileWhole) {
  Open();
  Put(kGuestKey, "from guest");
  kill(host_, SIGKILL);
  WaitHost();
  EXPECT_EQ(fakes::HaltCode(), -1);
  Get(kHostKey);  // the next call finds the host gone
  EXPECT_EQ(fakes::Log(), hosttest::HostLostLog("-20"));
  EXPECT_EQ(fakes::HaltCode(), 255);
  // What the host had flushed is there.
  EXPECT_EQ(Stored(path_, {kHostKey}), std::vector<std::string>{"from host"});
}

// Two files of one host opened through the guest's one session: each number reaches its
// own file.
TEST_F(GuestAndHost, TwoFilesFromOneHostShareOneSession) {
  Open();
  FileNumber items = kNoFileNumber;
  NewFileNumber(&items);
  FileNumberEntry* entry = GetFileNumberEntry(items);
  entry->Kind = kFileNumberOnHost;
  entry->HostSession = kSession;
  entry->EngineRef = kNoEngineRef;
  ASSERT_NO_FATAL_FAILURE(OpenNamed(items, "\x05Items"));
  EXPECT_NE(GetFileNumberEntry(items)->EngineRef, GetFileNumberEntry(file_)->EngineRef);
  Put(kGuestKey, "from guest");
  Put(items, kGuestKey, "an item");
  EXPECT_EQ(Get(kGuestKey), "from guest");
  EXPECT_EQ(Get(items, kGuestKey), "an item");
  EXPECT_EQ(Get(items, kHostKey), "<none>");  // the host's record is in "Orders" only
  EXPECT_TRUE(fakes::Log().empty());
  NetworkEntryTable.NS_CloseRemoteSession(kSession, nullptr, 0);
  int status = WaitHost();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Stored(path_ + ".items", {kGuestKey}), std::vector<std::string>{"an item"});
  GetFileNumberEntry(items)->Kind = kFileNumberReserved;
}

// The host dies while it serves a call: the guest's call fails, the guest ends as for any
// lost host, and the host's file holds everything up to its last flush.
TEST_F(GuestAndHost, AHostDyingDuringACallEndsTheGuestAndLosesNothingFlushed) {
  Open();
  Put(kGuestKey, "from guest");
  unsigned char request[kFileRequestSize] = {};
  request[4] = 1;  // the counts, as a later user asks them
  int16_t length = 5;
  SendFileCommand(request, file_, kFileCountsCommand, &length);
  int status = WaitHost();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(fakes::Log(), hosttest::HostLostLog("-20"));
  EXPECT_EQ(fakes::HaltCode(), 255);
  EXPECT_EQ(Stored(path_, {kHostKey, kGuestKey}),
            (std::vector<std::string>{"from host", "from guest"}));
}
