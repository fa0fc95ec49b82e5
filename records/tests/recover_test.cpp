// Recover over real files damaged on purpose: what survives is in the new file, the counts
// are the ones reported, the damaged file is never changed (sha256sum before and after),
// and hand-made malformed files come out as the rebuild promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "container_values.h"
#include "copy_fakes.h"
#include "copy_fixture.h"
#include "file_settings.h"
#include "open_files.h"
#include "recover.h"
#include "script_engine.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "test_resources.h"

using namespace copytest;

namespace {

// A database is built as rc_old.db, damaged through engine calls or in its raw bytes, and rebuilt
// as rc_new.db, which is then opened and compared level by level. MakeFile gives the record lines
// to compare with, and Run wraps the recovery in the checksum test. Damage is passed as a plain
// function pointer, so lambdas capture nothing and hand keys back through static strings. The
// command tests go through RecoverCommand instead, driven by the global script state that
// ScriptedRecover sets and clears. All tests share the same file names, so they cannot run side by
// side in one directory.
class Recover : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // string lists.
    ASSERT_TRUE(UseTestStringLists());
    InitKindKeys();
    InitSerialKeyBounds();
    // A new file left by an interrupted run would otherwise pass for this test's result.
    OSDelete(kNew);
  }
  // Runs even when an ASSERT has ended the body early, so a failed test leaves neither file to the
  // next one.
  void TearDown() override {
    OSDelete(kOld);
    OSDelete(kNew);
  }
  // Recovers kOld into kNew; the damaged file's checksum must not change.
  int16_t Run(RecoverCounts* counts) {
    const std::string before = Sha256(kOld);
    const FileSpec damaged = OpenDatabase::SpecOf(kOld);
    const FileSpec recovered = OpenDatabase::SpecOf(kNew);
    const int16_t result = RecoverFile(&damaged, &recovered, counts);
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function giving an
    // int16_t cannot do.
    EXPECT_EQ(Sha256(kOld), before);
    return result;
  }
  static constexpr const char* kOld = "rc_old.db";
  static constexpr const char* kNew = "rc_new.db";
  EngineSession engine;

 public:
  // Natively sha256sum's digest; under Windows the bytes themselves.
  static std::string Sha256(const std::string& path) {
#ifndef _WIN32
    std::string out;
    if (FILE* p = popen(("sha256sum '" + path + "'").c_str(), "r")) {
      char line[256] = {};
      if (fgets(line, sizeof line, p)) out = line;
      pclose(p);
    }
    // The tool prints 64 hex digits and then the file name; only the digits are kept.
    return out.substr(0, 64);
#else
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
#endif
  }
};

// Makes kOld with the records, changed by change, and gives its records as lines.
std::vector<std::string> MakeFile(int records, void (*change)(FileNumber) = nullptr) {
  std::vector<std::string> lines;
  // Built under a name of its own and renamed at the end, so rc_old.db only ever appears as a
  // closed, complete file.
  OpenDatabase db("rc_making.db", records);
  if (change) change(db.file()->mainFile);
  DbFlushBuffers();
  // Read after the change, so the lines describe the file as the test left it, not as it was first
  // made.
  lines = RecordLines(db.file()->mainFile);
  db.Close();
  std::rename("rc_making.db", "rc_old.db");
  return lines;
}

std::vector<std::string> FieldNames(FileNumber store) {
  std::vector<std::string> names;
  TemporaryNumber items, field;
  // A store without the field level gives an empty list, the same as a store without fields.
  if (!Level(store, {Key1(3), Key1(5)}, items.n)) return names;
  unsigned char key[256], value[256], name[256];
  DbRewind(items.n);
  while (DbNext(items.n, key, value)) {
    if (DbFindPtr(items.n, key, field.n) && DbGet(field.n, U(Key1(1)), name))
      names.push_back(fakes::Text(name));
    // The look-ups above move the position of items.n. Asking for the key again sets it back
    // there, so the next DbNext goes on to the following field.
    DbExists(items.n, key);
  }
  return names;
}

// The field keys the name index {3}{1} maps to, one per entry.
size_t NameIndexEntries(FileNumber store) {
  TemporaryNumber index;
  if (!Level(store, {Key1(3), Key1(1)}, index.n)) return 0;
  size_t n = 0;
  unsigned char key[256];
  DbRewind(index.n);
  while (DbNextKey(index.n, key)) ++n;
  return n;
}

// Compares membership only: order and repeated lines do not count, and an empty part is a subset
// of anything.
bool Subset(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  std::set<std::string> all(whole.begin(), whole.end());
  for (const std::string& line : part)
    if (!all.count(line)) return false;
  return true;
}

// The record keys of record lines.
std::vector<std::string> Keys(const std::vector<std::string>& lines) {
  std::vector<std::string> keys;
  // The key is what stands before the first colon, so "3: person 3 30" gives "3".
  for (const std::string& line : lines) keys.push_back(line.substr(0, line.find(':')));
  return keys;
}

}  // namespace

// The yardstick for the other tests: with nothing damaged the three loss counts stay 0, and
// records, fields, name index, serial counter and record count all come back.
TEST_F(Recover, AHealthyFileComesBackWhole) {
  const auto records = MakeFile(40);
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  EXPECT_GT(counts.kilobytesSalvaged, 0);
  EXPECT_EQ(counts.recordsSkipped, 0);
  EXPECT_EQ(counts.valuesSkipped, 0);
  EXPECT_EQ(counts.definitionsRebuilt, 0);
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  EXPECT_TRUE(DbVerify(recovered.number()));
  EXPECT_EQ(RecordLines(recovered.number()), records);
  EXPECT_EQ(FieldNames(recovered.number()), (std::vector<std::string>{"Name", "Amount"}));
  EXPECT_EQ(NameIndexEntries(recovered.number()), 2u);
  unsigned char counter[256];
  ASSERT_TRUE(DbGet(recovered.number(), U(Key1(0)), counter));
  // The counter holds the last serial number in use, which is 40 after 40 records.
  EXPECT_EQ(SerialKeyValue(counter), 40u);
  int32_t count = -1;
  ASSERT_TRUE(ReadRecordCount(recovered.number(), &count));
  EXPECT_EQ(count, 40);
  // One recovery more, and one of a file that had no stored record count.
  FileUsageStats stats;
  ReadFileStatistics(recovered.number(), &stats, 0);
  EXPECT_EQ(stats.words[9], 1u);
  EXPECT_EQ(stats.words[8], 1u);
  // The recovery's temporary file must be gone once it has succeeded.
  EXPECT_FALSE(OSExists("~TSC0001.TMP"));
}

TEST_F(Recover, BytesOverwrittenInTheMiddleOrAFileCutShortGiveWhatSurvives) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
  } cases[] = {
      {"middle overwritten",
       [](std::vector<uint8_t>& b) {
         // Rounds down to a page boundary near the middle. For 100000 bytes that is 24 pages,
         // halved to 12, so offset 49152, and the bytes 49252 to 50251 are overwritten.
         const size_t middle = (b.size() / 4096 / 2) * 4096;
         for (size_t i = middle + 100; i < middle + 1100 && i < b.size(); ++i) b[i] = 0xA5;
       }},
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - b.size() / 3); }},
      {"last page cut by a byte", [](std::vector<uint8_t>& b) { b.pop_back(); }},
  };
  for (const Case& c : cases) {
    const auto records = MakeFile(600);
    auto bytes = ReadBytes(kOld);
    c.damage(bytes);
    WriteBytes(kOld, bytes);
    // SetUp runs once for the whole test, so the new file of the case before has to be removed
    // here.
    OSDelete(kNew);
    RecoverCounts counts{};
    ASSERT_EQ(0, Run(&counts)) << c.name;
    Opened recovered(kNew);
    ASSERT_TRUE(recovered.open()) << c.name;
    EXPECT_TRUE(DbVerify(recovered.number())) << c.name;
    const auto back = RecordLines(recovered.number());
    // Only keys are compared, because a record may survive with some of its values lost. What must
    // not happen is a record that was never in the file.
    EXPECT_TRUE(Subset(Keys(back), Keys(records))) << c.name;
    EXPECT_GT(back.size(), 0u) << c.name;
    int32_t count = -1;
    ASSERT_TRUE(ReadRecordCount(recovered.number(), &count)) << c.name;
    // The stored count has to match the records really there, not the 600 the file once had.
    EXPECT_EQ(size_t(count), back.size()) << c.name;
    EXPECT_GE(counts.kilobytesSalvaged, 1) << c.name;
  }
}

TEST_F(Recover, RecordsWithoutTheirLevelMarkAreSkippedWhole) {
  // Starts with no records and puts seven plain values where each record should be a level of its
  // own, so there is nothing to descend into.
  MakeFile(0, [](FileNumber store) {
    TemporaryNumber records;
    DbGetOrPutPtr(store, U(Key1(5)), records.n);
    for (int r = 1; r <= 7; ++r) DbPut(records.n, U(Serial(uint64_t(r))), U(Str("flat")));
    // A counter that claims seven records. Since none is kept, the new file must come without a
    // counter too.
    DbPut(store, U(Key1(0)), U(Serial(7)));
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  EXPECT_EQ(counts.recordsSkipped, 7);
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  EXPECT_TRUE(RecordLines(recovered.number()).empty());
  int32_t count = -1;
  ASSERT_TRUE(ReadRecordCount(recovered.number(), &count));
  EXPECT_EQ(count, 0);
  unsigned char counter[256];
  EXPECT_FALSE(DbGet(recovered.number(), U(Key1(0)), counter));
}

TEST_F(Recover, MalformedValuesAreSkippedAndCounted) {
  MakeFile(3, [](FileNumber store) {
    TemporaryNumber values;
    // All the damage goes into record 2, so records 1 and 3 show that the neighbours are
    // untouched.
    Level(store, {Key1(5), Serial(2)}, values.n);
    // Six bytes of key, made of three one-byte parts. The length 7 includes the count byte in
    // front.
    DbPut(values.n, U(std::string("\x06\x01\x09\x01\x09\x01\x09", 7)), U(Str("bad key")));
    // Takes the place of record 2's name. The empty value is dropped, which is why its line reads
    // "-" where the name was.
    DbPut(values.n, U(Serial(1)), U(Str("")));                                 // empty
    // A repetition of a field that does not repeat: deleted, not counted.
    std::string repeated = Serial(2);
    repeated += char(2);
    // Byte 0 counts everything after itself and byte 1 everything after itself in the part, so
    // both grow by one with the appended repetition number.
    repeated[0] = char(repeated.size() - 1);
    repeated[1] = char(repeated.size() - 2);
    DbPut(values.n, U(repeated), U(Str("beyond")));
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  EXPECT_EQ(counts.recordsSkipped, 0);
  // The malformed key and the empty value. The repetition beyond the field's limit is the third
  // value to go, but it is not counted.
  EXPECT_EQ(counts.valuesSkipped, 2);
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  EXPECT_EQ(RecordLines(recovered.number()),
            (std::vector<std::string>{"1: person 1 10", "2: - 20", "3: person 3 30"}));
}

TEST_F(Recover, FieldsKnownOnlyFromValuesGetDefinitionsAndNumberedNames) {
  MakeFile(2, [](FileNumber store) {
    TemporaryNumber values;
    Level(store, {Key1(5), Serial(1)}, values.n);
    // Record 1 gets values for the fields 7 and 8, which have no definition. The values alone must
    // be enough to bring the fields back.
    DbPut(values.n, U(Serial(7)), U(Str("seven")));
    DbPut(values.n, U(Serial(8)), U(Str("eight")));
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  EXPECT_EQ(counts.definitionsRebuilt, 2);
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  // The rebuilt fields come after the two known ones and are numbered in the order of their keys,
  // so 7 becomes the first and 8 the second.
  EXPECT_EQ(FieldNames(recovered.number()),
            (std::vector<std::string>{"Name", "Amount", "Recovered Field 1", "Recovered Field 2"}));
  uint8_t definition[12];
  ASSERT_TRUE(FD_GetFieldDefinition(records::EngineId(recovered.number()), U(Serial(7)), definition));
  EXPECT_EQ(definition[0], kFieldKindStored);
  EXPECT_EQ(definition[1], 1);  // text
  // The name index has to cover the rebuilt names as well: two old entries and two new.
  EXPECT_EQ(NameIndexEntries(recovered.number()), 4u);
}

TEST_F(Recover, DuplicateNamesGetLettersAndNoIndexEntryIsWrittenOver) {
  MakeFile(1, [](FileNumber store) {
    TemporaryNumber items, field;
    Level(store, {Key1(3), Key1(5)}, items.n);
    const int16_t engine = records::EngineId(store);
    FieldDefinition definition{};
    definition.kind = kFieldKindStored;
    definition.type = 1;
    for (int f = 3; f <= 32; ++f) {  // 30 more fields all called "name" in some case
      DbPutPtr(items.n, U(Serial(uint64_t(f))), field.n);
      // Odd keys get "NAME" and even ones "name". Both clash with the existing "Name", because
      // names are compared without regard to case.
      DbPut(field.n, U(Key1(1)), U(Str(f % 2 ? "NAME" : "name")));
      FD_PutFieldDefinition(engine, U(Serial(uint64_t(f))), reinterpret_cast<uint8_t*>(&definition));
    }
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  const auto names = FieldNames(recovered.number());
  ASSERT_EQ(names.size(), 32u);
  EXPECT_EQ(names[0], "Name");
  // Field f stands at index f - 1. Field 3 gets the letter a, field 4 b, and so on to field 28
  // with z; field 29 is the first to need a number.
  EXPECT_EQ(names[2], "NAMEa");
  EXPECT_EQ(names[3], "nameb");
  EXPECT_EQ(names[27], "namez");
  EXPECT_EQ(names[28], "NAME1");  // after z, numbers: nothing is written over
  std::set<std::string> folded;
  for (std::string n : names) {
    // Folding to lower case before the set shows that no two names differ only in case, which is
    // what the name index needs to hold one entry for each.
    std::transform(n.begin(), n.end(), n.begin(), ::tolower);
    folded.insert(n);
  }
  EXPECT_EQ(folded.size(), names.size());
  // One entry for each of the 32 fields: a clash would have written one over another and left
  // fewer.
  EXPECT_EQ(NameIndexEntries(recovered.number()), 32u);
}

TEST_F(Recover, AFileThatLostEveryLayoutGetsOneEmptyLayoutNamedCopy) {
  // Removes the whole level {4}, so no layout and no index of layouts is left to rebuild from.
  MakeFile(2, [](FileNumber store) { DbDelete(store, U(Key1(4))); });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  TemporaryNumber items, layout;
  ASSERT_TRUE(Level(recovered.number(), {Key1(4), Key1(5)}, items.n));
  unsigned char key[256], value[256], name[256];
  DbRewind(items.n);
  ASSERT_TRUE(DbNext(items.n, key, value));
  ASSERT_TRUE(DbFindPtr(items.n, key, layout.n));
  ASSERT_TRUE(DbGet(layout.n, U(Key1(1)), name));
  EXPECT_EQ(fakes::Text(name), "Copy");
  unsigned char first[256];
  ASSERT_TRUE(DbGet(recovered.number(), U(Join(Key1(2), Key1(1))), first));
  // The root record {2}{1} must name the layout just made. The counted strings are compared whole,
  // length byte included.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first), size_t(first[0]) + 1),
            std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1));
  // Nothing follows: exactly one layout was added.
  EXPECT_FALSE(DbNext(items.n, key, value));
}

TEST_F(Recover, AScriptWithoutStepsIsDropped) {
  MakeFile(1, [](FileNumber store) {
    TemporaryNumber items, script;
    Level(store, {Key1(17), Key1(5)}, items.n);
    // Script 2 has a name but no steps. Script 1, already in the database, must stay.
    DbPutPtr(items.n, U(Serial(2)), script.n);
    DbPut(script.n, U(Key1(1)), U(Str("No steps")));
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  TemporaryNumber items;
  ASSERT_TRUE(Level(recovered.number(), {Key1(17), Key1(5)}, items.n));
  EXPECT_TRUE(DbExists(items.n, U(Serial(1))));
  EXPECT_FALSE(DbExists(items.n, U(Serial(2))));
}

TEST_F(Recover, ACancelLeavesNoNewFileAtAnyStep) {
  MakeFile(50);
  // Different step counts let the cancel fall in different phases, from before any work to
  // possibly after all of it. One damaged file serves all six rounds, since recovering does not
  // change it.
  for (int after : {0, 3, 20, 60, 80, 200}) {
    fakes::StopProgressAfter(after);
    RecoverCounts counts{};
    const int16_t result = Run(&counts);
    // Switches the cancel off again at once, since the setting is global and would reach into
    // later recoveries.
    fakes::StopProgressAfter(-1);
    if (result == 0) {  // the cancel came after the last step
      OSDelete(kNew);
      continue;
    }
    // 1 is the result of a cancel. Neither the new file nor the temporary one may remain,
    // whichever phase was reached.
    EXPECT_EQ(result, 1) << after;
    EXPECT_FALSE(OSExists(kNew)) << after;
    EXPECT_FALSE(OSExists("~TSC0001.TMP")) << after;
  }
}

TEST_F(Recover, AFileThatIsNoDatabaseGivesAClearErrorAndNoFile) {
  // 9000 bytes of one letter: long enough to be read, but nothing in them is a database.
  WriteBytes(kOld, std::vector<uint8_t>(9000, 'x'));
  RecoverCounts counts{};
  EXPECT_EQ(Run(&counts), kEngNotOurs);
  EXPECT_FALSE(OSExists(kNew));
  OSDelete(kOld);
  const FileSpec missing = OpenDatabase::SpecOf("rc_missing.db");
  const FileSpec target = OpenDatabase::SpecOf(kNew);
  // Called directly because Run works only on kOld. A file that is not there gives a different
  // error from one that is no database.
  EXPECT_EQ(RecoverFile(&missing, &target, &counts), kEngNotFound);
  EXPECT_FALSE(OSExists(kNew));
}

TEST_F(Recover, ANewFileOfTheSameNameIsReplacedOnlyWhenTheRecoveryIsDone) {
  const auto records = MakeFile(5);
  const std::vector<uint8_t> old(123, 'r');
  // Some other file already stands under the new name, with contents that are easy to recognise.
  WriteBytes(kNew, old);
  fakes::StopProgressAfter(4);
  RecoverCounts counts{};
  EXPECT_EQ(Run(&counts), 1);
  fakes::StopProgressAfter(-1);
  // The cancelled run must leave that file byte for byte as it was. Writing straight to the target
  // would already have destroyed it.
  EXPECT_EQ(ReadBytes(kNew), old);
  // The same call without the cancel now succeeds and replaces the old file.
  ASSERT_EQ(Run(&counts), 0);
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  EXPECT_EQ(RecordLines(recovered.number()), records);
}

// Random damage, many times: never a crash, and every record the damaged file still reads
// whole is in the recovered file.
TEST_F(Recover, RandomDamageNeverCrashesAndKeepsWhatStillReads) {
  // The seed is fixed, so each run does the same damage and a failing round can be repeated by its
  // number.
  std::mt19937 random(20261227);
  for (int round = 0; round < 25; ++round) {
    const auto records = MakeFile(300);
    auto bytes = ReadBytes(kOld);
    const int kind = int(random() % 3);
    if (kind == 0) {
      // Kind 0 overwrites a run of up to 3000 bytes with noise, starting after the first 4096. The
      // inner loop stops at the end of the file if the run is longer than what is left.
      const size_t at = 4096 + random() % (bytes.size() - 4096);
      const size_t length = 1 + random() % 3000;
      for (size_t i = at; i < at + length && i < bytes.size(); ++i) bytes[i] = uint8_t(random());
    } else if (kind == 1) {
      // Kind 1 cuts the file but keeps at least its first 8192 bytes.
      bytes.resize(4096 * 2 + random() % (bytes.size() - 4096 * 2));
    } else {
      // Kind 2 alters twenty places anywhere, the first page included. The mask runs from 1 to
      // 255, never 0, so each hit changes its byte.
      for (int i = 0; i < 20; ++i) bytes[random() % bytes.size()] ^= uint8_t(1 + random() % 255);
    }
    WriteBytes(kOld, bytes);
    // What the engine itself can still read is the measure: the recovery may not do worse. If the
    // file does not open, the list stays empty and nothing is demanded.
    std::vector<std::string> readable;
    {
      Opened damaged(kOld);
      if (damaged.open()) readable = RecordLines(damaged.number());
    }
    // Lines that read but no longer match an original record are left out, since damaged contents
    // need not come back.
    std::vector<std::string> whole;
    for (const std::string& line : readable)
      if (std::find(records.begin(), records.end(), line) != records.end()) whole.push_back(line);
    OSDelete(kNew);
    RecoverCounts counts{};
    const int16_t result = Run(&counts);
    // Damage may be too great to recover from. That is accepted as long as no new file is left
    // behind.
    if (result != 0) {
      EXPECT_FALSE(OSExists(kNew)) << round;
      continue;
    }
    Opened recovered(kNew);
    ASSERT_TRUE(recovered.open()) << round;
    const auto back = RecordLines(recovered.number());
    // Two checks from opposite sides: no record that was still whole is missing, and no record
    // turns up that never existed.
    EXPECT_TRUE(Subset(whole, back)) << round << " kind " << kind;
    EXPECT_TRUE(Subset(Keys(back), Keys(records))) << round << " kind " << kind;
  }
}

namespace {

// A script step that names the damaged file and runs without dialogs.
struct ScriptedRecover {
  explicit ScriptedRecover(const char* path) {
    ScriptEngine.running = 1;
    // Cleared first, so that nothing from an earlier step reaches the command; then only the
    // options and the file are set.
    std::memset(&ScriptEngine.currentStep, 0, sizeof ScriptEngine.currentStep);
    // The step carries its own file and asks for no dialogs, so the command neither asks for a
    // file nor waits for an answer.
    ScriptEngine.currentStep.options = kStepStoredFile | kStepNoDialog;
    ScriptEngine.currentStep.file = OpenDatabase::SpecOf(path);
    ScriptLastError = 0;
    // Emptied last, so a later search of the log finds only what the command itself did.
    fakes::Log().clear();
  }
  // Restores the global script state when the scope ends, also after a failed assertion. Error
  // capture is cleared as well, although the constructor does not set it, so a command cannot
  // leave it on.
  ~ScriptedRecover() {
    ScriptEngine.running = 0;
    ErrorCaptureOn = 0;
  }
};

// Looks for the text inside each line, so a test can name the part it cares about and ignore the
// rest of the parameters.
bool Logged(const std::string& text) {
  for (const std::string& line : fakes::Log())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(Recover, TheCommandReportsWhatItDidInTheSummary) {
  MakeFile(3, [](FileNumber store) {
    TemporaryNumber records;
    DbGetOrPutPtr(store, U(Key1(5)), records.n);
    // One flat value in place of a record, so the summary has exactly one skipped record to
    // report.
    DbPut(records.n, U(Serial(9)), U(Str("flat")));
  });
  // The command chooses this name by itself and avoids names that are taken, so a leftover file
  // would send the result elsewhere.
  OSDelete("rc_old Recovered.db");
  {
    ScriptedRecover script(kOld);
    RecoverCommand();
    EXPECT_TRUE(Logged("GetNewDialog 29 ")) << fakes::Log().size();
    EXPECT_TRUE(Logged("|1|0|0")) << "^1 whole records skipped";
  }
  // The temporary ends with this statement, before the file is deleted.
  EXPECT_TRUE(Opened("rc_old Recovered.db").open());
  OSDelete("rc_old Recovered.db");
}

TEST_F(Recover, TheCommandCallsAFileThatIsNoDatabaseByName) {
  WriteBytes(kOld, std::vector<uint8_t>(5000, 'y'));
  ScriptedRecover script(kOld);
  RecoverCommand();
  // The first parameter of the message is the name of the refused file, so the user can tell which
  // one was meant.
  EXPECT_TRUE(Logged("ParamText rc_old.db|Dex 3.0|")) << fakes::Log().size();
  EXPECT_FALSE(OSExists("rc_old Recovered.db"));
}

TEST_F(Recover, AScriptedRecoveryNamesItsFileAfterTheOnesThatExist) {
  MakeFile(2);
  const std::vector<uint8_t> existing(77, 'e');
  // Takes the name the command would choose first. The recovery has to go to "Recovered 2" and
  // leave these 77 bytes alone.
  WriteBytes("rc_old Recovered.db", existing);
  OSDelete("rc_old Recovered 2.db");
  {
    ScriptedRecover script(kOld);
    RecoverCommand();
    EXPECT_TRUE(Logged("GetNewDialog 29 "));
  }
  EXPECT_EQ(ReadBytes("rc_old Recovered.db"), existing);
  EXPECT_TRUE(Opened("rc_old Recovered 2.db").open());
  OSDelete("rc_old Recovered.db");
  OSDelete("rc_old Recovered 2.db");
}

TEST_F(Recover, ALayoutGetsItsHeaderAndLevelsAndLosesPartsOfTheWrongSize) {
  MakeFile(1, [](FileNumber store) {
    TemporaryNumber layout, parts, part;
    Level(store, {Key1(4), Key1(5), Serial(1)}, layout.n);
    // Three parts: one with the 31 bytes a part record must have, one with only 10, and one whose
    // level is empty. Only the first may survive.
    DbPutPtr(layout.n, U(Key1(10)), parts.n);
    const std::string good(31, 'g'), bad(10, 'b');
    DbPutPtr(parts.n, U(Serial(1)), part.n);
    DbPutData(part.n, U(Key1(2)), good.data(), 31);
    DbPutPtr(parts.n, U(Serial(2)), part.n);
    DbPutData(part.n, U(Key1(2)), bad.data(), 10);
    DbPutPtr(parts.n, U(Serial(3)), part.n);  // no record at all
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  TemporaryNumber layout, parts;
  ASSERT_TRUE(Level(recovered.number(), {Key1(4), Key1(5), Serial(1)}, layout.n));
  unsigned char header[kMaxRecordData];
  int16_t length = 0;
  ASSERT_TRUE(DbGetData(layout.n, U(Key1(2)), header, &length));
  // The layout was given no header here, so one of 15 bytes has to be there after the recovery.
  EXPECT_EQ(length, 15);
  // The levels must exist even when nothing is in them.
  for (int kind : {3, 4, 5, 10}) EXPECT_TRUE(Level(layout.n, {Key1(kind)}, parts.n)) << kind;
  ASSERT_TRUE(Level(layout.n, {Key1(10)}, parts.n));
  EXPECT_TRUE(DbExists(parts.n, U(Serial(1))));
  EXPECT_FALSE(DbExists(parts.n, U(Serial(2))));
  EXPECT_FALSE(DbExists(parts.n, U(Serial(3))));
}

TEST_F(Recover, TheValuesOfIndexedFieldsAreIndexedAgain) {
  MakeFile(5, [](FileNumber store) {
    FieldDefinition definition{};
    definition.kind = kFieldKindStored;
    definition.type = 1;
    // Marks field 1 as indexed after its values were written, so the new file's index has to be
    // built from the records.
    definition.indexState = 1;
    definition.access = 1;
    definition.repetitions = 1;
    FD_PutFieldDefinition(records::EngineId(store), U(Serial(1)), reinterpret_cast<uint8_t*>(&definition));
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  TemporaryNumber index;
  // The index lies in the root under one key of two parts, not in a level inside a level, hence
  // the joined key.
  ASSERT_TRUE(Level(recovered.number(), {Join(Key1(1), Serial(1))}, index.n));
  unsigned char key[256];
  std::vector<std::string> values;
  DbRewind(index.n);
  while (DbNextKey(index.n, key)) values.push_back(std::string(reinterpret_cast<char*>(key + 1), key[0]));
  // Index entries are words in upper case, so "person 1" is found under "PERSON".
  EXPECT_NE(std::find(values.begin(), values.end(), "PERSON"), values.end()) << values.size();
}

namespace {

// A file record over one bare store, for storing containers into a test file.
FileRecord StoreOnly(FileNumber store) {
  FileRecord f{};
  f.mainFile = f.settingsStore = f.userStateStore = f.settingsWriteStore = f.temporaryStore = store;
  return f;
}

// A one-part stored picture with its use count set to uses; its key.
std::string StorePicture(FileNumber store, const std::string& bytes, uint32_t uses) {
  FileRecord f = StoreOnly(store);
  ContainerValue v;
  ClearContainerValue(&v);
  Handle h = nullptr;
  // Copies the bytes into a new handle, so the string passed in stays as it is.
  PtrToHand(bytes.data(), &h, Size(bytes.size()));
  AddContainerPart(&v, "PICT", h, false);
  FinishContainerHeader(&v);
  unsigned char key[8] = {};
  EXPECT_TRUE(StoreMultiPart(&f, kContainerFieldClass, key, &v, true, false, false));
  DisposeContainerParts(&v);
  ContainerValue header;
  // Storing counts as the first use, so the loop starts at 1: seven uses take six more calls, and
  // one use takes none.
  for (uint32_t u = 1; u < uses; ++u) RetainMultiPart(&f, kContainerFieldClass, key);
  EXPECT_TRUE(ReadMultiPartHeader(&f, kContainerFieldClass, key, &header, false, false));
  EXPECT_EQ(header.useCount, uses);
  // Returned with its length byte in front, ready to be written as a field's value or into a
  // layout object.
  return std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
}

void DefineContainerField(FileNumber store, uint64_t key, uint8_t kind, const char* name) {
  TemporaryNumber items, field;
  Level(store, {Key1(3), Key1(5)}, items.n);
  DbPutPtr(items.n, U(Serial(key)), field.n);
  DbPut(field.n, U(Key1(1)), U(Str(name)));
  FieldDefinition definition{};
  definition.kind = kind;
  // Type 5 makes it a container field; kind decides whether its value lies in each record or once
  // among the globals.
  definition.type = 5;
  definition.access = 1;
  definition.repetitions = 1;
  FD_PutFieldDefinition(records::EngineId(store), U(Serial(key)),
                        reinterpret_cast<uint8_t*>(&definition));
}

// Picture objects (and group markers) written as layout 1's object list.
void PutLayoutObjects(FileNumber store, const std::vector<std::pair<uint8_t, std::string>>& objects) {
  // Cleared memory, so each byte not set below is zero and an object given an empty key has a key
  // of length 0.
  Handle h = NewHandleClear(Size(objects.size()) * kLayoutObjectSize);
  for (size_t i = 0; i < objects.size(); ++i) {
    unsigned char* object = reinterpret_cast<unsigned char*>(*h) + i * kLayoutObjectSize;
    // Byte 16 holds the kind of object and byte 24 starts its counted key.
    object[16] = objects[i].first;
    object[4] = uint8_t(i);  // something to tell the objects apart by
    std::memcpy(object + 24, objects[i].second.data(), objects[i].second.size());
  }
  TemporaryNumber layout;
  Level(store, {Key1(4), Key1(5), Serial(1)}, layout.n);
  ASSERT_TRUE(DbPutLayoutObjects(layout.n, U(Key1(4)), h));
  DisposeHandle(h);
}

// The stored containers of a store: key -> (use count, layout use count).
std::map<std::string, std::pair<uint32_t, uint32_t>> Containers(FileNumber store) {
  std::map<std::string, std::pair<uint32_t, uint32_t>> found;
  TemporaryNumber items;
  if (!Level(store, {Key1(31), Key1(5)}, items.n)) return found;
  FileRecord f = StoreOnly(store);
  unsigned char key[256];
  DbRewind(items.n);
  // The keys are gathered first and the headers read afterwards, so no look-up comes between two
  // steps of the walk.
  std::vector<std::string> keys;
  while (DbNextKey(items.n, key)) keys.emplace_back(reinterpret_cast<char*>(key), key[0] + 1);
  for (const std::string& k : keys) {
    ContainerValue header;
    // A container whose header cannot be read is left out, so it shows as missing when the maps
    // are compared.
    if (ReadMultiPartHeader(&f, kContainerFieldClass, U(k), &header, false, false))
      found[k] = {header.useCount, header.layoutUseCount};
  }
  return found;
}

}  // namespace

// Every container a kept record, global value or layout picture still names stays, with
// its uses counted again; one nothing names goes, and so does a value or a picture object
// naming a container that is not there.
TEST_F(Recover, ContainersStillUsedStayWithTheirUsesAndUnusedOnesGo) {
  // Static because the lambda may not capture: it fills in the keys while the file is made, and
  // the checks below read them.
  static std::string used, orphan, onLayout, global;
  MakeFile(3, [](FileNumber store) {
    DefineContainerField(store, 3, kFieldKindStored, "Photo");
    DefineContainerField(store, 4, kFieldKindGlobal, "Logo");
    used = StorePicture(store, "a used picture", 7);  // a count gone wrong
    orphan = StorePicture(store, "a picture nothing names", 1);
    onLayout = StorePicture(store, "a picture on the layout", 1);
    global = StorePicture(store, "the global picture", 1);
    TemporaryNumber values;
    // Two records name the picture whose stored count says 7, so a true recount gives 2.
    for (uint64_t r : {1, 2}) {
      Level(store, {Key1(5), Serial(r)}, values.n);
      DbPut(values.n, U(Serial(3)), U(used));
    }
    Level(store, {Key1(5), Serial(3)}, values.n);
    DbPut(values.n, U(Serial(3)), U(std::string("\x02zz", 3)));  // no such container
    TemporaryNumber definitions;
    Level(store, {Key1(3)}, definitions.n);
    // Global values lie in the level {3}{8} under the field's key, outside any record, and count
    // as a use all the same.
    DbGetOrPutPtr(definitions.n, U(Key1(8)), values.n);
    DbPut(values.n, U(Serial(4)), U(global));
    PutLayoutObjects(store, {{2, onLayout}, {2, std::string("\x02zz", 3)}, {5, ""}});
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  EXPECT_EQ(counts.recordsSkipped, 0);
  // Only the value in record 3 is counted; the picture object lost from the layout is not.
  EXPECT_EQ(counts.valuesSkipped, 1);
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  EXPECT_TRUE(DbVerify(recovered.number()));
  using Uses = std::pair<uint32_t, uint32_t>;
  // The picture on the layout has one use, and that use is also its layout use. The other two have
  // no layout use, and the orphan is absent.
  EXPECT_EQ(Containers(recovered.number()),
            (std::map<std::string, Uses>{{used, {2, 0}}, {onLayout, {1, 1}}, {global, {1, 0}}}));
  // The values naming kept containers are still there; the one naming nothing is not.
  TemporaryNumber values;
  unsigned char v[256];
  for (uint64_t r : {1, 2}) {
    ASSERT_TRUE(Level(recovered.number(), {Key1(5), Serial(r)}, values.n));
    ASSERT_TRUE(DbGet(values.n, U(Serial(3)), v)) << r;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(v), v[0] + 1), used);
  }
  ASSERT_TRUE(Level(recovered.number(), {Key1(5), Serial(3)}, values.n));
  // Record 3 itself is kept; only its value for field 3 is gone.
  EXPECT_FALSE(DbGet(values.n, U(Serial(3)), v));
  // The layout keeps its good picture and its rectangle, and loses the picture of nothing.
  TemporaryNumber layout;
  ASSERT_TRUE(Level(recovered.number(), {Key1(4), Key1(5), Serial(1)}, layout.n));
  Handle objects = nullptr;
  ASSERT_TRUE(DbGetLayoutObjects(layout.n, U(Key1(4)), &objects));
  ASSERT_EQ(GetHandleSize(objects), 2 * kLayoutObjectSize);
  const unsigned char* o = reinterpret_cast<unsigned char*>(*objects);
  EXPECT_EQ(o[16], 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(o + 24), size_t(o[24]) + 1), onLayout);
  EXPECT_EQ(o[kLayoutObjectSize + 16], 5);
  // The object written third now stands second but still carries its index 2, so the list was
  // closed up, not padded.
  EXPECT_EQ(o[kLayoutObjectSize + 4], 2);
  DisposeHandle(objects);
  // The signature index lists exactly the kept containers.
  TemporaryNumber signatures;
  ASSERT_TRUE(Level(recovered.number(), {Key1(31), Key1(1)}, signatures.n));
  size_t listed = 0;
  unsigned char key[256];
  TemporaryNumber level;
  DbRewind(signatures.n);
  while (DbNextKey(signatures.n, key)) {
    if (DbFindPtr(signatures.n, key, level.n)) {
      unsigned char item[256];
      DbRewind(level.n);
      while (DbNextKey(level.n, item)) ++listed;
    }
    // Returns to the signature after walking the level under it, so the outer walk goes on from
    // the right place.
    DbExists(signatures.n, key);
  }
  EXPECT_EQ(listed, 3u);
}

// A picture object inside a group that goes takes every group marker with it.
TEST_F(Recover, APictureLostInsideAGroupTakesTheGroupMarkersAlong) {
  static std::string kept;
  MakeFile(1, [](FileNumber store) {
    kept = StorePicture(store, "a kept picture", 1);
    // Kinds 9 and 8 are the group markers around two pictures, of which the first names nothing.
    // Four of the five objects belong to the group; the kind 5 lies outside it.
    PutLayoutObjects(store, {{9, ""}, {2, std::string("\x02zz", 3)}, {2, kept}, {8, ""}, {5, ""}});
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  TemporaryNumber layout;
  ASSERT_TRUE(Level(recovered.number(), {Key1(4), Key1(5), Serial(1)}, layout.n));
  Handle objects = nullptr;
  ASSERT_TRUE(DbGetLayoutObjects(layout.n, U(Key1(4)), &objects));
  // Both markers and the bad picture are gone. The good picture stays as an ungrouped object,
  // followed by the one of kind 5.
  ASSERT_EQ(GetHandleSize(objects), 2 * kLayoutObjectSize);
  const unsigned char* o = reinterpret_cast<unsigned char*>(*objects);
  EXPECT_EQ(o[16], 2);
  EXPECT_EQ(o[kLayoutObjectSize + 16], 5);
  DisposeHandle(objects);
  using Uses = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(Containers(recovered.number()), (std::map<std::string, Uses>{{kept, {1, 1}}}));
}

// Field and text objects are judged by their own records: the style record in the style
// level, a text's text in the text level. An object whose records are gone, or a field
// object naming no valid field, goes; sound ones stay.
TEST_F(Recover, FieldAndTextObjectsWhoseRecordsAreGoneAreDeleted) {
  MakeFile(1, [](FileNumber store) {
    const std::string withStyle = Serial(1), withText = Serial(2), orphan = Serial(3);
    PutLayoutObjects(store, {{0, withStyle},  // a field object with its style record
                             {0, ""},         // a field object that has no stored records yet
                             {1, withText},   // a text object with its text
                             {1, orphan},     // a text object whose records are gone
                             {0, orphan},     // a field object whose style record is gone
                             {1, ""},         // a text object without any records
                             {5, ""}});
    TemporaryNumber layout, styles, texts;
    Level(store, {Key1(4), Key1(5), Serial(1)}, layout.n);
    Handle h = nullptr;
    ASSERT_TRUE(DbGetLayoutObjects(layout.n, U(Key1(4)), &h));
    unsigned char* o = reinterpret_cast<unsigned char*>(*h);
    const std::string field = Serial(7);
    // The objects 0, 1 and 4 are the field objects, and their field key goes to byte 38. With it
    // in place, object 4 can only go for want of its style record.
    for (int i : {0, 1, 4}) std::memcpy(o + i * kLayoutObjectSize + 38, field.data(), field.size());
    ASSERT_TRUE(DbPutLayoutObjects(layout.n, U(Key1(4)), h));
    DisposeHandle(h);
    // Styles lie in the level {3} and texts in {5}, each under the object's own key. Nothing is
    // stored there for the orphan key.
    DbGetOrPutPtr(layout.n, U(Key1(3)), styles.n);
    DbGetOrPutPtr(layout.n, U(Key1(5)), texts.n);
    DbPut(styles.n, U(withStyle), U(std::string("\x03sty", 4)));
    DbPut(texts.n, U(withText), U(std::string("\x04text", 5)));
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  TemporaryNumber layout;
  ASSERT_TRUE(Level(recovered.number(), {Key1(4), Key1(5), Serial(1)}, layout.n));
  Handle objects = nullptr;
  ASSERT_TRUE(DbGetLayoutObjects(layout.n, U(Key1(4)), &objects));
  // Fatal on a wrong size, because the loop below reads four objects from the handle.
  ASSERT_EQ(GetHandleSize(objects), 4 * kLayoutObjectSize);
  const unsigned char* o = reinterpret_cast<unsigned char*>(*objects);
  // The kept objects, told apart by the index written into each.
  std::vector<int> kept;
  for (int i = 0; i < 4; ++i) kept.push_back(o[i * kLayoutObjectSize + 4]);
  // Object 1 has an empty key and so no records to miss, and its field is valid. A text object
  // with an empty key, number 5, goes all the same, since it has no text.
  EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 6}));
  DisposeHandle(objects);
}

// A field object naming no valid field, or a damaged relationship, goes even with its style.
TEST_F(Recover, AFieldObjectWithADamagedFieldReferenceIsDeleted) {
  MakeFile(1, [](FileNumber store) {
    // Three field objects without stored records, which alone is no reason to delete them. What
    // differs is only the references written below.
    PutLayoutObjects(store, {{0, ""}, {0, ""}, {0, ""}});
    TemporaryNumber layout;
    Level(store, {Key1(4), Key1(5), Serial(1)}, layout.n);
    Handle h = nullptr;
    ASSERT_TRUE(DbGetLayoutObjects(layout.n, U(Key1(4)), &h));
    unsigned char* o = reinterpret_cast<unsigned char*>(*h);
    // The length byte claims nine bytes but only four follow, so this cannot be read as a key.
    const std::string field = Serial(7), damaged = std::string("\x09zzzz", 5);
    std::memcpy(o + 38, field.data(), field.size());                          // sound
    std::memcpy(o + kLayoutObjectSize + 38, damaged.data(), damaged.size());  // no valid field
    // The third object has a sound field, so only the damaged relationship at byte 44 can be what
    // removes it.
    std::memcpy(o + 2 * kLayoutObjectSize + 38, field.data(), field.size());
    std::memcpy(o + 2 * kLayoutObjectSize + 44, damaged.data(), damaged.size());  // relationship
    ASSERT_TRUE(DbPutLayoutObjects(layout.n, U(Key1(4)), h));
    DisposeHandle(h);
  });
  RecoverCounts counts{};
  ASSERT_EQ(0, Run(&counts));
  Opened recovered(kNew);
  ASSERT_TRUE(recovered.open());
  TemporaryNumber layout;
  ASSERT_TRUE(Level(recovered.number(), {Key1(4), Key1(5), Serial(1)}, layout.n));
  Handle objects = nullptr;
  ASSERT_TRUE(DbGetLayoutObjects(layout.n, U(Key1(4)), &objects));
  ASSERT_EQ(GetHandleSize(objects), 1 * kLayoutObjectSize);
  // The index of the survivor is 0, the object with both references sound.
  EXPECT_EQ(reinterpret_cast<unsigned char*>(*objects)[4], 0);
  DisposeHandle(objects);
}
