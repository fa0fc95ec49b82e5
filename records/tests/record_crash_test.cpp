// Values written and flushed by a process that is then killed are all there when the file
// is opened again (POSIX: a child process of its own).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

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

}  // namespace
