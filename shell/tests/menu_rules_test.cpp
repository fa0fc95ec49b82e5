/*
 * Tests the menu rules as plain functions: a hand-made MenuRuleState goes in, and a zeroed
 * MenuRules comes out holding what was decided for each menu number. Most tests are tables run by
 * RunCases, which starts from Front(context), applies one small change and looks at the listed
 * items. Checked and TextRef turn check marks and text rules into values that can be compared
 * whole. The state is filled in directly, so context, mode and privileges are set by each case and
 * have to agree with one another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "file_record.h"
#include "menu_rules.h"
#include "script_catalog.h"

namespace {

// A document window in Browse mode on a writable local file with records, full access.
MenuRuleState Front(uint8_t context) {
  // Value initialisation leaves the fields not set below at zero, among them readOnly, networkUp,
  // undoKind and the clipboard flags, so a case has to name just what differs from an ordinary
  // window.
  MenuRuleState s{};
  s.context = context;
  s.fullAdjustment = 1;
  s.documentWindows = 1;
  s.anyProgramWindow = 1;
  s.windowMenuItems = 5;
  // Contexts 1 and 2 have no file. The modeless dialog cases use context 4, which passes this
  // test, so a case that needs no file there clears hasFile itself.
  s.hasFile = context >= 3;
  s.mode = kBrowseMode;
  // Matches none of the modes tried here, so ModeMenuRules takes the mode as newly shown and gives
  // out its texts and check marks. ChecksAndTextsFollowTheMode sets the field to the current mode
  // to see the opposite.
  s.lastShownMode = 0xFF;
  s.recordCount = 10;
  s.foundCount = 10;
  s.requestCount = 1;
  s.layoutCount = 1;
  s.hasFields = 1;
  s.isLocal = 1;
  // Bits 0 to 10 set. A case takes a right away by clearing one of them; 0x07EF, for example,
  // lacks bit 4 and 0x07F7 lacks bit 3.
  s.privileges = 0x07FF;
  // Both script flags follow from the context, so a case that asks for context 6 or 7 gets a
  // matching state without setting them.
  s.scriptPaused = context == 6;
  s.scriptRunning = context == 7;
  return s;
}

using Change = std::function<void(MenuRuleState&)>;
// RunCases calls the change without testing it, and calling an empty std::function throws, so a
// case with nothing to change needs this one.
const Change kNone = [](MenuRuleState&) {};

// One state and the items expected on and off in one menu. Item 0 stands for the menu as a whole.
// Items in neither list are not looked at, so an empty list claims nothing.
struct ItemCase {
  const char* what;
  uint8_t context;
  Change change;
  int16_t menu;
  std::vector<int16_t> on;   // decided and enabled
  std::vector<int16_t> off;  // decided and disabled
};

using Rules = void (*)(const MenuRuleState&, MenuRules*);

// Declared here because LayoutModeMenus uses it before its definition.
std::vector<int16_t> Checked(const MenuItemRules& m);

// Each case gets a new state and a new zeroed result, so nothing carries over from the case
// before. The menu is picked by the case and not by the rules function, which lets one table cover
// several menus filled by the same function, such as 2 and 4 for FileMenuRules.
void RunCases(Rules rules, const std::vector<ItemCase>& cases) {
  for (const ItemCase& c : cases) {
    MenuRuleState s = Front(c.context);
    c.change(s);
    MenuRules out{};
    rules(s, &out);
    const MenuItemRules& m = out.menus[c.menu];
    for (int16_t item : c.on) EXPECT_TRUE(m.IsEnabled(item)) << c.what << ": " << c.menu << "." << item;
    // Being not enabled is too weak a test: an item the rules never touched would pass it as well.
    // An item in the off list must have been decided, and decided as disabled.
    for (int16_t item : c.off)
      EXPECT_TRUE(m.IsDecided(item) && !m.IsEnabled(item)) << c.what << ": " << c.menu << "." << item;
  }
}

// Several cases come in pairs that differ in one field, to fix where a rule turns. With 49
// document windows items 1, 2, 14, 15 and 18 are on, and with 50 they are off while 3 and 17 stay
// on. With privileges of 0x07EF item 7 follows keepsAccountText, though items 5 and 6 are off. A
// running script also makes these rules switch off items 1 to 4 of menu 4.
TEST(FileMenuRules, ByContextAndState) {
  const std::vector<ItemCase> cases = {
      {"no window", 1, [](MenuRuleState& s) { s.anyProgramWindow = 0; s.documentWindows = 0; },
       2, {0, 1, 2, 15, 17, 18}, {3, 5, 6, 7, 8, 10, 11, 13, 14, 19}},
      {"another window", 2, kNone, 2, {0, 1, 2, 3, 17}, {5, 10, 11, 13, 14}},
      {"document", 3, kNone, 2, {0, 1, 2, 3, 5, 6, 10, 11, 13, 14, 17, 19}, {}},
      {"account text kept", 3, [](MenuRuleState& s) { s.keepsAccountText = 1; }, 2, {7}, {}},
      {"49 windows", 3, [](MenuRuleState& s) { s.documentWindows = 49; }, 2, {1, 2, 14, 15, 18}, {}},
      {"50 windows", 3, [](MenuRuleState& s) { s.documentWindows = 50; }, 2, {3, 17}, {1, 2, 14, 15, 18}},
      {"modeless dialog", 4, [](MenuRuleState& s) { s.hasFile = 0; }, 2, {1, 17}, {0, 5, 13}},
      {"paused", 6, kNone, 2, {3, 10, 11, 17, 19}, {1, 2, 5, 6, 7, 14, 15, 18}},
      {"paused, no continue", 6, [](MenuRuleState& s) { s.pauseForbidsContinue = 1; }, 2,
       {10, 11, 19}, {1, 2, 3, 5, 6, 7, 14, 15, 17, 18}},
      {"running", 7, kNone, 2, {3, 17}, {1, 2, 5, 6, 7, 8, 10, 11, 13, 14, 15, 18, 19}},
      {"running, no continue", 7, [](MenuRuleState& s) { s.pauseForbidsContinue = 1; }, 2, {},
       {3, 17}},
      {"running stops the modes", 7, kNone, 4, {}, {1, 2, 3, 4}},
      {"privilege 12", 8, kNone, 2, {1, 17}, {5, 10, 13}},
      {"privilege 11", 9, kNone, 2, {}, {5, 10, 11, 13}},
      {"privilege 11, container", 9, [](MenuRuleState& s) { s.editActivity = kEditContainer; },
       2, {13}, {}},
      {"find mode", 3, [](MenuRuleState& s) { s.mode = kFindMode; }, 2, {10, 14}, {11, 13, 19}},
      {"no output", 3, [](MenuRuleState& s) { s.viewOptions = kViewNoLayoutAccess; }, 2, {10},
       {11, 13, 14, 19}},
      {"guest", 3, [](MenuRuleState& s) { s.isGuest = 1; s.isLocal = 0; }, 2, {11, 13}, {14}},
      {"no printing", 3, [](MenuRuleState& s) { s.privileges &= ~kPrivPrint; }, 2, {10, 14},
       {11, 19}},
      {"read-only", 3, [](MenuRuleState& s) { s.readOnly = 1; s.keepsAccountText = 1; }, 2,
       {10, 11}, {5, 6, 7}},
      {"not full access", 3,
       [](MenuRuleState& s) { s.privileges = 0x07EF; s.keepsAccountText = 1; }, 2, {7, 10},
       {5, 6}},
      {"change password needs account text", 3,
       [](MenuRuleState& s) { s.privileges = 0x07EF; s.keepsAccountText = 0; }, 2, {}, {7}},
      {"sharing off without network", 3, kNone, 2, {}, {8}},
      {"sharing with network", 3, [](MenuRuleState& s) { s.networkUp = 1; }, 2, {8}, {}},
  };
  RunCases(FileMenuRules, cases);
}

// Menu 20 opens from item 13 of menu 2, so some cases look at the parent item instead. Items 1 and
// 4 fail for different reasons: a read-only file stops 1 and leaves 4, while a lost export
// privilege or an empty found set stops 4 and leaves 1. Find mode turns off item 0, the whole
// menu.
TEST(FileMenuRules, ImportExport) {
  const std::vector<ItemCase> cases = {
      {"browse", 3, kNone, 20, {0, 1, 4}, {2, 3}},
      {"container edit", 3,
       [](MenuRuleState& s) { s.editActivity = kEditContainer; s.quickTimePresent = 1; }, 20,
       {1, 2, 3, 4}, {}},
      {"read-only file", 3, [](MenuRuleState& s) { s.readOnly = 1; }, 20, {4}, {1}},
      {"no export privilege", 3, [](MenuRuleState& s) { s.privileges &= ~kPrivExport; }, 20, {1},
       {4}},
      {"empty found set", 3, [](MenuRuleState& s) { s.foundCount = 0; }, 20, {1}, {4}},
      {"no fields", 9, [](MenuRuleState& s) { s.hasFields = 0; }, 2, {}, {13}},
      {"find mode: whole menu off", 3, [](MenuRuleState& s) { s.mode = kFindMode; }, 20, {}, {0}},
      {"paused", 6, kNone, 2, {}, {14}},
  };
  RunCases(FileMenuRules, cases);
}

// Bit n of a mask stands for item n, so the masks must name the same items as the two paused cases
// in ByContextAndState. Forbidding to continue adds items 3 and 17 to the paused set.
TEST(FileMenuRules, SharingTextAndPausedMasks) {
  EXPECT_EQ(kPausedFileMask, (1u << 1 | 1u << 2 | 1u << 5 | 1u << 6 | 1u << 7 | 1u << 14 |
                              1u << 15 | 1u << 18));
  EXPECT_EQ(kPausedNoContinueFileMask, kPausedFileMask | 1u << 3 | 1u << 17);
  // Bit 0 of viewOptions picks the text of item 8: index 18 when it is set, index 19 when it is
  // clear.
  for (uint32_t bit0 : {0u, 1u}) {
    MenuRuleState s = Front(3);
    s.viewOptions = bit0;
    MenuRules out{};
    FileMenuRules(s, &out);
    const MenuItemRules& file = out.menus[2];
    // The checks inside the loop run just when a text rule for item 8 turns up. Without this flag,
    // rules that gave no text at all would pass.
    bool found = false;
    for (int i = 0; i < file.textCount; ++i)
      if (file.texts[i].item == 8) {
        found = true;
        EXPECT_EQ(file.texts[i].list1, kMenuTextList);
        EXPECT_EQ(file.texts[i].index1, bit0 ? 18 : 19);
      }
    EXPECT_TRUE(found);
  }
}

// Items 3, 4, 5 and 7 are Cut, Copy, Paste and Clear, and they follow what is being edited. Copy
// is on in Browse mode even with nothing edited, as long as the found set is not empty. In Preview
// mode it also needs previewPageOfWindow. Menus 10 and 12 are filled by the same function and are
// tested in the last cases.
TEST(EditMenuRules, ByEditActivity) {
  const std::vector<ItemCase> cases = {
      {"no window", 1, kNone, 3, {16}, {1, 3, 4, 5, 7, 10, 12, 13, 14}},
      {"modeless dialog", 4, kNone, 3, {}, {1, 3, 4, 5, 16}},
      {"running", 7, kNone, 3, {}, {0, 1, 3, 4, 16}},
      {"privilege 12", 8, kNone, 3, {16}, {1, 4}},
      {"browse, nothing edited", 3, kNone, 3, {4, 13, 14, 16, 18}, {1, 3, 5, 7, 10, 12}},
      {"something to undo", 3, [](MenuRuleState& s) { s.undoKind = 1; }, 3, {1}, {}},
      {"empty found set", 3, [](MenuRuleState& s) { s.foundCount = 0; }, 3, {}, {4}},
      {"text, nothing selected", 3,
       [](MenuRuleState& s) { s.editActivity = kEditText; s.editKind = 1; s.clipboardText = 1; },
       3, {5, 6, 10, 12, 17, 19}, {3, 4, 7}},
      {"text selected", 3,
       [](MenuRuleState& s) { s.editActivity = kEditText; s.editKind = 1; s.textSelected = 1; },
       3, {3, 4, 7, 10}, {5}},
      {"read-only text", 3,
       [](MenuRuleState& s) {
         // A selection and clipboard text are both present, so editReadOnly alone accounts for
         // Cut, Paste and Clear being off. Copy stays on because it changes nothing.
         s.editActivity = kEditText; s.editKind = 1; s.textSelected = 1; s.editReadOnly = 1;
         s.clipboardText = 1;
       },
       3, {4}, {3, 5, 7}},
      {"check boxes", 3,
       [](MenuRuleState& s) { s.editActivity = kEditCheckBoxes; s.editKind = 1; }, 3,
       {3, 4, 7, 12}, {10, 17}},
      {"container with a picture on the clipboard", 3,
       [](MenuRuleState& s) {
         // Text lies on the clipboard beside the picture and must not get in the way. The next
         // case has text alone, and there Paste is off: a container goes by clipboardContainer,
         // not clipboardText.
         s.editActivity = kEditContainer; s.containerHasValue = 1; s.clipboardContainer = 1;
         s.clipboardText = 1;
       },
       3, {3, 4, 5, 7, 12}, {10}},
      {"empty container, text on the clipboard", 3,
       [](MenuRuleState& s) { s.editActivity = kEditContainer; s.clipboardText = 1; }, 3, {12},
       {3, 4, 5, 7}},
      {"portal row", 3, [](MenuRuleState& s) { s.editActivity = kEditPortalRow; }, 3, {4},
       {3, 5, 7, 10, 12}},
      {"paused", 6, kNone, 3, {}, {4, 13, 16}},
      {"preview", 3, [](MenuRuleState& s) { s.mode = kPreviewMode; }, 3, {}, {4, 14}},
      {"preview page of this window", 3,
       [](MenuRuleState& s) { s.mode = kPreviewMode; s.previewPageOfWindow = 1; }, 3, {4}, {}},
      {"find", 3, [](MenuRuleState& s) { s.mode = kFindMode; }, 3, {4}, {14, 18}},
      {"layout with objects", 3,
       [](MenuRuleState& s) { s.mode = kLayoutMode; s.objectsSelected = 1; s.clipboardAny = 1; },
       3, {3, 4, 5, 6, 7, 9, 10, 12, 14, 17, 19}, {}},
      {"layout without design", 3,
       [](MenuRuleState& s) { s.mode = kLayoutMode; s.privileges &= ~kPrivDesignLayouts; }, 3,
       {}, {3, 4, 5, 10, 12, 14}},
      {"paste special from index", 3,
       [](MenuRuleState& s) {
         s.editActivity = kEditText; s.editKind = 1; s.fieldKind = 1; s.fieldIndexed = 1;
       },
       10, {0, 1, 4, 5, 6}, {2, 8, 14}},
      {"spelling with dictionary", 3,
       [](MenuRuleState& s) {
         // The selection belongs to the case: items 1 to 3 are expected on with a dictionary and
         // selected text. Item 5 stays off even so. In the next case, without a dictionary, the
         // menu itself still opens.
         s.mainDictionary = 1; s.editActivity = kEditText; s.editKind = 1; s.textSelected = 1;
       },
       12, {0, 1, 2, 3}, {5}},
      {"spelling without dictionary", 3, kNone, 12, {0}, {1, 2, 3, 5, 9}},
  };
  RunCases(EditMenuRules, cases);
}

// Writes an item's text rule as a short string that can be compared in one go. A rule with list 20
// index 1 followed by list 20 index 4 gives "20:1+20:4", and "+name" marks the place where the
// clipboard's name goes in.
std::string TextRef(const MenuItemRules& m, int16_t item) {
  for (int i = 0; i < m.textCount; ++i)
    if (m.texts[i].item == item) {
      const MenuTextRule& t = m.texts[i];
      // A list2 of 0 means there is no second part. List 0 is still valid as the first list, as in
      // "0:6", so list1 is written whatever its value. The rule's number is left out and has to be
      // tested separately.
      return std::to_string(t.list1) + ":" + std::to_string(t.index1) +
             (t.clipboardName ? "+name" : "") +
             (t.list2 ? "+" + std::to_string(t.list2) + ":" + std::to_string(t.index2) : "");
    }
  // No rule for the item. The empty string equals none of the references expected below, so a
  // missing text fails the comparison.
  return "";
}

// With something to undo the text has two parts from list 20: index 1 for undo or 2 for redo, then
// undoKind + 3. Kind 1 gives 20:4 and a redo of kind 5 gives 20:2+20:8. Kind 0 uses 20:3 alone.
TEST(EditMenuRules, UndoAndPasteTexts) {
  struct Case {
    uint8_t context;
    uint8_t undoKind;
    Boolean redo;
    bool clipboardText;
    std::string undo, paste;
  };
  const Case cases[] = {
      {3, 0, 0, false, "20:3", "57:1"},
      {3, 1, 0, false, "20:1+20:4", "57:1"},
      {3, 5, 1, false, "20:2+20:8", "57:1"},
      {3, 1, 0, true, "20:1+20:4", "57:1+name+57:2"},
      {1, 0, 0, false, "20:3", "57:1"},
  };
  for (const Case& c : cases) {
    MenuRuleState s = Front(c.context);
    s.undoKind = c.undoKind;
    s.undoIsRedo = c.redo;
    // The long Paste text goes with an enabled Paste, so clipboard text alone would not do: an
    // edited text field has to be there to take it.
    if (c.clipboardText) {
      s.editActivity = kEditText;
      s.editKind = 1;
      s.clipboardText = 1;
    }
    MenuRules out{};
    EditMenuRules(s, &out);
    EXPECT_EQ(TextRef(out.menus[3], 1), c.undo) << int(c.undoKind);
    EXPECT_EQ(TextRef(out.menus[3], 5), c.paste) << int(c.undoKind);
  }
}

TEST(ModeMenuRules, ByModeAndPortal) {
  // A portal row with full rights in the related file and a relationship that creates and deletes.
  // Cases call this first and then take one thing away, so a changed result can be put down to
  // that one thing.
  const Change portal = [](MenuRuleState& s) {
    s.editActivity = kEditPortalRow;
    s.portalRowIsRelated = 1;
    s.relatedPrivileges = 0x07FF;
    s.relationshipCreates = 1;
    s.portalDeletes = 1;
  };
  // The portal row pair shows what fullAdjustment does: items 6, 9 and 11 are off when all menus
  // are adjusted and on when this menu is adjusted alone. In Find mode items 8 and 16 need a
  // second request, so the last one can't be deleted.
  const std::vector<ItemCase> cases = {
      {"browse", 3, kNone, 4, {1, 2, 3, 4, 6, 7, 8, 9, 11, 16}, {12, 13, 15, 17}},
      {"browse", 3, kNone, 5, {0, 2, 6, 7, 9, 10}, {1, 3, 4}},
      {"subset and last find", 3,
       [](MenuRuleState& s) { s.foundIsSubset = 1; s.lastFindHasCriteria = 1; }, 5, {1, 3}, {}},
      {"find", 3, [](MenuRuleState& s) { s.mode = kFindMode; }, 4, {6, 7, 17}, {8, 11, 16}},
      {"find, two requests", 3,
       [](MenuRuleState& s) { s.mode = kFindMode; s.requestCount = 2; }, 4, {8, 16}, {}},
      {"find", 3, [](MenuRuleState& s) { s.mode = kFindMode; }, 5, {1, 4}, {2, 6}},
      {"no records", 3, [](MenuRuleState& s) { s.recordCount = 0; s.foundCount = 0; }, 4,
       {1, 6}, {2, 7, 8, 11}},
      {"no create privilege", 3, [](MenuRuleState& s) { s.privileges &= ~kPrivCreateRecords; },
       4, {8}, {6, 7}},
      {"no layout design", 3, [](MenuRuleState& s) { s.privileges &= ~kPrivDesignLayouts; }, 4,
       {1, 2, 4}, {3}},
      {"portal row, all menus", 3, portal, 4, {7, 8, 16}, {6, 9, 11, 12, 13, 15}},
      {"portal row, mode alone", 3,
       [portal](MenuRuleState& s) { portal(s); s.fullAdjustment = 0; }, 4, {6, 9, 11}, {12}},
      {"portal row without privileges", 3,
       [portal](MenuRuleState& s) { portal(s); s.relatedPrivileges = 0; }, 4, {}, {7, 8, 16}},
      {"field edit", 3,
       [](MenuRuleState& s) { s.editActivity = kEditText; s.editKind = 1; s.fieldKind = 1; }, 4,
       {12, 13}, {15}},
      {"changed field", 3,
       [](MenuRuleState& s) {
         // Revert, item 15, is on for a changed field here and for a modified record further down.
         // A record that is still new has it off although it counts as modified.
         s.editActivity = kEditText; s.editKind = 1; s.fieldChanged = 1;
       },
       4, {15}, {}},
      {"changed global field", 3,
       [](MenuRuleState& s) {
         // The same state as the case before with fieldIsGlobal added, which is enough to turn
         // item 15 off.
         s.editActivity = kEditText; s.editKind = 1; s.fieldChanged = 1; s.fieldIsGlobal = 1;
       },
       4, {}, {15}},
      {"modified record", 3, [](MenuRuleState& s) { s.recordModified = 1; }, 4, {15}, {}},
      {"new record", 3, [](MenuRuleState& s) { s.recordModified = 1; s.recordIsNew = 1; }, 4,
       {}, {15}},
      {"read-only", 3, [](MenuRuleState& s) { s.readOnly = 1; }, 4, {1, 11}, {6, 7, 8}},
      {"paused", 6, kNone, 4, {1, 2}, {6, 7, 11}},
      {"paused", 6, kNone, 5, {}, {0}},
      {"paused, no continue", 6, [](MenuRuleState& s) { s.pauseForbidsContinue = 1; }, 4, {},
       {1, 2, 3, 4}},
      {"privilege 11", 9, kNone, 4, {}, {1, 2, 6, 11}},
      {"privilege 12", 8, kNone, 4, {}, {0}},
      {"privilege 12", 8, kNone, 5, {}, {0}},
      {"no layout access", 3, [](MenuRuleState& s) { s.viewOptions = kViewNoLayoutAccess; }, 4,
       {1}, {6, 11, 15}},
  };
  RunCases(ModeMenuRules, cases);
}

// In Layout mode menus 23 to 26 are the ones to look at. A privileges value of 0x07F7 lacks bit 3:
// menus 23 and 26 can then still be opened but have their commands off, while menu 24 is off as a
// whole.
TEST(ModeMenuRules, LayoutModeMenus) {
  const Change layout = [](MenuRuleState& s) { s.mode = kLayoutMode; };
  // Two selected objects, the least that item 1 of menu 25 accepts. The summary words describe the
  // selection and have to be set along with the count, as nothing here works them out from
  // objects.
  const Change objects = [](MenuRuleState& s) {
    s.mode = kLayoutMode;
    s.objectsSelected = 1;
    s.selectedObjects = 2;
    s.arrangeSummary = 1u << 4;
    s.formatSummary = (1u << 8) | (1u << 16);
  };
  const std::vector<ItemCase> cases = {
      {"layout", 3, layout, 23, {0, 2, 6, 7, 10, 11, 13, 14, 15}, {8}},
      {"two layouts", 3, [](MenuRuleState& s) { s.mode = kLayoutMode; s.layoutCount = 2; }, 23,
       {8}, {}},
      {"guest", 3, [](MenuRuleState& s) { s.mode = kLayoutMode; s.isLocal = 0; }, 23, {6}, {13}},
      {"layout read-only", 3,
       [](MenuRuleState& s) { s.mode = kLayoutMode; s.viewOptions = kViewLayoutReadOnly; }, 23,
       {6, 7, 15}, {8, 10, 11, 14}},
      {"no design", 3, [](MenuRuleState& s) { s.mode = kLayoutMode; s.privileges = 0x07F7; }, 23,
       {0}, {6, 7, 10, 13, 15}},
      {"nothing selected", 3, layout, 25, {0}, {1, 3, 8, 10}},
      {"two objects", 3, objects, 25, {1, 3, 4, 8}, {2, 10}},
      {"nothing selected", 3, layout, 26, {0, 1, 8, 9, 12, 16}, {14, 19}},
      {"two objects", 3, objects, 26, {8, 14, 16, 19}, {9, 13, 17}},
      {"no design", 3, [](MenuRuleState& s) { s.mode = kLayoutMode; s.privileges = 0x07F7; }, 26,
       {0}, {1, 8, 16}},
      {"no design", 3, [](MenuRuleState& s) { s.mode = kLayoutMode; s.privileges = 0x07F7; }, 24,
       {}, {0}},
  };
  // RunCases takes a single function, while these cases need the results of two, written into the
  // same MenuRules. The lambda captures nothing, and so converts to the plain function pointer
  // Rules.
  RunCases([](const MenuRuleState& s, MenuRules* out) {
    ModeMenuRules(s, out);
    FormatMenuRules(s, out);
  }, cases);
  MenuRuleState s = Front(3);
  s.mode = kLayoutMode;
  // The check marks come from viewOptions: bit 5 marks item 1 of menu 24 and bit 1 marks item 13
  // of menu 25. Whole lists are compared, so a mark too many fails as well. Item 3 of menu 23 is
  // marked for Layout mode itself.
  s.viewOptions = (1u << 5) | (1u << 13) | (1u << 1);
  MenuRules out{};
  ModeMenuRules(s, &out);
  EXPECT_EQ(Checked(out.menus[24]), (std::vector<int16_t>{1, 13}));
  EXPECT_EQ(Checked(out.menus[25]), (std::vector<int16_t>{13}));
  EXPECT_EQ(Checked(out.menus[23]), (std::vector<int16_t>{3}));
}

TEST(ModeMenuRules, ChecksAndTextsFollowTheMode) {
  for (uint8_t mode : {kBrowseMode, kFindMode, kPreviewMode}) {
    MenuRuleState s = Front(3);
    s.mode = mode;
    MenuRules out{};
    ModeMenuRules(s, &out);
    const MenuItemRules& m = out.menus[4];
    EXPECT_EQ(bool(m.IsChecked(1)), mode == kBrowseMode);
    EXPECT_EQ(bool(m.IsChecked(2)), mode == kFindMode);
    EXPECT_EQ(bool(m.IsChecked(4)), mode == kPreviewMode);
    // The texts for Find mode start at index 2 and those for the other modes at 6, with item 15
    // three places after item 6. That makes 0:2 and 0:5 for requests, and 0:6 and 0:9 for records.
    const int first = mode == kFindMode ? 2 : 6;
    EXPECT_EQ(TextRef(m, 6), "0:" + std::to_string(first));
    EXPECT_EQ(TextRef(m, 15), "0:" + std::to_string(first + 3));
    // Shown already: nothing is renewed.
    s.lastShownMode = mode;
    MenuRules again{};
    ModeMenuRules(s, &again);
    EXPECT_EQ(again.menus[4].textCount, 0);
    // 0x16 is bits 1, 2 and 4, the items for Browse, Find and Preview. None of them may be marked
    // again while the same mode is on show.
    EXPECT_EQ(again.menus[4].checkSet & 0x16u, 0u);
  }
}

// Formatting allowed: a styled text field is being edited in Browse mode.
MenuRuleState Formatting() {
  MenuRuleState s = Front(3);
  s.editActivity = kEditText;
  s.editKind = 1;
  s.textTakesStyles = 1;
  // The index is the item number in the size menu, so entry 0 is a filler and 12 points sits at
  // item 5. A size not in this list, such as 16, counts as custom.
  const int16_t points[] = {0, 6, 8, 9, 10, 12, 14, 18, 24, 36, 48, 72};
  for (int i = 0; i < 12; ++i) s.sizeMenuPoints[i] = points[i];
  s.format.fontAvailable = 1;
  return s;
}

// Lists the marked items in rising order, so expected lists must be written in that order too.
// Item 0 is the menu itself and is passed over.
std::vector<int16_t> Checked(const MenuItemRules& m) {
  std::vector<int16_t> out;
  for (int16_t item = 1; item <= 31; ++item)
    if (m.IsChecked(item)) out.push_back(item);
  return out;
}

// A style of 0 marks item 1, plain text, unless the selection is mixed, when nothing is marked.
// Mixed text still shows the styles it is given: bit 8 with mixed set marks item 2. Bits 4 and 5
// are not independent: alone they mark 12 and 13, together just 14.
TEST(FormatMenuRules, StyleChecks) {
  struct Case {
    uint16_t style;
    Boolean mixed;
    std::vector<int16_t> checked;
  };
  const Case cases[] = {
      {0, 0, {1}},
      {0, 1, {}},
      {1u << 8, 1, {2}},
      {1u << 4, 0, {12}},
      {1u << 5, 0, {13}},
      {(1u << 4) | (1u << 5), 0, {14}},  // Title Case alone
      {(1u << 8) | (1u << 9) | (1u << 10), 0, {2, 3, 4}},
      {(1u << 0) | (1u << 1) | (1u << 2), 0, {9, 10, 16}},
      {(1u << 6) | (1u << 13), 0, {5, 7}},
      {(1u << 7) | (1u << 14) | (1u << 3), 0, {6, 8, 17}},
  };
  for (const Case& c : cases) {
    MenuRuleState s = Formatting();
    s.format.style = c.style;
    s.format.styleMixed = c.mixed;
    MenuRules out{};
    FormatMenuRules(s, &out);
    EXPECT_EQ(Checked(out.menus[14]), c.checked) << std::hex << c.style;
  }
}

TEST(FormatMenuRules, SizeAlignSpacingColourAndFont) {
  MenuRuleState s = Formatting();
  s.format.size = 12;
  // One word decides the marks of both menu 15 and menu 19. These two bits mark item 2 in each,
  // and bit 6 by itself, further down, marks item 4 in each.
  s.format.paragraph = (1u << 1) | (1u << 4);
  // Already an item number of menu 18, unlike the size, which has to be looked up among the menu's
  // points.
  s.format.colorItem = 4;
  MenuRules out{};
  FormatMenuRules(s, &out);
  EXPECT_EQ(Checked(out.menus[13]), (std::vector<int16_t>{5}));
  EXPECT_EQ(Checked(out.menus[15]), (std::vector<int16_t>{2}));
  EXPECT_EQ(Checked(out.menus[19]), (std::vector<int16_t>{2}));
  EXPECT_EQ(Checked(out.menus[18]), (std::vector<int16_t>{4}));
  EXPECT_TRUE(out.menus[11].checkFontByName);
  EXPECT_TRUE(out.menus[6].IsEnabled(1));

  // A custom size checks item 14 and writes the size before " Point".
  s.format.size = 16;
  s.format.paragraph = 1u << 6;
  MenuRules custom{};
  FormatMenuRules(s, &custom);
  EXPECT_EQ(Checked(custom.menus[13]), (std::vector<int16_t>{14}));
  EXPECT_EQ(TextRef(custom.menus[13], 14), "0:10");
  // TextRef leaves the number out, so it is read here from the rule itself. The index 0 relies on
  // the size text being the first text rule of menu 13.
  EXPECT_EQ(custom.menus[13].texts[0].number, 16);
  EXPECT_EQ(Checked(custom.menus[15]), (std::vector<int16_t>{4}));  // full
  EXPECT_EQ(Checked(custom.menus[19]), (std::vector<int16_t>{4}));

  // Mixed fonts, sizes, alignments, spacing and colours check nothing.
  s.format.fontMixed = s.format.sizeMixed = s.format.alignMixed = 1;
  s.format.spacingMixed = s.format.colorMixed = 1;
  MenuRules mixed{};
  FormatMenuRules(s, &mixed);
  EXPECT_FALSE(mixed.menus[11].checkFontByName);
  // The font item is found by name, so the rules have no item number to unmark. A separate flag
  // asks for the marks to be cleared; without it, the font marked last would keep its mark.
  EXPECT_TRUE(mixed.menus[11].checkAllClear);
  for (int16_t id : {13, 15, 18, 19}) EXPECT_TRUE(Checked(mixed.menus[id]).empty()) << id;
}

// Each case changes one thing in a state where formatting is allowed. Layout mode needs no edited
// field, so that case clears editActivity and still expects true, but it does need the design
// privilege. Context 9 keeps formatting and context 8 loses it.
TEST(FormatMenuRules, FormattingAllowed) {
  struct Case {
    const char* what;
    Change change;
    bool allowed;
  };
  const Case cases[] = {
      {"styled field", kNone, true},
      {"plain field", [](MenuRuleState& s) { s.textTakesStyles = 0; }, false},
      {"no edit", [](MenuRuleState& s) { s.editActivity = kEditNone; }, false},
      {"read-only", [](MenuRuleState& s) { s.readOnly = 1; }, false},
      {"layout read-only", [](MenuRuleState& s) { s.viewOptions = kViewLayoutReadOnly; }, false},
      {"context 8", [](MenuRuleState& s) { s.context = 8; }, false},
      {"context 9", [](MenuRuleState& s) { s.context = 9; }, true},
      {"layout mode", [](MenuRuleState& s) { s.mode = kLayoutMode; s.editActivity = 0; }, true},
      {"layout mode, no design",
       [](MenuRuleState& s) { s.mode = kLayoutMode; s.privileges = 0x07F7; }, false},
      {"find mode", [](MenuRuleState& s) { s.mode = kFindMode; }, false},
  };
  for (const Case& c : cases) {
    MenuRuleState s = Formatting();
    c.change(s);
    EXPECT_EQ(bool(TextFormattingAllowed(s)), c.allowed) << c.what;
    MenuRules out{};
    FormatMenuRules(s, &out);
    // Item 1 of menu 6 is compared with the predicate just where that menu is in use. In Layout
    // mode menu 26 takes its place, and context 8 is left to the predicate alone.
    if (s.mode != kLayoutMode && (s.context == 3 || s.context == 9)) {
      EXPECT_EQ(bool(out.menus[6].IsEnabled(1)), c.allowed) << c.what;
    }
  }
  MenuRuleState preview = Formatting();
  preview.mode = kPreviewMode;
  MenuRules out{};
  FormatMenuRules(preview, &out);
  EXPECT_FALSE(out.menus[6].IsEnabled(0));
}

TEST(OtherMenuRules, KeyboardScriptsUnitsWindow) {
  // With the status area locked in Find mode items 3 to 7 and 16 are off. In Browse mode with the
  // list view the same lock leaves 3 and 7 on, so viewByte matters as well.
  const std::vector<ItemCase> keys = {
      {"browse", 3, kNone, 9, {1, 2, 3, 7, 8, 15}, {11, 14, 16}},
      {"find", 3, [](MenuRuleState& s) { s.mode = kFindMode; }, 9, {16}, {}},
      {"status locked hidden", 3,
       [](MenuRuleState& s) { s.mode = kFindMode; s.viewOptions = kViewStatusLocked; }, 9, {8},
       {3, 4, 5, 6, 7, 16}},
      {"status locked hidden, list view", 3,
       [](MenuRuleState& s) { s.viewOptions = kViewStatusLocked; s.viewByte = kViewByteList; }, 9,
       {3, 7}, {16}},
  };
  RunCases(KeyboardMenuRules, keys);
  // Item 1 needs a script privilege, a writable file and no paused script. The value 0x077F is
  // full access without bit 7.
  const std::vector<ItemCase> scripts = {
      {"document", 3, kNone, 7, {0, 1}, {}},
      {"paused", 6, kNone, 7, {0}, {1}},
      {"no script privilege", 3, [](MenuRuleState& s) { s.privileges = 0x077F; }, 7, {}, {1}},
      {"read-only", 3, [](MenuRuleState& s) { s.readOnly = 1; }, 7, {}, {1}},
  };
  // A menu led by ScriptLoom and a separator.
  ScriptsMenuFixedItems = 2;
  RunCases(ScriptsMenuRules, scripts);
  // Without fixed items item 1 is the first script, enabled as every script is.
  ScriptsMenuFixedItems = 0;
  // The same states run again with no fixed items. Here item 1 must stay undecided, not merely
  // enabled, since it belongs to a script and these rules have no say over it.
  for (const ItemCase& c : scripts) {
    MenuRuleState s = Front(c.context);
    c.change(s);
    MenuRules out{};
    ScriptsMenuRules(s, &out);
    EXPECT_FALSE(out.menus[7].IsDecided(1)) << c.what;
  }

  for (int16_t unit : {0, 1, 2}) {
    MenuRuleState s = Front(3);
    s.unitCode = unit;
    MenuRules out{};
    FormatMenuRules(s, &out);
    // The menu's order differs from the codes: unit 0 is item 2, unit 1 is item 3 and unit 2 is
    // item 1.
    const int16_t item = unit == 2 ? 1 : unit == 0 ? 2 : 3;
    EXPECT_EQ(Checked(out.menus[27]), (std::vector<int16_t>{item}));
  }

  // The state is changed step by step and the rules are asked again after each step, so the order
  // of these lines matters: arranging icons needs a minimised document window, and the list is
  // still on just before the script is paused.
  MenuRuleState w = Front(3);
  w.windowMenuItems = 3;
  EXPECT_FALSE(WindowMenuRulesFor(w).titleEnabled);
  w.windowMenuItems = 5;
  EXPECT_TRUE(WindowMenuRulesFor(w).titleEnabled);
  EXPECT_FALSE(WindowMenuRulesFor(w).arrangeIconsEnabled);
  w.iconicDocumentWindow = 1;
  EXPECT_TRUE(WindowMenuRulesFor(w).arrangeIconsEnabled);
  EXPECT_TRUE(WindowMenuRulesFor(w).listEnabled);
  // The context stays 3 here, so it is the flag, not the context, that turns the window list off.
  w.scriptPaused = 1;
  EXPECT_FALSE(WindowMenuRulesFor(w).listEnabled);
}

}  // namespace
