// Passwords, groups and access: the stored password record against records packed by
// Python's struct, lookups, the check value and its verification, layout and field access,
// the password prompt over the recorded dialogs, and Change Password.
#include <gtest/gtest.h>

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "access_dialogs.h"
#include "access_privileges.h"
#include "fake_transports.h"
#include "guest_access.h"
#include "guest_access_internal.h"
#include "key_paths.h"
#include "lock_table.h"
#include "password_items.h"
#include "password_prompt.h"
#include "password_records.h"
#include "record_file_fixture.h"
#include "run_time_random.h"
#include "scramble.h"
#include "serial_key.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "structure_catalog.h"

namespace {

using recordtest::FieldKey;
using recordtest::U;

// One password with all that decides its stored bytes. The seed makes the random part of the
// encoding repeatable, so the result can be compared byte for byte.
struct PackedCase {
  const char* password;
  uint16_t word;
  uint32_t key;
  uint32_t seed;
  const char* stored;  // hex of the L + 1 stored bytes
};
// Used in both directions: the encoder must produce these bytes, and a lookup must find the
// password in them.
const PackedCase kPackedCases[] = {
#include "password_fixtures.inc"
};

std::string Hex(const unsigned char* bytes, int n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// Takes the digits in pairs; an odd digit at the end is left out.
std::string Bytes(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

std::string P(const std::string& text) { return std::string(1, char(text.size())) + text; }

std::string Serial(uint64_t n) {
  unsigned char key[10];
  SerialKeyFromValue(n, key);
  return std::string(reinterpret_cast<char*>(key), key[0] + 1u);
}

// A key path: components joined.
std::string Join(std::initializer_list<std::string> keys) {
  // Each key loses its own length byte, while the components inside keep theirs. Kind(23) and
  // Kind(5), bytes 2 1 23 and 2 1 5, become 4 1 23 1 5. A path made this way can be joined again,
  // which the tests use to go below an item.
  std::string body;
  for (const std::string& k : keys) body += k.substr(1);
  return std::string(1, char(body.size())) + body;
}
// The length is passed to the string so that the two bytes are taken as they are: a key of length
// 2 holding one component of length 1, the byte k.
std::string Kind(int k) { return std::string("\x02\x01", 2) + char(k); }

TEST(PrivilegeWords, EachPrivilegeHasItsBit) {
  const struct {
    PrivilegeWord word;
    int bit;
  } kBits[] = {{kPrivilegeBrowse, 0},          {kPrivilegeEditRecords, 1},
               {kPrivilegePrint, 2},           {kPrivilegeDesignLayouts, 3},
               {kPrivilegeEntireFile, 4},      {kPrivilegeCreateRecords, 5},
               {kPrivilegeDeleteRecords, 6},   {kPrivilegeEditScripts, 7},
               {kPrivilegeOverrideWarnings, 8}, {kPrivilegeExport, 9},
               {kPrivilegeDefineValueLists, 10}, {kPrivilegeMenusEditingOnly, 11},
               {kPrivilegeMenusNone, 12}};
  PrivilegeWord all = 0;
  for (const auto& b : kBits) {
    EXPECT_EQ(b.word, PrivilegeWord(1u << b.bit));
    // Full access is bits 0 to 10, eleven ones, which is 0x07FF. The two menu bits, 11 and 12,
    // restrict the user and so stay out of it.
    if (b.bit <= 10) all |= b.word;
  }
  EXPECT_EQ(all, kFullAccess);
  EXPECT_EQ(kFullAccess, 0x07FF);
}

TEST(PrivilegeWords, TheFileRecordFlagsFollowTheWord) {
  FileRecord file{};
  SetCurrentPrivilegeWord(&file, 0x0663);
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0x0663);
  // privilegeFlags repeats only the low byte of the word: 0x63 of 0x0663.
  EXPECT_EQ(file.privilegeFlags, 0x63);
}

TEST(PasswordRecords, EncodingMatchesTheRecordsPackedByStruct) {
  for (const PackedCase& c : kPackedCases) {
    // Must come directly before the encoding, which draws on the random numbers; without the seed
    // the bytes would differ from run to run.
    RtSeedRandom(c.seed);
    PasswordRecord record;
    EncodePasswordRecord(U(P(c.password)), c.word, record, c.key);
    const int n = record[0] + 1;
    SwapPrivilegeWord(record);  // the stored order
    EXPECT_EQ(Hex(record, n), c.stored) << c.password;
  }
}

TEST(PasswordRecords, AFortyCharacterPasswordKeepsItsFirstThirtyOne) {
  PasswordRecord record;
  EncodePasswordRecord(U(P(std::string(40, 'x'))), kFullAccess, record, 77);
  // The length byte counts 36 fixed bytes and then the encoded text, here cut from 40 characters
  // to 31.
  EXPECT_EQ(record[0], 36 + 31);
  EXPECT_EQ(record[kPasswordTextOffset], 31);
  Str255 plain;
  UnscrambleString(record + kPasswordTextOffset, plain, 77);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(plain + 1), plain[0]), std::string(31, 'x'));
}

// A local file whose passwords class the tests fill in.
class Privileges : public recordtest::Records {
 public:
  // The serial number of the next password item. Tests count on the order: the first AddPassword
  // makes Item(1), and Item(nextItem - 1) is the one added last.
  uint64_t nextItem = 1;

  // The password key is set before anything is encoded with it. Storing the check value over no
  // passwords gives the tests a file that passes verification from the start.
  void SetUp() override {
    Records::SetUp();
    file.passwordKey = 0x5F3759DF;
    SetCurrentPrivilegeWord(&file, kFullAccess);
    ASSERT_TRUE(StorePrivilegeRecordsCheckValue(mainStore));
  }

  // Puts value under the path (made when missing).
  void Put(const std::string& path, const std::string& value) {
    TemporaryNumber level;
    unsigned char last[256];
    int count = KeyComponentCount(U(path));
    // A path of several components names a level by all but the last, which becomes the key in it.
    // For 23, 14, 5, serial the name of a group is put at the serial below 23, 14, 5.
    if (count > 1) {
      // Every component but the last names the level.
      std::string head(1, 0);
      int offset = 1;
      for (int i = 0; i < count - 1; ++i) {
        head += path.substr(size_t(offset), size_t(uint8_t(path[size_t(offset)])) + 1);
        offset += uint8_t(path[size_t(offset)]) + 1;
      }
      // The length byte was only held open at first and can be filled in now that the head is
      // complete.
      head[0] = char(head.size() - 1);
      MakePathLevel(mainStore, U(head), level.n);
    } else {
      // With one component there is no level above, so the value goes into the store itself.
      DbCopyPtr(mainStore, level.n);
    }
    KeyComponent(U(path), count - 1, last);
    ASSERT_TRUE(DbPut(level.n, last, U(P(value)) )) << Hex(U(path), path.size());
  }
  void PutMarker(const std::string& path) { Put(path, ""); }
  // Does nothing when the level above is missing. Tests also pass whole items and the class
  // itself, and count on what lies below going with them.
  void Remove(const std::string& path) {
    TemporaryNumber level;
    unsigned char last[256];
    if (KeyComponentCount(U(path)) == 1)
      DbDelete(mainStore, U(path));
    else if (FindPathParent(mainStore, U(path), level.n, last))
      DbDelete(level.n, last);
  }

  std::string Item(uint64_t n) { return Join({Kind(23), Kind(5), Kind(5), Serial(n)}); }

  // A password item with the record encoded as the program writes it; its key.
  std::string AddPassword(const std::string& text, PrivilegeWord word,
                          std::initializer_list<int> groups = {}) {
    // Writes the record straight into the store and leaves the check value as it was. A test that
    // logs in or verifies afterwards calls Seal first; one damage case relies on its not being
    // done here.
    const std::string item = Item(nextItem++);
    PasswordRecord record;
    EncodePasswordRecord(U(P(text)), word, record, file.passwordKey);
    TemporaryNumber level;
    MakePathLevel(mainStore, U(item), level.n);
    EXPECT_TRUE(DbPutPrivilegeRecord(level.n, PrivilegeRecordsKey, record));
    // Membership is a key below the password item: kind 14, then the serial of the group, with an
    // empty value.
    for (int g : groups) PutMarker(Join({item, Kind(14), Serial(uint64_t(g))}));
    return item;
  }
  // Stores the name alone. No password joins the group and no field or layout grants it, unlike
  // with the program's own AddGroup, which the later tests call as ::AddGroup.
  void AddGroup(int g, const std::string& name) {
    Put(Join({Kind(23), Kind(14), Kind(5), Serial(uint64_t(g))}), name);
  }
  std::string Layout(int n) { return Join({Kind(4), Kind(5), Serial(uint64_t(n))}); }
  std::string Field(int n) { return Join({Kind(3), Kind(5), FieldKey(n)}); }
  // Group access below an item: "" for plain access, else one byte.
  void Grant(const std::string& item, int g, const std::string& value) {
    // The byte 1 is access and 2 is read-only. The first grant creates the item's group level, and
    // from then on the item is closed to users whose groups are not named there.
    Put(Join({item, Kind(14), Serial(uint64_t(g))}), value);
  }
  void MakeItem(const std::string& item) {
    TemporaryNumber level;
    MakePathLevel(mainStore, U(item), level.n);
  }
  int16_t LayoutAccess(int n) {
    const std::string key = Serial(uint64_t(n));
    return GetLayoutAccess(&file, U(key));
  }
  void Seal() { ASSERT_TRUE(StorePrivilegeRecordsCheckValue(mainStore)); }

  // The user of the file gives text: currentPassword set as AskAndCheckPassword leaves it.
  bool LogIn(const std::string& text) {
    // Cleared first so that nothing encoded for the previous user stays behind the new text. The
    // check then runs without interaction, so a wrong password is a plain false and no dialog.
    std::memset(file.currentPassword, 0, sizeof file.currentPassword);
    std::memcpy(file.currentPassword + kPasswordTextOffset, P(text).data(), text.size() + 1);
    return AskAndCheckPassword(&file, file.currentPassword, kBrowseBit, false, true, false);
  }
  // Counts how often dialog 10000 was made since the log was last cleared, so tests clear the log
  // before the step they want to measure.
  int Alerts808() {
    int n = 0;
    for (const std::string& line : fakes::Log()) n += line.rfind("GetNewDialog 10000", 0) == 0;
    return n;
  }
};

TEST_F(Privileges, TheStructPackedRecordsAreFoundInAnyLetterCase) {
  for (const PackedCase& c : kPackedCases) {
    file.passwordKey = c.key;
    // Each case has its own password key, and records encoded under the former one could not be
    // read, so the class is built anew.
    Remove(Kind(23));
    const std::string item = Item(1);
    MakeItem(item);
    // The fixture text includes the length byte, and Put adds one itself; hence the substr.
    Put(Join({item, Kind(1)}), Bytes(c.stored).substr(1));
    // What was stored holds at most 31 characters, so the typed text is cut likewise before it is
    // searched for.
    const std::string typed = std::string(c.password).substr(0, 31);
    std::string upper = typed, lower = typed;
    for (char& ch : upper) ch = char(std::toupper(uint8_t(ch)));
    for (char& ch : lower) ch = char(std::tolower(uint8_t(ch)));
    // The lookup must succeed for both forms although the stored text, checked below, still has
    // the letters as first typed.
    for (const std::string& variant : {upper, lower}) {
      PasswordRecord record{};
      std::memcpy(record + kPasswordTextOffset, P(variant).data(), variant.size() + 1);
      TemporaryNumber passwords;
      ASSERT_TRUE(FindPathLevel(mainStore, PasswordItemsPath(), passwords.n));
      unsigned char key[256];
      ASSERT_TRUE(FindPasswordRecord(&file, passwords.n, key, record)) << variant;
      EXPECT_EQ(RecordPrivilegeWord(record), c.word);
      // The stored text keeps the letters as typed.
      TemporaryNumber level;
      ASSERT_TRUE(FindPathLevel(mainStore, U(item), level.n));
      PasswordRecord stored;
      ASSERT_TRUE(DbGetPrivilegeRecord(level.n, PrivilegeRecordsKey, stored));
      Str255 plain;
      UnscrambleString(stored + kPasswordTextOffset, plain, c.key);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(plain + 1), plain[0]), typed);
    }
  }
}

TEST_F(Privileges, ARecordWithoutSaltIsFoundAndAddsNothingToTheCheckValue) {
  // Byte 36 equal to the password length: the record was written without a salt.
  const std::string item = Item(1);
  MakeItem(item);
  unsigned char seedValue[kCheckValueSize];
  {
    TemporaryNumber passwords;
    ASSERT_TRUE(FindPathLevel(mainStore, PasswordItemsPath(), passwords.n));
    // Taken while the item is still without a record, this gives the bare starting value. Its
    // bytes 2 to 5, high byte first, are the number the later sums begin with.
    PrivilegeRecordsCheckValue(passwords.n, seedValue);  // an item without its record adds nothing
  }
  const uint32_t seed = uint32_t(seedValue[2]) << 24 | seedValue[3] << 16 | seedValue[4] << 8 | seedValue[5];
  Str255 text, upper;
  std::memcpy(text, "\x04" "ab12", 5);
  // The record is built by hand: the length byte, 36 fixed bytes and four characters. The text as
  // typed is scrambled at byte 4, and its upper-case form without its length byte goes to byte 37,
  // where the search compares it.
  std::string record(37 + 4, '\0');
  record[0] = char(36 + 4);
  ScrambleString(text, reinterpret_cast<unsigned char*>(&record[4]), file.passwordKey);
  std::memcpy(upper, "\x04" "AB12", 5);
  Str255 encoded;
  ScrambleString(upper, encoded, file.passwordKey);
  record[36] = 4;
  std::memcpy(&record[37], encoded + 1, 4);
  record[2] = 0x00;
  record[3] = 0x05;  // browse and print, big-endian
  Put(Join({item, Kind(1)}), record.substr(1));
  Seal();
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  EXPECT_TRUE(LogIn("AB12"));
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0x0005);
  // Same bytes, one more salted record: the check value moves by more than the words.
  unsigned char before[kCheckValueSize], after[kCheckValueSize];
  TemporaryNumber passwords;
  ASSERT_TRUE(FindPathLevel(mainStore, PasswordItemsPath(), passwords.n));
  PrivilegeRecordsCheckValue(passwords.n, before);
  // Only byte 36 changes, from the text's length 4 to 9, which turns the same record into a salted
  // one.
  record[36] = 9;  // now a salt that differs from the length
  Put(Join({item, Kind(1)}), record.substr(1));
  PrivilegeRecordsCheckValue(passwords.n, after);
  uint32_t b = uint32_t(before[2]) << 24 | before[3] << 16 | before[4] << 8 | before[5];
  uint32_t a = uint32_t(after[2]) << 24 | after[3] << 16 | after[4] << 8 | after[5];
  // Byte 36 is the top byte of the word at 36..39; the salted record adds one to the seed
  // before its words are mixed in.
  const uint32_t words = b ^ seed;
  // The starting value goes up by one for the salted record. Its words differ only in the top
  // byte, by 4 ^ 9 = 13, which is mixed in here as 0x0D000000.
  EXPECT_EQ(a, (seed + 1) ^ words ^ (uint32_t(4 ^ 9) << 24));
}

TEST_F(Privileges, ChangingAnyByteOfAnyRecordFailsVerification) {
  AddPassword("Owner", kFullAccess);
  AddPassword("clerk", 0x0023);
  Seal();
  ASSERT_TRUE(VerifyPrivilegeRecords(mainStore));
  EXPECT_EQ(Alerts808(), 0);
  for (uint64_t n : {1, 2}) {
    TemporaryNumber level;
    ASSERT_TRUE(FindPathLevel(mainStore, U(Item(n)), level.n));
    Str255 original;
    ASSERT_TRUE(DbGet(level.n, PrivilegeRecordsKey, original));
    // Index 0 is the length byte, so the first round stores a value one byte shorter; the others
    // flip a single bit in one byte.
    for (int i = 0; i <= original[0]; ++i) {
      Str255 damaged;
      std::memcpy(damaged, original, sizeof damaged);
      if (i == 0) {
        damaged[0] = uint8_t(damaged[0] - 1);  // a shorter value
      } else {
        damaged[i] ^= 0x01;
      }
      ASSERT_TRUE(DbPut(level.n, PrivilegeRecordsKey, damaged));
      fakes::Log().clear();
      EXPECT_FALSE(VerifyPrivilegeRecords(mainStore)) << "item " << n << " byte " << i;
      EXPECT_EQ(Alerts808(), 1);
      // Put back before the next round, so that a failure is always due to one damaged byte. The
      // last check proves that the restoring worked.
      ASSERT_TRUE(DbPut(level.n, PrivilegeRecordsKey, original));
    }
  }
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
}

TEST_F(Privileges, AnyOtherDamageOfTheClassFailsVerification) {
  AddPassword("Owner", kFullAccess);
  AddGroup(1, "Sales");
  Seal();
  ASSERT_TRUE(VerifyPrivilegeRecords(mainStore));
  const struct {
    const char* what;
    // A case undoes its own damage, because they run one after another on the same store and each
    // repair must verify again.
    std::function<void(Privileges*)> damage, repair;
  } kCases[] = {
      {"a stranger record in the class", [](Privileges* t) { t->Put(Join({Kind(23), Kind(7)}), "x"); },
       [](Privileges* t) { t->Remove(Join({Kind(23), Kind(7)})); }},
      {"a record before the passwords", [](Privileges* t) { t->Put(Join({Kind(23), Kind(3)}), ""); },
       [](Privileges* t) { t->Remove(Join({Kind(23), Kind(3)})); }},
      {"the check value missing", [](Privileges* t) { t->Remove(Join({Kind(23), Kind(5), Kind(2)})); },
       [](Privileges* t) { t->Seal(); }},
      {"a password added behind its back",
       [](Privileges* t) { t->AddPassword("intruder", kFullAccess); },
       [](Privileges* t) { t->Remove(t->Item(t->nextItem - 1)); }},
      {"the class missing", [](Privileges* t) { t->Remove(Kind(23)); },
       [](Privileges* t) {
         // Sealing makes the class again, now without passwords. The group comes back after the
         // seal and the file still verifies, so groups have no part in the check value. As the
         // Owner password is gone for good, this case has to be the last.
         t->Seal();
         t->AddGroup(1, "Sales");
       }},
  };
  for (const auto& c : kCases) {
    c.damage(this);
    // Cleared after the damage, so that the one alert counted is from the verification.
    fakes::Log().clear();
    EXPECT_FALSE(VerifyPrivilegeRecords(mainStore)) << c.what;
    EXPECT_EQ(Alerts808(), 1) << c.what;
    c.repair(this);
    EXPECT_TRUE(VerifyPrivilegeRecords(mainStore)) << c.what;
  }
}

TEST_F(Privileges, ANewFileVerifiesAndGrantsEverything) {
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  std::memset(file.currentPassword, 0, sizeof file.currentPassword);
  // Without any password record even the entire-file privilege is given without a dialog. The
  // length 36 below is that of a record with an empty text: the fixed part and nothing more.
  EXPECT_TRUE(AskAndCheckPassword(&file, file.currentPassword, kEntireFileBit, false, false, false));
  EXPECT_EQ(CurrentPrivilegeWord(&file), kFullAccess);
  EXPECT_EQ(file.currentPassword[0], 36);
}

TEST_F(Privileges, PasswordCodeInUseIgnoresCaseAndTheItemItself) {
  const std::string first = AddPassword("Alpha", 0x0001);
  AddPassword("beta", 0x0003);
  TemporaryNumber passwords;
  ASSERT_TRUE(FindPathLevel(mainStore, PasswordItemsPath(), passwords.n));
  PasswordRecord probe{};
  std::memcpy(probe + kPasswordTextOffset, "\x04" "BETA", 5);
  unsigned char firstKey[256];
  // The last component of the item's path is its key in the passwords level, by which the item
  // itself is left out of the comparison.
  KeyComponent(U(first), KeyComponentCount(U(first)) - 1, firstKey);
  // "BETA" belongs to the other item and counts as in use. "alpha" is the item's own text in other
  // letters and does not, and neither does "gamma", which nobody has.
  EXPECT_TRUE(PasswordCodeInUse(&file, passwords.n, firstKey, probe));
  std::memcpy(probe + kPasswordTextOffset, "\x05" "alpha", 6);
  EXPECT_FALSE(PasswordCodeInUse(&file, passwords.n, firstKey, probe));
  std::memcpy(probe + kPasswordTextOffset, "\x05" "gamma", 6);
  EXPECT_FALSE(PasswordCodeInUse(&file, passwords.n, firstKey, probe));
}

// Groups 1 and 2 (in key order); the user "both" in both, "one" in group 1, "none" in none.
class Access : public Privileges {
 protected:
  // The items are numbered in this order: Owner 1, both 2, one 3, none 4. Fields and layouts start
  // without a group level and are open to all until a test grants something on them.
  void SetUp() override {
    Privileges::SetUp();
    AddGroup(1, "First");
    AddGroup(2, "Second");
    AddPassword("Owner", kFullAccess);
    AddPassword("both", 0x0063, {1, 2});
    AddPassword("one", 0x0063, {1});
    AddPassword("none", 0x0063);
    // A key with an empty component gives "none" a group level that names no group. This is a
    // different case from a password without any such level, which a later test adds as "loner".
    PutMarker(Join({Item(nextItem - 1), Kind(14), std::string("\x01\x00", 2)}));
    for (int f = 1; f <= 8; ++f) MakeItem(Field(f));
    for (int l = 1; l <= 6; ++l) MakeItem(Layout(l));
    Seal();
  }
  // Reads the access noted in the field's definition. It fits the present user only after
  // ApplyFieldAccess has run for that login.
  uint8_t FieldState(int n) {
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(n)), &d);
    return d.access;
  }
};

TEST_F(Access, LayoutsTakeTheLastMatchingGroupUnlessOneGrantsPlainly) {
  Grant(Layout(1), 1, "\x02");  // read-only, then access: access
  Grant(Layout(1), 2, "\x01");
  Grant(Layout(2), 1, "\x01");  // access, then read-only: read-only
  Grant(Layout(2), 2, "\x02");
  Grant(Layout(3), 1, "");      // plain access stops the walk
  Grant(Layout(3), 2, "\x02");
  Grant(Layout(4), 2, "\x01");  // only the second group
  PutMarker(Join({Layout(5), Kind(14), std::string("\x01\x00", 2)}));  // grants nobody
  // Layout 6 has no (14) level: open to all.
  const struct {
    const char* user;
    // Entry l - 1 is for layout l: 0 is no access, 1 access, 2 read-only. On layout 1 "both" meets
    // 2, then 1, and ends with 1, while "one" matches only the first group and stays at 2.
    int16_t expected[6];
  } kCases[] = {
      {"both", {1, 2, 1, 1, 0, 1}},
      {"one", {2, 1, 1, 0, 0, 1}},
      {"none", {0, 0, 0, 0, 0, 1}},
      {"owner", {1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(LogIn(c.user)) << c.user;
    for (int l = 1; l <= 6; ++l) EXPECT_EQ(LayoutAccess(l), c.expected[l - 1]) << c.user << " layout " << l;
  }
  ASSERT_TRUE(LogIn("one"));
  // An empty key means that no layout is asked for, which is allowed; a key that leads to no
  // layout is refused.
  EXPECT_EQ(GetLayoutAccess(&file, U(std::string(1, '\0'))), 1);  // no layout
  EXPECT_EQ(LayoutAccess(99), 0);                                  // a missing layout
}

TEST_F(Access, FieldsTakeAnyGroupThatGrants) {
  Grant(Field(1), 1, "\x02");
  Grant(Field(1), 2, "\x01");
  Grant(Field(2), 1, "\x01");
  Grant(Field(2), 2, "\x02");
  Grant(Field(3), 1, "\x02");
  Grant(Field(4), 2, "");
  PutMarker(Join({Field(5), Kind(14), std::string("\x01\x00", 2)}));
  const struct {
    const char* user;
    // Order does not matter for fields. Field 2 grants 1, then 2, and "both" gets 1, where a
    // layout with the same grants gives 2. Read-only remains only when no matching group gives
    // more, as on field 3.
    uint8_t expected[6];  // fields 1 to 6; 6 has no (14) level
  } kCases[] = {
      {"both", {1, 1, 2, 1, 0, 1}},
      {"one", {2, 1, 2, 0, 0, 1}},
      {"none", {0, 0, 0, 0, 0, 1}},
      {"owner", {1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(LogIn(c.user)) << c.user;
    // Has to follow each login, since it writes the user's access into the field definitions that
    // are read below.
    ASSERT_EQ(ApplyFieldAccess(&file), 0) << c.user;
    for (int f = 1; f <= 6; ++f) {
      EXPECT_EQ(FieldState(f), c.expected[f - 1]) << c.user << " field " << f;
      const uint8_t accessible = FieldAccessible(&file, U(FieldKey(f)));
      // "one" begins with the same letter as "owner", so the second letter is looked at as well.
      EXPECT_EQ(accessible, c.user[0] == 'o' && c.user[1] == 'w' ? 1 : c.expected[f - 1]);
    }
  }
}

// The host works out a guest's access on its own records, as the guest's own open would:
// the same grants, the same fields and layouts hidden or read-only.
TEST_F(Access, TheHostWithholdsWhatTheUsersOwnOpenWould) {
  AddPassword("loner", 0x0063);  // no (14) level at all: every field, no guarded layout
  Seal();
  Grant(Field(1), 1, "\x02");
  Grant(Field(1), 2, "\x01");
  Grant(Field(2), 1, "\x01");
  Grant(Field(2), 2, "\x02");
  Grant(Field(3), 1, "\x02");
  Grant(Field(4), 2, "");
  PutMarker(Join({Field(5), Kind(14), std::string("\x01\x00", 2)}));
  Grant(Layout(1), 1, "\x02");
  Grant(Layout(1), 2, "\x01");
  Grant(Layout(2), 1, "\x01");
  Grant(Layout(2), 2, "\x02");
  Grant(Layout(3), 1, "");
  Grant(Layout(3), 2, "\x02");
  Grant(Layout(4), 2, "\x01");
  PutMarker(Join({Layout(5), Kind(14), std::string("\x01\x00", 2)}));
  for (const char* user : {"both", "one", "none", "loner", "Owner"}) {
    PrivilegeWord word = 0;
    EngineKey itemKey;
    ASSERT_TRUE(CheckGuestPasswordItem(&file, U(P(user)), &word, itemKey)) << user;
    // Worked out from the item key and the word before the same user logs in locally; the two
    // results are then compared field by field and layout by layout.
    GuestAccess* access = WorkOutGuestAccess(&file, itemKey, word);
    ASSERT_TRUE(LogIn(user)) << user;
    ASSERT_EQ(ApplyFieldAccess(&file), 0) << user;
    if (user[0] == 'O') {
      EXPECT_EQ(access, nullptr);  // the entire file: nothing withheld, nothing followed
      continue;
    }
    ASSERT_NE(access, nullptr) << user;
    for (int f = 1; f <= 8; ++f) {
      const std::string key = FieldKey(f);
      // The lists hold just the exceptions: state 0 must be among the hidden, state 2 among the
      // read-only, and state 1 in neither. Fields 7 and 8 have no grants and must not be listed.
      EXPECT_EQ(guestaccess::Listed(access->hiddenFields, U(key)), FieldState(f) == 0)
          << user << " field " << f;
      EXPECT_EQ(guestaccess::Listed(access->readOnlyFields, U(key)), FieldState(f) == 2)
          << user << " field " << f;
    }
    for (int l = 1; l <= 6; ++l) {
      const std::string key = Serial(uint64_t(l));
      EXPECT_EQ(guestaccess::Listed(access->hiddenLayouts, U(key)), LayoutAccess(l) == 0)
          << user << " layout " << l;
      EXPECT_EQ(guestaccess::Listed(access->readOnlyLayouts, U(key)), LayoutAccess(l) == 2)
          << user << " layout " << l;
    }
    LockContext context{};
    // The result is handed to a lock context, as ForgetGuestAccess takes it from there; the field
    // must be null afterwards.
    context.access = access;
    ForgetGuestAccess(&context);
    EXPECT_EQ(context.access, nullptr);
  }
  // A wrong password finds no item.
  PrivilegeWord word = 0;
  EngineKey itemKey;
  EXPECT_FALSE(CheckGuestPasswordItem(&file, U(P("nobody")), &word, itemKey));
  // A failed check leaves the word at 0, so no privilege remains from an unknown password.
  EXPECT_EQ(word, 0);
}

TEST_F(Access, AFieldTheUserMayNotSeeCannotBeWrittenOrRead) {
  Grant(Field(1), 2, "\x01");  // only the second group sees field 1
  Grant(Field(2), 1, "\x02");  // read-only for the first
  ASSERT_TRUE(LogIn("one"));
  ASSERT_EQ(ApplyFieldAccess(&file), 0);
  RecordCursor* c = NewRecordCursor();
  EXPECT_NE(Set(c, Ref(1), "hidden"), 0);
  EXPECT_NE(Set(c, Ref(2), "read only"), 0);
  // Field 7 has no grants and shows that the refusals above come from the access and not from the
  // cursor.
  EXPECT_EQ(Set(c, Ref(7), "seen"), 0);
  int16_t error = 0;
  // Reading a hidden field gives an empty text together with error 202, not the stored value.
  EXPECT_EQ(Get(c, Ref(1), &error), "");
  EXPECT_EQ(error, 202);
  CloseRecordCursor(&c);
}

TEST_F(Access, AWithdrawnPasswordIsNoticed) {
  ASSERT_TRUE(LogIn("one"));
  Remove(Item(3));  // the item of "one"
  // Gives layout 1 a group level, because a layout without one is open to all and would not show
  // that the password is gone.
  Grant(Layout(1), 1, "");
  // Cleared before each of the two calls, so each must ask for the closing by itself.
  file.pendingWork = 0;
  EXPECT_EQ(ApplyFieldAccess(&file), kCurrentPasswordGone);
  EXPECT_TRUE(file.pendingWork & kPendingCloseRequested);
  file.pendingWork = 0;
  EXPECT_EQ(LayoutAccess(1), 0);
  EXPECT_TRUE(file.pendingWork & kPendingCloseRequested);
}

// A guest's settings store is its window's own; the host never serves it the passwords class.
TEST_F(Access, AGuestLooksUpNoPasswordEntryOfItsOwn) {
  ASSERT_TRUE(LogIn("one"));
  // Both grants go to the second group, to which "one" does not belong. A lookup in the file's own
  // records would deny them, as the end of the test shows, so access here means that none was
  // made.
  Grant(Field(2), 2, "");
  Grant(Layout(1), 2, "");
  // With its settings in another store than the main file, the file looks like one opened as a
  // guest.
  file.settingsStore = file.userStateStore = file.settingsWriteStore = tempStore;
  file.pendingWork = 0;
  EXPECT_EQ(ApplyFieldAccess(&file), 0);
  EXPECT_EQ(LayoutAccess(1), kGroupAccess);
  EXPECT_FALSE(file.pendingWork & kPendingCloseRequested);
  EXPECT_FALSE(DbExists(tempStore, PasswordsClassKey));  // nothing copied from the host
  file.settingsStore = file.userStateStore = file.settingsWriteStore = mainStore;
  // The same user opening the file here is denied both.
  EXPECT_EQ(ApplyFieldAccess(&file), 0);
  EXPECT_EQ(FieldState(2), 0);
  EXPECT_EQ(LayoutAccess(1), 0);
}

TEST_F(Access, TheDocumentOptionWithdrawsDesignRights) {
  ASSERT_TRUE(LogIn("owner"));
  file.documentOptions = 0x40;
  EXPECT_EQ(ApplyFieldAccess(&file), 0);
  // 0x0098 is bits 3, 4 and 7: designing layouts, the entire file and editing scripts. The other
  // privileges of the owner stay.
  EXPECT_EQ(CurrentPrivilegeWord(&file), kFullAccess & ~0x0098);
}

TEST_F(Access, ApplyingAccessLeavesTheFileVerifiable) {
  ASSERT_TRUE(LogIn("both"));
  ASSERT_EQ(ApplyFieldAccess(&file), 0);
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  EXPECT_TRUE(LogIn("Owner"));
}

TEST_F(Access, NewItemsAreGrantedToEveryGroup) {
  const std::string layout = Layout(40);
  MakeItem(layout);
  TemporaryNumber level;
  ASSERT_TRUE(FindPathLevel(mainStore, U(layout), level.n));
  // Gives the new layout one entry for each group, with an empty value for plain access, so that
  // guarding by groups does not shut it off from their members.
  GrantGroupsToNewItem(mainStore, level.n);
  TemporaryNumber grants;
  ASSERT_TRUE(FindPathLevel(mainStore, U(Join({layout, Kind(14)})), grants.n));
  std::vector<std::string> keys;
  unsigned char key[256];
  Str255 value;
  DbRewind(grants.n);
  while (DbNext(grants.n, key, value)) {
    keys.push_back(std::string(reinterpret_cast<char*>(key), key[0] + 1u));
    EXPECT_EQ(value[0], 0);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{Serial(1), Serial(2)}));
  ASSERT_TRUE(LogIn("one"));
  EXPECT_EQ(LayoutAccess(40), 1);
  // A second grant changes nothing; a file without groups gives no level.
  GrantGroupsToNewItem(mainStore, level.n);
  Remove(Join({Kind(23), Kind(14)}));
  const std::string other = Layout(41);
  MakeItem(other);
  ASSERT_TRUE(FindPathLevel(mainStore, U(other), level.n));
  GrantGroupsToNewItem(mainStore, level.n);
  // With no groups there must be no group level either: even an empty one would close the layout
  // to users without the entire file.
  EXPECT_FALSE(DbExists(level.n, GroupsClassKey));
}

// --- the prompt, over the recorded dialogs --------------------------------------------

struct Step {
  int16_t dialog;   // the dialog expected when ModalDialog runs
  int16_t item;     // what the user chooses there
  std::string typed;  // the password item's text at that moment
};

class Prompt : public Privileges {
 protected:
  // The dialogs that really ran, in order, for comparison with the script. A script step that
  // never ran is noticed only through this list, since the hook sees just the dialogs that come
  // up.
  std::vector<int16_t> shown;
  size_t steps = 0;

  // The dialog in front: those made and not yet disposed of, by the log.
  int16_t CurrentTemplate() {
    std::vector<int16_t> open;
    for (const std::string& line : fakes::Log()) {
      // The number starts after the 13 characters of "GetNewDialog ". Dialogs are taken to close
      // in the reverse order of opening, so the last one left is in front.
      if (line.rfind("GetNewDialog ", 0) == 0) open.push_back(int16_t(std::atoi(line.c_str() + 13)));
      if (line == "DisposeDialog" && !open.empty()) open.pop_back();
    }
    return open.empty() ? 0 : open.back();
  }
  // Runs the script of steps; every ModalDialog must be one of them.
  void Script(const std::vector<Step>& script) {
    shown.clear();
    steps = 0;
    fakes::ModalItems().clear();
    for (const Step& s : script) fakes::ModalItems().push_back(s.item);
    // The hook outlives this call and keeps its own copy of the script, as the argument is often a
    // temporary. It runs for each ModalDialog, before the queued item is answered.
    fakes::ModalDialogHook() = [this, script](int16_t) {
      const int16_t id = CurrentTemplate();
      shown.push_back(id);
      if (steps >= script.size()) {
        ADD_FAILURE() << "an unscripted dialog " << id;
        // No answer is left for such a dialog, so the run ends here instead of going on with a
        // dialog nobody closes.
        std::abort();
      }
      EXPECT_EQ(id, script[steps].dialog) << "step " << steps;
      // Item 3 is the password field; its text has to be in place before the chosen item is
      // handled.
      fakes::ItemTexts()[3] = script[steps].typed;
      ++steps;
    };
  }
  bool Ask(const std::string& given, int bit, bool interactive) {
    std::memset(file.currentPassword, 0, sizeof file.currentPassword);
    std::memcpy(file.currentPassword + kPasswordTextOffset, P(given).data(), given.size() + 1);
    // Whether a password was handed in is told apart from an empty one by the given text, so ""
    // stands for a user who has offered nothing yet.
    return AskAndCheckPassword(&file, file.currentPassword, bit, true, !given.empty(), interactive);
  }
  bool Logged(const std::string& line) {
    for (const std::string& l : fakes::Log())
      if (l == line) return true;
    return false;
  }
};

TEST_F(Prompt, ABlankPasswordWithTheEntireFileOpensWithoutADialog) {
  AddPassword("", kFullAccess);
  AddPassword("clerk", 0x0001);
  Seal();
  // An empty script is a check in itself, because any dialog would end the run.
  Script({});
  EXPECT_TRUE(Ask("", kBrowseBit, true));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(CurrentPrivilegeWord(&file), kFullAccess);
}

TEST_F(Prompt, ABlankBrowsePasswordShowsTheHintAndAnEnabledOk) {
  AddPassword("", 0x0001);
  AddPassword("Owner", kFullAccess);
  Seal();
  Script({{kPasswordDialog, 1, ""}});
  EXPECT_TRUE(Ask("", kBrowseBit, true));
  EXPECT_EQ(shown, std::vector<int16_t>{kPasswordDialog});
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0x0001);
  EXPECT_TRUE(Logged("EnableDItem 1 1"));
  // The hint is item 4 and would be blanked by this line; it stays because a blank password
  // exists, and for the same reason OK is enabled on an empty text.
  EXPECT_FALSE(Logged("SetIText 4 "));
  EXPECT_TRUE(Logged("SetPasswordItem 3 31"));
}

TEST_F(Prompt, WithoutABlankPasswordTheHintGoesAndOkWaitsForText) {
  AddPassword("Owner", kFullAccess);
  Seal();
  // OK cannot be chosen on an empty text: the dialog stays until something is typed.
  Script({{kPasswordDialog, 1, ""}, {kPasswordDialog, 3, "owner"}, {kPasswordDialog, 1, "owner"}});
  EXPECT_TRUE(Ask("", kBrowseBit, true));
  EXPECT_TRUE(Logged("SetIText 4 "));
  EXPECT_TRUE(Logged("EnableDItem 1 0"));
  // Cancel, item 2, is the default button while the text is empty; once something is typed the
  // default moves to OK, item 1.
  EXPECT_TRUE(Logged("SetDialogDefaultItems 2 2"));
  EXPECT_TRUE(Logged("SetDialogDefaultItems 1 2"));
  EXPECT_EQ(CurrentPrivilegeWord(&file), kFullAccess);
  EXPECT_EQ(fakes::Text(file.currentPassword + kPasswordTextOffset), "owner");
}

TEST_F(Prompt, AWrongHandedInPasswordGoesStraightToTheDialog) {
  AddPassword("Owner", kFullAccess);
  Seal();
  // Only the password dialog is scripted: no alert 10001 may come first, since the user has typed
  // nothing wrong yet. The next test has the alert for a typed password.
  Script({{kPasswordDialog, 1, "OWNER"}});
  EXPECT_TRUE(Ask("wrong", kBrowseBit, true));
  EXPECT_EQ(shown, std::vector<int16_t>{kPasswordDialog});
}

TEST_F(Prompt, AWrongTypedPasswordIsToldFirst) {
  AddPassword("Owner", kFullAccess);
  Seal();
  Script({{kPasswordDialog, 1, "wrong"}, {10001, 1, "wrong"}, {kPasswordDialog, 1, "Owner"}});
  EXPECT_TRUE(Ask("", kBrowseBit, true));
  EXPECT_EQ(shown, (std::vector<int16_t>{kPasswordDialog, 10001, kPasswordDialog}));
  // Cancel in the alert refuses.
  Script({{kPasswordDialog, 1, "wrong"}, {10001, 2, ""}});
  EXPECT_FALSE(Ask("", kBrowseBit, true));
  // Giving up leaves the file without any privilege.
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0);
}

TEST_F(Prompt, ARightPasswordWithoutThePrivilegeIsToldEvenWithoutInteraction) {
  AddPassword("Owner", kFullAccess);
  AddPassword("viewer", 0x0001);  // browse only: cannot print
  Seal();
  // The password is right but lacks printing, which is told even though the call is not
  // interactive; an unknown password, tried next, is refused without a word.
  Script({{10001, 2, ""}});
  EXPECT_FALSE(Ask("viewer", kPrintBit, false));
  EXPECT_EQ(shown, std::vector<int16_t>{10001});
  // Not found without interaction: nothing is shown.
  Script({});
  EXPECT_FALSE(Ask("nobody", kBrowseBit, false));
  EXPECT_TRUE(shown.empty());
  // Found with the privilege: accepted quietly.
  Script({});
  EXPECT_TRUE(Ask("VIEWER", kBrowseBit, false));
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0x0001);
}

// A guest's file: the host's records decide, through the word its open reply gave; the
// guest's own view of the file (here one with a full-access blank password) counts for
// nothing.
TEST_F(Prompt, AGuestTakesTheWordTheHostGranted) {
  AddPassword("", kFullAccess);
  Seal();
  const FileNumber local = file.mainFile;
  FileNumber remote;
  NewFileNumber(&remote);
  FileNumberEntry* onHost = GetFileNumberEntry(remote);
  // Makes the number stand for a file on a host whose open reply granted browsing and printing.
  // The local records hold a blank password with full access, so a word of just these two bits
  // proves that they were not asked.
  onHost->Kind = kFileNumberOnHost;
  onHost->HostSession = 3;
  onHost->EngineRef = 0x0009;
  onHost->HostPrivileges = PrivilegeWord(kPrivilegeBrowse | kPrivilegePrint);
  file.mainFile = remote;
  Script({});
  // No record here holds "clerk", yet it is accepted: the word the host gave is enough, and the
  // text is merely kept as the current password.
  EXPECT_TRUE(Ask("clerk", kBrowseBit, true));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(CurrentPrivilegeWord(&file), onHost->HostPrivileges);
  EXPECT_EQ(fakes::Text(file.currentPassword + kPasswordTextOffset), "clerk");
  EXPECT_TRUE(fakes::HostCalls().empty());  // nothing asked of the host's password records
  // Without the privilege: told once when interactive, quietly refused otherwise, and no
  // password dialog either way.
  Script({{10001, 1, ""}});
  EXPECT_FALSE(Ask("clerk", kEntireFileBit, true));
  EXPECT_EQ(shown, std::vector<int16_t>{10001});
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0);
  Script({});
  EXPECT_FALSE(Ask("", kEntireFileBit, false));
  EXPECT_TRUE(shown.empty());
  // The file gets its own number back first, and the borrowed one is an ordinary reserved number
  // again before it is freed, so nothing is left referring to it as a host's file.
  file.mainFile = local;
  onHost->Kind = kFileNumberReserved;
  FreeFileNumber(remote);
}

TEST_F(Prompt, TheEntireFileIsConfirmedInItsOwnDialog) {
  AddPassword("Owner", kFullAccess);
  AddPassword("clerk", 0x0003);
  Seal();
  Script({{kConfirmPasswordDialog, 1, "clerk"}, {10001, 1, ""}, {kConfirmPasswordDialog, 2, ""}});
  // A record of the test's own is passed, so the confirmation does not work in the file's current
  // password.
  PasswordRecord work{};
  EXPECT_FALSE(AskAndCheckPassword(&file, work, kEntireFileBit, false, false, true));
  EXPECT_EQ(shown, (std::vector<int16_t>{kConfirmPasswordDialog, 10001, kConfirmPasswordDialog}));
}

TEST_F(Prompt, ChangePasswordKeepsThePrivilegesAndTheGroups) {
  AddGroup(1, "First");
  AddPassword("Owner", kFullAccess);
  AddPassword("clerk", 0x0023, {1});
  const std::string layout = Layout(1);
  MakeItem(layout);
  Grant(layout, 1, "\x02");
  Seal();
  Script({});
  ASSERT_TRUE(Ask("clerk", kBrowseBit, false));
  ASSERT_EQ(LayoutAccess(1), 2);
  // Wrong old password, mismatched confirmation, one already held (in other letters): each
  // refused with 3851 and the dialog stays; then the change.
  int round = 0;
  // Each row is the old password, the new one and its confirmation. The rounds fail on a wrong old
  // password, on a confirmation in other letters, on a text the owner holds and on an empty new
  // one; the fifth is accepted.
  const std::vector<std::vector<std::string>> texts = {
      {"wrong", "new", "new"}, {"CLERK", "new", "New"}, {"clerk", "OWNER", "OWNER"},
      {"clerk", "", ""}, {"Clerk", "Sesame", "Sesame"}};
  fakes::ModalDialogHook() = [&](int16_t) {
    const int16_t id = CurrentTemplate();
    // The hook also runs for the alerts in between; these must not use up a row of texts.
    if (id != kChangePasswordDialog) return;
    ASSERT_LT(size_t(round), texts.size());
    fakes::ItemTexts()[3] = texts[size_t(round)][0];
    fakes::ItemTexts()[4] = texts[size_t(round)][1];
    fakes::ItemTexts()[5] = texts[size_t(round)][2];
    ++round;
  };
  // Nine answers: five for the dialog itself and four for the refusals.
  fakes::ModalItems() = {1, 1, 1, 1, 1, 1, 1, 1, 1};  // OK, and OK for each alert
  fakes::Log().clear();
  ChangePasswordDialog(&file);
  EXPECT_EQ(round, 5);
  int refusals = 0;
  for (const std::string& l : fakes::Log()) refusals += l.rfind("GetNewDialog 9999", 0) == 0;
  EXPECT_EQ(refusals, 4);
  EXPECT_EQ(fakes::Text(file.currentPassword + kPasswordTextOffset), "Sesame");
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0x0023);
  EXPECT_EQ(LayoutAccess(1), 2);  // found again by the new encoding
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  // This hook refers to variables of the test, so it is taken out before they go; Script then sets
  // its own.
  fakes::ModalDialogHook() = nullptr;
  Script({});
  EXPECT_FALSE(Ask("clerk", kBrowseBit, false));
  EXPECT_TRUE(Ask("SESAME", kBrowseBit, false));
  EXPECT_EQ(CurrentPrivilegeWord(&file), 0x0023);
  // The text is never logged.
  for (const std::string& l : fakes::Log()) EXPECT_EQ(l.find("Sesame"), std::string::npos) << l;
}

// What the Define Passwords and Define Groups dialogs write.
class Editing : public Privileges {
 protected:
  std::string Key(const unsigned char* key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }
  bool Exists(const std::string& path) { return PathExists(mainStore, U(path)); }
  // The word of the item found under the text in any letter case, or 0 when there is none. The
  // test sets no password with the word 0, so 0 can stand for missing.
  PrivilegeWord Found(const std::string& text) {
    PasswordRecord record{};
    std::memcpy(record + kPasswordTextOffset, P(text).data(), text.size() + 1);
    TemporaryNumber passwords;
    EngineKey key;
    if (!FindPathLevel(mainStore, PasswordItemsPath(), passwords.n) ||
        !FindPasswordRecord(&file, passwords.n, key, record))
      return 0;
    return RecordPrivilegeWord(record);
  }
};

TEST_F(Editing, EveryPasswordChangeLeavesAFileThatOpens) {
  unsigned char owner[256], clerk[256];
  ASSERT_TRUE(AddPasswordItem(&file, U(P("Owner")), kFullAccess, owner));
  // Nothing is sealed in this test: AddPasswordItem and the other calls must renew the check value
  // themselves, or the file would not open afterwards.
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  ASSERT_TRUE(AddPasswordItem(&file, U(P("clerk")), 0x0003, clerk));
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  EXPECT_EQ(Key(owner), Serial(1));  // the class's own counter gives the keys
  EXPECT_EQ(Key(clerk), Serial(2));
  EXPECT_EQ(Found("OWNER"), kFullAccess);
  // Uniqueness ignores letter case; the selected item may be retyped in other letters.
  EXPECT_FALSE(PasswordTextUnique(&file, U(P("CLERK")), nullptr));
  // The last argument is the item being edited, left out of the search, so its own text in other
  // letters is no clash; null compares with all of them.
  EXPECT_TRUE(PasswordTextUnique(&file, U(P("CLERK")), clerk));
  EXPECT_FALSE(PasswordTextUnique(&file, U(P("owner")), clerk));
  EXPECT_TRUE(PasswordTextUnique(&file, U(P("")), nullptr));
  ASSERT_TRUE(ReplacePasswordItem(&file, clerk, U(P("Clerk")), 0x0023));
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  EXPECT_EQ(Found("clerk"), 0x0023);
  TemporaryNumber item;
  Str255 shown;
  PrivilegeWord word = 0;
  // Found under its former key: replacing a password keeps the item, and with it whatever refers
  // to it.
  ASSERT_TRUE(FindPathLevel(mainStore, U(Item(2)), item.n));
  ASSERT_TRUE(ReadPasswordItemText(&file, item.n, shown, &word));
  EXPECT_EQ(fakes::Text(shown), "Clerk");  // as typed last
  DeletePasswordItem(&file, clerk);
  EXPECT_FALSE(Exists(Item(2)));
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
  EXPECT_EQ(Found("clerk"), 0);
}

TEST_F(Editing, APasswordMadeWhileGroupsExistBelongsToNone) {
  unsigned char group[256], clerk[256];
  // The fixture has an AddGroup of its own that hides the program's, hence the leading colons.
  ASSERT_TRUE(::AddGroup(mainStore, U(P("Staff")), group));
  ASSERT_TRUE(AddPasswordItem(&file, U(P("clerk")), 0x0003, clerk));
  EXPECT_TRUE(Exists(Join({Item(1), Kind(14), std::string("\x01\x00", 2)})));
  MakeItem(Layout(1));
  Grant(Layout(1), 1, "");
  ASSERT_TRUE(LogIn("clerk"));
  EXPECT_EQ(LayoutAccess(1), 0);  // a group level, but no group: nothing through groups
}

TEST_F(Editing, TheSetNeedsSomebodyWithTheEntireFile) {
  EXPECT_EQ(CheckPasswordSet(&file), kPasswordSetValid);  // no passwords
  AddPassword("clerk", 0x0003);
  // With passwords but none for the entire file, nobody could change them again, so the set is
  // refused.
  EXPECT_EQ(CheckPasswordSet(&file), kPasswordSetNoEntireFile);
  AddPassword("Owner", kFullAccess);
  // Somebody now has the entire file, but the user must still show that password. A blank one with
  // full access, added next, needs no such proof.
  EXPECT_EQ(CheckPasswordSet(&file), kPasswordSetConfirm);
  AddPassword("", kFullAccess);
  EXPECT_EQ(CheckPasswordSet(&file), kPasswordSetValid);  // everybody has it
}

TEST_F(Editing, GroupsGrantEverythingAndTheLastOneTakesTheLevelsAlong) {
  AddPassword("Owner", kFullAccess);
  AddPassword("clerk", 0x0003);
  Seal();
  MakeItem(Field(1));
  MakeItem(Layout(1));
  unsigned char staff[256], sales[256];
  ASSERT_TRUE(::AddGroup(mainStore, U(P("Staff")), staff));
  // The first group takes every password in, and every field and layout grants it.
  for (const std::string& item : {Item(1), Item(2), Field(1), Layout(1)})
    EXPECT_TRUE(Exists(Join({item, Kind(14), Key(staff)}))) << Hex(U(item), int(item.size()));
  EXPECT_FALSE(GroupNameUnique(mainStore, U(P("STAFF")), nullptr));
  EXPECT_TRUE(GroupNameUnique(mainStore, U(P("STAFF")), staff));
  ASSERT_TRUE(::AddGroup(mainStore, U(P("Sales")), sales));
  // A second group: no member, but every field and layout grants it too.
  EXPECT_FALSE(Exists(Join({Item(1), Kind(14), Key(sales)})));
  EXPECT_TRUE(Exists(Join({Field(1), Kind(14), Key(sales)})));
  EXPECT_TRUE(Exists(Join({Layout(1), Kind(14), Key(sales)})));
  ASSERT_TRUE(RenameGroup(mainStore, sales, U(P("Sales Team"))));
  EXPECT_FALSE(GroupNameUnique(mainStore, U(P("sales team")), nullptr));
  ASSERT_TRUE(LogIn("clerk"));
  // The clerk gets in through Staff alone, which is what the deletion below takes away.
  EXPECT_EQ(LayoutAccess(1), 1);
  DeleteGroup(mainStore, staff);
  for (const std::string& item : {Item(1), Item(2), Field(1), Layout(1)}) {
    EXPECT_FALSE(Exists(Join({item, Kind(14), Key(staff)})));
    // The level must stay while a group remains. Removing it would open the item to everybody, as
    // happens on purpose when the last group goes.
    EXPECT_TRUE(Exists(Join({item, Kind(14)})));  // another group remains
  }
  EXPECT_EQ(LayoutAccess(1), 0);  // the clerk is in no group that remains
  DeleteGroup(mainStore, sales);
  for (const std::string& item : {Field(1), Layout(1)}) EXPECT_FALSE(Exists(Join({item, Kind(14)})));
  EXPECT_EQ(LayoutAccess(1), 1);  // open to everybody again
  EXPECT_TRUE(VerifyPrivilegeRecords(mainStore));
}

TEST_F(Editing, ANewLayoutsDefaultAccessIsEveryGroups) {
  AddGroup(1, "First");
  AddGroup(2, "Second");
  MakeItem(Layout(1));
  TemporaryNumber layout;
  ASSERT_TRUE(FindPathLevel(mainStore, U(Layout(1)), layout.n));
  // The level of the layout comes first, then the store whose groups are granted on it.
  CopyDefaultLayoutAccess(layout.n, mainStore);
  for (int g : {1, 2}) EXPECT_TRUE(Exists(Join({Layout(1), Kind(14), Serial(uint64_t(g))})));
}

TEST_F(Prompt, ClosingDefinePasswordsNeedsAPasswordWithTheEntireFile) {
  AddPassword("clerk", 0x0003);
  Seal();
  Script({{10000, 1, ""}});
  fakes::Log().clear();
  EXPECT_FALSE(ValidatePasswordSet(&file));
  EXPECT_EQ(Alerts808(), 1);  // alert 10000: error 3450
  AddPassword("Owner", kFullAccess);
  Seal();
  // The user shows the owner's password: it becomes the file's.
  Script({{kConfirmPasswordDialog, 1, "clerk"}, {10001, 1, ""}, {kConfirmPasswordDialog, 1, "owner"}});
  EXPECT_TRUE(ValidatePasswordSet(&file));
  EXPECT_EQ(fakes::Text(file.currentPassword + kPasswordTextOffset), "owner");
  EXPECT_EQ(CurrentPrivilegeWord(&file), kFullAccess);
  // Cancelling means the set is not accepted, although it does contain a password with the entire
  // file.
  Script({{kConfirmPasswordDialog, 2, ""}});
  EXPECT_FALSE(ValidatePasswordSet(&file));
}

}  // namespace
