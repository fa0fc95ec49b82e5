// Related lists built through the related file's index: a match value of several lines, an
// empty one, the flush before the 302nd list, membership, and the targeted flushes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fake_record_neighbours.h"
#include "relationship_fixtures.h"
#include "key_paths.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "related_lists.h"

namespace {

using recordtest::FieldKey;
using recordtest::U;

// Keys in these tests are length-prefixed: the leading 2 counts the two bytes after it, 1 and 9.
const std::string kSelf = Bytes({2, 1, 9});

// The file is related to itself, field 10 of a parent being matched against field 1 of the same
// file's records. One Make therefore serves both sides: a code makes a related record, a wanted
// value makes a parent.
class RelatedLists : public recordtest::Records {
 protected:
  void SetUp() override {
    recordtest::Records::SetUp();
    fakes::ResetRecordNeighbours();
    Define(10, kFieldKindStored, recordtest::kText);
    fakes::AddRelationshipTo(&file, "Self", kSelf, &file);
    fakes::SetRelationshipMatch(&file, kSelf, FieldKey(10), FieldKey(1), 0);
  }
  void TearDown() override {
    fakes::ResetRelationships();
    recordtest::Records::TearDown();
  }
  // An empty argument leaves its field unset. The id comes back with its length byte in front, the
  // same form Ids collects, so the tests can compare the two directly.
  std::string Make(const std::string& code, const std::string& wants) {
    RecordCursor* c = NewRecordCursor();
    if (!code.empty()) EXPECT_EQ(Set(c, Ref(1), code), 0);
    if (!wants.empty()) EXPECT_EQ(Set(c, Ref(10), wants), 0);
    EndRecordEdit(c);
    unsigned char id[16];
    // The id is read before the close, which takes the cursor's address and ends its use.
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), id[0] + 1u);
  }
  // The path is the lists' root, the parent's id and the relationship's id, so each pair of parent
  // and relationship has a list of its own.
  std::string ListKey(const std::string& parent, const std::string& relationship = kSelf) {
    Str255 key;
    PStrConcat3(key, RelatedListsKey, U(parent), U(relationship));
    return std::string(reinterpret_cast<char*>(key), key[0] + 1u);
  }
  // Builds the parent's list; the result, and the list's ids in out.
  int16_t Build(const std::string& parent, std::set<std::string>* out,
                const std::string& relationship = kSelf) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, U(parent), AllRecordsKey, false, &c));
    FieldRef match = Ref(10);
    Str255 first;
    std::string key = ListKey(parent, relationship);
    int16_t result = BuildRelatedList(c, &match, tempStore, U(key), &file, U(FieldKey(1)), first);
    CloseRecordCursor(&c);
    if (out != nullptr) *out = Ids(key);
    return result;
  }
  // A list that isn't there yields the marker "missing", so an expected empty set also proves that
  // the list's level exists without entries.
  std::set<std::string> Ids(const std::string& listKey) {
    std::set<std::string> out;
    TemporaryNumber level;
    if (!FindPathLevel(tempStore, U(listKey), level.n)) return {"missing"};
    unsigned char id[256];
    DbRewind(level.n);
    while (DbNextKey(level.n, id)) out.insert(std::string(reinterpret_cast<char*>(id), id[0] + 1u));
    return out;
  }
  bool ListExists(const std::string& listKey) {
    TemporaryNumber level;
    return FindPathLevel(tempStore, U(listKey), level.n);
  }
};

TEST_F(RelatedLists, EachLineOfTheMatchValueMatchesOnItsOwn) {
  // Two records share the code A, so a match on A must list both.
  std::string a = Make("A", ""), b = Make("B", ""), c = Make("C", ""), a2 = Make("A", "");
  std::string both = Make("", "A\rB"), one = Make("", "C"), none = Make("", ""), missing = Make("", "Z");
  std::set<std::string> ids;
  EXPECT_EQ(Build(both, &ids), 0);
  EXPECT_EQ(ids, (std::set<std::string>{a, b, a2}));
  EXPECT_EQ(Build(one, &ids), 0);
  EXPECT_EQ(ids, (std::set<std::string>{c}));
  // 3000 reports a list without records. It is the same for a parent with no match value and for
  // one whose value no record carries.
  EXPECT_EQ(Build(none, &ids), 3000);
  EXPECT_TRUE(ids.empty());
  EXPECT_EQ(Build(missing, &ids), 3000);
  EXPECT_TRUE(ids.empty());
}

TEST_F(RelatedLists, MembershipIsTheListEntry) {
  std::string a = Make("A", ""), b = Make("B", "");
  std::string parent = Make("", "A");
  ASSERT_EQ(Build(parent, nullptr), 0);
  RecordCursor *p = nullptr, *ra = nullptr, *rb = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, U(parent), AllRecordsKey, false, &p));
  ASSERT_TRUE(OpenFileCursor(&file, U(a), AllRecordsKey, false, &ra));
  ASSERT_TRUE(OpenFileCursor(&file, U(b), AllRecordsKey, false, &rb));
  EXPECT_TRUE(RecordInRelatedList(ra, p, U(kSelf)));
  EXPECT_FALSE(RecordInRelatedList(rb, p, U(kSelf)));
  // The same two records, but through a relationship for which no list was built.
  EXPECT_FALSE(RecordInRelatedList(ra, p, U(Bytes({2, 1, 8}))));
  for (RecordCursor** c : {&p, &ra, &rb}) CloseRecordCursor(c);
}

TEST_F(RelatedLists, TheListAfterThreeHundredAndOneBuildsFlushesTheOthersFirst) {
  Make("A", "");
  std::string p1 = Make("", "A"), p2 = Make("", "A"), p3 = Make("", "A");
  ASSERT_EQ(Build(p1, nullptr), 0);
  // Setting the counter stands in for 300 builds. The next build keeps the lists and brings it to
  // 301; the one after drops p1's and p2's lists, then counts only itself, giving 1.
  file.relatedListCount = 300;  // the 301st build does not flush
  ASSERT_EQ(Build(p2, nullptr), 0);
  EXPECT_EQ(file.relatedListCount, 301);
  EXPECT_TRUE(ListExists(ListKey(p1)));
  ASSERT_EQ(Build(p3, nullptr), 0);  // the 302nd does
  EXPECT_FALSE(ListExists(ListKey(p1)));
  EXPECT_FALSE(ListExists(ListKey(p2)));
  EXPECT_TRUE(ListExists(ListKey(p3)));
  EXPECT_EQ(file.relatedListCount, 1);
}

TEST_F(RelatedLists, TargetedFlushesDropOnlyTheirLists) {
  const std::string other = Bytes({2, 1, 8});
  fakes::AddRelationshipTo(&file, "Other", other, &file);
  fakes::SetRelationshipMatch(&file, other, FieldKey(10), FieldKey(1), 0);
  std::string a = Make("A", ""), b = Make("B", "");
  std::string p1 = Make("", "A"), p2 = Make("", "B");
  // Both relationships match the same fields, so four lists result: a is in both of p1's, b in
  // both of p2's.
  for (const std::string& p : {p1, p2})
    for (const std::string& r : {kSelf, other}) ASSERT_EQ(Build(p, nullptr, r), 0);
  RecordCursor* c = nullptr;
  // One parent's list through one relationship.
  ASSERT_TRUE(OpenFileCursor(&file, U(p1), AllRecordsKey, false, &c));
  // With false the cursor names the parent, and only its list through the given relationship goes.
  FlushRelatedList(&file, U(kSelf), c, false);
  EXPECT_FALSE(ListExists(ListKey(p1)));
  EXPECT_TRUE(ListExists(ListKey(p1, other)));
  EXPECT_TRUE(ListExists(ListKey(p2)));
  // Four builds and one flush have run by now, and only one portal redraw was asked for.
  EXPECT_EQ(fakes::NeighbourCalls("redrawPortals"), 1);
  CloseRecordCursor(&c);
  // Every parent whose list through the relationship holds the related record b.
  ASSERT_TRUE(OpenFileCursor(&file, U(b), AllRecordsKey, false, &c));
  // With true the cursor names a related record. b is only in p2's lists, so p1's list through the
  // same relationship stays.
  FlushRelatedList(&file, U(other), c, true);
  EXPECT_TRUE(ListExists(ListKey(p1, other)));
  EXPECT_FALSE(ListExists(ListKey(p2, other)));
  EXPECT_TRUE(ListExists(ListKey(p2)));
  CloseRecordCursor(&c);
  // Every list of one parent.
  ASSERT_TRUE(OpenFileCursor(&file, U(p2), AllRecordsKey, false, &c));
  // A null relationship means all of them; what p2 still had was its list through kSelf.
  FlushRelatedList(&file, nullptr, c, false);
  EXPECT_FALSE(ListExists(ListKey(p2)));
  EXPECT_TRUE(ListExists(ListKey(p1, other)));
  CloseRecordCursor(&c);
  // Without a cursor: all of them, nothing being in use.
  FlushRelatedList(&file, nullptr, nullptr, false);
  EXPECT_FALSE(ListExists(ListKey(p1, other)));
  EXPECT_EQ(file.relatedListCount, 0);
}

}  // namespace
