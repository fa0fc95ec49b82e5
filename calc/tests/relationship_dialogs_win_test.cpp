// Under Wine, in-process: Define Relationships (8000) and Edit Relationship (8005) of the
// built resource library over two open test files with fields, driven by clicks posted while
// their modal loops run; the stored relationships are read back after. And the relationship
// pop-up's items.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "catalog_indexes.h"
#include "container_values.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_dependencies.h"
#include "fake_catalog.h"
#include "file_paths.h"
#include "file_record.h"
#include "file_references.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "list_control.h"
#include "list_internal.h"
#include "list_window.h"
#include "lock_table.h"
#include "open_file_dialog.h"
#include "open_files.h"
#include "password_records.h"
#include "pstring.h"
#include "relationship_dialogs.h"
#include "relationship_fixtures.h"
#include "relationships.h"
#include "stored_byte_order.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_text.h"

namespace {
FileSpec gChosenFile{};  // what the Open File dialog answers; an empty name: Cancel
int gOpenDialogCalls = 0;
}  // namespace

// Defined outside the anonymous namespace so that it has external linkage: the dialog code's calls
// land here and no real file dialog opens. A cancelled answer returns before either output is
// written, yet it has been counted, so gOpenDialogCalls tells how often the dialog was asked for,
// not how often a file was chosen.
Boolean OpenFileDialog(uint16_t, OSType* type, FileSpec* fileSpec) {
  ++gOpenDialogCalls;
  if (gChosenFile.name[0] == 0) return false;
  *fileSpec = gChosenFile;
  *type = 0x5A544442;  // a database file
  return true;
}

namespace {

using Step = std::function<void(HWND dialog)>;
// The script of a test: RunNextStep takes one entry per timer tick, in order, and gNext is the
// index of the entry to run next. An alert that appears between two entries is answered without
// using one up.
std::vector<Step> gSteps;
size_t gNext = 0;
std::vector<std::string> gAlerts;  // every text of each alert answered
// Consulted just for alerts that have an item 2; one with a single button gets item 1. Steps may
// change it while the dialogs run, and SetUp puts it back to 2.
int gConfirmAnswer = 2;            // the item pressed in a confirmation (1 Cancel, 2 OK)

// The pointer leads into the string's own storage. U(Key(1)) as a call argument is fine, because
// the temporary lives to the end of the full expression; keeping the pointer longer is not.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
// Unlike Text, this keeps the length byte, so the result can be compared directly with what Key
// returns.
std::string Bytes(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s), s[0] + 1); }
// A field or definition key as a length-prefixed string: Key(3) is the three bytes 2, 1, 3, where
// the leading 2 counts the two that follow.
std::string Key(int n) { return std::string{2, 1, char(n)}; }

// Posted rather than sent: the click waits in the queue until the timer callback has returned and
// the dialog's own modal loop fetches it. Sent, it could open or close a dialog while the step is
// still running. Posted clicks keep their order, so a check box pressed before OK is turned over
// first.
void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}

// A click on a check box: the dialog manager turns it over as the item is hit.
void Click(HWND dialog, int item) { Press(dialog, item); }

// Both calls are synchronous, so the dialog knows the new text before a later posted OK is
// handled. The notification is sent by hand because a multiline edit control gives no EN_CHANGE
// for text set from a program.
void Type(HWND dialog, int item, const std::string& text) {
  HWND edit = GetDlgItem(dialog, item);
  SetWindowTextA(edit, text.c_str());
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE), LPARAM(edit));
}

std::string ItemText(HWND dialog, int item) {
  char text[256] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

// A click on the row of a list item that shows key.
void ClickKey(HWND dialog, int item, const std::string& key) {
  // The ASSERT macros leave just this function, not the step that called it. After a missing row
  // the step goes on to press its button, so the dialog still moves on and the failure is reported
  // instead of the modal loop waiting.
  HWND window = GetDlgItem(dialog, item);
  ListHandle list = ListOfItemWindow(window);
  ASSERT_NE(list, nullptr);
  int32_t row = ListFindRow(list, U(key));
  ASSERT_GE(row, 0) << "no row for the key";
  ListRecord* r = ListPtr(list);
  // Aims at the middle of the row: with a top of 0 and a row height of 16, row 2 gives 0 + 32 + 8
  // = 40, inside 32 to 47. No scroll offset enters the sum, so the row must be in view with the
  // list at its top.
  LPARAM at = MAKELPARAM(30, r->bounds.top + r->rowHeight * row + r->rowHeight / 2);
  // Sent, not posted, so the selection is made before the step's posted OK is looked at.
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

// Called for each child window, buttons included. Windows without text add nothing, so a dialog
// with no texts leaves the string empty, which RunNextStep relies on; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  if (text[0]) *reinterpret_cast<std::string*>(into) += std::string("|") + text;
  return TRUE;
}

// The first title is compared over its 20 characters only, so a window title that continues after
// these words still matches; the second must match as a whole. A visible dialog with another title
// is treated as an alert.
bool StepDialog(const char* title) {
  return std::strncmp(title, "Define Relationships", 20) == 0 ||
         std::strcmp(title, "Edit Relationship") == 0;
}

// Timer procedure, run when a modal loop dispatches WM_TIMER. A tick does one thing at most: wait,
// answer an alert or run a step. Windows hands out WM_TIMER only when no posted message is
// waiting, so the click posted by one tick is handled before the next tick looks at the front
// dialog. That is why the steps need no delays and an alert is recorded once.
void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[120] = "";
  GetWindowTextA(d, title, sizeof title);
  if (!StepDialog(title)) {
    std::string shown;
    EnumChildWindows(d, AddChildText, LPARAM(&shown));
    if (shown.empty()) return;  // the modeless prompt over the Open File dialog
    // Texts the alert substitutes when it draws them.
    for (int16_t n = 0; n < 2; ++n) {
      Str255 value;
      GetParamTextString(n, value);
      const std::string mark = "^" + std::to_string(n);
      // The 2 is the length of the mark, a caret and one digit, so the loop over n must stay below
      // 10.
      for (size_t at; (at = shown.find(mark)) != std::string::npos;) shown.replace(at, 2, Text(value));
    }
    gAlerts.push_back(shown);
    // The presence of item 2 tells a confirmation from a plain notice. The text is recorded first,
    // as the alert is gone once the click is handled.
    Press(d, GetDlgItem(d, 2) ? gConfirmAnswer : 1);
    return;
  }
  // The index moves on before the step's body starts, so a tick that arrives in a message loop
  // nested inside the step cannot run the same step twice. Ticks after the last step do nothing.
  if (gNext < gSteps.size()) gSteps[gNext++](d);
}

// One relationship as read back from the store, with ids and file references resolved so that
// whole lists can be compared by value. The match keys hold their length byte, as Bytes and Key
// give them.
struct StoredRelationship {
  std::string name;
  std::string here, there;  // match field keys
  uint16_t options;
  std::string fileName;     // the name its file reference keeps; empty: the file itself
  bool operator==(const StoredRelationship&) const = default;
};
// Lets the test library print a mismatch. The match keys are raw bytes and are left out, so two
// values that differ only in them print alike.
std::ostream& operator<<(std::ostream& out, const StoredRelationship& r) {
  return out << "{" << r.name << ", options " << r.options << ", file " << r.fileName << "}";
}

// An open test file of the fake catalog: its fields, its place, its lock context.
struct TestFile {
  FileRecord file{};
  // Fields get the keys Key(1), Key(2) and so on in list order. A type of 0 is this helper's own
  // mark for a global field, which is then given type 1: {"Rate", 0} as the second entry becomes a
  // global with Key(2). The assertion inside ends just this function, so the caller has to check
  // for a fatal failure.
  void Open(const std::string& title, const std::vector<std::pair<std::string, uint8_t>>& fields) {
    int n = 1;
    for (const auto& [name, type] : fields) {
      fakes::AddField(&file, name, Key(n), type == 0 ? kFieldKindGlobal : kFieldKindStored,
                      type == 0 ? 1 : type);
      UpdateFieldIndexes(true, U(Key(n)), &file);
      AdjustFieldCount(file.settingsStore, 1);
      ++n;
    }
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    std::string path = std::string(folder) + "\\" + title;
    PathToFileSpec(path.c_str(), file.spec);
    file.fileLockLevel = kFileLockNotHeld;
    // The context joins the LocalLockContexts list, which TearDown disposes of; the file keeps
    // just a pointer to it.
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file, nullptr, file.mainFile);
    file.localLockContext = local;
    SetCurrentPrivilegeWord(&file, kFullAccess);
    ASSERT_TRUE(EnsureDefinitionClasses(&file));
    LinkOpenFile(file.mainFile, &file);
    // Nothing is stored yet, so the table starts empty. A test that stores relationships through
    // the fakes instead of the dialogs has to call this again before the table shows them.
    LoadRelationships(&file);
  }
};

class RelationshipDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // The test library calls TearDown after an early return as well, so the clean-up there must
    // cope with files that were never opened.
    if (Stopped()) return;
    InitKindKeys();
    InitOpenFiles();
    fakes::ResetCatalog();
    // The octet 4 is the length of the extension. It is what gets cut off when a file title is
    // proposed as a name: "Lines.KPL" gives "Lines".
    PStrCopy(reinterpret_cast<const unsigned char*>("\x04.KPL"), SolutionExtension);
    invoices_.Open("Invoices.KPL", {{"Invoice ID", 1}, {"Logo", 5}, {"Total", 2}});
    lines_.Open("Lines.KPL", {{"Line Invoice", 1}, {"Rate", 0}, {"Amount", 2}});
    if (HasFatalFailure()) return;
    // Must follow the two Open calls, which fill in the spec. Tests that want another answer
    // overwrite it before they run the dialog.
    gChosenFile = lines_.file.spec;
    gOpenDialogCalls = 0;
    gAlerts.clear();
    gConfirmAnswer = 2;
  }
  void TearDown() override {
    // A test that failed midway can leave dialogs behind. The loop ends when CurrentDialog is
    // null, so it depends on DisposeDialog moving CurrentDialog on to the one below.
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    for (TestFile* f : {&invoices_, &lines_}) {
      ReleaseFileRelationships(&f->file);
      ForgetLocatedFileRecord(&f->file);
    }
    // The two file records are members of the fixture and die with it; the global list must not
    // keep pointers to them into the next test.
    OpenFileList = nullptr;
    DisposeLockContexts(&LocalLockContexts);
    fakes::ResetCatalog();
  }
  // Blocks until the user side closes Define Relationships, so the last step has to press Done.
  // Without that the modal loop keeps waiting and the test hangs. An empty selectName opens the
  // dialog with nothing selected.
  void Run(std::vector<Step> steps, const std::string& selectName = "") {
    gSteps = std::move(steps);
    gNext = 0;
    unsigned char selected[8] = {0};
    if (!selectName.empty()) {
      Str255 name;
      CStrToPStrMax(selectName.c_str(), 255, name);
      EXPECT_TRUE(FindDefinitionByName(&invoices_.file, kRelationshipClass, name, selected));
    }
    // Without a window the timer belongs to this thread, so whichever modal loop is running, the
    // dialog's, the nested edit's or an alert's, dispatches it.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    DefineRelationships(&invoices_.file, selected);
    KillTimer(nullptr, timer);
    // Catches a dialog that closed early: steps left over would otherwise go unnoticed.
    EXPECT_EQ(gNext, gSteps.size()) << "every step ran";
  }
  // Each stored relationship of the invoices file in list order.
  std::vector<StoredRelationship> Stored() {
    std::vector<StoredRelationship> out;
    // Positions count from 1, and the first one without a definition ends the list.
    for (int32_t position = 1;; ++position) {
      unsigned char key[8];
      if (!DefinitionAt(&invoices_.file, kRelationshipClass, position, key)) break;
      StoredRelationship r{};
      Str255 name;
      if (LookupDefinitionNameLocked(&invoices_.file, kRelationshipClass, key, name, false))
        r.name = Text(name);
      Handle data = nullptr;
      int32_t size = 0;
      // Zeroed at the start, so if the data cannot be read the match keys come out as empty keys
      // and the caller's comparison fails with a readable difference.
      RelationshipRecord record{};
      if (ReadMultiPartData(&invoices_.file, kRelationshipClass, key, "ZTRL", &data, &size, false)) {
        EXPECT_EQ(size, kRelationshipRecordSize);
        EXPECT_TRUE(RelationshipFromStored(reinterpret_cast<unsigned char*>(*data), &record));
        // The read hands over a newly made handle, which the caller has to release.
        DisposeHandle(data);
      }
      r.here = Bytes(record.matchHere);
      r.there = Bytes(record.matchThere);
      r.options = record.options;
      // An empty reference means the relationship leads to its own file; fileName then stays
      // empty.
      if (record.fileReference[0]) {
        Str255 file;
        ReadReferenceName(file, &invoices_.file, kFileReferenceClass, record.fileReference);
        r.fileName = Text(file);
      }
      out.push_back(r);
    }
    return out;
  }
  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    for (const StoredRelationship& r : Stored()) names.push_back(r.name);
    return names;
  }
  // New, the proposed name kept or replaced, match fields and options chosen, OK.
  static std::vector<Step> NewRelationship(const std::string& name, const std::string& here,
                                           const std::string& there, std::vector<int> checks) {
    // Two steps for two dialogs: the first press leads through the Open File answer to Edit
    // Relationship, where the second runs. There item 4 is the name, 10 the related file, 11 and
    // 12 the match field lists of this and the other file, 13 and 15 option check boxes, 1 OK and
    // 2 Cancel. The second lambda captures by copy because it runs after the arguments are gone.
    // Callers append the step that presses Done.
    return {
        [](HWND d) { Press(d, kDefinitionCreateItem); },
        [=](HWND d) {
          if (!name.empty()) Type(d, 4, name);
          ClickKey(d, 11, here);
          ClickKey(d, 12, there);
          for (int c : checks) Click(d, c);
          Press(d, 1);
        },
    };
  }
  TestFile invoices_, lines_;
};

// Takes one relationship through its life in a single session: created, edited, duplicated, then
// the copy deleted in a second session. The steps select nothing between the buttons, so they also
// depend on the dialog leaving the newly made or edited relationship selected. Duplicate opens no
// edit dialog, so the step after it already sees both rows.
TEST_F(RelationshipDialogs, CreateEditDuplicateAndDeleteAreStored) {
  std::string proposed, fileShown;
  std::vector<std::string> rows;
  std::vector<Step> steps = {
      [](HWND d) { Press(d, kDefinitionCreateItem); },
      [&](HWND d) {
        // Read before anything is typed, so this is the name the dialog itself proposes.
        proposed = ItemText(d, 4);
        fileShown = ItemText(d, 10);
        ClickKey(d, 11, Key(1));
        ClickKey(d, 12, Key(1));
        Click(d, 13);
        Press(d, 1);
      },
      // Edit the new one: renamed with trailing spaces, the second option too.
      [](HWND d) { Press(d, kDefinitionStoreItem); },
      [](HWND d) {
        Type(d, 4, "Invoice Lines  ");
        Click(d, 15);
        Press(d, 1);
      },
      [](HWND d) { Press(d, kDefinitionDuplicateItem); },
      [&](HWND d) {
        ListHandle list = ListOfItemWindow(GetDlgItem(d, kDefinitionListItem));
        for (int32_t row = 0; list && row < ListPtr(list)->rowCount; ++row) {
          Str255 text;
          // Asks the list's own row callback for the text, which is what gets drawn. It has to
          // happen inside the step, since the list is gone when Run returns.
          list_detail::StoredRows->text(list, row, text);
          rows.push_back(Text(text));
        }
        Press(d, kDefinitionDoneItem);
      },
  };
  Run(steps);
  // Each row shows the name, the match fields and the related file.
  ASSERT_EQ(rows.size(), 2u);
  for (const char* cell : {"Invoice Lines", "Invoice ID = ::Line Invoice", "Lines.KPL"})
    EXPECT_NE(rows[0].find(cell), std::string::npos) << cell << " in " << rows[0];
  EXPECT_NE(rows[1].find("Invoice Lines Copy"), std::string::npos) << rows[1];
  EXPECT_EQ(proposed, "Lines") << "the file's title without its extension";
  EXPECT_EQ(fileShown, "Lines.KPL");
  // One call for the whole session: editing and duplicating keep the file already chosen and do
  // not ask again.
  EXPECT_EQ(gOpenDialogCalls, 1);
  // The options value 3 joins two boxes: item 13 was checked on creation, item 15 in the later
  // edit, so the edit must have kept the first. The name is expected without the two trailing
  // spaces that were typed.
  const StoredRelationship expected{"Invoice Lines", Key(1), Key(1), 3, "Lines.KPL"};
  StoredRelationship copy = expected;
  copy.name = "Invoice Lines Copy";
  EXPECT_EQ(Stored(), (std::vector<StoredRelationship>{expected, copy}));
  // The table follows: both lead to the lines file.
  int16_t index = -1;
  Str255 id;
  FileRecord* related = nullptr;
  int count = 0;
  // The walk starts from an index of -1, and each call moves it to the next entry until none is
  // left.
  while (NextRelationship(&invoices_.file, &index, &related, id)) {
    ++count;
    FileRecord* resolved = nullptr;
    EXPECT_EQ(ResolveRelationship(&invoices_.file, id, &resolved, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(resolved, &lines_.file);
  }
  EXPECT_EQ(count, 2);
  // The message is evaluated only when the check fails, that is when the list has an entry, so
  // front() is never called on an empty vector.
  EXPECT_TRUE(gAlerts.empty()) << gAlerts.front();

  // The copy deleted (its confirmation answered Delete): the original stays.
  Run({[](HWND d) { Press(d, kDefinitionDeleteItem); },
       [](HWND d) { Press(d, kDefinitionDoneItem); }},
      "Invoice Lines Copy");
  EXPECT_EQ(Stored(), std::vector<StoredRelationship>{expected});
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("Permanently deleting \"Invoice Lines Copy\""), std::string::npos)
      << gAlerts[0];
  count = 0;
  index = -1;
  while (NextRelationship(&invoices_.file, &index, nullptr, id)) ++count;
  EXPECT_EQ(count, 1) << "the deleted one left the table";
  // Its file reference is still named by the one left.
  FileSpec fileSpec{};
  RelationshipRecord record{};
  index = -1;
  ASSERT_TRUE(NextRelationship(&invoices_.file, &index, nullptr, id, &record));
  // The copy named the same file reference as the original. Deleting the copy may give back its
  // own use, but the reference must still resolve for the one that stays.
  EXPECT_TRUE(ResolveFileReference(&invoices_.file, kFileReferenceClass, record.fileReference,
                                   fileSpec, true, false));
  EXPECT_TRUE(EqualString(fileSpec.name, U(std::string("\x09Lines.KPL")), false, true))
      << Text(fileSpec.name);
}

// The Open File answer is the invoices file itself. What marks such a relationship is the empty
// file reference, read back here as an empty file name.
TEST_F(RelationshipDialogs, ARelationshipToTheFileItselfKeepsNoReference) {
  gChosenFile = invoices_.file.spec;
  std::vector<Step> steps = NewRelationship("Same Invoice", Key(1), Key(3), {});
  steps.push_back([](HWND d) { Press(d, kDefinitionDoneItem); });
  Run(steps);
  EXPECT_EQ(Stored(), (std::vector<StoredRelationship>{{"Same Invoice", Key(1), Key(3), 0, ""}}));
}

// Three ways out without storing: Cancel in a new relationship, Cancel in an edit after changes,
// and Cancel in the Open File dialog. The edit's button is pressed right after the cancelled
// creation, so "Invoice Lines" has to be selected again by then.
TEST_F(RelationshipDialogs, CancelledNewAndEditChangeNothing) {
  std::vector<Step> steps = NewRelationship("Invoice Lines", Key(1), Key(1), {});
  steps.push_back([](HWND d) { Press(d, kDefinitionDoneItem); });
  Run(steps);
  const std::vector<StoredRelationship> before = Stored();
  ASSERT_EQ(before.size(), 1u);
  Run({[](HWND d) { Press(d, kDefinitionCreateItem); },
       [](HWND d) { Press(d, 2); },
       [](HWND d) { Press(d, kDefinitionStoreItem); },
       [](HWND d) {
         Type(d, 4, "Renamed");
         Click(d, 13);
         Press(d, 2);
       },
       [](HWND d) { Press(d, kDefinitionDoneItem); }},
      "Invoice Lines");
  EXPECT_EQ(Stored(), before);
  // Cancel in the Open File dialog: no Edit Relationship at all.
  gChosenFile.name[0] = 0;
  // Just two steps: no edit dialog may appear, so the one after New already runs in Define
  // Relationships and finds its Done button.
  Run({[](HWND d) { Press(d, kDefinitionCreateItem); },
       [](HWND d) { Press(d, kDefinitionDoneItem); }});
  EXPECT_EQ(Stored(), before);
}

// Each refusal of OK with the Part's own text; the edit stays open until it is mended.
TEST_F(RelationshipDialogs, RefusalsAreShownWithTheirTexts) {
  // The alerts between these steps are answered by RunNextStep and take no step of their own. Each
  // later step therefore begins in the edit dialog that the refusal left open, with the values
  // typed and chosen so far.
  std::vector<Step> steps = NewRelationship("Invoice Lines", Key(1), Key(1), {});
  steps.push_back([](HWND d) { Press(d, kDefinitionCreateItem); });
  steps.push_back([](HWND d) {
    Type(d, 4, "Bad:Name");
    ClickKey(d, 11, Key(1));
    ClickKey(d, 12, Key(3));
    Press(d, 1);
  });
  steps.push_back([](HWND d) {
    // Differs from the stored name in case alone, so it shows that uniqueness ignores case.
    Type(d, 4, "invoice lines");
    Press(d, 1);
  });
  steps.push_back([](HWND d) {
    // A container match field: the confirmation answered Cancel, so the edit stays.
    gConfirmAnswer = 1;
    // A valid, unused name, so that the checks get past the name and reach the match fields.
    Type(d, 4, "Logos");
    ClickKey(d, 11, Key(2));
    Press(d, 1);
  });
  steps.push_back([](HWND d) {
    // A global on the other side cannot be indexed: answered OK, so it is stored.
    gConfirmAnswer = 2;
    ClickKey(d, 11, Key(3));
    ClickKey(d, 12, Key(2));
    Press(d, 1);
  });
  steps.push_back([](HWND d) { Press(d, kDefinitionDoneItem); });
  Run(steps);
  const std::vector<std::string> texts = {
      "Relationship names must be between 1 and 60 characters and may not contain a \":\".  "
      "Please type in a valid relationship name.",
      "The relationship name \"invoice lines\" is not unique.",
      "This relationship will not work because the field \"Logo\" is a container field.  "
      "Proceed anyway?",
      "This relationship will not work because the field \"::Rate\" cannot be indexed.  "
      "Proceed anyway?",
  };
  // Fatal on a mismatch, because the loop below indexes both lists together. The texts are
  // searched for rather than compared, as an entry also holds the button titles.
  ASSERT_EQ(gAlerts.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_NE(gAlerts[i].find(texts[i]), std::string::npos) << gAlerts[i];
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Invoice Lines", "Logos"}));
  // The pair from the last step: a confirmation answered with OK stores the relationship despite
  // its warning, and nothing of the earlier container choice is left.
  EXPECT_EQ(Stored()[1].here, Key(3));
  EXPECT_EQ(Stored()[1].there, Key(2));
}

// Total looks up through the relationship, so it follows the relationship's match field;
// making Total that match field would have the lookup feed itself, and OK refuses it.
TEST_F(RelationshipDialogs, ALookupThroughTheRelationshipCannotBecomeItsMatchField) {
  std::vector<Step> steps = NewRelationship("Invoice Lines", Key(1), Key(1), {});
  steps.push_back([](HWND d) { Press(d, kDefinitionDoneItem); });
  Run(steps);
  unsigned char id[8] = {0};
  Str255 name;
  CStrToPStrMax("Invoice Lines", 255, name);
  ASSERT_TRUE(FindDefinitionByName(&invoices_.file, kRelationshipClass, name, id));
  // The id and its length byte are copied to offset 8 further down; with a length of 5 that is six
  // bytes, offsets 8 to 13.
  ASSERT_TRUE(id[0] >= 1 && id[0] <= 5);
  FieldDefinition definition;
  ASSERT_TRUE(ReadFieldDefinition(&invoices_.file, U(Key(3)), &definition));
  definition.entryOptions |= 0x0400;  // looked up
  ASSERT_TRUE(StoreFieldDefinition(&invoices_.file, U(Key(3)), &definition));
  // The length comes first, the key of the source field sits at offset 2 and the relationship's id
  // at offset 8, each with its own length byte. The lookup is thus tied to the relationship by id
  // and not by name.
  uint8_t lookup[kLookupDefinitionLength + 1] = {kLookupDefinitionLength, 0};
  std::memcpy(lookup + 2, Key(3).data(), 3);  // copied from the lines' Amount
  std::memcpy(lookup + 8, id, size_t(id[0]) + 1);
  ASSERT_TRUE(PutFieldLookup(&invoices_.file, U(Key(3)), lookup));
  // The field was changed directly in the store, behind the dialogs, so the dependencies have to
  // be worked out again before the circle through Total can be seen.
  RebuildDependencies(&invoices_.file);
  const std::vector<StoredRelationship> before = Stored();

  bool stillOpen = false;
  Run({[](HWND d) { Press(d, kDefinitionStoreItem); },
       [](HWND d) {
         ClickKey(d, 11, Key(3));
         Press(d, 1);
       },
       [&](HWND d) {
         char title[120] = "";
         GetWindowTextA(d, title, sizeof title);
         // Had OK been accepted, this step would run in Define Relationships and the title would
         // not match.
         stillOpen = std::strcmp(title, "Edit Relationship") == 0;
         // Another field of this file is still accepted.
         ClickKey(d, 11, Key(2));
         // Logo is a container, so this OK brings up the confirmation, answered with item 2 by
         // default; it is the second alert counted below.
         Press(d, 1);
       },
       [](HWND d) { Press(d, kDefinitionDoneItem); }},
      "Invoice Lines");
  EXPECT_TRUE(stillOpen) << "the edit stays open after the refusal";
  ASSERT_EQ(gAlerts.size(), 2u) << "the refusal, then the container field's confirmation";
  EXPECT_NE(gAlerts[1].find("\"Logo\" is a container field"), std::string::npos) << gAlerts[1];
  EXPECT_NE(gAlerts[0].find("\"Total\", which is a match field in this relationship, is also the "
                            "destination of a lookup. This circular definition is not allowed."),
            std::string::npos)
      << gAlerts[0];
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].here, Key(2)) << "only the accepted field is stored";
  EXPECT_EQ(before[0].here, Key(1));
}

// A copy that cannot be stored (the item counter of the relationships is damaged) leaves no
// use of the original's file reference behind.
TEST_F(RelationshipDialogs, ADuplicateThatIsNotStoredGivesItsFileReferenceBack) {
  std::vector<Step> steps = NewRelationship("Invoice Lines", Key(1), Key(1), {});
  steps.push_back([](HWND d) { Press(d, kDefinitionDoneItem); });
  Run(steps);
  const std::vector<StoredRelationship> before = Stored();
  ASSERT_EQ(before.size(), 1u);
  RelationshipRecord record{};
  int16_t index = -1;
  Str255 id;
  ASSERT_TRUE(NextRelationship(&invoices_.file, &index, nullptr, id, &record));
  ASSERT_NE(record.fileReference[0], 0);
  // Reads the count from the store each time it is called, so it can be compared before and after
  // the failed duplicate.
  auto uses = [&] {
    ContainerValue header{};
    ClearContainerValue(&header);
    EXPECT_TRUE(ReadMultiPartHeader(&invoices_.file, kFileReferenceClass, record.fileReference,
                                    &header, false, false));
    return header.useCount;
  };
  ASSERT_EQ(uses(), 1u);
  FileRecord& f = invoices_.file;
  // The damage must go to the store that the relationships are written to: the user store if the
  // file has one, otherwise the main file.
  const FileNumber store = FileHasUserStore(&f) ? f.userStateStore : f.mainFile;
  unsigned char path[16], kindKey[4], counterKey[4];
  MakeClassKey(kRelationshipClass, path);
  MakeKindKey(kindKey, 5);  // the class's items
  PStrAppend(path, kindKey);
  FileNumber items = kNoFileNumber;
  NewFileNumber(&items);
  MakePathLevel(store, path, items);
  MakeKindKey(counterKey, 0);
  const unsigned char damaged[12] = {11, 0};
  // Done after the original was stored, so that just the next attempt to add an item meets the
  // damaged counter.
  DbPut(items, counterKey, damaged);
  FreeFileNumber(items);

  Run({[](HWND d) { Press(d, kDefinitionDuplicateItem); },
       [](HWND d) { Press(d, kDefinitionDoneItem); }},
      "Invoice Lines");
  EXPECT_EQ(Stored(), before) << "no copy was stored";
  // The duplicate takes a use for the copy before storing it. A count of 2 here would mean the
  // failed copy still holds the reference, which then could not go away with the original.
  EXPECT_EQ(uses(), 1u) << "the copy's use was given back";
}

// The restriction lies on the related file, not on the one being edited. The edit dialog still
// comes up after the alert, but without a file and with OK disabled, so Cancel is the way out of
// it.
TEST_F(RelationshipDialogs, ARelatedFileWhosePasswordDoesNotAllowItIsNotUsed) {
  SetCurrentPrivilegeWord(&lines_.file, kPrivilegeBrowse);
  // Starts as true, so a step that never ran fails the check below instead of passing it.
  bool okEnabled = true;
  std::string fileShown;
  Run({[](HWND d) { Press(d, kDefinitionCreateItem); },
       [&](HWND d) {
         fileShown = ItemText(d, 10);
         okEnabled = IsWindowEnabled(GetDlgItem(d, 1));
         Press(d, 2);
       },
       [](HWND d) { Press(d, kDefinitionDoneItem); }});
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_NE(gAlerts[0].find("Your password to file \"Lines.KPL\" does not allow you to edit this "
                            "relationship."),
            std::string::npos)
      << gAlerts[0];
  EXPECT_EQ(fileShown, "<File Missing>");
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(Stored().empty());
}

TEST_F(RelationshipDialogs, WithoutTheRightTheDialogDoesNotOpen) {
  // Takes away a single right from full access, so that right alone decides. Run is not used here
  // because it expects its steps to be executed.
  SetCurrentPrivilegeWord(&invoices_.file, uint16_t(kFullAccess & ~kPrivilegeEntireFile));
  gSteps.clear();
  gNext = 0;
  bool opened = false;
  // A safety net: if the dialog does open, this closes it, and the test fails by the flag instead
  // of hanging.
  gSteps = {[&](HWND d) {
    opened = true;
    Press(d, kDefinitionDoneItem);
  }};
  UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
  unsigned char selected[8] = {0};
  DefineRelationships(&invoices_.file, selected);
  KillTimer(nullptr, timer);
  EXPECT_FALSE(opened);
}

// The pop-up of a dialog item (the summary options' relationship item), with and without
// the current-file item, for users who may and may not define relationships.
TEST_F(RelationshipDialogs, ThePopupListsTheRelationships) {
  RelationshipRecord record;
  // Here std::string{0} is a string of one zero byte, that is an empty length-prefixed key. As the
  // file reference it makes the relationship lead to the invoices file itself; as an id in the
  // calls below it stands for the current file.
  MakeRelationshipRecord(&record, U(Key(1)), U(std::string{0}), U(Key(1)), nullptr, 0, true);
  fakes::StoreRelationship(&invoices_.file, "Line Items", Key(7), record);
  fakes::StoreRelationship(&invoices_.file, "Payments", Key(8), record);
  LoadRelationships(&invoices_.file);
  // Builds the pop-up on a fresh dialog, lists its items and the current value, and tears both
  // down again. Menu items count from 1, so a choose of 0 means just list them; with another value
  // both chosen and changed must be given, as they are written through unchecked.
  auto items = [&](const std::string& id, bool withCurrent, std::string* chosen = nullptr,
                   int16_t choose = 0, bool* changed = nullptr) {
    DialogPtr dialog = GetNewDialog(8110, 0);
    EXPECT_NE(dialog, nullptr);
    MenuHandle menu = nullptr;
    CreateRelationshipPopup(U(id), withCurrent, &menu, dialog, 22, &invoices_.file);
    std::vector<std::string> out;
    for (int16_t i = 1; menu && i <= CountMItems(menu); ++i) {
      Str255 text;
      GetItem(menu, i, text);
      out.push_back(Text(text) + (ItemEnabled(menu, i) ? "" : " (off)"));
    }
    out.push_back("current " + std::to_string(GetPopupItemValue(22)));
    EXPECT_EQ(menu ? GetMenuID(menu) : 0, 12022);
    EXPECT_EQ(Bytes(invoices_.file.popupRelationshipId), id) << "remembered";
    if (choose) {
      // The handler takes the choice from the item's value, so the value is set first, as a user's
      // pick would leave it.
      SetPopupItemValue(22, choose);
      Str255 picked;
      PStrCopy(U(id), picked);
      *changed = HandleRelationshipPopup(picked, withCurrent, menu, dialog, 22, &invoices_.file);
      *chosen = Bytes(picked);
    }
    DisposeRelationshipPopup(&menu);
    EXPECT_EQ(menu, nullptr);
    DisposeDialog(&dialog);
    return out;
  };
  // The separators count as items: current file 1, separator 2, Line Items 3, Payments 4, which is
  // why Key(8) shows as 4.
  EXPECT_EQ(items(Key(8), true),
            (std::vector<std::string>{"Current File (\"Invoices.KPL\")", "- (off)", "Line Items",
                                      "Payments", "- (off)", "Define Relationships...",
                                      "current 4"}));
  EXPECT_EQ(items(std::string{0}, true).back(), "current 1");
  // Without the current-file item its separator goes too, and Line Items moves from 3 to 1.
  EXPECT_EQ(items(Key(7), false),
            (std::vector<std::string>{"Line Items", "Payments", "- (off)",
                                      "Define Relationships...", "current 1"}));
  SetCurrentPrivilegeWord(&invoices_.file, kPrivilegeBrowse);
  EXPECT_EQ(items(Key(8), false).at(3), "Define Relationships... (off)");
  SetCurrentPrivilegeWord(&invoices_.file, kFullAccess);

  // Choices: the current-file item gives an empty id; a relationship its id; a separator
  // nothing.
  std::string chosen;
  bool changed = false;
  items(Key(8), true, &chosen, 1, &changed);
  EXPECT_EQ(chosen, std::string{0});
  EXPECT_TRUE(changed);
  items(std::string{0}, true, &chosen, 3, &changed);
  EXPECT_EQ(chosen, Key(7));
  EXPECT_TRUE(changed);
  items(Key(7), true, &chosen, 3, &changed);
  EXPECT_FALSE(changed) << "the same one again";
  // Item 5 is the second separator: the id passed in has to come back unchanged.
  items(Key(7), true, &chosen, 5, &changed);
  EXPECT_EQ(chosen, Key(7));
  EXPECT_FALSE(changed);
  // A file without relationships: the current file and the define item only.
  FileRecord* none = &lines_.file;
  DialogPtr dialog = GetNewDialog(8110, 0);
  MenuHandle menu = nullptr;
  // The current-file item is not asked for, so the define item stands alone, with no separator
  // before it. A value of 0 says that no item is current.
  CreateRelationshipPopup(U(std::string{0}), false, &menu, dialog, 22, none);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(CountMItems(menu), 1);
  EXPECT_EQ(GetPopupItemValue(22), 0);
  DisposeRelationshipPopup(&menu);
  DisposeDialog(&dialog);
}

// The pop-up's last item runs Define Relationships; what the dialog leaves selected is the
// choice, and the menu is made again from what is stored.
TEST_F(RelationshipDialogs, ThePopupsDefineItemRunsTheDialogAndRebuildsTheMenu) {
  RelationshipRecord record;
  MakeRelationshipRecord(&record, U(Key(1)), U(std::string{0}), U(Key(1)), nullptr, 0, true);
  fakes::StoreRelationship(&invoices_.file, "Line Items", Key(7), record);
  fakes::StoreRelationship(&invoices_.file, "Payments", Key(8), record);
  LoadRelationships(&invoices_.file);
  DialogPtr dialog = GetNewDialog(8110, 0);
  ASSERT_NE(dialog, nullptr);
  MenuHandle menu = nullptr;
  CreateRelationshipPopup(U(Key(8)), true, &menu, dialog, 22, &invoices_.file);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(CountMItems(menu), 6);
  // Six items with the current file and two separators, so 6 is the define item.
  SetPopupItemValue(22, 6);
  // Payments, selected when the dialog opens, is deleted; Line Items is left selected.
  gSteps = {[](HWND d) { Press(d, kDefinitionDeleteItem); },
            [](HWND d) { Press(d, kDefinitionDoneItem); }};
  gNext = 0;
  Str255 id;
  // Goes in and comes out: it holds the selection to open the dialog with, and afterwards the id
  // of what was left selected.
  PStrCopy(U(Key(8)), id);
  // The handler opens Define Relationships by itself, so Run cannot be used and the timer is set
  // around the handler's call instead.
  UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
  const Boolean changed = HandleRelationshipPopup(id, true, menu, dialog, 22, &invoices_.file);
  KillTimer(nullptr, timer);
  EXPECT_EQ(gNext, gSteps.size());
  EXPECT_TRUE(changed);
  EXPECT_EQ(Bytes(id), Key(7));
  std::vector<std::string> shown;
  // The handler got the menu by value, so it has to refill the same menu in place; reading it
  // through the old handle checks this.
  for (int16_t i = 1; i <= CountMItems(menu); ++i) {
    Str255 text;
    GetItem(menu, i, text);
    shown.push_back(Text(text));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Current File (\"Invoices.KPL\")", "-", "Line Items",
                                             "-", "Define Relationships..."}));
  // With Payments gone, Line Items is the third item, after the current file and the separator.
  EXPECT_EQ(GetPopupItemValue(22), 3);
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"Line Items"});
  DisposeRelationshipPopup(&menu);
  DisposeDialog(&dialog);
}

}  // namespace
