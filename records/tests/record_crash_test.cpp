// Values written and flushed by a process that is then killed are all there when the file
// is opened again (POSIX: a child process of its own).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record_changes.h"
#include "record_deletion.h"
#include "record_file_fixture.h"

namespace {

using recordtest::FieldKey;
using recordtest::Records;
using recordtest::U;

constexpr int kFlushed = 40;

std::string Value(int i, int f) { return "record " + std::to_string(i) + " field " + std::to_string(f); }

TEST_F(Records, ValuesFlushedBeforeTheWriterWasKilledSurviveIt) {
  // The file is closed here first: this process must not write its view of it afterwards.
  Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Open(false);
    RecordCursor* c = NewRecordCursor();
    for (int i = 0; i < kFlushed; i++) {
      if (i > 0) NewRecordOrRequest(c, false, false);
      Set(c, Ref(1), Value(i, 1));
      Set(c, Ref(7, 3), Value(i, 7) + std::string(300, 'x'));
      EndRecordEdit(c);
    }
    Set(c, Ref(6), "global");
    DbFlushBuffers();
    // Work after the last flush may be lost, never what came before it.
    NewRecordOrRequest(c, false, false);
    Set(c, Ref(1), "unflushed");
    EndRecordEdit(c);
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  Open(false);
  FileNumber all = kNoFileNumber;
  NewFileNumber(&all);
  ASSERT_TRUE(DbFindPtr(mainStore, AllRecordsKey, all));
  Str255 id;
  int i = 0;
  while (DbNextKey(all, id) && i < kFlushed) {
    RecordCursor* c = nullptr;
    ASSERT_TRUE(OpenFileCursor(&file, id, AllRecordsKey, false, &c));
    EXPECT_EQ(Get(c, Ref(1)), Value(i, 1));
    EXPECT_EQ(Get(c, Ref(7, 3)), Value(i, 7) + std::string(300, 'x'));
    EXPECT_EQ(Get(c, Ref(6)), "global");
    CloseRecordCursor(&c);
    i++;
  }
  EXPECT_EQ(i, kFlushed);
  FreeFileNumber(all);
}

TEST_F(Records, AWriterKilledInsideAnEditSessionLeavesTheLastCommittedRecord) {
  Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Open(false);
    RecordCursor* c = NewRecordCursor();
    Set(c, Ref(1), "committed");
    Set(c, Ref(7, 2), "committed repetition");
    EndRecordEdit(c);
    DbFlushBuffers();
    // A session that changes the record, flushed in the middle and never ended: its working
    // copy is in the window's store, the file keeps the committed record.
    BeginRecordEdit(c, true);
    Set(c, Ref(1), "in the session");
    Set(c, Ref(7, 2), "");
    Set(c, Ref(7, 3), "added in the session");
    DbFlushBuffers();
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  Open(false);
  EXPECT_TRUE(DbVerify(mainStore));
  FileNumber all = kNoFileNumber;
  NewFileNumber(&all);
  ASSERT_TRUE(DbFindPtr(mainStore, AllRecordsKey, all));
  Str255 id;
  ASSERT_TRUE(DbNextKey(all, id));
  FreeFileNumber(all);
  RecordCursor* c = nullptr;
  ASSERT_TRUE(OpenFileCursor(&file, id, AllRecordsKey, false, &c));
  EXPECT_EQ(Get(c, Ref(1)), "committed");
  EXPECT_EQ(Get(c, Ref(7, 2)), "committed repetition");
  EXPECT_EQ(Get(c, Ref(7, 3)), "");
  // The record is free to edit again.
  EXPECT_EQ(BeginRecordEdit(c, true), 0);
  EndRecordEdit(c);
  CloseRecordCursor(&c);
}

// Deleting a found set, killed after some records went: the file holds what the last flush
// wrote (a flush after every fourth record), each record either whole and listed or gone with
// its list entry.
int gDeleted = 0;
int gKillAfter = 0;
Boolean DeleteThenMaybeDie(FileNumber store, const unsigned char* recordKey) {
  Boolean removed = RemoveRecordService(store, recordKey);
  if (++gDeleted % 4 == 0) DbFlushBuffers();
  if (gDeleted == gKillAfter) raise(SIGKILL);
  return removed;
}
const LockedItemServices kDyingDeletes = {RegisterNewRecordService, nullptr, nullptr, nullptr,
                                          DeleteThenMaybeDie};

TEST_F(Records, AKillDuringADeleteLeavesTheLastFlushedDeletionsAndWholeRecords) {
  constexpr int kRecords = 30, kFound = 20;
  std::vector<std::string> ids;
  RecordCursor* c = NewRecordCursor();
  for (int i = 0; i < kRecords; i++) {
    if (i > 0) NewRecordOrRequest(c, false, false);
    Set(c, Ref(1), Value(i, 1));
    Set(c, Ref(7, 2), Value(i, 7));
    unsigned char id[16];
    GetCursorRecordId(c, id);
    ids.push_back(std::string(reinterpret_cast<char*>(id), id[0] + 1u));
    EndRecordEdit(c);
  }
  CloseRecordCursor(&c);
  Close();
  const std::string saved = mainPath + ".before";
  std::filesystem::copy_file(mainPath, saved, std::filesystem::copy_options::overwrite_existing);
  for (int killAfter : {1, 6, 8, 13}) {
    // Each kill starts from the file as it was before any deletion.
    std::filesystem::copy_file(saved, mainPath, std::filesystem::copy_options::overwrite_existing);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Open(false);
      SetLockedItemServices(&kDyingDeletes);
      gKillAfter = killAfter;
      file.recordCount = kRecords;
      FileNumber found = kNoFileNumber;
      NewFileNumber(&found);
      DbPutPtr(mainStore, FoundSetKey, found);
      for (int i = 0; i < kFound; i++) DbPutKey(found, U(ids[size_t(i)]));
      FreeFileNumber(found);
      file.hasFoundSet = 1;
      file.foundCount = kFound;
      int32_t inUse = 0;
      DeleteRecordsOfList(&file, FoundSetKey, &inUse);
      _exit(3);  // not reached: the kill comes first
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << killAfter;
    Open(false);
    EXPECT_TRUE(DbVerify(mainStore));
    FileNumber all = kNoFileNumber;
    NewFileNumber(&all);
    ASSERT_TRUE(DbFindPtr(mainStore, AllRecordsKey, all));
    int listed = 0, deleted = 0;
    for (int i = 0; i < kRecords; i++) {
      bool inList = DbExists(all, U(ids[size_t(i)]));
      bool whole = Stored(U(ids[size_t(i)]), FieldKey(1)) != "missing";
      EXPECT_EQ(inList, whole) << "record " << i << " after " << killAfter;
      if (!inList) {
        deleted++;
        EXPECT_LT(i, kFound) << "only the found set is deleted";
        continue;
      }
      listed++;
      RecordCursor* r = nullptr;
      ASSERT_TRUE(OpenFileCursor(&file, U(ids[size_t(i)]), AllRecordsKey, false, &r));
      EXPECT_EQ(Get(r, Ref(1)), Value(i, 1));
      EXPECT_EQ(Get(r, Ref(7, 2)), Value(i, 7));
      CloseRecordCursor(&r);
    }
    FreeFileNumber(all);
    EXPECT_EQ(deleted, killAfter / 4 * 4) << killAfter;
    EXPECT_EQ(listed + deleted, kRecords);
    Close();
  }
  std::filesystem::remove(saved);
  Open(false);
}

}  // namespace
