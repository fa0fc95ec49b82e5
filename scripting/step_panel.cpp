// The step palette and the option panel of one step.
#include "step_panel.h"

#include <cstring>

#include "file_record.h"
#include "file_references.h"
#include "layouts_menu.h"
#include "relationship_dialogs.h"
#include "script_catalog.h"
#include "script_index.h"
#include "step_option_dialogs.h"
#include "step_table.h"
#include "string_list_menus.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

// Builds the palette of steps and keeps the option controls of the selected step in line with its
// record. InitStepPanel fills the table of offered options first, since StepFlags reads it for the
// rows, the controls and the clicks alike. UpdateStepOptionControls hides the controls and shows
// those the flags allow; StepOptionItemHit turns a click into bits and parameter bytes, opening
// further dialogs where needed. Both rely on the item positions of the menus made in
// InitStepPanel, so building and reading a menu must change together. DisposeStepPanel gives the
// menus up.
constexpr int16_t kTexts = kScriptTextsList;  // STR_ 16
constexpr int16_t kWordsList = 11, kOriginalLayoutItem = 2;
constexpr int16_t kScrollList = 30, kZoomList = 31, kGoToList = 33;
constexpr int16_t kScriptPopupId = 10100, kShowHideId = 10001, kWindowId = 10101,
                  kScrollId = 10002, kViewId = 10011, kZoomId = 10015, kGoToId = 10013,
                  kCurrentScriptId = 10014;
constexpr uint32_t Bit(int n) { return 1u << n; }

// The palette's callback has no panel of its own: the panel whose palette draws.
const StepPanel* gDrawingPanel = nullptr;

bool IsCode(int16_t code) { return code >= kFirstStepCode && code <= kLastStepCode; }

void Text(Str255 text, int16_t list, int16_t item) { GetIndString(text, list, item); }

void SetTitle(int16_t item, int16_t list, int16_t index) {
  Str255 text;
  Text(text, list, index);
  SetIText(item, text);
}

void ShowBox(DialogPtr dialog, int16_t item, int16_t textItem, bool checked) {
  SetTitle(item, kTexts, textItem);
  SetItemChecked(item, checked);
  ShowDItem(dialog, item);
}

// The pointer lasts only until the handle's block moves, so it is fetched again after calls that
// may move memory.
ScriptStep* Step(Handle h) { return reinterpret_cast<ScriptStep*>(*h); }

// Moves the first area behind an empty field reference (bit 0 set), or back.
void ParamsBehindField(ScriptStep* s) {
  // A field reference and a parameter cannot share the first area, so the parameter moves to the
  // second, cut to its size: {1, 3} in the first area ends up in the second, and the first is
  // empty. From then on bit 0 tells that the parameter is found there.
  std::memset(s->secondArea, 0, sizeof s->secondArea);
  const uint8_t n = s->firstArea[0] > kSecondAreaMax ? kSecondAreaMax : s->firstArea[0];
  s->secondArea[0] = n;
  std::memcpy(s->secondArea + 1, s->firstArea + 1, n);
  std::memset(s->firstArea, 0, sizeof s->firstArea);
  s->options |= kStepTargetField;
}
void ParamsBack(ScriptStep* s) {
  // The inverse move; the field reference in the first area is lost.
  std::memset(s->firstArea, 0, sizeof s->firstArea);
  std::memcpy(s->firstArea, s->secondArea, size_t(s->secondArea[0]) + 1);
  std::memset(s->secondArea, 0, sizeof s->secondArea);
  s->options &= ~kStepTargetField;
}

void SetParamsByte(ScriptStep* s, uint8_t v) {
  unsigned char* p = StepParams(s);
  p[0] = 1;
  p[1] = v;
}

// Writes a parameter text, cut to the area that holds it.
void SetParams(ScriptStep* s, const unsigned char* text) {
  unsigned char* p = StepParams(s);
  const uint8_t room = p == s->firstArea ? kFirstAreaMax : kSecondAreaMax;
  const uint8_t n = text[0] > room ? room : text[0];
  // The whole area is cleared, length byte included, so a shorter text leaves no tail of the old
  // one.
  std::memset(p, 0, size_t(room) + 1);
  p[0] = n;
  std::memcpy(p + 1, text + 1, n);
}

bool SameText(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The chosen file stored as the step's reference (the one it named before let go). The key
// is made in room of its own: the step's area holds 5 bytes, and a longer key is refused.
void KeepChosenFile(ScriptStep* s, FileRecord* file) {
  if (file == nullptr) return;
  unsigned char key[8] = {};
  std::memcpy(key, s->secondArea, size_t(s->secondArea[0]) + 1);
  if (!StoreFileReference(file, s->file, key)) return;
  if (key[0] > kSecondAreaMax) {
    // The new reference is let go again, because with no key in the step nothing would point to
    // it.
    ReleaseFileReference(file, key);
    std::memset(s->secondArea, 0, sizeof s->secondArea);
    s->options &= ~kStepStoredFile;
    return;
  }
  std::memset(s->secondArea, 0, sizeof s->secondArea);
  std::memcpy(s->secondArea, key, size_t(key[0]) + 1);
}

void InstallMenu(int16_t item, int16_t current, MenuHandle menu) {
  InstallPopupMenuItem(item, 0, current, menu, 0, false, true);
  ShowDItem(CurrentDialog, item);
  // A pop-up made again while hidden comes back disabled.
  EnableDItem(item, true);
}

}  // namespace

uint32_t StepFlags(int16_t code, const StepPanel* panel) {
  if (!IsCode(code) || panel == nullptr) return 0;
  uint32_t f = panel->offered[code];
  if (panel->context == kButtonContext) {
    // A button's step is not offered bits 3, 9, 13, 14 and 16 (0x16208). Bit 6 stays for code 74
    // alone, and bit 5 is withheld from the four codes below.
    f &= ~0x16208u;
    if (code != 74) f &= ~Bit(6);
    if (code == 22 || code == 41 || code == 55 || code == 91) f &= ~Bit(5);
  }
  return f;
}

int16_t PaletteRowCode(const StepPanel* panel, int32_t row) {
  if (panel == nullptr || row < 0 || row >= panel->rowCount) return 0;
  return panel->rowCode[row];
}

int32_t PaletteRowOfCode(const StepPanel* panel, int16_t code) {
  if (panel == nullptr) return -1;
  // Code 0 marks both the heading rows and Do Nothing. It is looked up only for buttons, where Do
  // Nothing is row 0 and found first.
  for (int32_t r = 0; r < panel->rowCount; ++r)
    if (panel->rowCode[r] == code && (code != 0 || panel->context == kButtonContext)) return r;
  return -1;
}

int16_t PaletteRowIndent(int32_t row) {
  const StepPanel* p = gDrawingPanel;
  if (p == nullptr || row < 0 || row >= p->rowCount) return 0;
  return p->rowCode[row] == 0 ? 0 : 1;
}

void InitStepPanel(StepPanel* panel, uint8_t context, int16_t currentCode, ListHandle steps,
                   ListHandle palette, DialogPtr dialog, FileRecord* file) {
  // Wipes the panel without freeing anything, so one still in use must go through DisposeStepPanel
  // first.
  std::memset(panel, 0, sizeof *panel);
  panel->file = file;
  panel->dialog = dialog;
  panel->context = context;
  panel->palette = palette;
  // A button has no list of steps, so the palette also plays that part and receives the
  // double-click item.
  panel->steps = context == kButtonContext ? palette : steps;
  panel->doubleClickItem = kSpecifyItem;
  for (int16_t c = kFirstStepCode; c <= kLastStepCode; ++c) {
    StepTableEntry entry;
    GetStepTableEntry(&entry, c);
    panel->offered[c] = entry.offered;
  }
  // 1. The table of rows and their names.
  int16_t count = 0;
  uint8_t codes[kStepPaletteRows] = {};
  Handle names = ML_GetNamedTypeResource(nullptr, "STR_", kStepTableId);
  if (names != nullptr) {
    if (GetHandleSize(names) >= 2) {
      const uint8_t* p = reinterpret_cast<uint8_t*>(*names);
      // The resource starts with its string count, low byte first: 5A 00 is 90. nameCount keeps
      // that count even when the rows are cut to kStepPaletteRows below.
      count = int16_t(p[0] | p[1] << 8);
    }
    ML_ReleaseResource(names);
  }
  panel->nameCount = count;
  Handle rows = ML_GetNamedTypeResource(nullptr, "VRBX", kStepTableId);
  if (rows != nullptr) {
    const Size size = GetHandleSize(rows);
    // codes starts out as zeros, so rows beyond a short resource become headings, and a longer
    // resource is cut to the table.
    std::memcpy(codes, *rows, size_t(size < kStepPaletteRows ? size : kStepPaletteRows));
    ML_ReleaseResource(rows);
  }
  if (count > kStepPaletteRows) count = kStepPaletteRows;
  // 2. The rows, bottom up; the steps this platform lacks are left out.
  int16_t made = 0;
  int16_t remembered = -1;
  const int16_t top = context == kButtonContext ? 1 : 0;
  int16_t order[kStepPaletteRows + 1] = {};
  for (int16_t r = 0; r < count; ++r) {
    const int16_t code = codes[r];
    if (code != 0 && (StepFlags(code, panel) & Bit(30))) continue;
    // order maps a shown row to its resource row. With resource row 2 left out it holds 0, 1, 3
    // and so on, which keeps each name with its own code.
    order[made++] = r;
  }
  panel->rowCount = int16_t(made + top);
  ListAddRows(palette, 0, panel->rowCount);
  if (top) {
    panel->rowCode[0] = 0;
    Str255 text;
    Text(text, kTexts, 50);  // "Do Nothing"
    ListSetRowText(palette, 0, text);
    if (currentCode == 0) remembered = 0;
  }
  for (int16_t i = int16_t(made - 1); i >= 0; --i) {
    const int16_t r = order[i];
    const int16_t row = int16_t(i + top);
    const int16_t code = codes[r];
    panel->rowCode[row] = code;
    Str255 text;
    Text(text, kStepTableId, int16_t(r + 1));
    if (code == 0) {
      ListSetRowFlag(palette, row, kRowFlagDisabled, 1);
      ListSetRowFlag(palette, row, kRowFlagStyled, 1);
    } else if (context == kButtonContext) {
      if (code == 62) Text(text, kTexts, 45);  // "Resume Script"
      if (StepFlags(code, panel) & Bit(31)) ListSetRowFlag(palette, row, kRowFlagHeader, 1);
    }
    ListSetRowText(palette, row, text);
    if (code != 0 && code == currentCode) remembered = row;
  }
  // 4. The current step's row.
  if (remembered >= 0) {
    ListSelectRow(palette, remembered, true);
    ListAutoScroll(palette);
  }
  gDrawingPanel = panel;
  if (palette) ListPtr(palette)->horizontalOffset = PaletteRowIndent;
  // 5. The layouts menu, extended; the pop-ups.
  panel->layouts = file ? PrepareLayoutsMenu(file) : nullptr;
  if (panel->layouts) {
    // Counted before the extra items go on, so layoutCount marks the border. With 7 layouts the
    // separator is item 8, the field choice 9 and, for scripts, the original layout 10; the code
    // below relies on n + 2 and n + 3.
    panel->layoutCount = CountMItems(panel->layouts);
    const unsigned char separator[] = {1, '-'};
    M_AppendMenu(panel->layouts, separator);
    AppendIndStringItem(panel->layouts, kTexts, 27);  // "layout number from field..."
    if (context == kScriptContext) AppendIndStringItem(panel->layouts, kWordsList, kOriginalLayoutItem);
  }
  int16_t scripts = 0, marked = 0;
  MenuHandle popup = BuildScriptPopup(&scripts, &marked, nullptr, 1, 0, file);
  if (popup) {
    SetMenuID(popup, kScriptPopupId);
    // A file without scripts shows the one disabled item; it counts as no script.
    panel->scriptCount = ItemEnabled(popup, 1) ? scripts : 0;
    if (context == kScriptContext) {
      const unsigned char separator[] = {1, '-'};
      M_AppendMenu(popup, separator);
      AppendIndStringItem(popup, kTexts, 18);  // "External Script..."
    }
  }
  panel->menus[kScriptPopup] = popup;
  MenuHandle showHide = ML_GetMenu(kShowHideId);
  if (showHide == nullptr) showHide = NewTextMenu(kShowHideId, kTexts, 14, 15);
  AppendIndStringItem(showHide, kTexts, 16);
  panel->menus[kShowHideMenu] = showHide;
  MenuHandle window = NewTextMenu(kWindowId, kTexts, 32, 33);
  // The four items stand in the order of DecodeTwoBitChoice: both bits, the first, the second,
  // neither.
  AppendIndStringItem(window, kTexts, 49);
  AppendIndStringItem(window, kTexts, 34);
  panel->menus[kWindowMenu] = window;
  panel->menus[kScrollMenu] = NewTextMenu(kScrollId, kScrollList, 1, 5);
  MenuHandle view = ML_GetMenu(kViewId);
  if (view == nullptr) {
    view = NewTextMenu(kViewId, kTexts, 28, 29);
    AppendIndStringItem(view, kTexts, 16);
  }
  panel->menus[kViewMenu] = view;
  panel->menus[kZoomMenu] = NewTextMenu(kZoomId, kZoomList, 1, 10);
  // Item 6, which opens the field dialog when chosen, is there for scripts only.
  panel->menus[kGoToMenu] =
      NewTextMenu(kGoToId, kGoToList, 1, int16_t(context == kScriptContext ? 6 : 5));
  panel->menus[kCurrentScriptMenu] = ML_GetMenu(kCurrentScriptId);
  if (file) {
    const unsigned char none[] = {0};
    CreateRelationshipPopup(none, 0, &panel->relationships, dialog, kTargetPopupItem, file);
  }
}

void DisposeStepPanel(StepPanel* panel) {
  if (panel == nullptr) return;
  if (panel->layouts) {
    // The layouts menu is not disposed, only stripped of the 3 or 2 items InitStepPanel appended.
    // The count test stops the loop before it can delete a real layout.
    const int16_t appended = panel->context == kScriptContext ? 3 : 2;
    for (int16_t i = 0; i < appended && CountMItems(panel->layouts) > panel->layoutCount; ++i)
      DelMenuItem(panel->layouts, CountMItems(panel->layouts));
    panel->layouts = nullptr;
  }
  for (MenuHandle& m : panel->menus) {
    if (m) M_DisposeMenu(m);
    m = nullptr;
  }
  if (panel->relationships) DisposeRelationshipPopup(&panel->relationships);
  // The callback is unhooked, so a palette drawn later does not call back for a panel that is
  // gone.
  if (panel->palette) ListPtr(panel->palette)->horizontalOffset = nullptr;
  if (gDrawingPanel == panel) gDrawingPanel = nullptr;
}

int16_t DecodeTwoBitChoice(uint32_t options, uint32_t a, uint32_t b, int16_t code) {
  const bool hasA = options & a, hasB = options & b;
  // Items of the pop-up: both bits 1, a alone 2, b alone 3, neither 4. Code 30 has only three
  // items, so there b alone shows as 2 and neither as 3.
  if (hasA && hasB) return 1;
  if (hasA) return 2;
  if (hasB) return code == 30 ? 2 : 3;
  return code == 30 ? 3 : 4;
}

uint32_t EncodeTwoBitChoice(uint32_t options, uint32_t a, uint32_t b, int16_t code, int16_t item) {
  // Both bits are cleared first, so a new choice does not add to the old one. For code 30, item 3
  // means neither and falls through to the last line.
  options &= ~(a | b);
  if (item == 1) return options | a | b;
  if (item == 2) return options | a;
  if (item == 3 && code != 30) return options | b;
  return options;
}

void UpdateStepOptionControls(Handle step, StepPanel* panel) {
  if (step == nullptr || panel == nullptr) return;
  DialogPtr d = panel->dialog;
  const ScriptStep s = *Step(step);
  const int16_t code = s.code;
  // f is narrowed further down, and a bit dropped from it keeps its box hidden.
  uint32_t f = StepFlags(code, panel);
  const uint32_t r = s.options;
  panel->doubleClickItem = kSpecifyItem;
  static const int16_t kOptionItems[] = {kOptionBoxItem, kOptionBoxButton, kSecondOptionItem,
                                         kTargetLabelItem, kTargetPopupItem, kFirstOptionItem,
                                         kOnItem, kOffItem, kLinkItem, kSpecifyItem};
  for (int16_t item : kOptionItems) HideDItem(d, item);
  // 1. Context.
  if (panel->context == kScriptContext) {
    if (f & Bit(30)) {
      f = 0;
      ShowDItem(d, kNotHereItem);
    } else {
      HideDItem(d, kNotHereItem);
    }
  } else if (f & Bit(4)) {
    InstallMenu(kPausedPopupItem, DecodeTwoBitChoice(r, Bit(27), Bit(28), code),
                panel->menus[kCurrentScriptMenu]);
    ShowDItem(d, kPausedLabelItem);
  } else {
    HideDItem(d, kPausedLabelItem);
    HideDItem(d, kPausedPopupItem);
  }
  // 2. The target pop-up.
  bool target = true;
  if (f & Bit(4)) {
    int16_t current = 1;
    if (r & kStepStoredFile) {
      // The external script item stands behind the scripts and a separator: with 4 scripts it is
      // item 6. Without scripts one disabled item takes their place, which gives 3.
      current = int16_t((panel->scriptCount > 0 ? panel->scriptCount : 1) + 2);
    } else if (panel->scriptCount > 0) {
      current = 1;
      int16_t count = 0, marked = 0;
      // This second menu serves only to find which item matches the step's script; the one shown
      // is the panel's own.
      MenuHandle probe = BuildScriptPopup(&count, &marked, s.firstArea, 1, 1, panel->file);
      if (probe) {
        if (marked > 0) current = marked;
        M_DisposeMenu(probe);
      }
    }
    InstallMenu(kTargetPopupItem, current, panel->menus[kScriptPopup]);
  } else if ((f & Bit(2)) && panel->layouts) {
    const int16_t n = panel->layoutCount;
    const unsigned char* name = StepParams(&s);
    int16_t current = 0;
    if (r & kStepTargetField) {
      current = int16_t(n + 2);
    } else if (name[0] == 0) {
      current = panel->context == kScriptContext ? int16_t(n + 3) : 0;
    } else {
      for (int16_t i = 1; i <= n; ++i) {
        Str255 item;
        GetItem(panel->layouts, i, item);
        if (SameText(item, name)) current = i;
      }
    }
    InstallMenu(kTargetPopupItem, current, panel->layouts);
  } else if (f & Bit(7)) {
    MenuHandle menu = code == 31   ? panel->menus[kWindowMenu]
                      : code == 30 ? panel->menus[kViewMenu]
                                   : panel->menus[kShowHideMenu];
    int16_t current = DecodeTwoBitChoice(r, Bit(7), Bit(10), code);
    const int16_t items = CountMItems(menu);
    // A Show/Hide menu of three items cuts the 4 that stands for neither bit to 3.
    if (current > items) current = items;
    InstallMenu(kTargetPopupItem, current, menu);
  } else if (f & kStepScroll) {
    const unsigned char* p = StepParams(&s);
    const int16_t v = p[0] >= 1 && p[1] >= 1 && p[1] <= 5 ? p[1] : 1;
    InstallMenu(kTargetPopupItem, v, panel->menus[kScrollMenu]);
  } else if (f & kStepZoom) {
    const unsigned char* p = StepParams(&s);
    // An empty or out-of-range byte shows item 4 here; the scroll and go-to menus fall back to 1.
    const int16_t v = p[0] >= 1 && p[1] >= 1 && p[1] <= 10 ? p[1] : 4;
    InstallMenu(kTargetPopupItem, v, panel->menus[kZoomMenu]);
  } else if ((f & kStepSelector) && code != 26) {
    const unsigned char* p = StepParams(&s);
    const int16_t v = p[0] >= 1 && p[1] >= 1 && p[1] <= 6 ? p[1] : 1;
    InstallMenu(kTargetPopupItem, v, panel->menus[kGoToMenu]);
    // The choice decides the boxes: kStepNoDialog survives for item 5 alone, bit 13 for items 3
    // and 4. The field and selector bits go as well, since the pop-up itself opens the field and
    // number dialogs and section 7 would otherwise show a box for them.
    if (v != 5) f &= ~kStepNoDialog;
    if (v != 3 && v != 4) f &= ~Bit(13);
    f &= ~(kStepTargetField | kStepSelector);
  } else if ((f & kStepRelationship) && panel->file) {
    if (panel->relationships) DisposeRelationshipPopup(&panel->relationships);
    CreateRelationshipPopup(StepParams(&s), 0, &panel->relationships, d, kTargetPopupItem,
                            panel->file);
    ShowDItem(d, kTargetPopupItem);
  } else {
    target = false;
  }
  if (target) ShowDItem(d, kTargetLabelItem);
  // 3. Specify.
  if ((f & kStepHasData) && !(f & Bit(19))) {
    // With bit 19 offered too, the data block is reached through the box and button of section 7
    // instead.
    SetTitle(kSpecifyItem, kTexts, 31);
    ShowDItem(d, kSpecifyItem);
  }
  // 4. Link if available.
  if (f & Bit(20)) ShowBox(d, kLinkItem, 44, r & Bit(20));
  // 5. Item 10.
  if (f & kStepRestoreSetup) {
    int16_t text = 36;
    switch (code) {
      case 39: text = 3; break;
      case 35: text = 4; break;
      case 36: text = 5; break;
      case 42: text = 2; break;
      case 22: case 28: text = 6; break;
      case 74: text = 1; break;
      case 80: text = 58; break;
      case 33: text = 35; break;
      default: break;
    }
    ShowBox(d, kFirstOptionItem, text, r & kStepRestoreSetup);
  } else if (f & Bit(12)) {
    ShowBox(d, kFirstOptionItem, code == 17 ? 25 : 24, r & Bit(12));
  }
  // 6. Item 7.
  if (f & kStepNoDialog) {
    ShowBox(d, kSecondOptionItem, code == 22 || code == 41 || code == 55 ? 23 : 9,
            r & kStepNoDialog);
  } else if (f & Bit(13)) {
    ShowBox(d, kSecondOptionItem, 26, r & Bit(13));
  } else if (f & Bit(8)) {
    ShowBox(d, kSecondOptionItem, 7, r & Bit(8));
  } else if (f & kStepSubScripts) {
    ShowBox(d, kSecondOptionItem, 8, r & kStepSubScripts);
  } else if (f & Bit(24)) {
    ShowBox(d, kSecondOptionItem, 55, r & Bit(24));
  }
  // 7. Items 5 and 6.
  if (!(f & Bit(13))) {
    int16_t text = 0;
    uint32_t bit = 0;
    // 0x4018 covers bits 3, 4 and 14: the file box appears only when the step offers a file but
    // neither a script target nor a data block.
    if ((f & 0x4018u) == 0x8u) {
      text = 20;
      bit = kStepStoredFile;
    } else if (f & kStepTargetField) {
      text = 19;
      bit = kStepTargetField;
    } else if (f & kStepSelector) {
      text = 21;
      bit = kStepSelector;
    } else if ((f & kStepHasData) && (f & Bit(19))) {
      text = 57;
      bit = Bit(19);
    }
    if (text) {
      const unsigned char empty[] = {0};
      SetIText(kOptionBoxItem, empty);
      SetItemChecked(kOptionBoxItem, r & bit);
      ShowDItem(d, kOptionBoxItem);
      SetTitle(kOptionBoxButton, kTexts, text);
      ShowDItem(d, kOptionBoxButton);
      panel->doubleClickItem = kOptionBoxButton;
    }
  }
  // 8. On and Off.
  if (f & Bit(17)) {
    ShowDItem(d, kOnItem);
    ShowDItem(d, kOffItem);
    CheckRadioInGroup(kOnItem, kOffItem, (r & Bit(19)) ? kOnItem : kOffItem, false);
  }
  if (panel->steps) ListPtr(panel->steps)->doubleClickItem = panel->doubleClickItem;
}

void StepOptionItemHit(const unsigned char* lineText, int16_t item, Handle step, StepPanel* panel) {
  if (step == nullptr || panel == nullptr) return;
  const int16_t code = Step(step)->code;
  const uint32_t f = StepFlags(code, panel);
  // 1. The check boxes.
  static const struct { int16_t item; int bit; } kBoxes[] = {
      {10, 6}, {10, 12}, {7, 13}, {7, 5}, {7, 8}, {7, 9}, {7, 24},
      {5, 0},  {5, 3},   {5, 1},  {5, 19}, {18, 20}};
  for (const auto& box : kBoxes) {
    // A control such as item 7 stands for several options; the first table entry whose bit the
    // step offers takes the click, and the break leaves the others untouched.
    if (box.item != item || !(f & Bit(box.bit))) continue;
    const uint32_t bit = Bit(box.bit);
    if (IsItemChecked(item)) {
      // Remembered so that cancelling the file dialog clears the bit only if this click had set
      // it.
      const bool wasSet = Step(step)->options & bit;
      // Set before the dialog opens, because a dialog left without a choice may take the bit away
      // again; the test after the dialogs then unchecks the box.
      Step(step)->options |= bit;
      HLock(step);
      if (box.bit == 0) {
        SpecifyStepField(Step(step), panel->file);
      } else if (box.bit == 3 && !(f & Bit(19))) {
        if (ChooseStepFile(Step(step), panel->file)) KeepChosenFile(Step(step), panel->file);
        else if (!wasSet) Step(step)->options &= ~bit;
      } else if (box.bit == 1) {
        SpecifyStepNumber(Step(step));
      } else if (box.bit == 19) {
        HUnlock(step);
        SpecifyStepOptions(step, panel->file, lineText, nullptr);
        HLock(step);
      }
      HUnlock(step);
      if (!(Step(step)->options & bit)) SetItemChecked(item, false);
    } else {
      // Only the bit goes; the reference or number behind it stays in the record.
      Step(step)->options &= ~bit;
    }
    break;
  }
  ScriptStep* s = Step(step);
  // 2. The go-to pop-up decides which boxes apply.
  if ((f & kStepSelector) && code != 26) {
    // No box is shown for this bit on go-to steps, so it is set whenever one is handled.
    s->options |= kStepSelector;
    const int16_t v = GetPopupItemValue(kTargetPopupItem);
    if (item == kTargetPopupItem) {
      if (v == 6) {
        if (!(s->options & kStepTargetField)) {
          // The parameter must leave the first area before the dialog runs, because the field key
          // is stored there.
          ParamsBehindField(s);
          SetParamsByte(s, uint8_t(v));
          HLock(step);
          SpecifyStepField(s, panel->file);
          HUnlock(step);
          s = Step(step);
          if (!(s->options & kStepTargetField)) {
            s->options |= kStepTargetField;
            // The cancelled dialog has cleared bit 0, and the parameter returns to the first area,
            // where it is looked for without that bit.
            ParamsBack(s);
          }
        } else {
          SetParamsByte(s, uint8_t(v));
        }
      } else {
        if (s->options & kStepTargetField) ParamsBack(s);
        unsigned char* p = StepParams(s);
        // The length is kept if there is one, so a number stored behind the byte survives a change
        // of item: {5, 5, 0, 0, 0, 12} becomes {5, 3, 0, 0, 0, 12}.
        if (p[0] < 1) p[0] = 1;
        p[1] = uint8_t(v);
      }
    }
    // Clears the options whose boxes UpdateStepOptionControls hides for this item, so no unseen
    // bit stays set.
    if (v == 1 || v == 2 || v == 6) s->options &= ~(kStepNoDialog | Bit(13));
    else if (v == 3 || v == 4) s->options &= ~kStepNoDialog;
    else if (v == 5) s->options &= ~Bit(13);
    if (v == 5 && item == kTargetPopupItem) {
      HLock(step);
      SpecifyStepNumber(s);
      HUnlock(step);
      s = Step(step);
    }
  }
  // 3. On and Off.
  if (item == kOnItem || item == kOffItem) {
    s->options |= Bit(17) | Bit(19);
    if (item == kOffItem) s->options &= ~Bit(19);
    CheckRadioInGroup(kOnItem, kOffItem, item, false);
  }
  // 4. Specify.
  if (item == kSpecifyItem) SpecifyStepOptions(step, panel->file, lineText, nullptr);
  s = Step(step);
  // 5. What a button does to a paused script.
  if (item == kPausedPopupItem)
    s->options = EncodeTwoBitChoice(s->options, Bit(27), Bit(28), code,
                                    GetPopupItemValue(kPausedPopupItem));
  // 6. The target pop-up.
  if (item != kTargetPopupItem) return;
  const int16_t v = GetPopupItemValue(kTargetPopupItem);
  if (f & kStepScroll) {
    s->options |= kStepScroll;
    SetParamsByte(s, uint8_t(v));
  } else if (f & kStepZoom) {
    s->options |= kStepZoom;
    SetParamsByte(s, uint8_t(v));
  } else if (f & kStepLayoutChosen) {
    s->options |= kStepLayoutChosen;
    // Cleared before SetParams, so that the name goes to the first area even if a field was chosen
    // before.
    s->options &= ~kStepTargetField;
    const int16_t n = panel->layoutCount;
    if (v >= 1 && v <= n) {
      Str255 name;
      GetItem(panel->layouts, v, name);
      SetParams(s, name);
    } else if (v == n + 2) {
      s->options |= kStepTargetField;
      HLock(step);
      SpecifyStepField(s, panel->file);
      HUnlock(step);
      // A cancelled field choice keeps the bit with an empty reference.
      Step(step)->options |= kStepTargetField;
    } else {
      // The original layout is stored as an empty name, which ComposeStepLine and the script
      // panel's pop-up both read that way.
      const unsigned char empty[] = {0};
      SetParams(s, empty);
    }
  } else if (f & kStepScriptChosen) {
    if (v > panel->scriptCount) {
      SpecifyExternalScript(step, panel->file);
    } else {
      unsigned char key[16] = {};
      if (ScriptForMenuItem(panel->file, panel->file, v, key, 1)) SetParams(Step(step), key);
      // A script of this file needs no file reference, and with the bit left set the panel would
      // show it as external.
      Step(step)->options &= ~kStepStoredFile;
    }
    Step(step)->options |= kStepScriptChosen;
  } else if (f & Bit(7)) {
    s->options = EncodeTwoBitChoice(s->options, Bit(7), Bit(10), code, v);
  } else if (f & kStepRelationship) {
    s->options |= kStepRelationship;
    Str255 id;
    // The pop-up handler gets a full Str255 to work on; SetParams then cuts the id to the step's
    // area.
    std::memcpy(id, StepParams(s), size_t(StepParams(s)[0]) + 1);
    HandleRelationshipPopup(id, 0, panel->relationships, panel->dialog, kTargetPopupItem,
                            panel->file);
    SetParams(Step(step), id);
  } else if ((f & kStepSelector) && code != 26) {
    // A new go-to item changes which boxes apply, so the controls are laid out again at the end.
    UpdateStepOptionControls(step, panel);
  }
}
