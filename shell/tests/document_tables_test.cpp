// The file and window tables after start-up: every slot free, the idle pass at slot 50.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_tables.h"
#include "shell_fakes.h"

namespace {

// The tables are allocated once for the suite and shared by its tests, so a test that counts on
// free slots calls InitDocumentTables itself.
class DocumentTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(AllocDocumentTables(), noErr); }
  void SetUp() override { shellfakes::Reset(); }
};

TEST_F(DocumentTables, ResetRunsInItsOrder) {
  InitDocumentTables();
  // The whole log is compared, so a step added, dropped or moved in the reset fails here, and this
  // list has to change with it.
  const std::vector<std::string> expected = {
      "SetUpTempFolder",          "ResetReferenceOpenNesting",
      "ResetRendererState",       "ResetPreviewState",
      "ResetEditSession",         "KeepDefaultScriptsMenu",
      "ClearFormatMenuExtraItem", "ClearQuitState",
      "ResetScriptErrorCapture",  "ResetPrintEngine",
      "SetHostChunkUnpacker",     "InitDragSettings",
      "InitLayoutModeState",      "AdjustMenus none 0",
      "SetCursorKind 0",
  };
  EXPECT_EQ(shellfakes::Calls(), expected);
}

// Each slot and each current pointer is first given a used value; otherwise the test would pass on
// tables that were free already.
TEST_F(DocumentTables, AfterResetAllFiftySlotsAreFree) {
  for (int i = 0; i < kDocumentSlots; ++i) {
    FileTable[i].mainFile = int8_t(i);
    WindowTable[i].kind = kWindowKindDocument;
  }
  CurrentFile = &FileTable[3];
  CurrentWindow = &WindowTable[3];
  CurrentDocumentPort = &WindowTable[3];
  CurrentPort = &WindowTable[3].port;
  OpenWindowCount = 7;
  InitDocumentTables();
  int freeFiles = 0, freeWindows = 0;
  for (int i = 0; i < kDocumentSlots; ++i) {
    freeFiles += FileTable[i].mainFile == kFreeFileSlot;
    freeWindows += WindowTable[i].kind == kWindowKindFree;
  }
  EXPECT_EQ(freeFiles, 50);
  EXPECT_EQ(freeWindows, 50);
  EXPECT_EQ(IdleWindowSlot, 50) << "the first idle pass must start with slot 1";
  EXPECT_EQ(OpenWindowCount, 0);
  EXPECT_EQ(CurrentFile, nullptr);
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(CurrentDocumentPort, nullptr);
  EXPECT_EQ(CurrentPort, nullptr);
}

// Slot numbers start at 1 and array indexes at 0, which leaves 0 to mean that no slot is free.
// With indexes 0 and 1 taken the answer is 3, and with only index 49 free it is 50.
TEST_F(DocumentTables, FreeSlotsAreFoundLowestFirstAndNoneWhenFull) {
  InitDocumentTables();
  EXPECT_EQ(FindFreeFileSlot(), 1);
  FileTable[0].mainFile = 5;
  FileTable[1].mainFile = 6;
  EXPECT_EQ(FindFreeFileSlot(), 3);
  for (int i = 0; i < kDocumentSlots; ++i) FileTable[i].mainFile = 1;
  EXPECT_EQ(FindFreeFileSlot(), 0);
  FileTable[49].mainFile = kFreeFileSlot;
  EXPECT_EQ(FindFreeFileSlot(), 50);
}

// The link is the record's refCon, which holds the file's address as an integer. A null window
// gives a null file.
TEST_F(DocumentTables, AWindowRecordNamesItsFile) {
  EXPECT_EQ(FileRecordOfWindow(nullptr), nullptr);
  WindowTable[4].refCon = reinterpret_cast<intptr_t>(&FileTable[4]);
  EXPECT_EQ(FileRecordOfWindow(&WindowTable[4]), &FileTable[4]);
  EXPECT_NE(PopupListWindowRecord, nullptr);
}

// Pins the record's size: a field added or widened in WindowRecord shows up here as a size other
// than 320.
TEST(DocumentTableSizes, StackBaseHoldsAPointer) {
  EXPECT_EQ(sizeof(WindowRecord), 320u);
  EXPECT_EQ(sizeof(uintptr_t), sizeof(void*));
}

}  // namespace
