// The program's locked-item services: a record made through a cursor is listed in the
// file's all-records list, and still there once the file is opened again; a deleted one is
// taken out. With Layout mode's half alone (as the program once installed) a new record
// was stored but never listed.
#include <gtest/gtest.h>

#include "locked_item_services.h"
#include "file_numbers.h"
#include "key_paths.h"
#include "record_changes.h"
#include "record_file_fixture.h"

using recordtest::Records;

namespace {

int32_t LayoutCount(FileNumber) { return 3; }
Boolean DeleteLayout(FileNumber, const unsigned char*) { return true; }
void RegisterLayoutItem(FileNumber, const unsigned char*, const unsigned char*, const unsigned char*) {}

const LockedItemServices kLayoutHalf = {nullptr, RegisterLayoutItem, LayoutCount, DeleteLayout, nullptr};

class ProgramServices : public Records {
 protected:
  // A committed record made through a cursor on the all-records list; its id. The cursor
  // stays on it when asked for.
  std::string NewRecord(RecordCursor** keep = nullptr) {
    RecordCursor* c = nullptr;
    EXPECT_TRUE(OpenFileCursor(&file, nullptr, AllRecordsKey, false, &c));
    EXPECT_EQ(0, NewRecordOrRequest(c, false, false));
    EndRecordEdit(c);
    unsigned char id[16];
    GetCursorRecordId(c, id);
    if (keep != nullptr)
      *keep = c;
    else
      CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), id[0] + 1u);
  }
  // The record is in the file's stored all-records list.
  bool Listed(const std::string& id) {
    TemporaryNumber all;
    return DbFindPtr(file.mainFile, AllRecordsKey, all.n) && DbExists(all.n, recordtest::U(id));
  }
};

TEST(ProgramLockedItemServices, TheLayoutHalfWithTheRecordLayersEntries) {
  LockedItemServices s = ProgramLockedItemServices(kLayoutHalf);
  EXPECT_EQ(&RegisterNewRecordService, s.registerRecord);
  EXPECT_EQ(&RemoveRecordService, s.deleteRecord);
  EXPECT_EQ(&RegisterLayoutItem, s.registerLayoutItem);
  EXPECT_EQ(&LayoutCount, s.layoutCount);
  EXPECT_EQ(&DeleteLayout, s.deleteLayout);
}

TEST_F(ProgramServices, NewRecordsAreListedAndStayListed) {
  InstallProgramLockedItemServices(kLayoutHalf);
  std::string a = NewRecord(), b = NewRecord();
  EXPECT_TRUE(Listed(a));
  EXPECT_TRUE(Listed(b));
  Reopen();
  EXPECT_TRUE(Listed(a));
  EXPECT_TRUE(Listed(b));
}

TEST_F(ProgramServices, ADeletedRecordLeavesTheList) {
  InstallProgramLockedItemServices(kLayoutHalf);
  std::string kept = NewRecord();
  RecordCursor* c = nullptr;
  std::string gone = NewRecord(&c);
  EXPECT_EQ(0, DeleteRecordOrRequest(c));
  CloseRecordCursor(&c);
  Reopen();
  EXPECT_TRUE(Listed(kept));
  EXPECT_FALSE(Listed(gone));
}

TEST_F(ProgramServices, TheLayoutHalfAloneListedNothing) {
  SetLockedItemServices(&kLayoutHalf);
  std::string a = NewRecord();
  EXPECT_FALSE(Listed(a));
  Reopen();
  EXPECT_FALSE(Listed(a));
}

}  // namespace
