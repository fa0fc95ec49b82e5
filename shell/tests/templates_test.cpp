// The template chooser's lists and alerts, and its absence from the runtime library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "preferences.h"
#include "template_chooser_fakes.h"
#include "templates.h"

namespace fs = std::filesystem;

// Checks the template chooser from its list building to the finished copy. Plain tests cover
// names, alert numbers and picture places. The Chooser fixture builds a small template tree on
// disk and runs the start-up dialog over it, with item hits queued in the fakes beforehand. What
// happened is then read from the fakes' log, so a test that runs the dialog twice resets them in
// between. The copy tests skip the dialog and compare real files.
TEST(Templates, NamesAreListedWithoutTheirEndingInInternationalOrder) {
  const fs::path folder = fs::temp_directory_path() / ("tessory_templates_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "Business" / "Invoices");
  fs::create_directories(folder / ".cache");
  fs::create_directories(folder / "home");
  // The ending is matched in any letter case but must be the whole ending, so "Aardvark.zt3x"
  // keeps its own. A name without the ending, such as "able", is still listed, while a name
  // starting with a dot is not.
  for (const char* name : {"ABC.zt3", "abd.ZT3", ".hidden", "Zebra.Zt3", "able", "Aardvark.zt3x"})
    std::ofstream(folder / "Business" / name) << "x";
  // Byte order would put "ABC" before "Aardvark" and both "abd" and "able" after "Zebra"; the
  // expected order compares letters regardless of case.
  EXPECT_EQ(FillTemplateList((folder / "Business").string() + "/"),
            (std::vector<std::string>{"Aardvark.zt3x", "ABC", "abd", "able", "Invoices", "Zebra"}));
  EXPECT_EQ(TemplateCategories(folder.string() + "/"), (std::vector<std::string>{"Business", "home"}));
  // 1 is a file, 2 a folder and 0 a path where nothing exists.
  EXPECT_EQ(FileEntryKind((folder / "Business" / "ABC.zt3").string().c_str()), 1);
  EXPECT_EQ(FileEntryKind((folder / "Business").string().c_str()), 2);
  EXPECT_EQ(FileEntryKind((folder / "missing").string().c_str()), 0);
  fs::remove_all(folder);
}

TEST(Templates, CopyErrorsAndTheirAlerts) {
  // Several codes share an alert: -1073, -49 and -54 all give 803. Zero gives 802, the same as
  // -999.
  const std::pair<int16_t, ErrorNumber> cases[] = {
      {-1073, 803}, {-49, 803},  {-54, 803},   {-42, 814}, {-121, 814}, {5, 801},
      {-1074, 812}, {3, 812},    {2, 805},     {-46, 4003}, {-5010, 4003}, {-1, 807},
      {1, 800},     {-34, 800},  {-35, 100},   {-43, 100}, {4, 1},      {-999, 802}, {0, 802}};
  for (const auto& [os, alert] : cases) EXPECT_EQ(TemplateCopyAlert(os), alert) << os;
}

TEST(Templates, WithoutTheDialogTheStartIsNotHandled) {
  fakes::Reset();
  fakes::SetDialogAvailable(false);
  EXPECT_FALSE(RunStartupAction(1));
  EXPECT_EQ(fakes::Log().front(), "GetNewDialog 8300 0");
  // The switch belongs to the shared fakes, so it is turned back on for the tests that follow.
  fakes::SetDialogAvailable(true);
}

TEST(Templates, ThePicturesStandInTheirItemAsTheirSizesSay) {
  // The item is 300 wide and the pictures 100 and 60, which leaves 140. A third of that, rounded
  // down, is 46, so the second picture starts at 20 + 100 + 46 = 166 and ends 60 further on, at
  // 226.
  Rect item{};
  item.left = 20, item.top = 10, item.right = 320, item.bottom = 110;
  Rect first{}, second{};
  TemplatePicturePlaces(item, 100, 40, 60, 30, &first, &second);
  EXPECT_EQ((std::vector<int>{first.left, first.top, first.right, first.bottom}),
            (std::vector<int>{20, 10, 120, 50}));
  // A third of the 140 pixels left over between them; a quarter of 40 down.
  EXPECT_EQ((std::vector<int>{second.left, second.top, second.right, second.bottom}),
            (std::vector<int>{166, 20, 226, 50}));
}

namespace {

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Logged(const std::string& line) {
  const auto& log = fakes::Log();
  return std::find(log.begin(), log.end(), line) != log.end();
}

std::vector<std::string> LoggedRows() {
  std::vector<std::string> rows;
  // Searching backwards from position 0 can match only at the start of the line; the prefix is
  // eight characters long, and the rest is the row's text.
  for (const std::string& line : fakes::Log())
    if (line.rfind("ListRow ", 0) == 0) rows.push_back(line.substr(8));
  return rows;
}

// Two visible categories are made, Business and Home, plus a dotted folder that must not count.
// Business holds a template that is a single file and one that is a folder.
class Chooser : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    fakes::PopupValues().clear();
    DbStartEngine();
    folder_ = fs::temp_directory_path() / ("tessory_chooser_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "TEMPLATE" / "Business" / "Invoices.ZT3");
    fs::create_directories(folder_ / "TEMPLATE" / "Home");
    fs::create_directories(folder_ / "TEMPLATE" / ".cache");
    for (const char* name : {"ABC.zt3", ".hidden"})
      std::ofstream(folder_ / "TEMPLATE" / "Business" / name, std::ios::binary) << "abc template";
    // Each file is filled with the second letter of its name, 'n' for one.zt3 and 'w' for two.zt3,
    // so copies that were swapped would be noticed.
    for (const char* name : {"one.zt3", "two.zt3", ".skip"})
      std::ofstream(folder_ / "TEMPLATE" / "Business" / "Invoices.ZT3" / name, std::ios::binary)
          << std::string(5000, name[1]);
    std::ofstream(folder_ / "TEMPLATE" / "Home" / "Zed.zt3") << "z";
    // Kept because tests change these global flags; TearDown puts them back.
    flags_ = PreferenceFlags;
  }
  void TearDown() override {
    PreferenceFlags = flags_;
    // A hook left in place would still be called in later tests that run the dialog.
    fakes::ModalDialogHook() = nullptr;
    DbStopEngine();
    fs::remove_all(folder_);
  }
  std::string Templates() const { return (folder_ / "TEMPLATE").string() + "/"; }
  fs::path folder_;
  uint16_t flags_ = 0;
};

}  // namespace

// Each case queues the items hit in the dialog, ending with 1 for OK or 2 for Cancel. The last
// case presses OK alone, so the button checked at set-up, item 3, decides.
TEST_F(Chooser, OkFollowsTheChosenRadioButton) {
  struct Case {
    std::vector<int16_t> items;
    const char* reached;  // nil: nothing is created or opened
    bool nothingElse;
  } cases[] = {
      {{4, 1}, "CreateAndRegisterFile ", true},  // an empty file: New File names it
      {{5, 1}, "OpenFileDialog 86", true},       // an existing file: the Open dialog
      {{4, 2}, nullptr, true},                   // Cancel does nothing, yet handled the start
      {{1}, nullptr, true},  // from a template: the save dialog, cancelled natively
  };
  for (const Case& c : cases) {
    fakes::Reset();
    for (int16_t item : c.items) fakes::ModalItems().push_back(item);
    EXPECT_TRUE(RunStartupActionIn(Templates(), 1));
    if (c.reached) EXPECT_TRUE(Logged(c.reached)) << c.items.front();
    // Also proves that the other route was not taken; with no route expected, neither may appear.
    if (!c.reached || c.nothingElse) {
      for (const char* other : {"CreateAndRegisterFile ", "OpenFileDialog 86"})
        if (!c.reached || std::string(other) != c.reached) EXPECT_FALSE(Logged(other)) << other;
    }
    EXPECT_TRUE(Logged("DisposeDialog"));
    EXPECT_TRUE(Logged("ListDispose"));
  }
}

TEST_F(Chooser, TheDialogIsSetUpFromTheTemplateFolder) {
  // Cancelling at once leaves just the set-up work in the log.
  fakes::ModalItems().push_back(2);
  EXPECT_TRUE(RunStartupActionIn(Templates(), 0));
  // The first category's templates, ".hidden" left out and the endings taken off.
  EXPECT_EQ(LoggedRows(), (std::vector<std::string>{"ABC", "Invoices"}));
  EXPECT_TRUE(Logged("InstallPopupMenuItem 8"));
  EXPECT_TRUE(Logged("EnableDItem 11 0"));  // no template information file
  EXPECT_TRUE(Logged("HideDItem 5"));       // not at start-up: no "open an existing file"
  EXPECT_TRUE(Logged("InstallUserItemPort 12"));
  EXPECT_TRUE(Logged("SetUserItemProc 12"));
  EXPECT_TRUE(IsItemChecked(3));
  EXPECT_FALSE(IsItemChecked(7));

  fakes::Reset();
  // This file in the top template folder, beside the categories, is what turns item 11 on.
  std::ofstream(folder_ / "TEMPLATE" / "tmp_info.zt3") << "i";
  fakes::ModalItems().push_back(2);
  EXPECT_TRUE(RunStartupActionIn(Templates(), 1));
  EXPECT_TRUE(Logged("EnableDItem 11 1"));
  EXPECT_FALSE(Logged("HideDItem 5"));
}

TEST_F(Chooser, AnotherCategoryRefillsTheList) {
  // The pop-up reports its second entry, Home, once item 8 is hit.
  fakes::PopupValues()[8] = 2;
  for (int16_t item : {8, 2}) fakes::ModalItems().push_back(item);
  EXPECT_TRUE(RunStartupActionIn(Templates(), 1));
  // The log keeps the rows of both fillings: two from Business at set-up, then the one from Home.
  EXPECT_EQ(LoggedRows(), (std::vector<std::string>{"ABC", "Invoices", "Zed"}));
}

TEST_F(Chooser, HidingTheDialogIsSavedWithThePreferencesOnOkOnly) {
  fakes::ModalDialogHook() = [](int16_t item) {
    if (item == 7) ToggleItemCheck(7);  // the dialog manager turns a check box over
  };
  PreferenceFlags = 0;
  for (int16_t item : {7, 2}) fakes::ModalItems().push_back(item);
  EXPECT_TRUE(RunStartupActionIn(Templates(), 1));
  EXPECT_FALSE(Logged("SavePreferencesCopy"));
  // The box was turned over before Cancel, yet the flags stay as they were.
  EXPECT_EQ(PreferenceFlags, 0);

  fakes::Reset();
  fakes::ModalDialogHook() = [](int16_t item) {
    if (item == 7) ToggleItemCheck(7);
  };
  for (int16_t item : {7, 4, 1}) fakes::ModalItems().push_back(item);
  EXPECT_TRUE(RunStartupActionIn(Templates(), 1));
  EXPECT_TRUE(Logged("SavePreferencesCopy"));
  // The flags started at 0, so the saved value is exactly the one bit.
  EXPECT_TRUE(Logged("SavePreferences " + std::to_string(kHideTemplateDialogBit)));
  EXPECT_TRUE(Logged("CreateAndRegisterFile "));
}

TEST_F(Chooser, WithoutACategoryTheDialogIsNotUsed) {
  fs::remove_all(folder_ / "TEMPLATE");
  // A dotted folder is no category, so the dialog is fetched, found to have nothing to offer and
  // disposed of again.
  fs::create_directories(folder_ / "TEMPLATE" / ".only");
  EXPECT_FALSE(RunStartupActionIn(Templates(), 1));
  EXPECT_TRUE(Logged("DisposeDialog"));
}

TEST_F(Chooser, AFileTemplateIsCopiedByteForByte) {
  const fs::path category = folder_ / "TEMPLATE" / "Business";
  // Goes from the listed name back to the file on disk, ending included. A name that was never
  // listed gives an empty path.
  const std::string entry = TemplateEntryPath(category.string(), "ABC");
  ASSERT_EQ(fs::path(entry).filename(), "ABC.zt3");
  EXPECT_EQ(TemplateEntryPath(category.string(), "hidden"), "");
  const fs::path copy = folder_ / "Mine.KPL";
  EXPECT_EQ(CopyTemplateFile(entry, copy.string()), 0);
  EXPECT_EQ(Bytes(copy), Bytes(entry));
  EXPECT_TRUE(Logged("BeginProgress 5038 1 5"));  // 12 bytes: 0 blocks + 5 steps

  // A copy that cannot be made leaves nothing behind.
  const fs::path nowhere = folder_ / "missing" / "Mine.KPL";
  EXPECT_NE(CopyTemplateFile(entry, nowhere.string()), 0);
  EXPECT_FALSE(fs::exists(nowhere));
}

TEST_F(Chooser, AFolderTemplateBecomesAFolderOfCopies) {
  const fs::path source = folder_ / "TEMPLATE" / "Business" / "Invoices.ZT3";
  const fs::path made = folder_ / "Billing";
  // The target's ending is dropped for a folder: "Billing.ZT3" is made as "Billing".
  CopyTemplateTo(source.string(), (folder_ / "Billing.ZT3").string());
  ASSERT_TRUE(fs::is_directory(made));
  EXPECT_EQ(Bytes(made / "one.zt3"), Bytes(source / "one.zt3"));
  EXPECT_EQ(Bytes(made / "two.zt3"), Bytes(source / "two.zt3"));
  EXPECT_FALSE(fs::exists(made / ".skip"));
  EXPECT_TRUE(Logged("BeginProgress 5038 1 6"));  // 5000 bytes: 1 block + 5 steps

  // The folder exists now: alert 4004, and nothing is copied into it again.
  fs::remove(made / "one.zt3");
  fakes::Reset();
  CopyTemplateTo(source.string(), (folder_ / "Billing").string());
  // The file removed above serves as the marker: a second copy into the folder would bring it
  // back.
  EXPECT_FALSE(fs::exists(made / "one.zt3"));
  EXPECT_FALSE(Logged("BeginProgress 5038 1 6"));
}
