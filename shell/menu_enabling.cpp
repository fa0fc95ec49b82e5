/*
 * Brings the menus in line with the program's state. Each Adjust routine takes a fresh snapshot,
 * lets the matching rules fill an empty decision table and applies that table to the live menus;
 * the Window menu has its own decision type and its own apply step. Only decided items are
 * touched, so the rest keep the state they had. One value lives on between calls: the mode last
 * shown, which lets the Mode rules skip checks and texts that are already right.
 */
#include "menu_enabling.h"

#include <cstring>

#include "app_globals.h"
#include "clipboard_flavours.h"
#include "document_tables.h"
#include "file_record.h"
#include "frame_queries.h"
#include "pending_services.h"
#include "record_layer_services.h"
#include "script_engine.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// The mode whose checks and item texts the Mode menu shows.
uint8_t LastShownMode = 0xFF;

// Appends one Pascal string to another, cutting the added part so the length byte never passes
// 255: with 250 characters present and 10 to add, 5 are copied.
void Append(Str255 text, ConstStr255Param more) {
  int n = text[0], add = more[0];
  if (n + add > 255) add = 255 - n;
  std::memcpy(text + 1 + n, more + 1, size_t(add));
  text[0] = uint8_t(n + add);
}

// Joins the parts in a fixed order: number, first string, clipboard name, second string. A
// negative number means none, while 0 would be written out.
void ComposeText(const MenuTextRule& t, const MenuRuleState& s, Str255 text) {
  text[0] = 0;
  Str255 part;
  if (t.number >= 0) {
    NumToString(t.number, part);
    Append(text, part);
  }
  GetIndString(part, t.list1, t.index1);
  Append(text, part);
  if (t.clipboardName) Append(text, s.clipboardName);
  if (t.list2) {
    GetIndString(part, t.list2, t.index2);
    Append(text, part);
  }
}

// Visits each item and sets or clears its mark, so the previous font loses its check. With
// checkFontByName off no item matches and the whole menu is cleared, which is how checkAllClear
// works.
void CheckFontByName(MenuHandle menu, const MenuItemRules& r, const MenuRuleState& s) {
  const int16_t count = CountMItems(menu);
  for (int16_t item = 1; item <= count; ++item) {
    bool on = false;
    if (r.checkFontByName) {
      Str255 name;
      MenuItemPlainText(menu, item, name);
      on = EqualString(name, s.format.fontName, 1, 1);
    }
    CheckItem(menu, item, on);
  }
}

void ApplyOne(MenuHandle menu, const MenuItemRules& r, const MenuRuleState& s) {
  const int16_t count = CountMItems(menu);
  for (int16_t i = 0; i < r.textCount; ++i) {
    const MenuTextRule& t = r.texts[i];
    if (t.item < 1 || t.item > count) continue;
    Str255 text;
    ComposeText(t, s, text);
    if (text[0]) SetItem(menu, t.item, text);
    if (t.submenu == kTextOpensSubmenu) {
      // Command 27 tells the Menu Manager that the item opens a submenu, and the mark then holds
      // the submenu's ID, as 22 does for File item 7.
      SetItemCmd(menu, t.item, 27);
      SetItemMark(menu, t.item, t.mark);
    } else if (t.submenu == kTextPlainItem) {
      int16_t cmd = 0;
      GetItemCmd(menu, t.item, &cmd);
      // Only an item that opened a submenu is reset; an ordinary item keeps its command key and
      // mark.
      if (cmd == 27) {
        SetItemCmd(menu, t.item, 0);
        SetItemMark(menu, t.item, 0);
      }
    }
  }
  // Item 0 stands for the whole menu. The rule sets are 32 bits wide, so the walk ends at 31 even
  // in longer menus.
  for (int16_t item = 0; item <= 31; ++item) {
    const uint32_t bit = 1u << item;
    if (item > count) break;
    if (r.enableSet & bit) {
      if (r.enabled & bit)
        EnableItem(menu, item);
      else
        DisableItem(menu, item);
    }
    if (item > 0 && (r.checkSet & bit)) CheckItem(menu, item, (r.checked & bit) != 0);
  }
  if (r.checkFontByName || r.checkAllClear) CheckFontByName(menu, r, s);
}

MenuRuleState StateFor(FileRecord* file, uint8_t context) {
  MenuRuleState s{};
  ReadMenuRuleState(file, context, &s);
  return s;
}

}  // namespace

// Clears the snapshot first, so without a file the record fields stay zero and hasFile is false.
void ReadMenuRuleState(FileRecord* file, uint8_t context, MenuRuleState* s) {
  *s = MenuRuleState{};
  s->context = context;
  s->fullAdjustment = FullMenuAdjustment;
  s->documentWindows = OpenWindowCount;
  s->anyProgramWindow = FrontDocumentWindow() != nullptr || OtherProgramWindowExists();
  s->iconicDocumentWindow = IconicDocumentWindowExists();
  s->windowMenuItems = WindowMenuItemCount();
  s->networkUp = NetworkUp;
  s->accessMenuExists = MenuTable[22] != nullptr;
  for (int i = 1; i <= 11; ++i) s->sizeMenuPoints[i] = SizeMenuPoints[i];
  s->scriptRunning = ScriptEngine.running;
  s->scriptPaused = ScriptEngine.paused;
  s->privileges = 0x07FF;
  s->lastShownMode = LastShownMode;
  s->hasFile = file != nullptr;
  if (file) {
    s->mode = file->mode;
    s->readOnly = file->readOnly != 0;
    // FileIsLocal's test, read here without the record layer's file-number table.
    s->isLocal = file->mainFile == file->settingsStore;
    s->isGuest = !s->isLocal;
    s->scriptsMenuStale = (file->pendingWork & 0x0010) != 0;
    // Without a found set the window shows every record.
    s->recordCount = file->recordCount;
    s->foundCount = file->hasFoundSet ? file->foundCount : file->recordCount;
    s->requestCount = file->requestCount;
    // A found set that holds every record is no subset: 40 of 100 gives true, 100 of 100 false.
    s->foundIsSubset = file->hasFoundSet && file->foundCount < file->recordCount;
  }
  // The kinds of the last scan: the Edit menu's updater scans first.
  s->clipboardAny = ClipboardOffersAny();
  s->clipboardText = ClipboardOffersText();
  s->clipboardContainer = ClipboardOffersContainerData();
  ReadPendingMenuState(file, s);
}

// Walks the whole table, because one menu's rules may decide items of others: the File rules also
// write menus 20 and 22 and, in context 7, the Mode menu.
void ApplyMenuRules(const MenuRules& rules, const MenuRuleState& s) {
  for (int16_t id = kFirstTableMenu; id <= kLastTableMenu; ++id) {
    const MenuItemRules& r = rules.menus[id];
    if (!r.enableSet && !r.checkSet && !r.textCount && !r.checkFontByName && !r.checkAllClear)
      continue;
    if (MenuHandle menu = MenuTable[id]) ApplyOne(menu, r, s);
  }
}

void AdjustFileMenuItems(FileRecord* file, uint8_t context) {
  const MenuRuleState s = StateFor(file, context);
  MenuRules rules{};
  FileMenuRules(s, &rules);
  ApplyMenuRules(rules, s);
}

void AdjustEditMenuItems(FileRecord* file, uint8_t context) {
  // Another program may have changed the clipboard since the last look.
  ScanClipboardFlavours();
  const MenuRuleState s = StateFor(file, context);
  MenuRules rules{};
  EditMenuRules(s, &rules);
  ApplyMenuRules(rules, s);
}

void AdjustModeMenuItems(FileRecord* file, uint8_t context) {
  const MenuRuleState s = StateFor(file, context);
  MenuRules rules{};
  ModeMenuRules(s, &rules);
  ApplyMenuRules(rules, s);
  // Stored after the rules have run, since they compare the file's mode with the old value. Stored
  // earlier, a mode change would go unseen and the old checks and texts would stay.
  if (s.hasFile) LastShownMode = s.mode;
}

void AdjustFormatMenuItems(FileRecord* file, uint8_t context) {
  const MenuRuleState s = StateFor(file, context);
  MenuRules rules{};
  FormatMenuRules(s, &rules);
  ApplyMenuRules(rules, s);
}

void AdjustScriptsMenuItems(FileRecord* file, uint8_t context) {
  const MenuRuleState s = StateFor(file, context);
  // The refresh comes before the rules because they read ScriptsMenuFixedItems directly, not from
  // the snapshot.
  if (s.scriptsMenuStale) RefreshFileScripts(file);
  MenuRules rules{};
  ScriptsMenuRules(s, &rules);
  ApplyMenuRules(rules, s);
}

void AdjustWindowMenuItems(FileRecord* file, uint8_t context) {
  const MenuRuleState s = StateFor(file, context);
  ApplyWindowMenuRules(WindowMenuRulesFor(s));
}

void AdjustKeyboardMenuItems(FileRecord* file, uint8_t context) {
  const MenuRuleState s = StateFor(file, context);
  MenuRules rules{};
  KeyboardMenuRules(s, &rules);
  ApplyMenuRules(rules, s);
}
