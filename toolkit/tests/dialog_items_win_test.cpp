// Under Wine, in-process: the dialog fonts, and the static texts and buttons that every new
// dialog re-creates in the program's classes, checked against the templates themselves and
// against the pixels of their own drawing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_fonts.h"
#include "dialog_records.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "port_stack.h"
#include "tb_fonts.h"
#include "tb_ports.h"
#include "tb_text.h"

namespace {

// Builds a Pascal string, a length byte followed by the characters, in one of eight rotating
// buffers. "abc" becomes 3, 'a', 'b', 'c'. The four strings of a ParamText call can therefore live
// side by side, but the ninth call reuses the first buffer, so a result is not for keeping. The
// length has to fit in one byte, 255 at most.
const unsigned char* P(const char* s) {
  static unsigned char buf[8][256];
  static int next = 0;
  unsigned char* b = buf[next++ % 8];
  b[0] = uint8_t(std::strlen(s));
  std::memcpy(b + 1, s, b[0]);
  return b;
}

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

// The font a dialog template asks for, read from the template's own bytes.
struct TemplateFont {
  // A size of 0 survives when the template is not found or names no font; the font test asserts on
  // it before it uses the other fields.
  int points = 0, weight = FW_NORMAL;
  bool italic = false;
  std::string face;
};

// Steps over one variable-length template field. 0xFFFF announces an ordinal in the next word, two
// words in all; anything else is a zero-terminated string of 16-bit characters. An empty field is
// a single zero word, so the loop does not run and the result is p + 1.
const uint16_t* SkipSzOrOrd(const uint16_t* p) {
  if (*p == 0xFFFF) return p + 2;
  while (*p) ++p;
  return p + 1;
}

// Walks the template by hand because the font fields have no fixed offset: they follow the menu,
// class and title, whose lengths vary. Returns the default TemplateFont when there is nothing to
// read.
TemplateFont ReadTemplateFont(int16_t id) {
  TemplateFont f;
  HMODULE library = static_cast<HMODULE>(ResourceInstance);
  // Resource type 5 is RT_DIALOG, the raw dialog template.
  HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
  if (!found) return f;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(library, found)));
  const uint16_t* p;
  DWORD style;
  // An extended template has 0xFFFF in its second word. The two layouts keep the style and the
  // first variable field at different offsets, so this is settled first.
  bool extended = reinterpret_cast<const uint16_t*>(bytes)[1] == 0xFFFF;
  if (extended) {
    // The extended header holds version, signature, help id and extended style before the style (2
    // + 2 + 4 + 4 = 12); the item count and four coordinates after it bring the menu field to 26.
    std::memcpy(&style, bytes + 12, 4);
    p = reinterpret_cast<const uint16_t*>(bytes + 26);
  } else {
    // The plain header begins with the style; the extended style, item count and four coordinates
    // follow, 4 + 4 + 2 + 8 = 18 bytes up to the menu field.
    std::memcpy(&style, bytes, 4);
    p = reinterpret_cast<const uint16_t*>(bytes + 18);
  }
  p = SkipSzOrOrd(SkipSzOrOrd(SkipSzOrOrd(p)));  // menu, class, title
  // Without DS_SETFONT the font fields are absent and the next words already belong to the items.
  if (!(style & DS_SETFONT)) return f;
  f.points = *p++;
  if (extended) {
    f.weight = *p++;
    // Italic and character set share one word; the italic flag is its low byte.
    f.italic = (*p & 0xFF) != 0;
    ++p;
  }
  while (*p) f.face.push_back(char(*p++));
  return f;
}

// The pixels of a window's client area as the screen shows them.
std::vector<COLORREF> ClientPixels(HWND w, int* width, int* height) {
  // A client rectangle starts at 0, 0, so right and bottom are the width and height handed back.
  RECT r;
  GetClientRect(w, &r);
  *width = r.right;
  *height = r.bottom;
  HDC source = GetDC(w);
  HDC memory = CreateCompatibleDC(source);
  // The bitmap must be made from the window's DC: a new memory DC holds a one-pixel monochrome
  // bitmap, and one compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(source, r.right, r.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Copies what is on the screen now and does not ask the window to paint, so callers show, update
  // and pump first.
  BitBlt(memory, 0, 0, r.right, r.bottom, source, 0, 0, SRCCOPY);
  std::vector<COLORREF> pixels;
  // Rows from the top, each from the left: pixel x, y ends up at index y * width + x.
  // ReferencePixels uses the same order, so the two vectors compare directly.
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) pixels.push_back(GetPixel(memory, x, y));
  // A bitmap cannot be deleted while it is selected into a DC, hence the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(w, source);
  return pixels;
}

// The text drawn by hand the way a dialog's static shows it: the dialog font on the
// button face, word-broken.
std::vector<COLORREF> ReferencePixels(HWND like, const std::string& text, int width, int height) {
  // The window passed in lends its colour format, so that GetPixel rounds colours alike on both
  // sides, and its style for the prefix handling below.
  HDC screen = GetDC(like);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT r = {0, 0, width, height};
  FillRect(memory, &r, GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ font = SelectObject(memory, DialogFont);
  // A new DC draws text on an opaque background, white by default; the character cells have to
  // take the button face to blend with the fill.
  SetBkColor(memory, GetSysColor(COLOR_BTNFACE));
  SetTextColor(memory, GetSysColor(COLOR_WINDOWTEXT));
  UINT format = DT_WORDBREAK;
  // With SS_NOPREFIX an ampersand is an ordinary character; otherwise DrawText swallows it and
  // underlines the next letter. The reference has to follow the control's own style.
  if (GetWindowLongA(like, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
  DrawTextA(memory, text.c_str(), int(text.size()), &r, format);
  // DialogFont is shared with the program, so it is taken out of the DC before the DC goes.
  SelectObject(memory, font);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(like, screen);
  return pixels;
}

// Counts exact matches only; a blended shade near the colour does not count.
int Count(const std::vector<COLORREF>& pixels, COLORREF colour) {
  int n = 0;
  for (COLORREF c : pixels) n += c == colour;
  return n;
}

// Empties the queue without waiting. Paint messages are handed out once nothing else is pending,
// so pending repaints are done on return as well.
void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// Answers FALSE to everything, leaving the work to the system's dialog handling, so a dialog made
// with it keeps the controls and titles of its template.
INT_PTR CALLBACK Silent(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Starts each test with four empty parameter texts, so that strings set by an earlier test cannot
// reach a template's placeholders.
class DialogItems : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    ParamText(P(""), P(""), P(""), P(""));
  }
  void TearDown() override {
    // An ASSERT may leave a test with dialogs still open. They are disposed from the current one
    // outward; a copy of the pointer is passed because DisposeDialog clears its argument.
    while (CurrentDialog) {
      DialogPtr d = CurrentDialog;
      DisposeDialog(&d);
    }
    Pump();
  }
};

// The style comes from the template font of dialog 700 as Wine realises it.
TEST_F(DialogItems, TheDialogFontsFollowTheTemplateFont) {
  TemplateFont t = ReadTemplateFont(700);
  ASSERT_GT(t.points, 0);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  // A negative height asks for the character height without internal leading: 8 points at 96 dpi
  // are 8 * 96 / 72, rounded to 11, so -11 is passed.
  HFONT asked = CreateFontA(-MulDiv(t.points, dpi, 72), 0, 0, 0, t.weight, t.italic, 0, 0,
                            DEFAULT_CHARSET, 0, 0, 0, 0, t.face.c_str());
  HGDIOBJ old = SelectObject(screen, asked);
  char realised[LF_FACESIZE] = "";
  // The face may be substituted when the font is selected; the name of the font really in use is
  // what the program's fonts are compared with, not the name in the template.
  GetTextFaceA(screen, sizeof realised, realised);
  SelectObject(screen, old);
  DeleteObject(asked);
  ReleaseDC(nullptr, screen);

  Str255 name;
  GetFontName(DialogTextStyle.font, name);
  // GetFontName answers in the Macintosh character set; the name is converted in place so it can
  // be compared with the Windows name.
  MapText(name + 1, name[0], kMapMacToWindows);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), realised);
  EXPECT_EQ(DialogTextStyle.size, t.points);
  EXPECT_EQ(DialogTextStyle.face, uint8_t((t.weight >= FW_BOLD ? kStyleBold : 0) |
                                          (t.italic ? kStyleItalic : 0)));
  EXPECT_EQ(CheckBoxAllowance, dpi <= 96 ? 22 : 25);

  // DialogFont is expected as either bold or normal: a template weight of 600 is below FW_BOLD and
  // counts as normal. DialogPlainFont stays normal whatever the template says.
  struct Case {
    HFONT font;
    LONG weight;
  } cases[] = {{DialogFont, t.weight >= FW_BOLD ? FW_BOLD : FW_NORMAL}, {DialogPlainFont, FW_NORMAL}};
  for (const Case& c : cases) {
    LOGFONTA lf{};
    ASSERT_TRUE(c.font && GetObjectA(c.font, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, -MulDiv(t.points, dpi, 72));
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_STREQ(lf.lfFaceName, realised);
  }
}

// Every static text and button is re-created in the program's class in its old place in
// the Z order, with its kind and text; the other controls stay as the template made them.
TEST_F(DialogItems, TextsAndButtonsAreRecreatedInTheirPlaces) {
  for (int16_t id : {int16_t(8), int16_t(11), int16_t(515), int16_t(1500)}) {
    SCOPED_TRACE("dialog " + std::to_string(id));
    // The same template made by the system alone serves as the model: its controls still have
    // their own classes and raw titles.
    HWND plain = CreateDialogParamA(static_cast<HINSTANCE>(ResourceInstance),
                                    MAKEINTRESOURCEA(id), nullptr, Silent, 0);
    ASSERT_NE(plain, nullptr);
    DialogPtr d = GetNewDialog(id, 0);
    ASSERT_NE(d, nullptr);
    // Both child lists are walked in step, in Z order. A control re-created in the wrong place
    // would pair up different ids.
    HWND a = GetWindow(plain, GW_CHILD), b = GetWindow(d, GW_CHILD);
    int recreated = 0;
    for (; a && b; a = GetWindow(a, GW_HWNDNEXT), b = GetWindow(b, GW_HWNDNEXT)) {
      int ctlId = GetDlgCtrlID(a);
      SCOPED_TRACE("item " + std::to_string(ctlId));
      EXPECT_EQ(GetDlgCtrlID(b), ctlId);
      std::string raw = TextOf(a);
      // The first character of a template title is the item's kind: '9' stands for edit text,
      // another digit for the kind of that number, and an empty title counts as 0.
      char digit = raw.empty() ? '0' : raw[0];
      int16_t kind = ItemKind(b);
      EXPECT_EQ(kind, digit == '9' ? kEditTextItem : digit - '0');
      std::string expectedClass = ClassOf(a);
      // Only ids from 1 to 0x7FFF belong to numbered items; a static with the usual id of -1 stays
      // in the system's class.
      bool numbered = ctlId > 0 && ctlId < 0x8000;
      if (numbered && kind == kStaticTextItem) expectedClass = "ZT3DlogStat";
      if (numbered && kind == kButtonItem) expectedClass = "ZT3DlogButton";
      EXPECT_EQ(ClassOf(b), expectedClass);
      if (expectedClass.rfind("ZT3Dlog", 0) == 0) {
        ++recreated;
        // Titles with placeholders were substituted on creation and differ from the template; the
        // others must match it without the kind digit.
        if (raw.find('^') == std::string::npos) {
          EXPECT_EQ(TextOf(b), raw.substr(1));
        }
        if (kind == kButtonItem) {
          EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(b, WM_GETFONT, 0, 0)), DialogFont);
        }
      }
    }
    // Both walks must end together, otherwise one dialog has controls the other lacks.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_GT(recreated, 0);
    DisposeDialog(&d);
    DestroyWindow(plain);
  }
  // The cancel items are still found by their titles.
  DialogPtr d = GetNewDialog(1500, 0);
  EXPECT_EQ(FindDialogRecord(d)->cancelItem, 2);
  DisposeDialog(&d);
}

// Dialog 1500 showed its raw "^0" until something refreshed it: the text now carries the
// dialog's parameter texts from the first paint on, drawn in the dialog font.
TEST_F(DialogItems, AStaticTextShowsItsParameterTextsFromTheFirstPaint) {
  // The third text brings its own blank: the template reads "^2records", so "7 " gives "7
  // records".
  ParamText(P("Name"), P("x"), P("7 "), P(""));
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  UpdateWindow(d);
  Pump();
  HWND text = GetDlgItem(d, 3);
  const std::string shown =
      "Permanently replace the contents of the field\n\"Name\" in the 7 records of the current "
      "found set?";
  EXPECT_EQ(TextOf(text), shown);
  int w = 0, h = 0;
  std::vector<COLORREF> pixels = ClientPixels(text, &w, &h);
  // Two empty vectors would compare equal, so the area is checked first.
  ASSERT_GT(w * h, 0);
  EXPECT_TRUE(pixels == ReferencePixels(text, shown, w, h));
  std::string raw =
      "Permanently replace the contents of the field\n\"^0\" in the ^2records of the current "
      "found set?";
  // The counter-check: the raw text gives different pixels, so the comparison above can tell the
  // two apart.
  EXPECT_FALSE(pixels == ReferencePixels(text, raw, w, h));
  DisposeDialog(&d);
}

// Disabled static texts are embossed grey: no text colour, the shadow and the highlight.
TEST_F(DialogItems, ADisabledStaticTextIsEmbossedGrey) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  UpdateWindow(d);
  Pump();
  struct Case {
    // The cases run in order on one dialog; the third enables the item again and expects the
    // embossing to be gone.
    bool enabled;
    bool text, shadow, highlight;
  } cases[] = {{true, true, false, false}, {false, false, true, true}, {true, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enabled ? "enabled" : "disabled");
    EnableDItem(3, c.enabled);
    Pump();
    int w = 0, h = 0;
    std::vector<COLORREF> pixels = ClientPixels(GetDlgItem(d, 3), &w, &h);
    EXPECT_EQ(Count(pixels, GetSysColor(COLOR_WINDOWTEXT)) > 0, c.text);
    EXPECT_EQ(Count(pixels, GetSysColor(COLOR_BTNSHADOW)) > 0, c.shadow);
    EXPECT_EQ(Count(pixels, GetSysColor(COLOR_BTNHIGHLIGHT)) > 0, c.highlight);
  }
  DisposeDialog(&d);
}

// What the dialog keys see: disabled or parked statics and disabled buttons take every
// key (-1), so that no dialog key acts on them.
TEST_F(DialogItems, DisabledAndParkedItemsAnswerEveryDialogCode) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  // The dialog keys ask a control this question before they act. -1 has every bit set, including
  // the one for wanting all keys.
  auto code = [&](int16_t item) { return SendMessageA(GetDlgItem(d, item), WM_GETDLGCODE, 0, 0); };
  EXPECT_NE(code(3), -1);
  EXPECT_NE(code(2), -1);
  EnableDItem(3, false);
  EnableDItem(2, false);
  EXPECT_EQ(code(3), -1);
  EXPECT_EQ(code(2), -1);
  EnableDItem(3, true);
  EnableDItem(2, true);
  EXPECT_NE(code(3), -1);
  // Item 3 is enabled at this point, so the -1 comes from hiding alone.
  HideDItem(d, 3);
  EXPECT_EQ(code(3), -1);
  ShowDItem(d, 3);
  EXPECT_NE(code(3), -1);
  DisposeDialog(&d);
}

// A text set with the system's call becomes what the static shows, placeholders and all.
TEST_F(DialogItems, AStaticTextSetFromOutsideIsWhatItDraws) {
  ParamText(P("Name"), P(""), P(""), P(""));
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  ShowDialog(d);
  HWND text = GetDlgItem(d, 3);
  // Goes past the toolkit's own SetIText; the static has to notice the new text and treat it as a
  // text with placeholders.
  SetDlgItemTextA(d, 3, "Field ^0 here");
  Str255 drawn;
  ASSERT_TRUE(StaticShownText(d, text, drawn));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(drawn + 1), drawn[0]), "Field Name here");
  UpdateWindow(text);
  int w = 0, h = 0;
  std::vector<COLORREF> pixels = ClientPixels(text, &w, &h);
  EXPECT_TRUE(pixels == ReferencePixels(text, "Field Name here", w, h));
  ParamTextRedraw(P("Other"), nullptr, nullptr, nullptr);
  // The new string can appear only if "^0" was kept: the shown "Field Name here" has no
  // placeholder left to replace.
  EXPECT_EQ(TextOf(text), "Field Other here");
  DisposeDialog(&d);
}

// --- pictures and user-item ports --------------------------------------------------------

// Bitmap 450 in place of item 3, pixel for pixel, the dialog showing through its magenta.
TEST_F(DialogItems, ABitmapItemIsDrawnWithItsMagentaTransparent) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  SetBitmapItem(3, 450);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, 3)));
  ShowDialog(d);
  UpdateWindow(d);
  Pump();
  RECT item;
  // The rectangle is in the dialog's client coordinates, the same as the pixels captured from the
  // dialog below.
  ASSERT_TRUE(GetDItemRect(d, 3, &item));
  HBITMAP bitmap =
      LoadBitmapA(static_cast<HINSTANCE>(ResourceInstance), MAKEINTRESOURCEA(450));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info;
  GetObjectA(bitmap, sizeof info, &info);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int w = 0, h = 0;
  std::vector<COLORREF> shown = ClientPixels(d, &w, &h);
  int transparent = 0, opaque = 0, wrong = 0;
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) {
      COLORREF source = GetPixel(memory, x, y);
      COLORREF expected = source;
      if (source == RGB(255, 0, 255)) {
        expected = GetSysColor(COLOR_BTNFACE);
        ++transparent;
      } else {
        ++opaque;
      }
      // Bitmap pixel x, y lies at the item's corner plus x, y. With the item at left 10, top 20
      // and a client width of 300, pixel 1, 2 is index 22 * 300 + 11 = 6611.
      wrong += shown[size_t((item.top + y) * w + item.left + x)] != expected;
    }
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  // Both kinds of pixel must occur, or one of the two branches above would go untested.
  EXPECT_GT(transparent, 0);
  EXPECT_GT(opaque, 0);
  EXPECT_EQ(wrong, 0);
  DisposeDialog(&d);
}

int gPaints = 0;
// Brackets its drawing with two FocusUserItemPort calls: true fetches the port and the item's
// rectangle, false ends the drawing. An item without a port gives null, and then there is nothing
// to end.
void PaintRed(DialogPtr dialog, int16_t item) {
  ++gPaints;
  Rect r;
  GrafPort* port = FocusUserItemPort(dialog, item, &r, true);
  if (!port) return;
  // Components have 16 bits here: 0xFFFF is full red and is read back as RGB(255, 0, 0).
  RGBColor red = {0xFFFF, 0, 0};
  ML_RGBForeColor(port, &red);
  ML_PaintRect(port, &r);
  FocusUserItemPort(dialog, item, &r, false);
}

// A port takes the item's place, paints through its procedure and answers a click as a
// hit on its item; it goes with its dialog.
TEST_F(DialogItems, AUserItemPortPaintsThroughItsProcedureAndIsHitByAClick) {
  DialogPtr d = GetNewDialog(1500, 0);
  ASSERT_NE(d, nullptr);
  // Read before the port is installed, because that replaces control 8 and its neighbour could no
  // longer be found through it.
  HWND before = GetWindow(GetDlgItem(d, 8), GW_HWNDPREV);
  InstallUserItemPort(8);
  HWND port = GetDlgItem(d, 8);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(ClassOf(port), "ZT3DlogPort");
  EXPECT_EQ(ItemKind(port), kUserItem);
  EXPECT_EQ(GetWindow(port, GW_HWNDPREV), before);
  gPaints = 0;
  SetUserItemProc(d, 8, PaintRed);
  GrafPtr current = nullptr, after = nullptr;
  GetCurrentPort(&current);
  ShowDialog(d);
  UpdateWindow(d);
  Pump();
  GetCurrentPort(&after);
  // Painting focuses the item's port for a while; the port that was current before must be current
  // again afterwards.
  EXPECT_EQ(after, current);
  EXPECT_GT(gPaints, 0);
  int w = 0, h = 0;
  std::vector<COLORREF> pixels = ClientPixels(port, &w, &h);
  ASSERT_GT(w * h, 0);
  EXPECT_EQ(Count(pixels, RGB(255, 0, 0)), w * h);
  EXPECT_EQ(FocusUserItemPort(d, 3, nullptr, true), nullptr);  // no port there

  // Posted, not sent, so that the modal loop itself fetches the click; the point is in the port's
  // own client coordinates.
  PostMessageA(port, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
  int16_t item = 0;
  for (int i = 0; i < 50 && item == 0; ++i) ModalDialog(d, &item);
  EXPECT_EQ(item, 8);
  DisposeDialog(&d);
  EXPECT_FALSE(IsWindow(port));
}

// Either allocation of a port failing marks the dialog the caller holds, which then
// answers its cancel item at once.
TEST_F(DialogItems, APortThatCannotBeMadeMarksItsDialogFailed) {
  struct Case {
    const char* what;
    // How many allocations succeed before one fails. With 0 the first fails and the original
    // control is still there; with 1 the second fails, when that control is already gone.
    int32_t successes;
    bool controlLeft;
  } cases[] = {{"no port block", 0, true}, {"no record", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogPtr d = GetNewDialog(1500, 0);
    ASSERT_NE(d, nullptr);
    FailDialogAllocationAfter(c.successes);
    InstallUserItemPort(8);
    // Failing is switched off at once so that the calls below can allocate normally.
    FailDialogAllocationAfter(-1);
    EXPECT_EQ(CurrentDialog, d);
    EXPECT_TRUE(DialogSetUpFailed(d));
    HWND control = GetDlgItem(d, 8);
    EXPECT_EQ(control != nullptr, c.controlLeft);
    if (control) {
      EXPECT_NE(ClassOf(control), "ZT3DlogPort");
    }
    int16_t item = 0;
    // Nothing was posted for this call: the failed mark alone makes it answer 2, the cancel item
    // of dialog 1500.
    ModalDialog(d, &item);
    EXPECT_EQ(item, 2);
    DisposeDialog(&d);
  }
}

// --- help contexts ------------------------------------------------------------------------

uint16_t gWindowContext = 0;
// The source installed for the help layer's context; the cases change its answer through
// gWindowContext, where 0 means no context.
uint16_t WindowContext() { return gWindowContext; }

// The help key's context by the dialog's ownership, an open system dialog and the help
// layer's own context.
TEST_F(DialogItems, TheHelpContextChoosesBetweenTheDialogAndTheHelpLayer) {
  HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);
  SetWindowHelpContextSource(WindowContext);
  // With both contexts the help layer's 77 wins, except while a system dialog is open over a
  // dialog the frame does not own. Without a help id, 77 counts only for a dialog owned by the
  // frame.
  struct Case {
    const char* what;
    bool dialog, ownedByFrame, helpId, systemOpen;
    uint16_t window;
    bool found;
    uint16_t context;
  } cases[] = {
      {"no dialog, no context", false, false, false, false, 0, false, 0},
      {"no dialog, a context", false, false, false, false, 77, true, 77},
      {"the dialog's id alone", true, true, true, false, 0, true, 8},
      {"both: the help layer's", true, true, true, false, 77, true, 77},
      {"both, a system dialog open, owned by the frame", true, true, true, true, 77, true, 77},
      {"both, a system dialog open, owned elsewhere", true, false, true, true, 77, true, 8},
      {"both, owned elsewhere", true, false, true, false, 77, true, 77},
      {"no help id, owned by the frame", true, true, false, false, 77, true, 77},
      {"no help id, owned elsewhere", true, false, false, false, 77, false, 0},
      {"no help id, no context", true, true, false, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GetNewDialog takes the owner from FrameWindow, so it is set before the dialog is made.
    FrameWindow = c.ownedByFrame ? frame : nullptr;
    DialogPtr d = c.dialog ? GetNewDialog(8, c.helpId ? 0 : kDialogNoHelpId) : nullptr;
    if (c.dialog) {
      ASSERT_NE(d, nullptr);
    }
    FrameWindow = frame;  // the owner is the frame or not, whatever the frame is now
    SystemDialogOpen = c.systemOpen;
    gWindowContext = c.window;
    // Starts at -1 so that the 0 expected when nothing is found must have been written by the
    // call.
    int32_t context = -1;
    EXPECT_EQ(GetDialogHelpContext(&context), c.found);
    // The context sits in the low word under a high word of 0xFFFF: dialog 8 gives 0xFFFF0008,
    // which is -65528 as a signed number.
    EXPECT_EQ(context, c.found ? int32_t(0xFFFF0000u | c.context) : 0);
    SystemDialogOpen = 0;
    if (d) DisposeDialog(&d);
  }
  // The frame and the context source are globals that outlive the test, so both are cleared before
  // the window goes.
  FrameWindow = nullptr;
  SetWindowHelpContextSource(nullptr);
  DestroyWindow(frame);
}

}  // namespace
