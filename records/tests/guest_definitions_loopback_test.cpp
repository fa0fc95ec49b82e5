// A guest's copies of a hosted file's definitions and settings, as the document open takes
// them into the guest's temporary store, with the host and the guest in processes of their
// own over the TCP/IP transport's core on loopback addresses: the guest reads back what the
// host wrote below each kind, and a field's definition, which the engine keeps beside the
// tree, through its own store; and a record's values, which a guest reads through a cursor
// as its window does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_sessions.h"
#include "engine.h"
#include "engine_keys.h"
#include "fake_record_neighbours.h"
#include "field_values.h"
#include "guest_definition_copies.h"
#include "file_commands.h"
#include "hosts.h"
#include "kind_keys.h"
#include "locked_items.h"
#include "loopback_guests.h"
#include "open_files.h"
#include "record_cursors.h"
#include "record_layer_internal.h"
#include "record_storage.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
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

// Records made and read as a window makes and reads them: through a cursor on All Records.
const LockedItemServices kNewRecords = {RegisterNewRecordService, nullptr, nullptr, nullptr, nullptr};
const char* const kNames[] = {"Ada Lovelace", "Grace Hopper"};

FieldRef NameField(FileRecord* file) {
  FieldRef ref{};
  FieldRefFromParts(file, nullptr, kFieldKey, &ref);
  SetFieldRefRepetition(&ref, 1);
  return ref;
}

bool SetName(RecordCursor* cursor, const char* text) {
  FieldRef ref = NameField(cursor->file);
  Handle h = nullptr;
  PtrToHand(text, &h, Size(std::strlen(text)));
  FieldValue v;
  InitFieldValue(nullptr, h, int32_t(std::strlen(text)), &v);
  const int16_t result = SetFieldValue(cursor, &ref, &v, false, nullptr);
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return result == 0;
}

std::string GetName(RecordCursor* cursor) {
  FieldRef ref = NameField(cursor->file);
  Handle h = NewHandle(0);
  FieldValue v;
  InitFieldValue(nullptr, h, 0, &v);
  const int16_t result = GetFieldValue(cursor, &ref, &v);
  std::string out = result == 0 ? std::string(reinterpret_cast<char*>(*h), size_t(v.length))
                                : "<error " + std::to_string(result) + ">";
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return out;
}

// The host: "Orders" with a text field Name and two records made through the record layer.
[[noreturn]] void RunRecordsHost(const std::string& orders, const std::string& work, int report,
                                 int control) {
  alarm(60);
  if (!StartNetworking(4)) _exit(20);
  const int16_t ordersId = OpenStore(orders);
  if (ordersId < 0) _exit(21);
  static FileRecord ordersFile{};
  const FileNumber store = hosttest::ShareTestStore(ordersId, &ordersFile, "Orders");
  FileNumber workStore = kNoFileNumber;
  NewFileNumber(&workStore);
  Str255 workName;
  workName[0] = uint8_t(work.size());
  std::memcpy(workName + 1, work.data(), work.size());
  if (!DbCreateFile(workStore, workName, 0)) _exit(22);
  ordersFile.temporaryStore = workStore;
  ordersFile.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
  SetLockedItemServices(&kNewRecords);
  InitRecordCursors();
  FieldDefinition d{};
  d.kind = kFieldKindStored;
  d.type = 1;
  d.access = 1;
  d.repetitions = 1;
  if (!StoreFieldDefinition(&ordersFile, kFieldKey, &d)) _exit(23);
  {  // the catalog's level of the field, with its name: what a guest is sent definitions of
    FileNumber fieldsClass = kNoFileNumber, levels = kNoFileNumber, field = kNoFileNumber;
    NewFileNumber(&fieldsClass);
    NewFileNumber(&levels);
    NewFileNumber(&field);
    const uint8_t fieldsKey[] = {2, 1, 3};
    DbGetOrPutPtr(store, fieldsKey, fieldsClass);
    DbGetOrPutPtr(fieldsClass, kFieldLevels, levels);
    DbGetOrPutPtr(levels, kFieldKey, field);
    const uint8_t nameKey[] = {2, 1, 1};
    PutText(field, nameKey, "Name");
    FreeFileNumber(field);
    FreeFileNumber(levels);
    FreeFileNumber(fieldsClass);
  }
  for (const char* name : kNames) {
    RecordCursor* cursor = nullptr;
    const bool made = OpenFileCursor(&ordersFile, nullptr, AllRecordsKey, false, &cursor) &&
                      NewRecordOrRequest(cursor, false, false) == 0 && SetName(cursor, name);
    if (cursor != nullptr) {
      EndRecordEdit(cursor);
      CloseRecordCursor(&cursor);
    }
    if (!made) _exit(24);
  }
  const uint8_t countKey[] = {4, 1, 2, 1, 4};
  if (!DbPutLong(store, countKey, 2)) _exit(25);
  AnnounceSharedFiles();
  WriteAll(report, &gNode.block, sizeof gNode.block);
  char address[kAddressText] = {};
  std::strncpy(address, gAddress.c_str(), sizeof address - 1);
  WriteAll(report, address, sizeof address);
  ServeUntilTold(control);
  DisposeRecordCursors();
  LocalFlushBuffers();
  _exit(0);
}

// The guest reads both records' names through a cursor, its window's store taking the copies.
[[noreturn]] void RunRecordsGuest(const std::string& hostAddress, const std::string& temporaryPath) {
  alarm(60);
  if (!StartNetworking(5)) _exit(40);
  fakes::SetUserName("Ann");
  FileRecord* orders = nullptr;
  if (int failed = OpenHostedFile(hostAddress, "Orders", &orders)) _exit(40 + failed);
  FileNumber temporary = kNoFileNumber;
  NewFileNumber(&temporary);
  Str255 name;
  name[0] = uint8_t(temporaryPath.size());
  std::memcpy(name + 1, temporaryPath.data(), temporaryPath.size());
  if (!DbCreateFile(temporary, name, 0)) _exit(46);
  orders->temporaryStore = orders->settingsStore = orders->userStateStore = temporary;
  orders->settingsWriteStore = temporary;
  // As the window's set-up does: the count through the host, the host's all-records list
  // copied into the store the guest walks it in.
  orders->recordCount = 2;
  DbCopySubtree(orders->mainFile, temporary, AllRecordsKey);
  InitRecordCursors();
  RecordCursor* cursor = nullptr;
  if (!OpenFileCursor(orders, nullptr, AllRecordsKey, false, &cursor)) _exit(47);
  int code = 50;
  for (int32_t n = 1; n <= 2; ++n, ++code) {
    if (!GoToCursorRecord(cursor, n)) _exit(code);
    const std::string got = GetName(cursor);
    if (got != kNames[n - 1]) {
      std::fprintf(stderr, "record %d: \"%s\"\n", int(n), got.c_str());
      _exit(code + 10);
    }
  }
  CloseRecordCursor(&cursor);
  DisposeRecordCursors();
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

TEST(GuestDefinitionsOverLoopback, AGuestReadsTheHostsRecordValuesThroughACursor) {
  signal(SIGPIPE, SIG_IGN);
  const std::string orders = "guest_records_orders_" + std::to_string(::getpid()) + ".db";
  const std::string work = "guest_records_work_" + std::to_string(::getpid()) + ".db";
  const std::string temporary = "guest_records_temp_" + std::to_string(::getpid()) + ".db";
  ASSERT_TRUE(MakeEmptyStore(orders));
  OSDelete(work.c_str());
  OSDelete(temporary.c_str());
  int report[2], control[2];
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunRecordsHost(orders, work, r, c); });
  ASSERT_GE(host, 0);
  AddrBlock block{};
  char address[kAddressText] = {};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block) && ReadAll(report[0], address, sizeof address))
      << "the host did not start: " << Wait(host);
  EXPECT_EQ(RunGuestProcess([&] { RunRecordsGuest(address, temporary); }), 0);
  WriteAll(control[1], "x", 1);
  EXPECT_EQ(Wait(host), 0);
  for (const std::string& path : {orders, work, temporary}) OSDelete(path.c_str());
}

}  // namespace
