// A guest's copies of a hosted file's definitions and settings, as the document open takes
// them into the guest's temporary store, with the host and the guest in processes of their
// own over the TCP/IP transport's core on loopback addresses: the guest reads back what the
// host wrote below each kind, and a field's definition, which the engine keeps beside the
// tree, through its own store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_keys.h"
#include "fake_record_neighbours.h"
#include "guest_definition_copies.h"
#include "file_commands.h"
#include "hosts.h"
#include "loopback_guests.h"
#include "open_files.h"
#include "record_layer_internal.h"
#include "test_host.h"

namespace {

using namespace loopback;

const uint8_t kItemKey[] = {2, 1, 'A'};
const uint8_t kRecordKey[] = {2, 1, 'R'};
const uint8_t kFieldKey[] = {2, 1, 7};
const uint8_t kFieldLevels[] = {2, 1, 5};
const uint8_t kDefinition[kFieldDefinitionSize] = {1, 2, 0, 0, 1, 0, 1, 0, 0, 0, 0, 3};
constexpr size_t kAddressText = 32;
constexpr uint8_t kCopiedKinds[] = {2, 3, 17};

int16_t OpenStore(const std::string& path) {
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) return -1;
  return id;
}

std::string Value(uint8_t kind) { return "kind " + std::to_string(kind) + " from the host"; }

// value as a length-prefixed text.
void PutText(FileNumber f, const uint8_t* key, const std::string& value) {
  Str255 text;
  text[0] = uint8_t(value.size());
  std::memcpy(text + 1, value.data(), value.size());
  DbPut(f, key, text);
}

// The host: "Orders" with an item below each copied kind and a record, served until the
// parent says so.
[[noreturn]] void RunHost(const std::string& orders, int report, int control) {
  alarm(60);
  if (!StartNetworking(2)) _exit(20);
  const int16_t ordersId = OpenStore(orders);
  if (ordersId < 0) _exit(21);
  static FileRecord ordersFile{};
  const FileNumber store = hosttest::ShareTestStore(ordersId, &ordersFile, "Orders");
  for (uint8_t kind : kCopiedKinds) {
    unsigned char level[3];
    MakeKindKey(level, kind);
    FileNumber child = kNoFileNumber;
    NewFileNumber(&child);
    DbGetOrPutPtr(store, level, child);
    PutText(child, kItemKey, Value(kind));
    if (kind == 3) {  // one field: its level of records and its definition
      FileNumber fields = kNoFileNumber, field = kNoFileNumber;
      NewFileNumber(&fields);
      NewFileNumber(&field);
      DbPutPtr(child, kFieldLevels, fields);
      DbPutPtr(fields, kFieldKey, field);
      PutText(field, kItemKey, "Name");
      FreeFileNumber(field);
      FreeFileNumber(fields);
    }
    FreeFileNumber(child);
  }
  if (FD_PutFieldDefinition(ordersId, kFieldKey, kDefinition) != 0) _exit(22);
  PutText(store, kRecordKey, "a record");
  AnnounceSharedFiles();
  WriteAll(report, &gNode.block, sizeof gNode.block);
  char address[kAddressText] = {};
  std::strncpy(address, gAddress.c_str(), sizeof address - 1);
  WriteAll(report, address, sizeof address);
  ServeUntilTold(control);
  LocalFlushBuffers();
  _exit(0);
}

std::string TextAt(FileNumber f, const uint8_t* key) {
  Str255 value{};
  if (!DbGet(f, key, value)) return "<none>";
  return std::string(reinterpret_cast<char*>(value + 1), value[0]);
}

// The guest; each failure its own exit code.
[[noreturn]] void RunGuest(const std::string& hostAddress, const std::string& temporaryPath) {
  alarm(60);
  if (!StartNetworking(3)) _exit(40);
  fakes::SetUserName("Ann");
  FileRecord* orders = nullptr;
  if (int failed = OpenHostedFile(hostAddress, "Orders", &orders)) _exit(40 + failed);
  if (TextAt(orders->mainFile, kRecordKey) != "a record") _exit(45);
  // The guest's temporary store takes the levels as the open takes them.
  FileNumber temporary = kNoFileNumber;
  NewFileNumber(&temporary);
  Str255 name;
  name[0] = uint8_t(temporaryPath.size());
  std::memcpy(name + 1, temporaryPath.data(), temporaryPath.size());
  if (!DbCreateFile(temporary, name, 0)) _exit(46);
  int code = 50;
  for (uint8_t kind : kCopiedKinds) {
    unsigned char level[3];
    MakeKindKey(level, kind);
    DbCopySubtree(orders->mainFile, temporary, level);
    FileNumber child = kNoFileNumber;
    NewFileNumber(&child);
    const bool found = DbFindPtr(temporary, level, child);
    const std::string got = found ? TextAt(child, kItemKey) : "<no level>";
    FreeFileNumber(child);
    if (got != Value(kind)) {
      std::fprintf(stderr, "kind %d: %s\n", kind, got.c_str());
      _exit(code);
    }
    ++code;
  }
  // The definition came with the class, into the store's own definitions, and what carried
  // it is gone.
  TakeFetchedDefinitions(temporary);
  uint8_t definition[kFieldDefinitionSize] = {};
  if (!FD_GetFieldDefinition(records::EngineId(temporary), kFieldKey, definition) ||
      std::memcmp(definition, kDefinition, sizeof definition) != 0)
    _exit(60);
  {
    const uint8_t fieldsClass[] = {2, 1, 3};
    FileNumber child = kNoFileNumber;
    NewFileNumber(&child);
    if (!DbFindPtr(temporary, fieldsClass, child)) _exit(61);
    std::vector<std::string> kinds;
    unsigned char key[256];
    DbRewind(child);
    while (DbNextKey(child, key)) kinds.emplace_back(reinterpret_cast<char*>(key), key[0] + 1u);
    FreeFileNumber(child);
    if (kinds != std::vector<std::string>{"\x02\x01\x05", "\x02\x01" "A"}) _exit(62);
  }
  DbCloseFile(temporary);
  FreeFileNumber(temporary);
  UnregisterOpenFile(orders, nullptr);
  _exit(0);
}

TEST(GuestDefinitionsOverLoopback, AGuestsTemporaryStoreHoldsTheHostsDefinitionsAndSettings) {
  signal(SIGPIPE, SIG_IGN);
  const std::string orders = "guest_defs_orders_" + std::to_string(::getpid()) + ".db";
  const std::string temporary = "guest_defs_temp_" + std::to_string(::getpid()) + ".db";
  ASSERT_TRUE(MakeEmptyStore(orders));
  OSDelete(temporary.c_str());
  int report[2], control[2];
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunHost(orders, r, c); });
  ASSERT_GE(host, 0);
  AddrBlock block{};
  char address[kAddressText] = {};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block) && ReadAll(report[0], address, sizeof address))
      << "the host did not start: " << Wait(host);
  pid_t guest = fork();
  ASSERT_GE(guest, 0);
  if (guest == 0) RunGuest(address, temporary);
  EXPECT_EQ(Wait(guest), 0);
  WriteAll(control[1], "x", 1);
  EXPECT_EQ(Wait(host), 0);
  OSDelete(orders.c_str());
  OSDelete(temporary.c_str());
}

}  // namespace
