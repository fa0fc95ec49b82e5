// The file to import: a script step's stored file, else the Open File dialog.
#include <gtest/gtest.h>

#include "error_numbers.h"
#include "exchange_fakes.h"
#include "exchange_test_files.h"
#include "fakes.h"
#include "file_paths.h"
#include "import_file_choice.h"
#include "import_types.h"
#include "record_layer_services.h"
#include "script_engine.h"

using namespace exchangetest;

namespace {

// Runs ChooseImportFile against faked script steps and a faked Open File dialog, and checks which
// of the two supplied the file. SetUp prepares a dialog answer of picked.csv as commas; a test
// then sets a stored file or error state before the call. The source shows in the chosen name and
// type and in the fakes' log, which Asked searches.
struct Choice : ::testing::Test {
  FileSpec chosen = {};
  OSType type = 0;
  void SetUp() override {
    fakes::Reset();
    ScriptLastError = 0;
    ErrorCaptureOn = 0;
    FileSpec dialogFile;
    fakes::LocalSpec("picked.csv", dialogFile);
    fakes::SetOpenFileAnswer(true, dialogFile, kImportCommas);
  }
  void TearDown() override {
    // The script state, dialog answer and error globals outlive the fixture, so they are put back
    // here for the tests that follow.
    fakes::SetScriptState(false, 0, 0);
    fakes::SetOpenFileAnswer(false, chosen, 0);
    ScriptLastError = 0;
    ErrorCaptureOn = 0;
  }
  bool Asked() {
    for (const std::string& line : fakes::Log())
      if (line == "OpenFileDialog 52") return true;
    return false;
  }
  std::string Name() { return fakes::Text(chosen.name); }
};

TEST_F(Choice, WithoutAScriptTheUserChooses) {
  // Starts from a nonzero error so that the 0 expected below shows the call cleared it.
  ScriptLastError = 7;
  ASSERT_TRUE(ChooseImportFile(kImportOpenOptions, &type, &chosen));
  EXPECT_TRUE(Asked());
  EXPECT_EQ("picked.csv", Name());
  EXPECT_EQ(kImportCommas, type);
  EXPECT_EQ(0, ScriptLastError);
}

TEST_F(Choice, AStoredFileThatExistsIsTaken) {
  std::string path = TempPath("stored.tab");
  WriteBytes(path, "a\tb\r\n");
  FileSpec stored;
  fakes::LocalSpec(path, stored);
  // Tabs differ from the dialog's commas, so the type also tells which source was used.
  fakes::SetStepFile(stored, kImportTabs);
  fakes::SetScriptState(true, 35, kStepStoredFile);
  ASSERT_TRUE(ChooseImportFile(kImportOpenOptions, &type, &chosen));
  EXPECT_FALSE(Asked());
  EXPECT_EQ(path, Name());
  EXPECT_EQ(kImportTabs, type);
}

TEST_F(Choice, AStoredFileOnAHostCountsAsPresent) {
  FileSpec stored;
  fakes::LocalSpec("Orders", stored);
  // No file named Orders is created here; the remote kind alone makes the stored file count as
  // present.
  stored.kind = kRemoteFileSpec;
  fakes::SetStepFile(stored, kImportDatabase);
  fakes::SetScriptState(true, 35, kStepStoredFile);
  ASSERT_TRUE(ChooseImportFile(kImportOpenOptions, &type, &chosen));
  EXPECT_FALSE(Asked());
  EXPECT_EQ(kImportDatabase, type);
}

TEST_F(Choice, AMissingStoredFileIsReportedAndTheUserAsked) {
  FileSpec stored;
  fakes::LocalSpec("no_such_folder/Gone.tab", stored);
  fakes::SetStepFile(stored, kImportTabs);
  fakes::SetScriptState(true, 35, kStepStoredFile);
  ASSERT_TRUE(ChooseImportFile(kImportOpenOptions, &type, &chosen));
  // The search at position 0 is a prefix test: the alert's first parameter must be the bare file
  // name, without its folder.
  bool titled = false;
  for (const std::string& line : fakes::Log())
    if (line.rfind("ParamText Gone.tab|", 0) == 0) titled = true;
  EXPECT_TRUE(titled);
  EXPECT_TRUE(Asked());
  // The stored-file option is cleared in the engine's own current step, not just ignored for this
  // call.
  EXPECT_EQ(0u, ScriptEngine.currentStep.options & kStepStoredFile);
  EXPECT_EQ("picked.csv", Name());
}

TEST_F(Choice, NoDialogWhileCapturingAfterErrors100Or803) {
  for (ErrorNumber last : {100, 803}) {
    fakes::Reset();
    ErrorCaptureOn = 1;
    ScriptLastError = last;
    // Options of 0 mean the step carries no file, which leaves the dialog as the only source, and
    // that must stay closed.
    fakes::SetScriptState(true, 35, 0);
    EXPECT_FALSE(ChooseImportFile(kImportOpenOptions, &type, &chosen)) << last;
    EXPECT_FALSE(Asked()) << last;
  }
  fakes::Reset();
  // The contrast to the loop: an error other than 100 or 803 does not hold the dialog back.
  ScriptLastError = 3;
  EXPECT_TRUE(ChooseImportFile(kImportOpenOptions, &type, &chosen));
}

TEST_F(Choice, ACancelledDialogChoosesNothing) {
  fakes::SetOpenFileAnswer(false, chosen, 0);
  EXPECT_FALSE(ChooseImportFile(kImportOpenOptions, &type, &chosen));
  // False is also the result when the dialog is suppressed, so the log must show that the user was
  // asked.
  EXPECT_TRUE(Asked());
}

}  // namespace
