// Opening a hosted file as the program does, with the host and the guest in processes of
// their own, each over its own instance of the TCP/IP transport on a loopback address: the
// guest asks the host's zone for its hosts, finds the file in the host's status, opens it
// through a session of its own and reads what the host wrote; a second file from the same
// host shares the session, which closes with the last of them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "fake_record_neighbours.h"
#include "file_commands.h"
#include "hosts.h"
#include "loopback_guests.h"
#include "open_files.h"
#include "record_changes.h"
#include "test_host.h"

namespace {

using namespace loopback;

const uint8_t kRecordKey[] = {2, 1, 'R'};
const uint8_t kGuestKey[] = {2, 1, 'G'};
constexpr size_t kAddressText = 32;

int16_t OpenStore(const std::string& path) {
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) return -1;
  return id;
}

// The host: "Orders" (with a record of its own) and "Stock" shared and announced, served
// until the parent says so; exits 0 when the guest introduced itself as "Ann".
[[noreturn]] void RunHost(const std::string& orders, const std::string& stock, int report,
                          int control) {
  alarm(60);
  if (!StartNetworking(2)) _exit(20);
  const int16_t ordersId = OpenStore(orders), stockId = OpenStore(stock);
  if (ordersId < 0 || stockId < 0) _exit(21);
  static FileRecord ordersFile{}, stockFile{};
  const FileNumber ordersStore = hosttest::ShareTestStore(ordersId, &ordersFile, "Orders");
  hosttest::ShareTestStore(stockId, &stockFile, "Stock");
  if (!DbPut(ordersStore, kRecordKey, reinterpret_cast<const unsigned char*>("\x0d" "from the host")))
    _exit(22);
  AnnounceSharedFiles();
  WriteAll(report, &gNode.block, sizeof gNode.block);
  char address[kAddressText] = {};
  std::strncpy(address, gAddress.c_str(), sizeof address - 1);
  WriteAll(report, address, sizeof address);
  fcntl(control, F_SETFL, O_NONBLOCK);
  bool introduced = false;
  char c = 0;
  while (::read(control, &c, 1) != 1) {
    NetworkPoll(1);
    for (const GuestSession* g = GuestSessionList; g != nullptr; g = g->next)
      if (g->userName[0] == 3 && std::memcmp(g->userName + 1, "Ann", 3) == 0) introduced = true;
    usleep(200);
  }
  LocalFlushBuffers();
  _exit(introduced ? 0 : 23);
}

uint16_t SessionOf(const FileRecord* f) {
  return uint16_t(GetFileNumberEntry(f->mainFile)->HostSession);
}

// The guest; each failure its own exit code.
[[noreturn]] void RunGuest(const std::string& hostAddress) {
  alarm(60);
  if (!StartNetworking(3)) _exit(40);
  fakes::SetUserName("Ann");
  // The zone named by the host's address, as a hosts-file entry names it.
  Str255 zone;
  zone[0] = uint8_t(hostAddress.size());
  std::memcpy(zone + 1, hostAddress.data(), hostAddress.size());
  void* list = GetHostList(zone, false);
  if (HostCount(list) != 1) _exit(41);
  const uint8_t* host = HostEntry(list, 0);
  const uint8_t* status = HostStatus(host);
  if (HostFileCount(host) != 2 || std::memcmp(status + 2, "\x06Orders", 7) != 0 ||
      std::memcmp(status + 2 + kStatusEntrySize, "\x05Stock", 6) != 0)
    _exit(42);
  FileSpec spec{};
  spec.kind = kRemoteFileSpec;
  std::memcpy(spec.remote.zone, zone, size_t(zone[0]) + 1);
  std::memcpy(spec.name, "\x06Orders", 7);
  if (FindFileOnHosts(-1, list, spec, false) != kChoseHostedFile) _exit(43);
  DisposeHostList(list);
  FileRecord* orders = nullptr;
  Boolean already = false;
  if (OpenFileEntry(&orders, spec, &already) != 0 || orders == nullptr || already) _exit(44);
  if (Get(orders->mainFile, kRecordKey) != "from the host") _exit(45);
  const uint16_t session = SessionOf(orders);
  if (session == 0) _exit(46);
  // The second file, found on the host the first came from, shares its session.
  FileSpec stockSpec = spec;
  std::memcpy(stockSpec.name, "\x05Stock", 6);
  if (!LocateOnKnownHost(stockSpec, false)) _exit(47);
  FileRecord* stock = nullptr;
  if (OpenFileEntry(&stock, stockSpec, &already) != 0 || stock == nullptr) _exit(48);
  if (SessionOf(stock) != session) _exit(49);
  // A file the host does not share opens nothing and leaves the session as it was.
  FileSpec missing = spec;
  std::memcpy(missing.name, "\x07Missing", 8);
  FileRecord* none = nullptr;
  if (OpenFileEntry(&none, missing, &already) == 0 || none != nullptr) _exit(50);
  UnregisterOpenFile(orders, nullptr);
  Put(stock->mainFile, kGuestKey, "from the guest");
  if (Get(stock->mainFile, kGuestKey) != "from the guest") _exit(51);
  UnregisterOpenFile(stock, nullptr);
  // With its last file the session is gone.
  unsigned char request[kFileRequestSize] = {};
  uint16_t length = 4;
  if (NetworkEntryTable.NS_CallRemoteSession(session, request, &length, HostCallIdle, 0) == 0)
    _exit(52);
  _exit(0);
}

TEST(RemoteOpenOverLoopback, AGuestFindsTheHostOpensItsFilesAndReadsWhatTheHostWrote) {
  signal(SIGPIPE, SIG_IGN);
  const std::string orders = "remote_orders_" + std::to_string(::getpid()) + ".db";
  const std::string stock = "remote_stock_" + std::to_string(::getpid()) + ".db";
  for (const std::string& path : {orders, stock}) {
    ASSERT_TRUE(MakeEmptyStore(path));
  }
  int report[2], control[2];
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunHost(orders, stock, r, c); });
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
  // What the guest wrote through the shared session is in the host's file.
  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  ASSERT_EQ(LocalOpen(id, stock.c_str(), 0, false), 0);
  uint8_t data[kEngMaxData + 2];
  int16_t n = 0;
  ASSERT_TRUE(LocalGet(id, kGuestKey, data, &n));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size_t(n)), "from the guest");
  LocalFreeId(id);
  OSDelete(orders.c_str());
  OSDelete(stock.c_str());
}

}  // namespace
