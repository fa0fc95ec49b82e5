// Error numbers and alerts: every row of the engine-error mapping, the script-code mapping
// and the alert table, shown through the recording dialog fake.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs.h"
#include "error_alerts.h"
#include "error_numbers.h"
#include "fakes.h"
#include "lock_table.h"
#include "test_resources.h"
#include "test_strings.h"

namespace {

// The script's last error and the capture switch are globals, so they are cleared both before and
// after each test. The string lists must load first, since the alert texts compared below come
// from resources.
class ErrorAlerts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseTestStringLists());
    fakes::Reset();
    ScriptLastError = 0;
    ErrorCaptureOn = 0;
  }
  void TearDown() override {
    ScriptLastError = 0;
    ErrorCaptureOn = 0;
  }
};

// The ^0 .. ^3 texts of the last ParamText, or "" when none was given.
std::vector<std::string> LastParams() {
  // Walks the log from its end, so that the newest ParamText is found when several alerts were
  // shown.
  for (auto line = fakes::Log().rbegin(); line != fakes::Log().rend(); ++line) {
    // rfind with position 0 can match only at the start of the line, so this keeps just the lines
    // that begin with "ParamText ". That prefix is ten characters long, which is why substr(10)
    // cuts it off.
    if (line->rfind("ParamText ", 0) != 0) continue;
    std::vector<std::string> params;
    std::string rest = line->substr(10);
    size_t at = 0;
    // Cuts at the first three bars and takes the rest as ^3. For example "a|b||d" gives "a", "b",
    // "" and "d". The line must hold at least three bars, and a bar inside ^0, ^1 or ^2 would
    // shift the texts after it, while one inside ^3 does no harm.
    for (int i = 0; i < 3; ++i) {
      size_t bar = rest.find('|', at);
      params.push_back(rest.substr(at, bar - at));
      at = bar + 1;
    }
    params.push_back(rest.substr(at));
    return params;
  }
  return {};
}

// Compares whole lines, so a search for dialog 1000 is not met by a line about dialog 10000.
bool Logged(const std::string& line) {
  for (const std::string& l : fakes::Log())
    if (l == line) return true;
  return false;
}

// The alert table as the messages read: codes, dialog (0 none), icon, which parameter holds
// the list text, and the text (nil: the dialog carries its own).
struct AlertCase {
  // The range includes both ends, so the row 3600 to 3602 stands for three codes. slot is an index
  // into the four texts from LastParams, 0 for ^0 and 1 for ^1.
  int first, last, dialog, icon, slot;
  // With nil the test leaves the parameters unchecked. An empty string is still compared, so rows
  // such as 2012 and 2013 require that the parameter is given and is empty.
  const char* text;
};
// When adding a row, set slot to 1 only where the message goes into ^1. The test then also expects
// the file title in ^0, except for 4050. Rows 507 and 509 have dialog 0 and must show nothing at
// all.
const AlertCase kAlerts[] = {
    {2, 2, 9999, kStopAlert, 0, "Sorry, there is not enough memory to complete this operation."},
    {100, 100, 1003, kStopAlert, 0, nullptr},
    {104, 104, 9999, kStopAlert, 0, "This script cannot be found or has been deleted."},
    {200, 200, 9999, kStopAlert, 0,
     "Your password does not enable you to do this, or this file is not modifiable."},
    {201, 201, 9999, kNoteAlert, 0, "This field is not modifiable."},
    {203, 203, 10000, kStopAlert, 0,
     "Printing could not be completed because there are no records in this file or your password "
     "does not allow access to field definitions or scripts."},
    {204, 204, 9999, kStopAlert, 0,
     "Your password does not enable you to use the current sort order."},
    {205, 205, 10000, kStopAlert, 0,
     "Your password does not allow you to add new records, so you will only be allowed to "
     "overwrite existing data when importing."},
    {300, 300, 9999, kStopAlert, 0, "This file is locked or in use."},
    {301, 301, 1530, kStopAlert, 0, nullptr},
    {302, 302, 1564, kStopAlert, 0, nullptr},
    {303, 303, 1531, kStopAlert, 0, nullptr},
    {304, 304, 1563, kStopAlert, 0, nullptr},
    {305, 305, 8201, kStopAlert, 0, nullptr},
    {402, 402, 1533, kStopAlert, 0, nullptr},
    {404, 404, 10000, kStopAlert, 0,
     "Some fields in the sort order are invalid or cannot be sorted. You must remove these fields "
     "from the sort order before performing a sort."},
    {405, 405, 1525, kStopAlert, 0, nullptr},
    {407, 407, 1573, kStopAlert, 0, nullptr},
    {409, 409, 10000, kNoteAlert, 0, "No fields were selected for import."},
    {410, 410, 10000, kNoteAlert, 0, "No fields were selected for export."},
    {411, 411, 9999, kStopAlert, 0,
     "This operation cannot be completed because one or more required related files are missing."},
    {412, 412, 24, kStopAlert, 0, nullptr},
    {507, 507, 0, kStopAlert, 0, nullptr},
    {509, 509, 0, kStopAlert, 0, nullptr},
    {510, 510, 1570, kStopAlert, 0, nullptr},
    {600, 600, 42, kStopAlert, 0, nullptr},
    {601, 601, 10000, kStopAlert, 0,
     "The combined size of the Header plus the Footer is longer than can fit on the page.  To "
     "print, first make the Header or Footer shorter or use longer paper."},
    {602, 602, 10000, kStopAlert, 0,
     "To print using Column Setup, the Body must fit entirely on one page.  Before printing, make "
     "the Body shorter, use longer paper, or turn off Column Setup."},
    {603, 603, 10000, kStopAlert, 0,
     "During printing, the connection to the printer was interrupted. Tessory restarted the "
     "printer.  Please check for partial or missing pages."},
    {700, 700, 9999, kStopAlert, 0,
     "This file could not be translated using the selected file type."},
    {701, 701, 10000, kNoteAlert, 0, nullptr},
    {702, 702, 10000, kNoteAlert, 0, nullptr},
    {706, 706, 1340, kStopAlert, 1, "The EPSF file does not contain a preview image."},
    {707, 707, 1340, kStopAlert, 1,
     "The required filter could not be located or is installed incorrectly."},
    {708, 708, 1340, kStopAlert, 1, "The filter could not import the selected file."},
    {709, 709, 67, kStopAlert, 0, nullptr},
    {710, 710, 10000, kStopAlert, 0,
     "This QuickTime movie field cannot be activated.  The QuickTime file reference needs to be "
     "updated but cannot because the database is read-only."},
    {711, 711, 10000, kNoteAlert, 0, "The translator for this file format could not be found."},
    {712, 712, 10000, kNoteAlert, 0,
     "Cannot import picture because there is no [3.0 Picture Filters] section in the Registry."},
    {713, 713, 1365, kStopAlert, 0, nullptr},
    {714, 714, 10000, kNoteAlert, 0,
     "This password does not enable you to perform this operation."},
    {800, 800, 1002, kStopAlert, 0, nullptr},
    {801, 801, 1007, kStopAlert, 0, nullptr},
    {802, 802, 1004, kStopAlert, 0, nullptr},
    {803, 803, 1005, kStopAlert, 0, nullptr},
    {804, 804, 1539, kStopAlert, 0, nullptr},
    {805, 805, 1528, kStopAlert, 0, nullptr},
    {806, 806, 21, kStopAlert, 0, nullptr},
    {807, 807, 1001, kStopAlert, 0, nullptr},
    {808, 808, 10000, kStopAlert, 0,
     "The access privileges in this file have been damaged or possibly tampered with.\rPlease "
     "contact Halvard Technical Support if the problem cannot be resolved."},
    {809, 809, 9999, kStopAlert, 0,
     "There is not enough room on the disk to complete this operation.  Make more room on the "
     "disk, then try again."},
    {810, 810, 9999, kStopAlert, 0,
     "This disk is write-protected.  Please remove the write-protection or use a different disk."},
    {811, 811, 1556, kStopAlert, 0, nullptr},
    {812, 812, 1006, kStopAlert, 0, nullptr},
    {813, 813, 3000, kNoteAlert, 0, nullptr},
    {814, 814, 1566, kStopAlert, 0, nullptr},
    {815, 815, 1565, kStopAlert, 0, nullptr},
    {816, 816, 10000, kStopAlert, 0,
     "There was an error in conversion. The file was not converted."},
    {903, 903, 1578, kStopAlert, 0, nullptr},
    {2000, 2000, 10000, kStopAlert, 0,
     "File conversion could not be completed. This file seems to be damaged. Please run recover on "
     "this file in the previous version of Tessory."},
    {2001, 2001, 1534, kStopAlert, 0, nullptr},
    {2002, 2002, 10000, kStopAlert, 0,
     "Some records were in use by others and could not be accessed.  Please try again later, or "
     "open the document as Single User."},
    {2004, 2004, 1340, kStopAlert, 1, "Ran out of memory while translating the file."},
    {2005, 2005, 9999, kStopAlert, 0,
     "No records are present.  To create a new record, choose the New Record menu command."},
    {2006, 2006, 9999, kStopAlert, 0,
     "The text to copy is too large for the clipboard.  Decrease the selection size and try "
     "again."},
    {2007, 2007, 10000, kStopAlert, 0, "No fields are defined in the import file."},
    {2008, 2008, 9999, kNoteAlert, 0, ""},
    {2009, 2009, 9999, kStopAlert, 0,
     "Cannot access print options. Use the Control Panel to set up an active printer."},
    {2010, 2010, 10000, kStopAlert, 0,
     "Printing can not continue because this printer is not connected to a port.  Use the Control "
     "Panel to set up a port."},
    {2011, 2011, 10000, kStopAlert, 0, nullptr},
    {2012, 2012, 10000, kStopAlert, 0, ""},
    {2013, 2013, 9999, kStopAlert, 0, ""},
    {2014, 2014, 10000, kStopAlert, 0,
     "This file cannot be opened because it has one or more fields based on languages not "
     "supported by this version of Tessory Dex."},
    {2015, 2015, 10000, kStopAlert, 0,
     "This file cannot be opened because it requires features not supported in this version of "
     "Tessory Dex."},
    {3157, 3157, 1587, kStopAlert, 0, nullptr},
    {3400, 3400, 9999, kStopAlert, 0,
     "Your password does not enable you to do this, or this file is not modifiable."},
    {3401, 3401, 1559, kStopAlert, 0, nullptr},
    {3402, 3402, 1555, kStopAlert, 0, nullptr},
    {3403, 3403, 9999, kStopAlert, 0,
     "Either the height or the width of these labels must be larger to create a label layout."},
    {3404, 3404, 10000, kStopAlert, 0,
     "These labels won't fit across the page. \rSpecify:\r  - fewer labels,\r  - narrower labels, "
     "or\r  - a wider paper size, using the Print Setup\rcommand."},
    {3405, 3405, 10000, kStopAlert, 0,
     "These labels won't fit on the page.\rSpecify:\r  - shorter labels or\r  - a taller paper "
     "size, using the Print Setup\rcommand."},
    {3406, 3406, 10000, kNoteAlert, 0,
     "This operation cannot be applied to some objects in the current selection because they are "
     "locked."},
    {3407, 3407, 10000, kStopAlert, 0,
     "The selected group of objects includes at least one previously defined button and therefore "
     "cannot be defined as a new button."},
    {3408, 3408, 10000, kNoteAlert, 0, "Margins are invalid."},
    {3409, 3409, 10000, kNoteAlert, 0,
     "Some margins are smaller than the minimum allowed by the printer.  Some objects located near "
     "the edges of the page may be clipped."},
    {3410, 3410, 9999, kStopAlert, 0,
     "This is the only layout in the file.  It cannot be deleted."},
    {3411, 3411, 10000, kStopAlert, 0,
     "This operation cannot be completed because it would exceed the maximum allowed dimensions of "
     "a layout."},
    {3412, 3412, 22607, kNoteAlert, 0, nullptr},
    {3418, 3418, 9999, kStopAlert, 0, "This layout cannot be modified by this version of Tessory."},
    {3450, 3450, 10000, kStopAlert, 0,
     "In this set of passwords, no user can access the entire file.  At least one user must be "
     "able to access the entire file."},
    {3550, 3550, 9999, kNoteAlert, 0,
     "Your change in the network protocol will only take effect after Tessory has been restarted."},
    {3551, 3551, 9999, kStopAlert, 0,
     "Your password does not enable you to do this, or this file is not modifiable."},
    {3552, 3552, 9999, kNoteAlert, 0, "This feature requires OLE."},
    {3600, 3602, 9999, kNoteAlert, 0, nullptr},
    {3603, 3603, 9999, kNoteAlert, 0, "There is already a tab stop in this position."},
    {3701, 3701, 525, kNoteAlert, 0, nullptr},
    {3702, 3703, 9999, kStopAlert, 0, nullptr},
    {3750, 3750, 9999, kStopAlert, 0, "At least one part must remain on the layout."},
    {3751, 3751, 9999, kStopAlert, 0, "A Sub-summary part for this field already exists."},
    {3752, 3752, 1503, kStopAlert, 0, nullptr},
    {3753, 3753, 100, kNoteAlert, 0, nullptr},
    {3800, 3800, 12399, kNoteAlert, 0, nullptr},
    {3801, 3801, 10000, kNoteAlert, 0,
     "The number of repetitions specified exceeds the maximum defined for some of the "
     "selected\rfields.  Formatting for each field will be constrained to its maximum."},
    {3802, 3802, 10000, kNoteAlert, 0,
     "The selected group of fields contains at least one summary field.  Summary fields cannot be "
     "formatted as repeating."},
    {3850, 3850, 9999, kNoteAlert, 0,
     "Before typing, press Tab, click in a field, or choose the New Record menu command."},
    {3851, 3851, 9999, kStopAlert, 0, "This combination of passwords is not correct."},
    {3852, 3852, 10000, kStopAlert, 0,
     "Previewing was interrupted because another user deleted a record as it was being processed.  "
     "Previewing will continue at page 1."},
    {3900, 3900, 10000, kNoteAlert, 0, "Container fields cannot be exported."},
    {3901, 3901, 10000, kNoteAlert, 0,
     "This export type does not support repeating fields.  Only the first item from each repeating "
     "field will be exported."},
    {3902, 3902, 1521, kNoteAlert, 0, nullptr},
    {3903, 3903, 1522, kNoteAlert, 0, nullptr},
    {3904, 3904, 9999, kStopAlert, 0,
     "Some data will be truncated when exporting because one or more fields or records is too long "
     "for the export format."},
    {3905, 3905, 9999, kStopAlert, 0,
     "The DBF memo file (.DBT) could not be found.  Only the non-memo field data will be "
     "imported."},
    {3950, 3950, 9999, kStopAlert, 0,
     "The contents of the clipboard has changed, Paste As not performed."},
    {3951, 3951, 18097, kStopAlert, 0, nullptr},
    {3952, 3952, 3001, kStopAlert, 0, nullptr},
    {4000, 4000, 1580, kStopAlert, 0, nullptr},
    {4001, 4001, 10000, kStopAlert, 0,
     "The new file must have a different name than the original file."},
    {4002, 4002, 10000, kStopAlert, 0,
     "A file with that name already exists or the file could not be renamed."},
    {4003, 4003, 1000, kStopAlert, 0, nullptr},
    {4004, 4004, 9999, kStopAlert, 0,
     "The directory for the templates cannot be created in this location."},
    {4050, 4050, 16, kStopAlert, 1, "Only one summary field is allowed in summary sort."},
    {4051, 4051, 9999, kStopAlert, 0, "Container and global fields cannot be sorted."},
    {4052, 4052, 9999, kStopAlert, 0, "This field is already in the sort order."},
    {4053, 4053, 9999, kStopAlert, 0,
     "You must include at least one non-summary field when sorting."},
    {4100, 4100, 9999, kStopAlert, 0,
     "Before clicking this button, press Tab or click in a field."},
};

}  // namespace

// Many engine codes share one error number, and the sign matters: 1 gives 800 while -1 gives 807.
// The whole value matters too, as -43 gives 100 but -143, written as -43 - 100, gives 802.
TEST(ErrorNumbers, EngineCodes) {
  struct Case {
    int32_t code;
    ErrorNumber number;
  } cases[] = {
      {0, 0},       {-1073, 803},     {-1072, 803},  {-1070, 803},  {-1069, 803}, {-54, 803},
      {-49, 803},   {-42, 814},       {-41, 814},    {-121, 814},   {5, 801},     {-1074, 812},
      {-1068, 812}, {-1071, 812},     {3, 812},      {2, 805},      {-46, 4003},  {-45, 4003},
      {-44, 4003},  {-61, 4003},      {-5000, 4003}, {-5010, 4003}, {-1, 807},    {1, 800},
      {-34, 800},   {-35, 100},       {-37, 100},    {-120, 100},   {-43, 100},   {4, 1},
      {-47, 802},   {-43 - 100, 802}, {10198, 802},  {-108, 802},   {6, 802},
  };
  // The code is added to the failure text, because all rows share this one check.
  for (const Case& c : cases) EXPECT_EQ(MapEngineError(c.code), c.number) << c.code;
}

// The sixteen codes from 2000 to 2015 are each replaced by another error number, and a code
// outside that range is left as it is.
TEST(ErrorNumbers, ScriptCodes) {
  // The entry at index i is the result for 2000 + i. Index 2 holds 301, so script code 2002 must
  // become 301, and index 7 holds 409 for 2007.
  const int16_t expected[16] = {816, 806, 301, 2, 2,   101, 2,   409,
                                5,   600, 600, 2, 600, 600, 806, 806};
  for (int i = 0; i < 16; ++i) {
    int16_t code = int16_t(2000 + i);
    // The mapping overwrites its argument, so each pass needs a fresh variable.
    MapScriptCode(&code);
    EXPECT_EQ(code, expected[i]) << 2000 + i;
  }
  // 1999 and 2016 lie just outside the two ends of the range. 301 is itself a result of the
  // mapping, so a code that has been mapped once stays the same if it is mapped again: 2002
  // becomes 301 and then remains 301.
  for (int16_t other : {1999, 2016, 0, 301}) {
    int16_t code = other;
    MapScriptCode(&code);
    EXPECT_EQ(code, other);
  }
}

// Shows each row of the table through ShowErrorAlert and reads the dialog, the icon and the text
// back from the fakes' log. No script state is set and capture is off, so nothing here is held
// back on behalf of a script.
TEST_F(ErrorAlerts, EveryRowShowsItsDialogIconAndText) {
  fakes::SetCurrentFileTitle("Sales.KPL");
  // A length byte of 5 and the five letters make the six bytes copied into LockHolderName.
  Str255 holder = {5, 'M', 'a', 'r', 'i', 't'};
  std::memcpy(LockHolderName, holder, 6);
  for (const AlertCase& c : kAlerts) {
    for (int code = c.first; code <= c.last; ++code) {
      // The log is emptied for each code. Otherwise a dialog logged for an earlier row could
      // satisfy the check for this one, since many rows share dialogs 9999 and 10000. The title is
      // given again after the reset because the rows with slot 1 need it.
      fakes::Reset();
      fakes::SetCurrentFileTitle("Sales.KPL");
      ShowErrorAlert(ErrorNumber(code));
      if (c.dialog == 0 || code == 2011) {  // no alert (2011: no string resource 2000 here)
        // Where no alert is expected, the absence of both beeps stands for the absence of the
        // alert.
        EXPECT_FALSE(Logged("AlertBeep 0") || Logged("AlertBeep 1")) << code;
        continue;
      }
      // Dialog and icon are checked for every row that shows an alert, with or without a text in
      // the table.
      EXPECT_TRUE(Logged("GetNewDialog " + std::to_string(c.dialog) + " 1024")) << code;
      EXPECT_TRUE(Logged("SetAlertIconItem 0 " + std::to_string(c.icon))) << code;
      std::vector<std::string> params = LastParams();
      if (c.text != nullptr) {
        // This has to stop the test on failure, because the next check indexes the vector and
        // LastParams returns an empty one when no ParamText was logged.
        ASSERT_EQ(params.size(), 4u) << code;
        EXPECT_EQ(params[size_t(c.slot)], c.text) << code;
        // In these rows the message is in ^1 and ^0 names the current file. 4050 also puts its
        // message in ^1, but its ^0 is not compared.
        if (c.slot == 1 && code != 4050) {
          EXPECT_EQ(params[0], "Sales.KPL") << code;
        }
      }
    }
  }
  // The names some rows put into ^0.
  struct Named {
    // These codes have a nil text in the table, so the loop above did not look at their
    // parameters. The lock holder's name must be in ^0 for each of them.
    int code;
    const char* first;
  } named[] = {{301, "Marit"}, {304, "Marit"}, {305, "Marit"}, {3401, "Marit"}};
  for (const Named& n : named) {
    fakes::Reset();
    fakes::SetCurrentFileTitle("Sales.KPL");
    ShowErrorAlert(ErrorNumber(n.code));
    ASSERT_EQ(LastParams().size(), 4u) << n.code;
    EXPECT_EQ(LastParams()[0], n.first) << n.code;
  }
  // A length byte of zero empties the name. The fixture does not reset this global, so without
  // this line "Marit" would stay for the tests that follow.
  LockHolderName[0] = 0;
}

TEST_F(ErrorAlerts, ZeroShowsNothingAndKeepsTheLastError) {
  // The arguments are whether a script is running, the code of its current step and that step's
  // option bits.
  fakes::SetScriptState(true, 1, 0);
  // A value other than zero is needed here to tell "left alone" from "set to 0".
  ScriptLastError = 42;
  ShowErrorAlert(0);
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(ScriptLastError, 42);
}

// With capture on, an error that can be captured is recorded for the script without an alert, as
// 301 is. One that can't be captured, such as 802, is both shown and recorded.
TEST_F(ErrorAlerts, CaptureHidesRecordInUseButShowsCannotOpen) {
  fakes::SetScriptState(true, 1, 0x20);
  ErrorCaptureOn = 1;
  ShowErrorAlert(301);
  EXPECT_FALSE(Logged("GetNewDialog 1530 1024"));
  EXPECT_EQ(ScriptLastError, 301);
  ShowErrorAlert(802);
  EXPECT_TRUE(Logged("GetNewDialog 1004 1024"));
  EXPECT_EQ(ScriptLastError, 802);
  // A cancel does not replace an error already recorded while capturing.
  SetScriptLastError(1);
  EXPECT_EQ(ScriptLastError, 802);
  // Codes from 3000 on are shown but never recorded.
  ShowErrorAlert(3410);
  EXPECT_TRUE(Logged("GetNewDialog 9999 1024"));
  EXPECT_EQ(ScriptLastError, 802);
}

// Whether a code can be captured depends first on the code itself, and for some codes also on the
// running step and its option bit 0x20.
TEST_F(ErrorAlerts, UncapturableCodes) {
  fakes::SetScriptState(true, 1, 0x20);
  // 3000 and 3999 stand for the range of high codes, and 2999 in the next list is its lower
  // neighbour. Between 2000 and 2015 the answer goes by single codes: 2001 and 2003 can't be
  // captured, but 2002 can.
  for (int code : {3000, 3999, 2,   2000, 2001, 2003, 2004, 2006, 2011, 2014, 2015, 800, 801,
                   802,  804,  805, 806,  807,  808,  811,  812,  814,  816,  817,  903,  305})
    EXPECT_TRUE(IsUncapturableError(int16_t(code))) << code;
  // 200, 204, 205, 409 and 410 belong here only because the step has bit 0x20 set.
  for (int code : {1, 100, 101, 200, 204, 205, 301, 409, 410, 803, 809, 810, 813, 2002, 2999})
    EXPECT_FALSE(IsUncapturableError(int16_t(code))) << code;
  fakes::SetScriptState(true, 36, 0);  // step 36 without bit 0x20
  EXPECT_TRUE(IsUncapturableError(200));
  EXPECT_TRUE(IsUncapturableError(409));
  // At step 12 without the bit, 200 can be captured but 204 still can't. So 200 depends on the
  // step as well as on the bit, and a change to one of these rules must not be carried over to the
  // other.
  fakes::SetScriptState(true, 12, 0);
  EXPECT_FALSE(IsUncapturableError(200));
  EXPECT_TRUE(IsUncapturableError(204));
}

// Some errors are left out of ScriptLastError according to the step that met them. The state must
// therefore be set before each group of calls.
TEST_F(ErrorAlerts, RowsThatAreNotRecordedAsTheScriptError) {
  fakes::SetScriptState(true, 36, 0);
  ShowErrorAlert(200);
  EXPECT_EQ(ScriptLastError, 0);
  // The same step and the same code as before, now with bit 0x20 set, and the error is recorded.
  // This shows that the bit alone makes the difference.
  fakes::SetScriptState(true, 36, 0x20);
  ShowErrorAlert(200);
  EXPECT_EQ(ScriptLastError, 200);
  fakes::SetScriptState(true, 5, 0);
  for (int code : {204, 205, 409, 410}) {
    // Cleared on each pass, so that a code that was wrongly recorded is reported under its own
    // number and not under the next one as well.
    ScriptLastError = 0;
    ShowErrorAlert(ErrorNumber(code));
    EXPECT_EQ(ScriptLastError, 0) << code;
  }
  // 404 is shown only while no script runs.
  fakes::Log().clear();
  // Codes 205, 409 and 410 use dialog 10000 as well, the one 404 would show. The log had to be
  // emptied first, or their entries could be taken for an alert of 404.
  ShowErrorAlert(404);
  EXPECT_FALSE(Logged("GetNewDialog 10000 1024"));
  // With no script running, the same call shows its dialog.
  fakes::SetScriptState(false, 0, 0);
  ShowErrorAlert(404);
  EXPECT_TRUE(Logged("GetNewDialog 10000 1024"));
}

// A number and a dialog set beforehand take the place of the next alert, whatever code is then
// passed.
TEST_F(ErrorAlerts, APendingNumberedAlertComesFirst) {
  SetPendingNumberedAlert(17, 1340);
  ShowErrorAlert(700);
  EXPECT_TRUE(Logged("GetNewDialog 1340 1024"));
  EXPECT_TRUE(Logged("SetAlertIconItem 0 1"));
  // The number arrives as text in ^0. As this is the newest ParamText, the message of 700 was not
  // put up after it.
  EXPECT_EQ(LastParams()[0], "17");
  fakes::Log().clear();
  // The pending pair was used up by the first call, so 700 now gets dialog 9999 from its own row.
  // Clearing the log beforehand keeps the two calls apart.
  ShowErrorAlert(700);  // used once
  EXPECT_TRUE(Logged("GetNewDialog 9999 1024"));
}

// ModalItems supplies the item that the user is taken to press. ConfirmAction turns item 1 into
// true and item 2 into false, while AskChoiceAlert returns the item number itself.
TEST_F(ErrorAlerts, Confirmations) {
  fakes::SetScriptState(true, 1, 0);
  fakes::ModalItems() = {2};
  EXPECT_FALSE(ConfirmAction(3300));
  EXPECT_TRUE(Logged("GetNewDialog 18 1024"));
  EXPECT_TRUE(Logged("SetAlertIconItem 0 2"));
  // Refusing the question is recorded as error 1 for the running script, the number for a cancel.
  EXPECT_EQ(ScriptLastError, 1);
  // Reset so that the next refusal, of 3417, can be seen to leave the value untouched.
  ScriptLastError = 0;
  fakes::ModalItems() = {2};  // "&Yes" is item 2 of dialog 10003
  EXPECT_FALSE(ConfirmAction(3417));
  EXPECT_EQ(ScriptLastError, 0);  // 3400 and above leave the script's error
  fakes::ModalItems() = {1};
  EXPECT_TRUE(ConfirmAction(3302));
  EXPECT_EQ(LastParams()[0], "Permanently delete this ENTIRE record?");
  // No new answer is set for these two codes. ConfirmAction comes back true for both, so a caller
  // goes on as if the user had agreed.
  EXPECT_TRUE(ConfirmAction(0));
  EXPECT_TRUE(ConfirmAction(1234));
  fakes::ModalItems() = {3};
  // A choice can have more than two outcomes, so the third item must come through as 3.
  EXPECT_EQ(AskChoiceAlert(3501), 3);
  EXPECT_TRUE(Logged("GetNewDialog 8001 1024"));
  // For code 9 no answer is set and the result is 1, the same as for a press of the first item.
  EXPECT_EQ(AskChoiceAlert(9), 1);
}

// 3199 and 3251 lie just outside the range, 3200 and 3250 at its ends and 3225 inside it. With no
// key held all five must come back as not suppressed.
TEST(ErrorNumbers, WarningsAreSuppressedOnlyInTheirRangeWithAKeyHeld) {
  // No key is held while the tests run.
  for (int code : {3199, 3200, 3225, 3250, 3251}) EXPECT_FALSE(IsWarningSuppressed(int16_t(code)));
}
