// The multi-part store: equal contents shared by use counts, found through the signature
// index; replacing in place; comparing; the bound of twelve parts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "container_values.h"
#include "engine_keys.h"
#include "key_paths.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

using recordtest::Records;

// The bytes are copied into a new handle that the caller owns. Passing it to AddContainerPart
// makes it a part of the value, disposed with the value's other parts.
Handle Bytes(const std::string& s) {
  Handle h = nullptr;
  PtrToHand(s.data(), &h, Size(s.size()));
  return h;
}

// A one-part picture value; the caller disposes of its parts.
ContainerValue Picture(const std::string& bytes, const char* type = "PICT") {
  // The value has to be cleared before a part is added, and the header is finished only after the
  // last part, because the tests read the signature from it.
  ContainerValue v;
  ClearContainerValue(&v);
  EXPECT_TRUE(AddContainerPart(&v, type, Bytes(bytes), false));
  FinishContainerHeader(&v);
  return v;
}

// Drops the length byte in front, unlike Store, whose result keeps it.
std::string Key(const unsigned char* key) { return std::string(reinterpret_cast<const char*>(key + 1), key[0]); }

// Item keys travel through these tests as strings that still begin with their length byte, so U
// can hand them straight to the store. Signed lists them without that byte, which is why
// comparisons with its result use substr(1).
class MultiPartStore : public Records {
 protected:
  // The item keys listed under a signature in the class's index.
  std::vector<std::string> Signed(int16_t definitionClass, uint32_t signature) {
    // The index path is the class key, then kind 1, then the signature as a long key. The keys
    // found at that level are the items' keys.
    unsigned char classKey[4], path[32], kind[4], sig[8];
    MakeClassKey(definitionClass, classKey);
    MakeKindKey(kind, 1);
    MakeLongKey(signature, sig);
    PStrConcat3(path, classKey, kind, sig);
    std::vector<std::string> keys;
    TemporaryNumber level;
    // A missing level gives the same empty list as a level without keys, so a test for empty
    // accepts either.
    if (!FindPathLevel(mainStore, path, level.n)) return keys;
    DbRewind(level.n);
    unsigned char key[256];
    while (DbNextKey(level.n, key)) keys.push_back(Key(key));
    return keys;
  }
  // The key goes in and comes out through one buffer. With no item named in `into` it starts at
  // length zero and StoreMultiPart fills it in; otherwise it names the item to replace. The buffer
  // has 8 bytes, so a key passed in can have at most 7 characters after its length byte.
  std::string Store(const ContainerValue& v, Boolean share = true, const unsigned char* into = nullptr) {
    unsigned char key[8] = {};
    if (into != nullptr) std::memcpy(key, into, size_t(into[0]) + 1);
    EXPECT_TRUE(StoreMultiPart(&file, kContainerFieldClass, key, &v, share, false, true));
    return std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
  }
  // A header that cannot be read counts as 0 uses, which is how the tests recognise an item that
  // is gone.
  uint32_t Uses(const std::string& key) {
    ContainerValue h;
    if (!ReadMultiPartHeader(&file, kContainerFieldClass, recordtest::U(key), &h, false, false)) return 0;
    return h.useCount;
  }
};

TEST_F(MultiPartStore, TheSamePictureTwiceIsOneItemWithTwoUsesAndGoesAtTheSecondRelease) {
  ContainerValue a = Picture("picture bytes"), b = Picture("picture bytes");
  std::string first = Store(a), second = Store(b);
  EXPECT_EQ(first, second);
  EXPECT_EQ(Uses(first), 2u);
  EXPECT_EQ(Signed(kContainerFieldClass, a.signature).size(), 1u);

  // The first release only lowers the count from 2 to 1. The index entry must outlast it, or a
  // later equal picture would not be found for sharing.
  EXPECT_TRUE(ReleaseMultiPart(&file, kContainerFieldClass, recordtest::U(first)));
  EXPECT_EQ(Uses(first), 1u);
  EXPECT_EQ(Signed(kContainerFieldClass, a.signature).size(), 1u);
  EXPECT_TRUE(ReleaseMultiPart(&file, kContainerFieldClass, recordtest::U(first)));
  EXPECT_EQ(Uses(first), 0u);  // gone
  EXPECT_TRUE(Signed(kContainerFieldClass, a.signature).empty());
  Handle data = nullptr;
  int32_t size = 0;
  EXPECT_FALSE(ReadMultiPartData(&file, kContainerFieldClass, recordtest::U(first), "PICT", &data, &size, false));
  DisposeContainerParts(&a);
  DisposeContainerParts(&b);
}

TEST_F(MultiPartStore, EqualSignaturesWithDifferentBytesAreTwoItemsUnderOneSignature) {
  // "ab" and "ba" have the same size and the same byte sum.
  ContainerValue a = Picture("ab"), b = Picture("ba");
  // The case depends on this: 97 + 98 and 98 + 97 both make 195 over two bytes. With different
  // signatures the two would never meet in the index, and the comparison of their bytes would go
  // untested.
  ASSERT_EQ(a.signature, b.signature);
  std::string first = Store(a), second = Store(b);
  EXPECT_NE(first, second);
  EXPECT_EQ(Uses(first), 1u);
  EXPECT_EQ(Uses(second), 1u);
  EXPECT_EQ(Signed(kContainerFieldClass, a.signature).size(), 2u);
  // Releasing one keeps the signature level for the other.
  EXPECT_TRUE(ReleaseMultiPart(&file, kContainerFieldClass, recordtest::U(first)));
  EXPECT_EQ(Signed(kContainerFieldClass, a.signature),
            std::vector<std::string>{second.substr(1)});
  Handle data = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(ReadMultiPartData(&file, kContainerFieldClass, recordtest::U(second), "PICT", &data, &size, true));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(*data), size_t(size)), "ba");
  // The handle filled by ReadMultiPartData is the caller's to dispose of, apart from the parts of
  // a and b.
  DisposeHandle(data);
  DisposeContainerParts(&a);
  DisposeContainerParts(&b);
}

TEST_F(MultiPartStore, ReplacingInPlaceKeepsTheUsesAndCountsTheChange) {
  ContainerValue a = Picture("first"), b = Picture("second, longer");
  std::string key = Store(a);
  // The second store shares the first item, so the item has two uses before it is replaced.
  Store(a);
  // Sharing is off and the key is given, so the new content goes into the existing item, whose key
  // other holders may still have.
  Store(b, false, recordtest::U(key));
  ContainerValue h;
  ASSERT_TRUE(ReadMultiPartHeader(&file, kContainerFieldClass, recordtest::U(key), &h, true, false));
  EXPECT_EQ(h.useCount, 2u);
  // Only the replacement counts as a change; the shared second store did not add one.
  EXPECT_EQ(h.changeCount, 1u);
  EXPECT_EQ(h.signature, b.signature);
  // The index entry has to move with the content: gone from the old signature, present once under
  // the new one.
  EXPECT_TRUE(Signed(kContainerFieldClass, a.signature).empty());
  EXPECT_EQ(Signed(kContainerFieldClass, b.signature).size(), 1u);
  DisposeContainerParts(&a);
  DisposeContainerParts(&b);
}

TEST_F(MultiPartStore, BigPartsOfSeveralTypesComeBackWhole) {
  std::string big(5000, 'x');
  // The pattern runs through all 256 byte values before it repeats, zero included; i = 37 gives
  // 259, stored as 3. A piece lost, swapped or cut at a zero byte would therefore show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7);
  ContainerValue v;
  ClearContainerValue(&v);
  ASSERT_TRUE(AddContainerPart(&v, "PICT", Bytes(big), false));
  ASSERT_TRUE(AddContainerPart(&v, "FNAM", Bytes("name"), false));
  FinishContainerHeader(&v);
  std::string key = Store(v);
  ContainerValue read;
  ASSERT_TRUE(ReadMultiPartHeader(&file, kContainerFieldClass, recordtest::U(key), &read, false, false));
  ASSERT_EQ(read.partCount, 2);
  // The header read above already holds the part count; this call adds the parts' data to the same
  // value.
  ASSERT_TRUE(ReadMultiPartValue(&file, kContainerFieldClass, recordtest::U(key), &read));
  // Both handles still belong to `read`. They are not disposed of singly, because
  // DisposeContainerParts releases them below.
  Handle pict = static_cast<Handle>(FindContainerPart(&read, "PICT"));
  Handle name = static_cast<Handle>(FindContainerPart(&read, "FNAM"));
  ASSERT_NE(pict, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(*pict), size_t(GetHandleSize(pict))), big);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(*name), size_t(GetHandleSize(name))), "name");
  DisposeContainerParts(&read);
  DisposeContainerParts(&v);
}

TEST_F(MultiPartStore, ComparingGoesByContentThenByTotalSize) {
  ContainerValue twenty = Picture(std::string(20, 'a')), ten = Picture(std::string(10, 'b')),
                 otherTen = Picture(std::string(10, 'c'));
  std::string a = Store(twenty), b = Store(ten), c = Store(otherTen);
  auto compare = [&](const std::string& x, const std::string& y) {
    return CompareMultiParts(&file, &file, kContainerFieldClass, recordtest::U(x), recordtest::U(y));
  };
  EXPECT_EQ(compare(a, a), 0);
  // 20 bytes against 10 gives 1, and the reverse gives -1, whatever the letters are.
  EXPECT_EQ(compare(a, b), 1);
  EXPECT_EQ(compare(b, a), -1);
  // Different contents of equal size still give -1, so 0 is kept for equal content. The sign alone
  // is therefore no proof that the first is smaller.
  EXPECT_EQ(compare(b, c), -1);  // equal totals
  // No item was stored under this key, and -2 sets that apart from the ordering results.
  EXPECT_EQ(compare(a, std::string("\x01" "Z", 2)), -2);
  DisposeContainerParts(&twenty);
  DisposeContainerParts(&ten);
  DisposeContainerParts(&otherTen);
}

TEST_F(MultiPartStore, AThirteenthPartIsRefusedAndAHeaderClaimingOneIsDamaged) {
  ContainerValue v;
  ClearContainerValue(&v);
  for (int i = 0; i < kContainerMaxParts; ++i) {
    // Each part gets its own four-character type, from "PTA " for i = 0 to "PTL " for i = 11, with
    // a closing zero.
    char type[5] = {'P', 'T', char('A' + i), ' ', 0};
    ASSERT_TRUE(AddContainerPart(&v, type, Bytes(std::string(1, char(i))), false));
  }
  Handle extra = Bytes("13");
  EXPECT_FALSE(AddContainerPart(&v, "XIII", extra, false));
  EXPECT_EQ(v.partCount, kContainerMaxParts);
  // A refused part is not taken over by the value, so its handle must be disposed of here.
  DisposeHandle(extra);
  FinishContainerHeader(&v);
  std::string key = Store(v);
  ContainerValue read;
  ASSERT_TRUE(ReadMultiPartHeader(&file, kContainerFieldClass, recordtest::U(key), &read, false, false));
  EXPECT_EQ(read.partCount, kContainerMaxParts);

  // A stored header that claims 13 parts (and is long enough for them) is refused.
  Str255 header = {};
  // The length is 17 + 8 * 13 = 121 bytes, enough for 13 parts, so a check of the length alone
  // would pass. Only the bound on the count in byte 17 can refuse this header.
  header[0] = 17 + 8 * 13;
  header[17] = 13;
  unsigned char classKey[4], kind[4], one[4], path[32];
  MakeClassKey(kContainerFieldClass, classKey);
  MakeKindKey(kind, 5);
  MakeKindKey(one, 1);
  // The item's level lies under the class key, kind 5 and the item key; its header is stored there
  // under key 1.
  PStrConcat3(path, classKey, kind, recordtest::U(key));
  TemporaryNumber item;
  ASSERT_TRUE(FindPathLevel(mainStore, path, item.n));
  ASSERT_TRUE(DbPut(item.n, one, header));
  EXPECT_FALSE(ReadMultiPartHeader(&file, kContainerFieldClass, recordtest::U(key), &read, false, false));
  DisposeContainerParts(&v);
}

TEST_F(MultiPartStore, NamedDefinitionsAreFoundByFoldedNameAndPosition) {
  // Two value lists, in the user's order B then A.
  FileNumber list = kNoFileNumber, names = kNoFileNumber;
  ASSERT_TRUE(OpenDefinitionList(&file, kValueListClass, false, &list));
  ASSERT_TRUE(OpenDefinitionNameIndex(&file, kValueListClass, false, &names));
  // The literals are split because A and B are hex digits: "\x01B" would be read as one escape.
  // The explicit size counts the length byte too.
  const std::string a("\x01" "A", 2), b("\x01" "B", 2);
  unsigned char position[8];
  // The list's own keys count from 0, so B stands at 0 and A at 1.
  MakeLongKey(0, position);
  ASSERT_TRUE(DbPut(list, position, recordtest::U(b)));
  MakeLongKey(1, position);
  ASSERT_TRUE(DbPut(list, position, recordtest::U(a)));
  ASSERT_TRUE(DbPut(names, recordtest::U(a), recordtest::U(std::string("\x08" "Colours ", 9))));
  ASSERT_TRUE(DbPut(names, recordtest::U(b), recordtest::U(std::string("\x05" "Sizes", 6))));
  FreeFileNumber(list);
  FreeFileNumber(names);

  unsigned char key[8];
  ASSERT_TRUE(FindDefinitionByName(&file, kValueListClass, recordtest::U(std::string("\x08" "COLOURS ", 9)), key));
  EXPECT_EQ(Key(key), "A");
  // Five letters and five spaces make the length 10. Case and trailing spaces do not matter, yet
  // the shorter "Size" below must not match.
  ASSERT_TRUE(FindDefinitionByName(&file, kValueListClass, recordtest::U(std::string("\x0A" "sizes     ", 11)), key));
  EXPECT_EQ(Key(key), "B");
  EXPECT_FALSE(FindDefinitionByName(&file, kValueListClass, recordtest::U(std::string("\x04" "Size", 5)), key));
  // DefinitionAt counts from 1, so 1 is B, stored at key 0. DefinitionPosition below counts from 0
  // and gives 1 for A. The two must not be mixed without adjusting by one.
  ASSERT_TRUE(DefinitionAt(&file, kValueListClass, 1, key));
  EXPECT_EQ(Key(key), "B");
  EXPECT_FALSE(DefinitionAt(&file, kValueListClass, 3, key));
  EXPECT_EQ(DefinitionPosition(&file, kValueListClass, recordtest::U(a), false), 1);
  EXPECT_EQ(DefinitionPosition(&file, kValueListClass, recordtest::U(std::string("\x01" "Z", 2)), true), -1);
  Str255 name;
  ASSERT_TRUE(LookupDefinitionNameLocked(&file, kValueListClass, recordtest::U(b), name, true));
  EXPECT_EQ(Key(name), "Sizes");
}

// A container field holds one use of the item it names.
TEST_F(MultiPartStore, ContainerFieldsCountTheirUsesOfAnItem) {
  ContainerValue p = Picture("a picture"), q = Picture("another picture");
  std::string pictureKey = Store(p), otherKey = Store(q);  // one use each: the first field's
  // The holder decides the counting: with null the field takes over the use that Store already
  // made, with the file it adds a use of its own.
  auto write = [&](RecordCursor* c, const std::string& key, FileRecord* holder) {
    std::string bytes = key.substr(1);
    Handle h = nullptr;
    PtrToHand(bytes.data(), &h, Size(bytes.size()));
    FieldValue v;
    InitFieldValue(nullptr, h, int32_t(bytes.size()), &v);
    v.holder = holder;
    FieldRef ref = Ref(5);
    int16_t result = SetFieldValue(c, &ref, &v, false, nullptr);
    DisposeFieldValue(&v);
    DisposeHandle(h);
    // The edit is ended at once, since a replaced item gives up its use only at the commit and the
    // counts are read right after each write.
    EndRecordEdit(c);
    return result;
  };
  RecordCursor* a = NewRecordCursor();
  ASSERT_EQ(write(a, pictureKey, nullptr), 0);  // a new item: its one use is this field's
  EXPECT_EQ(Uses(pictureKey), 1u);
  RecordCursor* b = NewRecordCursor();
  ASSERT_EQ(write(b, pictureKey, &file), 0);  // a value of this file: one more use
  EXPECT_EQ(Uses(pictureKey), 2u);
  EXPECT_EQ(Get(b, Ref(5)), pictureKey.substr(1));
  ASSERT_EQ(write(b, pictureKey, &file), 0);  // the same again: no further use
  EXPECT_EQ(Uses(pictureKey), 2u);
  // This key is only a zero length byte, so substr(1) leaves nothing and the field is written
  // empty.
  ASSERT_EQ(write(a, std::string(1, '\0'), &file), 0);  // cleared
  EXPECT_EQ(Uses(pictureKey), 1u);
  ASSERT_EQ(write(b, otherKey, nullptr), 0);  // replaced: the last use goes, and the item
  EXPECT_EQ(Uses(pictureKey), 0u);
  EXPECT_TRUE(Signed(kContainerFieldClass, p.signature).empty());
  EXPECT_EQ(Uses(otherKey), 1u);
  CloseRecordCursor(&a);
  CloseRecordCursor(&b);
  DisposeContainerParts(&p);
  DisposeContainerParts(&q);
}

TEST_F(MultiPartStore, AReplacedPictureKeepsItsUseUntilTheCommitSoThatARevertFindsItAgain) {
  ContainerValue p = Picture("the first picture"), q = Picture("the second picture");
  std::string first = Store(p), second = Store(q);  // one use each
  // Unlike the helper in the test before, this one leaves the edit open, so that the test can
  // choose between revert and commit.
  auto write = [&](RecordCursor* c, const std::string& key, FileRecord* holder) {
    std::string bytes = key.substr(1);
    Handle h = nullptr;
    PtrToHand(bytes.data(), &h, Size(bytes.size()));
    FieldValue v;
    InitFieldValue(nullptr, h, int32_t(bytes.size()), &v);
    v.holder = holder;
    FieldRef ref = Ref(5);
    int16_t result = SetFieldValue(c, &ref, &v, false, nullptr);
    DisposeFieldValue(&v);
    DisposeHandle(h);
    return result;
  };
  RecordCursor* c = NewRecordCursor();
  ASSERT_EQ(write(c, first, nullptr), 0);  // the stored item's one use is this field's
  EndRecordEdit(c);
  // Replaced, then reverted: the first picture is there again with its use.
  ASSERT_EQ(BeginRecordEdit(c, true), 0);
  ASSERT_EQ(write(c, second, &file), 0);
  // The field no longer names the first picture, but its use must stay, or the item would be gone
  // before a revert could bring it back.
  EXPECT_EQ(Uses(first), 1u);
  EXPECT_EQ(Uses(second), 2u);
  ASSERT_EQ(RevertRecord(c), 0);
  EndRecordEdit(c);
  EXPECT_EQ(Get(c, Ref(5)), first.substr(1));
  EXPECT_EQ(Uses(first), 1u);
  EXPECT_EQ(Uses(second), 1u);  // the reverted value's use went with it
  // Replaced twice within one edit, back to the first, then committed: nothing changes.
  ASSERT_EQ(BeginRecordEdit(c, true), 0);
  ASSERT_EQ(write(c, second, &file), 0);
  // The first picture's use, kept since the edit began, must be neither released nor doubled when
  // the field returns to it.
  ASSERT_EQ(write(c, first, &file), 0);
  EndRecordEdit(c);
  EXPECT_EQ(Uses(first), 1u);
  // Replaced and committed: the first picture's last use goes with it.
  ASSERT_EQ(BeginRecordEdit(c, true), 0);
  ASSERT_EQ(write(c, second, &file), 0);
  EXPECT_EQ(Uses(first), 1u);  // not before the commit
  EndRecordEdit(c);
  EXPECT_EQ(Get(c, Ref(5)), second.substr(1));
  // The second picture still has uses, but nothing else held the first, so its item and its index
  // entry go together.
  EXPECT_EQ(Uses(first), 0u);
  EXPECT_TRUE(Signed(kContainerFieldClass, p.signature).empty());
  CloseRecordCursor(&c);
  DisposeContainerParts(&p);
  DisposeContainerParts(&q);
}

}  // namespace
