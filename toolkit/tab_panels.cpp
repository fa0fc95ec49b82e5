// Tab panels: pages of a dialog kept as templates of their own, whose controls are
// merged into the host dialog when their tab is chosen.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <new>
#include <vector>

#include "app_globals.h"
#include "dialog_fonts.h"
#include "dialog_records.h"
#include "tb_resources.h"
#include "tb_text.h"

// The first two fields come from the resource; proc and context stay empty until SetTabPanelProc
// fills them.
struct TabPanel {
  uint16_t value;
  uint16_t dialogId;
  TabPanelProc proc;
  int32_t context;
};

// Our own copy of the PANL resource: the resource image itself is read-only.
struct TabPanelSet {
  HWND dialog;
  // The id of the placeholder, which the tab control takes over.
  int16_t item;
  // Index from 0 into panels. In an empty set it stays 0, and the range checks refuse every index
  // before it is used.
  uint16_t current;
  // The dividing line between host and panel: RemovePanelItems destroys the controls whose id is
  // above it, so panel templates need higher ids than the host.
  uint16_t highestHostId;
  uint16_t titleList;
  std::vector<TabPanel> panels;
};

namespace {

constexpr size_t kHeaderSize = 8, kPanelSize = 8;

// Built from single bytes, so the address needs no alignment: 0x34 0x12 gives 0x1234.
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Creates the panel template as a temporary dialog, moves its controls into the host, destroys the
// empty panel and then prepares each control by its kind. If the template cannot be created, the
// host stays unchanged.
void MergePanelItems(HWND dialog, int16_t panelDialogId) {
  HWND panel = CreateDialogParamA(static_cast<HINSTANCE>(ResourceInstance),
                                  MAKEINTRESOURCEA(panelDialogId), dialog, nullptr, 0);
  if (!panel) return;
  // Collected first, because SetParent takes a control out of the sibling chain this loop walks.
  std::vector<HWND> controls;
  for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
  // Each control goes behind the previous one, starting after the host's last child, so the
  // template's order is kept and also serves as the Tab key order.
  HWND after = GetWindow(GetWindow(dialog, GW_CHILD), GW_HWNDLAST);
  int highest = 0;
  for (HWND c : controls) {
    ParseItemKind(c, dialog);
    ShowWindow(c, SW_HIDE);
    SetParent(c, dialog);  // panel templates are laid out in the host's coordinates
    SetWindowPos(c, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = c;
    if (GetDlgCtrlID(c) > highest) highest = GetDlgCtrlID(c);
  }
  // Only after the move: destroying the panel would destroy any children it still had.
  DestroyWindow(panel);
  // Some of the calls below take an item id but no dialog, so the host is made current for them,
  // and the previous dialog is put back at the end.
  DialogPtr previous = SetCurrentDialog(dialog);
  for (HWND c : controls) {
    ShowWindow(c, SW_SHOWNA);
    // Several texts may share one id (-1): only the control its id finds is prepared.
    int id = GetDlgCtrlID(c);
    if (GetDlgItem(dialog, id) != c) continue;
    switch (ItemKind(c) & 0x7F) {
      case kStaticTextItem: {
        // The text may come back as a new window. The style is set if it did, or if its kind has
        // no bits above 0x7F; a kept control with such bits is passed over.
        HWND made = RecreateAsStaticText(c);
        if (made != c || ItemKind(made) == kStaticTextItem)
          SetStaticTextStyle(int16_t(id), DialogTextStyle.font, DialogTextStyle.size,
                             DialogTextStyle.face, &DialogTextStyle.color, 0);
        break;
      }
      case kCheckBoxItem:
        MakeCheckBoxOrRadioItem(int16_t(id), 1);
        break;
      case kRadioButtonItem:
        MakeCheckBoxOrRadioItem(int16_t(id), 2);
        break;
      case kButtonItem:
        RecreateAsButton(c);
        break;
      case kEditTextItem:
        if (DialogItemRecord* r = GetEditRecord(dialog, int16_t(id), true)) RecreateEditItem(dialog, r);
        break;
      case kUserItem:
        PrepareGroupBox(c);
        break;
    }
  }
  RefreshDialogTexts(dialog);
  SetCurrentDialog(previous);
}

// Takes out the controls with ids above aboveId along with their item records, and empties the
// dialog's list of radio groups.
void RemovePanelItems(HWND dialog, int16_t aboveId) {
  DisposeItemRecords(dialog, aboveId);
  if (DialogRecord* d = FindDialogRecord(dialog)) {
    for (RadioGroup* g = d->radioGroups; g;) {
      // Read before the group is freed.
      RadioGroup* next = g->next;
      ::operator delete(g);
      g = next;
    }
    d->radioGroups = nullptr;
  }
  // Gathered first, since destroying a window during the walk would break the sibling chain.
  std::vector<HWND> doomed;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgCtrlID(c) > aboveId) doomed.push_back(c);
  for (HWND c : doomed) {
    // Windows expects a property to be removed before its window is destroyed.
    RemovePropA(c, MAKEINTATOM(ItemTypeAtom));
    ForgetStaticSource(c);
    if (!IsWindowVisible(c)) ShowWindow(c, SW_SHOWNA);
    DestroyWindow(c);
  }
  RestoreDialogParams(dialog);
}

}  // namespace

// Reads the PANL resource and replaces the placeholder item with a tab control. No panel is merged
// yet: that happens when SetTabPanelProc is called for the current index or SelectTabPanel for any
// valid one. The caller's pointer is set only on success and is null otherwise.
bool InstallTabPanels(int16_t item, TabPanelSet** panelSet, int16_t resourceId,
                      int16_t initialPanel) {
  *panelSet = nullptr;
  HWND dialog = CurrentDialog;
  HWND placeholder = dialog ? GetDlgItem(dialog, item) : nullptr;
  if (!placeholder) return false;
  HMODULE library = static_cast<HMODULE>(ResourceInstance);
  HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(resourceId), "PANL");
  HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
  const auto* bytes = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
  const size_t size = found ? SizeofResource(library, found) : 0;
  if (!bytes || size < kHeaderSize) return false;
  auto* set = new (std::nothrow) TabPanelSet{};
  if (!set) {
    MarkDialogSetUpFailed(dialog);
    return false;
  }
  // The count is bounded by what the resource holds.
  size_t count = Le16(bytes + 4);
  // A resource of 32 bytes has room for (32 - 8) / 8 = 3 panels, even if its header says 5.
  if (count > (size - kHeaderSize) / kPanelSize) count = (size - kHeaderSize) / kPanelSize;
  set->titleList = Le16(bytes + 6);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes + kHeaderSize + i * kPanelSize;
    set->panels.push_back({Le16(p), Le16(p + 2), nullptr, 0});
  }
  set->dialog = dialog;
  set->item = item;
  // An initial panel out of range falls back to the first.
  set->current = uint16_t(initialPanel >= 0 && size_t(initialPanel) < count ? initialPanel : 0);
  // Measured before any panel is merged, so it covers the host's own controls only.
  int highest = 0;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetDlgCtrlID(c) > highest) highest = GetDlgCtrlID(c);
  set->highestHostId = uint16_t(highest);

  RECT r;
  GetDItemRect(dialog, item, &r);
  HWND tabs =
      CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, r.left, r.top,
                      r.right - r.left, r.bottom - r.top, dialog,
                      reinterpret_cast<HMENU>(intptr_t(item)), GetModuleHandleA(nullptr), nullptr);
  // The placeholder is still in place here, so a failure leaves the dialog as it was.
  if (!tabs) {
    delete set;
    return false;
  }
  // Put directly behind the placeholder before that is destroyed, so the tabs inherit its place in
  // the order.
  SetWindowPos(tabs, placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  DestroyWindow(placeholder);
  SendMessageA(tabs, TCM_SETPADDING, 0, MAKELPARAM(8, 4));
  SendMessageA(tabs, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
  for (size_t j = 0; j < count; ++j) {
    Str255 title;
    // String lists count from 1, tabs from 0.
    GetIndString(title, int16_t(set->titleList), int16_t(j + 1));
    MapText(title + 1, title[0], 0);
    // Room for the 255 characters of a Str255 and the closing zero.
    char text[256];
    std::memcpy(text, title + 1, title[0]);
    text[title[0]] = 0;
    TCITEMA tab{};
    tab.mask = TCIF_TEXT | TCIF_IMAGE;
    tab.pszText = text;
    tab.iImage = -1;
    SendMessageA(tabs, TCM_INSERTITEMA, WPARAM(j), LPARAM(&tab));
  }
  // This message sends no selection notice, so it does not lead to a panel change.
  SendMessageA(tabs, TCM_SETCURSEL, set->current, 0);
  SaveDialogParams(dialog);
  *panelSet = set;
  return true;
}

// For the current index this also rebuilds the panel and reports it as shown, even if it was
// already there; for others it only stores the values.
void SetTabPanelProc(TabPanelSet* set, int16_t index, int32_t context, TabPanelProc proc) {
  if (!set || index < 0 || size_t(index) >= set->panels.size()) return;
  set->panels[size_t(index)].proc = proc;
  set->panels[size_t(index)].context = context;
  if (index == set->current) {
    RemovePanelItems(set->dialog, int16_t(set->highestHostId));
    MergePanelItems(set->dialog, int16_t(set->panels[size_t(index)].dialogId));
    if (proc) proc(set->dialog, 0, kPanelShown, context);
  }
}

int16_t TabPanelDialogId(const TabPanelSet* set, int16_t index) {
  if (!set || index < 0 || size_t(index) >= set->panels.size()) return 0;
  return int16_t(set->panels[size_t(index)].dialogId);
}

// Also 0 without a current dialog or such an item, which looks the same as the first tab.
int16_t GetCurrentTab(int16_t item) {
  HWND tabs = CurrentDialog ? GetDlgItem(CurrentDialog, item) : nullptr;
  return tabs ? int16_t(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) : 0;
}

// Asks the panel being left first; a nonzero answer refuses the change. Choosing the current index
// again skips that question and rebuilds the panel. Both procedures get the context passed here,
// not the stored one.
bool SelectTabPanel(TabPanelSet* set, int16_t index, int32_t context) {
  if (!set || index < 0 || size_t(index) >= set->panels.size()) return false;
  if (index != set->current) {
    TabPanelProc leaving = set->panels[set->current].proc;
    if (leaving && leaving(set->dialog, 1, kPanelItemHit, context) != 0) {
      // The panel keeps the focus of the tabs too.
      if (HWND tabs = GetDlgItem(set->dialog, set->item))
        SendMessageA(tabs, TCM_SETCURSEL, set->current, 0);
      return false;
    }
  }
  // Set before the new panel's procedure runs, so that a call made from it finds the new index.
  set->current = uint16_t(index);
  if (HWND tabs = GetDlgItem(set->dialog, set->item)) SendMessageA(tabs, TCM_SETCURSEL, index, 0);
  RemovePanelItems(set->dialog, int16_t(set->highestHostId));
  MergePanelItems(set->dialog, int16_t(set->panels[size_t(index)].dialogId));
  if (TabPanelProc shown = set->panels[size_t(index)].proc)
    shown(set->dialog, 0, kPanelShown, context);
  return true;
}

void DisposeTabPanels(TabPanelSet** set) {
  // Frees the set only; the tab control and merged controls stay with the dialog. A null set is
  // accepted.
  delete *set;
  *set = nullptr;
}
