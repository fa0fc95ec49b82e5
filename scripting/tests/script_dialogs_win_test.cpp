// Under Wine, in-process: Define Scripts (6511) and the script edit dialog (6514), the
// program's own templates, over a real local store, driven by messages posted while their
// modal loops run; what they stored is read back after. And the indent rule and the block
// check of step rows as tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "define_scripts_dialog.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "edit_script_dialog.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "key_paths.h"
#include "list_control.h"
#include "list_window.h"
#include "local_store.h"
#include "script_catalog.h"
#include "script_editing_fakes.h"
#include "script_paths.h"
#include "script_step.h"
#include "step_lines.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

namespace fakes_ = script_editing_fakes;

// The first byte is the length and the characters follow without a terminator, so bytes 2, 'O',
// 'K' give "OK". The length alone bounds the copy.
std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// The reverse of Text. One byte holds the length, so at most 255 characters can be described.
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
// Only borrows the string's buffer. In a call such as U(P(name)) the temporary lives until the
// full expression ends, which covers the call; a pointer kept longer would dangle.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// One step of a dialog's run: done when the current dialog has this title.
struct Step {
  // Compared whole with the window title. Consecutive steps with the same title each take a tick
  // of their own.
  std::string title;
  // Runs inside the timer callback, so it posts any click that may close this dialog or open
  // another, and leaves the handling to the dialog's loop.
  std::function<void(HWND)> act;
};
// Global because a timer callback carries no pointer of the caller's. The front step is the next
// one due.
std::deque<Step> gSteps;
std::vector<std::string> gAlerts;  // the texts of every other dialog, which is answered

// Posted rather than sent: a click that opens a nested modal loop, or ends this one, is handled
// only after the timer callback has returned.
void Press(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

// The text changes at once but the change notice waits in the queue, so a button that depends on
// the new text is pressed in a later step.
void Type(HWND d, int item, const std::string& text) {
  HWND edit = GetDlgItem(d, item);
  SetWindowTextA(edit, text.c_str());
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE), LPARAM(edit));
}

ListHandle ListOf(HWND d, int item) { return ListOfItemWindow(GetDlgItem(d, item)); }

// Returns the rows as displayed, options included. An item without a list gives no rows.
std::vector<std::string> Rows(HWND d, int item) {
  std::vector<std::string> out;
  ListHandle list = ListOf(d, item);
  for (int32_t r = 0; list && r < ListPtr(list)->rowCount; ++r) {
    Str255 t;
    ListGetRowText(list, r, t);
    out.push_back(Text(t));
  }
  return out;
}

// Gives -1 both when the item has no list and when nothing is selected.
int32_t SelectedRow(HWND d, int item) {
  int32_t row = -1;
  ListHandle list = ListOf(d, item);
  if (!list || !ListGetSelection(list, &row)) return -1;
  return row;
}

// A click on a row of a list item, scrolled into view first.
void ClickRow(HWND d, int item, int32_t row) {
  HWND window = GetDlgItem(d, item);
  ListHandle list = ListOfItemWindow(window);
  ASSERT_NE(list, nullptr);
  ASSERT_GE(row, 0);
  // ListScroll takes a distance, so the present top row is subtracted. The top row is read again
  // below instead of being taken as the wanted row, so y is right even if the list stops short.
  // With bounds.top 0, row height 16, top row 3 and wanted row 5, y is 0 + 32 + 8 = 40, the middle
  // of the row.
  ListScroll(list, row - ListTopRow(list));
  const ListRecord* r = ListPtr(list);
  const int y = r->bounds.top + r->rowHeight * (row - ListTopRow(list)) + r->rowHeight / 2;
  const LPARAM at = MAKELPARAM(r->bounds.right - 30, y);
  // Sent, not posted, so both halves of the click have been handled when this returns.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

// Clicks the first row whose whole text matches. A failed ASSERT leaves only this helper; the rest
// of the calling step still runs.
void ClickText(HWND d, int item, const std::string& text) {
  ListHandle list = ListOf(d, item);
  ASSERT_NE(list, nullptr);
  int32_t row = -1;
  for (int32_t r = 0; r < ListPtr(list)->rowCount && row < 0; ++r) {
    Str255 t;
    ListGetRowText(list, r, t);
    if (Text(t) == text) row = r;
  }
  ASSERT_GE(row, 0) << "no row " << text;
  ClickRow(d, item, row);
}

bool Checked(HWND d, int item) { return IsDlgButtonChecked(d, item) == BST_CHECKED; }
// The buffer starts empty, so an id without a control reads as "". Longer texts are cut at 255
// characters.
std::string ItemText(HWND d, int item) {
  char text[256] = "";
  GetDlgItemTextA(d, item, text, sizeof text);
  return text;
}

// Child windows with text are joined with a bar before each, so a message and a button give
// "|Sure?|OK". Returning TRUE keeps the enumeration going.
BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  if (text[0]) *reinterpret_cast<std::string*>(into) += std::string("|") + text;
  return TRUE;
}

// rfind from position 0 can only match at the start, which makes it a prefix test: the file or
// script name in the rest of the title does not matter.
bool OwnDialog(const std::string& title) {
  return title.rfind("Define Scripts", 0) == 0 || title.rfind("Script Definition", 0) == 0;
}

// Another dialog (an alert, a confirmation) is noted and answered by its button whose text
// starts with "&Delete", else its OK, else item 1.
void Answer(HWND d) {
  std::string shown;
  EnumChildWindows(d, AddChildText, LPARAM(&shown));
  gAlerts.push_back(shown);
  // Item 1 is IDOK. Only a caption equal to "&Delete" replaces it, so a delete confirmation is
  // accepted and a plain alert is dismissed.
  int item = 1;
  for (int id = 1; id < 10; ++id)
    if (ItemText(d, id) == "&Delete") item = id;
  Press(d, item);
}

// The dialog's modal loop dispatches this at each tick, and a tick runs one step at most. Windows
// delivers WM_TIMER only when no other message is waiting in the queue, so what one step posted
// has been taken up before the next step looks at the dialog.
void CALLBACK Drive(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[256] = "";
  GetWindowTextA(d, title, sizeof title);
  if (!OwnDialog(title)) {
    // An answered dialog may still be current at the next tick. Remembering its window keeps a
    // second click from being posted to it.
    static HWND answered = nullptr;
    if (answered != d) Answer(d);
    answered = d;
    return;
  }
  // A step whose dialog is not up yet stays at the front and is tried again at the next tick,
  // which keeps the steps in order across dialogs.
  if (gSteps.empty() || gSteps.front().title != title) return;
  // Copied and taken off the queue before it acts: if acting lets another tick in, the same step
  // cannot run twice.
  Step step = gSteps.front();
  gSteps.pop_front();
  step.act(d);
}

// "Sales" here must match the name that SetUp puts into file_.spec, or no catalogue step would
// ever come due.
const char kCatalogue[] = "Define Scripts for \"Sales\"";

// Fixture for whole runs of the dialogs. Run feeds them steps, and Catalogue and StoredSteps then
// read the store itself, so a test checks what was written and not only what was displayed.
class ScriptDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    ASSERT_TRUE(store_.created());
    // All four store fields name the same store, so whichever of them a dialog reads or writes,
    // the tests find the result in store_.
    file_.mainFile = file_.settingsStore = file_.userStateStore = file_.settingsWriteStore =
        store_.number();
    const std::string name = P("Sales");
    // The length byte is copied along with the characters, since the field holds a length-prefixed
    // name.
    std::memcpy(file_.spec.name, name.data(), name.size());
    fakes_::Reset();
    gAlerts.clear();
  }
  template <typename F>
  void Run(std::deque<Step> steps, F dialog) {
    // The steps must be in place before the timer starts. dialog() blocks in its modal loop, where
    // the ticks arrive, and returns when a step has closed the dialog. Steps left over mean that
    // it ended earlier than the test expected.
    gSteps = std::move(steps);
    // Without a window Windows ignores the id passed in and returns a new one, and that is the id
    // KillTimer needs.
    const UINT_PTR timer = SetTimer(nullptr, 0, 40, Drive);
    dialog();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(gSteps.empty()) << "steps left: " << gSteps.size();
  }
  // The scripts in their stored order, each as its name.
  std::vector<std::string> Catalogue() {
    // Reads two levels: the order level gives the sequence, each of its values being a script's
    // key, and the scripts level is looked up by that key for the name. If either level is absent
    // the result is empty.
    std::vector<std::string> out;
    const unsigned char orderPath[] = {4, 1, 17, 1, 3}, scriptsPath[] = {4, 1, 17, 1, 5};
    TemporaryNumber order, scripts;
    if (!FindPathLevel(store_.number(), orderPath, order.n) ||
        !FindPathLevel(store_.number(), scriptsPath, scripts.n))
      return out;
    DbRewind(order.n);
    unsigned char key[256], value[256];
    while (DbNext(order.n, key, value)) {
      TemporaryNumber script;
      const unsigned char nameKey[] = {2, 1, 1};
      // Cleared for each script, so an order entry whose script is not found shows up as an empty
      // name and does not repeat the one before it.
      unsigned char name[256] = {0};
      if (DbFindPtr(scripts.n, value, script.n)) DbGet(script.n, nameKey, name);
      out.push_back(Text(name));
      // The key is kept with its length byte, ready to be passed back through U. Keys are
      // appended, so a second call in one test would add them again.
      keys_.push_back(std::string(reinterpret_cast<const char*>(value), value[0] + 1));
    }
    return out;
  }
  // The stored steps of a script: each as its code and, for a jump, the row it names.
  std::vector<std::string> StoredSteps(const std::string& scriptKey) {
    // Empty both when the steps level does not exist and when it holds no steps.
    std::vector<std::string> out;
    unsigned char path[32];
    if (!ScriptLevelPath(U(scriptKey), kScriptStepsLevel, path)) return out;
    TemporaryNumber steps;
    if (!FindPathLevel(store_.number(), path, steps.n)) return out;
    DbRewind(steps.n);
    unsigned char stepKey[8];
    ScriptStep s;
    while (DbNextScriptStep(steps.n, stepKey, &s, nullptr)) {
      std::string line = std::to_string(s.code);
      // Bytes 2 and 3 of the area hold the row, high byte first: 0 and 2 add ">2", 1 and 4 would
      // add ">260". Steps without a jump show their code alone.
      if ((s.options & kStepJumpKey) && s.firstArea[0] == 3)
        line += ">" + std::to_string(s.firstArea[2] << 8 | s.firstArea[3]);
      out.push_back(line);
    }
    return out;
  }
  // A script of that name and no steps, under the scripts level; its key.
  std::string AddScript(int n, const std::string& name) {
    // The braces list the string's bytes: length 2, then 1 and n. Only the scripts level is
    // written, not the order level, so Catalogue would not list this script, but Edit can open it
    // by the returned key.
    const std::string key{2, 1, char(n)};
    unsigned char path[32];
    ScriptPath(U(key), path);
    TemporaryNumber script;
    MakePathLevel(store_.number(), path, script.n);
    const unsigned char nameKey[] = {2, 1, 1};
    DbPut(script.n, nameKey, U(P(name)));
    return key;
  }
  // True when the dialog ends by item 1, which stores the steps, and false when it ends by item 2.
  Boolean Edit(const std::string& key, const std::string& name) {
    const unsigned char scriptsPath[] = {4, 1, 17, 1, 5};
    TemporaryNumber scripts;
    MakePathLevel(store_.number(), scriptsPath, scripts.n);
    return EditScript(0, U(P(name)), U(key), scripts.n, &file_);
  }

  // Declared before store_, so the engine session is set up before the store is opened and
  // outlives it on teardown.
  EngineSession engine_;
  LocalStore store_{"script_dialogs_test.tdb"};
  FileRecord file_{};
  std::vector<std::string> keys_;
};

// In the catalogue item 9 is the name field, 1 creates, 3 renames, 10 duplicates, 4 deletes and 2
// closes. In the script dialog item 4 lists the script's steps and 1 is OK.
TEST_F(ScriptDialogs, ScriptsAreCreatedRenamedDuplicatedAndDeleted) {
  std::vector<std::string> defaults, rows;
  Run({{kCatalogue, [](HWND d) { Type(d, 9, "Report"); }},
       {kCatalogue, [](HWND d) { Press(d, 1); }},
       // A new script opens with its default steps, already stored.
       {"Script Definition for \"Report\"",
        [&](HWND d) {
          defaults = Rows(d, 4);
          Press(d, 1);
        }},
       {kCatalogue, [](HWND d) { Type(d, 9, "Monthly"); }},
       {kCatalogue, [](HWND d) { Press(d, 3); }},
       {kCatalogue, [](HWND d) { Press(d, 10); }},
       {kCatalogue,
        [&](HWND d) {
          // Taken before the delete. The copy is the current row after duplicating, so it is the
          // copy that goes and "Monthly" that stays.
          rows = Rows(d, 7);
          Press(d, 4);
        }},
       {kCatalogue, [](HWND d) { Press(d, 2); }}},
      [&] {
        unsigned char key[16] = {0};
        EXPECT_FALSE(DefineScripts(key, &file_));
      });
  EXPECT_EQ(defaults, (std::vector<std::string>{
                          "Enter Browse Mode []", "Go to Layout [\"Data Entry\"]",
                          "Print Setup [Restore, No dialog]", "Find All", "Print []"}));
  EXPECT_EQ(rows, (std::vector<std::string>{"Monthly", "Monthly Copy"}));
  ASSERT_EQ(gAlerts.size(), 1u);  // the delete was confirmed
  EXPECT_NE(gAlerts[0].find("Permanently delete this script?"), std::string::npos) << gAlerts[0];
  EXPECT_EQ(Catalogue(), (std::vector<std::string>{"Monthly"}));
  ASSERT_EQ(keys_.size(), 1u);
  // The codes of the five default lines above, in the same order: Enter Browse Mode is 55, Go to
  // Layout 6, Print Setup 42, Find All 23 and Print 43.
  EXPECT_EQ(StoredSteps(keys_[0]), (std::vector<std::string>{"55", "6", "42", "23", "43"}));
  unsigned char path[32];
  ASSERT_TRUE(ScriptPath(U(keys_[0]), path));
  // Created (1), its default steps stored (2), OK (3), renamed (4).
  EXPECT_EQ(ScriptChangeCount(store_.number(), path), 4);
  EXPECT_FALSE(file_.scriptsCheckedOut);
}

// Cancelling the script dialog does not undo the creation, so both scripts remain. They share a
// name and are told apart by key.
TEST_F(ScriptDialogs, TwoScriptsMayShareAName) {
  Run({{kCatalogue, [](HWND d) { Type(d, 9, "Same"); }},
       {kCatalogue, [](HWND d) { Press(d, 1); }},
       {"Script Definition for \"Same\"", [](HWND d) { Press(d, 2); }},
       {kCatalogue, [](HWND d) { Press(d, 1); }},
       {"Script Definition for \"Same\"", [](HWND d) { Press(d, 2); }},
       {kCatalogue, [](HWND d) { Press(d, 2); }}},
      [&] {
        unsigned char key[16] = {0};
        DefineScripts(key, &file_);
      });
  EXPECT_EQ(Catalogue(), (std::vector<std::string>{"Same", "Same"}));
  ASSERT_EQ(keys_.size(), 2u);
  EXPECT_NE(keys_[0], keys_[1]);
}

// Item 3 lists the available steps and item 4 the script's own. Item 13 has two roles: after a
// click in list 3 it moves that step in, and with a row of list 4 current it clears that row. Item
// 27 duplicates.
TEST_F(ScriptDialogs, StepsAreMovedInClearedDuplicatedAndDraggedThenStored) {
  const std::string key = AddScript(5, "Loops");
  std::vector<std::vector<std::string>> seen;
  const char* title = "Script Definition for \"Loops\"";
  Run({{title, [](HWND d) { ClickText(d, 3, "If"); }},
       {title, [](HWND d) { Press(d, 13); }},
       // If brings its End If, and stays current: Beep goes between them.
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4));
          ClickText(d, 3, "Beep");
        }},
       {title, [](HWND d) { Press(d, 13); }},
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4));
          ClickRow(d, 4, 1);
        }},
       {title, [](HWND d) { Press(d, 27); }},
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4));
          seen.push_back({std::to_string(SelectedRow(d, 4))});
          Press(d, 13);  // the copy cleared
        }},
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4));
          // Beep dragged above the If, by the keyboard's move.
          ClickRow(d, 4, 1);
        }},
       {title,
        [&](HWND d) {
          // The list is moved directly and the notice for item 4 is then posted, so the dialog
          // deals with the move before the next step reads the rows. Row 1 moves up by one: If,
          // Beep, End If becomes Beep, If, End If.
          ListHandle list = ListOf(d, 4);
          ListMoveStep(list, -1);
          ListEndMove(list);
          PostMessageA(d, WM_COMMAND, MAKEWPARAM(4, 2), LPARAM(GetDlgItem(d, 4)));
        }},
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4));
          Press(d, 1);
        }}},
      [&] { EXPECT_TRUE(Edit(key, "Loops")); });
  // Five snapshots of the rows, plus the selected row as text at index 3: after duplicating row 1
  // the copy, row 2, is selected.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"If []", "End If"}));
  EXPECT_EQ(seen[1], (std::vector<std::string>{"If []", "Beep", "End If"}));
  EXPECT_EQ(seen[2], (std::vector<std::string>{"If []", "Beep", "Beep", "End If"}));
  EXPECT_EQ(seen[3], (std::vector<std::string>{"2"}));
  EXPECT_EQ(seen[4], (std::vector<std::string>{"If []", "Beep", "End If"}));
  EXPECT_EQ(seen[5], (std::vector<std::string>{"Beep", "If []", "End If"}));
  // The If names its End If (row 2).
  EXPECT_EQ(StoredSteps(key), (std::vector<std::string>{"93", "68>2", "70"}));
  EXPECT_EQ(fakes_::calls, (std::vector<std::string>{"KeepOrReplace old 0 0 0 0 0"}));
}

// Sort comes in with both options ticked. Pressing item 7 unticks "Perform without dialog", and
// "No dialog" leaves the line while "Restore" stays. A "+" or "-" after a caption records whether
// its box is ticked.
TEST_F(ScriptDialogs, OptionsAreSetInThePanelAndShownInTheLine) {
  const std::string key = AddScript(6, "Sorting");
  std::vector<std::string> seen;
  const char* title = "Script Definition for \"Sorting\"";
  Run({{title, [](HWND d) { ClickText(d, 3, "Sort"); }},
       {title, [](HWND d) { Press(d, 13); }},
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4)[0]);
          seen.push_back(ItemText(d, 10) + (Checked(d, 10) ? "+" : "-"));
          seen.push_back(ItemText(d, 7) + (Checked(d, 7) ? "+" : "-"));
          seen.push_back(IsWindowVisible(GetDlgItem(d, 14)) ? "On shown" : "On hidden");
          Press(d, 7);
        }},
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4)[0]);
          Press(d, 1);
        }}},
      [&] { EXPECT_TRUE(Edit(key, "Sorting")); });
  EXPECT_EQ(seen, (std::vector<std::string>{"Sort [Restore, No dialog]", "&Restore sort order+",
                                            "&Perform without dialog+", "On hidden",
                                            "Sort [Restore]"}));
  EXPECT_EQ(fakes_::calls, (std::vector<std::string>{"KeepOrReplace old 0 1 0 0 0"}));
}

// The go-to pop-up's choice decides which box item 7 is.
TEST_F(ScriptDialogs, TheGoToChoiceDecidesTheSecondOption) {
  const std::string key = AddScript(8, "Moves");
  std::vector<std::string> seen;
  // Visibility is tested first because a hidden box still has a caption and a state.
  auto box = [](HWND d) {
    return IsWindowVisible(GetDlgItem(d, 7)) ? ItemText(d, 7) + (Checked(d, 7) ? "+" : "-")
                                             : std::string("hidden");
  };
  // The Down key on the focused pop-up, as the user moves its choice.
  auto choose = [](HWND d, int downs) {
    // The keys go to the pop-up window itself. Two Downs from First reach Previous, and two more
    // reach By Number.
    HWND popup = GetDlgItem(d, 9);
    SetFocus(popup);
    for (int i = 0; i < downs; ++i) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
  };
  const char* title = "Script Definition for \"Moves\"";
  Run({{title, [](HWND d) { ClickText(d, 3, "Go to Record/Request/Page"); }},
       {title, [](HWND d) { Press(d, 13); }},
       {title,
        [&](HWND d) {
          seen.push_back(box(d));  // First: neither box
          choose(d, 1);
        }},
       {title, [&](HWND d) { choose(d, 1); }},  // Previous
       {title,
        [&](HWND d) {
          seen.push_back(box(d));
          Press(d, 7);
        }},
       {title,
        [&](HWND d) {
          seen.push_back(Rows(d, 4)[0]);
          choose(d, 1);
        }},
       {title, [&](HWND d) { choose(d, 1); }},  // By Number...
       {title,
        [&](HWND d) {
          // Item 7 was ticked as "Exit after last" and now reads "Perform without dialog",
          // unticked: the tick does not carry over to the other meaning, and the line drops the
          // earlier option too.
          seen.push_back(box(d));
          seen.push_back(Rows(d, 4)[0]);
          Press(d, 2);
        }}},
      [&] { EXPECT_FALSE(Edit(key, "Moves")); });
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "hidden", "E&xit after last-",
                      "Go to Record/Request/Page [Exit after last, Previous]",
                      "&Perform without dialog-", "Go to Record/Request/Page [By Number...]"}));
  // The number is asked for as soon as By Number is chosen, even though the dialog is then
  // cancelled. Nothing was stored, so there is no KeepOrReplace call.
  EXPECT_EQ(fakes_::calls, (std::vector<std::string>{"SpecifyStepNumber"}));
}

TEST_F(ScriptDialogs, AnOpenIfIsReportedAndNothingIsStored) {
  const std::string key = AddScript(7, "Open");
  // SelectedRow returns -1 for no selection, so -2 left here would mean that the last step never
  // ran.
  int32_t selected = -2;
  const char* title = "Script Definition for \"Open\"";
  Run({{title, [](HWND d) { ClickText(d, 3, "Beep"); }},
       {title, [](HWND d) { Press(d, 13); }},
       {title, [](HWND d) { ClickText(d, 3, "If"); }},
       {title, [](HWND d) { Press(d, 13); }},
       {title, [](HWND d) { ClickRow(d, 4, 2); }},  // the End If
       {title, [](HWND d) { Press(d, 13); }},
       {title, [](HWND d) { Press(d, 1); }},
       // After the alert the dialog stays, the row after the If selected.
       {title,
        [&](HWND d) {
          selected = SelectedRow(d, 4);
          Press(d, 2);
        }}},
      [&] { EXPECT_FALSE(Edit(key, "Open")); });
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("Missing End If / End Loop."), std::string::npos) << gAlerts[0];
  // Clearing the End If leaves Beep and If. No row follows the If, so the selection lands on row
  // 1, the If itself.
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(StoredSteps(key).empty());
  EXPECT_TRUE(fakes_::calls.empty());
}

// Item 5 closes the catalogue and asks for the current script to be performed. The fakes' log
// fixes the order: the running script is halted, the keep-or-replace question follows, and only
// then is the script performed.
TEST_F(ScriptDialogs, PerformEndsTheDialogAndThePickedScriptIsPerformed) {
  Run({{kCatalogue, [](HWND d) { Type(d, 9, "Run me"); }},
       {kCatalogue, [](HWND d) { Press(d, 1); }},
       {"Script Definition for \"Run me\"", [](HWND d) { Press(d, 2); }},
       {kCatalogue, [](HWND d) { Press(d, 5); }}},
      [&] { DefineScriptsDialog(&file_); });
  EXPECT_EQ(fakes_::calls,
            (std::vector<std::string>{"HaltScript", "KeepOrReplace new 1 0 0 0 0", "PerformScript"}));
}

// Step lines composed from step records, on the library's texts.
class StepLines : public DialogWindowTest {};

TEST_F(StepLines, OptionsAppearInTheirOrder) {
  if (Stopped()) return;
  struct Case {
    // The line before composing. ComposeStepLine changes it in place and inserts the options
    // between the brackets, after any already there: "Sort [Restore]" gains ", No dialog".
    std::string line;
    int code;
    uint32_t options;
    // Begins with its own length byte. These strings are built with an explicit size because a
    // plain literal would end at its first zero byte.
    std::string params;  // the first area
    std::string data;    // the data block; empty: none
    std::string shown;
  } cases[] = {
      {"Go to Record/Request/Page []", 16, kStepSelector, std::string("\x05\x04\0\0\0\x01", 6), "",
       "Go to Record/Request/Page [Next]"},
      {"Go to Record/Request/Page []", 16, kStepSelector | (1u << 13),
       std::string("\x05\x04\0\0\0\x01", 6), "", "Go to Record/Request/Page [Exit after last, Next]"},
      {"Perform Script []", 2, kStepSubScripts | kStepScriptChosen, std::string("\x02\x01\x09", 3), "",
       "Perform Script [Sub-scripts, <unknown>]"},
      {"Comment []", 89, kStepHasData, "", std::string(300, 'x'),
       "Comment [\"" + std::string(196, 'x') + "...\"]"},
      {"Sort [Restore]", 39, kStepRestoreSetup | kStepNoDialog, "", "", "Sort [Restore, No dialog]"},
      {"Set Use System Formats []", 95, (1u << 17) | (1u << 19), "", "", "Set Use System Formats [On]"},
  };
  for (const Case& c : cases) {
    // Cleared memory matters: data stays null and the area stays zero in the cases that set
    // neither.
    Handle h = NewHandleClear(sizeof(ScriptStep));
    ScriptStep* s = reinterpret_cast<ScriptStep*>(*h);
    s->code = uint8_t(c.code);
    s->options = c.options;
    std::memcpy(s->firstArea, c.params.data(), c.params.size());
    if (!c.data.empty()) {
      s->data = NewHandle(Size(c.data.size()));
      std::memcpy(*s->data, c.data.data(), c.data.size());
    }
    Str255 line;
    line[0] = uint8_t(c.line.size());
    std::memcpy(line + 1, c.line.data(), c.line.size());
    ComposeStepLine(line, h, nullptr);
    EXPECT_EQ(Text(line), c.shown);
    // The data block is a handle of its own, and it is reachable only through the record, so it is
    // freed first.
    if (s->data) DisposeHandle(s->data);
    DisposeHandle(h);
  }
}

// --- the rules of step rows, without a dialog --------------------------------------------

constexpr int16_t If = 68, Else = 69, EndIf = 70, Loop = 71, ExitLoopIf = 72, EndLoop = 73,
                  Beep = 93;

// If and Loop indent what follows, their ends step back out, and Else stands at its If's level
// with its own body indented again. Loop, If, Beep, End If, End Loop gives 0, 1, 2, 1, 0.
TEST(StepRows, IndentsFollowTheBlocks) {
  struct Case {
    std::vector<int16_t> codes;
    std::vector<int16_t> levels;
  } cases[] = {
      {{If, Beep, Else, Beep, EndIf}, {0, 1, 0, 1, 0}},
      {{Loop, If, Beep, EndIf, EndLoop}, {0, 1, 2, 1, 0}},
      {{EndIf, Beep}, {0, 0}},  // an End If without an If stays at level 0
      {{Else, Beep}, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> levels(c.codes.size());
    StepIndentLevels(c.codes.data(), int32_t(c.codes.size()), levels.data());
    EXPECT_EQ(levels, c.levels);
  }
}

// In a valid script an If jumps to its Else, or to its End If when it has none, an Else to its End
// If, a Loop to its End Loop, and an End Loop back to its Loop. Other steps get -1, Exit Loop If
// among them.
TEST(StepRows, TheBlockCheckNamesTheRowAndTheJumps) {
  struct Case {
    std::vector<int16_t> codes;
    bool valid;
    // Counted from 0, and -1 when the blocks are valid. For a misplaced step it is that step's own
    // row; an unclosed block is reported at the last row in both cases here.
    int32_t badRow;
    int16_t message;
    // Compared only for valid scripts, so the failing cases leave it empty.
    std::vector<int32_t> jumps;
  } cases[] = {
      {{If, Beep, Else, Beep, EndIf}, true, -1, 0, {2, -1, 4, -1, -1}},
      {{Loop, ExitLoopIf, EndLoop}, true, -1, 0, {2, -1, 0}},
      {{Loop, If, ExitLoopIf, EndIf, EndLoop}, true, -1, 0, {4, 3, -1, -1, 0}},
      {{ExitLoopIf}, false, 0, kInvalidStepMessage, {}},
      {{If, ExitLoopIf, EndIf}, false, 1, kInvalidStepMessage, {}},
      {{If, EndLoop}, false, 1, kInvalidStepMessage, {}},
      {{Loop, EndIf}, false, 1, kInvalidStepMessage, {}},
      {{If, Else, Else, EndIf}, false, 2, kInvalidStepMessage, {}},
      {{Beep, If, Beep}, false, 2, kMissingEndMessage, {}},
      {{Beep, If}, false, 1, kMissingEndMessage, {}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> jumps(c.codes.size());
    // Valid scripts expect -1 here and 0 for the message, so both start at other values: an output
    // that the check failed to write would be noticed.
    int32_t bad = -2;
    int16_t message = -1;
    EXPECT_EQ(CheckStepBlocks(c.codes.data(), int32_t(c.codes.size()), jumps.data(), &bad,
                              &message) != 0,
              c.valid);
    EXPECT_EQ(bad, c.badRow);
    EXPECT_EQ(message, c.message);
    if (c.valid) EXPECT_EQ(jumps, c.jumps);
  }
}

// The limit counts the text with its full stops but not the quotes: 250 characters at a limit of
// 199 become 196 plus 3. A text within the limit is only quoted.
TEST(StepRows, QuotedOptionsAreCutWithThreeFullStops) {
  std::string comment = P(std::string(250, 'x'));
  Str255 out;
  QuoteOption(out, U(comment), 199);
  EXPECT_EQ(Text(out), "\"" + std::string(196, 'x') + "...\"");
  QuoteOption(out, U(P("short")), 32);
  EXPECT_EQ(Text(out), "\"short\"");
}

}  // namespace
