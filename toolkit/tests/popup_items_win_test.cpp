// Under Wine, in-process: the owner-drawn pop-up menu items on the combo box of dialog 503,
// their entries, keys, the chosen-by-user rule and the pixels of each drawing state.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app_globals.h"
#include "dialog_fonts.h"
#include "dialog_records.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "list_control.h"
#include "menu_setup.h"
#include "tb_fonts.h"
#include "tb_menus.h"

namespace {

constexpr int16_t kDialog = 503, kPopup = 4, kOk = 1, kCancel = 2;

const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  unsigned char* b = buf[next++ % 8];
  b[0] = uint8_t(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// The menu of every test: "One", "-" (an ordinary item whose text is a dash), "Two"
// (disabled), "Three", "Four".
MenuHandle TestMenu() {
  MenuHandle menu = ML_NewMenu(200, P("Test"));
  for (const char* t : {"One", "x", "(Two", "Three", "Four"}) M_AppendMenu(menu, P(t));
  SetItem(menu, 2, P("-"));
  return menu;
}

class PopupItems : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    FailDialogAllocationAfter(-1);
    menu_ = TestMenu();
    dialog_ = GetNewDialog(kDialog, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
    if (menu_) M_DisposeMenu(menu_);
  }
  HWND Combo() const { return GetDlgItem(dialog_, kPopup); }
  // Runs the modal loop over what is queued; the item hit, or 0.
  int16_t Hit() {
    int16_t item = 0;
    for (int i = 0; i < 40; ++i)
      if (ModalDialogStep(dialog_, nullptr, &item) && item != 0) return item;
    return 0;
  }
  MenuHandle menu_ = nullptr;
  DialogPtr dialog_ = nullptr;
};

int ExpectedItemHeight() {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, DialogFont);
  TEXTMETRICA m{};
  GetTextMetricsA(dc, &m);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int h = m.tmAscent + 2;
  return h + (h & 1);
}

int RecordsOf(HWND dialog, int16_t item) {
  int n = 0;
  for (DialogItemRecord* r = FindDialogRecord(dialog)->items; r; r = r->next) n += r->item == item;
  return n;
}

TEST_F(PopupItems, ThePopupIsAnOwnerDrawnComboOfTheMenusEntries) {
  InstallPopupMenuItem(kPopup, 0, 4, menu_, 0, false, true);
  HWND combo = Combo();
  ASSERT_NE(combo, nullptr);
  char cls[32] = "";
  GetClassNameA(combo, cls, sizeof cls);
  EXPECT_STREQ(cls, "ZT3DlogCombo");
  LONG style = GetWindowLongA(combo, GWL_STYLE);
  EXPECT_EQ(style & 0x3, CBS_DROPDOWNLIST);
  EXPECT_TRUE(style & CBS_OWNERDRAWFIXED);
  EXPECT_FALSE(style & CBS_HASSTRINGS);
  EXPECT_TRUE(style & WS_TABSTOP);
  EXPECT_EQ(ItemKind(combo), kUserItem);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, i, 0), i + 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0), ExpectedItemHeight());
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(GetPopupItemValue(kPopup), 4);

  // Installed again over another menu: the same record and combo, the entries replaced.
  MenuHandle other = ML_NewMenu(201, P("Other"));
  for (const char* t : {"A", "B", "C"}) M_AppendMenu(other, P(t));
  InstallPopupMenuItem(kPopup, 0, 2, other, 0, false, true);
  EXPECT_EQ(Combo(), combo);
  EXPECT_EQ(RecordsOf(dialog_, kPopup), 1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(GetPopupItemValue(kPopup), 2);
  SetPopupItemValue(kPopup, 3);
  EXPECT_EQ(GetPopupItemValue(kPopup), 3);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  DisposeDialog(&dialog_);
  M_DisposeMenu(other);
}

// Only the dialog manager's own clearing deletes entries; a stray delete while Return is
// pending presses the default button instead.
TEST_F(PopupItems, AStrayDeleteIsRefusedAndReturnChoosesTheDefaultButton) {
  InstallPopupMenuItem(kPopup, 0, 1, menu_, 0, false, true);
  ShowDialog(dialog_);
  Pump();
  EXPECT_EQ(SendMessageA(Combo(), CB_DELETESTRING, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(Hit(), 0);
  EnterPending = 1;
  SendMessageA(Combo(), CB_DELETESTRING, 0, 0);
  EnterPending = 0;
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(Hit(), kOk);
}

// Arrow keys on the closed pop-up skip what cannot be chosen; at either end they are the
// combo's own.
TEST_F(PopupItems, ArrowKeysSkipSeparatorsAndDisabledEntries) {
  struct Case {
    const char* what;
    int16_t separators;
    int from;
    WPARAM key;
    int to;
    bool hit;
  } cases[] = {
      {"down over the dash and the disabled item", 0, 0, VK_DOWN, 3, true},
      {"right likewise", 0, 0, VK_RIGHT, 3, true},
      {"up back over them", 0, 3, VK_UP, 0, true},
      {"left likewise", 0, 3, VK_LEFT, 0, true},
      {"the dash is an entry without separators", 32767, 0, VK_DOWN, 1, true},
      {"only the disabled item is skipped", 32767, 1, VK_DOWN, 3, true},
      {"from no selection", 0, -1, VK_DOWN, 0, true},
      // The combo's own: whatever it says, the entry stays.
      {"at the end", 0, 4, VK_DOWN, 4, false},
      {"at the start", 0, 0, VK_UP, 0, false},
  };
  ShowDialog(dialog_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstallPopupMenuItem(kPopup, c.separators, int16_t(c.from + 1), menu_, 0, false, true);
    SendMessageA(Combo(), CB_SETCURSEL, WPARAM(c.from), 0);
    SetFocus(Combo());
    Pump();
    EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), c.from);
    PostMessageA(Combo(), WM_KEYDOWN, c.key, 1);
    int16_t hit = Hit();
    if (c.hit) {
      EXPECT_EQ(hit, kPopup);
    }
    EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), c.to);
    EXPECT_EQ(GetPopupItemValue(kPopup), c.to + 1);
  }
}

// With only disabled entries between the selected one and the end, the arrow is swallowed:
// the combo itself would select a disabled entry, and the focused pop-up's last drawing
// would make that a choice of the user's.
TEST_F(PopupItems, AnArrowTowardOnlyDisabledEntriesChoosesNothing) {
  struct Case {
    const char* what;
    int16_t disabled;
    WPARAM key;
  } cases[] = {
      {"up over the disabled item, the dash and a disabled first", 1, VK_UP},
      {"left likewise", 1, VK_LEFT},
      {"down onto a disabled last", 5, VK_DOWN},
      {"right likewise", 5, VK_RIGHT},
  };
  ShowDialog(dialog_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnableItem(menu_, 1);
    EnableItem(menu_, 5);
    DisableItem(menu_, c.disabled);
    InstallPopupMenuItem(kPopup, 0, 4, menu_, 0, false, true);
    SetFocus(Combo());
    Pump();
    ASSERT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 3);
    PostMessageA(Combo(), WM_KEYDOWN, c.key, 1);
    EXPECT_EQ(Hit(), 0);
    EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(GetPopupItemValue(kPopup), 4);
  }
}

// Home, End and the page keys on the closed pop-up choose only enabled entries: landing on a
// disabled one they step back toward where they started, and stay when nothing lies between.
TEST_F(PopupItems, HomeEndAndPageKeysChooseOnlyEnabledEntries) {
  struct Case {
    const char* what;
    int16_t disabled;  // 0: One and Four both enabled
    int from;
    WPARAM key;
    int to;
    bool hit;
  } cases[] = {
      {"home to the first", 0, 4, VK_HOME, 0, true},
      {"home over a disabled first, the dash and Two", 1, 4, VK_HOME, 3, true},
      {"end to the last", 0, 0, VK_END, 4, true},
      {"end back off a disabled last", 5, 0, VK_END, 3, true},
      {"end with only a disabled last beyond", 5, 3, VK_END, 3, false},
      {"page up over a disabled first", 1, 4, VK_PRIOR, 3, true},
      {"page down to the last", 0, 3, VK_NEXT, 4, true},
  };
  ShowDialog(dialog_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnableItem(menu_, 1);
    EnableItem(menu_, 5);
    if (c.disabled) DisableItem(menu_, c.disabled);
    InstallPopupMenuItem(kPopup, 0, int16_t(c.from + 1), menu_, 0, false, true);
    SetFocus(Combo());
    Pump();
    ASSERT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), c.from);
    PostMessageA(Combo(), WM_KEYDOWN, c.key, 1);
    EXPECT_EQ(Hit(), c.hit ? kPopup : 0);
    EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), c.to);
    EXPECT_EQ(GetPopupItemValue(kPopup), c.to + 1);
  }
  EnableItem(menu_, 1);
  EnableItem(menu_, 5);
}

TEST_F(PopupItems, ReturnOnAFocusedPopupChoosesTheDefaultButton) {
  InstallPopupMenuItem(kPopup, 0, 1, menu_, 0, false, true);
  ShowDialog(dialog_);
  SetFocus(Combo());
  Pump();
  PostMessageA(Combo(), WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(Combo(), WM_KEYUP, VK_RETURN, 0xC0000001);
  EXPECT_EQ(Hit(), kOk);
}

// A selection the program makes is no hit; one the user makes is.
TEST_F(PopupItems, OnlyTheUsersChoiceIsAnItemHit) {
  InstallPopupMenuItem(kPopup, 0, 1, menu_, 0, false, true);
  ShowDialog(dialog_);
  Pump();
  SendMessageA(Combo(), CB_SETCURSEL, 3, 0);
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kPopup, CBN_SELCHANGE), LPARAM(Combo()));
  EXPECT_EQ(ItemHit, 0);
  FindItemRecord(dialog_, kPopup)->popup.chosenByUser = 1;
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kPopup, CBN_SELCHANGE), LPARAM(Combo()));
  EXPECT_EQ(ItemHit, kPopup);
  ItemHit = 0;
}

// Dropping the list sets PopupDropped; a disabled entry left selected in it goes back to the
// current entry when the list closes.
TEST_F(PopupItems, ClosingTheListPutsTheCurrentEntryBack) {
  InstallPopupMenuItem(kPopup, 0, 4, menu_, 0, false, true);
  ShowDialog(dialog_);
  SetFocus(Combo());
  Pump();
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kPopup, CBN_DROPDOWN), LPARAM(Combo()));
  EXPECT_TRUE(PopupDropped);
  SendMessageA(Combo(), CB_SETCURSEL, 2, 0);  // "Two", disabled
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kPopup, CBN_CLOSEUP), LPARAM(Combo()));
  EXPECT_FALSE(PopupDropped);
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(GetPopupItemValue(kPopup), 4);
  // While it is dropped, a new frame size puts a disabled selection back too.
  PopupDropped = 1;
  SendMessageA(Combo(), CB_SETCURSEL, 2, 0);
  RECT r = {0, 0, 10, 10};
  SendMessageA(Combo(), WM_NCCALCSIZE, FALSE, LPARAM(&r));
  EXPECT_FALSE(PopupDropped);
  Pump();
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 3);
}

// In the dropped list the keys move over every entry, but only an entry that can be chosen
// becomes the current one and a hit; Return closes the list on it.
TEST_F(PopupItems, TheDroppedListChoosesOnlyWhatCanBeChosen) {
  InstallPopupMenuItem(kPopup, 0, 1, menu_, 0, false, true);
  ShowDialog(dialog_);
  SetFocus(Combo());
  Pump();
  SendMessageA(Combo(), CB_SHOWDROPDOWN, TRUE, 0);
  int16_t item = 0;
  ModalDialogStep(dialog_, nullptr, &item);
  ASSERT_TRUE(SendMessageA(Combo(), CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(PopupDropped);
  struct Step {
    const char* what;
    int selected;
    bool hit;
    int16_t current;
  } steps[] = {
      {"onto the separator", 1, false, 1},
      {"onto the disabled entry", 2, false, 1},
      {"onto an entry that can be chosen", 3, true, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    PostMessageA(Combo(), WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(Hit(), step.hit ? kPopup : 0);
    EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), step.selected);
    EXPECT_EQ(GetPopupItemValue(kPopup), step.current);
  }
  PostMessageA(Combo(), WM_KEYDOWN, VK_RETURN, 1);
  Hit();
  EXPECT_FALSE(SendMessageA(Combo(), CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_FALSE(PopupDropped);
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(GetPopupItemValue(kPopup), 4);
}

std::vector<COLORREF> ClientPixels(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  HDC source = GetDC(w);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(source, x, y));
  ReleaseDC(w, source);
  return pixels;
}

// The closed combo paints its current entry through the dialog's drawing, and again when
// the value changes.
TEST_F(PopupItems, TheClosedPopupShowsItsCurrentEntry) {
  InstallPopupMenuItem(kPopup, 0, 4, menu_, 0, false, true);
  ShowDialog(dialog_);
  SetFocus(GetDlgItem(dialog_, kOk));
  UpdateWindow(dialog_);
  Pump();
  std::vector<COLORREF> three = ClientPixels(Combo());
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  auto texts = [&](const std::vector<COLORREF>& p) {
    int n = 0;
    for (COLORREF c : p) n += c == text;
    return n;
  };
  EXPECT_GT(texts(three), 0);
  SetPopupItemValue(kPopup, 1);
  UpdateWindow(Combo());
  Pump();
  std::vector<COLORREF> one = ClientPixels(Combo());
  EXPECT_GT(texts(one), 0);
  EXPECT_FALSE(one == three);
  SetPopupItemValue(kPopup, 4);
  UpdateWindow(Combo());
  Pump();
  EXPECT_TRUE(ClientPixels(Combo()) == three);
}

// Each drawing state of an entry, drawn into a bitmap of its own.
TEST_F(PopupItems, EntriesAreDrawnByTheirState) {
  InstallPopupMenuItem(kPopup, 0, 1, menu_, 0, false, true);
  struct Case {
    const char* what;
    int itemID;
    UINT state;
    bool recordEnabled;
    COLORREF background;
    COLORREF text;  // a colour the text must show
    bool line;      // the separator's line across the middle
    bool chosen;
  } cases[] = {
      {"plain", 0, 0, true, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), false, false},
      {"highlighted", 0, ODS_SELECTED, true, GetSysColor(COLOR_HIGHLIGHT),
       GetSysColor(COLOR_HIGHLIGHTTEXT), false, true},
      {"separator", 1, ODS_SELECTED, true, GetSysColor(COLOR_WINDOW), RGB(0, 0, 0), true, false},
      {"disabled entry", 2, ODS_SELECTED, true, GetSysColor(COLOR_WINDOW),
       GetSysColor(COLOR_BTNSHADOW), false, false},
      {"disabled pop-up", 0, ODS_DISABLED, false, GetSysColor(COLOR_BTNFACE),
       GetSysColor(COLOR_BTNSHADOW), false, false},
      {"empty field", -1, 0, true, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), false,
       false},
  };
  DialogItemRecord* record = FindItemRecord(dialog_, kPopup);
  const int w = 120, h = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record->flags = c.recordEnabled ? kItemEnabled : 0;
    record->popup.current = 0;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = kPopup;
    draw.itemID = UINT(c.itemID);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = c.state;
    draw.hwndItem = Combo();
    draw.hDC = dc;
    draw.rcItem = {1, 1, w - 1, h - 1};
    draw.itemData = c.itemID < 0 ? 0 : ULONG_PTR(c.itemID + 1);
    ASSERT_TRUE(DrawPopupEntry(dialog_, &draw));
    int background = 0, text = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        COLORREF p = GetPixel(dc, x, y);
        background += p == c.background;
        text += p == c.text;
      }
    EXPECT_GT(background, w * h / 2);
    EXPECT_GT(text, 0);
    bool line = true;
    for (int x = 2; x < w - 2; ++x) line = line && GetPixel(dc, x, h / 2) == RGB(0, 0, 0);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(record->popup.chosenByUser != 0, c.chosen);
    if (c.chosen) {
      EXPECT_EQ(record->popup.current, c.itemID + 1);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

// A pop-up whose record cannot be had marks its dialog, which answers Cancel at once.
TEST_F(PopupItems, AFailedRecordAnswersCancelAtOnce) {
  FailDialogAllocationAfter(0);
  InstallPopupMenuItem(kPopup, 0, 1, menu_, 0, false, true);
  FailDialogAllocationAfter(-1);
  EXPECT_TRUE(DialogSetUpFailed(dialog_));
  EXPECT_EQ(CurrentDialog, dialog_);
  int16_t item = 0;
  ModalDialog(dialog_, &item);
  EXPECT_EQ(item, kCancel);
}

// A list control as the source: its rows are the entries, a header row cannot be chosen
// (the arrow key passes over it), and the entry chosen becomes the list's selected row.
TEST_F(PopupItems, AListsRowsAreTheEntriesAndAChoiceSelectsItsRow) {
  HWND host = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, host, nullptr,
                  GetModuleHandleA(nullptr), nullptr);
  Rect bounds{0, 0, 100, 200};
  ListHandle list = ListNew(host, &bounds, 0, 0, 12, 0, 0, false);
  ASSERT_NE(list, nullptr);
  ListSetAdd(ListPtr(list)->options, kListKeepsRows);
  ListSetAdd(ListPtr(list)->options, kListHeaderRows);
  ASSERT_TRUE(ListAddRows(list, -1, 3));
  const char* rows[] = {"Alpha", "Beta", "Gamma"};
  for (int i = 0; i < 3; ++i) ListSetRowText(list, i, P(rows[i]));
  ListSetRowFlag(list, 1, kRowFlagHeader, 1);

  InstallPopupMenuItem(kPopup, 0, 1, list, 0, false, false);
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCOUNT, 0, 0), 3);
  DialogItemRecord* r = FindItemRecord(dialog_, kPopup);
  ASSERT_NE(r, nullptr);
  for (int16_t entry = 1; entry <= 3; ++entry) {
    Str255 text;
    EXPECT_EQ(IsPopupEntryDisabled(r, entry, text), entry == 2) << entry;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), rows[entry - 1]);
  }
  ShowDialog(dialog_);
  SetFocus(Combo());
  Pump();
  PostMessageA(Combo(), WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(Hit(), kPopup);
  Pump();
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetPopupItemValue(kPopup), 3);
  RedrawWindow(Combo(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  int32_t selected = -1;
  EXPECT_TRUE(ListGetSelection(list, &selected));
  EXPECT_EQ(selected, 2);
  DisposeDialog(&dialog_);
  ListDispose(&list);
  DestroyWindow(host);
}

struct FaceSearch {
  DWORD wanted;
  std::string name;
};

int CALLBACK TakeFace(const LOGFONTA* f, const TEXTMETRICA*, DWORD type, LPARAM data) {
  auto* s = reinterpret_cast<FaceSearch*>(data);
  std::string name = f->lfFaceName;
  bool plain = !name.empty() && name[0] != '@';
  for (char c : name) plain = plain && uint8_t(c) < 128;
  if (!plain || (type & (TRUETYPE_FONTTYPE | RASTER_FONTTYPE | DEVICE_FONTTYPE)) != s->wanted)
    return 1;
  s->name = name;
  return 0;
}

// The first face the screen offers in the way asked (TRUETYPE_FONTTYPE, RASTER_FONTTYPE),
// with a plain name; empty when there is none.
std::string FaceOfType(DWORD wanted) {
  FaceSearch search{wanted, ""};
  HDC dc = GetDC(nullptr);
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(dc, &lf, TakeFace, reinterpret_cast<LPARAM>(&search), 0);
  ReleaseDC(nullptr, dc);
  return search.name;
}

// A pop-up made from the Font menu lists its families: the configuration item at the
// menu's end and the separator before it stay out.
TEST_F(PopupItems, AFontPopUpListsOnlyTheFamilies) {
  MenuHandle fonts = ML_NewMenu(kFontMenuId, P("Font"));
  AddResMenu(fonts, MakeResType('F', 'O', 'N', 'T'));
  const int16_t count = CountMItems(fonts);
  ASSERT_EQ(ML_FindItemByNumber(fonts, 4095), count) << "the library's configuration text";
  MenuHandle before = MenuTable[kFontMenuId];
  MenuTable[kFontMenuId] = fonts;
  InstallPopupMenuItem(kPopup, 0, 1, fonts, 0, false, true);
  EXPECT_EQ(SendMessageA(Combo(), CB_GETCOUNT, 0, 0), LRESULT(count - 2));
  DisposeDialog(&dialog_);
  MenuTable[kFontMenuId] = before;
  M_DisposeMenu(fonts);
}

// The font menu's entries carry the symbol of how each font is made, 4 pixels in and one
// down: bitmap 901 for an outline font, 902 for a bitmap font, ANDed onto the entry, and
// inverted on the highlight; a face the system does not know gets none.
TEST_F(PopupItems, FontMenuEntriesShowTheirFontsType) {
  struct Face {
    std::string name;
    int16_t type;
  };
  std::vector<Face> faces;
  for (auto [wanted, type] : {std::pair<DWORD, int16_t>{TRUETYPE_FONTTYPE, 1}, {RASTER_FONTTYPE, 2}}) {
    std::string name = FaceOfType(wanted);
    if (name.empty()) continue;
    faces.push_back({name, type});
  }
  ASSERT_FALSE(faces.empty()) << "the screen offers no outline or bitmap face";
  ASSERT_EQ(faces[0].type, 1) << "no outline face to show";
  faces.push_back({"No Such Face 123", 0});

  MenuHandle fonts = ML_NewMenu(kFontMenuId, P("Font"));
  for (const Face& f : faces) M_AppendMenu(fonts, P(f.name.c_str()));
  MenuHandle before = MenuTable[kFontMenuId];
  MenuTable[kFontMenuId] = fonts;
  InstallPopupMenuItem(kPopup, 0, 1, fonts, 0, false, true);

  const int w = 160, h = 20;
  const COLORREF window = GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
  for (size_t i = 0; i < faces.size(); ++i) {
    const Face& f = faces[i];
    int16_t number = 0;
    GetFNum(P(f.name.c_str()), &number);
    EXPECT_EQ(GetFontType(number), f.type) << f.name;
    EXPECT_EQ(HIWORD(SendMessageA(Combo(), CB_GETITEMDATA, WPARAM(i), 0)), uint16_t(number));
    HBITMAP symbol = f.type ? LoadBitmapA(static_cast<HINSTANCE>(ResourceInstance),
                                          MAKEINTRESOURCEA(900 + f.type))
                            : nullptr;
    BITMAP info{};
    if (symbol) GetObjectA(symbol, sizeof info, &info);
    if (f.type) {
      ASSERT_NE(symbol, nullptr);
    }
    HDC screen = GetDC(nullptr);
    HDC symbolDc = CreateCompatibleDC(screen);
    HGDIOBJ oldSymbol = symbol ? SelectObject(symbolDc, symbol) : nullptr;
    for (bool highlighted : {false, true}) {
      SCOPED_TRACE(f.name + (highlighted ? " highlighted" : ""));
      HDC dc = CreateCompatibleDC(screen);
      HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
      HGDIOBJ old = SelectObject(dc, bitmap);
      DRAWITEMSTRUCT draw{};
      draw.CtlType = ODT_COMBOBOX;
      draw.CtlID = kPopup;
      draw.itemID = UINT(i);
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = highlighted ? ODS_SELECTED : 0;
      draw.hwndItem = Combo();
      draw.hDC = dc;
      draw.rcItem = {1, 1, w - 1, h - 1};
      draw.itemData = ULONG_PTR(SendMessageA(Combo(), CB_GETITEMDATA, WPARAM(i), 0));
      ASSERT_TRUE(DrawPopupEntry(dialog_, &draw));
      const COLORREF ground =
          highlighted ? GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF : window;
      int wrong = 0, marked = 0;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
          COLORREF now = GetPixel(dc, draw.rcItem.left + 4 + x, draw.rcItem.top + 1 + y);
          COLORREF expected = ground;
          if (symbol && x < info.bmWidth && y < info.bmHeight) {
            COLORREF s = GetPixel(symbolDc, x, y) & 0xFFFFFF;
            expected = highlighted ? (~s & 0xFFFFFF) : (s & window);
          }
          wrong += now != expected;
          marked += now != ground;
        }
      EXPECT_EQ(wrong, 0);
      EXPECT_EQ(marked > 0, f.type != 0);
      SelectObject(dc, old);
      DeleteObject(bitmap);
      DeleteDC(dc);
    }
    if (symbol) {
      SelectObject(symbolDc, oldSymbol);
      DeleteObject(symbol);
    }
    DeleteDC(symbolDc);
    ReleaseDC(nullptr, screen);
  }
  DisposeDialog(&dialog_);
  MenuTable[kFontMenuId] = before;
  M_DisposeMenu(fonts);
}

}  // namespace
