// The pending work of one window, in its order, each bit done once.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document_tables.h"
#include "document_windows.h"
#include "fakes.h"
#include "file_record.h"
#include "idle_pass.h"

namespace {
std::vector<std::string> WorkOf(uint16_t bits, Boolean front, uint16_t* left) {
  fakes::Reset();
  if (!FileTable) EXPECT_EQ(AllocDocumentTables(), 0);
  FileRecord* file = &FileTable[0];
  std::memset(file, 0, sizeof *file);
  file->pendingWork = bits;
  WindowIdleWork(file, front);
  *left = file->pendingWork;
  return fakes::Log();
}

TEST(IdlePass, WindowWorkInOrder) {
  struct Case {
    uint16_t bits;
    Boolean front;
    std::vector<std::string> calls;
    uint16_t left;
  } cases[] = {
      {0x0040 | 0x0020 | 0x0008, 1,
       {"ProcessRecordChangeQueue", "RecordMaintenancePass", "RefreshFileScripts"}, 0x0008},
      // The scripts' bits stay for the refresh, which clears them once it has done its work.
      {0x0010, 0, {"RefreshFileScripts"}, 0x0010},
      {0x0200 | 0x0800, 1, {"ReloadCurrentLayout", "UpdateTextRuler 1"}, 0},
      {0x0800, 0, {}, 0x0800},  // the ruler only of the front window
      {0x1000, 0, {"DrawRecordInView 4 3"}, 0},
      {0x0400 | 0x0100, 1, {}, 0x0500},  // not the idle pass's
  };
  for (const Case& c : cases) {
    uint16_t left = 0;
    EXPECT_EQ(WorkOf(c.bits, c.front, &left), c.calls) << std::hex << c.bits;
    EXPECT_EQ(left, c.left) << std::hex << c.bits;
  }
}
}  // namespace
