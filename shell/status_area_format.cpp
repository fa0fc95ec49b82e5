// Layout mode's format panel in the status area: the fill and pen swatches, the line-width
// readout, the five palette controls and the row images; a press on a control pops up its
// palette and applies the choice to the current format and the selected objects.
#include "status_area_format.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "apply_to_selection.h"
#include "colors.h"
#include "default_format.h"
#include "document_windows.h"
#include "field_editing.h"
#include "help.h"
#include "file_record.h"
#include "layout_window_state.h"
#include "menu_rules.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "popup_menus.h"
#include "script_engine.h"
#include "selection_format.h"
#include "status_area.h"
#include "status_area_panel_rules.h"
#include "status_counters.h"
#include "status_regions.h"
#include "tb_desktop.h"
#include "tb_menus.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_window_record.h"
#include "window_frame_state.h"
#include "status_area_dc.h"

namespace {

// Regions that are drawn but not pressed: the two row images, the two swatches and the width
// readout. The five controls have regions of their own, from kFillColourRegion to
// kLineWidthRegion.
constexpr int16_t kPenIndicator = 7, kFillIndicator = 8, kPenSwatch = 9, kFillSwatch = 10;
constexpr int16_t kReadout = 11;
constexpr int16_t kStatusImages = 350, kImageWidth = 20, kImageHeight = 17;
constexpr int kColourImage = 8, kPatternImage = 9, kWidthImage = 10, kPenImage = 11;
constexpr int kFillRowImage = 3;  // the rectangle tool: a filled shape
constexpr int kNoPatternImage = 17;
constexpr int16_t kPatternList = 128;
// Pattern 1 means no pattern: the swatches show an image in place of paint, and the matching
// colour palette checks no item.
constexpr uint8_t kNoPattern = 1;
constexpr int16_t kHairlineItem = 18, kPointsItem = 19;
constexpr int kAltKey = 3;  // GetKeys: the text-colour variant of the pen colour control

// One list for all windows, loaded by Images at the first draw and owned here until
// DisposeStatusFormatPanel.
HIMAGELIST gImages = nullptr;

HWND WindowOf(FileRecord* file) {
  return file && file->window ? static_cast<HWND>(file->window->window) : nullptr;
}

RECT Win(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Packs red into the low byte, as a Windows COLORREF does: red 255, green 128, blue 0 gives
// 0x0080FF. ValueOf is the way back and sets the fourth field to 0.
uint32_t ColourOf(const ColorValue& c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}

ColorValue ValueOf(uint32_t c) {
  return ColorValue{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0};
}

// The window's copy of the pen and fill, and the default format's text colour.
PanelFormat ShownFormat(FileRecord* file) {
  // The window keeps a LineFormat directly followed by a FillFormat as plain bytes, copied out
  // with memcpy. WriteBack stores them in the same order; the two must change together.
  const uint8_t* b = LayoutStateOf(file)->penAndFill;
  LineFormat pen;
  FillFormat fill;
  std::memcpy(&pen, b, sizeof pen);
  std::memcpy(&fill, b + sizeof pen, sizeof fill);
  // The width is read as signed: a stored 255 becomes -1, which DrawPenSwatch draws one pixel
  // wide.
  return PanelFormat{pen.pattern, int8_t(pen.width), ColourOf(pen.colour), fill.pattern,
                     ColourOf(fill.colour), ColourOf(gDefaultFormat.text.colour)};
}

// True when the selected objects differ in this attribute, so that no single value can be shown
// for it.
bool Mixed(FormatAttribute a) { return AttributeInSet(&gMixedAttributes, a) != 0; }

// A load that fails leaves the list null: DrawImage then draws nothing, and the next call tries
// again.
HIMAGELIST Images() {
  if (!gImages)
    gImages = static_cast<HIMAGELIST>(ML_LoadImageList(kStatusImages, kImageWidth, kImageHeight));
  return gImages;
}

void DrawImage(HDC dc, int index, int h, int v) {
  if (HIMAGELIST list = Images()) ImageList_Draw(list, index, dc, h, v, ILD_TRANSPARENT);
}

// In a rectangle 30 wide starting at 100, the 20 wide image begins at 105.
void DrawImageCentred(HDC dc, int index, const RECT& r) {
  DrawImage(dc, index, r.left + (r.right - r.left - kImageWidth) / 2,
            r.top + (r.bottom - r.top - kImageHeight) / 2);
}

// Pattern index of list 128 as a brush whose set bits take the text colour.
HBRUSH PatternBrush(uint8_t index) {
  Pattern pat;
  ML_GetIndPattern(pat, kPatternList, index);
  WORD rows[8];
  // In a one-bit bitmap a 0 takes the text colour and a 1 the background, so the bits are turned
  // over: 0xF0 becomes 0x0F. Each row is a WORD because CreateBitmap expects rows aligned to 16
  // bits; the eight pixels come from the low byte.
  for (int i = 0; i < 8; ++i) rows[i] = WORD(uint8_t(~pat[i]));
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
  if (!bitmap) return nullptr;
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  // The caller owns the brush and deletes it, as PaintPattern does; null means the bitmap or brush
  // could not be made.
  return brush;
}

void PaintPattern(HDC dc, const RECT& r, uint8_t pattern, uint32_t colour) {
  HBRUSH brush = PatternBrush(pattern);
  if (!brush) return;
  const COLORREF oldText = SetTextColor(dc, COLORREF(colour));
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  // A fixed origin lines the pattern up with the window, not with each rectangle, so the two
  // strokes of the pen swatch match where they cross.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  FillRect(dc, &r, brush);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  DeleteObject(brush);
}

// A raised bevel; answers the inside the bevel leaves.
RECT Bevel(HDC dc, const Rect& region) {
  RECT r = Win(region);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
  // The raised edge is two pixels wide on each side.
  return RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
}

void Erase(HDC dc, const RECT& inside) {
  FillRect(dc, &inside, GetSysColorBrush(COLOR_WINDOW));
}

void DrawFillSwatch(HDC dc, const PanelFormat& f) {
  const RECT inside = Bevel(dc, StatusRegions[kFillSwatch]);
  // A mixed pattern or colour leaves the bare button face, which tells it apart from the image for
  // no pattern.
  if (Mixed(kFillPatternAttribute) || Mixed(kFillColourAttribute)) return;
  if (f.fillPattern == kNoPattern) {
    Erase(dc, inside);
    DrawImageCentred(dc, kNoPatternImage, inside);
    return;
  }
  PaintPattern(dc, inside, f.fillPattern, f.fillColour);
}

// A horizontal and a vertical line through the middle, the width as the pen's size.
void DrawPenSwatch(HDC dc, const PanelFormat& f) {
  const RECT inside = Bevel(dc, StatusRegions[kPenSwatch]);
  if (Mixed(kPenPatternAttribute) || Mixed(kPenColourAttribute) || Mixed(kPenWidthAttribute))
    return;
  Erase(dc, inside);
  if (f.penPattern == kNoPattern) {
    DrawImageCentred(dc, kNoPatternImage, inside);
    return;
  }
  // A negative width is drawn as one pixel, 0 draws no line, and a width beyond the swatch is cut
  // to its shorter side.
  int pen = f.penWidth < 0 ? 1 : f.penWidth;
  const int most = std::min(inside.right - inside.left, inside.bottom - inside.top);
  if (pen > most) pen = most;
  if (pen <= 0) return;
  // Half the pen is taken off the middle: between 10 and 40 a pen of 4 runs from 23 to 27.
  const int h = (inside.left + inside.right) / 2 - pen / 2;
  const int v = (inside.top + inside.bottom) / 2 - pen / 2;
  PaintPattern(dc, RECT{inside.left, v, inside.right, v + pen}, f.penPattern, f.penColour);
  PaintPattern(dc, RECT{h, inside.top, h + pen, inside.bottom}, f.penPattern, f.penColour);
}

void DrawReadout(HDC dc, const PanelFormat& f) {
  const Rect& region = StatusRegions[kReadout];
  RECT r = Win(region);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  Str255 hairline, points, text;
  GetIndString(hairline, kStatusLabelList, kHairlineItem);
  GetIndString(points, kStatusLabelList, kPointsItem);
  LineWidthReadout(Mixed(kPenWidthAttribute), f.penWidth, hairline, points, text);
  if (!text[0]) return;
  SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  // Needed here because the panel's device context is opened without transparent text, which would
  // paint a box behind the readout.
  SetBkMode(dc, TRANSPARENT);
  // The height given is the baseline: for a region from 100 to 120 and an ascent of 10 it is 114,
  // which puts the text about in the middle.
  TextOutA(dc, region.left + 2, (region.top + region.bottom + StatusFontAscent) / 2 - 1,
           reinterpret_cast<const char*>(text + 1), text[0]);
}

void DrawControl(HDC dc, int16_t region, Boolean pressed) {
  // Indexed by the distance from kFillColourRegion, so the five regions must be consecutive and in
  // this order: fill colour, fill pattern, pen colour, pen pattern, line width.
  static const int kImages[] = {kColourImage, kPatternImage, kColourImage, kPatternImage,
                                kWidthImage};
  RECT r = Win(StatusRegions[region]);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  const int shift = pressed ? 1 : 0;
  // Keeps the image, moved one pixel when pressed, from spilling over the control's edge.
  HRGN clip = CreateRectRgnIndirect(&r);
  SelectClipRgn(dc, clip);
  DrawImage(dc, kImages[region - kFillColourRegion], r.left + shift, r.top + shift);
  // Without this the next control would be clipped to this one. SelectClipRgn works on a copy, so
  // the region itself still has to be deleted.
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
}

// The one condition for both drawing the panel and taking clicks in it: Layout mode, a window, and
// the status area shown.
Boolean PanelShown(FileRecord* file) {
  return file && file->mode == kLayoutMode && WindowOf(file) &&
         (FrameViewOptions(file) & kViewStatusShown) != 0;
}

// The item the palette checks: none when the selection differs in the value, and no colour
// while the matching pattern is 1.
int16_t CheckedItem(int16_t region, const PanelFormat& f, Boolean textColour) {
  switch (region) {
    case kFillColourRegion:
      if (Mixed(kFillColourAttribute) || f.fillPattern == kNoPattern) return 0;
      return PaletteItemForColor(f.fillColour);
    case kFillPatternRegion:
      return Mixed(kFillPatternAttribute) ? 0 : f.fillPattern;
    case kPenColourRegion:
      if (textColour) return Mixed(kTextColourAttribute) ? 0 : PaletteItemForColor(f.textColour);
      if (Mixed(kPenColourAttribute) || f.penPattern == kNoPattern) return 0;
      return PaletteItemForColor(f.penColour);
    case kPenPatternRegion:
      return Mixed(kPenPatternAttribute) ? 0 : f.penPattern;
    case kLineWidthRegion:
      return Mixed(kPenWidthAttribute) ? 0 : LineWidthMenuItem(f.penWidth);
    default:
      return 0;
  }
}

// The palettes come from the shared MenuTable and keep their checks between uses, so each item is
// set or cleared. Item 0 clears them all.
void CheckOnly(MenuHandle menu, int16_t item) {
  const int16_t count = CountMItems(menu);
  for (int16_t i = 1; i <= count; ++i) CheckItem(menu, i, i == item);
}

// The press that closed the menu, when it lies on the control, is not a new press.
void DropClosingPress(HWND window, const Rect& region) {
  MSG msg;
  // Looked at without removing it first, so a press elsewhere stays in the queue and is handled as
  // usual. A press on the control itself would open the palette again just after it was closed.
  if (!PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE)) return;
  Point p;
  // The cast keeps the sign: a point left of or above the window has negative coordinates.
  p.h = int16_t(LOWORD(msg.lParam));
  p.v = int16_t(HIWORD(msg.lParam));
  if (Inside(region, p))
    PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE);
}

// Stores the choice twice, in the default format and in the window's own copy that ShownFormat
// reads. The text colour has no place in the window's copy. A width of -1 goes back to the byte
// 255.
void WriteBack(FileRecord* file, const PanelFormat& f) {
  gDefaultFormat.pen.pattern = f.penPattern;
  gDefaultFormat.pen.width = uint8_t(f.penWidth);
  gDefaultFormat.pen.colour = ValueOf(f.penColour);
  gDefaultFormat.fill.pattern = f.fillPattern;
  gDefaultFormat.fill.colour = ValueOf(f.fillColour);
  gDefaultFormat.text.colour = ValueOf(f.textColour);
  uint8_t* b = LayoutStateOf(file)->penAndFill;
  std::memcpy(b, &gDefaultFormat.pen, sizeof gDefaultFormat.pen);
  std::memcpy(b + sizeof gDefaultFormat.pen, &gDefaultFormat.fill, sizeof gDefaultFormat.fill);
}

}  // namespace

// Draws on a device context the caller owns, so it can be part of a larger drawing;
// DrawStatusFormatPanel and FormatPanelClick open their own for it.
void DrawStatusFormatPanelOn(void* dcHandle, FileRecord* file) {
  HDC dc = static_cast<HDC>(dcHandle);
  if (!dc || !file) return;
  const PanelFormat f = ShownFormat(file);
  DrawFillSwatch(dc, f);
  DrawPenSwatch(dc, f);
  DrawReadout(dc, f);
  for (int16_t region = kFillColourRegion; region <= kLineWidthRegion; ++region)
    DrawControl(dc, region, 0);
  DrawImageCentred(dc, kPenImage, Win(StatusRegions[kPenIndicator]));
  DrawImageCentred(dc, kFillRowImage, Win(StatusRegions[kFillIndicator]));
}

void DrawStatusFormatPanel(FileRecord* file) {
  if (!PanelShown(file)) return;
  // During a script the strip is only marked for redrawing, not drawn at each change.
  if (ScriptEngine.running) {
    InvalidateStatusArea(file);
    return;
  }
  StatusAreaDc panel(WindowOf(file), false);
  DrawStatusFormatPanelOn(panel.dc(), file);
}

// Answers 1 once a control was hit, also when the edit cannot be closed, the layout may not be
// changed or nothing was chosen; 0 means the press was not on a control.
Boolean FormatPanelClick(FileRecord* file, Point point) {
  if (!PanelShown(file)) return 0;
  int16_t region = 0;
  for (int16_t r = kFillColourRegion; r <= kLineWidthRegion && !region; ++r)
    if (Inside(StatusRegions[r], point)) region = r;
  if (!region) return 0;
  if (!DeactivateFieldEditor(file, 0) || !CanModifyLayout(file)) return 1;
  MenuHandle menu = MenuTable[PanelPaletteMenu(region)];
  HWND window = WindowOf(file);
  if (!menu) return 1;
  // The modifier key is read before the palette opens. It decides both the item checked and the
  // attribute changed, even if the key is let go while the menu is up.
  KeyMap keys;
  GetKeys(keys);
  const Boolean textColour = region == kPenColourRegion && keys[kAltKey] != 0;
  {
    // The inner block gives the device context back before the menu opens, so it is not held while
    // the user chooses.
    StatusAreaDc panel(window, false);
    if (panel.dc()) DrawControl(panel.dc(), region, 1);
  }
  // The palette shows the selection as it is now, not as it was last drawn.
  LoadFormatFromSelection(-1, file);
  PanelFormat f = ShownFormat(file);
  CheckOnly(menu, CheckedItem(region, f, textColour));
  const Rect& r = StatusRegions[region];
  POINT at{r.right + 1, r.top + 1};
  ClientToScreen(window, &at);
  // The colour and pattern palettes say in the status bar what they set; other menu help
  // stays out while they are up.
  const int16_t helpMenu = PanelPaletteHelpMenu(region);
  if (helpMenu) {
    // The help text is set before other status text is suppressed, and afterwards the suppression
    // is lifted before the text is cleared. The menu number goes in the high byte.
    MenuSelectStatusText(nullptr, 0, int16_t(helpMenu << 8), window);
    SuppressStatusText(1);
  }
  const uint32_t chosen = DoPopUpMenu(0, window, 0, 2, int16_t(at.x), int16_t(at.y), menu);
  if (helpMenu) {
    SuppressStatusText(0);
    SetStatusText(nullptr);
  }
  DropClosingPress(window, r);
  const int16_t item = int16_t(chosen & 0xFFFF);
  if (chosen && item > 0) {
    const int16_t menuId = PanelPaletteMenu(region);
    // Menu 18 is the colour palette and menu 16 the line widths; for the pattern palettes both
    // values stay 0 and the item itself is the choice.
    const uint32_t colour = menuId == 18 ? PaletteItemColor(item) : 0;
    const int16_t width = menuId == 16 ? LineWidthOfMenuItem(item) : 0;
    const PanelChange change = ApplyPanelChoice(&f, region, textColour, item, colour, width);
    // No attribute means the choice changed nothing, and neither the formats nor the objects are
    // touched.
    if (change.attribute) {
      // Stored first, because ApplyToSelection is told which attribute to apply but not its value.
      WriteBack(file, f);
      ApplyToSelection(file, change.attribute, 1);
      // The companion belongs to the same choice: one undo step.
      if (change.companion) ApplyToSelection(file, change.companion, 0);
    }
  }
  // The control comes up again, and the swatches show the choice.
  StatusAreaDc panel(window, false);
  DrawStatusFormatPanelOn(panel.dc(), file);
  return 1;
}

void DrawStatusImage(void* dc, int16_t index, const Rect& region, Boolean pressed) {
  if (!dc) return;
  RECT r = Win(region);
  // Moves by the same one pixel as a pressed palette control, so buttons drawn through here look
  // alike.
  if (pressed) OffsetRect(&r, 1, 1);
  DrawImageCentred(static_cast<HDC>(dc), index, r);
}

void DisposeStatusFormatPanel() {
  if (gImages) ML_DisposeImageList(gImages);
  // Cleared so that a later draw loads the list again instead of using the disposed one, and a
  // second call does nothing.
  gImages = nullptr;
}
