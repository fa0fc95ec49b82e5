// Access checks and validation over real local stores: every validation rule with its error
// number, strict and overridable, reverting through the callback, find requests that skip
// validation, typed dates, times and numbers rewritten, the record-level checks, and the
// access a field has for one use.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "catalog_paths.h"
#include "key_paths.h"
#include "password_prompt.h"
#include "password_records.h"
#include "stored_record_access.h"
#include "fake_record_neighbours.h"
#include "field_access.h"
#include "field_validation.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "value_list_fixture.h"

namespace {

using recordtest::FieldKey;
using recordtest::kDate;
using recordtest::kNumber;
using recordtest::kText;
using recordtest::kTime;
using recordtest::Records;
using recordtest::U;

// The answers the validation alert gives: the user overrides unless the field is strict; a
// field whose name asks for it is reverted.
std::vector<int16_t> gReported;
int gRevertField = -1;
// The answer goes back through error: 0 accepts the value, 1 reverts the field, and an unchanged
// code lets the error stand. The code is recorded first, so gReported shows what was asked, not
// what was answered.
void AnswerLikeTheAlert(const FieldRef* field, int16_t* error) {
  gReported.push_back(*error);
  if (field->fieldKey[2] == gRevertField) {
    *error = 1;
    return;
  }
  if (!(field->definition.validation & kValidateStrict)) *error = 0;
}

// Builds fields with a given rule in the real store and types values into them. Rules makes the
// field, Range, Formula and StoreValueList supply what its rule compares with, Commit leaves
// values in finished records, and Typed enters a value with validation on. SetUp resets the two
// globals, which would otherwise carry over between tests.
class Validation : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    fakes::ResetRecordNeighbours();
    gReported.clear();
    gRevertField = -1;
  }
  void MakeFieldLevel(int n) {
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(mainStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(n)), level.n);
  }
  // The definition is read back after Define so that only the validation bits change in it.
  // validationType is the type kValidateOfType tests against: field 25 is text but passes kNumber,
  // so "abc" fails with 502 and "42" is accepted.
  void Rules(int n, uint8_t type, uint16_t validation, uint8_t validationType = 2) {
    Define(n, kFieldKindStored, type);
    MakeFieldLevel(n);
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(n)), &d);
    d.validation = validation;
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(n)), &d));
    EntryOptions options{};
    options.validationType = validationType;
    options.serialIncrement = 1;
    // The list key is taken as it is at this moment, so StoreValueList must run before Rules makes
    // a field with kValidateMemberOfList.
    std::memcpy(options.valueListId, listKey_, sizeof options.valueListId);
    ASSERT_TRUE(PutFieldEntryOptions(&file, U(FieldKey(n)), &options));
  }
  // Stores a custom value list of these lines; fields made by Rules name it.
  void StoreValueList(const std::vector<std::string>& items) {
    std::string key = recordtest::StoreCustomValueList(&file, items);
    ASSERT_FALSE(key.empty());
    ASSERT_LT(key.size(), sizeof listKey_);
    std::memcpy(listKey_, key.data(), key.size());
  }
  unsigned char listKey_[6] = {};
  // Packs both bounds into 130 bytes: byte 0 holds the length of the rest, the lower bound has its
  // length at 1 and text from 2, the upper its length at 65 and text from 66. For "1" to "10" byte
  // 1 is 1 and byte 65 is 2. An empty bound has length 0 and sets no limit; a lower bound over 63
  // bytes would run into the upper one.
  void Range(int n, const std::string& lower, const std::string& upper) {
    std::string range(130, '\0');
    range[0] = char(129);
    range[1] = char(lower.size());
    std::memcpy(&range[2], lower.data(), lower.size());
    range[65] = char(upper.size());
    std::memcpy(&range[66], upper.data(), upper.size());
    ASSERT_TRUE(PutFieldValidation(&file, U(FieldKey(n)), U(range)));
  }
  void Formula(int n, const std::string& code) {
    Handle h = nullptr;
    PtrToHand(code.data(), &h, Size(code.size()));
    ASSERT_TRUE(PutFieldFormula(&file, U(FieldKey(n)), ValidationCalculationTextKey,
                                ValidationCalculationKey, nullptr, h));
    DisposeHandle(h);
  }
  // Enters text with validation, unlike Set, which stores "7" even in field 23, whose list holds
  // just A and B. Returns 0 when the value was accepted, 1 when the callback asked for a revert,
  // or the error that stands.
  int16_t Typed(RecordCursor* c, FieldRef ref, const std::string& text,
                FieldErrorCallback callback = AnswerLikeTheAlert) {
    Handle h = nullptr;
    PtrToHand(text.data(), &h, Size(text.size()));
    FieldValue v;
    InitFieldValue(nullptr, h, int32_t(text.size()), &v);
    int16_t result = SetFieldValue(c, &ref, &v, true, callback);
    DisposeFieldValue(&v);
    DisposeHandle(h);
    return result;
  }
  void Commit(int n, const std::string& value) {
    RecordCursor* c = NewRecordCursor();
    ASSERT_EQ(Set(c, Ref(n), value), 0);
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
};

// Field < 10, as byte code: the field, the number 10, "<".
std::string LessThanTen(int n) {
  // The operands come before the operator. The second part is given its length of 10 because it
  // holds zero bytes, at the first of which a string made from the bare literal would end.
  return std::string("\x07\x02\x01", 3) + char(n) + std::string("\x06\x40\x24\0\0\0\0\0\0\x15", 10);
}

TEST_F(Validation, EveryRuleGivesItsErrorAndStrictRulesCannotBeOverridden) {
  Rules(20, kNumber, kValidateInRange);
  Range(20, "1", "10");
  Rules(21, kText, kValidateUnique);
  Rules(22, kText, kValidateExisting);
  StoreValueList({"A", "B"});
  Rules(23, kText, kValidateMemberOfList);
  Rules(24, kNumber, kValidateByCalculation);
  Formula(24, LessThanTen(24));
  Rules(25, kText, kValidateOfType, kNumber);
  Rules(26, kNumber, kValidateInRange);
  Range(26, "5", "");  // no upper bound
  Rules(27, kNumber, kValidateInRange);
  Range(27, "", "5");  // no lower bound
  Commit(21, "taken");
  Commit(22, "there");
  struct Case {
    int field;
    const char* value;
    int16_t error;  // 0: accepted without a question
  };
  // The bounds belong to the range: 10 passes for 1 to 10, 11 does not. Each line of a value must
  // be in the list, so A\rB passes and A\rC fails because of C; "a" matches A without regard to
  // case. For field 24, 12 < 10 is false and gives 507.
  const Case cases[] = {
      {20, "11", 503},    {20, "2", 0},    {20, "10", 0},        {20, "0", 503},
      {26, "1000", 0},    {26, "4", 503},  {27, "-3", 0},        {27, "6", 503},
      {21, "taken", 504}, {21, "free", 0}, {22, "nowhere", 505}, {22, "there", 0},
      {23, "A\rB", 0},    {23, "a", 0},    {23, "A\rC", 506},    {23, "C", 506},
      {24, "12", 507},    {24, "3", 0},    {25, "abc", 502},     {25, "42", 0},
  };
  for (bool strict : {false, true}) {
    for (const Case& k : cases) {
      FieldDefinition d;
      ReadFieldDefinition(&file, U(FieldKey(k.field)), &d);
      d.validation =
          uint16_t(strict ? d.validation | kValidateStrict : d.validation & ~kValidateStrict);
      ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(k.field)), &d));
      RecordCursor* c = NewRecordCursor();
      ASSERT_EQ(Set(c, Ref(k.field), "7"), 0);
      gReported.clear();
      int16_t result = Typed(c, Ref(k.field), k.value);
      std::string what = std::to_string(k.field) + " " + k.value + (strict ? " strict" : "");
      // The callback is asked for a strict field too; strictness changes only its answer.
      EXPECT_EQ(gReported, k.error ? std::vector<int16_t>{k.error} : std::vector<int16_t>{})
          << what;
      // For 11 in field 20 the overridable pass returns 0 and keeps "11"; the strict pass returns
      // 503 and keeps "7".
      bool stands = strict && k.error != 0;
      EXPECT_EQ(result, stands ? k.error : 0) << what;
      // A failed check leaves the field as it was.
      EXPECT_EQ(Get(c, Ref(k.field)), stands ? "7" : k.value) << what;
      // What was accepted is not kept, so that the next pass meets the same records.
      ASSERT_EQ(Set(c, Ref(k.field), ""), 0);
      EndRecordEdit(c);
      CloseRecordCursor(&c);
    }
  }
  // Without a callback every error stands.
  RecordCursor* c = NewRecordCursor();
  EXPECT_EQ(Typed(c, Ref(20), "11", nullptr), 503);
  EXPECT_EQ(Get(c, Ref(20)), "");
  // A unique field accepts the value the current record already holds.
  CloseRecordCursor(&c);
  // Record 1 is the one Commit made with "taken". The unique rule has to leave out the current
  // record, or it would find that record's own value and give 504.
  ASSERT_TRUE(OpenCursorAtRecord(&file, 1, AllRecordsKey, false, &c));
  EXPECT_EQ(Typed(c, Ref(21), "taken", nullptr), 0);
  EndRecordEdit(c);
  CloseRecordCursor(&c);
}

TEST_F(Validation, AnAnswerOfOneRevertsTheFieldToItsValueBeforeTheSession) {
  Rules(20, kNumber, kValidateInRange);
  Range(20, "1", "10");
  Commit(20, "4");
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenCursorAtRecord(&file, 1, AllRecordsKey, false, &c));
  // The session begins while the field holds 4. A revert drops both the 5 set inside the session
  // and the refused 99, so the field reads 4, and the callback's 1 comes back as the result.
  ASSERT_EQ(BeginRecordEdit(c, true), 0);
  ASSERT_EQ(Set(c, Ref(20), "5"), 0);
  gRevertField = 20;
  EXPECT_EQ(Typed(c, Ref(20), "99"), 1);
  EXPECT_EQ(Get(c, Ref(20)), "4");
  EndRecordEdit(c);
  CloseRecordCursor(&c);
}

TEST_F(Validation, FindRequestsSkipValidationAndCheckTheirCriteria) {
  Rules(20, kNumber, kValidateInRange | kValidateStrict);
  Range(20, "1", "10");
  RecordCursor* r = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FindRequestItemsKey, true, &r));
  ASSERT_EQ(NewRecordOrRequest(r, false, false), 0);
  // 11 lies outside 1 to 10 and the field is strict, yet the request takes it and no error is
  // reported. A number criterion may also carry a comparison sign, as ">50" does.
  EXPECT_EQ(Typed(r, Ref(20), "11"), 0);
  EXPECT_EQ(Typed(r, Ref(20), ">50"), 0);
  EXPECT_EQ(Get(r, Ref(20)), ">50");
  EXPECT_TRUE(gReported.empty());
  // The type is still checked: the number field gives 502 and the date field 500, and the refused
  // text leaves the earlier criterion in place.
  EXPECT_EQ(Typed(r, Ref(20), "abc", nullptr), 502);
  EXPECT_EQ(Typed(r, Ref(3), "no date", nullptr), 500);
  EXPECT_EQ(Get(r, Ref(20)), ">50");
  CloseRecordCursor(&r);
}

TEST_F(Validation, TypedDatesTimesAndNumbersAreCheckedInTheFilesFormats) {
  RecordCursor* c = NewRecordCursor();
  EXPECT_EQ(Typed(c, Ref(3), "2/30/2026", nullptr), 500);
  EXPECT_EQ(Typed(c, Ref(4), "tea time", nullptr), 501);
  EXPECT_EQ(Typed(c, Ref(3), "12/27/2026", nullptr), 0);
  EXPECT_EQ(Get(c, Ref(3)), "12/27/2026");
  EXPECT_EQ(Typed(c, Ref(1), "not checked", nullptr), 0);  // plain text
  // Through the callback the user may keep a text that is not a date.
  EXPECT_EQ(Typed(c, Ref(3), "soon"), 0);
  EXPECT_EQ(gReported, std::vector<int16_t>{500});
  EXPECT_EQ(Get(c, Ref(3)), "soon");
  CloseRecordCursor(&c);
}

TEST_F(Validation, RecordLevelChecksNameTheFailingField) {
  Rules(20, kText, kValidateNotEmpty | kValidateStrict);
  Rules(24, kNumber, kValidateByCalculation | kValidateCalculationAtCommit | kValidateStrict);
  Formula(24, LessThanTen(24));
  {
    catalog::ScopedNumber checks;
    DbGetOrPutPtr(mainStore, RecordValidationFieldsKey, checks.n);
    DbPutKey(checks.n, U(FieldKey(20)));
    DbPutKey(checks.n, U(FieldKey(24)));
  }
  RecordCursor* c = NewRecordCursor();
  Str255 key;
  key[0] = 0;
  // The calculation is not tried on entry.
  EXPECT_EQ(Typed(c, Ref(24), "12"), 0);
  // Both fields fail here, 20 for being empty and 24 because 12 < 10 is false, and 20 is reported
  // first. Once it is filled, the same call gets as far as 24 and gives 507; with 3 there it
  // returns 0.
  EXPECT_EQ(CheckRecordValidation(c, key, AnswerLikeTheAlert), 509);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 3), FieldKey(20));
  ASSERT_EQ(Set(c, Ref(20), "here"), 0);
  EXPECT_EQ(CheckRecordValidation(c, key, AnswerLikeTheAlert), 507);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 3), FieldKey(24));
  ASSERT_EQ(Set(c, Ref(24), "3"), 0);
  EXPECT_EQ(CheckRecordValidation(c, key, AnswerLikeTheAlert), 0);
  EndRecordEdit(c);
  CloseRecordCursor(&c);
}

// ApplyFieldAccessRules leaves its result in the field reference: 1 is full access, 2 is read-only
// and 0 is none. The fields, the current layout and the user's group are set up first, since the
// rules draw on all three.
TEST_F(Validation, AccessIsNarrowedForEachUse) {
  Define(30, kFieldKindSummary, kNumber);
  Define(31, kFieldKindStoredCalculation, kNumber);
  Define(32, kFieldKindGlobal, recordtest::kContainer);
  Define(33, kFieldKindStored, kText);
  {
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(33)), &d);
    d.entryOptions |= kEntryProhibitModification;
    StoreFieldDefinition(&file, U(FieldKey(33)), &d);
  }
  RecordCursor* c = NewRecordCursor();
  RecordCursor* r = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, nullptr, FindRequestItemsKey, true, &r));
  const unsigned char layout[] = {2, 1, 'L'};
  const unsigned char other[] = {2, 1, 'M'};
  const unsigned char missing[] = {2, 1, 'N'};
  std::memcpy(file.currentLayoutKey, layout, 3);
  // The user's password is in group 1, for which layout M is read-only; layout N is missing.
  {
    const unsigned char item[] = {8, 1, 23, 1, 5, 1, 5, 1, 1};
    const unsigned char membership[] = {12, 1, 23, 1, 5, 1, 5, 1, 1, 1, 14, 1, 1};
    const unsigned char grant[] = {10, 1, 4, 1, 5, 1, 'M', 1, 14, 1, 1};
    TemporaryNumber level;
    PasswordRecord record;
    EncodePasswordRecord(U(std::string("\x04user", 5)), 0x0003, record, file.passwordKey);
    MakePathLevel(mainStore, item, level.n);
    ASSERT_TRUE(DbPutPrivilegeRecord(level.n, PrivilegeRecordsKey, record));
    // Both paths end in a two-byte component: the level is the path without it.
    const std::pair<const unsigned char*, const char*> puts[] = {{membership, ""}, {grant, "\x01\x02"}};
    // Splits each path into its parent level and its last component: for grant, length 10 becomes
    // 8 and the remaining bytes give the key {2, 1, 1} in that level. The values carry a length
    // byte, so the membership is empty and the grant is the single byte 2, read-only.
    for (auto [path, value] : puts) {
      unsigned char parent[256];
      std::memcpy(parent, path, path[0] + 1u);
      parent[0] = uint8_t(path[0] - 2);
      MakePathLevel(mainStore, parent, level.n);
      const unsigned char last[] = {2, path[path[0] - 1], path[path[0]]};
      ASSERT_TRUE(DbPut(level.n, last, reinterpret_cast<const unsigned char*>(value)));
    }
    std::memcpy(file.currentPassword + kPasswordTextOffset, "\x04user", 5);
    ASSERT_TRUE(AskAndCheckPassword(&file, file.currentPassword, kBrowseBit, false, true, false));
  }
  struct Case {
    const char* what;
    RecordCursor* cursor;
    int field;
    const unsigned char* layoutKey;
    uint32_t stateFlags;
    int layoutAccess;
    bool readOnlyFile;
    bool allowProhibited;
    uint8_t access;
  };
  // The same field can differ by cursor: calculation 31 is read-only on a record but takes
  // criteria on a request, even in a read-only file, and field 33 takes criteria though its
  // modification is prohibited.
  const Case cases[] = {
      {"stored field", c, 1, nullptr, 0, 1, false, false, 1},
      {"read-only file", c, 1, nullptr, 0, 1, true, false, 2},
      {"stored calculation on a record", c, 31, nullptr, 0, 1, false, false, 2},
      {"current layout hidden", c, 1, layout, kLayoutHidden, 1, false, false, 0},
      {"current layout read-only", c, 1, layout, kLayoutReadOnly, 1, false, false, 2},
      {"another layout without access", c, 1, missing, 0, 0, false, false, 0},
      {"another layout read-only", c, 1, other, 0, 2, false, false, 2},
      {"global text of a read-only file", c, 6, nullptr, 0, 1, true, false, 1},
      {"global container of a read-only file", c, 32, nullptr, 0, 1, true, false, 2},
      {"prohibited modification", c, 33, nullptr, 0, 1, false, false, 2},
      {"prohibited modification allowed", c, 33, nullptr, 0, 1, false, true, 1},
      {"criteria in a stored calculation", r, 31, nullptr, 0, 1, true, false, 1},
      {"criteria in a read-only field", r, 33, nullptr, 0, 1, false, false, 1},
      {"no criteria in a summary", r, 30, nullptr, 0, 1, false, false, 2},
      {"no criteria in a container", r, 5, nullptr, 0, 1, false, false, 2},
  };
  for (const Case& k : cases) {
    file.stateFlags = k.stateFlags;
    file.readOnly = k.readOnlyFile;
    // A new reference for each case, since the rules write into its definition and a narrowed
    // access would carry over.
    FieldRef ref = Ref(k.field);
    ApplyFieldAccessRules(k.cursor, &ref, &file, k.layoutKey, k.allowProhibited);
    EXPECT_EQ(ref.definition.access, k.access) << k.what;
  }
  file.readOnly = 0;
  CloseRecordCursor(&r);
  CloseRecordCursor(&c);
}

TEST_F(Validation, WhoMayModifyARecord) {
  const unsigned char id[] = {2, 1, 'R'};
  file.privilegeFlags = kMayEditRecords;
  EXPECT_TRUE(CanModifyRecord(&file, 0, id));
  file.readOnly = 1;
  EXPECT_FALSE(CanModifyRecord(&file, 0, id));
  file.readOnly = 0;
  file.privilegeFlags = kMayCreateRecords;
  EXPECT_FALSE(CanModifyRecord(&file, 0, id));
  // A record this user created in the window's session.
  unsigned char marker[256];
  // The marker is the record's id followed by the session key. It is put without a value, so its
  // presence is what counts.
  PStrConcat2(marker, id, SessionCreatedRecordsKey);
  DbPutKey(tempStore, marker);
  EXPECT_TRUE(CanModifyRecord(&file, 0, id));
  // A portal's empty new row, when the relationship creates related records.
  EXPECT_TRUE(CanModifyRecord(&file, kRelationshipCreatesRecords, NoRecordId));
  EXPECT_FALSE(CanModifyRecord(&file, 0, NoRecordId));
  // Without the create right the relationship's flag gives nothing.
  file.privilegeFlags = 0;
  EXPECT_FALSE(CanModifyRecord(&file, kRelationshipCreatesRecords, NoRecordId));
}

}  // namespace
