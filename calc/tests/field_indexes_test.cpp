// Field indexes over real stores: a word list walked in order against the order iconv's
// transliteration gives, word and whole-value entries, the shared copy of a shared file, a
// cancelled build, fields that cannot be indexed, the batches of a build on a host, and the
// command-43 parser against requests cut short.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "field_indexes.h"
#include "file_commands.h"
#include "index_walker.h"
#include "kind_keys.h"
#include "lock_table.h"
#include "record_changes.h"
#include "record_indexing.h"
#include "record_layer_internal.h"
#include "structure_catalog.h"

namespace {

const unsigned char kField[] = {2, 1, 1};

std::string Str(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
std::string KeyOf(const unsigned char* k) { return std::string(reinterpret_cast<const char*>(k), size_t(k[0]) + 1); }
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::vector<std::string> Lines(const char* path) {
  std::vector<std::string> out;
  std::ifstream in(path, std::ios::binary);
  std::string s;
  while (std::getline(in, s)) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    out.push_back(s);
  }
  return out;
}

FileNumber CreateStore(const std::string& path) {
  OSDelete(path.c_str());
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  Str255 name;
  name[0] = uint8_t(path.size());
  std::memcpy(name + 1, path.data(), path.size());
  EXPECT_TRUE(DbCreateFile(n, name, 0));
  return n;
}

// {1}{field key}, and the marker with one zero byte more.
std::string IndexKey() { return std::string{4, 1, 1, 1, 1}; }
std::string Marker() { return std::string{5, 1, 1, 1, 1, 0}; }

class FieldIndexes : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    DbStartEngine();
    InitKindKeys();
    InitEngineContexts();
    main = CreateStore("field_indexes_main.db");
    temp = CreateStore("field_indexes_temp.db");
    UseStores(main, main);
  }
  void TearDown() override {
    fakes::ClearOpenFiles();
    if (local != nullptr) DisposeLockContext(&LocalLockContexts, local);
    if (user != kNoFileNumber) DbCloseFile(user);
    DbCloseFile(main);
    DbCloseFile(temp);
    DbStopEngine();
    OSDelete("field_indexes_main.db");
    OSDelete("field_indexes_temp.db");
    OSDelete("field_indexes_user.db");
  }
  // The file on `database`, its structure and record list in `settings`.
  void UseStores(FileNumber database, FileNumber settings) {
    fakes::ClearOpenFiles();
    if (local != nullptr) DisposeLockContext(&LocalLockContexts, local);
    local = nullptr;
    file = FileRecord{};
    file.mainFile = database;
    file.settingsStore = file.userStateStore = file.settingsWriteStore = settings;
    file.temporaryStore = temp;
    file.fileLockLevel = kFileLockNotHeld;
    fakes::AddOpenFile("Words", &file);
    if (records::IsLocal(database)) {
      local = NewLockContext(&LocalLockContexts);
      InitLockContext(local, &file, nullptr, database);
      file.localLockContext = local;
    }
    Define(1, 1);
  }
  void Define(uint8_t kind, uint8_t type, uint8_t indexState = 0) {
    FieldDefinition d{};
    d.kind = kind;
    d.type = type;
    d.indexState = indexState;
    d.access = 1;
    d.repetitions = 1;
    StoreFieldDefinition(&file, kField, &d);
  }
  uint8_t IndexState() {
    FieldDefinition d;
    ReadFieldDefinition(&file, kField, &d);
    return d.indexState;
  }
  // A record with the field's value in the database store, listed in the all-records list.
  void AddRecord(uint32_t n, const std::string& text, FileNumber database, FileNumber settings) {
    unsigned char id[8];
    MakeLongKey(n, id);
    FileNumber records = kNoFileNumber, record = kNoFileNumber, list = kNoFileNumber;
    NewFileNumber(&records);
    NewFileNumber(&record);
    NewFileNumber(&list);
    DbGetOrPutPtr(database, ClassItemsKey, records);
    DbGetOrPutPtr(records, id, record);
    Str255 value;
    value[0] = uint8_t(text.size());
    std::memcpy(value + 1, text.data(), text.size());
    if (!text.empty()) DbPut(record, kField, value);
    DbGetOrPutPtr(settings, AllRecordsKey, list);
    DbPutKey(list, id);
    FreeFileNumber(records);
    FreeFileNumber(record);
    FreeFileNumber(list);
    file.recordCount++;
  }
  void AddRecord(uint32_t n, const std::string& text) { AddRecord(n, text, main, main); }
  FieldRef Field() {
    FieldRef ref{};
    ref.holder = ref.base = &file;
    std::memcpy(ref.fieldKey, kField, sizeof kField);
    ref.repetition = 1;
    return ref;
  }
  // Every (index value, entry text) the walker gives, forwards or backwards.
  std::vector<std::pair<std::string, std::string>> Walk(IndexWalker w, bool forward = true) {
    std::vector<std::pair<std::string, std::string>> out;
    Str255 value, entry;
    if (forward)
      RewindIndexWalker(w);
    else
      IndexWalkerToEnd(w);
    while (forward ? NextIndexEntry(w, value, entry) : PrevIndexEntry(w, value, entry))
      out.push_back({Str(value), Str(entry)});
    return out;
  }
  std::vector<std::pair<std::string, std::string>> WalkField(bool wholeValues) {
    FieldRef ref = Field();
    IndexWalker w = nullptr;
    EXPECT_EQ(OpenIndexWalker(&ref, wholeValues, &w), 0);
    auto out = Walk(w);
    CloseIndexWalker(&w);
    return out;
  }
  FileRecord file{};
  FileNumber main = kNoFileNumber, temp = kNoFileNumber, user = kNoFileNumber;
  LockContext* local = nullptr;
};

// Each word of the list is a record; the index's values are the words folded to capitals
// without accents (iconv's ASCII transliteration, in capitals), each once, in byte order;
// each value's first entry is the smallest spelling in the Macintosh set, its last the
// largest.
TEST_F(FieldIndexes, WordListWalksItsDistinctValuesInOrder) {
  // Made by the build from Debian's wamerican with iconv.
  std::vector<std::string> words = Lines("calc_word_list_mac.txt");
  std::vector<std::string> plain = Lines("calc_word_list_plain.txt");
  ASSERT_GT(words.size(), 100000u);
  ASSERT_EQ(words.size(), plain.size());
  std::map<std::string, std::pair<std::string, std::string>> expected;  // first, last spelling
  for (size_t i = 0; i < words.size(); i++) {
    AddRecord(uint32_t(i + 1), words[i]);
    std::string folded = plain[i];
    for (char& c : folded) c = char(toupper(static_cast<unsigned char>(c)));
    auto it = expected.find(folded);
    if (it == expected.end())
      expected[folded] = {words[i], words[i]};
    else
      it->second = {std::min(it->second.first, words[i]), std::max(it->second.second, words[i])};
  }
  ASSERT_LT(expected.size(), words.size());  // the list has words that differ only in case

  for (bool wholeValues : {false, true}) {
    auto walked = WalkField(wholeValues);
    ASSERT_EQ(walked.size(), expected.size());
    size_t i = 0;
    for (const auto& [value, spellings] : expected) {
      ASSERT_EQ(walked[i].first, value) << "at " << i;
      ASSERT_EQ(walked[i].second, spellings.first) << value;
      i++;
    }
  }
  FieldRef ref = Field();
  IndexWalker w = nullptr;
  ASSERT_EQ(OpenIndexWalker(&ref, false, &w), 0);
  auto backwards = Walk(w, false);
  ASSERT_EQ(backwards.size(), expected.size());
  auto it = expected.rbegin();
  for (size_t i = 0; i < backwards.size(); i++, ++it) {
    ASSERT_EQ(backwards[i].first, it->first);
    ASSERT_EQ(backwards[i].second, it->second.second);
  }
  // A mark keeps a position while the walk goes on.
  RewindIndexWalker(w);
  Str255 value;
  ASSERT_TRUE(NextIndexEntry(w, value, nullptr));
  MarkIndexWalker(w);
  ASSERT_TRUE(NextIndexEntry(w, value, nullptr));
  ASSERT_TRUE(NextIndexEntry(w, value, nullptr));
  RestoreIndexWalker(w);
  ASSERT_TRUE(NextIndexEntry(w, value, nullptr));
  EXPECT_EQ(Str(value), std::next(expected.begin())->first);
  CloseIndexWalker(&w);
  EXPECT_EQ(w, nullptr);
}

// Words are runs of letters and digits (an apostrophe inside one kept); a value of one word
// gives one entry that counts as both kinds, any other value its words and itself whole.
TEST_F(FieldIndexes, WordModeAndWholeValueMode) {
  AddRecord(1, "New York");
  AddRecord(2, "new");
  AddRecord(3, "Boston");
  AddRecord(4, "  tabs\tand   spaces ");
  AddRecord(5, "O'Hare--gate 7");
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(WalkField(false), (Rows{{"7", "7"},
                                    {"AND", "and"},
                                    {"BOSTON", "Boston"},
                                    {"GATE", "gate"},
                                    {"NEW", "New"},
                                    {"O'HARE", "O'Hare"},
                                    {"SPACES", "spaces"},
                                    {"TABS", "tabs"},
                                    {"YORK", "York"}}));
  // Whole values: YORK has word entries only and is passed over; NEW yields the untagged
  // "new", not the word of "New York".
  EXPECT_EQ(WalkField(true), (Rows{{"BOSTON", "Boston"},
                                   {"NEW", "new"},
                                   {"NEW YORK", "New York"},
                                   {"O'HARE--GATE 7", "O'Hare--gate 7"},
                                   {"TABS AND SPACES", "tabs and spaces"}}));
  // Switching the mode rewinds.
  FieldRef ref = Field();
  IndexWalker w = nullptr;
  ASSERT_EQ(OpenIndexWalker(&ref, false, &w), 0);
  Str255 value, entry;
  ASSERT_TRUE(NextIndexEntry(w, value, entry));
  SetIndexWalkerMode(true, w);
  ASSERT_TRUE(NextIndexEntry(w, value, entry));
  EXPECT_EQ(Str(value), "BOSTON");
  CloseIndexWalker(&w);

  // A record taken out of the index takes its entries with it; shared ones stay.
  unsigned char id[8];
  MakeLongKey(2, id);
  UnindexRecord(id, main);
  MakeLongKey(1, id);
  UnindexRecord(id, main);
  EXPECT_EQ(WalkField(true), (Rows{{"BOSTON", "Boston"},
                                   {"O'HARE--GATE 7", "O'Hare--gate 7"},
                                   {"TABS AND SPACES", "tabs and spaces"}}));
  // A new record is indexed in every indexed field.
  AddRecord(6, "Newark");
  MakeLongKey(6, id);
  IndexNewRecord(true, id, main);
  EXPECT_EQ(WalkField(true)[1], (std::pair<std::string, std::string>{"NEWARK", "Newark"}));
}

// Numbers, dates and times index by their value, not their text.
TEST_F(FieldIndexes, NumbersIndexByValue) {
  Define(1, 2);
  AddRecord(1, "10");
  AddRecord(2, "9.5");
  AddRecord(3, "-3");
  AddRecord(4, "10.0");
  auto walked = WalkField(true);
  ASSERT_EQ(walked.size(), 3u);
  EXPECT_EQ(walked[0].second, "-3");
  EXPECT_EQ(walked[1].second, "9.5");
  EXPECT_EQ(walked[2].second, "10");  // "10" and "10.0" are one value
}

// Two walkers of one field of a shared file walk one copy in the record-list store: made by
// the first, kept when the first closes, deleted when the second does.
TEST_F(FieldIndexes, WalkersOfASharedFileShareOneCopy) {
  user = CreateStore("field_indexes_user.db");
  for (uint32_t i = 1; i <= 5; i++) AddRecord(i, "value " + std::to_string(i));
  file.userStateStore = user;
  file.shared = 1;
  FieldRef ref = Field();
  IndexWalker first = nullptr, second = nullptr;
  fakes::Log().clear();
  ASSERT_EQ(OpenIndexWalker(&ref, true, &first), 0);
  EXPECT_TRUE(first->separateCopy);
  EXPECT_TRUE(DbExists(user, U(IndexKey())));
  ASSERT_EQ(OpenIndexWalker(&ref, true, &second), 0);
  int copies = 0;
  for (const std::string& line : fakes::Log()) copies += line == "BeginSilentProgress";
  EXPECT_EQ(copies, 1);
  EXPECT_EQ(Walk(first), Walk(second));
  EXPECT_EQ(Walk(first).size(), 5u);  // the five whole values (VALUE has word entries only)
  CloseIndexWalker(&first);
  EXPECT_TRUE(DbExists(user, U(IndexKey())));
  EXPECT_EQ(Walk(second).size(), 5u);
  CloseIndexWalker(&second);
  EXPECT_FALSE(DbExists(user, U(IndexKey())));
  EXPECT_FALSE(DbExists(user, U(Marker())));
  EXPECT_TRUE(DbExists(main, U(IndexKey())));  // the file's own index stays
  EXPECT_EQ(OpenIndexWalkers, nullptr);
}

// A build stopped by the user leaves no index, no marker and the field not indexed; the next
// build starts afresh and finishes.
TEST_F(FieldIndexes, CancelledBuildLeavesNothingBehind) {
  for (uint32_t i = 1; i <= 20; i++) AddRecord(i, "word" + std::to_string(i));
  fakes::StopProgressAfter(7);
  EXPECT_EQ(BuildFieldIndex(main, kField, nullptr), 1);
  EXPECT_FALSE(DbExists(main, U(IndexKey())));
  EXPECT_FALSE(DbExists(main, U(Marker())));
  EXPECT_EQ(IndexState() & 1, 0);
  fakes::StopProgressAfter(-1);
  fakes::Log().clear();
  EXPECT_EQ(BuildFieldIndex(main, kField, nullptr), 0);
  EXPECT_EQ(fakes::Log().front(), "BeginProgress 285 1 1");
  EXPECT_EQ(IndexState() & 1, 1);
  EXPECT_TRUE(DbExists(main, U(Marker())));
  EXPECT_EQ(WalkField(false).size(), 20u);
  // Indexed already: at once, with no progress.
  fakes::Log().clear();
  EXPECT_EQ(BuildFieldIndex(main, kField, nullptr), 0);
  EXPECT_TRUE(fakes::Log().empty());
}

// Records other users added or deleted before the build are taken in first: the index holds
// the added record and not the deleted one, over as many paced passes as the queue needs.
TEST_F(FieldIndexes, QueuedRecordChangesAreInTheBuiltIndex) {
  user = CreateStore("field_indexes_user.db");
  UseStores(main, user);
  // The engine reads the field's definition from the file itself.
  file.settingsWriteStore = main;
  Define(1, 1);
  file.settingsWriteStore = user;
  for (uint32_t i = 1; i <= 4; i++) AddRecord(i, "kept" + std::to_string(i), main, user);
  // Record 9 was added elsewhere: its level exists but this user's list does not name it yet.
  AddRecord(9, "added", main, main);
  file.recordCount--;
  unsigned char added[8], gone[8], changed[8];
  MakeLongKey(9, added);
  MakeLongKey(2, gone);
  MakeLongKey(3, changed);
  QueueRecordChange(added, kRecordAddedElsewhere, &file);
  QueueRecordChange(gone, kRecordDeletedElsewhere, &file);
  QueueRecordChange(changed, kRecordChangedElsewhere, &file);
  // 100 ticks a reading: passes are refused, then stop after one entry each.
  LastChangePassTick = 0;
  fakes::Ticks() = 0;
  fakes::SetTicksPerReading(100);
  fakes::Log().clear();
  EXPECT_EQ(BuildFieldIndex(main, kField, nullptr), 0);
  fakes::SetTicksPerReading(0);
  EXPECT_EQ(file.pendingWork & kPendingRecordChanges, 0);
  EXPECT_EQ(file.recordCount, 4);
  EXPECT_TRUE(DbExists(main, U(IndexKey())));
  // Walked in the file's own index, not a user's copy of it.
  file.userStateStore = main;
  std::set<std::string> entries;
  for (const auto& [value, entry] : WalkField(true)) entries.insert(entry);
  EXPECT_EQ(entries, (std::set<std::string>{"added", "kept1", "kept3", "kept4"}));
}

// A running find's progress record is told what is indexed and given back afterwards.
TEST_F(FieldIndexes, BuildWithAFindsProgress) {
  for (uint32_t i = 1; i <= 3; i++) AddRecord(i, "w");
  ProgressRecord record{};
  fakes::Log().clear();
  EXPECT_EQ(BuildFieldIndex(main, kField, &record), 0);
  std::vector<std::string> expected = {"SetProgressItemText 1 284 2", "SetProgressRange 3 1",
                                       "SetProgressItemText 1 284 1", "SetProgressRange 0 0"};
  std::vector<std::string> progress;
  for (const std::string& line : fakes::Log())
    if (line.rfind("SetProgress", 0) == 0) progress.push_back(line);
  EXPECT_EQ(progress, expected);
}

// Kinds outside 1..2, types outside 1..4, a read-only file or indexing switched off: 3153,
// and neither a marker nor a changed definition.
TEST_F(FieldIndexes, FieldsThatCannotBeIndexed) {
  AddRecord(1, "x");
  struct Case {
    const char* name;
    uint8_t kind, type, indexState, readOnly;
  } cases[] = {{"container", 1, 5, 0, 0},     {"global", 5, 1, 0, 0},
               {"summary", 3, 2, 0, 0},       {"unstored calculation", 4, 1, 0, 0},
               {"switched off", 1, 1, 2, 0},  {"read-only file", 1, 1, 0, 1}};
  for (const Case& c : cases) {
    Define(c.kind, c.type, c.indexState);
    file.readOnly = c.readOnly;
    EXPECT_EQ(BuildFieldIndex(main, kField, nullptr), kCannotIndexField) << c.name;
    EXPECT_FALSE(DbExists(main, U(Marker()))) << c.name;
    EXPECT_EQ(IndexState(), c.indexState) << c.name;
  }
  file.readOnly = 0;
  EXPECT_EQ(BuildFieldIndex(temp, kField, nullptr), kNoSuchOpenFile);
}

// A guest's build: 252 records go to the host as two command-43 requests, the first record
// with the field key and 250 more keys, then the last record alone, each ended by a zero
// byte; a reply that does not count the keys sent fails the build and takes the index out.
TEST_F(FieldIndexes, HostBuildSendsBatchesOf250Keys) {
  fakes::InstallLoopTransport();
  int wrongAfter = -1;
  fakes::SetHostCallHandler([&](uint16_t, std::vector<uint8_t>& buffer) {
    uint8_t command = buffer.size() > 2 ? buffer[2] : 0;
    std::vector<uint8_t> request = buffer;
    buffer.clear();
    if (command == kIndexCommand) {
      size_t at = 4 + request[4] + 1;
      at += request[at] + 1;
      uint8_t further = 0;
      while (at < request.size() && request[at] != 0) at += request[at] + 1, further++;
      if (wrongAfter == 0) further++;
      if (wrongAfter >= 0) wrongAfter--;
      buffer.push_back(further);
    }
    return int16_t(0);
  });
  FileNumber host = kNoFileNumber;
  NewFileNumber(&host);
  FileNumberEntry* entry = GetFileNumberEntry(host);
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = 0x0102;
  entry->HostSession = 3;
  entry->HostExtra = 0;
  UseStores(host, main);
  for (uint32_t i = 1; i <= 252; i++) AddRecord(i, "", main, main);

  // The requests saying a build is complete: an empty record key and the field key.
  auto builtCalls = [] {
    std::vector<std::string> out;
    for (const fakes::HostCall& call : fakes::HostCalls())
      if (call.request.size() >= 5 && call.request[2] == kIndexCommand && call.request[3] == kIndexBuiltOperation) {
        EXPECT_EQ(call.request[4], 0);
        out.push_back(std::string(call.request.begin() + 5, call.request.end()));
      }
    return out;
  };
  auto indexCalls = [] {
    std::vector<std::vector<std::string>> out;  // the strings of each command-43 request
    for (const fakes::HostCall& call : fakes::HostCalls()) {
      if (call.request.size() < 5 || call.request[2] != kIndexCommand) continue;
      if (call.request[3] == kIndexBuiltOperation) continue;
      std::vector<std::string> strings;
      size_t at = 4;
      EXPECT_EQ(call.request[3], 0);  // operation 0
      while (at < call.request.size() && call.request[at] != 0) {
        strings.push_back(std::string(call.request.begin() + long(at),
                                      call.request.begin() + long(at + call.request[at] + 1)));
        at += call.request[at] + 1;
      }
      EXPECT_EQ(at + 1, call.request.size());  // the closing zero byte ends the request
      out.push_back(strings);
    }
    return out;
  };
  unsigned char id[8];
  EXPECT_EQ(BuildFieldIndex(host, kField, nullptr), 0);
  auto calls = indexCalls();
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_EQ(calls[0].size(), 252u);  // record 1, the field key, records 2 .. 251
  ASSERT_EQ(calls[1].size(), 2u);    // record 252, the field key
  MakeLongKey(1, id);
  EXPECT_EQ(calls[0][0], KeyOf(id));
  EXPECT_EQ(calls[0][1], KeyOf(kField));
  MakeLongKey(251, id);
  EXPECT_EQ(calls[0][251], KeyOf(id));
  MakeLongKey(252, id);
  EXPECT_EQ(calls[1][0], KeyOf(id));
  EXPECT_EQ(IndexState() & 1, 1);
  // Then the host is told the build is complete, once, after the last batch.
  ASSERT_EQ(builtCalls().size(), 1u);
  EXPECT_EQ(builtCalls()[0], KeyOf(kField) + std::string(1, '\0'));
  size_t lastBatch = 0, built = 0;
  for (size_t i = 0; i < fakes::HostCalls().size(); i++) {
    const std::vector<uint8_t>& r = fakes::HostCalls()[i].request;
    if (r.size() < 5 || r[2] != kIndexCommand) continue;
    (r[3] == kIndexBuiltOperation ? built : lastBatch) = i;
  }
  EXPECT_GT(built, lastBatch);

  // Once more with a host that miscounts the second batch.
  Define(1, 1);
  fakes::HostCalls().clear();
  wrongAfter = 1;
  EXPECT_EQ(BuildFieldIndex(host, kField, nullptr), kCannotIndexField);
  EXPECT_EQ(indexCalls().size(), 2u);
  EXPECT_TRUE(builtCalls().empty());
  EXPECT_EQ(IndexState() & 1, 0);
  bool deleted = false;
  for (const fakes::HostCall& call : fakes::HostCalls())
    if (call.request.size() > 4 && call.request[2] == 0x0a &&
        std::string(call.request.begin() + 4, call.request.end()) == IndexKey())
      deleted = true;
  EXPECT_TRUE(deleted);
}

// The host's parser reads no string past the request's end: cut requests index what lies
// inside and count only the keys that fit.
TEST_F(FieldIndexes, ServedRequestsCutShort) {
  AddRecord(1, "alpha");
  AddRecord(2, "beta");
  CurrentFileRecord = &file;
  unsigned char one[8], two[8];
  MakeLongKey(1, one);
  MakeLongKey(2, two);
  std::string head = std::string(4, '\0');
  std::string full = head + KeyOf(one) + KeyOf(kField) + KeyOf(two) + std::string(1, '\0');
  struct Case {
    const char* name;
    std::string request;
    uint8_t count;
  } cases[] = {
      {"whole", full, 1},
      {"no closing zero", full.substr(0, full.size() - 1), 1},
      {"second key cut", full.substr(0, full.size() - 3), 0},
      {"field key cut", head + KeyOf(one) + KeyOf(kField).substr(0, 2), 0},
      {"record key cut", head + KeyOf(one).substr(0, 2), 0},
      {"header only", head, 0},
      {"record key alone", head + KeyOf(one) + std::string(1, '\0'), 0},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> buffer(c.request.begin(), c.request.end());
    buffer.resize(4624, 0xEE);  // what lies past the request must not be read
    int16_t length = int16_t(c.request.size());
    ServeIndexCommand(buffer.data(), main, &length);
    EXPECT_EQ(length, 1) << c.name;
    EXPECT_EQ(buffer[0], c.count) << c.name;
  }
  CurrentFileRecord = nullptr;
}

// The command interpreter hands command 43 to the index's handler, which inverts the keys.
TEST_F(FieldIndexes, InterpreterServesCommand43) {
  Define(1, 1, 1);
  AddRecord(1, "alpha");
  AddRecord(2, "beta");
  unsigned char one[8], two[8];
  MakeLongKey(1, one);
  MakeLongKey(2, two);
  std::string request = std::string(4, '\0') + KeyOf(one) + KeyOf(kField) + KeyOf(two) + std::string(1, '\0');
  std::vector<unsigned char> buffer(request.begin(), request.end());
  buffer.resize(4624, 0);
  int16_t length = int16_t(request.size());
  SendFileCommand(buffer.data(), main, kIndexCommand, &length);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(buffer[0], 1);
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(WalkField(true), (Rows{{"ALPHA", "alpha"}, {"BETA", "beta"}}));
}

}  // namespace
