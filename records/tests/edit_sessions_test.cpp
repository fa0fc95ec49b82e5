// Edit sessions over real local stores: nesting, two cursors of one user on one record
// (the second delegates to the first), a record held by a guest of this host (refused at
// once, through the dispatcher as a guest's lock command), and reverting a record or field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_record_neighbours.h"
#include "field_indexes.h"
#include "file_commands.h"
#include "guest_sessions.h"
#include "host_fixture.h"
#include "index_walker.h"
#include "record_file_fixture.h"

namespace {

using recordtest::FieldKey;
using recordtest::Records;
using recordtest::U;

// Each test starts with one committed record, field 1 holding "committed" and field 2 holding
// "12". Its key is in id, and no cursor or edit session is left open on it.
class EditSessions : public Records {
 protected:
  void SetUp() override {
    Records::SetUp();
    // The revert test expects exactly one refreshView call, so counts from an earlier test must
    // not carry over.
    fakes::ResetRecordNeighbours();
    RecordCursor* c = NewRecordCursor();
    EXPECT_EQ(Set(c, Ref(1), "committed"), 0);
    EXPECT_EQ(Set(c, Ref(2), "12"), 0);
    EndRecordEdit(c);
    // The key is read after the commit and before the close, because CloseRecordCursor ends the
    // use of c.
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
  }
  // Gives a new cursor on the fixture's record, which the caller must close. If the open fails the
  // test is marked failed but goes on, since gtest's ASSERT macros can't be used in a function
  // that returns a value.
  RecordCursor* OnRecord() {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, id, AllRecordsKey, false, &c));
    return c;
  }
  Str255 id;
};

// Three begins make two levels: the first false opens level 1, the second false adds nothing, and
// true opens level 2. So two ends are enough, and only the second of them writes "changed" to the
// store.
TEST_F(EditSessions, NestingAddsLevelsOnlyWhenAskedAndTheOutermostEndCommits) {
  RecordCursor* c = OnRecord();
  ASSERT_EQ(BeginRecordEdit(c, false), 0);
  ASSERT_EQ(BeginRecordEdit(c, false), 0);  // no new level
  ASSERT_EQ(BeginRecordEdit(c, true), 0);
  ASSERT_EQ(Set(c, Ref(1), "changed"), 0);
  EndRecordEdit(c);
  EXPECT_TRUE(CursorIsEditing(c));
  // substr(1, 9) skips the first byte of the stored value and compares the nine letters of
  // "committed".
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(1, 9), "committed");
  EndRecordEdit(c);
  EXPECT_FALSE(CursorIsEditing(c));
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(1, 7), "changed");
  CloseRecordCursor(&c);
}

// Only the first cursor gets a working copy. The second links to it and takes part in its session,
// so changes made through the first also show as modified on the second.
TEST_F(EditSessions, ASecondCursorOfTheSameUserDelegatesToTheFirst) {
  RecordCursor* first = OnRecord();
  RecordCursor* second = OnRecord();
  ASSERT_EQ(BeginRecordEdit(first, true), 0);
  EXPECT_EQ(first->workingCopy, 1);
  ASSERT_EQ(BeginRecordEdit(second, true), 0);
  EXPECT_EQ(second->linkedCursor, first);
  EXPECT_EQ(second->workingCopy, 0);
  EXPECT_EQ(first->editNesting, 2);  // the delegate holds a level of the first
  EXPECT_FALSE(CursorRecordModified(second));
  ASSERT_EQ(Set(first, Ref(1), "changed"), 0);
  EXPECT_TRUE(CursorRecordModified(second));
  // Ending the second session does not commit the first.
  EndRecordEdit(second);
  // Ending the second session drops the link and gives back the level it held, so the first falls
  // from 2 to 1 and stays open with its change unsaved.
  EXPECT_EQ(second->linkedCursor, nullptr);
  EXPECT_TRUE(CursorIsEditing(first));
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(1, 9), "committed");
  EndRecordEdit(first);
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(1, 7), "changed");
  CloseRecordCursor(&second);
  CloseRecordCursor(&first);
}

TEST_F(EditSessions, ARecordAGuestHoldsIsInUseAtOnceAndStaysAsItWas) {
  // A guest of this host, served through the loop transport, locks the record for update.
  fakes::InstallLoopTransport();
  // The calls below are answered by this process as host, so the file is marked shared first.
  // HostUserName is a length byte followed by the characters, here 4 and "Hild".
  file.shared = 1;
  HostUserName[0] = 4;
  std::memcpy(HostUserName + 1, "Hild", 4);
  const uint16_t session = 7;
  // Sends one request and returns the newest reply. When no reply was added it returns the single
  // byte 0xEE, so a missing reply can't pass for the empty one that the asserts below take as
  // success.
  auto call = [&](const std::vector<uint8_t>& request) {
    size_t before = fakes::GuestReplies().size();
    fakes::QueueGuestCall(session, request);
    ServeGuestCalls();
    return fakes::GuestReplies().size() == before ? std::vector<uint8_t>{0xEE}
                                                  : fakes::GuestReplies().back();
  };
  using hosttest::Bytes;
  using hosttest::Cat;
  using hosttest::Str;
  AddGuestSession(session);
  ASSERT_TRUE(
      call(Cat({Bytes({0x80, 0x80, 32, 0}), Str("Ragna"), Str("Tessory"), Str("3")})).empty());
  // A ten-byte reply with bytes 4 and 5 both zero is taken as a successful open. Its first byte
  // goes into the lock and unlock requests as their first byte.
  std::vector<uint8_t> opened = call(Cat({Bytes({0x80, 0x80, 0, 0}), Str("Orders"), Bytes({0})}));
  ASSERT_EQ(opened.size(), 10u);
  ASSERT_EQ(opened[4] | opened[5], 0);
  // The lock key is ClassItemsKey followed by the record's key. Its length byte must be the sum of
  // both lengths: a prefix of 1 and a key of 3 would give 4.
  std::vector<uint8_t> lock(ClassItemsKey, ClassItemsKey + ClassItemsKey[0] + 1);
  lock[0] = uint8_t(ClassItemsKey[0] + id[0]);
  lock.insert(lock.end(), id + 1, id + 1 + id[0]);
  ASSERT_TRUE(call(Cat({Bytes({opened[0], 0, kTryLockCommand, 0, 1, 0}), lock})).empty());

  ASSERT_NE(file.guestSlots[0], nullptr);
  EXPECT_EQ(file.guestSlots[0]->entries[0].mode, 1);
  std::string before = Stored(id, FieldKey(1));
  RecordCursor* c = OnRecord();
  // With the fake clock moving on at each reading, a wait loop would change the tick count, so an
  // equal count proves that nothing waited.
  fakes::SetTicksPerReading(1);
  uint32_t ticks = fakes::Ticks();
  EXPECT_EQ(BeginRecordEdit(c, true), 301);
  EXPECT_EQ(fakes::Ticks(), ticks);  // one attempt, no waiting
  // The refusal leaves the guest's name in LockHolderName, which is the name that alert 301 shows.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(LockHolderName + 1), LockHolderName[0]), "Ragna");
  EXPECT_FALSE(CursorIsEditing(c));
  // No session is open, so Set has to get the record for itself and meets the same refusal.
  // Reading is not blocked, and Get still returns the committed value.
  EXPECT_EQ(Set(c, Ref(1), "mine"), 301);
  EXPECT_EQ(Stored(id, FieldKey(1)), before);
  EXPECT_EQ(Get(c, Ref(1)), "committed");
  // Once the guest lets go, the record can be edited.
  ASSERT_TRUE(call(Cat({Bytes({opened[0], 0, kUnlockCommand, 0, 0, 0}), lock})).empty());
  EXPECT_EQ(Set(c, Ref(1), "mine"), 0);
  // The value is already stored without an EndRecordEdit, because this Set ran outside any session
  // of the cursor.
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(1, 4), "mine");
  // The loop below empties the global session list, so that no guest is left over for the next
  // test.
  CloseRecordCursor(&c);
  while (GuestSessionList != nullptr) CloseGuestSession(GuestSessionList);
}

// RevertRecord leaves the session open: the later Sets still succeed, and EndRecordEdit commits
// what they left.
TEST_F(EditSessions, RevertingARecordOrAFieldPutsBackTheValuesBeforeTheSession) {
  RecordCursor* c = OnRecord();
  ASSERT_EQ(BeginRecordEdit(c, true), 0);
  ASSERT_EQ(Set(c, Ref(1), "changed"), 0);
  ASSERT_EQ(Set(c, Ref(2), "99"), 0);
  ASSERT_EQ(Set(c, Ref(7, 2), "new repetition"), 0);
  EXPECT_EQ(RevertRecord(c), 0);
  EXPECT_FALSE(CursorRecordModified(c));
  EXPECT_EQ(Get(c, Ref(1)), "committed");
  EXPECT_EQ(Get(c, Ref(2)), "12");
  EXPECT_EQ(Get(c, Ref(7, 2)), "");
  // Three values were put back with one refresh for the whole record.
  EXPECT_EQ(fakes::NeighbourCalls("refreshView"), 1);
  ASSERT_EQ(Set(c, Ref(1), "again"), 0);
  ASSERT_EQ(Set(c, Ref(2), "77"), 0);
  FieldRef one = Ref(1);
  // Only the field passed in goes back. Field 2 keeps "77", which is then committed beside the
  // unchanged field 1.
  RevertField(c, &one);
  EXPECT_EQ(Get(c, Ref(1)), "committed");
  EXPECT_EQ(Get(c, Ref(2)), "77");
  EndRecordEdit(c);
  EXPECT_EQ(Stored(id, FieldKey(1)).substr(1, 9), "committed");
  EXPECT_EQ(Stored(id, FieldKey(2)).substr(1, 2), "77");
  CloseRecordCursor(&c);
}

// A record that was not yet committed has no earlier values to go back to, so RevertRecord reports
// success and changes nothing.
TEST_F(EditSessions, ANewRecordIsNotRevertedAndStaysModified) {
  RecordCursor* c = NewRecordCursor();
  ASSERT_EQ(Set(c, Ref(1), "fresh"), 0);
  EXPECT_EQ(RevertRecord(c), 0);
  EXPECT_TRUE(CursorRecordModified(c));
  EXPECT_TRUE(CursorRecordIsNew(c));
  EXPECT_EQ(Get(c, Ref(1)), "fresh");
  EndRecordEdit(c);
  CloseRecordCursor(&c);
}

TEST_F(EditSessions, CommittingKeepsTheFieldIndexesCurrent) {
  InitEngineContexts();
  Define(20, kFieldKindStored, recordtest::kText);
  {
    // The definition is read, changed in one member and written back, so that its other settings
    // survive.
    FieldDefinition d;
    ReadFieldDefinition(&file, U(FieldKey(20)), &d);
    d.indexState = 1;
    ASSERT_TRUE(StoreFieldDefinition(&file, U(FieldKey(20)), &d));
  }
  for (const char* city : {"Boston", "Chicago"}) {
    RecordCursor* c = NewRecordCursor();
    ASSERT_EQ(Set(c, Ref(20), city), 0);
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  // Collects the entries in index order. Each call opens and closes its own walker, so it shows
  // the index as it is at that moment.
  auto indexed = [&] {
    std::vector<std::string> values;
    FieldRef ref = Ref(20);
    IndexWalker w = nullptr;
    EXPECT_EQ(OpenIndexWalker(&ref, true, &w), 0);
    Str255 value, entry;
    while (w != nullptr && NextIndexEntry(w, value, entry))
      values.push_back(std::string(reinterpret_cast<char*>(entry + 1), entry[0]));
    CloseIndexWalker(&w);
    return values;
  };
  EXPECT_EQ(indexed(), (std::vector<std::string>{"Boston", "Chicago"}));
  // An edit of an indexed record: the index has the new value and not the old.
  RecordCursor* c = nullptr;
  // SetUp's record is number 1, Boston is 2 and Chicago is 3.
  ASSERT_TRUE(OpenCursorAtRecord(&file, 3, AllRecordsKey, false, &c));  // after SetUp's record
  ASSERT_EQ(Get(c, Ref(20)), "Chicago");
  ASSERT_EQ(BeginRecordEdit(c, true), 0);
  ASSERT_EQ(Set(c, Ref(20), "Denver"), 0);
  EXPECT_EQ(indexed(), (std::vector<std::string>{"Boston", "Chicago"}));  // not yet committed
  EndRecordEdit(c);
  EXPECT_EQ(indexed(), (std::vector<std::string>{"Boston", "Denver"}));
  CloseRecordCursor(&c);
  // A new record is indexed when it is committed.
  c = NewRecordCursor();
  ASSERT_EQ(Set(c, Ref(20), "Albany"), 0);
  EndRecordEdit(c);
  CloseRecordCursor(&c);
  // Albany was added last but comes first, as the walker follows the order of the index and not
  // that of creation.
  EXPECT_EQ(indexed(), (std::vector<std::string>{"Albany", "Boston", "Denver"}));
}

}  // namespace
