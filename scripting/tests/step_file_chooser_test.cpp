// ChooseStepFile by step code over recording fakes of the choosers: what each is asked, and
// what the step keeps of the choice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_record.h"
#include "step_file_chooser_fakes.h"
#include "step_option_dialogs.h"

namespace {

namespace fakes = stepfilefakes;
using Bytes = std::vector<uint8_t>;

// The length byte is included, so an empty area reads as {0} and not as an empty vector.
Bytes FirstArea(const ScriptStep& s) {
  return Bytes(s.firstArea, s.firstArea + s.firstArea[0] + 1);
}
std::string Name(const FileSpec& f) {
  return std::string(reinterpret_cast<const char*>(f.name + 1), f.name[0]);
}

class StepFileChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    // The name is a Pascal string of 7 characters; the save dialog is expected to start from it
    // when the step has no file.
    file_.spec.name[0] = 7;
    std::memcpy(file_.spec.name + 1, "Current", 7);
  }
  // The area is given with its length byte, and the default {0} is an empty one. It is copied
  // unchecked, so it must fit in firstArea.
  ScriptStep Step(int code, uint32_t options = 0, Bytes area = {0}) {
    ScriptStep s{};
    s.code = uint8_t(code);
    s.options = options;
    std::memcpy(s.firstArea, area.data(), area.size());
    return s;
  }
  FileRecord file_{};
};

TEST_F(StepFileChooser, TheChooserOfEachStep) {
  struct Case {
    int code;
    std::string call;
  };
  const Case cases[] = {
      {33, "OpenFileDialog 52 ALL "}, {95, "OpenFileDialog 36 ZTDB"}, {1, "OpenFileDialog 4 ZTDB"},
      {34, "OpenFileDialog 4 ZTDB"},  {12, "OpenFileDialog 52 ZTDB"}, {59, "ChooseMovieFile"},
  };
  for (const Case& c : cases) {
    // The fakes record calls until they are reset, so each case needs a fresh start to be compared
    // with a single call.
    fakes::Reset();
    ScriptStep s = Step(c.code);
    EXPECT_TRUE(ChooseStepFile(&s, &file_)) << c.code;
    EXPECT_EQ(fakes::Calls(), std::vector<std::string>{c.call}) << c.code;
    EXPECT_EQ(Name(s.file), "CHOSEN") << c.code;
    EXPECT_NE(s.options & kStepStoredFile, 0u) << c.code;
    // A step without data or area of its own gets the placeholder key of kind 0.
    EXPECT_EQ(FirstArea(s), (Bytes{3, 2, 1, 0})) << c.code;
  }
}

TEST_F(StepFileChooser, ExportAndImportStartFromTheStoredFormatOrTheFilesSettings) {
  struct Case {
    int code;
    Bytes area;
    std::string call;
  };
  // An empty area and the three-byte placeholder count alike as no format, and code 36 then starts
  // from SYLK. A four-byte area is taken as the stored type, so 'DIF ' goes to the chooser as it
  // is.
  const Case cases[] = {
      {36, {0}, "ChooseExportFile SYLK"},
      {36, {3, 2, 1, 0}, "ChooseExportFile SYLK"},
      {36, {4, 'D', 'I', 'F', ' '}, "ChooseExportFile DIF "},
      {35, {0}, "ChooseImportFile 52 DBF "},
      {35, {4, 'T', 'A', 'B', 'S'}, "ChooseImportFile 52 TABS"},
  };
  for (const Case& c : cases) {
    fakes::Reset();
    fakes::ChosenType() = 0x574B5320;  // 'WKS '
    ScriptStep s = Step(c.code, kStepHasData, c.area);
    EXPECT_TRUE(ChooseStepFile(&s, &file_));
    EXPECT_EQ(fakes::Calls(), std::vector<std::string>{c.call});
    // The chosen type replaces whatever the area held, as a length of 4 and the four characters
    // with the high byte first: 0x57 is the W.
    EXPECT_EQ(FirstArea(s), (Bytes{4, 'W', 'K', 'S', ' '}));
  }
}

TEST_F(StepFileChooser, SaveACopyKeepsItsKindAndACancelOnAStepWithoutAFileLeavesNone) {
  fakes::ChosenKind() = 2;
  ScriptStep s = Step(37);
  EXPECT_TRUE(ChooseStepFile(&s, &file_));
  EXPECT_EQ(fakes::Calls(), std::vector<std::string>{"SaveACopyAs Current 1 0 1"});
  // The kind is kept as a one-byte area. The same step is then used again, so the second call must
  // start from the file and the kind 2 that the first one stored, where the first had started from
  // Current and 1.
  EXPECT_EQ(FirstArea(s), (Bytes{1, 2}));
  EXPECT_EQ(Name(s.file), "CHOSEN");
  fakes::Reset();
  EXPECT_TRUE(ChooseStepFile(&s, &file_));
  EXPECT_EQ(fakes::Calls(), std::vector<std::string>{"SaveACopyAs CHOSEN 2 0 1"});
  fakes::Reset();
  // Outcome 1 stands for a cancel: the call returns false and the step gets neither a name nor the
  // option.
  fakes::Outcome() = 1;
  ScriptStep none = Step(37);
  EXPECT_FALSE(ChooseStepFile(&none, &file_));
  EXPECT_EQ(none.file.name[0], 0);
  EXPECT_EQ(none.options & kStepStoredFile, 0u);
}

TEST_F(StepFileChooser, APictureKeepsTheReferenceChoiceAndFailuresAreShown) {
  fakes::ChosenKind() = 1;
  ScriptStep s = Step(56);
  EXPECT_TRUE(ChooseStepFile(&s, &file_));
  EXPECT_NE(s.options & (1u << 11), 0u);
  // The step still has bit 11 set from the first run, so this run shows that the bit is cleared as
  // well as set.
  fakes::ChosenKind() = 0;
  EXPECT_TRUE(ChooseStepFile(&s, &file_));
  EXPECT_EQ(s.options & (1u << 11), 0u);
  struct Case {
    int code;
    ErrorNumber outcome;
    std::vector<std::string> calls;
  };
  // For both codes outcome 1 ends quietly, while another error number is passed on to
  // ShowErrorAlert. In all four cases the step is left without a stored file.
  const Case cases[] = {
      {56, 1, {"ImportPictureDialog"}},
      {56, 108, {"ImportPictureDialog", "ShowErrorAlert 108"}},
      {59, 1, {"ChooseMovieFile"}},
      {59, -43, {"ChooseMovieFile", "ShowErrorAlert -43"}},
  };
  for (const Case& c : cases) {
    fakes::Reset();
    fakes::Outcome() = c.outcome;
    ScriptStep t = Step(c.code);
    EXPECT_FALSE(ChooseStepFile(&t, &file_));
    EXPECT_EQ(fakes::Calls(), c.calls);
    EXPECT_EQ(t.options & kStepStoredFile, 0u);
  }
}

}  // namespace
