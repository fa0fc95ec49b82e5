// The alert of a failed field validation over a real local file, against the recording
// dialog fake: for each failure the dialog, the message (STR_ 50 item or the field's own
// text), ^1 and ^2, whether Revert Field is offered and what each answer leaves in the code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs.h"
#include "error_alerts.h"
#include "catalog_paths.h"
#include "error_numbers.h"
#include "fakes.h"
#include "field_validation.h"
#include "kind_keys.h"
#include "layout_field_lookup.h"
#include "password_records.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "script_engine.h"
#include "structure_catalog.h"
#include "test_resources.h"
#include "test_strings.h"

namespace {

using recordtest::FieldKey;
using recordtest::U;

// The current layout's answer for every field.
bool gFieldOnLayout = true;

}  // namespace

// Defined outside the unnamed namespace so that code in other source files can link to it. It
// answers 0 for found and -1 for not found, as gFieldOnLayout says, and logs the call so that a
// test can prove no lookup was made.
int16_t FindFieldObjectOnLayout(FileRecord*, const unsigned char*, const unsigned char*,
                                const unsigned char*, int16_t, Boolean, Boolean) {
  fakes::Log().push_back("FindFieldObjectOnLayout");
  return gFieldOnLayout ? 0 : -1;
}

namespace {

class ValidationAlert : public recordtest::Records {
 protected:
  // The revert and capture flags are globals that outlive a test, so they are set here as well as
  // in TearDown. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    Records::SetUp();
    ASSERT_TRUE(UseTestStringLists());
    fakes::Reset();
    gFieldOnLayout = true;
    ValidationRevertAllowed = false;
    ErrorCaptureOn = 0;
    // A length byte of 2 and two key bytes: a key that is not empty means there is a current
    // layout.
    const unsigned char layout[] = {2, 0, 1};
    std::memcpy(file.currentLayoutKey, layout, sizeof layout);
    for (int n : {1, 2, 3, 4}) MakeFieldLevel(n);
  }
  // The level a field's option records are kept in.
  void MakeFieldLevel(int n) {
    // The main store's level for kind 3, 5 is fetched or made first, because the field's key is
    // then entered in it.
    catalog::ScopedNumber fields, level;
    catalog::GetOrMakeKindLevel(mainStore, 3, 5, fields.n);
    DbGetOrPutPtr(fields.n, U(FieldKey(n)), level.n);
  }
  void TearDown() override {
    fakes::SetScriptState(false, 0, 0);
    ErrorCaptureOn = 0;
    ValidationRevertAllowed = false;
    Records::TearDown();
  }
  void Range(int n, const std::string& lower, const std::string& upper) {
    // Byte 0 counts the 129 bytes after it. The lower bound is a length-prefixed string at byte 1
    // and the upper one at byte 65, so the lower may have at most 63 characters and the upper 64.
    // For "1" and "10", byte 1 is 1, byte 2 is '1', byte 65 is 2 and bytes 66 and 67 are "10".
    std::string range(130, '\0');
    range[0] = char(129);
    range[1] = char(lower.size());
    std::memcpy(&range[2], lower.data(), lower.size());
    range[65] = char(upper.size());
    std::memcpy(&range[66], upper.data(), upper.size());
    ASSERT_TRUE(PutFieldValidation(&file, U(FieldKey(n)), U(range)));
  }
};

// The whole line must match; CountPrefix is the one for lines whose arguments do not matter.
bool Logged(const std::string& line) {
  for (const std::string& l : fakes::Log())
    if (l == line) return true;
  return false;
}

int CountPrefix(const std::string& prefix) {
  int n = 0;
  for (const std::string& l : fakes::Log())
    if (l.rfind(prefix, 0) == 0) ++n;
  return n;
}

// Reads the expected text from the same string list as the test resources, so the cases can name
// messages by item number.
std::string Message(int item) {
  Str255 text;
  GetStrListItem(text, 50, int16_t(item));
  return Str(text);
}

// ^0 .. ^3 as the dialog saw them: the last ParamText before the dialog was made.
std::vector<std::string> ParamsAtDialog() {
  // Stopping at the first GetNewDialog leaves out any ParamText set later.
  std::string last;
  for (const std::string& l : fakes::Log()) {
    if (l.rfind("ParamText ", 0) == 0) last = l.substr(10);
    if (l.rfind("GetNewDialog", 0) == 0) break;
  }
  // The logged values are split at the bars: "Orders|1|10|" gives "Orders", "1", "10" and an empty
  // string. The resize to four lets callers index ^0 to ^3 even when nothing was logged.
  std::vector<std::string> parts(1);
  for (char c : last) {
    if (c == '|') parts.emplace_back();
    else parts.back() += c;
  }
  parts.resize(4);
  return parts;
}

const std::string kAlertFlags = std::to_string(kDialogIsAlert);

// One failure and what must come of it. A codeAfter of 0 means the value was accepted, 1 that the
// field is to be reverted, and the unchanged code that the failure stands.
struct AlertCase {
  const char* what;
  int field;           // the fixture's field number
  uint16_t rules;      // validation bits
  bool override_;      // the user's password may override warnings
  bool revertFlag;     // ValidationRevertAllowed
  bool onLayout;
  int16_t code;
  int16_t answer;
  int16_t dialog;      // 0: no dialog
  int item;            // STR_ 50 item shown
  bool revertOffered;
  int16_t codeAfter;
};

constexpr bool kOverride = true, kNoOverride = false, kRevert = true, kNoRevert = false;
constexpr bool kShown = true, kNotShown = false;

// Dialog 1509 is expected when the user may override the warning, 1510 when the rule is strict or
// the right is missing. Most rules have a message pair, the demanding one following the mild one,
// as items 3 and 4 for a unique value. In 1510 answer 1 keeps the code: 504 stays 504. Item 17,
// for a field that is not on the layout, differs: answers 1 and 2 both give 0, even in 1510, since
// the user could not fill the field there.
const AlertCase kCases[] = {
    {"unique, accepted", 1, kValidateUnique, kOverride, kRevert, kShown, 504, 1, 1509, 3, true, 0},
    {"unique, declined", 1, kValidateUnique, kOverride, kRevert, kShown, 504, 2, 1509, 3, true, 504},
    {"unique, reverted", 1, kValidateUnique, kOverride, kRevert, kShown, 504, 4, 1509, 3, true, 1},
    {"unique, strict", 1, kValidateUnique | kValidateStrict, kOverride, kRevert, kShown, 504, 1,
     1510, 4, true, 504},
    {"unique, no right", 1, kValidateUnique, kNoOverride, kNoRevert, kShown, 504, 1, 1510, 4,
     false, 504},
    {"existing", 1, kValidateExisting, kOverride, kNoRevert, kShown, 505, 1, 1509, 5, false, 0},
    {"existing, strict", 1, kValidateExisting | kValidateStrict, kOverride, kNoRevert, kShown, 505,
     1, 1510, 6, false, 505},
    {"numeric", 1, kValidateOfType, kOverride, kNoRevert, kShown, 502, 2, 1509, 7, false, 502},
    {"numeric, strict", 1, kValidateOfType | kValidateStrict, kOverride, kNoRevert, kShown, 502, 1,
     1510, 8, false, 502},
    {"date text in a text field", 1, kValidateOfType, kOverride, kNoRevert, kShown, 500, 1, 1509,
     9, false, 0},
    {"date text, strict", 1, kValidateOfType | kValidateStrict, kOverride, kNoRevert, kShown, 500,
     1, 1510, 10, false, 500},
    {"time text in a text field", 1, kValidateOfType, kOverride, kNoRevert, kShown, 501, 1, 1509,
     11, false, 0},
    {"time text, strict", 1, kValidateOfType | kValidateStrict, kOverride, kNoRevert, kShown, 501,
     1, 1510, 12, false, 501},
    // A date or time field's own message has no demanding twin: it is the same either way.
    {"date field", 3, 0, kOverride, kNoRevert, kShown, 500, 1, 1509, 15, false, 0},
    {"date field, no right", 3, 0, kNoOverride, kNoRevert, kShown, 500, 1, 1510, 15, false, 500},
    {"time field", 4, 0, kOverride, kNoRevert, kShown, 501, 2, 1509, 16, false, 501},
    {"time field, no right", 4, 0, kNoOverride, kNoRevert, kShown, 501, 1, 1510, 16, false, 501},
    {"value list", 1, kValidateMemberOfList, kOverride, kRevert, kShown, 506, 1, 1509, 18, true, 0},
    {"value list, strict", 1, kValidateMemberOfList | kValidateStrict, kOverride, kRevert, kShown,
     506, 4, 1510, 19, true, 1},
    {"find request", 1, 0, kOverride, kNoRevert, kShown, 508, 1, 1509, 20, false, 0},
    {"find request, no right", 1, 0, kNoOverride, kNoRevert, kShown, 508, 1, 1510, 20, false, 508},
    {"calculation", 1, kValidateByCalculation, kOverride, kRevert, kShown, 507, 1, 1509, 18, true,
     0},
    {"calculation, no right", 1, kValidateByCalculation, kNoOverride, kRevert, kShown, 507, 1, 1510,
     19, true, 507},
    {"calculation off the layout", 1, kValidateByCalculation, kOverride, kNoRevert, kNotShown, 507,
     2, 1509, 17, false, 0},
    {"required", 1, kValidateNotEmpty, kOverride, kRevert, kShown, 509, 1, 1509, 1, true, 0},
    {"required, declined", 1, kValidateNotEmpty, kOverride, kRevert, kShown, 509, 2, 1509, 1, true,
     509},
    // Without the right to override, a required value cannot be reverted away.
    {"required, no right", 1, kValidateNotEmpty, kNoOverride, kRevert, kShown, 509, 1, 1510, 2,
     false, 509},
    {"required, strict", 1, kValidateNotEmpty | kValidateStrict, kOverride, kRevert, kShown, 509, 1,
     1510, 2, false, 509},
    {"required off the layout", 1, kValidateNotEmpty | kValidateStrict, kOverride, kNoRevert,
     kNotShown, 509, 1, 1510, 17, false, 0},
    {"required off the layout, reverted", 1, kValidateNotEmpty, kOverride, kRevert, kNotShown, 509,
     4, 1509, 17, true, 1},
    // A global field is never reverted.
    {"global", 6, kValidateUnique, kOverride, kRevert, kShown, 504, 1, 1509, 3, false, 0},
};

TEST_F(ValidationAlert, EveryFailureItsDialogMessageAndAnswers) {
  for (const AlertCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The log must start empty for each case, or lines of the case before would satisfy Logged and
    // spoil the dialog count.
    fakes::Reset();
    FieldRef ref = Ref(c.field);
    ref.definition.validation = c.rules;
    // Full access with just the override bit taken out, so no other missing right can affect the
    // result.
    SetCurrentPrivilegeWord(&file, c.override_ ? kFullAccess : PrivilegeWord(kFullAccess & ~kPrivilegeOverrideWarnings));
    ValidationRevertAllowed = c.revertFlag;
    gFieldOnLayout = c.onLayout;
    fakes::ModalItems() = {0, 3, c.answer};  // answers outside 1, 2 and 4 are waited through
    int16_t code = c.code;
    ReportValidationFailure(&ref, &code);
    EXPECT_EQ(code, c.codeAfter);
    EXPECT_TRUE(Logged("GetNewDialog " + std::to_string(c.dialog) + " " + kAlertFlags));
    EXPECT_TRUE(Logged("SetDialogItemText 3 " + Message(c.item))) << Message(c.item);
    EXPECT_TRUE(Logged(c.dialog == 1510 ? "SetAlertIconItem 5 2" : "SetAlertIconItem 0 2"));
    // Item 4 is the Revert Field button. It is hidden when revert is not offered, so the log line
    // must be there exactly when revertOffered is false.
    EXPECT_EQ(Logged("HideDialogItemAway 4"), !c.revertOffered);
    // A single dialog also shows that the unusable answers 0 and 3 did not make the alert open
    // again.
    EXPECT_EQ(CountPrefix("GetNewDialog"), 1);
  }
}

// The other tests read their expected text from the library itself and would follow a change of
// wording there. These two messages are pinned word for word.
TEST_F(ValidationAlert, TheSpecMessagesAreTheResourceLibrarys) {
  EXPECT_EQ(Message(17),
            "\"^0\" is defined to require a value, but it is not available on this layout. Use "
            "another layout to assign a value to this field.");
  EXPECT_EQ(Message(20), "\"^0\" contains an invalid find request. Allow this invalid request?");
}

TEST_F(ValidationAlert, RangeBoundsAreShownCutToTwentyCharacters) {
  // Twenty characters are the limit: the 20-character lower bound is shown whole, while the
  // 21-character upper bound keeps 19 and ends in 0xC9, the Mac ellipsis, which makes 20 again. An
  // empty bound is shown as empty.
  const struct {
    std::string lower, upper, shownLower, shownUpper;
  } kCases[] = {
      {"1", "10", "1", "10"},
      {"", "2000000", "", "2000000"},
      {"12345678901234567890", "123456789012345678901", "12345678901234567890",
       "1234567890123456789\xC9"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.upper);
    fakes::Reset();
    // The bounds go into the file, while the rule bit below is set on the field reference.
    Range(2, c.lower, c.upper);
    FieldRef ref = Ref(2);
    ref.definition.validation = kValidateInRange;
    SetCurrentPrivilegeWord(&file, kFullAccess);
    fakes::ModalItems() = {1};
    int16_t code = 503;
    ReportValidationFailure(&ref, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(Logged("SetDialogItemText 3 " + Message(13)));
    std::vector<std::string> params = ParamsAtDialog();
    EXPECT_EQ(params[1], c.shownLower);
    EXPECT_EQ(params[2], c.shownUpper);
  }
}

// This test stores no range for field 2. The code stays 503, so a failure that cannot be described
// still counts as a failure.
TEST_F(ValidationAlert, ARangeFailureWithoutBoundsShowsNothing) {
  FieldRef ref = Ref(2);
  ref.definition.validation = kValidateInRange;
  int16_t code = 503;
  ReportValidationFailure(&ref, &code);
  EXPECT_EQ(code, 503);
  EXPECT_EQ(CountPrefix("GetNewDialog"), 0);
}

// ^1 carries the example. Only parts of it are checked, so the date test does not depend on the
// order or separators of the date format.
TEST_F(ValidationAlert, DateAndTimeFieldsShowAnExample) {
  SetCurrentPrivilegeWord(&file, kFullAccess);
  FieldRef date = Ref(3);
  int16_t code = 500;
  ReportValidationFailure(&date, &code);
  // STR_ 502 item 1 is 26 February 1995 in seconds since 1904 (Python's datetime says so).
  std::string sample = ParamsAtDialog()[1];
  EXPECT_NE(sample.find("1995"), std::string::npos) << sample;
  EXPECT_NE(sample.find("26"), std::string::npos) << sample;
  fakes::Reset();
  FieldRef time = Ref(4);
  code = 501;
  ReportValidationFailure(&time, &code);
  std::string now = ParamsAtDialog()[1];
  EXPECT_NE(now.find(':'), std::string::npos) << now;
}

TEST_F(ValidationAlert, TheFieldsOwnMessageIsShownInstead) {
  // The message needs both the stored text and the option bit. It replaces only the wording: the
  // dialog is still 1509, chosen by the override right.
  P own("Order numbers start with a letter.");
  ASSERT_TRUE(PutFieldText(&file, U(FieldKey(1)), ValidationMessageKey, own));
  FieldRef ref = Ref(1);
  ref.definition.validation = kValidateUnique | kValidateCustomMessage;
  SetCurrentPrivilegeWord(&file, kFullAccess);
  int16_t code = 504;
  ReportValidationFailure(&ref, &code);
  EXPECT_TRUE(Logged("SetDialogItemText 3 Order numbers start with a letter."));
  EXPECT_TRUE(Logged("GetNewDialog 1509 " + kAlertFlags));
  // Without the option bit the stored text is not used.
  fakes::Reset();
  ref.definition.validation = kValidateUnique;
  // The first alert may have changed the code, so it is set to 504 again before the second call.
  code = 504;
  ReportValidationFailure(&ref, &code);
  EXPECT_TRUE(Logged("SetDialogItemText 3 " + Message(3)));
}

TEST_F(ValidationAlert, NoCurrentLayoutKeepsTheRequiredValueDemand) {
  // A zero length byte means no current layout. Although gFieldOnLayout is false, item 17 must not
  // appear: the lookup is not made, the strict message 2 is shown and 509 stays.
  file.currentLayoutKey[0] = 0;
  gFieldOnLayout = false;
  SetCurrentPrivilegeWord(&file, kFullAccess);
  FieldRef ref = Ref(1);
  ref.definition.validation = kValidateNotEmpty | kValidateStrict;
  int16_t code = 509;
  ReportValidationFailure(&ref, &code);
  EXPECT_EQ(code, 509);
  EXPECT_TRUE(Logged("SetDialogItemText 3 " + Message(2)));
  EXPECT_FALSE(Logged("FindFieldObjectOnLayout"));
}

TEST_F(ValidationAlert, CapturedErrorsAndOtherCodesShowNothing) {
  FieldRef ref = Ref(1);
  ref.definition.validation = kValidateUnique;
  // A running script with error capture on must silence the alert and leave the code for the
  // script to read. Both are switched off before the loop below, so its silence comes from the
  // codes alone.
  fakes::SetScriptState(true, 1, 0);
  ErrorCaptureOn = 1;
  int16_t code = 504;
  ReportValidationFailure(&ref, &code);
  EXPECT_EQ(code, 504);
  ErrorCaptureOn = 0;
  fakes::SetScriptState(false, 0, 0);
  // 499 and 510 lie just outside the range 500 to 509 that the other tests report, and 0 and 1 are
  // the values an answered alert leaves behind.
  for (int16_t other : {0, 1, 201, 499, 510}) {
    code = other;
    ReportValidationFailure(&ref, &code);
    EXPECT_EQ(code, other);
  }
  // The log is not reset between the two halves, so these counts cover the captured failure as
  // well as the other codes.
  EXPECT_EQ(CountPrefix("GetNewDialog"), 0);
  EXPECT_EQ(CountPrefix("ParamText"), 0);
}

// The reporter as the record-level check calls it: an accepted failure lets the record go.
TEST_F(ValidationAlert, TheRecordCheckTakesTheAnswer) {
  FieldRef ref = Ref(1);
  // Assigning to the callback type makes the compiler check that the reporter's signature still
  // fits it.
  FieldErrorCallback reporter = ReportValidationFailure;
  ref.definition.validation = kValidateNotEmpty;
  SetCurrentPrivilegeWord(&file, kFullAccess);
  fakes::ModalItems() = {1};
  int16_t code = 509;
  reporter(&ref, &code);
  EXPECT_EQ(code, 0);
}

}  // namespace
