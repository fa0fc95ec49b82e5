// The file-formats question, with the recorded dialog manager: when it is asked, what it
// says, and what each answer leaves in the file record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fakes.h"
#include "file_record.h"
#include "format_prompt.h"
#include "intl_formats.h"
#include "tb_menus.h"
#include "tb_window_record.h"
#include "test_library.h"

// The window's content is drawn again once its formats change; here it is recorded.
void InvalidateWindowContent(FileRecord*) { fakes::Log().push_back("InvalidateWindowContent"); }

namespace {

using Lines = std::vector<std::string>;

// The tests set the file's formats and view options, queue the answers the dialog will give, call
// ApplyFileFormats, and then look at the file record and the log. The file starts out with the
// system's own formats and a visible window, so a test has to call Differ before a question can
// arise.
class FormatPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    // Must come before SystemFormatBlock() is copied below, which hands out what was loaded here.
    LoadSystemFormats();
    fakes::Reset();
    std::memcpy(file.formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
    file.formatsLoaded = 1;
    // The fake GetFileSpecTitle reads the FileSpec's name as the title.
    const char title[] = "Clients.KPL";
    // The name carries its length in its first byte: 11 here, without the C string's closing zero.
    file.spec.name[0] = uint8_t(sizeof title - 1);
    std::memcpy(file.spec.name + 1, title, sizeof title - 1);
    // A hidden window is not asked about unless the call forces it.
    window.visible = 1;
    file.window = &window;
  }
  // Counts on the system's date order being something other than 1; otherwise the formats would
  // still be equal.
  void Differ() { file.formatBlock[kFormatDateOrder] = 1; }
  // The log without its XlatText lines, so that the expected sequence lists just the dialog steps
  // and the redraw.
  Lines DialogCalls() const {
    Lines out;
    for (const std::string& line : fakes::Log())
      if (line.rfind("XlatText", 0) != 0) out.push_back(line);
    return out;
  }
  FileRecord file{};
  WindowRecord window{};
};

const std::string kMessage =
    "The date and time formats associated with\r\"Clients.KPL\" are different than the current "
    "system settings.  Do you wish to use the system settings for data entry?";

// Starts with all three bits set and forces the call, yet nothing is asked because the compared
// settings agree. The pending bit survives for a later difference, and the file's own block, with
// its uncompared changes, is the one in use.
TEST_F(FormatPrompt, TheSameFormatsNeverAskAndClearBothBits) {
  file.viewOptions = kViewFormatsDiffer | kViewUseSystemFormats | kViewFormatQuestionPending;
  file.formatBlock[kFormatDateSeparator] = '-';  // not compared
  file.formatBlock[kFormatMorningSuffix + 4] = 'x';  // past the suffix's length: not compared
  ApplyFileFormats(&file, true);
  EXPECT_EQ(file.viewOptions, kViewFormatQuestionPending);
  EXPECT_EQ(file.formatsInUse, file.formatBlock);
  EXPECT_TRUE(fakes::Log().empty());
}

TEST_F(FormatPrompt, EachComparedSettingMakesTheFormatsDiffer) {
  const int offsets[] = {kFormatListSeparator, kFormatThousandsSeparator, kFormatDecimalSeparator,
                         kFormatDateOrder,     kFormatTimeSeparator,      kFormatMorningSuffix,
                         kFormatAfternoonSuffix + 1, kFormatTwentyFourSuffix};
  for (int offset : offsets) {
    // Each round starts again from the system's block, so just one setting differs at a time.
    std::memcpy(file.formatBlock, SystemFormatBlock(), kFileFormatBlockSize);
    EXPECT_TRUE(SameAsSystemFormats(&file));
    // Flipping a bit changes the byte whatever value the system has there.
    file.formatBlock[offset] ^= 1;
    EXPECT_FALSE(SameAsSystemFormats(&file)) << offset;
  }
}

// Item 3 leaves the dialog running and item 2 ends it as No, so ModalDialog is logged twice. The
// differing bit stays set while the pending one goes, and the menu gains its item.
TEST_F(FormatPrompt, NoKeepsTheFilesFormatsAndClearsThePendingQuestion) {
  Differ();
  MenuHandle format = ML_NewMenu(6, reinterpret_cast<const unsigned char*>("\006Format"));
  M_InsertMenu(format, 0);
  const int16_t items = CountMItems(format);
  file.viewOptions = kViewFormatQuestionPending;
  fakes::ModalItems() = {3, 2};  // a click on the text is no answer
  ApplyFileFormats(&file, false);
  EXPECT_EQ(DialogCalls(), (Lines{"ParamText " + kMessage + "|||", "GetNewDialog 1123 0",
                                  "SetAlertIconItem 4 2", "ShowDialog 1123", "ModalDialog 3",
                                  "ModalDialog 2", "DisposeDialog", "InvalidateWindowContent"}));
  EXPECT_EQ(file.viewOptions, kViewFormatsDiffer);
  EXPECT_EQ(file.formatsInUse, file.formatBlock);
  // The Format menu got its item once.
  ASSERT_EQ(CountMItems(format), items + 1);
  Str255 text;
  GetItem(format, items + 1, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "&Use System Formats");
  // Asked again (the system's settings changed): no question, the file's formats stay.
  fakes::Reset();
  // Even a forced call stays silent, because the pending bit was cleared by the first answer.
  ApplyFileFormats(&file, true);
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(file.formatsInUse, file.formatBlock);
  EXPECT_EQ(CountMItems(format), items + 1);
  // Taken out of the menu bar before it is disposed of, so the bar never holds a dead menu.
  ML_DeleteMenu(6);
  M_DisposeMenu(format);
}

// The choice is remembered in kViewUseSystemFormats, while the file's own block stays different.
// The later call reads that bit and uses the system's formats again.
TEST_F(FormatPrompt, YesPutsTheSystemsFormatsInForce) {
  Differ();
  file.viewOptions = kViewFormatQuestionPending;
  fakes::ModalItems() = {1};
  ApplyFileFormats(&file, false);
  EXPECT_EQ(file.viewOptions, kViewFormatsDiffer | kViewUseSystemFormats);
  EXPECT_EQ(file.formatsInUse, SystemFormatBlock());
  // Reloaded later: the choice is kept without asking.
  fakes::Reset();
  ApplyFileFormats(&file, true);
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(file.formatsInUse, SystemFormatBlock());
}

// A running script wins over force: no dialog, the file's formats in use, the question still
// pending. Without a script, a hidden window blocks the question only until a call forces it.
TEST_F(FormatPrompt, NoQuestionWhileAScriptRunsOrForAHiddenWindowUnlessForced) {
  Differ();
  file.viewOptions = kViewFormatQuestionPending;
  fakes::SetScriptState(true, 0, 0);
  ApplyFileFormats(&file, true);
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(file.formatsInUse, file.formatBlock);
  EXPECT_EQ(file.viewOptions, kViewFormatsDiffer | kViewFormatQuestionPending);

  fakes::SetScriptState(false, 0, 0);
  window.visible = 0;
  ApplyFileFormats(&file, false);
  EXPECT_TRUE(fakes::Log().empty());
  // Queues No for the one call that is expected to ask; the redraw, logged last, shows that the
  // question was answered.
  fakes::ModalItems() = {2};
  ApplyFileFormats(&file, true);
  EXPECT_EQ(fakes::Log().back(), "InvalidateWindowContent");
}

// With no answer given, the file's formats are used for now, and the pending bit remains so that a
// later call can ask again.
TEST_F(FormatPrompt, ADialogThatCannotBeMadeLeavesTheQuestionPending) {
  Differ();
  file.viewOptions = kViewFormatQuestionPending;
  fakes::SetDialogAvailable(false);
  ApplyFileFormats(&file, true);
  EXPECT_EQ(file.viewOptions, kViewFormatsDiffer | kViewFormatQuestionPending);
  EXPECT_EQ(file.formatsInUse, file.formatBlock);
}

}  // namespace
