// The Preferences dialog (700): the pages PANL 700 offers as tab panels, each handled by
// the procedure of its own page template; Done on a page, or leaving it for another tab,
// saves that page. A page sets only the items its template holds, of the kind it expects.
// The dialog manager turns a check box over itself when it reports the hit.
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_globals.h"
#include "dialogs.h"
#include "document_tables.h"
#include "error_alerts.h"
#include "engine.h"
#include "error_numbers.h"
#include "file_record.h"
#include "file_settings.h"
#include "menu_rules.h"
#include "record_layer_services.h"
#include "pending_services.h"
#include "preferences.h"
#include "status_line.h"
#include "layout_storage.h"
#include "layouts_menu.h"
#include "script_catalog.h"
#include "script_index.h"
#include "shared_text_edit.h"
#include "tb_menus.h"
#include "tb_qte.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_text.h"
#include "tb_window_record.h"

namespace {

// Page items are appended to the dialog and share its numbering, so a page template must leave 1
// and 3 alone: the dialog loop takes 3 as a change of tab and 1 as the end of the dialog. The
// pages below number their own items from 8 up.
constexpr int16_t kPreferencesDialog = 700, kPanelSetId = 700, kTabItem = 3, kDoneItem = 1;
constexpr int16_t kGeneralPage = 701, kDocumentPage = 702, kLayoutPage = 703, kMemoryPage = 704,
                  kModemPage = 705, kDialingPage = 706;

// The mask drops bit 0x80, so an item matches its kind whether or not that bit is set. This test
// is what lets a template leave an item out: the helpers below do nothing, or hand back the value
// to keep, when it fails.
bool Is(DialogPtr dialog, int16_t item, int16_t kind) {
  return (GetDialogItemKind(dialog, item) & 0x7F) == kind;
}
void SetCheck(DialogPtr d, int16_t item, bool on) {
  if (Is(d, item, kCheckBoxItem)) SetItemChecked(item, on);
}
// The box's state, or keep when the page has no such box.
bool Checked(DialogPtr d, int16_t item, bool keep) { return Is(d, item, kCheckBoxItem) ? IsItemChecked(item) : keep; }
// Changes one bit of the global flags and leaves the others alone: 0x84 with bit 0x80 off becomes
// 0x04. Nothing reaches the INI file until SavePreferences runs.
void SetBit(uint16_t bit, bool on) { PreferenceFlags = uint16_t(on ? PreferenceFlags | bit : PreferenceFlags & ~bit); }

void SetEditText(DialogPtr d, int16_t item, const unsigned char* text, int16_t maximum) {
  if (!Is(d, item, kEditTextItem)) return;
  LimitDialogItemText(d, item, maximum);
  SetIText(item, text);
}
// Turns a C string of the Windows set into a length-prefixed one of the Macintosh set, then goes
// on to the overload above. At most 255 bytes are taken, since the length has to fit in text[0].
void SetEditText(DialogPtr d, int16_t item, const char* windowsText, int16_t maximum) {
  Str255 text;
  const size_t n = strnlen(windowsText, 255);
  std::memcpy(text + 1, windowsText, n);
  text[0] = uint8_t(n);
  MapText(text + 1, int16_t(n), 1);
  SetEditText(d, item, text, maximum);
}
// The edit's text in the Windows set; keep when the page has no such edit.
void EditText(DialogPtr d, int16_t item, char* out, size_t room) {
  if (!Is(d, item, kEditTextItem)) return;
  Str255 text;
  GetIText(item, text);
  MapText(text + 1, text[0], 0);
  // One byte of room is kept for the closing zero: a 41-byte field takes at most 40 characters and
  // longer text is cut. room must be at least 1, or the subtraction wraps round.
  const size_t n = text[0] < room - 1 ? text[0] : room - 1;
  std::memcpy(out, text + 1, n);
  out[n] = 0;
}

// The pages' pop-up menus: kept until the dialog is gone, since a pop-up draws its entries
// from its menu for as long as the page's items exist.
MenuHandle gPageMenus[8] = {};
// These values index gPageMenus, which has exactly one slot for each, so a new pop-up needs a
// larger array as well. The slot outlives a change of tab, and a non-null slot is how the pages
// tell that their pop-up was installed.
enum PageMenu { kProtocolPopup, kIntervalPopup, kPortPopup, kSpeedPopup, kLocationPopup,
                kLayoutPopup, kOpenScriptPopup, kCloseScriptPopup };
void DisposePageMenu(int which) {
  if (gPageMenus[which]) M_DisposeMenu(gPageMenus[which]);
  gPageMenus[which] = nullptr;
}
// A pop-up of menu's entries on the item, when the page has it as a pop-up (a combo box).
void ShowPopup(DialogPtr d, int16_t item, int which, MenuHandle menu, int16_t current) {
  // Takes ownership of menu in every case: it is either kept in its slot or disposed of here, so
  // callers must not use it again after a refusal. The slot is emptied first because a page can be
  // shown more than once while the dialog is open.
  DisposePageMenu(which);
  if (menu == nullptr) return;
  char name[16] = {0};
  // Without a control, name stays empty and fails the class test below, so a missing item and one
  // of another window class both end with the menu disposed of and the slot null.
  HWND control = Is(d, item, kUserItem) ? GetDlgItem(static_cast<HWND>(d), item) : nullptr;
  if (control) GetClassNameA(control, name, sizeof name);
  if (lstrcmpiA(name, "ComboBox") != 0) {
    M_DisposeMenu(menu);
    return;
  }
  gPageMenus[which] = menu;
  InstallPopupMenuItem(item, 1, current, menu, 0, false, true);
}
// The chosen entry, or keep when the page has no pop-up there.
int16_t PopupValue(int16_t item, int16_t keep) {
  const int16_t value = GetPopupItemValue(item);
  return value > 0 ? value : keep;
}

// --- General (701) --------------------------------------------------------------------
constexpr int16_t kProtocolMenu = 10102, kProtocolItem = 19, kNoneStrings = 11, kNoneString = 25;
constexpr uint16_t kNetworkSection = 2073;  // "3.0 Network"
constexpr int32_t kKeyListBytes = 2048;
constexpr ErrorNumber kProtocolAfterRestart = 3550, kNeedsOle = 3552;

bool SameName(ConstStr255Param a, ConstStr255Param b) {
  if (a[0] != b[0]) return false;
  for (int i = 1; i <= a[0]; ++i)
    if (std::tolower(a[i]) != std::tolower(b[i])) return false;
  return true;
}

// The protocols of "3.0 Network", a separator and "<none>"; current the chosen one's entry
// ("<none>" when none matches).
MenuHandle ProtocolMenu(int16_t* current) {
  MenuHandle menu = ML_NewMenu(kProtocolMenu, reinterpret_cast<const unsigned char*>("\x01x"));
  if (menu == nullptr) return nullptr;
  *current = 0;
  if (char* keys = static_cast<char*>(std::calloc(kKeyListBytes, 1))) {
    char section[256] = {0};
    ML_LoadString(ResourceInstance, kNetworkSection, section, sizeof section);
    // With a null key the profile call lists the section's key names instead of a value, each
    // ended by a zero, with an empty string closing the list. The loop below walks them by
    // stepping over each name and its zero.
    ML_GetHalvardProfileString(section, nullptr, "", keys, kKeyListBytes, nullptr);
    // Forces the empty closing string even when the names fill the buffer; without it the walk
    // could run past the end.
    keys[kKeyListBytes - 1] = keys[kKeyListBytes - 2] = 0;
    for (const char* key = keys; *key; key += std::strlen(key) + 1) {
      Str255 name;
      const size_t n = strnlen(key, 255);
      std::memcpy(name + 1, key, n);
      name[0] = uint8_t(n);
      MapText(name + 1, int16_t(n), 1);
      // Added as placeholder, then named: the names are shown as they are.
      M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
      SetItem(menu, CountMItems(menu), name);
      if (*current == 0 && SameName(name, NetworkProtocol)) *current = CountMItems(menu);
    }
    std::free(keys);
  } else {
    ShowErrorAlert(kOutOfMemory);
  }
  M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01-"));
  Str255 none;
  GetIndString(none, kNoneStrings, kNoneString);
  M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
  SetItem(menu, CountMItems(menu), none);
  if (*current == 0) *current = CountMItems(menu);
  CheckItem(menu, *current, true);
  return menu;
}


// Like the other page procedures, it fills its items on kPanelShown and stores them only on a hit
// of kDoneItem. Other hits here need no action.
int32_t GeneralPage(DialogPtr d, int16_t item, int16_t message, int32_t) {
  if (message == kPanelShown) {
    // Must run before anything on the page is stored: SavePreferences compares the globals with
    // this copy and writes only the differences.
    SavePreferencesCopy();
    SetCheck(d, 16, PreferenceFlags & kPrefShowMacAccelerators);
    SetCheck(d, 17, PreferenceFlags & kPrefDragAndDropText);
    SetCheck(d, 22, !(PreferenceFlags & kPrefHideStatusLineHelp));
    SetCheck(d, 8, !(PreferenceFlags & kHideTemplateDialogBit));
    SetEditText(d, 15, UserName, 31);
    int16_t current = 0;
    MenuHandle protocols = ProtocolMenu(&current);
    ShowPopup(d, kProtocolItem, kProtocolPopup, protocols, current);
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  if (item == kDoneItem) {
    SetBit(kPrefShowMacAccelerators, Checked(d, 16, PreferenceFlags & kPrefShowMacAccelerators));
    SetBit(kPrefDragAndDropText, Checked(d, 17, PreferenceFlags & kPrefDragAndDropText));
    // The box says "show" while the bit says "hide", so both the box and the value to keep are
    // inverted. If the page lacks the box and the bit is set, keep is false, the outer negation
    // makes it true, and the bit stays set.
    SetBit(kPrefHideStatusLineHelp, !Checked(d, 22, !(PreferenceFlags & kPrefHideStatusLineHelp)));
    SetBit(kHideTemplateDialogBit, !Checked(d, 8, !(PreferenceFlags & kHideTemplateDialogBit)));
    if (Is(d, 15, kEditTextItem)) {
      Str255 name;
      GetIText(15, name);
      if (name[0] > 31) name[0] = 31;
      std::memcpy(UserName, name, size_t(name[0]) + 1);
    }
    if (MenuHandle menu = gPageMenus[kProtocolPopup]) {
      const int16_t chosen = GetPopupItemValue(kProtocolItem);
      Str255 name = {0};
      // The last entry is "<none>"; the one before it the separator.
      if (chosen >= 1 && chosen < CountMItems(menu) - 1) GetItem(menu, chosen, name);
      if (name[0] > 31) name[0] = 31;
      if (chosen >= 1 && !SameName(name, NetworkProtocol)) {
        std::memcpy(NetworkProtocol, name, size_t(name[0]) + 1);
        ShowErrorAlert(kProtocolAfterRestart);
      }
    }
    // Drag and drop of text needs the OLE support started at start-up.
    if ((PreferenceFlags & kPrefDragAndDropText) && !OleStarted) ShowErrorAlert(kNeedsOle);
    SavePreferences();
    ShowStatusLine(!(PreferenceFlags & kPrefHideStatusLineHelp));
    return 0;
  }
  return 0;
}

// --- Document (702) -----------------------------------------------------------------------
constexpr int16_t kDocumentItems[] = {14, 17, 8, 9, 18, 19, 10, 11, 12, 13};
constexpr int16_t kNoFileTextsList = 25000, kNoFileTextItem = 14;
constexpr uint16_t kPrefsWindowsGraphicsOnly = 0x10;  // option bit 4
constexpr ErrorNumber kNoDocumentPrefsAccess = 3551;

// The document's references: a box, its pop-up and where the record keeps the key.
struct DocumentReference {
  // Ties a check box to the pop-up it enables, the gPageMenus slot of that pop-up, and the byte
  // offset in the preferences record where the key is held as a length byte and its characters.
  int16_t box, popup;
  int which;
  int offset;
};
constexpr DocumentReference kLayoutReference{18, 19, kLayoutPopup, kPrefsSecondRef};
constexpr DocumentReference kOpenScriptReference{10, 11, kOpenScriptPopup, kPrefsOpenScriptRef};
constexpr DocumentReference kCloseScriptReference{12, 13, kCloseScriptPopup, kPrefsCloseScriptRef};
constexpr int16_t kOpenScriptMenu = 10100, kCloseScriptMenu = 10101;
constexpr int kReferenceKeyBytes = 5;

// The file's layouts in layout order, the one the record names current (else the first).
MenuHandle LayoutPopupMenu(FileRecord* file, const uint8_t* reference, int16_t* current) {
  *current = 1;
  // The file's own layouts menu serves only for its count and stays untouched; the entries go into
  // a new menu that the caller owns. Entry n is the layout at position n, which is what lets
  // StoreReference turn a choice back into a key.
  MenuHandle layouts = PrepareLayoutsMenu(file);
  MenuHandle menu = ML_NewMenu(kLayoutsMenuId, reinterpret_cast<const unsigned char*>("\x01x"));
  if (menu == nullptr) return nullptr;
  const int16_t count = layouts ? CountMItems(layouts) : 0;
  for (int16_t position = 1; position <= count; ++position) {
    Str255 name;
    LayoutMenuText(file, nullptr, position, name);
    M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
    SetItem(menu, CountMItems(menu), name);
  }
  if (reference[0] > 0 && reference[0] <= kReferenceKeyBytes) {
    unsigned char key[16];
    std::memcpy(key, reference, size_t(reference[0]) + 1);
    const int32_t position = FindLayoutByName(key, file);
    // The lookup gets a copy because it may write to the key it is given. A position counts only
    // if the copy still equals the stored key, length byte included; otherwise a different layout
    // would be marked as the chosen one, and entry 1 is kept instead.
    const bool same = std::memcmp(key, reference, size_t(reference[0]) + 1) == 0;
    if (same && position >= 1 && position <= count) *current = int16_t(position);
  }
  return menu;
}

// The key behind a pop-up's chosen entry into the record; empty when the box is off or the
// entry names nothing.
void StoreReference(DialogPtr d, FileRecord* file, const DocumentReference& r, uint8_t* prefs) {
  uint8_t* field = prefs + r.offset;
  const bool popup = gPageMenus[r.which] != nullptr;
  if (!Is(d, r.box, kCheckBoxItem) || !popup) return;  // nothing shown, nothing changed
  unsigned char key[256] = {0};
  const int16_t chosen = GetPopupItemValue(r.popup);
  if (IsItemChecked(r.box) && chosen > 0) {
    if (r.which == kLayoutPopup) {
      int32_t position = chosen;
      LayoutNameByNumber(key, &position, file);
      // The position is passed by address and may come back changed. In that case the key belongs
      // to some other layout, so it is dropped rather than stored.
      if (position != chosen) key[0] = 0;
    } else if (!ScriptForMenuItem(file, file, chosen, key, true)) {
      key[0] = 0;
    }
  }
  // The whole six-byte field is cleared first so that a shorter key leaves no tail of the old one:
  // a key of three characters writes four bytes and the last two stay zero. A key of more than
  // five characters is not cut; the field is left empty.
  std::memset(field, 0, kReferenceKeyBytes + 1);
  if (key[0] <= kReferenceKeyBytes) std::memcpy(field, key, size_t(key[0]) + 1);
}

void ShowReference(DialogPtr d, FileRecord* file, const DocumentReference& r, const uint8_t* prefs,
                   bool editable) {
  const uint8_t* reference = prefs + r.offset;
  if (file == nullptr || !Is(d, r.box, kCheckBoxItem)) return;
  // A non-empty key is what "on" means for a reference; the record has no separate switch that
  // this code consults. The same test decides below whether the pop-up is enabled.
  SetCheck(d, r.box, reference[0] != 0);
  int16_t current = 1;
  MenuHandle menu = nullptr;
  if (r.which == kLayoutPopup) {
    menu = LayoutPopupMenu(file, reference, &current);
  } else {
    int16_t count = 0, marked = 0;
    menu = BuildScriptPopup(&count, &marked, reference, 0, 1, file);
    // Both script pop-ups come from the same builder, so each is given its own menu number here
    // before it is installed.
    if (menu) SetMenuID(menu, r.which == kOpenScriptPopup ? kOpenScriptMenu : kCloseScriptMenu);
    if (marked > 0) current = marked;
  }
  ShowPopup(d, r.popup, r.which, menu, current);
  if (gPageMenus[r.which]) EnableDItem(r.popup, editable && reference[0] != 0);
}

int32_t DocumentPage(DialogPtr d, int16_t item, int16_t message, int32_t context) {
  // Kept between calls: the record read when the page is shown is the one edited and stored on
  // Done, and editable decides then whether anything is written at all.
  static uint8_t prefs[kDocumentPrefsBytes];
  static bool editable = false;
  FileRecord* file = reinterpret_cast<FileRecord*>(intptr_t(context));
  if (message == kPanelShown) {
    Str255 title = {0};
    if (file != nullptr)
      GetCurrentFileTitle(title);
    else
      GetIndString(title, kNoFileTextsList, kNoFileTextItem);
    ParamTextRedraw(title, nullptr, nullptr, nullptr);
    // Only a password with full access may change what the file does when it opens.
    const bool privileged = file != nullptr && (file->privilegeFlags & kPrivFullAccess);
    // Editing needs an open file that is not read-only and a password with full access. The alert
    // at the end of this branch is only for the last condition; a read-only file just shows its
    // items disabled.
    editable = file != nullptr && !file->readOnly && privileged;
    std::memset(prefs, 0, sizeof prefs);
    if (file != nullptr) ReadDocumentPrefs(file, prefs);
    const uint16_t options = DocumentPrefsOptions(prefs);
    SetCheck(d, 14, options & kPrefsSmartQuotes);
    SetCheck(d, 17, !(options & kPrefsWindowsGraphicsOnly));
    SetCheck(d, 8, options & kPrefsTryDefaultPassword);
    // The default password is never shown in clear.
    if (Is(d, 9, kEditTextItem)) {
      LimitDialogItemText(d, 9, 31);
      SetIText(9, prefs + kPrefsDefaultPassword);
      SendDlgItemMessageA(static_cast<HWND>(d), 9, EM_SETPASSWORDCHAR, '*', 0);
    }
    // This pass sets every item alike, so the finer rules must come after it: the password edit
    // follows box 8, and ShowReference enables each pop-up only when its key is set.
    for (int16_t i : kDocumentItems)
      if (GetDialogItemKind(d, i) != kNoSuchItem) EnableDItem(i, editable);
    if (editable && Is(d, 9, kEditTextItem)) EnableDItem(9, Checked(d, 8, false));
    for (const DocumentReference& r : {kLayoutReference, kOpenScriptReference, kCloseScriptReference})
      ShowReference(d, file, r, prefs, editable);
    if (file != nullptr && !file->readOnly && !privileged) ShowErrorAlert(kNoDocumentPrefsAccess);
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  if (item == kDoneItem) {
    if (editable) {
      // Read before UpdateDocumentPrefs changes the record, so a box the template lacks keeps its
      // old setting.
      const uint16_t options = DocumentPrefsOptions(prefs);
      Str255 password = {0};
      if (Is(d, 9, kEditTextItem)) GetIText(9, password);
      else std::memcpy(password, prefs + kPrefsDefaultPassword, size_t(prefs[kPrefsDefaultPassword]) + 1);
      UpdateDocumentPrefs(prefs, Checked(d, 14, options & kPrefsSmartQuotes),
                          Checked(d, 8, options & kPrefsTryDefaultPassword), password);
      // The references go into the same buffer after the options, so the single StoreDocumentPrefs
      // call below writes everything together. The open file takes on the new options only if that
      // call succeeds.
      for (const DocumentReference& r : {kLayoutReference, kOpenScriptReference, kCloseScriptReference})
        StoreReference(d, file, r, prefs);
      if (StoreDocumentPrefs(file, prefs)) {
        // Typing in this file follows the new choice at once, not at the next activation.
        file->documentOptions = DocumentPrefsOptions(prefs);
        QTESmartQuotes(EditingTextRecord, (file->documentOptions & kPrefsSmartQuotes) != 0);
      }
      // Writing through a volatile pointer keeps the compiler from dropping the clearing of a
      // local buffer that is never read again.
      volatile uint8_t* wipe = password;
      for (size_t i = 0; i < sizeof password; ++i) wipe[i] = 0;
    }
    // Runs for a page that could not be edited too, because prefs is static and was filled from
    // the file when the page was shown.
    ForgetPrefsPassword(prefs);
    return 0;
  }
  if (item == 8 && Is(d, 9, kEditTextItem)) EnableDItem(9, Checked(d, 8, false));
  for (const DocumentReference& r : {kLayoutReference, kOpenScriptReference, kCloseScriptReference})
    if (item == r.box && gPageMenus[r.which]) EnableDItem(r.popup, Checked(d, r.box, false));
  return 0;
}

// --- Layout (703) -----------------------------------------------------------------------
int32_t LayoutPage(DialogPtr d, int16_t item, int16_t message, int32_t) {
  if (message == kPanelShown) {
    SavePreferencesCopy();
    SetCheck(d, 8, PreferenceFlags & kPrefLockTools);
    SetCheck(d, 9, PreferenceFlags & kPrefAddFieldsToLayout);
    // Both buttons must be there, here and on Done: with only one of them no group is made and the
    // stored bit is left as it was. Item 11 stands for rounded buttons, 12 for the bit being
    // clear.
    if (Is(d, 11, kRadioButtonItem) && Is(d, 12, kRadioButtonItem))
      AddRadioGroup(11, 12, (PreferenceFlags & kPrefRoundedButtons) ? 11 : 12, false);
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  if (item == kDoneItem) {
    SetBit(kPrefLockTools, Checked(d, 8, PreferenceFlags & kPrefLockTools));
    SetBit(kPrefAddFieldsToLayout, Checked(d, 9, PreferenceFlags & kPrefAddFieldsToLayout));
    if (Is(d, 11, kRadioButtonItem) && Is(d, 12, kRadioButtonItem))
      SetBit(kPrefRoundedButtons, GetCheckedRadio(11, 12, false) == 11);
    SavePreferences();
    return 0;
  }
  if (item == 11 || item == 12) CheckRadioInGroup(11, 12, item, false);
  return 0;
}

// --- Memory (704) -----------------------------------------------------------------------
constexpr int16_t kIntervalMenu = 10003, kIdleItem = 10, kEveryItem = 11, kIntervalItem = 14;

int32_t MemoryPage(DialogPtr d, int16_t item, int16_t message, int32_t) {
  const bool radios = Is(d, kIdleItem, kRadioButtonItem) && Is(d, kEveryItem, kRadioButtonItem);
  if (message == kPanelShown) {
    SavePreferencesCopy();
    Str255 cacheK;
    // The text shows the cache size the engine reports now, while item 17 edits the stored
    // CacheSizeK, so the two figures can differ.
    NumToString(HBGetCurCacheSize(), cacheK);
    ParamTextRedraw(cacheK, nullptr, nullptr, nullptr);
    if (radios) AddRadioGroup(kIdleItem, kEveryItem, SaveIntervalCode == 0 ? kIdleItem : kEveryItem, false);
    ShowPopup(d, kIntervalItem, kIntervalPopup, ML_GetMenu(kIntervalMenu), SaveIntervalItem(SaveIntervalCode));
    // The pop-up is filled even for idle saving, where code 0 shows entry 1, but it is enabled
    // only while the "every" button is chosen. This has to follow ShowPopup, which decides whether
    // the slot is filled.
    if (gPageMenus[kIntervalPopup]) EnableDItem(kIntervalItem, SaveIntervalCode != 0);
    if (Is(d, 17, kEditTextItem)) {
      LimitDialogItemText(d, 17, 4);
      SetEditItemLongRange(17, CacheSizeK, 0, 32767);
    }
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  if (item == kDoneItem) {
    if (radios) {
      const bool idle = GetCheckedRadio(kIdleItem, kEveryItem, false) == kIdleItem;
      const int16_t chosen = PopupValue(kIntervalItem, SaveIntervalItem(SaveIntervalCode));
      // Idle stores 0 whatever the pop-up shows; otherwise the entry is brought into 1 to 4. Going
      // from code 0 to "every" without touching the pop-up stores 1, every 10 minutes.
      SaveIntervalCode = idle ? 0 : SaveIntervalItem(chosen);
    }
    if (Is(d, 17, kEditTextItem)) CacheSizeK = int16_t(GetItemLong(17));
    // Comes after the new SaveIntervalCode is in place, so that the running flush interval follows
    // the choice made here.
    SetFlushInterval();
    SavePreferences();
    return 0;
  }
  if (radios && (item == kIdleItem || item == kEveryItem)) {
    CheckRadioInGroup(kIdleItem, kEveryItem, item, false);
    if (gPageMenus[kIntervalPopup]) EnableDItem(kIntervalItem, item == kEveryItem);
  }
  return 0;
}

// --- Modem (705) ------------------------------------------------------------------------
constexpr int16_t kPortMenu = 10006, kSpeedMenu = 10004, kPortItem = 11, kSpeedItem = 12;

// Refreshes items that already exist and creates no menus, so it serves both the first showing and
// the defaults button. The limit of 40 matches the 41-byte fields with their closing zero.
void ShowModem(DialogPtr d, const ModemSettings& s) {
  SetEditText(d, 8, s.setup, 40);
  SetEditText(d, 9, s.prefix, 40);
  SetEditText(d, 10, s.hangup, 40);
  if (gPageMenus[kPortPopup]) SetPopupItemValue(kPortItem, ModemPortItem(s.port));
  if (gPageMenus[kSpeedPopup]) SetPopupItemValue(kSpeedItem, ModemSpeedItem(s.speed));
}
int32_t ModemPage(DialogPtr d, int16_t item, int16_t message, int32_t) {
  static ModemSettings settings;
  if (message == kPanelShown) {
    LoadModemSettings(&settings);
    ShowPopup(d, kPortItem, kPortPopup, ML_GetMenu(kPortMenu), ModemPortItem(settings.port));
    ShowPopup(d, kSpeedItem, kSpeedPopup, ML_GetMenu(kSpeedMenu), ModemSpeedItem(settings.speed));
    ShowModem(d, settings);
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  if (item == kDoneItem) {
    EditText(d, 8, settings.setup, sizeof settings.setup);
    EditText(d, 9, settings.prefix, sizeof settings.prefix);
    EditText(d, 10, settings.hangup, sizeof settings.hangup);
    // A port outside the menu is replaced on Done: "COM7" shows as item 1 and is then saved as
    // "COM1", even if the user never touched the pop-up.
    if (gPageMenus[kPortPopup]) ModemPortOfItem(PopupValue(kPortItem, ModemPortItem(settings.port)), settings.port);
    // The speed is rounded up to a menu entry in the same way: a stored 7200 shows as item 8 and
    // is saved as 9600.
    if (gPageMenus[kSpeedPopup]) settings.speed = ModemSpeedOfItem(PopupValue(kSpeedItem, ModemSpeedItem(settings.speed)));
    SaveModemSettings(&settings);
    return 0;
  }
  if (item == 13 && Is(d, 13, kButtonItem)) {
    // Only the copy in memory and the page change; the defaults reach the INI file when Done
    // stores the page.
    DefaultModemSettings(&settings);
    ShowModem(d, settings);
  }
  return 0;
}

// --- Dialing (706) ----------------------------------------------------------------------
constexpr int16_t kLocationMenu = 10007, kLocationItem = 8, kLocations = 4;

// Items 9 to 12 hold the prefixes to remove, 13 to 16 their replacements and 17 the appended text,
// so prefix i = 2 is in item 11 and its replacement in item 15. TakeLocation uses the same
// numbering and must change with it.
void ShowLocation(DialogPtr d, const DialingLocation& location) {
  for (int i = 0; i < kDialingFields; ++i) {
    SetEditText(d, int16_t(9 + i), location.remove[i], kDialingFieldMax);
    SetEditText(d, int16_t(13 + i), location.insert[i], kDialingFieldMax);
  }
  SetEditText(d, 17, location.append, kDialingFieldMax);
}
void TakeLocation(DialogPtr d, DialingLocation* location) {
  const auto take = [d](int16_t field, Str255 out) {
    if (Is(d, field, kEditTextItem)) {
      GetIText(field, out);
      // The edit is read into a Str255, which could hold 255 characters; the cut restores the
      // limit of 50 that a DialingLocation promises. A missing edit leaves its field as loaded.
      if (out[0] > kDialingFieldMax) out[0] = kDialingFieldMax;
    }
  };
  for (int i = 0; i < kDialingFields; ++i) {
    take(int16_t(9 + i), location->remove[i]);
    take(int16_t(13 + i), location->insert[i]);
  }
  take(17, location->append);
}
int32_t DialingPage(DialogPtr d, int16_t item, int16_t message, int32_t) {
  static DialingLocation location;
  // The location that the fields on the page belong to. It may change only after those fields have
  // been written, or they would be stored under the wrong location.
  static int16_t number = 2;
  if (message == kPanelShown) {
    number = LoadDialingLocation(&location);
    ShowPopup(d, kLocationItem, kLocationPopup, ML_GetMenu(kLocationMenu), number);
    ShowLocation(d, location);
    return 0;
  }
  if (message != kPanelItemHit) return 0;
  if (item == kDoneItem) {
    TakeLocation(d, &location);
    WriteDialingLocation(number, &location);
    return 0;
  }
  if (item == kLocationItem && gPageMenus[kLocationPopup]) {
    const int16_t chosen = GetPopupItemValue(kLocationItem);
    // Choosing the current location again is ignored, so the typed text stays as it is and nothing
    // is written. A real change is stored at once, without waiting for Done.
    if (chosen < 1 || chosen > kLocations || chosen == number) return 0;
    // The fields belong to the location that was current; then the new one's are shown.
    TakeLocation(d, &location);
    WriteDialingLocation(number, &location);
    SetCurrentDialingLocation(chosen);
    number = chosen;
    // Cleared before reading so that no text of the previous location can linger in a field the
    // read does not fill.
    location = DialingLocation{};
    ReadDialingLocation(number, &location);
    ShowLocation(d, location);
  }
  return 0;
}

// A template without a procedure gives null. Its tab can still be offered, but the dialog loop
// then passes it no hits and nothing on it is saved.
TabPanelProc PageProcedure(int16_t pageTemplate) {
  switch (pageTemplate) {
    case kGeneralPage:
      return GeneralPage;
    case kDocumentPage:
      return DocumentPage;
    case kLayoutPage:
      return LayoutPage;
    case kMemoryPage:
      return MemoryPage;
    case kModemPage:
      return ModemPage;
    case kDialingPage:
      return DialingPage;
    default:
      return nullptr;
  }
}

}  // namespace

// Set by tests that drive the dialog: called once it is shown.
void (*PreferencesDialogShown)(DialogPtr dialog) = nullptr;

// Installs the panels, gives each its procedure, then routes hits to the current page until Done.
// The file is taken once at the start and handed to the pages as context, so they keep working on
// the same one throughout. If the dialog or its panels cannot be made, it returns without showing
// anything.
void PreferencesDialog() {
  FileRecord* file = CurrentFile;
  DialogPtr dialog = GetNewDialog(kPreferencesDialog, 0);
  if (dialog == nullptr) return;
  ParamText(nullptr, nullptr, nullptr, nullptr);
  TabPanelSet* panels = nullptr;
  if (!InstallTabPanels(kTabItem, &panels, kPanelSetId, 0)) {
    DisposeDialog(&dialog);
    return;
  }
  // The file pointer travels as a 32-bit value and DocumentPage casts it back, which depends on
  // pointers being 32 bits wide.
  const int32_t context = int32_t(reinterpret_cast<intptr_t>(file));
  TabPanelProc procs[32] = {};
  int16_t count = 0;
  // Template number 0 ends the list, and count is one past the last page found. At most 32 pages
  // are taken, the size of procs.
  for (int16_t i = 0; i < 32; ++i) {
    const int16_t page = TabPanelDialogId(panels, i);
    if (page == 0) break;
    procs[i] = PageProcedure(page);
    count = int16_t(i + 1);
  }
  // The current panel last: setting its procedure shows it.
  for (int16_t i = count - 1; i >= 0; --i) SetTabPanelProc(panels, i, context, procs[i]);
  ShowDialog(dialog);
  if (PreferencesDialogShown) PreferencesDialogShown(dialog);
  int16_t current = 0;
  for (;;) {
    int16_t item = 0;
    ModalDialog(dialog, &item);
    if (item == kTabItem) {
      // current moves only when SelectTabPanel succeeds; after a refusal, hits still go to the
      // page that was there before.
      const int16_t tab = GetCurrentTab(kTabItem);
      if (tab != current && SelectTabPanel(panels, tab, context)) {
        current = tab;
        // A hit noted while the old page's controls went away (an edit's notice as it loses
        // the focus) names an item number the new page may use for another item.
        ItemHit = 0;
      }
      continue;
    }
    // The page sees Done before the loop ends, which is what saves the last page. The bound and
    // null tests cover tabs without a procedure.
    if (current < count && procs[current]) procs[current](dialog, item, kPanelItemHit, context);
    if (item == kDoneItem) break;
  }
  // The panels go before the dialog that holds their controls, and the menus last.
  DisposeTabPanels(&panels);
  DisposeDialog(&dialog);
  for (int which = 0; which < int(sizeof gPageMenus / sizeof gPageMenus[0]); ++which) DisposePageMenu(which);
  if (file != nullptr && file->window != nullptr && file->window->window != nullptr)
    InvalidateRect(static_cast<HWND>(file->window->window), nullptr, FALSE);
}
