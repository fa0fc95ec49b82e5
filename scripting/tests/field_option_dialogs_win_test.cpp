// Under Wine, in-process: Specify Calculation (5003), Entry Options (5000 with its pages 5001
// and 5002) and the lookup options (5513) of the built resource library, over two test files
// joined by a relationship, driven by clicks and typing posted while their modal loops run.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "fake_catalog.h"
#include "field_drafts.h"
#include "field_option_dialogs.h"
#include "file_record.h"
#include "formula_text.h"
#include "kind_keys.h"
#include "list_control.h"
#include "list_window.h"
#include "password_records.h"
#include "relationship_fixtures.h"
#include "relationships.h"
#include "storage_option_fakes.h"
#include "stored_calcs.h"
#include "structure_catalog.h"
#include "tb_memory.h"

// Define Value Lists, reached through the value-list pop-up, never gets as far as a file.
Boolean OpenFileDialog(uint16_t, OSType*, FileSpec*) { return false; }

namespace {

// The pointer is into s itself, so U(Key(n)) is good only until the end of the full expression
// that makes the temporary; don't store it.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
// The first byte is the length and the characters follow it, so "\4Cost" gives "Cost". A length
// byte of 0 gives an empty string.
std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// Catalog keys carry their own length: Key(5) is the bytes 2, 1, 5, where 2 counts the two bytes
// behind it. Text() of such a key therefore equals Key(n).substr(1).
std::string Key(int n) { return std::string{2, 1, char(n)}; }

using Step = std::function<void(HWND dialog)>;
// Filled by RunDialog and consumed by RunNextStep, one step for each timer tick that finds one of
// the dialogs under test in front.
std::vector<Step> gSteps;
size_t gNext = 0;
// One entry for each alert that RunNextStep answered. RunDialog does not clear it, so a test that
// runs several dialogs accumulates alerts unless it clears the list between them.
std::vector<std::string> gAlerts;
int gAnswer = 1;  // the item pressed in an alert (in a question 1 is Cancel, 2 OK)

// Tells the dialogs the steps are written for from alerts. Two titles are compared by prefix only
// (13 and 10 characters), so whatever follows the prefix doesn't matter. A dialog that fails this
// test is recorded and dismissed by the timer, so a new dialog to be driven by steps has to be
// added here.
bool OwnDialog(const char* title) {
  return std::strcmp(title, "Specify Calculation") == 0 ||
         std::strncmp(title, "Entry Options", 13) == 0 || std::strncmp(title, "Lookup for", 10) == 0;
}

// Appends each non-empty child text behind a "|", cut at 399 characters. Returning TRUE keeps the
// enumeration going, so buttons and static texts all end up in one searchable string.
BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  if (text[0]) *reinterpret_cast<std::string*>(into) += std::string("|") + text;
  return TRUE;
}

// The click is posted, not sent: the step returns first, and the dialog's own loop handles it
// afterwards. A click that closes the dialog or opens another one thus never runs inside the timer
// callback. Its effect can be checked in the next step, not in the one that pressed.
void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}

// Replaces the whole text. A multi-line edit control sends no EN_CHANGE for text set this way, so
// the notice is sent by hand. As both calls are synchronous, the dialog has seen the new text
// before a Press later in the same step is handled.
void Type(HWND dialog, int item, const std::string& text) {
  HWND edit = GetDlgItem(dialog, item);
  SetWindowTextA(edit, text.c_str());
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE), LPARAM(edit));
}

std::string ItemText(HWND dialog, int item) {
  char text[1024] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

// EM_GETSEL counts a line end as its two characters, and so does the text read back, so the
// offsets can be used directly. A caret without a selection gives an empty string.
std::string Selected(HWND dialog, int item) {
  DWORD from = 0, to = 0;
  SendMessageA(GetDlgItem(dialog, item), EM_GETSEL, WPARAM(&from), LPARAM(&to));
  return ItemText(dialog, item).substr(from, to - from);
}

// A missing item also answers false, since IsWindowEnabled of a null window is 0. A check for
// "disabled" therefore doesn't prove that the item exists.
bool Enabled(HWND dialog, int item) { return IsWindowEnabled(GetDlgItem(dialog, item)) != 0; }
bool Checked(HWND dialog, int item) {
  return SendMessageA(GetDlgItem(dialog, item), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A click, or with twice a double-click, on the row of a list item.
void ClickRow(HWND dialog, int item, int32_t row, bool twice = false) {
  HWND window = GetDlgItem(dialog, item);
  ListHandle list = ListOfItemWindow(window);
  // A fatal assertion leaves only this function; the calling step goes on, but the test is marked
  // as failed.
  ASSERT_NE(list, nullptr);
  ListRecord* r = ListPtr(list);
  // A row outside the visible part is first scrolled towards the top, by its distance from the
  // present top row. The click position below reads the top row again, so it has to come after the
  // scroll.
  if (row < ListTopRow(list) || row >= ListTopRow(list) + r->visibleRows) ListScroll(list, row - ListTopRow(list));
  // Aims at the middle of the row in window coordinates: with bounds.top 0, rows 16 high and top
  // row 3, row 5 is clicked at 0 + 16 * 2 + 8 = 40.
  LPARAM at = MAKELPARAM(30, r->bounds.top + r->rowHeight * (row - ListTopRow(list)) + r->rowHeight / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
  // Windows delivers a double-click as down, up, double-click, up. The first pair above has
  // already selected the row when the double-click arrives.
  if (twice) {
    SendMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageA(window, WM_LBUTTONUP, 0, at);
  }
}

// The row of a list item whose text is text, or of a field list whose field key is text.
int32_t RowOf(HWND dialog, int item, const std::string& text) {
  ListHandle list = ListOfItemWindow(GetDlgItem(dialog, item));
  // Lists with a stored source are searched by key, so text must then be a key with its length
  // byte, as Key() makes it. Other lists are compared row by row with the plain text.
  if (list && ListHasOption(list, kListStoredSource)) return ListFindRow(list, U(text));
  for (int32_t row = 0; list && row < ListPtr(list)->rowCount; ++row) {
    Str255 t;
    if (ListGetRowText(list, row, t) && Text(t) == text) return row;
  }
  return -1;
}

// A pop-up entry chosen as the user does it, with the arrow keys of the closed pop-up.
void Choose(HWND dialog, int item, int value) {
  HWND popup = GetDlgItem(dialog, item);
  SetFocus(popup);
  // Relies on the values rising from entry to entry, as the sign of the difference picks the arrow
  // key. The keys are sent, so each is handled before the value is read again. A value that can't
  // be reached ends the loop after 20 tries without a failure here; the test's later expectations
  // have to notice it.
  for (int tries = 0; tries < 20 && GetPopupItemValue(int16_t(item)) != value; ++tries) {
    const WPARAM key = GetPopupItemValue(int16_t(item)) < value ? VK_DOWN : VK_UP;
    SendMessageA(popup, WM_KEYDOWN, key, 0);
    SendMessageA(popup, WM_KEYUP, key, 0);
  }
}

// The notice outlives ShowTab because only its address is posted; a local would be gone when the
// dialog reads it. There is one buffer, so call ShowTab at most once per step.
NMHDR gNotice{};
void ShowTab(HWND dialog, int tab) {
  HWND tabs = GetDlgItem(dialog, 4);
  // TCM_SETCURSEL moves the tab without telling the dialog, so the notice a real click would cause
  // is posted separately. The new page can be used from the next step on. Tab 0 is auto-enter, tab
  // 1 validation.
  SendMessageA(tabs, TCM_SETCURSEL, WPARAM(tab), 0);
  gNotice = NMHDR{tabs, 4, UINT(TCN_SELCHANGE)};
  PostMessageA(dialog, WM_NOTIFY, 4, reinterpret_cast<LPARAM>(&gNotice));
}

// Runs from whichever modal loop is dispatching messages, so it also works when one dialog opens
// another: it asks for the current dialog on every tick instead of keeping one.
void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  // Between dialogs, or before one is shown, the tick does nothing and the step waits for a later
  // tick.
  if (!d || !IsWindowVisible(d)) return;
  char title[120] = "";
  GetWindowTextA(d, title, sizeof title);
  if (!OwnDialog(title)) {
    std::string shown;
    EnumChildWindows(d, AddChildText, LPARAM(&shown));
    gAlerts.push_back(shown);
    // An alert with no item 2 has just one button, so gAnswer counts only for questions. The
    // return below leaves gNext alone: alerts use up no step, and tests list none for them.
    Press(d, GetDlgItem(d, 2) ? gAnswer : 1);
    return;
  }
  // gNext is advanced before the step is called, so if a step itself ran a message loop, the next
  // tick would go on with the following step instead of repeating this one.
  if (gNext < gSteps.size()) gSteps[gNext++](d);
}

// Runs call, which blocks in a modal loop, while the timer feeds it the steps, and returns what
// call returned. It needs a value, which is why the lambdas around LookupOptions return 0. The
// last step must lead to the dialog closing: once the steps are used up nothing presses a button
// any more, and call would not return.
template <typename Call>
auto RunDialog(std::vector<Step> steps, Call call) {
  gSteps = std::move(steps);
  gNext = 0;
  // Windows delivers WM_TIMER only when no other message is waiting in the queue, so clicks posted
  // by one step are handled before the next step runs. That order, not the 20 ms, is what the
  // steps depend on.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
  auto result = call();
  KillTimer(nullptr, timer);
  EXPECT_EQ(gNext, gSteps.size()) << "every step ran";
  return result;
}

// Gives each test a fresh Invoices file joined to a Lines file, and one field draft to pass to the
// dialogs. A test calls Draft, runs its dialogs on draft_, checks what they left there and
// disposes of the draft itself; TearDown doesn't.
class FieldOptionDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    InitKindKeys();
    fakes::ResetCatalog();
    // The second value is the field type: 1 text, 2 number, 3 date, 5 container. Keys follow the
    // position in the list, so Logo is Key(4) and Customer Key(5). Tests name fields by these
    // numbers, so new fields belong at the end.
    Open(&invoices_, "Invoices.KPL",
         {{"Name", 1}, {"Amount", 2}, {"Due", 3}, {"Logo", 5}, {"Customer", 1}});
    Open(&lines_, "Lines.KPL", {{"Line Invoice", 1}, {"Rate", 2}, {"Picture", 5}});
    // The list separator ';' shows up in the function prototypes, where a test looks for "Left (
    // text ; number )".
    fakes::SetSeparators(&invoices_, ';', '.');
    fakes::AddRelationshipTo(&invoices_, "Line Items", Key(7), &lines_);
    // Joins Customer (Key(5) in Invoices) to Line Invoice (Key(1) in Lines). The refused lookup
    // test depends on Customer being the match field.
    fakes::SetRelationshipMatch(&invoices_, Key(7), Key(5), Key(1), 0);
    gAlerts.clear();
    gAnswer = 1;
    fakes::StorageOptions() = {};
  }
  void TearDown() override {
    // A test that failed midway can leave dialogs open, one on top of another. Disposing of the
    // current one has to move CurrentDialog on, or this loop would not end.
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    fakes::ResetRelationships();
    fakes::ResetCatalog();
  }
  static void Open(FileRecord* file, const char* title,
                   const std::vector<std::pair<std::string, uint8_t>>& fields) {
    *file = FileRecord{};
    int n = 1;
    for (const auto& [name, type] : fields) {
      fakes::AddField(file, name, Key(n), kFieldKindStored, type);
      // The name index and the field count are brought up to date for each field in turn, after
      // the field is in the catalog.
      UpdateFieldIndexes(true, U(Key(n)), file);
      AdjustFieldCount(file->settingsStore, 1);
      ++n;
    }
    // The file name is stored with a length byte: "Lines.KPL" becomes 9 and then its nine
    // characters, without a terminating zero.
    file->spec.name[0] = uint8_t(std::strlen(title));
    std::memcpy(file->spec.name + 1, title, file->spec.name[0]);
    SetCurrentPrivilegeWord(file, kFullAccess);
  }
  // A working copy of a field of the invoices file (0: a new field) with empty formulas.
  void Draft(int field, uint8_t kind, uint8_t type) {
    key_ = field ? Key(field) : std::string(16, '\0');
    OpenFieldDraft(&invoices_, reinterpret_cast<unsigned char*>(key_.data()), &draft_);
    // Only an existing field has options to load; the formula is loaded for a new one too. Kind
    // and type are set after loading, so the arguments win over what the catalog holds.
    if (field) LoadFieldDraftOptions(&draft_);
    LoadFieldDraftFormula(true, &draft_);
    draft_.definition.kind = kind;
    draft_.definition.type = type;
    name_ = std::string(1, 4) + "Cost";
    // The draft points into name_, which is a member so that it outlives this call. A second Draft
    // in one test reassigns name_, so dispose of the first draft before it.
    draft_.fieldName = reinterpret_cast<unsigned char*>(name_.data());
  }
  std::string Regenerated(Handle text) {
    Handle copy = text;
    if (copy == nullptr || HandToHand(&copy) != 0) return "<none>";
    // The last argument leaves room for the text to grow: a 20-byte formula may become 20 * 4 +
    // 256 = 336 bytes. The result is the length to read.
    const int32_t size = RegenerateFormulaText(&invoices_, copy, GetHandleSize(copy) * 4 + 256);
    std::string out(*copy, size_t(size));
    DisposeHandle(copy);
    return out;
  }
  FileRecord invoices_{}, lines_{};
  FieldDraft draft_{};
  std::string key_, name_;
};

// Item numbers of Specify Calculation.
constexpr int kOK = 1, kCancel = 2, kFields = 3, kOperators = 4, kFunctions = 5, kFormula = 6,
              kRepeating = 7, kMaximum = 8, kResultType = 11, kMustBe = 13, kPlus = 14,
              kQuotes = 20, kAmpersand = 21, kRelationship = 22, kStorage = 32;

TEST_F(FieldOptionDialogs, AFormulaIsBuiltByClicksAndTyping) {
  Draft(0, kFieldKindStoredCalculation, 2);
  bool okAtFirst = true, okAfter = false;
  std::string afterField, afterOperator, afterPlus, built, selectedKey;
  // A value RowOf can't return, so a step that never ran isn't mistaken for a row that wasn't
  // found (-1).
  int32_t amountRow = -9;
  Boolean changed = RunDialog(
      {[&](HWND d) {
         okAtFirst = Enabled(d, kOK) || Enabled(d, kStorage);
         amountRow = RowOf(d, kFields, Key(2));
         ClickRow(d, kFields, amountRow, true);  // Amount
         ListHandle list = ListOfItemWindow(GetDlgItem(d, kFields));
         int32_t row = -1;
         Str255 key;
         if (ListGetSelectedText(list, &row, key)) selectedKey = std::to_string(row) + ":" + Text(key);
       },
       [&](HWND d) {
         afterField = ItemText(d, kFormula);
         okAfter = Enabled(d, kOK) && Enabled(d, kStorage);
         ClickRow(d, kOperators, 2, true);  // ">"
       },
       [&](HWND d) {
         afterOperator = ItemText(d, kFormula);
         // The caret goes to the start, so the plus button inserts in front: "Amount > " becomes "
         // + Amount > ".
         SendMessageA(GetDlgItem(d, kFormula), EM_SETSEL, 0, 0);
         Press(d, kPlus);
       },
       [&](HWND d) {
         afterPlus = ItemText(d, kFormula);
         // Replaces everything the clicks built, so the draft is later expected to hold "Amount *
         // 2" alone.
         Type(d, kFormula, "Amount * 2");
       },
       [&](HWND d) {
         built = ItemText(d, kFormula);
         Press(d, kOK);
       }},
      [&] { return SpecifyCalculation(&draft_, 0); });
  EXPECT_FALSE(okAtFirst) << "an empty formula disables OK and Storage Options";
  EXPECT_EQ(amountRow, 1);
  EXPECT_EQ(selectedKey, "1:" + Key(2).substr(1));
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(afterField, "Amount");
  EXPECT_EQ(afterOperator, "Amount > ");
  EXPECT_EQ(afterPlus, " + Amount > ");
  EXPECT_TRUE(changed) << "a new calculation changed";
  EXPECT_EQ(Regenerated(draft_.formulaText), "Amount * 2");
  EXPECT_GT(GetHandleSize(draft_.formulaCode), 0);
  EXPECT_TRUE(gAlerts.empty());
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, InsertedFunctionsQuotesAndRelatedFields) {
  Draft(0, kFieldKindStoredCalculation, 1);
  std::string function, argument, quotes, caretText, related;
  RunDialog(
      {[&](HWND d) {
         const int32_t row = RowOf(d, kFunctions, "Left ( text ; number )");
         // Leaves only this step when it fails; the later steps still run and close the dialog.
         ASSERT_GE(row, 0) << "the file's separator in the prototypes";
         ClickRow(d, kFunctions, row, true);
       },
       [&](HWND d) {
         function = ItemText(d, kFormula);
         argument = Selected(d, kFormula);
         Type(d, kFormula, "");
         Press(d, kQuotes);
       },
       [&](HWND d) {
         quotes = ItemText(d, kFormula);
         // The character goes in at the caret, so the position the quotes button left shows in the
         // result: "x" between the quotes, not behind them.
         SendMessageA(GetDlgItem(d, kFormula), WM_CHAR, 'x', 0);
         caretText = ItemText(d, kFormula);
         Type(d, kFormula, "");
         Choose(d, kRelationship, 3);  // Line Items, below the current file and a separator
       },
       [&](HWND d) { ClickRow(d, kFields, RowOf(d, kFields, Key(2)), true); },  // Rate
       [&](HWND d) {
         related = ItemText(d, kFormula);
         Press(d, kCancel);
       }},
      [&] { return SpecifyCalculation(&draft_, 0); });
  EXPECT_EQ(function, "Left ( text ; number )");
  EXPECT_EQ(argument, " text ; number ");
  EXPECT_EQ(quotes, "\"\"");
  EXPECT_EQ(caretText, "\"x\"") << "the caret was left between the quotes";
  EXPECT_EQ(related, "Line Items::Rate");
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, ACompileErrorSelectsTheTextAtTheError) {
  Draft(0, kFieldKindStoredCalculation, 2);
  std::string selected;
  bool stillOpen = false;
  RunDialog({[&](HWND d) {
               // "Amount +" and its line end take 10 characters, "2 *" and its line end 5, so
               // NoSuchField starts at offset 15. Counting each line end as one character would
               // start the selection at 13, on the second line end.
               Type(d, kFormula, "Amount +\r\n2 *\r\nNoSuchField");
               Press(d, kOK);
             },
             [&](HWND d) {
               stillOpen = true;
               selected = Selected(d, kFormula);
               Press(d, kCancel);
             }},
            [&] { return SpecifyCalculation(&draft_, 0); });
  ASSERT_EQ(gAlerts.size(), 1u) << "the compiler's error was shown";
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(selected, "NoSuchField") << "on the third line, past two two-character line ends";
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, ResultTypeAndRepetitionsAreKept) {
  Draft(0, kFieldKindStoredCalculation, 2);
  // Starts as the opposite of what is expected, as the other flags in these tests do, so a step
  // that didn't run makes the test fail.
  bool maximumAtFirst = true;
  int chosenNow = 0, typeNow = 0;
  RunDialog({[&](HWND d) {
               maximumAtFirst = Enabled(d, kMaximum);
               Type(d, kFormula, "Amount");
               Choose(d, kResultType, 1);  // Text
             },
             [&](HWND d) {
               chosenNow = GetPopupItemValue(kResultType);
               // Read while the dialog is still open: the chosen type reaches the draft at once,
               // not only on OK.
               typeNow = draft_.definition.type;
               Press(d, kRepeating);
             },
             [](HWND d) { Type(d, kMaximum, "12"); },
             [](HWND d) { SetFocus(GetDlgItem(d, kOK)); },
             [](HWND d) { Press(d, kOK); }},
            [&] { return SpecifyCalculation(&draft_, 0); });
  EXPECT_FALSE(maximumAtFirst);
  EXPECT_EQ(chosenNow, 1);
  EXPECT_EQ(typeNow, 1);
  EXPECT_EQ(draft_.definition.type, 1);
  EXPECT_NE(draft_.definition.entryOptions & kEntryRepeating, 0);
  EXPECT_EQ(draft_.definition.repetitions, 12);
  // Opened again, the same field shows what was kept, and OK without a change answers false.
  bool repeating = false;
  std::string maximum, typeShown;
  const Boolean changed = RunDialog({[&](HWND d) {
                                       repeating = Checked(d, kRepeating);
                                       maximum = ItemText(d, kMaximum);
                                       typeShown = std::to_string(GetPopupItemValue(kResultType));
                                       SetFocus(GetDlgItem(d, kOK));
                                     },
                                     [](HWND d) { Press(d, kOK); }},
                                    [&] { return SpecifyCalculation(&draft_, 0); });
  EXPECT_TRUE(repeating);
  EXPECT_EQ(maximum, "12");
  EXPECT_EQ(typeShown, "1") << "Text";
  EXPECT_TRUE(gAlerts.empty());
  EXPECT_FALSE(changed);
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, StorageOptionsOfARelatedFormulaMakeItUnstored) {
  Draft(0, kFieldKindStoredCalculation, 2);
  RunDialog({[](HWND d) {
               Type(d, kFormula, "Line Items::Rate");
               Press(d, kStorage);
             },
             [](HWND d) { Press(d, kCancel); }},
            [&] { return SpecifyCalculation(&draft_, 0); });
  EXPECT_EQ(fakes::StorageOptions().calculation, 1);
  EXPECT_TRUE(fakes::StorageOptions().cannotStore);
  // The draft began as a stored calculation. By the time the storage options are asked for, the
  // related field in the formula has already made it unstored.
  EXPECT_EQ(fakes::StorageOptions().kindSeen, kFieldKindUnstoredCalculation);
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, ATestOfAStepMustBeBoolean) {
  Handle spec = nullptr;
  std::string mustBe;
  bool repeatingShown = true;
  RunDialog({[&](HWND d) {
               mustBe = ItemText(d, kMustBe);
               repeatingShown = IsWindowVisible(GetDlgItem(d, kRepeating)) != 0;
               Press(d, kCancel);
             }},
            [&] { return EditCalcSpec(&invoices_, &spec, 2, 1); });
  EXPECT_EQ(mustBe, "Boolean.");
  EXPECT_FALSE(repeatingShown);
  EXPECT_EQ(spec, nullptr) << "a new spec cancelled leaves none";
}

// Reads a big-endian number whatever the machine's byte order: 0, 0, 1, 2 gives 258. The first
// byte is widened before its shift so that a value of 128 or more doesn't run into the sign bit.
uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The spec is one block: an 18-byte header, the text, then the byte code. The code's offset counts
// from the end of the header, so with 20 bytes of text and 12 of code, the code starts at 18 + 20
// = 38 and the block is 50 bytes long.
TEST_F(FieldOptionDialogs, EditCalcSpecStoresANewSpecOnOKAndKeepsAnOldOneOnCancel) {
  Handle spec = nullptr;
  std::string mustBe;
  const Boolean accepted = RunDialog({[&](HWND d) {
                                        mustBe = ItemText(d, kMustBe);
                                        Type(d, kFormula, "Amount + 1");
                                        Press(d, kOK);
                                      }},
                                     [&] { return EditCalcSpec(&invoices_, &spec, 1, 2); });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(mustBe, "Number.") << "the target field's type";
  ASSERT_NE(spec, nullptr);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(*spec);
  const uint32_t textLength = Big32(b + 2), codeLength = Big32(b + 10);
  EXPECT_EQ(b[0], 2);
  EXPECT_GT(textLength, 0u);
  EXPECT_GT(codeLength, 0u);
  EXPECT_EQ(Big32(b + 6), 0u);
  EXPECT_EQ(Big32(b + 14), textLength) << "the byte code right behind the text";
  EXPECT_EQ(uint32_t(GetHandleSize(spec)), 18 + textLength + codeLength);
  // Opened again it shows the formula; Cancel keeps the block as it was.
  std::vector<uint8_t> before(b, b + GetHandleSize(spec));
  std::string shown;
  const Boolean again = RunDialog({[&](HWND d) {
                                     shown = ItemText(d, kFormula);
                                     Type(d, kFormula, "Amount + 2");
                                     Press(d, kCancel);
                                   }},
                                  [&] { return EditCalcSpec(&invoices_, &spec, 1, 2); });
  EXPECT_FALSE(again);
  EXPECT_EQ(shown, "Amount + 1");
  ASSERT_NE(spec, nullptr);
  // The pointer is taken from the handle again, because the block may have moved while the dialog
  // ran.
  b = reinterpret_cast<const uint8_t*>(*spec);
  EXPECT_EQ(std::vector<uint8_t>(b, b + GetHandleSize(spec)), before);
  DisposeHandle(spec);
}

// Items of Entry Options and its pages.
constexpr int kEntryStorage = 5, kEntryRepeatingItem = 6, kEntryMaximum = 9;
// Item numbers repeat between the pages: 11 is the serial number on this page and "not empty" on
// the validation page. A step pressing an item must therefore come after the right page is
// showing.
constexpr int kAutoCreation = 10, kAutoSerial = 11, kAutoData = 13, kAutoCalculated = 14,
              kAutoLookedUp = 15, kAutoKind = 16, kAutoSpecify = 17, kAutoProhibit = 19,
              kAutoNext = 25, kAutoIncrement = 26, kAutoDataText = 27;
constexpr int kValOfType = 10, kValNotEmpty = 11, kValUnique = 12, kValInRange = 15,
              kValCalculation = 16, kValStrict = 17, kValMessage = 18, kValType = 20, kValFrom = 30,
              kValTo = 31, kValMessageText = 32;

TEST_F(FieldOptionDialogs, EntryOptionsRoundTripOverBothPages) {
  Draft(1, kFieldKindStored, 1);
  std::string nextAgain;
  bool serialAgain = false;
  const Boolean accepted = RunDialog(
      {[](HWND d) { Press(d, kAutoSerial); },
       [](HWND d) {
         Type(d, kAutoNext, "A17");
         Type(d, kAutoIncrement, "5");
         Press(d, kAutoProhibit);
       },
       [](HWND d) { ShowTab(d, 1); },
       [](HWND d) { Press(d, kValNotEmpty); },
       [](HWND d) { Press(d, kValInRange); },
       [](HWND d) {
         Type(d, kValFrom, "A");
         Type(d, kValTo, "M");
         Press(d, kValMessage);
       },
       [](HWND d) { Type(d, kValMessageText, "Start with A to M"); },
       [](HWND d) { ShowTab(d, 0); },
       [&](HWND d) {
         serialAgain = Checked(d, kAutoSerial);
         nextAgain = ItemText(d, kAutoNext);
         Press(d, kEntryRepeatingItem);
       },
       [](HWND d) { Type(d, kEntryMaximum, "4"); },
       [](HWND d) { Press(d, kOK); }},
      [&] { return EntryOptionsDialog(&draft_); });
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(serialAgain) << "the first page kept what was set";
  EXPECT_EQ(nextAgain, "A17");
  // One bit each for the serial number, the prohibit choice and the repeating box; nothing else
  // may be set.
  EXPECT_EQ(draft_.definition.entryOptions, 0x0002 | 0x0100 | kEntryRepeating);
  EXPECT_EQ(Text(draft_.nextSerialValue), "A17");
  EXPECT_EQ(draft_.entryOptions.serialIncrement, 5);
  EXPECT_EQ(draft_.definition.repetitions, 4);
  EXPECT_EQ(draft_.definition.validation, 0x0008 | 0x0080 | 0x0100);
  EXPECT_EQ(Text(draft_.validationRange + 2), "A");
  // The range holds two length-prefixed strings 64 bytes apart, from at 2 and to at 2 + 64 = 66.
  EXPECT_EQ(Text(draft_.validationRange + 66), "M");
  EXPECT_EQ(Text(draft_.validationMessage), "Start with A to M");
  // Again: the page shown last (auto-enter) opens first; unchecking the serial number stores
  // "1" and 1, and unchecking every validation choice unchecks Strict and the message.
  bool autoEnterFirst = false, validationKept = false, strictOff = false, messageOff = false;
  RunDialog({[&](HWND d) {
               // Item 25 is used only on the auto-enter page, so its presence tells which page
               // opened.
               autoEnterFirst = GetDlgItem(d, kAutoNext) != nullptr;
               ShowTab(d, 1);
             },
             [&](HWND d) {
               validationKept = Checked(d, kValNotEmpty) && Checked(d, kValInRange) &&
                                ItemText(d, kValFrom) == "A";
               Press(d, kValStrict);
             },
             [](HWND d) { Press(d, kValNotEmpty); },
             [](HWND d) { Press(d, kValInRange); },
             [&](HWND d) {
               strictOff = !Checked(d, kValStrict) && !Enabled(d, kValStrict);
               messageOff = !Checked(d, kValMessage);
               ShowTab(d, 0);
             },
             [](HWND d) { Press(d, kAutoSerial); },
             [](HWND d) { Press(d, kEntryRepeatingItem); },
             [](HWND d) { Press(d, kOK); }},
            [&] { return EntryOptionsDialog(&draft_); });
  EXPECT_TRUE(autoEnterFirst);
  EXPECT_TRUE(validationKept);
  EXPECT_TRUE(strictOff);
  EXPECT_TRUE(messageOff);
  EXPECT_EQ(Text(draft_.nextSerialValue), "1");
  EXPECT_EQ(draft_.entryOptions.serialIncrement, 1);
  EXPECT_EQ(draft_.definition.validation, 0);
  EXPECT_EQ(draft_.definition.entryOptions, 0);
  EXPECT_EQ(draft_.definition.repetitions, 1);
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, AContainerFieldOffersOnlyWhatFitsIt) {
  Draft(4, kFieldKindStored, 5);
  std::vector<bool> autoEnter, validation;
  RunDialog({[&](HWND d) {
               for (int i : {kAutoCreation, kAutoKind, kAutoSerial, kAutoData, kAutoCalculated})
                 autoEnter.push_back(Enabled(d, i));
               autoEnter.push_back(Enabled(d, kEntryStorage));
               ShowTab(d, 1);
             },
             [&](HWND d) {
               for (int i : {kValOfType, kValUnique, kValInRange, kValNotEmpty, kValCalculation})
                 validation.push_back(Enabled(d, i));
               Press(d, kCancel);
             }},
            [&] { return EntryOptionsDialog(&draft_); });
  // The values stand in the order they were pushed, with the storage button last: a calculated
  // value is the only one of these a container can take.
  EXPECT_EQ(autoEnter, (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_EQ(validation, (std::vector<bool>{false, false, false, true, true}));
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, ACancelledCalculationUnchecksItsChoice) {
  Draft(2, kFieldKindStored, 2);
  bool afterCancel = true;
  std::string heading;
  // The page shown last is remembered from one dialog to the next, possibly from another test, so
  // the auto-enter page is asked for explicitly.
  RunDialog({[](HWND d) { ShowTab(d, 0); },
             [](HWND d) { Press(d, kAutoSpecify); },
             [&](HWND d) {  // Specify Calculation, mode 4
               heading = ItemText(d, kMustBe);
               Press(d, kCancel);
             },
             [&](HWND d) {
               afterCancel = Checked(d, kAutoCalculated);
               Press(d, kCancel);
             }},
            [&] { return EntryOptionsDialog(&draft_); });
  EXPECT_EQ(heading, "Number.");
  EXPECT_FALSE(afterCancel);
  EXPECT_EQ(draft_.autoEnterText, nullptr) << "both handles released";
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, ADateFieldOffersDateKindsAndUniqueAsksWhenItCannotBeIndexed) {
  Draft(3, kFieldKindStored, 3);
  draft_.entryOptions.autoValue = 4;  // Creator Name, which a date cannot take
  draft_.definition.indexState = 0x02;  // not indexed, and no automatic indexing
  gAnswer = 1;                          // do not proceed
  int kindShown = 0, typeShown = 0;
  bool uniqueAfter = true;
  RunDialog({[](HWND d) { ShowTab(d, 0); },
             [&](HWND d) {
               kindShown = GetPopupItemValue(kAutoKind);
               ShowTab(d, 1);
             },
             [&](HWND d) {
               typeShown = GetPopupItemValue(kValType);
               // Raises the question about indexing. The timer answers it with gAnswer, so the
               // next step already sees Entry Options again.
               Press(d, kValUnique);
             },
             [&](HWND d) {
               uniqueAfter = Checked(d, kValUnique);
               Press(d, kCancel);
             }},
            [&] { return EntryOptionsDialog(&draft_); });
  EXPECT_EQ(kindShown, 1) << "Creation Date";
  EXPECT_EQ(typeShown, 2) << "Date";
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("cannot be indexed"), std::string::npos) << gAlerts[0];
  EXPECT_FALSE(uniqueAfter);
  DisposeFieldDraft(&draft_);
}

// Items of the lookup options.
constexpr int kLookRelationship = 3, kLookFields = 6, kLookNoCopy = 8, kLookUse = 11,
              kLookValue = 12, kLookCopyEmpty = 13;

TEST_F(FieldOptionDialogs, LookupOptionsChooseARelatedFieldAndWhatNoMatchCopies) {
  Draft(1, kFieldKindStored, 1);
  std::vector<bool> before;
  std::string copyFrom;
  RunDialog({[&](HWND d) {
               // Until a relationship is chosen there are no fields to copy from, and these items
               // stay disabled, OK included.
               for (int i : {kLookFields, kLookNoCopy, kLookCopyEmpty, kOK}) before.push_back(Enabled(d, i));
               Choose(d, kLookRelationship, 1);  // Line Items
             },
             [](HWND d) { ClickRow(d, kLookFields, RowOf(d, kLookFields, Key(2))); },  // Rate
             [](HWND d) { Press(d, kLookUse); },
             [&](HWND d) {
               copyFrom = ItemText(d, 20);
               Type(d, kLookValue, "none found");
               Press(d, kLookCopyEmpty);
             },
             [](HWND d) { Press(d, kOK); }},
            [&] {
              LookupOptions(&draft_);
              return 0;
            });
  EXPECT_EQ(before, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(copyFrom, "Copy from \"Lines.KPL\":");
  // The record's first byte counts the 13 bytes behind it, 14 in all, which is the size compared
  // after Cancel. Byte 1 holds the flags, the field's key starts at 2 and the relationship's key
  // at 8.
  EXPECT_EQ(draft_.lookup[0], 13);
  EXPECT_EQ(draft_.lookup[1], 4 | 8) << "use the value, copy even an empty one";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(draft_.lookup + 2), 4), Key(2) + std::string(1, 0));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(draft_.lookup + 8), 3), Key(7));
  EXPECT_EQ(Text(draft_.lookupValue), "none found");
  // Another relationship chosen and then Cancel restores the record.
  unsigned char kept[14];
  std::memcpy(kept, draft_.lookup, sizeof kept);
  RunDialog({[](HWND d) { Press(d, kCancel); }}, [&] {
    LookupOptions(&draft_);
    return 0;
  });
  EXPECT_EQ(std::memcmp(kept, draft_.lookup, sizeof kept), 0);
  DisposeFieldDraft(&draft_);
}

TEST_F(FieldOptionDialogs, ALookupFromAContainerAsksAndTheMatchFieldItselfIsRefused) {
  Draft(1, kFieldKindStored, 1);
  gAnswer = 1;  // Cancel: do not proceed
  bool stillOpen = false;
  RunDialog({[](HWND d) { Choose(d, kLookRelationship, 1); },
             [](HWND d) { ClickRow(d, kLookFields, RowOf(d, kLookFields, Key(3))); },  // Picture
             [](HWND d) { Press(d, kOK); },
             [&](HWND d) {
               stillOpen = true;
               Press(d, kCancel);
             }},
            [&] {
              LookupOptions(&draft_);
              return 0;
            });
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("Only one of them is a container field"), std::string::npos) << gAlerts[0];
  EXPECT_TRUE(stillOpen);
  // Byte 2 is the length byte of the copied field's key, so 0 means that no field was stored.
  EXPECT_EQ(draft_.lookup[2], 0) << "nothing stored";
  DisposeFieldDraft(&draft_);
  // The relationship matches on Customer (5): its lookup would use itself.
  gAlerts.clear();
  // Customer is the field the relationship matches on. The alert list was cleared just before, so
  // the count below covers this run alone.
  Draft(5, kFieldKindStored, 1);
  RunDialog({[](HWND d) { Choose(d, kLookRelationship, 1); },
             [](HWND d) { ClickRow(d, kLookFields, RowOf(d, kLookFields, Key(1))); },
             [](HWND d) { Press(d, kOK); },
             [](HWND d) { Press(d, kCancel); }},
            [&] {
              LookupOptions(&draft_);
              return 0;
            });
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("This lookup uses the field"), std::string::npos) << gAlerts[0];
  DisposeFieldDraft(&draft_);
}

}  // namespace
