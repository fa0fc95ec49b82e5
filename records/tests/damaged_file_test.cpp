/*
 * Drives the alert for a file that can't be read or written, and the quit that follows a fatal
 * error, against fakes that record dialog and shutdown calls. A test queues item hits in
 * ModalItems, makes the call, then reads the log, ^0, the item texts and the halt code. Item 1
 * means Continue and returns true; item 2 means Exit, which disposes the dialog and runs the same
 * shutdown that QuitAfterFatalError runs alone. One test uses a real engine store, to show where
 * the file name comes from.
 */
#include <gtest/gtest.h>

#include "damaged_file.h"
#include "engine_record_layer.h"
#include "local_store.h"
#include "fakes.h"
#include "pstring.h"
#include "program_halt.h"
#include "test_resources.h"
#include "test_strings.h"

namespace {

const char kDamaged[] = "";  // the dialog keeps its own text
const char kRead[] =
    "Sorry, Tessory is unable to read the disk this file is on. Click Continue to try again, "
    "or click Exit and copy this file to another disk.";
const char kUpdate[] =
    "Sorry, Tessory is unable to update the disk this file is on. Click Continue to try again, "
    "or click Exit and copy this file to another disk.";
const char kFull[] =
    "The disk is full or the maximum size for this file has been reached. Click Continue to "
    "search for more room within the file. Click Exit to exit Tessory.";

class DamagedFile : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, so no test runs without its string lists.
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    fakes::Reset();
  }
};

}  // namespace

TEST_F(DamagedFile, EachCodeShowsItsMessageAndContinueRetries) {
  // Only 10198, 10199 and 10200 bring a text of their own. 10201, just past them, is handled like
  // 0 and 2.
  struct Case {
    int32_t code;
    const char* text;
  } cases[] = {{10198, kRead}, {10199, kUpdate}, {10200, kFull},
               {0, kDamaged},  {2, kDamaged},    {10201, kDamaged}};
  for (const Case& c : cases) {
    // Without this reset, the item text of an earlier code would still be there when a later code
    // is checked for setting none.
    fakes::Reset();
    fakes::ModalItems() = {1};
    EXPECT_TRUE(DamagedFileAlert(c.code, "Sales.KPL"));
    EXPECT_EQ(fakes::ParamText0(), "Sales.KPL");
    if (c.text[0] == 0) {
      EXPECT_TRUE(fakes::ItemTexts().empty()) << c.code;
    } else {
      EXPECT_EQ(fakes::ItemTexts()[3], c.text) << c.code;
    }
    // -1 is what the fake reports while nothing has asked to halt.
    EXPECT_EQ(fakes::HaltCode(), -1);
  }
}

TEST_F(DamagedFile, DialogSequence) {
  fakes::ModalItems() = {5, 0, 1};  // other items keep the dialog up
  EXPECT_TRUE(DamagedFileAlert(10200, nullptr));
  // A null name becomes <unknown> in ^0. The message goes into item 3 before ShowDialog, and the
  // hits 5 and 0 each cost one more ModalDialog round before 1 ends the loop.
  std::vector<std::string> expected = {
      "ParamText <unknown>|||", "GetNewDialog 8 1024",
      "SetAlertIconItem 0 2",   std::string("SetIText 3 ") + kFull,
      "ShowDialog 8",           "AlertBeep 2",
      "ModalDialog 5",          "ModalDialog 0",
      "ModalDialog 1",          "DisposeDialog",
  };
  EXPECT_EQ(fakes::Log(), expected);
}

TEST_F(DamagedFile, ExitHaltsWith255) {
  fakes::ModalItems() = {2};
  EXPECT_FALSE(DamagedFileAlert(10198, "Sales.KPL"));
  EXPECT_EQ(fakes::HaltCode(), 255);
  // Only the last six lines matter here: the dialog must be gone before the shutdown steps start,
  // and the halt comes last.
  std::vector<std::string> tail(fakes::Log().end() - 6, fakes::Log().end());
  std::vector<std::string> expected = {"DisposeDialog",          "DestroyFrameWindow",
                                       "UnloadNetworkModule",    "UnbindSpellingLibrary",
                                       "FreeResourceLibrary", "HaltProgram 255"};
  EXPECT_EQ(tail, expected);
}

TEST_F(DamagedFile, NoDialogMeansContinue) {
  fakes::SetDialogAvailable(false);
  // With no dialog to ask in, the alert answers true, the same as Continue, and sets no item text.
  EXPECT_TRUE(DamagedFileAlert(10198, "x"));
  for (const std::string& line : fakes::Log()) EXPECT_EQ(line.find("SetIText"), std::string::npos);
}

TEST_F(DamagedFile, AlertIfFileDamagedNamesTheStore) {
  // True means the operation went well, so nothing is logged whatever the store number.
  AlertIfFileDamaged(true, 3);
  EXPECT_TRUE(fakes::Log().empty());

  {
    EngineSession engine;
    LocalStore store("Orders.KPL");
    ASSERT_TRUE(store.created());
    fakes::Log().clear();
    AlertIfFileDamaged(false, store.number());
    EXPECT_EQ(fakes::ParamText0(), "Orders.KPL");  // the name the engine keeps for the store
    EXPECT_TRUE(fakes::ItemTexts().empty());       // code 0 keeps the damaged text
  }

  // Clears the Orders.KPL left in ^0, so that <unknown> can only come from the call with a number
  // that names no store.
  fakes::Reset();
  AlertIfFileDamaged(false, -128);
  EXPECT_EQ(fakes::ParamText0(), "<unknown>");
}

TEST_F(DamagedFile, QuitAfterFatalError) {
  EngineBusyCount = 0;
  QuitAfterFatalError();
  // The engine stops (the transport is unloaded and no guest is served any more).
  std::vector<std::string> expected = {"DestroyFrameWindow", "UnloadNetworkModule",
                                       "UnbindSpellingLibrary", "FreeResourceLibrary",
                                       "HaltProgram 255"};
  EXPECT_EQ(fakes::Log(), expected);
  // The quit raises the busy count and leaves it raised, so the test sets this global back to 0
  // for the tests after it.
  EXPECT_EQ(EngineBusyCount, 1);
  EXPECT_EQ(fakes::HaltCode(), 255);
  EngineBusyCount = 0;
}

TEST_F(DamagedFile, QuitBeforeTheShellRegistersStillStopsTheEngine) {
  SetFatalExitProcs(FatalExitProcs{nullptr, nullptr});
  QuitAfterFatalError();
  // With both procs null, the window, spelling and resource library steps drop out; unloading the
  // network module and halting don't depend on them.
  std::vector<std::string> expected = {"UnloadNetworkModule", "HaltProgram 255"};
  EXPECT_EQ(fakes::Log(), expected);
}
