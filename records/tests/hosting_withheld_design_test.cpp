// A guest whose password may edit records but not design, over loopback with the host in a
// process of its own, sending its commands directly: a hidden field's container data, its
// summaries, its repetitions and the related lists stay on the host; a hidden layout's name
// and place are in no reply, nor in the layout-position commands; field definitions,
// scripts, layouts and value lists are not written without the right to design them (a
// guest with the rights writes scripts and value lists); and a guest that goes away during
// a pack leaves no copy in the host's temporary store.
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
#include "hosting_access_fixture.h"
#include "loopback_guests.h"
#include "password_records.h"
#include "request_fields.h"
#include "stored_record_access.h"
#include "test_host.h"

namespace {

using namespace loopback;

const uint8_t kName[] = {2, 1, 'N'};
const uint8_t kPhoto[] = {2, 1, 'P'};  // a container field only the other group sees
const uint8_t kSalary[] = {2, 1, 'S'};
const uint8_t kSalaryTwo[] = {4, 1, 'S', 1, 2};  // its second repetition
const uint8_t kRecord[] = {2, 1, 'R'};
const uint8_t kBigRecord[] = {2, 1, 'B'};
const uint8_t kOpenLayout[] = {2, 1, 'A'};
const uint8_t kHiddenLayout[] = {2, 1, 'H'};
const uint8_t kGroup[] = {2, 1, 'g'};
const uint8_t kOtherGroup[] = {2, 1, 'o'};
const uint8_t kPhotoTwo[] = {4, 1, 'P', 1, 2};
const uint8_t kHiddenItem[] = {2, 1, 'p'};   // the photo's stored value
const uint8_t kHiddenItemTwo[] = {2, 1, 'q'};  // its second repetition's
const uint8_t kVisibleItem[] = {2, 1, 'v'};  // a layout picture
const uint8_t kHiddenSignature[] = {4, 1, 7, 1, 'p'};  // signature 7, item 'p'
const uint8_t kVisibleSignature[] = {4, 1, 8, 1, 'v'};
const uint8_t kSignatures[] = {2, 1, 1};
const uint8_t kScript[] = {2, 1, 'x'};
const uint8_t kValueList[] = {2, 1, 'l'};
const uint8_t kStep[] = {2, 1, 9};
const uint8_t kHeader[] = {2, 1, 1};
const uint8_t kFirst[] = {2, 1, 1};
const uint8_t kSecond[] = {2, 1, 2};
const uint8_t kWholeSet[] = {2, 1, 0};
const uint8_t kSalaryTotal[] = {4, 1, 0, 1, 'S'};
const uint8_t kNameCount[] = {4, 1, 0, 1, 'N'};
const uint8_t kRecordsClass[] = {2, 1, 5};
const uint8_t kFieldsClass[] = {2, 1, 3};
const uint8_t kGlobals[] = {2, 1, 8};
const uint8_t kLayoutsClass[] = {2, 1, 4};
const uint8_t kLayoutIndex[] = {2, 1, 1};
const uint8_t kLayoutOrder[] = {2, 1, 3};
const uint8_t kItems[] = {2, 1, 5};
const uint8_t kPool[] = {2, 1, 31};
const uint8_t kSummaries[] = {2, 1, 9};
const uint8_t kRelatedLists[] = {2, 1, 15};
const uint8_t kHostFoundSet[] = {2, 1, 7};
const uint8_t kHostOrderTree[] = {2, 1, 8};
const uint8_t kScripts[] = {2, 1, 17};
const uint8_t kValueLists[] = {2, 1, 33};
const uint8_t kClerkItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 1};
const uint8_t kDrafterItem[] = {8, 1, 23, 1, 5, 1, 5, 1, 2};
constexpr PrivilegeWord kClerkWord =
    kPrivilegeBrowse | kPrivilegeEditRecords | kPrivilegeCreateRecords;
constexpr PrivilegeWord kDrafterWord = kClerkWord | kPrivilegeDesignLayouts |
                                       kPrivilegeEditScripts | kPrivilegeDefineValueLists;
constexpr int kBigFields = 30;

// A key stored as a value: the value's length byte is the key's.
std::string Stored(const uint8_t* key) { return Text(key).substr(1); }

void Put(FileNumber level, const uint8_t* key, const std::string& text) {
  Str255 value;
  value[0] = uint8_t(text.size());
  std::memcpy(value + 1, text.data(), value[0]);
  if (!DbPut(level, key, value)) _exit(25);
}

void Grant(FileNumber store, const std::vector<uint8_t>& item, const uint8_t* group) {
  std::vector<uint8_t> path(item);
  path.insert(path.end(), {1, 14});
  path[0] = uint8_t(path.size() - 1);
  TemporaryNumber groups;
  MakePathLevel(store, path.data(), groups.n);
  Put(groups.n, group, "");
}

void PutAt(FileNumber store, const std::vector<uint8_t>& path, const uint8_t* key,
           const std::string& text) {
  TemporaryNumber level;
  MakePathLevel(store, path.data(), level.n);
  Put(level.n, key, text);
}

[[noreturn]] void RunHost(const std::string& path, int report, int control) {
  alarm(60);
  if (!StartNetworking(2)) _exit(20);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalOpen(id, path.c_str(), 0, false) != 0) _exit(21);
  static FileRecord file{};
  const FileNumber store = hosttest::ShareTestStore(id, &file);
  for (auto [item, password, word] : {std::tuple{kClerkItem, "Clerk", kClerkWord},
                                      std::tuple{kDrafterItem, "Drafter", kDrafterWord}}) {
    if (!StorePasswordItem(store, item, password, word, file.passwordKey, kGroup)) _exit(22);
  }
  {
    TemporaryNumber groups;
    MakePathLevel(store, GroupItemsPath(), groups.n);
    Put(groups.n, kGroup, "Staff");
    Put(groups.n, kOtherGroup, "Payroll");
  }
  // Fields and layouts; the photo, the salary and one layout for the other group alone.
  PutAt(store, Path({3, 5}, kName), kStep, "text");
  for (const uint8_t* field : {kPhoto, kSalary}) PutAt(store, Path({3, 5}, field), kStep, "x");
  for (int i = 0; i < kBigFields; ++i) {
    const uint8_t field[] = {2, 1, uint8_t('a' + i)};
    Grant(store, Path({3, 5}, field), kGroup);
  }
  Grant(store, Path({3, 5}, kName), kGroup);
  Grant(store, Path({3, 5}, kPhoto), kOtherGroup);
  Grant(store, Path({3, 5}, kSalary), kOtherGroup);
  PutAt(store, Path({3}, kGlobals), kName, "g1");
  PutAt(store, Path({3}, kGlobals), kSalary, "secret");
  for (const uint8_t* layout : {kOpenLayout, kHiddenLayout})
    PutAt(store, Path({4, 5}, layout), kStep, "a layout");
  Grant(store, Path({4, 5}, kOpenLayout), kGroup);
  Grant(store, Path({4, 5}, kHiddenLayout), kOtherGroup);
  PutAt(store, Path({4, 1}, nullptr), kOpenLayout, "Entry");
  PutAt(store, Path({4, 1}, nullptr), kHiddenLayout, "Payroll");
  // The order: the hidden layout first.
  PutAt(store, Path({4, 3}, nullptr), kFirst, Stored(kHiddenLayout));
  PutAt(store, Path({4, 3}, nullptr), kSecond, Stored(kOpenLayout));
  // A record whose photo is stored value 'p'; a big record of visible fields.
  PutAt(store, Path({5}, kRecord), kName, "Ann");
  PutAt(store, Path({5}, kRecord), kPhoto, Stored(kHiddenItem));
  PutAt(store, Path({5}, kRecord), kPhotoTwo, Stored(kHiddenItemTwo));
  PutAt(store, Path({5}, kRecord), kSalary, "90000");
  PutAt(store, Path({5}, kRecord), kSalaryTwo, "80000");
  for (int i = 0; i < kBigFields; ++i) {
    const uint8_t field[] = {2, 1, uint8_t('a' + i)};
    PutAt(store, Path({5}, kBigRecord), field, std::string(200, char('a' + i)));
  }
  PutAt(store, Path({31, 5}, kHiddenItem), kHeader, "photo");
  PutAt(store, Path({31, 5}, kHiddenItemTwo), kHeader, "photo 2");
  PutAt(store, Path({31, 5}, kVisibleItem), kHeader, "picture");
  PutAt(store, Path({31, 1}, nullptr), kHiddenSignature, "s");
  PutAt(store, Path({31, 1}, nullptr), kVisibleSignature, "s");
  PutAt(store, Path({9}, nullptr), kSalaryTotal, "170000");
  PutAt(store, Path({9}, nullptr), kNameCount, "2");
  PutAt(store, Path({15}, kRecord), kRecord, "");
  // The host user's found set and its order, sorted by salary: the keys hold its values.
  PutAt(store, Path({7}, nullptr), kRecord, "");
  PutAt(store, Path({8}, nullptr), kSalaryTotal, "90000");
  PutAt(store, Path({17, 5}, kScript), kStep, "Go");
  PutAt(store, Path({33, 5}, kValueList), kStep, "Red");
  WriteAll(report, &gNode.block, sizeof gNode.block);
  ServeUntilTold(control);
  LocalFlushBuffers();
  _exit(0);
}

// Raw commands, as a guest that skips its own checks sends them.
FileNumber LevelAt(FileNumber f, std::initializer_list<const uint8_t*> keys) {
  for (const uint8_t* key : keys) f = Level(f, key);
  return f;
}

// Every key (11: with its value after a "=") a walk steps onto.
std::vector<std::string> Walk(FileNumber f, uint8_t command) {
  unsigned char request[kFileRequestSize] = {};
  int16_t length = 4;
  SendFileCommand(request, f, kRewindCommand, &length);
  std::vector<std::string> seen;
  for (;;) {
    length = 4;
    SendFileCommand(request, f, command, &length);
    if (length == 0) break;
    const unsigned char* key = command == kNextCommand ? request + 2 : request;
    std::string entry = Text(key);
    if (command == kNextCommand)
      entry += "=" + std::string(reinterpret_cast<const char*>(key + key[0] + 1),
                                 size_t(Get16(request)));
    seen.push_back(entry);
    if (seen.size() > 40) break;
  }
  return seen;
}

// Command 37: the position and key the host gives for key.
std::pair<int32_t, std::string> LayoutPosition(FileNumber f, const uint8_t* key) {
  unsigned char request[kFileRequestSize] = {};
  std::memcpy(request + 4, key, key[0] + 1u);
  int16_t length = int16_t(key[0] + 5);
  SendFileCommand(request, f, kLayoutPositionCommand, &length);
  if (length < 5) return {-1, ""};
  int32_t position = 0;
  std::memcpy(&position, request, 4);
  return {position, Text(request + 4)};
}

// Command 38: the steps taken and the key at position.
std::pair<int32_t, std::string> LayoutAt(FileNumber f, int32_t position) {
  unsigned char request[kFileRequestSize] = {};
  std::memcpy(request + 4, &position, 4);
  request[8] = 2, request[9] = 1, request[10] = 0;
  int16_t length = 11;
  SendFileCommand(request, f, kLayoutAtPositionCommand, &length);
  if (length < 9) return {-1, ""};
  int32_t steps = 0;
  std::memcpy(&steps, request + 4, 4);
  return {steps, Text(request + 8)};
}

// A new id in the level named from the root (30); its length, 0 when none.
int16_t NewId(FileNumber f, const uint8_t* levelName) {
  unsigned char request[kFileRequestSize] = {};
  request[4] = kLockUpdate;
  std::memcpy(request + 6, levelName, levelName[0] + 1u);
  int16_t length = int16_t(levelName[0] + 7);
  SendFileCommand(request, f, kNewLockedIdCommand, &length);
  return length;
}

// A new level below f (14, no number asked for first); true when the host made it.
bool Made(FileNumber f, const uint8_t* key) {
  unsigned char request[kFileRequestSize] = {};
  Put16(request + 4, kNoEngineRef);
  std::memcpy(request + 6, key, key[0] + 1u);
  int16_t length = int16_t(key[0] + 7);
  SendFileCommand(request, f, kMakeLevelCommand, &length);
  return length == 2 && Get16(request) != kNoEngineRef;
}

// The first chunk of a pack of key below f; true when more chunks would follow.
bool PackStarted(FileNumber f, const uint8_t* key) {
  unsigned char request[kFileRequestSize] = {};
  std::memcpy(request + 4, key, key[0] + 1u);
  int16_t length = int16_t(key[0] + 5);
  SendFileCommand(request, f, kPackFirstCommand, &length);
  return length > 1 && request[0] == 1;
}

#define CHECK(code, condition) \
  if (!(condition)) _exit(code)

// The clerk (edit and create, no design; group Staff).
[[noreturn]] void RunClerk(const AddrBlock& host, const std::string& ownPath) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(3, host, "Clerk", &session);
  CHECK(30, f != kNoFileNumber && GetFileNumberEntry(f)->ReadOnly == 0);
  // The photo's stored value, not the layout picture, is withheld.
  FileNumber items = LevelAt(f, {kPool, kItems});
  CHECK(31, items != kNoFileNumber && Level(items, kVisibleItem) != kNoFileNumber);
  CHECK(32, Level(items, kHiddenItem) == kNoFileNumber &&
                Level(items, kHiddenItemTwo) == kNoFileNumber);
  CHECK(33, Walk(items, kNextKeyCommand) == std::vector<std::string>{Text(kVisibleItem)});
  FileNumber signatures = LevelAt(f, {kPool, kSignatures});
  CHECK(34, signatures != kNoFileNumber &&
                Walk(signatures, kNextKeyCommand) == std::vector<std::string>{Text(kVisibleSignature)});
  FileNumber own = OwnStore(ownPath);
  CHECK(29, own != kNoFileNumber);
  DbCopySubtree(f, own, kPool);
  CHECK(35, LocalValue(own, Path({31, 5}, kVisibleItem), kHeader) == "picture");
  CHECK(36, LocalValue(own, Path({31, 5}, kHiddenItem), kHeader) == "<no level>" &&
                LocalValue(own, Path({31, 1}, nullptr), kHiddenSignature) == "<none>" &&
                LocalValue(own, Path({31, 1}, nullptr), kVisibleSignature) == "s");
  // Nor is it deleted or written over, alone or with the whole pool.
  {
    unsigned char request[kFileRequestSize] = {};
    std::memcpy(request + 4, kHiddenItem, sizeof kHiddenItem);
    int16_t length = int16_t(kHiddenItem[0] + 5);
    SendFileCommand(request, items, kDeleteCommand, &length);
    loopback::Put(Level(f, kPool), kItems, "gone");
    loopback::Put(f, kPool, "gone");
  }
  // The salary's second repetition, its total, the related lists.
  FileNumber record = LevelAt(f, {kRecordsClass, kRecord});
  CHECK(37, record != kNoFileNumber && Get(record, kSalaryTwo) == "<none>");
  CHECK(38, Walk(record, kNextKeyCommand) == std::vector<std::string>{Text(kName)});
  FileNumber summaries = Level(f, kSummaries);
  CHECK(39, summaries != kNoFileNumber && Get(summaries, kSalaryTotal) == "<none>");
  CHECK(40, Walk(summaries, kNextCommand) == std::vector<std::string>{Text(kNameCount) + "=2"});
  CHECK(41, Level(f, kRelatedLists) == kNoFileNumber);
  CHECK(78, Level(f, kHostFoundSet) == kNoFileNumber && Level(f, kHostOrderTree) == kNoFileNumber);
  FileNumber globals = LevelAt(f, {kFieldsClass, kGlobals});
  CHECK(42, globals != kNoFileNumber && Get(globals, kSalary) == "<none>");
  // The hidden layout's name and place.
  FileNumber index = LevelAt(f, {kLayoutsClass, kLayoutIndex});
  CHECK(43, index != kNoFileNumber && Get(index, kHiddenLayout) == "<none>");
  CHECK(44, Walk(index, kNextCommand) == std::vector<std::string>{Text(kOpenLayout) + "=Entry"});
  FileNumber order = LevelAt(f, {kLayoutsClass, kLayoutOrder});
  CHECK(45, order != kNoFileNumber && Get(order, kFirst) == "<none>");
  CHECK(46, Walk(order, kNextCommand) ==
                std::vector<std::string>{Text(kSecond) + "=" + Stored(kOpenLayout)});
  DbCopySubtree(f, own, kLayoutsClass);
  CHECK(47, LocalValue(own, Path({4, 1}, nullptr), kHiddenLayout) == "<none>");
  CHECK(48, LocalValue(own, Path({4, 3}, nullptr), kFirst) == "<none>");
  CHECK(49, LocalValue(own, Path({4, 1}, nullptr), kOpenLayout) == "Entry");
  // Layouts by name and by number: the hidden one is not counted, nor named.
  const auto opened = LayoutPosition(f, kOpenLayout);
  CHECK(50, opened.first == 1 && opened.second == Text(kOpenLayout));
  const auto hidden = LayoutPosition(f, kHiddenLayout);
  CHECK(51, hidden.first == 1 && hidden.second == Text(kOpenLayout));
  const auto first = LayoutAt(f, 1);
  CHECK(52, first.first == 1 && first.second == Text(kOpenLayout));
  const auto second = LayoutAt(f, 2);
  CHECK(53, second.first == 1 && second.second == Text(kOpenLayout));
  // Design writes: none taken. A global value it may edit: taken.
  FileNumber nameDefinition = LevelAt(f, {kFieldsClass, kItems, kName});
  CHECK(54, nameDefinition != kNoFileNumber);
  loopback::Put(nameDefinition, kStep, "number");
  CHECK(55, Get(nameDefinition, kStep) == "text");
  CHECK(56, !Made(Level(Level(f, kFieldsClass), kItems), kBigRecord));
  CHECK(57, NewId(f, kFieldsClass) == 0 && NewId(f, kScripts) == 0);
  FileNumber script = LevelAt(f, {kScripts, kItems, kScript});
  CHECK(58, script != kNoFileNumber);
  loopback::Put(script, kStep, "Stop");
  CHECK(59, Get(script, kStep) == "Go");
  FileNumber layout = LevelAt(f, {kLayoutsClass, kItems, kOpenLayout});
  CHECK(60, layout != kNoFileNumber);
  loopback::Put(layout, kStep, "moved");
  CHECK(61, Get(layout, kStep) == "a layout");
  loopback::Put(index, kOpenLayout, "Renamed");
  CHECK(62, Get(index, kOpenLayout) == "Entry");
  FileNumber list = LevelAt(f, {kValueLists, kItems, kValueList});
  CHECK(63, list != kNoFileNumber);
  loopback::Put(list, kStep, "Blue");
  CHECK(64, Get(list, kStep) == "Red");
  loopback::Put(globals, kName, "g2");
  CHECK(65, Get(globals, kName) == "g2");
  loopback::Put(globals, kSalary, "1");
  // A pack of all records started, then the file closed before its last chunk.
  FileNumber records = Level(f, kRecordsClass);
  CHECK(66, PackStarted(records, kBigRecord));
  unsigned char request[kFileRequestSize] = {};
  int16_t length = 4;
  SendFileCommand(request, f, kCloseHostedFileCommand, &length);
  _exit(0);
}

// The drafter (edit, layouts, scripts, value lists; no entire file): scripts and value lists
// take its writes, field definitions do not. Then it packs and goes away mid-transfer.
[[noreturn]] void RunDrafter(const AddrBlock& host) {
  alarm(60);
  uint16_t session = 0;
  FileNumber f = OpenAsGuest(4, host, "Drafter", &session);
  CHECK(70, f != kNoFileNumber);
  FileNumber script = LevelAt(f, {kScripts, kItems, kScript});
  CHECK(71, script != kNoFileNumber);
  loopback::Put(script, kStep, "Stop");
  CHECK(72, Get(script, kStep) == "Stop");
  FileNumber list = LevelAt(f, {kValueLists, kItems, kValueList});
  CHECK(73, list != kNoFileNumber);
  loopback::Put(list, kStep, "Blue");
  CHECK(74, Get(list, kStep) == "Blue");
  FileNumber nameDefinition = LevelAt(f, {kFieldsClass, kItems, kName});
  CHECK(75, nameDefinition != kNoFileNumber);
  loopback::Put(nameDefinition, kStep, "number");
  CHECK(76, Get(nameDefinition, kStep) == "text");
  CHECK(77, PackStarted(Level(f, kRecordsClass), kBigRecord));
  _exit(0);  // the session ends with the connection
}

// The guests' copies at the root of the host's store (its temporary store is the file's own).
int CopiesLeft(int16_t root) {
  int16_t cursor = 0;
  if (LocalGetNewId(&cursor) != 0 || LocalCopyPtr(root, cursor) != 0) return -1;
  int left = 0;
  unsigned char key[256];
  LocalGet(cursor, RewindKey, nullptr, nullptr);
  while (LocalNext(cursor, key, nullptr, nullptr))
    if (key[0] == 4 && key[1] == 3 && (key[2] == 0xC4 || key[2] == 0xC5)) ++left;
  LocalFreeId(cursor);
  return left;
}

TEST(HostingOverLoopback, AGuestWithoutDesignRightsReachesNoWithheldValueAndWritesNoDesign) {
  gRun = 4;
  signal(SIGPIPE, SIG_IGN);
  InitKindKeys();
  const std::string tag = std::to_string(::getpid());
  const std::string path = "withheld_design_" + tag + ".db";
  const std::string clerkStore = "withheld_clerk_" + tag + ".db";
  ASSERT_TRUE(MakeEmptyStore(path));
  int report[2], control[2];
  pid_t host = ForkHost(report, control, [&](int r, int c) { RunHost(path, r, c); });
  ASSERT_GE(host, 0);
  AddrBlock block{};
  ASSERT_TRUE(ReadAll(report[0], &block, sizeof block)) << "the host did not start: " << Wait(host);
  EXPECT_EQ(RunGuestProcess([&] { RunClerk(block, clerkStore); }), 0);
  EXPECT_EQ(RunGuestProcess([&] { RunDrafter(block); }), 0);
  // A third session after the drafter's went: the host has served past its end.
  EXPECT_EQ(RunGuestProcess([&] {
              alarm(60);
              uint16_t session = 0;
              _exit(OpenAsGuest(5, block, "Clerk", &session) != kNoFileNumber ? 0 : 80);
            }),
            0);
  WriteAll(control[1], "q", 1);
  EXPECT_EQ(Wait(host), 0);

  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  ASSERT_EQ(LocalOpen(id, path.c_str(), 0, true), 0);
  EXPECT_EQ(LocalVerify(id), 0);
  EXPECT_EQ(CopiesLeft(id), 0);
  // The photo's stored value is still there.
  int16_t item = 0;
  ASSERT_EQ(LocalGetNewId(&item), 0);
  const uint8_t pool[] = {2, 1, 31};
  EXPECT_TRUE(LocalGetPtr(id, pool, item) && LocalGetPtr(item, kItems, item) &&
              LocalGetPtr(item, kHiddenItem, item));
  Str255 header = {0};
  EXPECT_TRUE(LocalGet(item, kHeader, header, nullptr));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), header[0]), "photo");
  LocalFreeId(item);
  LocalFreeId(id);
  for (const std::string& p : {path, clerkStore}) OSDelete(p.c_str());
}

}  // namespace
