// The menus' enabling rules as pure functions: from a snapshot of the program's state to
// the enable, check and text decisions of each menu. menu_enabling.cpp fills the snapshot
// and applies the decisions to the menus; the rules themselves touch nothing.
#pragma once

#include <cstdint>

#include "menu_setup.h"
#include "tb_types.h"

// The string list of the mode-dependent item texts (the toolbox keeps list 0 as 32767).
constexpr int16_t kMenuTextList = 0;
constexpr int16_t kUndoTextList = 20;
constexpr int16_t kPasteTextList = 57;

// File item masks that replace the disable mask while a script is paused (the second when
// the pausing step forbids the user to continue).
constexpr uint32_t kPausedFileMask = 0x4C0E6;
constexpr uint32_t kPausedNoContinueFileMask = 0x6C0EE;

// Privilege bits of the password a file was opened with (its PrivilegeWord).
constexpr uint16_t kPrivEditRecords = 1u << 1;
constexpr uint16_t kPrivPrint = 1u << 2;
constexpr uint16_t kPrivDesignLayouts = 1u << 3;
constexpr uint16_t kPrivFullAccess = 1u << 4;
constexpr uint16_t kPrivCreateRecords = 1u << 5;
constexpr uint16_t kPrivDeleteRecords = 1u << 6;
constexpr uint16_t kPrivEditScripts = 1u << 7;
constexpr uint16_t kPrivExport = 1u << 9;

// View option bits of the window.
constexpr uint32_t kViewSharedText = 1u << 0;       // File 8 reads "Single-User"
constexpr uint32_t kViewShowObjects = 1u << 24;
constexpr uint32_t kViewNoLayoutAccess = 1u << 14;  // no access to the window's layout
constexpr uint32_t kViewOwnFormats = 1u << 17;
constexpr uint32_t kViewSystemFormats = 1u << 18;
constexpr uint32_t kViewLayoutReadOnly = 1u << 19;
constexpr uint32_t kViewStatusLocked = 1u << 26;
constexpr uint32_t kViewStatusShown = 1u << 7;
// View byte bits.
constexpr uint8_t kViewByteList = 0x01;
constexpr uint8_t kViewByteTextRuler = 0x10;

// What the edit session is doing (EditActivity).
constexpr uint8_t kEditNone = 0;
constexpr uint8_t kEditText = 1;
constexpr uint8_t kEditContainer = 2;
constexpr uint8_t kEditCheckBoxes = 3;
constexpr uint8_t kEditPopUp = 4;
constexpr uint8_t kEditPortalRow = 6;

// The text format the attribute menus show checked.
struct MenuFormatSummary {
  Str255 fontName;
  Boolean fontMixed;
  Boolean fontAvailable;  // the font is one the file may use
  int16_t size;
  Boolean sizeMixed;
  uint16_t style;
  Boolean styleMixed;
  uint16_t paragraph;  // bits 0-2 alignment, 3-4 spacing, 6 custom size, 7-8 second alignment
  Boolean alignMixed;
  Boolean secondAlignMixed;
  Boolean spacingMixed;
  int16_t colorItem;  // palette position of the colour; 0 none
  Boolean colorMixed;
};

// Everything the rules read, taken once per adjustment.
struct MenuRuleState {
  uint8_t context;         // MenuContext 1 to 9
  Boolean fullAdjustment;  // every menu at once, not one menu alone
  // The program.
  int16_t documentWindows;
  Boolean anyProgramWindow;
  Boolean iconicDocumentWindow;
  int16_t windowMenuItems;
  Boolean networkUp;
  Boolean accessMenuExists;    // menu 22 was found (the program keeps it)
  Boolean quickTimePresent;
  int16_t sizeMenuPoints[12];  // the Size menu's sizes, items 1 to 11
  // The target file and window; nothing below counts without one.
  Boolean hasFile;
  uint8_t mode;
  uint8_t lastShownMode;  // the mode the Mode menu's checks and texts show; 0xFF none
  uint32_t viewOptions;
  uint8_t viewByte;
  int32_t recordCount;
  int32_t foundCount;
  int32_t requestCount;
  Boolean foundIsSubset;
  Boolean lastFindHasCriteria;
  int16_t layoutCount;
  uint8_t undoKind;  // 0 nothing to undo
  Boolean undoIsRedo;
  Boolean readOnly;
  Boolean hasFields;
  Boolean isLocal;
  Boolean isGuest;
  Boolean keepsAccountText;
  Boolean recordIsNew;
  Boolean recordModified;
  uint16_t privileges;
  int16_t unitCode;  // 0 inches, 1 centimetres, 2 pixels
  Boolean useSystemFormatsItem;  // File's "Use System Formats" item is in the Format menu
  // Scripts.
  Boolean scriptRunning;
  Boolean scriptPaused;
  Boolean pauseForbidsContinue;
  Boolean scriptsMenuStale;
  // The edit session, as far as it concerns this window.
  uint8_t editActivity;  // kEdit*; only when the edit belongs to this window
  uint8_t editKind;      // 1 field, 2 layout text
  Boolean editReadOnly;
  Boolean textSelected;
  Boolean textTakesStyles;
  Boolean containerHasValue;
  Boolean fieldChanged;
  Boolean fieldIsGlobal;
  uint8_t fieldKind;  // 1 stored
  Boolean fieldIsContainer;
  Boolean fieldIndexed;
  Boolean fieldAutoIndexOff;
  Boolean fieldFileReadOnly;
  Boolean fieldFileKeepsLastRecord;
  Boolean lastRecordIsCurrent;
  // A selected portal row.
  Boolean portalRowIsRelated;
  uint16_t relatedPrivileges;
  Boolean relationshipCreates;
  Boolean portalDeletes;
  // The clipboard's kinds.
  Boolean clipboardAny;
  Boolean clipboardText;       // "TEXT" or "WTXT"
  Boolean clipboardContainer;  // one of the container kinds
  Str255 clipboardName;        // the name Paste shows for the clipboard's data
  // Layout mode and preview.
  Boolean objectsSelected;
  int16_t selectedObjects;
  // The selection summary Layout mode makes: bit n lets item n of menu 25 (Arrange, items 2
  // and 4) or of menu 26 (Format, items 8 to 13, 16 and 17) be enabled.
  uint32_t arrangeSummary;
  uint32_t formatSummary;
  Boolean dragStateSet;  // one of the two Layout-mode drag-state bytes is set
  Boolean previewPageOfWindow;
  // Spelling.
  Boolean mainDictionary;
  Boolean userDictionary;
  Boolean flaggedWordPending;
  // Objects.
  Boolean linksToUpdate;
  // The attribute menus.
  MenuFormatSummary format;
};

// A new text for an item: the first string, then the second (or the clipboard's name and
// the second, or a number and the second).
struct MenuTextRule {
  int16_t item;
  int16_t list1, index1;
  int16_t list2, index2;  // 0: none
  Boolean clipboardName;  // the clipboard's data name goes between the two
  int32_t number;         // >= 0: the number goes before the first string
  uint8_t submenu;        // kText*: whether the item opens a submenu
  int16_t mark;           // the submenu's id
};
constexpr uint8_t kTextKeepsSubmenu = 0;
constexpr uint8_t kTextOpensSubmenu = 1;
constexpr uint8_t kTextPlainItem = 2;

// The decisions for one menu: only the items in the *Set masks are changed.
struct MenuItemRules {
  uint32_t enableSet;
  uint32_t enabled;
  uint32_t checkSet;
  uint32_t checked;
  MenuTextRule texts[4];
  int16_t textCount;
  // Font menu: the item named by the summary is checked, every other one cleared.
  Boolean checkFontByName;
  // Items above 31 (the window list, the Font menu's fonts).
  Boolean checkAllClear;

  void Enable(int16_t item, bool on);
  void EnableRange(int16_t first, int16_t last, bool on);
  void Check(int16_t item, bool on);
  Boolean IsEnabled(int16_t item) const;  // decided and enabled
  Boolean IsDecided(int16_t item) const;
  Boolean IsChecked(int16_t item) const;
  void Text(const MenuTextRule& rule);
};

struct MenuRules {
  MenuItemRules menus[kLastTableMenu + 1];
};

// The Window menu, which lives in the frame's menu bar.
struct WindowMenuRules {
  Boolean titleEnabled;
  Boolean listEnabled;  // the entries from the fourth on
  Boolean arrangeIconsEnabled;
};

// File with Import/Export (20) and Access Privileges (22); in context 7 Mode 1 to 4 too.
void FileMenuRules(const MenuRuleState& s, MenuRules* out);
// Edit with Paste Special (10), Spelling (12) and Objects (21).
void EditMenuRules(const MenuRuleState& s, MenuRules* out);
// Mode (4) and Select (5).
void ModeMenuRules(const MenuRuleState& s, MenuRules* out);
// Format (6) and the attribute menus 11, 13, 14, 15, 18 and 19; units (27).
void FormatMenuRules(const MenuRuleState& s, MenuRules* out);
void KeyboardMenuRules(const MenuRuleState& s, MenuRules* out);
void ScriptsMenuRules(const MenuRuleState& s, MenuRules* out);
WindowMenuRules WindowMenuRulesFor(const MenuRuleState& s);
Boolean TextFormattingAllowed(const MenuRuleState& s);
