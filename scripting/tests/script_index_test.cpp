// The script catalogue's index, the script pop-up and the Scripts menu over a real store,
// and bringing a copy up to date after a change elsewhere.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "file_commands.h"
#include "file_record.h"
#include "key_paths.h"
#include "lock_table.h"
#include "local_store.h"
#include "script_catalog.h"
#include "script_index.h"
#include "script_paths.h"
#include "stored_record_access.h"
#include "sys_resource_library.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

// A global rather than a fixture member, because FileScriptsMenu at the end of the file must reach
// it without a fixture.
MenuHandle gScriptsMenu = nullptr;

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
// The length has to fit one byte, so a name may have at most 255 characters; the longest used here
// has 130.
std::string P(const std::string& s) { return std::string(1, char(s.size())) + s; }
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
std::string Key(int n) { return std::string("\x02\x01", 2) + char(n); }

std::vector<std::string> Items(MenuHandle menu) {
  std::vector<std::string> out;
  // Menu items count from 1, so item i lands at out[i - 1]. The Scripts menu test uses both
  // countings.
  for (int16_t i = 1; i <= CountMItems(menu); ++i) {
    Str255 t;
    GetItem(menu, i, t);
    out.push_back(Text(t));
  }
  return out;
}

class ScriptIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = OpenResourceLibrary("ZTRSRC");
    ASSERT_NE(library_, nullptr);
    SetZTToolsResourceInstance(library_);
    file_ = FileRecord{};
    // All stores start as the main store, the state of a host's local user. Tests for a guest or a
    // checked-out catalogue point some of them at the copy.
    file_.mainFile = file_.settingsStore = file_.userStateStore = file_.settingsWriteStore =
        main_.number();
    gScriptsMenu = ML_NewMenu(7, U(P("Script")));
    // With no fixed items the rebuild may replace the whole menu, including entries a test
    // appended itself.
    ScriptsMenuFixedItems = 0;
  }
  void TearDown() override {
    M_DisposeMenu(gScriptsMenu);
    gScriptsMenu = nullptr;
    SetZTToolsResourceInstance(nullptr);
    CloseResourceLibrary(library_);
  }

  // Script n at an order position: its name (none when empty) and its menu bit.
  void AddScript(FileNumber store, int16_t position, int n, const std::string& name, bool inMenu,
                 bool withLevel = true) {
    const unsigned char orderPath[] = {4, 1, 17, 1, 3};
    FileNumber order = kNoFileNumber, script = kNoFileNumber;
    NewFileNumber(&order);
    NewFileNumber(&script);
    MakePathLevel(store, orderPath, order);
    // The position is the key and the script key is the value, so adding at a used position with
    // the same n updates that script, as the rename to "Tidy up" does.
    DbPutWordKeyed(order, position, U(Key(n)));
    unsigned char path[32];
    ASSERT_TRUE(ScriptPath(U(Key(n)), path));
    if (withLevel) {
      MakePathLevel(store, path, script);
      const unsigned char nameKey[] = {2, 1, 1}, optionKey[] = {2, 1, 17};
      if (!name.empty()) DbPut(script, nameKey, U(P(name)));
      const unsigned char options[] = {3, 2, 0, uint8_t(inMenu ? 1 : 0)};
      DbPut(script, optionKey, options);
    }
    FreeFileNumber(script);
    FreeFileNumber(order);
  }
  // Gives each entry as "number name". The number is 2 × position + menu bit, so it keeps the
  // order and tells whether the script is shown in the menu. A store without an index gives an
  // empty list, just like an empty index.
  std::vector<std::string> Index(FileNumber store) {
    const unsigned char indexPath[] = {4, 1, 17, 1, 1};
    std::vector<std::string> out;
    FileNumber index = kNoFileNumber;
    NewFileNumber(&index);
    if (FindPathLevel(store, indexPath, index)) {
      DbRewind(index);
      int16_t number = 0;
      unsigned char name[256];
      while (DbNextWordKeyed(index, &number, name)) out.push_back(std::to_string(number) + " " + Text(name));
    }
    FreeFileNumber(index);
    return out;
  }

  void* library_ = nullptr;
  EngineSession engine_;
  LocalStore main_{"script_index_main.tdb"};
  LocalStore copy_{"script_index_copy.tdb"};
  FileRecord file_{};
};

// Report at position 0 is in the menu: 2 × 0 + 1 = 1. Tidy at 1 is not: 2 × 1 = 2. Mail at 4 is: 2
// × 4 + 1 = 9. The entries at 2 and 3 are left out, but the positions after them do not close up.
TEST_F(ScriptIndexTest, TheIndexListsOrderedScriptsThatHaveALevelAndAName) {
  const FileNumber store = main_.number();
  EXPECT_FALSE(RebuildScriptIndex(1, 0, store));  // nothing to check yet, nothing written
  EXPECT_TRUE(Index(store).empty());
  AddScript(store, 0, 5, "Report", true);
  AddScript(store, 1, 6, "Tidy", false);
  AddScript(store, 2, 7, "", true);             // no name
  AddScript(store, 3, 8, "Gone", true, false);  // no level
  AddScript(store, 4, 9, "Mail", true);
  ASSERT_TRUE(RebuildScriptIndex(0, 0, store));
  EXPECT_EQ(Index(store), (std::vector<std::string>{"1 Report", "2 Tidy", "9 Mail"}));
  // An index that exists is kept unless asked to rebuild.
  AddScript(store, 1, 6, "Tidy up", false);
  // The stored index still has the old name, and the call reports success because an index exists.
  // Only the second argument set to 1 makes it read the names again.
  EXPECT_TRUE(RebuildScriptIndex(1, 0, store));
  EXPECT_EQ(Index(store)[1], "2 Tidy");
  ASSERT_TRUE(RebuildScriptIndex(0, 1, store));
  EXPECT_EQ(Index(store)[1], "2 Tidy up");
}

TEST_F(ScriptIndexTest, ThePopupListsEveryScriptInOrderWithLongNamesCut) {
  const FileNumber store = main_.number();
  int16_t count = 0, marked = 0;
  // No scripts: one disabled placeholder, marked.
  ASSERT_TRUE(RebuildScriptIndex(0, 1, store));
  MenuHandle menu = BuildScriptPopup(&count, &marked, U(Key(5)), 0, 1, &file_);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(GetMenuID(menu), kScriptPopupMenuId);
  EXPECT_EQ(Items(menu), (std::vector<std::string>{"(no scripts defined)"}));
  EXPECT_FALSE(ItemEnabled(menu, 1));
  // The placeholder counts as an item, so a count of 1 does not prove that a script exists.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(marked, 1);
  // The caller owns each menu BuildScriptPopup returns, even the empty one it gives without a
  // file, and disposes of it before asking for the next.
  M_DisposeMenu(menu);

  const std::string longName(130, 'x');
  AddScript(store, 0, 5, "Print;Save(/Q", false);  // menu control characters stay text
  AddScript(store, 1, 6, longName, true);
  AddScript(store, 2, 7, "Mail", true);
  ASSERT_TRUE(RebuildScriptIndex(0, 1, store));
  menu = BuildScriptPopup(&count, &marked, U(Key(7)), 0, 1, &file_);
  // The long name is cut to 117 characters plus three dots, 120 in all. The characters ; ( and /
  // must arrive as plain text, and the first item must stay enabled.
  EXPECT_EQ(Items(menu),
            (std::vector<std::string>{"Print;Save(/Q", std::string(117, 'x') + "...", "Mail"}));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(marked, 3);
  EXPECT_TRUE(ItemEnabled(menu, 1));
  M_DisposeMenu(menu);
  // Without the mark flag nothing is reported; no file gives an empty menu.
  menu = BuildScriptPopup(&count, &marked, U(Key(7)), 0, 0, &file_);
  // marked was 3 from the call before, so the 0 shows that the function writes it even when no
  // mark is asked for.
  EXPECT_EQ(marked, 0);
  M_DisposeMenu(menu);
  menu = BuildScriptPopup(&count, &marked, U(Key(7)), 0, 1, nullptr);
  EXPECT_EQ(CountMItems(menu), 0);
  M_DisposeMenu(menu);
  // The working copy while the catalogue is checked out: the per-user store, indexed anew.
  file_.userStateStore = copy_.number();
  file_.scriptsCheckedOut = 1;
  AddScript(copy_.number(), 0, 9, "Draft", false);
  menu = BuildScriptPopup(&count, &marked, U(Key(9)), 1, 1, &file_);
  EXPECT_EQ(Items(menu), (std::vector<std::string>{"Draft"}));
  EXPECT_EQ(marked, 1);
  M_DisposeMenu(menu);
}

// Thirteen scripts are stored and "Hidden" is dropped, which leaves 12 items. The separator uses
// up no digit, so the ten digits go to "Save & Close" and S3 to S11: 1 to 9, then 0.
TEST_F(ScriptIndexTest, TheScriptsMenuShowsFlaggedScriptsAndTheFirstTenGetDigits) {
  const FileNumber store = main_.number();
  AddScript(store, 0, 1, "Hidden", false);
  AddScript(store, 1, 2, "-", true);  // a separator name takes no digit
  AddScript(store, 2, 3, "Save & Close", true);
  for (int16_t n = 3; n <= 12; ++n) AddScript(store, n, 4 + n, "S" + std::to_string(n), true);
  ASSERT_TRUE(RebuildScriptIndex(0, 1, store));
  M_AppendMenu(gScriptsMenu, U(P("old")));
  RebuildScriptsMenu(1, &file_);
  const std::vector<std::string> items = Items(gScriptsMenu);
  ASSERT_EQ(items.size(), 12u);
  EXPECT_EQ(items[0], "-");
  // A single & marks the shortcut character in a menu text, so the one in the name is doubled to
  // be shown as itself.
  EXPECT_EQ(items[1], "&1 Save && Close");
  EXPECT_EQ(items[2], "&2 S3");
  EXPECT_EQ(items[10], "&0 S11");
  EXPECT_EQ(items[11], "S12");  // the eleventh flagged name has no shortcut
  int16_t cmd = 0;
  // Items are numbered from 1 here, so item 2 is items[1], the first with a digit.
  GetItemCmd(gScriptsMenu, 2, &cmd);
  EXPECT_EQ(cmd, '1');
  GetItemCmd(gScriptsMenu, 11, &cmd);
  EXPECT_EQ(cmd, '0');
  GetItemCmd(gScriptsMenu, 12, &cmd);
  EXPECT_EQ(cmd, 0);
  Str255 suffix;
  GetItemSuffix(gScriptsMenu, 2, suffix);
  EXPECT_EQ(Text(suffix), "\tCtrl+1");
}

TEST_F(ScriptIndexTest, AChangeElsewhereCopiesTheCatalogueAndDropsCachedScripts) {
  // A guest: the settings come from a copy, scripts fetched from the host are cached there.
  const FileNumber host = main_.number(), copy = copy_.number();
  // mainFile stays the host's store; that difference is what marks this file as a guest with a
  // copy of its own.
  file_.settingsStore = file_.userStateStore = file_.settingsWriteStore = copy;
  AddScript(host, 0, 5, "Report", true);
  ASSERT_TRUE(RebuildScriptIndex(0, 1, host));
  // The copy gets an index and a script level of its own, so the test can tell a replaced
  // catalogue from one that was merely added to.
  AddScript(copy, 0, 9, "Stale copy", true);
  ASSERT_TRUE(RebuildScriptIndex(0, 1, copy));
  // Marking only sets the pending bits; stores and menu change when RefreshFileScripts runs, which
  // also clears the bits.
  MarkScriptsChanged(&file_, nullptr);
  EXPECT_EQ(file_.pendingWork, kPendingCachedScriptsStale | kPendingScriptsMenuRebuild);
  RefreshFileScripts(&file_);
  EXPECT_EQ(file_.pendingWork, 0);
  EXPECT_EQ(Index(copy), (std::vector<std::string>{"1 Report"}));
  EXPECT_EQ(Items(gScriptsMenu), (std::vector<std::string>{"&1 Report"}));
  const unsigned char scriptsPath[] = {4, 1, 17, 1, 5};
  // The cached scripts must go from the copy, since they may be out of date, while the same path
  // in the host's store holds the originals and must stay.
  EXPECT_FALSE(PathExists(copy, scriptsPath));
  EXPECT_TRUE(PathExists(host, scriptsPath));
  // Nothing pending, nothing done.
  M_AppendMenu(gScriptsMenu, U(P("kept")));
  RefreshFileScripts(&file_);
  // The rebuilt "&1 Report" plus "kept" makes 2; another rebuild would have removed the appended
  // item.
  EXPECT_EQ(CountMItems(gScriptsMenu), 2);
}

// Here the store that would be cleared of cached scripts is the one holding the originals, so
// dropping them as for a guest would delete the catalogue itself.
TEST_F(ScriptIndexTest, AHostHearingOfAGuestsChangeKeepsItsOwnScripts) {
  // The host's local user: every store is the main store.
  const FileNumber store = main_.number();
  AddScript(store, 0, 5, "Report", true);
  ASSERT_TRUE(RebuildScriptIndex(0, 1, store));
  MarkScriptsChanged(&file_, nullptr);
  RefreshFileScripts(&file_);
  const unsigned char scriptsPath[] = {4, 1, 17, 1, 5};
  EXPECT_TRUE(PathExists(store, scriptsPath));
  EXPECT_EQ(Items(gScriptsMenu), (std::vector<std::string>{"&1 Report"}));
  EXPECT_EQ(file_.pendingWork, 0);
}

TEST_F(ScriptIndexTest, AForcedChangeAsksTheHostToIndexAgain) {
  InstallScriptIndexCommand();
  const FileNumber store = main_.number();
  AddScript(store, 0, 5, "Report", true);
  ASSERT_TRUE(RebuildScriptIndex(0, 1, store));
  // Added after the index was built, so "New" can appear only if the store is indexed again:
  // position 1 in the menu gives 2 × 1 + 1 = 3.
  AddScript(store, 1, 6, "New", true);
  // The local user's context on the file: the command runs here, as on a host.
  LockContext* local = NewLockContext(&LocalLockContexts);
  InitLockContext(local, &file_, nullptr, store);
  file_.localLockContext = local;
  ScriptsChanged(0, 1, &file_);
  EXPECT_EQ(Index(store), (std::vector<std::string>{"1 Report", "3 New"}));
  EXPECT_EQ(Items(gScriptsMenu), (std::vector<std::string>{"&1 Report", "&2 New"}));
  // The contexts and the command handler are global and would carry over into later tests. The
  // file's pointer is cleared as well, because its context is gone.
  DisposeLockContexts(&LocalLockContexts);
  file_.localLockContext = nullptr;
  SetFileCommandHandler(kScriptsChangedCommand, nullptr);
}

}  // namespace

// Defined outside the unnamed namespace so that the script index code can link to it. It ignores
// the file, so whichever file is refreshed, the tests see the change in the one shared menu.
MenuHandle FileScriptsMenu(FileRecord*) { return gScriptsMenu; }
