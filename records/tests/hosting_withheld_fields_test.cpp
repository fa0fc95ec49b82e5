// A guest whose password's group hides a field and a layout and keeps another field
// read-only, over loopback with the host in a process of its own. The guests send their
// commands directly, as a guest that skips its own checks would: the hidden field's value
// reaches them through no get, step, pack, index level or find, the hidden layout not at
// all, the password records never; the read-only field and the hidden one are not written,
// a whole record sent back gives only what the guest may change, and a record is not deleted
// without the right.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_record_layer.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "layout_design_checks.h"
#include "lock_requests.h"
#include "locked_items.h"
#include "hosting_access_fixture.h"
#include "loopback_guests.h"
#include "password_records.h"
#include "request_fields.h"
#include "stored_record_access.h"
#include "test_host.h"

namespace {

using namespace loopback;

// Three fields: a name anyone sees, a salary the group may not see, a grade it may only read.
const uint8_t kName[] = {2, 1, 'N'};
const uint8_t kSalary[] = {2, 1, 'S'};
const uint8_t kGrade[] = {2, 1, 'G'};
const uint8_t kRecord[] = {2, 1, 'R'};
const uint8_t kOpenLayout[] = {2, 1, 'A'};
const uint8_t kHiddenLayout[] = {2, 1, 'H'};
const uint8_t kGroup[] = {2, 1, 'g'};
const uint8_t kOtherGroup[] = {2, 1, 'o'};
const uint8_t kSalaryValue[] = {2, 1, '9'};  // the salary's entry in its value index
const uint8_t kRecordsClass[] = {2, 1, 5};
const uint8_t kIndexClass[] = {2, 1, 1};
const uint8_t kLayoutsClass[] = {2, 1, 4};
const uint8_t kItems[] = {2, 1, 5};
const uint8_t kPasswords[] = {2, 1, 23};
const uint8_t kViewerItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 1};
const uint8_t kWriterItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 2};
const uint8_t kDesignerItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 3};
constexpr PrivilegeWord kWriterWord =
    kPrivilegeBrowse | kPrivilegeEditRecords | kPrivilegeCreateRecords;
constexpr PrivilegeWord kDesignerWord = kPrivilegeBrowse | kPrivilegeDesignLayouts;

void Put(FileNumber level, const uint8_t* key, const char* text) {
  Str255 value;
  value[0] = uint8_t(std::strlen(text));
  std::memcpy(value + 1, text, value[0]);
  if (!DbPut(level, key, value)) _exit(25);
}

// An item's group access: key + (14) + group, an empty value (access) or one byte.
void Grant(FileNumber store, const std::vector<uint8_t>& item, const uint8_t* group, int value) {
  std::vector<uint8_t> path(item);
  path.insert(path.end(), {1, 14});
  path[0] = uint8_t(path.size() - 1);
  TemporaryNumber groups;
  MakePathLevel(store, path.data(), groups.n);
  Str255 v = {0};
  if (value > 0) {
    v[0] = 1;
    v[1] = uint8_t(value);
  }
  if (!DbPut(groups.n, group, v)) _exit(26);
}

// Delete Layout on the host: a file of two layouts, the layout's level deleted.
FileNumber gHostLayouts = kNoFileNumber;
int32_t TwoLayouts(FileNumber) { return 2; }
Boolean DeleteHostLayout(FileNumber, const unsigned char* key) {
  return DbDeleteFound(gHostLayouts, key);
}
const LockedItemServices kLayoutServices = {nullptr, nullptr, TwoLayouts, DeleteHostLayout,
                                            nullptr};

// Every lookup and find the host serves answers a match; the guest's check comes first.
void AlwaysMatches(unsigned char* request, FileNumber, int16_t* length) {
  std::memset(request, 0, 5);
  request[0] = 1;
  *length = 5;
}

[[noreturn]] void RunHost(const std::string& path, int report, int control) {
  alarm(60);
  if (!StartNetworking(2)) _exit(20);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(21);
  static FileRecord file{};
  const FileNumber store = hosttest::ShareTestStore(id, &file);
  for (auto [item, password, word] : {std::tuple{kViewerItem, "Viewer", kPrivilegeBrowse},
                                      std::tuple{kWriterItem, "Writer", kWriterWord},
                                      std::tuple{kDesignerItem, "Designer", kDesignerWord}}) {
    if (!StorePasswordItem(store, item, password, word, file.passwordKey, kGroup)) _exit(22);
  }
  {
    TemporaryNumber groups;
    MakePathLevel(store, GroupItemsPath(), groups.n);
    Put(groups.n, kGroup, "Staff");
    Put(groups.n, kOtherGroup, "Payroll");
  }
  // The fields' definitions and their grants; the layouts and theirs.
  for (const uint8_t* field : {kName, kSalary, kGrade}) {
    TemporaryNumber level;
    MakePathLevel(store, Path({3, 5}, field).data(), level.n);
  }
  Grant(store, Path({3, 5}, kName), kGroup, 0);
  Grant(store, Path({3, 5}, kSalary), kOtherGroup, 0);
  Grant(store, Path({3, 5}, kGrade), kGroup, 2);
  for (const uint8_t* layout : {kOpenLayout, kHiddenLayout}) {
    TemporaryNumber level;
    MakePathLevel(store, Path({4, 5}, layout).data(), level.n);
    Put(level.n, kName, "a layout");
  }
  Grant(store, Path({4, 5}, kOpenLayout), kGroup, 0);
  Grant(store, Path({4, 5}, kHiddenLayout), kOtherGroup, 0);
  // One record, and the salary's value index pointing at it.
  {
    TemporaryNumber record, index;
    MakePathLevel(store, Path({5}, kRecord).data(), record.n);
    Put(record.n, kName, "Ann");
    Put(record.n, kSalary, "90000");
    Put(record.n, kGrade, "B");
    MakePathLevel(store, Path({1}, kSalary).data(), index.n);
    Put(index.n, kSalaryValue, "R");
    TemporaryNumber nameIndex;
    MakePathLevel(store, Path({1}, kName).data(), nameIndex.n);
    Put(nameIndex.n, kSalaryValue, "R");
  }
  SetFileCommandHandler(kLookupMatchCommand, AlwaysMatches);
  NewFileNumber(&gHostLayouts);
  if (!FindPathLevel(store, LayoutItemsKey, gHostLayouts)) _exit(27);
  SetLockedItemServices(&kLayoutServices);
  WriteAll(report, &gNode.block, sizeof gNode.block);
  ServeUntilTold(control);
  LocalFlushBuffers();
  _exit(0);
}

// Raw commands, as a guest that skips its own checks sends them (the record layer's own
// primitives send one command each and check nothing).
std::string Get(FileNumber f, const uint8_t* key) { return loopback::Get(f, key); }

bool Exists(FileNumber f, const uint8_t* key) {
  unsigned char request[kFileRequestSize] = {};
  std::memcpy(request + 4, key, key[0] + 1u);
  int16_t length = int16_t(key[0] + 5);
  SendFileCommand(request, f, kExistsCommand, &length);
  return length == 1;
}

// Every key a walk with command (11 or 18) steps onto, and what the host answers a set
// pointer onto the last one; each key as its bytes.
std::vector<std::string> Walk(FileNumber f, uint8_t command) {
  unsigned char request[kFileRequestSize] = {};
  int16_t length = 4;
  SendFileCommand(request, f, kRewindCommand, &length);
  std::vector<std::string> keys;
  for (;;) {
    length = 4;
    SendFileCommand(request, f, command, &length);
    if (length == 0) break;
    const unsigned char* key = command == kNextCommand ? request + 2 : request;
    keys.push_back(Text(key));
    if (keys.size() > 20) break;
  }
  return keys;
}

// A set pointer after standing on key: the first key of the level the host binds to a new
// number, "<none>" without one.
std::string FirstBelow(FileNumber f, const uint8_t* key) {
  Exists(f, key);
  unsigned char request[kFileRequestSize] = {};
  Put16(request + 4, kNoEngineRef);
  int16_t length = 6;
  SendFileCommand(request, f, kSetPointerCommand, &length);
  if (length != 2 || Get16(request) == kNoEngineRef) return "<none>";
  FileNumber child = kNoFileNumber;
  NewFileNumber(&child);
  *GetFileNumberEntry(child) = *GetFileNumberEntry(f);
  GetFileNumberEntry(child)->EngineRef = Get16(request);
  std::vector<std::string> keys = Walk(child, kNextKeyCommand);
  return keys.empty() ? "<none>" : keys.front();
}

uint8_t Find(FileNumber f, const uint8_t* field, const char* text) {
  unsigned char request[kFileRequestSize] = {};
  int at = 6;
  request[at] = uint8_t(std::strlen(text));
  std::memcpy(request + at + 1, text, request[at]);
  at += request[at] + 1;
  std::memcpy(request + at, field, field[0] + 1u);
  at += field[0] + 1;
  request[at++] = 0;
  int16_t length = int16_t(at);
  SendFileCommand(request, f, kLookupMatchCommand, &length);
  return length >= 1 ? request[0] : 0xFF;
}

#define CHECK(code, condition) \
  if (!(condition)) _exit(code)

// The viewer (browse only, group Staff): what it may read, and nothing it may not.
[[noreturn]] void RunViewer(const AddrBlock& host, const std::string& ownPath) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(3, host, "Viewer", &session);
  CHECK(30, f != kNoFileNumber);
  FileNumber records = Level(f, kRecordsClass);
  CHECK(31, records != kNoFileNumber);
  FileNumber record = Level(records, kRecord);
  CHECK(32, record != kNoFileNumber);
  // Gets and steps.
  CHECK(33, Get(record, kName) == "Ann" && Get(record, kGrade) == "B");
  CHECK(34, Get(record, kSalary) == "<none>" && !Exists(record, kSalary));
  const std::vector<std::string> seen{Text(kGrade), Text(kName)};
  CHECK(35, Walk(record, kNextCommand) == seen);
  CHECK(36, Walk(record, kNextKeyCommand) == seen);
  // A pack of the record, and of all records: the salary stays on the host.
  FileNumber own = OwnStore(ownPath);
  CHECK(38, own != kNoFileNumber);
  TemporaryNumber ownRecords;
  DbGetOrPutPtr(own, kRecordsClass, ownRecords.n);
  DbCopySubtree(records, ownRecords.n, kRecord);
  CHECK(39, LocalValue(own, Path({5}, kRecord), kName) == "Ann");
  CHECK(40, LocalValue(own, Path({5}, kRecord), kSalary) == "<none>");
  DbCopySubtree(f, own, kRecordsClass);
  CHECK(41, LocalValue(own, Path({5}, kRecord), kSalary) == "<none>");
  // Index levels: not found, not stepped onto, not packed.
  FileNumber index = Level(f, kIndexClass);
  CHECK(42, index != kNoFileNumber && Level(index, kName) != kNoFileNumber);
  CHECK(43, Level(index, kSalary) == kNoFileNumber);
  CHECK(44, Walk(index, kNextKeyCommand) == std::vector<std::string>{Text(kName)});
  CHECK(45, FirstBelow(index, kName) == Text(kSalaryValue));
  DbCopySubtree(f, own, kIndexClass);
  CHECK(46, LocalValue(own, Path({1}, kName), kSalaryValue) == "R");
  CHECK(47, LocalValue(own, Path({1}, kSalary), kSalaryValue) == "<no level>");
  // Finds.
  CHECK(48, Find(f, kName, "Ann") == 1 && Find(f, kSalary, "90000") == 0);
  // The hidden layout.
  FileNumber layouts = Level(f, kLayoutsClass);
  FileNumber items = layouts != kNoFileNumber ? Level(layouts, kItems) : kNoFileNumber;
  CHECK(49, items != kNoFileNumber && Level(items, kOpenLayout) != kNoFileNumber);
  CHECK(50, Level(items, kHiddenLayout) == kNoFileNumber);
  CHECK(51, Walk(items, kNextKeyCommand) == std::vector<std::string>{Text(kOpenLayout)});
  DbCopySubtree(f, own, kLayoutsClass);
  CHECK(52, LocalValue(own, Path({4, 5}, kOpenLayout), kName) == "a layout");
  CHECK(53, LocalValue(own, Path({4, 5}, kHiddenLayout), kName) == "<no level>");
  // Never a password record, nor the groups.
  CHECK(54, Level(f, kPasswords) == kNoFileNumber);
  DbCopySubtree(f, own, kPasswords);
  CHECK(55, !DbExists(own, kPasswords));
  for (const std::string& key : Walk(f, kNextKeyCommand)) CHECK(56, key != Text(kPasswords));
  // And it writes nothing.
  loopback::Put(record, kName, "Zed");
  loopback::Put(record, kSalary, "1");
  CHECK(57, Get(record, kName) == "Ann");
  // Last, as the host then ends the session: a number set onto the salary's index after
  // standing on it is bound to nothing.
  CHECK(58, FirstBelow(index, kSalary) == "<none>");
  _exit(0);
}

// The writer (edit and create, not delete; group Staff): it changes the name, by itself and
// in a whole record sent back, and nothing it may not change.
[[noreturn]] void RunWriter(const AddrBlock& host, const std::string& ownPath) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(4, host, "Writer", &session);
  CHECK(60, f != kNoFileNumber && GetFileNumberEntry(f)->ReadOnly == 0);
  FileNumber records = Level(f, kRecordsClass);
  FileNumber record = records != kNoFileNumber ? Level(records, kRecord) : kNoFileNumber;
  CHECK(61, record != kNoFileNumber);
  loopback::Put(record, kName, "Bea");
  loopback::Put(record, kGrade, "A");
  loopback::Put(record, kSalary, "1");
  CHECK(62, Get(record, kName) == "Bea" && Get(record, kGrade) == "B");
  unsigned char request[kFileRequestSize] = {};
  std::memcpy(request + 4, kGrade, sizeof kGrade);
  int16_t length = int16_t(kGrade[0] + 5);
  SendFileCommand(request, record, kDeleteCommand, &length);
  CHECK(63, length == 0 && Get(record, kGrade) == "B");
  std::memcpy(request + 4, kSalary, sizeof kSalary);
  length = int16_t(kSalary[0] + 5);
  SendFileCommand(request, record, kDeleteCommand, &length);
  std::memcpy(request + 4, kRecord, sizeof kRecord);
  length = int16_t(kRecord[0] + 5);
  SendFileCommand(request, records, kDeleteCommand, &length);
  CHECK(64, length == 0 && Get(record, kName) == "Bea");
  // The whole record sent back, as a commit sends it: its copy lacks the salary, which stays,
  // and its grade is not taken.
  FileNumber own = OwnStore(ownPath);
  CHECK(65, own != kNoFileNumber);
  TemporaryNumber ownRecords;
  DbGetOrPutPtr(own, kRecordsClass, ownRecords.n);
  DbCopySubtree(records, ownRecords.n, kRecord);
  CHECK(66, LocalValue(own, Path({5}, kRecord), kName) == "Bea");
  {
    TemporaryNumber copy;
    CHECK(67, FindPathLevel(own, Path({5}, kRecord).data(), copy.n));
    Put(copy.n, kGrade, "C");
    Put(copy.n, kName, "Cy");
  }
  DbCopySubtree(ownRecords.n, records, kRecord);
  CHECK(68, Get(record, kGrade) == "B" && Get(record, kName) == "Cy");
  _exit(0);
}

// The designer (may design layouts; group Staff): it publishes a copy of the layout open to
// it under that layout's edit lock, but not of the hidden one, nor does it delete that one.
[[noreturn]] void RunDesigner(const AddrBlock& host, const std::string& ownPath) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(5, host, "Designer", &session);
  CHECK(70, f != kNoFileNumber);
  FileNumber own = OwnStore(ownPath);
  CHECK(71, own != kNoFileNumber);
  FileNumber layouts = Level(f, kLayoutsClass);
  FileNumber items = layouts != kNoFileNumber ? Level(layouts, kItems) : kNoFileNumber;
  CHECK(72, items != kNoFileNumber);
  for (const uint8_t* layout : {kOpenLayout, kHiddenLayout}) {
    unsigned char editLock[kLayoutEditLockNameSize];
    LayoutEditLockName(layout, editLock);
    CHECK(73, TryLockName(f, editLock, kLockUpdate));
    TemporaryNumber ownItems, level;
    DbGetOrPutPtr(own, Path({4}, kItems).data(), ownItems.n);
    DbGetOrPutPtr(ownItems.n, layout, level.n);
    Put(level.n, kName, "redrawn");
    DbCopySubtree(ownItems.n, items, layout);
    if (layout == kHiddenLayout) CHECK(74, !DeleteLayoutUnderLock(f, editLock));
    UnlockName(f, editLock);
  }
  TemporaryNumber open;
  CHECK(75, DbFindPtr(items, kOpenLayout, open.n) && Get(open.n, kName) == "redrawn");
  _exit(0);
}

TEST(HostingOverLoopback, AGuestNeverReachesWhatItsPasswordWithholds) {
  gRun = 3;
  signal(SIGPIPE, SIG_IGN);
  InitKindKeys();
  const std::string tag = std::to_string(::getpid());
  const std::string path = "withheld_" + tag + ".db";
  const std::string viewerStore = "withheld_viewer_" + tag + ".db";
  const std::string writerStore = "withheld_writer_" + tag + ".db";
  const std::string designerStore = "withheld_designer_" + tag + ".db";
  ASSERT_TRUE(MakeEmptyStore(path));
  int report[2], control[2];
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunHost(path, r, c); });
  ASSERT_GE(host, 0);
  AddrBlock block{};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block)) << "the host did not start: " << Wait(host);
  EXPECT_EQ(RunGuestProcess([&] { RunViewer(block, viewerStore); }), 0);
  EXPECT_EQ(RunGuestProcess([&] { RunWriter(block, writerStore); }), 0);
  EXPECT_EQ(RunGuestProcess([&] { RunDesigner(block, designerStore); }), 0);
  WriteAll(control[1], "q", 1);
  EXPECT_EQ(Wait(host), 0);

  // The host's record: the name as the writer last sent it, the salary and the grade as they
// were.
  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  ASSERT_EQ(LocalOpen(id, path.c_str(), 0, true), 0);
  EXPECT_EQ(LocalVerify(id), 0);
  int16_t records = 0, record = 0;
  ASSERT_EQ(LocalGetNewId(&records), 0);
  ASSERT_EQ(LocalGetNewId(&record), 0);
  ASSERT_TRUE(LocalGetPtr(id, ClassItemsKey, records));
  ASSERT_TRUE(LocalGetPtr(records, kRecord, record));
  auto value = [&](const uint8_t* key) {
    Str255 v = {0};
    return LocalGet(record, key, v, nullptr) ? std::string(reinterpret_cast<char*>(v + 1), v[0])
                                             : std::string("<none>");
  };
  EXPECT_EQ(value(kName), "Cy");
  EXPECT_EQ(value(kSalary), "90000");
  EXPECT_EQ(value(kGrade), "B");
  // The hidden layout as it was, the open one as the designer published it.
  int16_t items = 0, layout = 0;
  ASSERT_EQ(LocalGetNewId(&items), 0);
  ASSERT_EQ(LocalGetNewId(&layout), 0);
  ASSERT_TRUE(LocalGetPtr(id, kLayoutsClass, items) && LocalGetPtr(items, kItems, items));
  for (auto [key, name] : {std::pair{kHiddenLayout, "a layout"}, std::pair{kOpenLayout, "redrawn"}}) {
    ASSERT_TRUE(LocalGetPtr(items, key, layout)) << name;
    Str255 v = {0};
    ASSERT_TRUE(LocalGet(layout, kName, v, nullptr)) << name;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(v + 1), v[0]), name);
  }
  LocalFreeId(layout);
  LocalFreeId(items);
  LocalFreeId(record);
  LocalFreeId(records);
  LocalFreeId(id);
  for (const std::string& p : {path, viewerStore, writerStore, designerStore}) OSDelete(p.c_str());
}

}  // namespace
