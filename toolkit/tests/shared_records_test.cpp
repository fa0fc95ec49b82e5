// The window record and the file record as every part of the program shares them: the
// window's port first, the store numbers at the head of the file record, and a window
// found from its port through its reference value.
#include <gtest/gtest.h>

#include <cstddef>

#include "port_stack.h"
#include "test_support.h"
#include "toolkit_fakes.h"

using namespace toolkit_test;

TEST(SharedRecords, WindowRecordIsItsPortAndKeepsTheToolboxSize) {
  EXPECT_EQ(sizeof(WindowRecord), 320u);
  EXPECT_EQ(offsetof(WindowRecord, port), 0u);
  WindowRecord w{};
  EXPECT_EQ(static_cast<void*>(&w.port), static_cast<void*>(&w));
}

TEST(SharedRecords, FileRecordStoresComeFirstInTheirOrder) {
  struct Case {
    size_t offset, expected;
  };
  const Case cases[] = {
      {offsetof(FileRecord, mainFile), 0},           {offsetof(FileRecord, settingsStore), 1},
      {offsetof(FileRecord, temporaryStore), 2},     {offsetof(FileRecord, userStateStore), 3},
      {offsetof(FileRecord, settingsWriteStore), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(c.offset, c.expected);
  EXPECT_EQ(kFreeFileSlot, int8_t(0x80));
  EXPECT_EQ(kFreeFileSlot, kNoFileNumber);
}

TEST(SharedRecords, DocumentWindowFocusesItsFileAndAFreeSlotDoesNothing) {
  fakes::ResetToolkitServices();
  SetCurrentPort(nullptr);
  Document doc(3);
  FocusWindow(&doc.window, 0);
  EXPECT_EQ(CurrentFile, &doc.file);
  EXPECT_EQ(CurrentWindow, &doc.window);
  EXPECT_EQ(CurrentDocumentPort, &doc.window);
  EXPECT_EQ(CurrentPort, &doc.window.port);

  fakes::ResetToolkitServices();
  SetCurrentPort(nullptr);
  Document freed(kFreeFileSlot);
  FocusFileWindow(&freed.file, 1);
  EXPECT_EQ(CurrentFile, nullptr);
  EXPECT_EQ(CurrentPort, nullptr);
}
