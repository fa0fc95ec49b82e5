// Field definition changes: the name check, renaming through the name index, and the uses
// that keep a field from being deleted or retyped (calculations, summaries, relationships).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "key_paths.h"
#include "script_paths.h"
#include "script_step.h"
#include "stored_calcs.h"
#include "stored_record_access.h"
#include "fake_catalog.h"
#include "fakes.h"
#include "field_definition_changes.h"
#include "file_record.h"
#include "formula_compiler.h"
#include "pstring.h"
#include "relationship_fixtures.h"
#include "relationships.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_resources.h"

namespace {

// A key of three bytes: the length 2, then 1, then n, so Key(3) is 02 01 03. The fakes' log writes
// Key(2) as 1.2.
std::string Key(int n) { return std::string("\x02\x01", 2) + char(n); }
// Points into the string without copying. With a temporary, as in U(Key(2)), the pointer is good
// only until the end of the full expression.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// Keeps the length byte, so the result can be compared with Key(n). Str below drops it and gives
// the bare text.
std::string Bytes(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s), s[0] + 1); }
std::string Str(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// out must have room for 256 bytes, the length byte and up to 255 characters.
void P(const std::string& s, unsigned char* out) { CStrToPStrMax(s.c_str(), 255, out); }

constexpr uint8_t kText = 1, kNumber = 2, kDate = 3, kContainer = 5;

// Filled by the callbacks below. It is global because they are plain functions, and a test must
// clear it before each call it wants to check.
std::vector<int16_t> gReported;
// Leaves the error as it is, which the caller takes as a refusal. Proceed sets it to 0 instead,
// and the checks then go on.
void Record(int16_t* error, ConstStr255Param, ConstStr255Param) { gReported.push_back(*error); }
void Proceed(int16_t* error, ConstStr255Param, ConstStr255Param) {
  gReported.push_back(*error);
  *error = 0;
}

// Every test gets five fields under Key(1) to Key(5). Total and Sum Amount have their kinds but no
// formula or options yet; a test adds these with Compile and Summarise.
class FieldChanges : public ::testing::Test {
 protected:
  FileRecord file{};
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    fakes::ResetCatalog();
    gReported.clear();
    fakes::AddField(&file, "Amount", Key(1), kFieldKindStored, kNumber);
    fakes::AddField(&file, "Customer", Key(2), kFieldKindStored, kText);
    fakes::AddField(&file, "Total", Key(3), kFieldKindUnstoredCalculation, kNumber);
    fakes::AddField(&file, "Sum Amount", Key(4), kFieldKindSummary, kNumber);
    fakes::AddField(&file, "Notes", Key(5), kFieldKindStored, kText);
  }
  void TearDown() override { fakes::ResetCatalog(); }

  // Compiles the formula on behalf of the field, then stores its text under kind 5 and its code
  // under kind 6. The two handles belong to this helper and are disposed of after the store. A
  // failed ASSERT leaves only the helper, and the calling test goes on.
  void Compile(const std::string& fieldKey, const std::string& formula) {
    Handle text = nullptr, code = NewHandle(0);
    PtrToHand(formula.data(), &text, Size(formula.size()));
    int16_t start = 0, end = 0;
    ErrorNumber error = 0;
    ASSERT_TRUE(CompileFormula(&file, text, code, U(fieldKey), &start, &end, &error, 7)) << error;
    unsigned char textKind[4], codeKind[4];
    MakeKindKey(textKind, 5);
    MakeKindKey(codeKind, 6);
    ASSERT_TRUE(PutFieldFormula(&file, U(fieldKey), textKind, codeKind, text, code));
    DisposeHandle(text);
    DisposeHandle(code);
  }
  // The keys are copied with their length bytes. Without a second field its key stays all zero,
  // which is an empty key.
  void Summarise(const std::string& summaryKey, uint8_t kind, const std::string& field,
                 const std::string& second = "") {
    SummaryOptions options{};
    options.kind = kind;
    std::memcpy(options.summarisedField, field.data(), field.size());
    if (!second.empty()) std::memcpy(options.secondField, second.data(), second.size());
    ASSERT_TRUE(PutSummaryOptions(&file, U(summaryKey), &options));
  }
};

// Sixty characters are accepted and sixty-one are not. Comparison ignores case and a trailing
// blank, so "AMOUNT " equals Amount and is allowed only because Key(1) is the field that already
// has that name.
TEST_F(FieldChanges, NamesAreCheckedForLengthUniquenessAndFormulaUse) {
  struct Case {
    std::string name;
    std::string existing;
    int16_t result;
  } cases[] = {
      {"Discount", "", 0},
      {std::string(60, 'D'), "", 0},
      {std::string(61, 'D'), "", kBadFieldName},
      {"", "", kBadFieldName},
      {"amount", "", kFieldNameNotUnique},
      {"AMOUNT ", Key(1), 0},  // renaming a field to its own name
      {"Amount", Key(2), kFieldNameNotUnique},
      {"Net+Tax", "", kFieldNameNotSafe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Str255 name;
    P(c.name, name);
    gReported.clear();
    EXPECT_EQ(CheckNewFieldName(&file, name, Record, c.existing.empty() ? nullptr : U(c.existing)),
              c.result);
    // The callback must be called once with the code that is then returned, or not at all when the
    // name is accepted.
    EXPECT_EQ(gReported, c.result ? std::vector<int16_t>{c.result} : std::vector<int16_t>{});
  }
  // The user may go on past the confirmation: the checks then pass.
  Str255 name;
  P("Net+Tax", name);
  gReported.clear();
  EXPECT_EQ(CheckNewFieldName(&file, name, Proceed, nullptr), 0);
  EXPECT_EQ(gReported, std::vector<int16_t>{kFieldNameNotSafe});
}

TEST_F(FieldChanges, RenamingMovesTheNameIndexEntry) {
  Str255 name, key;
  int16_t structural = 0, count = 0;
  // Read before the rename, so that the test can check by how much each count moves.
  ReadChangeCounts(&file, U(Key(2)), &structural, &count);
  P("Client", name);
  fakes::Log().clear();
  SetFieldName(&file, U(Key(2)), name, true);
  GetFieldName(&file, U(Key(2)), name);
  EXPECT_EQ(Str(name), "Client");
  // The layouts' labels follow the rename.
  EXPECT_EQ(fakes::Log(), std::vector<std::string>{"AddFieldToLayouts 1.2 1"});
  P("client", name);
  // The index holds folded names, so each name must be folded before the lookup. Without this a
  // miss would prove nothing.
  FoldNameForCompare(name);
  ASSERT_TRUE(LookupFieldNameKey(file.settingsStore, name, key));
  EXPECT_EQ(Bytes(key), Key(2));
  P("customer", name);
  FoldNameForCompare(name);
  EXPECT_FALSE(LookupFieldNameKey(file.settingsStore, name, key));
  int16_t structuralAfter = 0, countAfter = 0;
  ReadChangeCounts(&file, U(Key(2)), &structuralAfter, &countAfter);
  // A rename raises the plain count by one and leaves the structural count alone.
  EXPECT_EQ(countAfter, count + 1);
  EXPECT_EQ(structuralAfter, structural);
  // The old name may be given to another field now.
  P("Customer", name);
  EXPECT_EQ(CheckNewFieldName(&file, name, Record, nullptr), 0);
  // An empty name removes the entries only.
  name[0] = 0;
  SetFieldName(&file, U(Key(2)), name, false);
  P("client", name);
  FoldNameForCompare(name);
  EXPECT_FALSE(LookupFieldNameKey(file.settingsStore, name, key));
}

TEST_F(FieldChanges, UsesByCalculationsSummariesAndRelationshipsAreFound) {
  Compile(Key(3), "Amount * 2");
  Summarise(Key(4), 1, Key(1));  // total of Amount
  fakes::AddRelationshipTo(&file, "By Customer", Key(9), &file);
  fakes::SetRelationshipMatch(&file, Key(9), Key(2), Key(2), 0);
  Str255 out;
  // The last number chooses which kinds of use to look for, and out receives the key of the user
  // found. Sum Amount uses Amount too, but the calculation Total is the one reported.
  EXPECT_EQ(FindFieldUse(&file, U(Key(1)), kFieldKindStored, kNumber, kUseByField, out), kFieldUsedByField);
  EXPECT_EQ(Bytes(out), Key(3));
  EXPECT_EQ(FindFieldUse(&file, U(Key(2)), kFieldKindStored, kText, 15, out), kFieldUsedByRelationship);
  EXPECT_EQ(Bytes(out), Key(9));
  // Customer is used by a relationship only, so a search for field uses finds nothing and leaves
  // out empty.
  EXPECT_EQ(FindFieldUse(&file, U(Key(2)), kFieldKindStored, kText, kUseByField, out), kFieldNotUsed);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(FindFieldUse(&file, U(Key(5)), kFieldKindStored, kText, 15, out), kFieldNotUsed);

  // With the summary flag alone, only a change the summary cannot take is a use.
  struct Case {
    // newKind and newType describe the field as it would become. They are passed as arguments,
    // while the stored definition of Notes stays a text field throughout.
    uint8_t summaryKind;
    bool asSecond;
    uint8_t newKind, newType;
    bool breaks;
  } cases[] = {
      {1, false, kFieldKindStored, kNumber, false},   // total stays a total of numbers
      {1, false, kFieldKindStored, kText, true},
      {1, false, kFieldKindGlobal, kNumber, true},
      {3, false, kFieldKindStored, kContainer, false},  // anything can be counted
      {3, false, kFieldKindSummary, kNumber, true},
      {2, true, kFieldKindStored, kDate, true},         // a weight that is a date
      {2, true, kFieldKindGlobal, kNumber, false},
      {7, true, kFieldKindStored, kText, false},        // sorted by a text
      {7, true, kFieldKindStored, kContainer, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.summaryKind) + " " + std::to_string(c.newKind) + " " +
                 std::to_string(c.newType));
    // As second field, Notes is the weight or the sort field, and the summarised field is Key(6).
    // Each pass replaces the options of the same summary, so only the current row is in force.
    if (c.asSecond)
      Summarise(Key(4), c.summaryKind, Key(6), Key(5));
    else
      Summarise(Key(4), c.summaryKind, Key(5));
    EXPECT_EQ(FindFieldUse(&file, U(Key(5)), c.newKind, c.newType, kUseBySummaryType, out),
              c.breaks ? kFieldUsedByField : kFieldNotUsed);
  }
}

std::vector<std::string> gNames;
// Keeps the name handed over with the error as well. It may be null, as when there is no user to
// name, and is then kept as "".
void RecordName(int16_t* error, ConstStr255Param, ConstStr255Param name) {
  gReported.push_back(*error);
  gNames.push_back(name != nullptr ? Str(name) : "");
}

TEST_F(FieldChanges, LookupsAndEntryCalculationsOfOtherFieldsAreUses) {
  fakes::AddRelationshipTo(&file, "Self", Key(9), &file);
  // Customer looks Amount up through a relationship to this same file.
  unsigned char lookup[14] = {13, 0};
  // The record is a length byte of 13 and thirteen bytes after it. The key of the field to copy
  // from starts at offset 2 and the key of the relationship at offset 8, three bytes each with
  // their length bytes.
  std::memcpy(lookup + 2, Key(1).data(), 3);
  std::memcpy(lookup + 8, Key(9).data(), 3);
  ASSERT_TRUE(PutFieldLookup(&file, U(Key(2)), lookup));
  Str255 out;
  EXPECT_EQ(FindFieldUse(&file, U(Key(1)), kFieldKindStored, kNumber, kUseByField, out), kFieldUsedByField);
  EXPECT_EQ(Bytes(out), Key(2));
  // Notes auto-enters a calculation over Customer.
  Compile(Key(5), "Customer & \"!\"");
  EXPECT_EQ(FindFieldUse(&file, U(Key(2)), kFieldKindStored, kText, kUseByField, out), kFieldUsedByField);
  EXPECT_EQ(Bytes(out), Key(5));
  // Having a formula does not make Notes used, as only the fields named in the formula count.
  EXPECT_EQ(FindFieldUse(&file, U(Key(5)), kFieldKindStored, kText, kUseByField, out), kFieldNotUsed);
}

// RecordName leaves the error standing, so even the mere confirmation for the unused Notes ends as
// a refusal, and all three fields still have their names afterwards.
TEST_F(FieldChanges, DeletingAUsedFieldIsRefusedWithTheUsersName) {
  Compile(Key(3), "Amount * 2");
  fakes::AddRelationshipTo(&file, "By Customer", Key(9), &file);
  fakes::SetRelationshipMatch(&file, Key(9), Key(2), Key(2), 0);
  struct Case {
    std::string field;
    int16_t error;
    std::string name;
  } cases[] = {
      {Key(1), kFieldUsedByFieldError, "Total"},
      {Key(2), kFieldUsedByRelationshipError, "By Customer"},
      {Key(5), kConfirmDeleteField, ""},
  };
  for (const Case& c : cases) {
    gReported.clear();
    gNames.clear();
    EXPECT_EQ(DeleteField(&file, U(c.field), RecordName), c.error);
    EXPECT_EQ(gReported, std::vector<int16_t>{c.error});
    EXPECT_EQ(gNames, std::vector<std::string>{c.name});
    Str255 name;
    EXPECT_TRUE(GetFieldName(&file, U(c.field), name));
  }
}

// A script K whose one step (code, options) keeps the compiled formula as its calculation.
void AddScriptStep(FileRecord* file, const std::string& scriptKey, uint8_t code, uint32_t options,
                   Handle byteCode) {
  unsigned char path[32];
  catalog::ScopedNumber steps, data;
  ASSERT_TRUE(ScriptLevelPath(U(scriptKey), kScriptStepsLevel, path));
  MakePathLevel(file->userStateStore, path, steps.n);
  ASSERT_TRUE(ScriptLevelPath(U(scriptKey), kScriptDataLevel, path));
  MakePathLevel(file->userStateStore, path, data.n);
  catalog::ScopedNumber script;
  // The script's own level is looked up only after the two levels below it were made, since
  // nothing else here creates it.
  ASSERT_TRUE(ScriptPath(U(scriptKey), path));
  ASSERT_TRUE(FindPathLevel(file->userStateStore, path, script.n));
  unsigned char nameKey[4];
  MakeKindKey(nameKey, 1);
  unsigned char name[] = "\x06Invoice";
  name[0] = 7;
  DbPut(script.n, nameKey, name);
  ScriptStep step{};
  step.code = code;
  step.options = options;
  // The step and its calculation are tied together by this key: it is written into firstArea and
  // is also the key of the block on the data level.
  const std::string dataKey = "\x02\x01\x07";
  std::memcpy(step.firstArea, dataKey.data(), dataKey.size());
  StepRecordSize(&step);
  ASSERT_TRUE(DbPutScriptStep(steps.n, U(Key(1)), &step));
  // The stored calculation: result type, then text and code lengths and offsets big-endian.
  const int32_t codeLength = GetHandleSize(byteCode);
  std::vector<uint8_t> block(size_t(kCalcSpecHeader + codeLength), 0);
  // Only the result type and the code length are filled in, and the rest of the header stays zero.
  // The length takes two bytes, high byte first: 300 would be stored as 1 and 44. The code follows
  // right after the header.
  block[0] = 2;
  block[13] = uint8_t(codeLength);
  block[12] = uint8_t(codeLength >> 8);
  std::memcpy(block.data() + kCalcSpecHeader, *byteCode, size_t(codeLength));
  Handle h = nullptr;
  PtrToHand(block.data(), &h, Size(block.size()));
  ASSERT_TRUE(DbBigPut(data.n, U(dataKey), h, Size(block.size())));
  DisposeHandle(h);
}

TEST_F(FieldChanges, ScriptStepsWithACalculationOfTheirOwnAreUses) {
  Handle text = nullptr, code = NewHandle(0);
  const std::string formula = "Amount * 2";
  PtrToHand(formula.data(), &text, Size(formula.size()));
  int16_t start = 0, end = 0;
  ErrorNumber error = 0;
  // Compiled once while the fixture's fields exist. The code can be reused after each reset
  // because Amount is added again under the same key.
  ASSERT_TRUE(CompileFormula(&file, text, code, U(Key(3)), &start, &end, &error, 7)) << error;
  struct Case {
    uint8_t code;
    // 0x4040 and 0x4000 differ only in bit 0x40, so that bit decides whether step 68 uses its
    // calculation. Step 39 has the bit set and is still no use.
    uint32_t options;
    int16_t result;
  } cases[] = {
      {68, 0x4040, kFieldUsedByScript},  // Set Field with a calculation
      {77, 0x4040, kFieldUsedByScript},
      {68, 0x4000, kFieldNotUsed},       // the calculation is not used
      {39, 0x4040, kFieldNotUsed},       // a step that keeps no calculation
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.options));
    // Removes the script of the previous case and all other fields, so that the new step is the
    // only possible user of Amount.
    fakes::ResetCatalog();
    fakes::AddField(&file, "Amount", Key(1), kFieldKindStored, kNumber);
    AddScriptStep(&file, Key(4), c.code, c.options, code);
    Str255 out;
    EXPECT_EQ(FindFieldUse(&file, U(Key(1)), kFieldKindStored, kNumber, kUseByScript, out), c.result);
    if (c.result == kFieldUsedByScript) {
      EXPECT_EQ(Bytes(out), Key(4));
      gReported.clear();
      gNames.clear();
      // The callback gets the name of the script, not that of the step, and the search below shows
      // that a script does not count as a use by a field.
      EXPECT_EQ(DeleteField(&file, U(Key(1)), RecordName), kFieldUsedByScriptError);
      EXPECT_EQ(gNames, std::vector<std::string>{"Invoice"});
    }
    EXPECT_EQ(FindFieldUse(&file, U(Key(1)), kFieldKindStored, kNumber, kUseByField, out), kFieldNotUsed);
  }
  DisposeHandle(text);
  DisposeHandle(code);
}

}  // namespace
