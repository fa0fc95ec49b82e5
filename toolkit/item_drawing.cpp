// Texts drawn in items: static texts in the dialog style, grey text, and texts fitted
// to the items they are drawn in.
#include <windows.h>

#include <cstring>

#include "app_globals.h"
#include "dialog_fonts.h"
#include "dialog_records.h"

int DrawingDisplayBits = 0;
int32_t DrawingGrayTextColour = -1;

namespace {

int DisplayBits() {
  if (DrawingDisplayBits > 0) return DrawingDisplayBits;
  HDC screen = GetDC(nullptr);
  int bits = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  return bits;
}

// What GrayString hands its output procedure: the text and where and how to draw it.
struct GrayedText {
  ConstStr255Param text;
  RECT rect;
  UINT format;
};

BOOL CALLBACK DrawGrayedText(HDC dc, LPARAM data, int) {
  auto* g = reinterpret_cast<GrayedText*>(data);
  // GrayString draws into a bitmap of the text's size, at its origin.
  RECT r = {0, 0, g->rect.right - g->rect.left, g->rect.bottom - g->rect.top};
  DrawTextA(dc, reinterpret_cast<const char*>(g->text + 1), g->text[0], &r, g->format);
  return TRUE;
}

COLORREF GrayTextColour() {
  return DrawingGrayTextColour >= 0 ? COLORREF(DrawingGrayTextColour) : GetSysColor(COLOR_GRAYTEXT);
}

// Grey through a pattern, for displays or systems without a grey to draw in.
void DrawPatternGray(ConstStr255Param text, UINT format, bool noEmboss, const RECT& r, HDC dc) {
  if (noEmboss) {
    RECT at = r;
    DrawTextA(dc, reinterpret_cast<const char*>(text + 1), text[0], &at, format);
    return;
  }
  GrayedText g{text, r, format};
  GrayStringA(dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), DrawGrayedText, LPARAM(&g), 0,
              r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int TextWidth(HDC dc, const unsigned char* s, int n) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, reinterpret_cast<const char*>(s), n, &size);
  return size.cx;
}
}  // namespace

void TruncateMiddleToWidth(const RECT* rect, Str255 text, HDC dc) {
  int room = rect->right - rect->left;
  if (TextWidth(dc, text + 1, text[0]) <= room) return;
  room -= TextWidth(dc, reinterpret_cast<const unsigned char*>("..."), 3);
  // Ends at an empty text even when "..." alone does not fit.
  while (text[0] > 0 && TextWidth(dc, text + 1, text[0]) > room) {
    int middle = text[0] / 2;
    std::memmove(text + 1 + middle, text + 2 + middle, size_t(text[0] - middle - 1));
    --text[0];
  }
  int middle = text[0] / 2;
  std::memmove(text + 4 + middle, text + 1 + middle, size_t(text[0] - middle));
  std::memcpy(text + 1 + middle, "...", 3);
  text[0] = uint8_t(text[0] + 3);
}

void DrawItemText(ConstStr255Param text, UINT format, bool noEmboss, bool grayed, const RECT* rect,
                  HDC dc) {
  const char* s = reinterpret_cast<const char*>(text + 1);
  RECT r = *rect;
  if (!grayed) {
    DrawTextA(dc, s, text[0], &r, format);
    return;
  }
  if (!HasNewShell) {
    // The older look: the system's grey text, kept apart from the background it lies on.
    COLORREF grey = GrayTextColour();
    if (grey == 0) {
      DrawPatternGray(text, format, noEmboss, r, dc);
      return;
    }
    if (grey == GetBkColor(dc)) grey = grey == RGB(0x80, 0x80, 0x80) ? RGB(0xC0, 0xC0, 0xC0)
                                                                     : RGB(0x80, 0x80, 0x80);
    COLORREF before = SetTextColor(dc, grey);
    DrawTextA(dc, s, text[0], &r, format);
    SetTextColor(dc, before);
    return;
  }
  if (DisplayBits() < 5) {
    // Too few colours for the embossed look: the text is greyed through a pattern.
    DrawPatternGray(text, format, noEmboss, r, dc);
    return;
  }
  // The greying of the new shell's look: embossed, or the shadow colour alone.
  COLORREF before = GetTextColor(dc);
  if (!noEmboss) {
    RECT shifted = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, s, text[0], &shifted, format);
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawTextA(dc, s, text[0], &r, format);
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, before);
}

void DrawStaticItem(HWND control, HDC dc) {
  HWND dialog = GetParent(control);
  if (!dialog || !GetPropA(dialog, MAKEINTATOM(DlogVisibleAtom))) return;
  RECT where;
  if (!GetDItemRect(dialog, int16_t(GetDlgCtrlID(control)), &where) || where.left >= kParkingOffset)
    return;
  Str255 text;
  if (!StaticShownText(dialog, control, text)) {
    char buf[256];
    int n = GetWindowTextA(control, buf, sizeof buf);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, buf, size_t(n));
  }
  UINT format = DT_WORDBREAK;
  bool enabled = IsWindowEnabled(control);
  HFONT styledFont = nullptr;
  const DialogItemRecord* styled = FindItemRecord(dialog, int16_t(GetDlgCtrlID(control)));
  if (styled && styled->kind != kStyledStaticRecord) styled = nullptr;
  if (styled) {
    styledFont = CreateDialogFont(&styled->styled.style, dc);
    if (styled->styled.justification == 1) format |= DT_CENTER;
    if (styled->styled.justification == -1) format |= DT_RIGHT;
    enabled = styled->flags & kItemEnabled;
  }
  if (GetWindowLongA(control, GWL_STYLE) & SS_NOPREFIX) format |= DT_NOPREFIX;
  RECT client;
  GetClientRect(control, &client);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageA(dialog, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(control)));
  FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  HGDIOBJ font = SelectObject(
      dc, styledFont ? styledFont : DialogFont ? DialogFont : GetStockObject(DEFAULT_GUI_FONT));
  COLORREF colour = GetTextColor(dc);
  if (styled) {
    const RGBColor& c = styled->styled.style.color;
    SetTextColor(dc, RGB(c.red >> 8, c.green >> 8, c.blue >> 8));
  }
  DrawItemText(text, format, false, !enabled, &client, dc);
  SetTextColor(dc, colour);
  SelectObject(dc, font);
  if (styledFont) DeleteObject(styledFont);
}
