// A structure change killed in the middle of its per-record pass is finished when the file
// is opened again: every record ends converted, none half (POSIX: a child process).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "structure_change_fixture.h"

namespace {

using recordtest::kContainer;
using recordtest::kNumber;
using recordtest::kText;
using recordtest::StructureChanges;
using recordtest::U;

constexpr int kRecords = 12;
constexpr int kKillAfter = 5;

int gDone = 0;
void KillMidway(int point) {
  if (point != kStructureChangeRecordDone || ++gDone < kKillAfter) return;
  DbFlushBuffers();
  raise(SIGKILL);
}

std::string Text(int i) { return "row " + std::to_string(i) + "\rsecond line\r" + std::string(300, 'z'); }

TEST_F(StructureChanges, AKillInsideTheEndIsRecoveredAtTheNextOpening) {
  int notes = NewField("Notes", kFieldKindStored, kText);
  int picture = NewField("Picture", kFieldKindStored, kText);
  int kept = NewField("Kept", kFieldKindStored, kText);
  for (int i = 0; i < kRecords; i++) {
    RecordCursor* c = NewRecordCursor();
    Set(c, Ref(notes), Text(i));
    Set(c, Ref(picture), "picture " + std::to_string(i));
    Set(c, Ref(kept), "kept\r" + std::to_string(i));
    EndRecordEdit(c);
    ids.emplace_back(reinterpret_cast<char*>(c->recordId), c->recordId[0] + 1u);
    CloseRecordCursor(&c);
  }
  Close();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Open(false);
    if (!BeginStructureChange(&file)) _exit(2);
    Retype(notes, kFieldKindStored, kNumber);
    Retype(picture, kFieldKindStored, kContainer);
    SetStructureChangeHook(KillMidway);
    EndStructureChange(&file);
    _exit(3);  // the pass must not get this far
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);

  Open(false);
  EXPECT_TRUE(StructureChangeLevelExists(&file));
  EXPECT_EQ(Definition(notes).type, kNumber);
  // The kill left the pass half done: the first records converted, the last ones not.
  EXPECT_EQ(Value(0, notes).find('\r'), std::string::npos);
  EXPECT_EQ(Value(size_t(kRecords - 1), notes), Text(kRecords - 1));
  RecoverStructureChange(&file);
  EXPECT_FALSE(StructureChangeLevelExists(&file));
  for (int i = 0; i < kRecords; i++) {
    std::string flat = Text(i);
    for (char& ch : flat)
      if (ch == '\r') ch = ' ';
    EXPECT_EQ(Value(size_t(i), notes), flat.substr(0, 255)) << i;
    EXPECT_EQ(Stored(U(ids[size_t(i)]), recordtest::FieldKey(picture)), "missing") << i;
    EXPECT_EQ(Value(size_t(i), kept), "kept\r" + std::to_string(i)) << i;
  }
  EXPECT_TRUE(DbVerify(mainStore));
  // A second opening finds nothing left to do.
  Reopen();
  EXPECT_FALSE(StructureChangeLevelExists(&file));
  EXPECT_TRUE(DbVerify(mainStore));
}

}  // namespace
