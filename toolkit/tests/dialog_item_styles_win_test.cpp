// Under Wine, in-process: styled static texts, check boxes and radio buttons fitted to their
// titles, frames before the new shell, group-box titles with parameter texts, the maximum
// length of drop-down pop-ups, colour pop-ups and grey text on displays of few colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_fonts.h"
#include "dialog_records.h"
#include "dialog_window_test.h"
#include "control_3d_look.h"
#include "dialogs.h"
#include "fakes.h"
#include "tb_menus.h"
#include "toolkit_fakes.h"

namespace {

const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  unsigned char* b = buf[next++ % 8];
  b[0] = uint8_t(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

std::string S(ConstStr255Param p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string ClassOf(HWND w) {
  char c[64] = "";
  GetClassNameA(w, c, sizeof c);
  return c;
}

std::string TextOf(HWND w) {
  char t[512] = "";
  GetWindowTextA(w, t, sizeof t);
  return t;
}

void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

RECT ItemRect(HWND dialog, int16_t item) {
  RECT r{};
  GetDItemRect(dialog, item, &r);
  return r;
}

int TextWidth(HFONT font, const char* text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// A window's client pixels as the screen shows them.
std::vector<COLORREF> ClientPixels(HWND w, int* width, int* height) {
  RECT r;
  GetClientRect(w, &r);
  *width = r.right;
  *height = r.bottom;
  HDC source = GetDC(w);
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, r.right, r.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(memory, x, y));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(w, source);
  return pixels;
}

// The text drawn by hand on the button face: the font of the style in its colour.
std::vector<COLORREF> StyledReference(HWND like, const std::string& text, const TextStyle& style,
                                      UINT format, int width, int height) {
  HDC screen = GetDC(like);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT r = {0, 0, width, height};
  FillRect(memory, &r, GetSysColorBrush(COLOR_BTNFACE));
  HFONT font = CreateDialogFont(&style, memory);
  HGDIOBJ oldFont = SelectObject(memory, font);
  SetBkColor(memory, GetSysColor(COLOR_BTNFACE));
  SetTextColor(memory, RGB(style.color.red >> 8, style.color.green >> 8, style.color.blue >> 8));
  DrawTextA(memory, text.c_str(), int(text.size()), &r, format);
  SelectObject(memory, oldFont);
  DeleteObject(font);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(like, screen);
  return pixels;
}

int Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
  int n = 0;
  for (COLORREF c : pixels) n += c == colour;
  return n;
}

// Leftmost and rightmost columns holding a pixel of the colour; -1 when none.
void Columns(const std::vector<COLORREF>& pixels, int width, COLORREF colour, int* first, int* last) {
  *first = *last = -1;
  for (size_t i = 0; i < pixels.size(); ++i)
    if (pixels[i] == colour) {
      int x = int(i % size_t(width));
      if (*first < 0 || x < *first) *first = x;
      if (x > *last) *last = x;
    }
}

class DialogItemStyles : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    FailDialogAllocationAfter(-1);
    ParamText(P(""), P(""), P(""), P(""));
    fakes::Log().clear();
    fakes::PopUpResults().clear();
  }
  void TearDown() override {
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
    HasNewShell = 1;
    DrawingDisplayBits = 0;
    DrawingGrayTextColour = -1;
  }
  DialogPtr Open(int16_t id) {
    DialogPtr d = GetNewDialog(id, 0);
    EXPECT_NE(d, nullptr);
    return d;
  }
  void Show(DialogPtr d) {
    ShowDialog(d);
    UpdateWindow(d);
    Pump();
  }
};

// --- styled static texts ---------------------------------------------------------------

// Dialog 1500's "Initial &value:" (item 9) in a bold red font, in each justification,
// against the same text drawn by hand; disabled, it is grey and no longer red.
TEST_F(DialogItemStyles, AStyledStaticTextIsDrawnInItsStyleAndJustification) {
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  Show(d);
  const RGBColor red = {0xFFFF, 0, 0};
  TextStyle style = DialogTextStyle;
  style.face = kStyleBold;
  style.color = red;
  struct Case {
    int16_t justification;
    UINT format;
  } cases[] = {{0, DT_WORDBREAK}, {1, DT_WORDBREAK | DT_CENTER}, {-1, DT_WORDBREAK | DT_RIGHT}};
  HWND text = GetDlgItem(d, 9);
  int firsts[3], lasts[3];
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].justification);
    SetStaticTextStyle(9, style.font, style.size, style.face, &red, cases[i].justification);
    UpdateWindow(text);
    Pump();
    DialogItemRecord* r = FindItemRecord(d, 9);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, kStyledStaticRecord);
    EXPECT_EQ(r->styled.justification, cases[i].justification);
    int w = 0, h = 0;
    std::vector<COLORREF> pixels = ClientPixels(text, &w, &h);
    ASSERT_GT(w * h, 0);
    EXPECT_TRUE(pixels == StyledReference(text, "Initial &value:", style, cases[i].format, w, h));
    Columns(pixels, w, RGB(255, 0, 0), &firsts[i], &lasts[i]);
    EXPECT_GE(firsts[i], 0);
  }
  EXPECT_LT(firsts[0], firsts[1]);  // left, centre, right
  EXPECT_LT(firsts[1], firsts[2]);
  EXPECT_LT(lasts[0], lasts[1]);
  EXPECT_LT(lasts[1], lasts[2]);

  EnableDItem(9, false);
  Pump();
  EXPECT_FALSE(IsItemEnabled(9));
  int w = 0, h = 0;
  std::vector<COLORREF> pixels = ClientPixels(text, &w, &h);
  EXPECT_EQ(Count(pixels, RGB(255, 0, 0)), 0);
  EXPECT_GT(Count(pixels, GetSysColor(COLOR_BTNSHADOW)), 0);
  DisposeDialog(&d);
}

// Only static texts take a style; a second call changes the one record.
TEST_F(DialogItemStyles, OnlyAStaticTextTakesAStyle) {
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  SetStaticTextStyle(7, 1, 12, 0, nullptr, 0);   // an edit field
  SetStaticTextStyle(11, 1, 12, 0, nullptr, 0);  // a button
  SetStaticTextStyle(99, 1, 12, 0, nullptr, 0);  // no such item
  EXPECT_EQ(FindItemRecord(d, 7), nullptr);
  EXPECT_EQ(FindItemRecord(d, 11), nullptr);
  SetStaticTextStyle(3, 1, 12, 0, nullptr, 1);
  DialogItemRecord* first = FindItemRecord(d, 3);
  SetStaticTextStyle(3, 1, 14, kStyleItalic, nullptr, -1);
  ASSERT_EQ(FindItemRecord(d, 3), first);
  EXPECT_EQ(first->styled.style.size, 14);
  EXPECT_EQ(first->styled.style.face, kStyleItalic);
  EXPECT_EQ(first->styled.justification, -1);
  DisposeDialog(&d);
}

// --- check boxes and radio buttons -------------------------------------------------------

// Dialog 1500's check box, radio button and a static text made into the system's
// non-automatic buttons in the font their kind says, fitted to their titles in their places.
TEST_F(DialogItemStyles, CheckBoxesAndRadioButtonsAreRemadeAndFittedToTheirTitles) {
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  struct Case {
    int16_t item, how;
    LONG type;
    bool group;
    int16_t kind;
    const char* title;  // without its "&"
  } cases[] = {
      {10, 1, BS_CHECKBOX, true, kCheckBoxItem, "Update serial number in Entry Options?"},
      {4, 10, BS_RADIOBUTTON, false, kRadioButtonItem, "Replace with: \"\""},
      {5, 2, BS_RADIOBUTTON, true, kRadioButtonItem, "Replace with serial numbers:"},
      {9, 9, BS_CHECKBOX, false, kCheckBoxItem, "Initial value:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    HWND old = GetDlgItem(d, c.item);
    HWND before = GetWindow(old, GW_HWNDPREV);
    RECT was = ItemRect(d, c.item);
    HWND made = MakeCheckBoxOrRadioItem(c.item, c.how);
    ASSERT_EQ(made, GetDlgItem(d, c.item));
    EXPECT_NE(made, old);
    EXPECT_EQ(ClassOf(made), "Button");
    const LONG style = GetWindowLongA(made, GWL_STYLE);
    EXPECT_EQ(style & 0x0F, c.type);
    EXPECT_EQ((style & WS_GROUP) != 0, c.group);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_EQ(ItemKind(made), c.kind);
    EXPECT_EQ(GetWindow(made, GW_HWNDPREV), before);
    HFONT font = c.group ? DialogFont : DialogPlainFont;
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(made, WM_GETFONT, 0, 0)), font);
    RECT now = ItemRect(d, c.item);
    EXPECT_EQ(now.left, was.left);
    EXPECT_EQ(now.top, was.top);
    EXPECT_EQ(now.bottom - now.top, was.bottom - was.top);
    EXPECT_EQ(now.right - now.left, CheckBoxAllowance + TextWidth(font, c.title));
  }
  // A push button is no check box: left as it was.
  HWND button = GetDlgItem(d, 11);
  EXPECT_EQ(MakeCheckBoxOrRadioItem(11, 1), button);
  EXPECT_EQ(ClassOf(button), "ZT3DlogButton");

  // A new title refits the box; an empty one leaves the allowance alone.
  SetIText(10, P("&Hi"));
  EXPECT_EQ(ItemRect(d, 10).right - ItemRect(d, 10).left, CheckBoxAllowance + TextWidth(DialogFont, "Hi"));
  SetIText(10, P(""));
  EXPECT_EQ(ItemRect(d, 10).right - ItemRect(d, 10).left, CheckBoxAllowance);
  DisposeDialog(&d);
}

// The remade check box turns over once per click: the dialog manager turns it, not the
// button itself.
TEST_F(DialogItemStyles, ARemadeCheckBoxTurnsOverOncePerClick) {
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  HWND box = MakeCheckBoxOrRadioItem(10, 1);
  SetIText(10, P("Update"));
  Show(d);
  for (UINT expected : {BST_CHECKED, BST_UNCHECKED}) {
    SendMessageA(box, BM_CLICK, 0, 0);
    int16_t item = 0;
    for (int i = 0; i < 20 && item == 0; ++i) ModalDialogStep(d, nullptr, &item);
    EXPECT_EQ(item, 10);
    EXPECT_EQ(IsDlgButtonChecked(d, 10), expected);
  }
  DisposeDialog(&d);
}

// --- frames before the new shell ------------------------------------------------------

TEST_F(DialogItemStyles, EtchedAndSunkenStaticsBecomePlainFramesBeforeTheNewShell) {
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  struct Case {
    DWORD style;
    bool newShell;
    LONG becomes;  // -1: left as it was
  } cases[] = {
      {0x10, false, SS_GRAYFRAME},   {0x11, false, SS_GRAYFRAME}, {0x12, false, SS_GRAYFRAME},
      {0x1000, false, SS_BLACKRECT}, {SS_LEFT, false, -1},        {0x10, true, -1},
      {0x1000, true, -1},
  };
  int16_t id = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style << (c.newShell ? " new shell" : ""));
    HasNewShell = c.newShell;
    HWND s = CreateWindowExA(0, "Static", "frame", WS_CHILD | WS_VISIBLE | c.style, 5, 5, 40, 10, d,
                             reinterpret_cast<HMENU>(intptr_t(id)), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(s, nullptr);
    HWND now = ReplaceNewShellStatic(s);
    if (c.becomes < 0) {
      EXPECT_EQ(now, s);
      EXPECT_EQ(GetWindowLongA(now, GWL_STYLE) & 0x101F, LONG(c.style & 0x101F));
    } else {
      EXPECT_NE(now, s);
      EXPECT_FALSE(IsWindow(s));
      EXPECT_EQ(now, GetDlgItem(d, id));
      EXPECT_EQ(GetWindowLongA(now, GWL_STYLE), LONG(WS_CHILD | WS_VISIBLE | c.becomes));
      EXPECT_EQ(TextOf(now), "");
      EXPECT_EQ(ItemKind(now), kUserItem);
    }
    ++id;
  }
  DisposeDialog(&d);
}

// Dialog 5511's group box "Button Captions" (item 8) takes the dialog font; a static handed
// over is treated as ReplaceNewShellStatic treats it.
TEST_F(DialogItemStyles, AGroupBoxIsPreparedInTheDialogFont) {
  DialogPtr d = Open(5511);
  ASSERT_NE(d, nullptr);
  HWND group = GetDlgItem(d, 8);
  ASSERT_EQ(GetWindowLongA(group, GWL_STYLE) & 0x0F, BS_GROUPBOX);
  EXPECT_EQ(PrepareGroupBox(group), group);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(group, WM_GETFONT, 0, 0)), DialogFont);
  HWND etched = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | 0x10, 5, 5, 40, 2, d,
                                reinterpret_cast<HMENU>(intptr_t(70)), GetModuleHandleA(nullptr), nullptr);
  HasNewShell = 0;  // the etched line is replaced only before the new shell
  HWND now = PrepareGroupBox(etched);
  EXPECT_EQ(GetWindowLongA(now, GWL_STYLE) & 0x1F, SS_GRAYFRAME);
  DisposeDialog(&d);
}

// A group box's title with a placeholder follows each new parameter text.
TEST_F(DialogItemStyles, AGroupBoxTitleFollowsTheParameterTexts) {
  DialogPtr d = Open(5511);
  ASSERT_NE(d, nullptr);
  Show(d);
  HWND group = GetDlgItem(d, 8);
  SetWindowTextA(group, "Captions of ^0");
  ParamTextRedraw(P("Orders"), nullptr, nullptr, nullptr);
  EXPECT_EQ(TextOf(group), "Captions of Orders");
  ParamTextRedraw(P("Clients"), nullptr, nullptr, nullptr);
  EXPECT_EQ(TextOf(group), "Captions of Clients");
  DisposeDialog(&d);
}

// --- merged panels ---------------------------------------------------------------------

int32_t QuietPanel(DialogPtr, int16_t, int16_t, int32_t) { return 0; }

// The General page's check boxes are system check boxes, its texts carry the dialog style;
// the Memory page's radio buttons are the system's own and the Modem page's frame is in
// the dialog font.
TEST_F(DialogItemStyles, MergedPanelItemsArePreparedByKind) {
  DialogPtr d = Open(700);
  ASSERT_NE(d, nullptr);
  TabPanelSet* set = nullptr;
  ASSERT_TRUE(InstallTabPanels(3, &set, 700, 0));
  for (int16_t i = 0; i < 4; ++i) SetTabPanelProc(set, i, 0, QuietPanel);
  for (int16_t box : {16, 17, 22, 8}) {
    SCOPED_TRACE(box);
    HWND c = GetDlgItem(d, box);
    EXPECT_EQ(ClassOf(c), "Button");
    EXPECT_EQ(GetWindowLongA(c, GWL_STYLE) & (0x0F | WS_GROUP), BS_CHECKBOX | WS_GROUP);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)), DialogFont);
  }
  for (int16_t text : {14, 18}) {
    SCOPED_TRACE(text);
    DialogItemRecord* r = FindItemRecord(d, text);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, kStyledStaticRecord);
    EXPECT_EQ(r->styled.justification, 0);
    EXPECT_EQ(r->styled.style.font, DialogTextStyle.font);
    EXPECT_EQ(r->styled.style.size, DialogTextStyle.size);
    EXPECT_EQ(r->styled.style.face, DialogTextStyle.face);
  }
  ASSERT_TRUE(SelectTabPanel(set, 1, 0));  // Memory: "during idle time" and "every"
  for (int16_t radio : {10, 11})
    EXPECT_EQ(GetWindowLongA(GetDlgItem(d, radio), GWL_STYLE) & (0x0F | WS_GROUP),
              BS_RADIOBUTTON | WS_GROUP)
        << radio;
  ASSERT_TRUE(SelectTabPanel(set, 2, 0));  // Modem: the frame "Modem commands"
  HWND group = GetDlgItem(d, 20);
  ASSERT_EQ(GetWindowLongA(group, GWL_STYLE) & 0x0F, BS_GROUPBOX);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(group, WM_GETFONT, 0, 0)), DialogFont);
  DisposeDialog(&d);
  DisposeTabPanels(&set);
}

// --- drop-down pop-ups ----------------------------------------------------------------

MenuHandle EntriesMenu(int16_t id, int count) {
  MenuHandle menu = ML_NewMenu(id, P("Menu"));
  for (int i = 1; i <= count; ++i) M_AppendMenu(menu, P(("Entry " + std::to_string(i)).c_str()));
  return menu;
}

// A drop-down pop-up keeps its maximum in its record and reads no more; a drop-down list
// has no typed text to limit; an edit field is limited and re-created.
TEST_F(DialogItemStyles, TheMaximumLengthOfADropDownIsItsRecords) {
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  HWND drop = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 120, 125, 60, 80,
                              d, reinterpret_cast<HMENU>(intptr_t(40)), GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(drop, nullptr);
  MenuHandle menu = EntriesMenu(201, 3);
  InstallPopupMenuItem(40, 1, 1, menu, 0, false, true);
  InstallPopupMenuItem(13, 1, 1, menu, 0, false, true);
  drop = GetDlgItem(d, 40);
  HWND list = GetDlgItem(d, 13);
  HWND edit = GetDlgItem(d, 7);

  SetEditItemMaxLength(40, 5);
  SetEditItemMaxLength(13, 5);
  SetEditItemMaxLength(7, 3);
  EXPECT_EQ(GetDlgItem(d, 40), drop);  // pop-ups are not re-created
  EXPECT_EQ(GetDlgItem(d, 13), list);
  EXPECT_EQ(FindItemRecord(d, 40)->popup.maxLength, 5);
  EXPECT_EQ(FindItemRecord(d, 13)->popup.maxLength, 32760);
  EXPECT_NE(GetDlgItem(d, 7), edit);
  EXPECT_EQ(ClassOf(GetDlgItem(d, 7)), "ZT3DlogEdit");
  EXPECT_EQ(GetEditRecord(d, 7, false)->edit.maxLength, 3);

  struct Case {
    int16_t item;
    const char* set;
    const char* read;
  } cases[] = {{40, "abcdefgh", "abcde"}, {40, "abc", "abc"}, {7, "123456", "123"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    SetIText(c.item, P(c.set));
    Str255 text;
    GetIText(c.item, text);
    EXPECT_EQ(S(text), c.read);
  }
  DisposeDialog(&d);
  M_DisposeMenu(menu);
}

// --- colour pop-ups -------------------------------------------------------------------

HWND gPaintedPort = nullptr;
void PaintSwatch(DialogPtr dialog, int16_t item) {
  HWND port = GetDlgItem(dialog, item);
  gPaintedPort = port;
  HDC dc = GetDC(port);
  RECT r;
  GetClientRect(port, &r);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  DeleteObject(red);
  ReleaseDC(port, dc);
}

std::vector<int16_t> Checked(MenuHandle menu) {
  std::vector<int16_t> on;
  for (int16_t i = 1; i <= CountMItems(menu); ++i) {
    int16_t mark = 0;
    GetItemMark(menu, i, &mark);
    if (mark) on.push_back(i);
  }
  return on;
}

class ColourPopups : public DialogItemStyles {
 protected:
  void SetUp() override {
    DialogItemStyles::SetUp();
    if (Stopped()) return;
    menu_ = EntriesMenu(kTextColourMenuId, 5);
    CheckItem(menu_, 5, true);  // left over from elsewhere
    dialog_ = Open(1500);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    DialogItemStyles::TearDown();
    if (menu_) M_DisposeMenu(menu_);
  }
  int16_t Hit() {
    int16_t item = 0;
    for (int i = 0; i < 40; ++i)
      if (ModalDialogStep(dialog_, nullptr, &item) && item != 0) return item;
    return 0;
  }
  MenuHandle menu_ = nullptr;
  DialogPtr dialog_ = nullptr;
};

// The text-colour menu makes a port over the item, not a combo box, with only the current
// entry checked; installing again keeps the port.
TEST_F(ColourPopups, TheTextColourMenuMakesAPortWithTheCurrentEntryChecked) {
  HWND before = GetWindow(GetDlgItem(dialog_, 13), GW_HWNDPREV);
  InstallPopupMenuItem(13, 1, 2, menu_, 0, false, true);
  HWND port = GetDlgItem(dialog_, 13);
  EXPECT_EQ(ClassOf(port), "ZT3DlogPort");
  EXPECT_EQ(GetWindow(port, GW_HWNDPREV), before);
  DialogItemRecord* r = FindItemRecord(dialog_, 13);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->kind, kColourPopupRecord);
  EXPECT_EQ(GetPopupItemValue(13), 2);
  EXPECT_EQ(Checked(menu_), std::vector<int16_t>{2});
  EXPECT_EQ(SendMessageA(port, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  Rect rect;
  EXPECT_NE(FocusUserItemPort(dialog_, 13, &rect, true), nullptr);
  FocusUserItemPort(dialog_, 13, &rect, false);

  InstallPopupMenuItem(13, 1, 4, menu_, 0, false, true);
  EXPECT_EQ(GetDlgItem(dialog_, 13), port);
  EXPECT_EQ(FindItemRecord(dialog_, 13), r);
  EXPECT_EQ(GetPopupItemValue(13), 4);
  EXPECT_EQ(Checked(menu_), std::vector<int16_t>{4});
  DisposeDialog(&dialog_);
  EXPECT_FALSE(IsWindow(port));
}

// An item that is a user-item port already becomes the colour pop-up in the same port.
TEST_F(ColourPopups, APortAlreadyThereBecomesTheColourPopup) {
  InstallUserItemPort(13);
  HWND port = GetDlgItem(dialog_, 13);
  DialogItemRecord* r = FindItemRecord(dialog_, 13);
  ASSERT_NE(r, nullptr);
  InstallPopupMenuItem(13, 1, 3, menu_, 0, false, true);
  EXPECT_EQ(GetDlgItem(dialog_, 13), port);
  EXPECT_EQ(FindItemRecord(dialog_, 13), r);
  EXPECT_EQ(r->kind, kColourPopupRecord);
  EXPECT_EQ(GetPopupItemValue(13), 3);
  EXPECT_FALSE(DialogSetUpFailed(dialog_));
}

// What the toolbox's pop-up showed while it was open, and the keys then given to it.
struct OpenPopUp {
  bool seen = false;
  RECT where{};
  std::vector<int16_t> checked;
};
OpenPopUp gOpen;
std::vector<WPARAM> gPopUpKeys;

void CALLBACK NoteAndAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowA("#32768", nullptr);
  if (!popup) return;
  KillTimer(nullptr, timer);
  gOpen.seen = true;
  GetWindowRect(popup, &gOpen.where);
  auto shown = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  for (int i = 0; shown && i < GetMenuItemCount(shown); ++i)
    if (GetMenuState(shown, UINT(i), MF_BYPOSITION) & MF_CHECKED) gOpen.checked.push_back(int16_t(i + 1));
  for (WPARAM key : gPopUpKeys) {
    PostMessageA(popup, WM_KEYDOWN, key, 1);
    PostMessageA(popup, WM_KEYUP, key, 0xC0000001);
  }
}

// A click or the Down arrow pops the menu up under the port (the toolbox's own pop-up);
// a choice moves the check mark, is an item hit and repaints the swatch; no choice changes
// nothing.
TEST_F(ColourPopups, AClickOrTheDownArrowChoosesFromTheMenu) {
  InstallPopupMenuItem(13, 1, 2, menu_, 0, false, true);
  SetUserItemProc(dialog_, 13, PaintSwatch);
  Show(dialog_);
  HWND port = GetDlgItem(dialog_, 13);
  RECT screen;
  GetWindowRect(port, &screen);
  struct Case {
    UINT message;
    WPARAM key;
    std::vector<WPARAM> keys;  // given to the open pop-up: Down n times picks entry n
    int16_t hit, value;
    std::vector<int16_t> checkedBefore;  // empty: no pop-up
  } cases[] = {
      {WM_LBUTTONDOWN, 0, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 13, 3, {2}},
      {WM_KEYDOWN, VK_DOWN, {VK_DOWN, VK_RETURN}, 13, 1, {3}},
      {WM_LBUTTONDOWN, 0, {VK_ESCAPE}, 0, 1, {1}},
      {WM_KEYDOWN, VK_UP, {}, 0, 1, {}},  // no menu for other keys
  };
  SetFocus(port);  // no edit field's notices as the focus moves
  Pump();
  ItemHit = 0;  // the edit field's notice as it lost the focus
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gOpen = OpenPopUp{};
    gPopUpKeys = c.keys;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, NoteAndAnswer);
    gPaintedPort = nullptr;
    PostMessageA(port, c.message, c.key, 0);
    EXPECT_EQ(Hit(), c.hit);
    Pump();
    KillTimer(nullptr, timer);
    EXPECT_EQ(GetPopupItemValue(13), c.value);
    EXPECT_EQ(Checked(menu_), std::vector<int16_t>{c.value});
    EXPECT_EQ(gOpen.seen, !c.checkedBefore.empty());
    if (gOpen.seen) {
      EXPECT_EQ(gOpen.checked, c.checkedBefore);
      EXPECT_EQ(gOpen.where.left, screen.left);  // beneath the port
      EXPECT_EQ(gOpen.where.top, screen.bottom);
      EXPECT_EQ(GetFocus(), port);
    }
    EXPECT_EQ(gPaintedPort != nullptr, c.hit != 0);
  }
  DisposeDialog(&dialog_);
}

// With the focus the port shows a focus frame two pixels inside its edge over the swatch.
TEST_F(ColourPopups, AFocusedColourPopupShowsItsFocusFrame) {
  InstallPopupMenuItem(13, 1, 2, menu_, 0, false, true);
  SetUserItemProc(dialog_, 13, PaintSwatch);
  Show(dialog_);
  HWND port = GetDlgItem(dialog_, 13);
  for (bool focused : {false, true}) {
    SCOPED_TRACE(focused);
    SetFocus(focused ? port : GetDlgItem(dialog_, 7));
    InvalidateRect(port, nullptr, TRUE);
    UpdateWindow(port);
    Pump();
    int w = 0, h = 0;
    std::vector<COLORREF> pixels = ClientPixels(port, &w, &h);
    ASSERT_GT(w * h, 0);
    int framed = 0;  // pixels of the frame's top edge that are not the swatch's red
    for (int x = 2; x < w - 2; ++x) framed += pixels[size_t(2 * w + x)] != RGB(255, 0, 0);
    EXPECT_EQ(framed > 0, focused);
    EXPECT_EQ(pixels[size_t(w + w / 2)], RGB(255, 0, 0));  // outside the frame: the swatch
  }
  DisposeDialog(&dialog_);
}

// A port draws in the program's palette when there is one.
TEST_F(ColourPopups, APortDrawsInTheProgramsPalette) {
  struct {
    LOGPALETTE head;
    PALETTEENTRY more[1];
  } colours = {{0x300, 2, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}}};
  HPALETTE palette = CreatePalette(&colours.head);
  fakes::ProgramPaletteForTests() = palette;
  InstallUserItemPort(8);
  fakes::ProgramPaletteForTests() = nullptr;
  InstallUserItemPort(7);
  HWND withPalette = GetDlgItem(dialog_, 8), without = GetDlgItem(dialog_, 7);
  HDC dc = GetDC(withPalette);  // the port's own device context
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), palette);
  ReleaseDC(withPalette, dc);
  dc = GetDC(without);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
  ReleaseDC(without, dc);
  DisposeDialog(&dialog_);
  DeleteObject(palette);
}

// --- grey text on few colours ---------------------------------------------------------

// The text's pixels as a display of two colours shows them: the dialog font drawn into a
// monochrome bitmap, true where ink is.
std::vector<bool> MonochromeText(HWND like, int width, int height) {
  char text[512] = "";
  int n = GetWindowTextA(like, text, sizeof text);
  HDC screen = GetDC(like);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT r = {0, 0, width, height};
  FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ font = SelectObject(memory, DialogFont);
  SetTextColor(memory, RGB(0, 0, 0));
  SetBkMode(memory, TRANSPARENT);
  DrawTextA(memory, text, n, &r, DT_WORDBREAK);
  SelectObject(memory, font);
  std::vector<bool> ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ink.push_back(GetPixel(memory, x, y) == RGB(0, 0, 0));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(like, screen);
  return ink;
}

// Below 5 bits per pixel a disabled static is greyed through a pattern: no emboss colours,
// and about half of the text's own pixels.
TEST_F(DialogItemStyles, BelowFiveBitsGreyTextIsAPatternOfTheText) {
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  Show(d);
  HWND text = GetDlgItem(d, 3);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  DrawingDisplayBits = 4;
  EnableDItem(3, false);
  Pump();
  int w = 0, h = 0;
  std::vector<COLORREF> grey = ClientPixels(text, &w, &h);
  std::vector<bool> ink = MonochromeText(text, w, h);
  ASSERT_EQ(grey.size(), ink.size());
  int inked = 0, strays = 0, textPixels = 0;
  for (size_t i = 0; i < grey.size(); ++i) {
    textPixels += ink[i];
    if (grey[i] == face) continue;
    if (ink[i]) ++inked;
    else ++strays;
  }
  EXPECT_EQ(strays, 0);
  EXPECT_GT(inked * 10, textPixels * 3);  // a pattern: neither all of the text nor none
  EXPECT_LT(inked * 10, textPixels * 7);
  EXPECT_EQ(Count(grey, GetSysColor(COLOR_BTNHIGHLIGHT)), 0);
  EXPECT_EQ(Count(grey, GetSysColor(COLOR_BTNSHADOW)), 0);

  DrawingDisplayBits = 24;  // the embossed look again
  RedrawWindow(text, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  std::vector<COLORREF> embossed = ClientPixels(text, &w, &h);
  EXPECT_GT(Count(embossed, GetSysColor(COLOR_BTNHIGHLIGHT)), 0);
  DisposeDialog(&d);
}

// --- the 3-D look and grey text before the new shell -----------------------------------

std::vector<std::pair<HWND, uint16_t>>& LookCalls() {
  static std::vector<std::pair<HWND, uint16_t>> calls;
  return calls;
}

void RecordLook(void* control, uint16_t mode) {
  LookCalls().push_back({static_cast<HWND>(control), mode});
}

// The modes each control was given the look in.
std::vector<uint16_t> LooksOf(HWND control) {
  std::vector<uint16_t> modes;
  for (const auto& [c, mode] : LookCalls())
    if (c == control) modes.push_back(mode);
  return modes;
}

// Every control the dialog manager makes gets the 3-D look by its kind (buttons and check
// boxes 0, edit fields 2, pop-ups 3, group boxes and frames 4), except static texts.
TEST_F(DialogItemStyles, RemadeControlsGetTheThreeDLookByTheirKind) {
  LookCalls().clear();
  SetControl3DLookProc(RecordLook);
  DialogPtr d = Open(1500);
  ASSERT_NE(d, nullptr);
  int buttons = 0, statics = 0;
  int16_t edit = 0;
  for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    const std::string name = ClassOf(c);
    SCOPED_TRACE(name);
    if (name == "ZT3DlogButton") {
      ++buttons;
      EXPECT_EQ(LooksOf(c), std::vector<uint16_t>{kLook3DButton});
    } else if (name == "ZT3DlogStat") {
      ++statics;
      EXPECT_TRUE(LooksOf(c).empty());
    }
    if (!edit && ItemKind(c) == kEditTextItem) edit = int16_t(GetDlgCtrlID(c));
  }
  EXPECT_GT(buttons, 0);
  EXPECT_GT(statics, 0);
  ASSERT_NE(edit, 0);
  SetEditItemLongRange(edit, 1, 0, 10);
  EXPECT_EQ(ClassOf(GetDlgItem(d, edit)), "ZT3DlogEdit");
  EXPECT_EQ(LooksOf(GetDlgItem(d, edit)), std::vector<uint16_t>{kLook3DEdit});
  HWND check = MakeCheckBoxOrRadioItem(10, 1);
  EXPECT_EQ(LooksOf(check), std::vector<uint16_t>{kLook3DButton});
  DisposeDialog(&d);

  d = Open(5511);
  ASSERT_NE(d, nullptr);
  HWND group = GetDlgItem(d, 8);
  PrepareGroupBox(group);
  EXPECT_EQ(LooksOf(group), std::vector<uint16_t>{kLook3DStatic});
  DisposeDialog(&d);

  d = Open(503);
  ASSERT_NE(d, nullptr);
  MenuHandle menu = ML_NewMenu(202, P("Look"));
  M_AppendMenu(menu, P("One"));
  InstallPopupMenuItem(4, 0, 1, menu, 0, false, true);
  EXPECT_EQ(LooksOf(GetDlgItem(d, 4)), std::vector<uint16_t>{kLook3DCombo});
  DisposeDialog(&d);
  M_DisposeMenu(menu);

  // Without the routine nothing is asked.
  SetControl3DLookProc(nullptr);
  LookCalls().clear();
  d = Open(1500);
  DisposeDialog(&d);
  EXPECT_TRUE(LookCalls().empty());
}

// Before the new shell grey text is the system's grey-text colour, without the highlight;
// on a background of that very colour it is drawn mid or light grey; a system without the
// colour greys it through a pattern.
TEST_F(DialogItemStyles, BeforeTheNewShellGreyTextIsTheSystemsGreyText) {
  HasNewShell = 0;
  const COLORREF window = RGB(255, 255, 255);
  struct Case {
    const char* what;
    int32_t grey;        // the system's grey-text colour
    COLORREF background;
    COLORREF drawn;      // the colour the text must show; 0: the pattern
  } cases[] = {
      {"grey text", RGB(0x80, 0x80, 0x80), window, RGB(0x80, 0x80, 0x80)},
      {"another grey", RGB(0x60, 0x60, 0x60), window, RGB(0x60, 0x60, 0x60)},
      {"mid grey on itself", RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0)},
      {"grey on itself", RGB(0x60, 0x60, 0x60), RGB(0x60, 0x60, 0x60), RGB(0x80, 0x80, 0x80)},
      {"no grey", 0, window, 0},
  };
  const int w = 120, h = 24;
  const unsigned char text[] = "\x06" "Browse";
  // Without smoothing, so that every pixel of the text is the colour it is drawn in.
  HFONT sharp = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                            NONANTIALIASED_QUALITY, 0, "Arial");
  ASSERT_NE(sharp, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingGrayTextColour = c.grey;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, sharp);
    RECT all = {0, 0, w, h};
    HBRUSH ground = CreateSolidBrush(c.background);
    FillRect(dc, &all, ground);
    DeleteObject(ground);
    SetBkColor(dc, c.background);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT r = {2, 2, w - 2, h - 2};
    DrawItemText(text, DT_SINGLELINE, false, true, &r, dc);
    int drawn = 0, black = 0, highlight = 0, other = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        COLORREF p = GetPixel(dc, x, y);
        if (p == c.background) continue;
        if (c.drawn && p == c.drawn) ++drawn;
        else if (p == RGB(0, 0, 0)) ++black;
        else if (p == GetSysColor(COLOR_BTNHIGHLIGHT)) ++highlight;
        else ++other;
      }
    if (c.drawn) {
      EXPECT_GT(drawn, 20);
      EXPECT_EQ(black, 0);
      EXPECT_EQ(other, 0);
    } else {
      EXPECT_GT(black + other, 10);  // the pattern leaves part of the text
    }
    EXPECT_EQ(highlight, 0);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));  // the colour is put back
    SelectObject(dc, oldFont);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  DeleteObject(sharp);
}

}  // namespace
