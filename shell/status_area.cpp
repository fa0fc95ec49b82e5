// The status area and the bottom bar: the status font and regions at start-up, drawing
// by mode with the counters and the book, hiding and showing the strip.
#include "status_area.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app_globals.h"
#include "book_control.h"
#include "container_input.h"
#include "content_view.h"
#include "control_labels.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "layouts_menu.h"
#include "menu_rules.h"
#include "menu_setup.h"
#include "palette_menus.h"
#include "pending_services.h"
#include "port_stack.h"
#include "preferences.h"
#include "record_cursors.h"
#include "script_engine.h"
#include "scroll_rules.h"
#include "status_area_format.h"
#include "status_area_help.h"
#include "status_counters.h"
#include "status_regions.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_window_record.h"
#include "ampersands.h"
#include "window_frame_state.h"
#include "window_scroll_bars.h"
#include "zoom_rules.h"
#include "tb_desktop.h"
#include "status_area_dc.h"

void* StatusFont = nullptr;
int16_t StatusFontAscent = 10;
int16_t StatusLineHeight = 13;
int16_t StatusCounterBase = 103;

namespace {

constexpr int kBookRegion = 17, kNumberBox = 12, kUpperPage = 13, kLowerPage = 14;
constexpr int kKnobRegion = 15, kTrackRegion = 16;
// The status font: the system's small dialog face.
constexpr char kStatusFace[] = "MS Sans Serif";
// Passed to CreateFontA as a negative height, which asks for 11 pixels of character height without
// the internal leading.
constexpr int kStatusFontPixels = 11;
constexpr int kLabelInset = 2;  // the button's edge on each side

HWND WindowOf(FileRecord* file) {
  return file && file->window ? static_cast<HWND>(file->window->window) : nullptr;
}

Boolean StatusShown(FileRecord* file) { return (FrameViewOptions(file) & kViewStatusShown) != 0; }

RECT Win(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void Fill(HDC dc, const RECT& r, int colour) { FillRect(dc, &r, GetSysColorBrush(colour)); }

// LineTo leaves out its end point, so callers pass one past the last pixel: x0 10 and x1 15 paint
// 5 pixels. The old pen goes back first, because a selected pen must not be deleted.
void Line(HDC dc, int colour, int x0, int y0, int x1, int y1) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// text carries its length in byte 0 and y is the baseline, not the top. Alignment and colour are
// set on each call, so a centred or greyed string does not affect the next one.
void Text(HDC dc, const unsigned char* text, int x, int y, Boolean enabled, UINT align = TA_LEFT) {
  SetTextAlign(dc, align | TA_BASELINE);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  TextOutA(dc, x, y, reinterpret_cast<const char*>(text + 1), text[0]);
}

// Builds a length-prefixed string: 42 becomes the bytes 2, '4', '2', and a negative value becomes
// a question mark.
void Number(unsigned char* text, int32_t value) {
  char digits[16];
  const int n = value < 0 ? std::snprintf(digits, sizeof digits, "?")
                          : std::snprintf(digits, sizeof digits, "%ld", long(value));
  text[0] = uint8_t(n);
  std::memcpy(text + 1, digits, size_t(n));
}

void Button(HDC dc, const Rect& region, Boolean pressed) {
  RECT r = Win(region);
  Fill(dc, r, COLOR_BTNFACE);
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}


// List view counts here in Browse and Find alone. StatusStripRect, LayoutPopUpRegion and
// ShowStatusArea take their narrower measurements from this one test, so that they agree.
Boolean ListViewStrip(FileRecord* file) {
  return (file->mode == kBrowseMode || file->mode == kFindMode) && ListViewShown(file);
}

int16_t Zoom(FileRecord* file) { return file->zoom ? file->zoom : 100; }

}  // namespace

// Measures the font first, because the scale, strip width and bar height derive from its line
// height. The regions are scaled next, and the counter baseline comes after them as it reads
// region 1.
void InitStatusArea() {
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontA(-kStatusFontPixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, kStatusFace);
  StatusFont = font;
  HGDIOBJ old = SelectObject(screen, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  StatusFontAscent = int16_t(metrics.tmAscent);
  StatusLineHeight = int16_t(metrics.tmHeight + metrics.tmExternalLeading);
  // metrics starts zeroed, so a failed query leaves a height of 0; the default of 13 keeps the
  // scale computed from a positive height.
  if (StatusLineHeight <= 0) StatusLineHeight = 13;
  StatusScale = StatusScaleForLineHeight(StatusLineHeight);
  StatusWidth = StatusWidthForScale(StatusScale);
  BarHeight = BarHeightFor(int16_t(GetSystemMetrics(SM_CYHSCROLL)), StatusLineHeight);
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (ML_FindResourceBytes(nullptr, "FILLRECTDATA", 0, uint16_t(kStatusRegionsResource), &bytes,
                           &size))
    ScaleStatusRegions(bytes, size, StatusScale, StatusRegions);
  StatusCounterBase = int16_t(StatusRegions[1].top + StatusLineHeight);
  LoadDragScrollSettings();
}

void DisposeStatusArea() {
  DisposeStatusFormatPanel();
  // The line-width palette's pictures, built once with the menus, go with the panel's images.
  DisposeLineWidthMenu();
  if (StatusFont) DeleteObject(static_cast<HFONT>(StatusFont));
  StatusFont = nullptr;
}

void SetUpStatusArea(FileRecord* file) {
  if (!file || !file->window) return;
  LayoutBottomBar(file);
  LayoutScrollBars(file, 0);
}

void UpdateStatusArea(FileRecord* file) { InvalidateStatusArea(file); }

// The strip runs from the window's left edge to where the content starts. In list view it ends 3
// pixels sooner: content starting at 90 gives a right edge of 87.
void StatusStripRect(FileRecord* file, Rect* strip) {
  Rect content{};
  WindowContentRect(file, &content);
  int16_t right = content.left;
  if (StatusShown(file) && ListViewStrip(file)) right = int16_t(right - 3);
  *strip = {0, 0, right, content.bottom};
}

// A return of 1 means FocusFileWindow has run and the caller may draw. During a running script the
// strip is invalidated instead, so the drawing is left to a later paint and the caller must skip
// its own.
Boolean BeginStatusAreaDrawing(FileRecord* file) {
  if (!file || !WindowOf(file) || !StatusShown(file)) return 0;
  if (ScriptEngine.running) {
    InvalidateStatusArea(file);
    return 0;
  }
  FocusFileWindow(file, 1);
  return 1;
}

int16_t StatusModeMenuId(const FileRecord* file) {
  constexpr int16_t kLayoutModeMenuId = 23;
  return file && file->mode == kLayoutMode && MenuTable[kLayoutModeMenuId] ? kLayoutModeMenuId
                                                                           : kModeMenuId;
}

void ModeItemText(int16_t menuId, int16_t item, Str255 text) {
  text[0] = 0;
  MenuHandle menu = menuId >= kFirstTableMenu && menuId <= kLastTableMenu ? MenuTable[menuId] : nullptr;
  if (!menu) return;
  GetItem(menu, item, text);
  // Cuts the text at its first tab: "Find", a tab and "Ctrl+F" have length 11 with the tab at 5,
  // so the length becomes 4. The shortened length also ends the loop.
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] == '\t') text[0] = uint8_t(i - 1);
  StripAmpersands(text, false);
}

// Hands out a copy, so the list view trimming leaves the shared region 0 as it was. Drawing and
// invalidating both use it and cover the same rectangle.
void LayoutPopUpRegion(FileRecord* file, Rect* region) {
  *region = StatusRegions[0];
  if (ListViewStrip(file)) region->right = int16_t(region->right - 4);
}

void DrawStatusLayoutPopup(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window || !StatusShown(file)) return;
  Rect region;
  LayoutPopUpRegion(file, &region);
  const RECT r = Win(region);
  InvalidateRect(window, &r, FALSE);
}

void InvalidateStatusArea(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window || !StatusShown(file)) return;
  Rect strip;
  StatusStripRect(file, &strip);
  const RECT r = Win(strip);
  InvalidateRect(window, &r, FALSE);
}

void InvalidateStatusButtons(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window || !StatusShown(file)) return;
  RECT r = Win(StatusRegions[29]);
  // Spans from the top of region 33 to the bottom of region 35; joined with region 29 it covers
  // both the Find button and the paused script's controls.
  const RECT buttons{StatusRegions[29].left, StatusRegions[33].top, StatusRegions[35].right,
                     StatusRegions[35].bottom};
  UnionRect(&r, &r, &buttons);
  InvalidateRect(window, &r, FALSE);
}

namespace {

// The ruled lines tell whether there is somewhere to go: DrawBookOn asks for them on the upper
// page when current is above 1 and on the lower page when it is below count. At 1 of 5 the upper
// page is blank.
void DrawPage(HDC dc, const Rect& page, Boolean lines) {
  RECT r = Win(page);
  Fill(dc, r, COLOR_WINDOW);
  FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  if (!lines) return;
  const int left = page.left + ScaleStatusCoordinate(9, StatusScale);
  const int length = ScaleStatusCoordinate(14, StatusScale);
  const int top = page.top + 8;
  const int lengths[] = {length, length / 2, length};
  for (int i = 0; i < 3; ++i)
    Line(dc, COLOR_WINDOWTEXT, left, top + 2 * i, left + lengths[i], top + 2 * i);
}

void DrawBookOn(HDC dc, FileRecord* file, int32_t current, int32_t count, Boolean dragging) {
  DrawPage(dc, StatusRegions[kUpperPage], current > 1);
  DrawPage(dc, StatusRegions[kLowerPage], current < count);
  const Rect& box = StatusRegions[kNumberBox];
  RECT boxRect = Win(box);
  Fill(dc, boxRect, COLOR_BTNFACE);
  const WindowFrameState* state = FrameStateOf(file);
  Str255 text;
  // While a number is being typed into the book, the box shows the typed text instead of the
  // position, so a redraw does not wipe the entry.
  if (state && EnteringBookNumber(file))
    std::memcpy(text, state->numberText, size_t(state->numberText[0]) + 1);
  else
    Number(text, current);
  // Centres the digits by their ascent: a box 16 pixels high with an ascent of 10 puts the
  // baseline 2 + 3 = 5 pixels above its bottom.
  Text(dc, text, box.right - 3, box.bottom - 2 - (box.bottom - box.top - StatusFontAscent) / 2 + 0,
       1, TA_RIGHT);
  const Rect& track = StatusRegions[kTrackRegion];
  RECT trackRect{track.left, track.top, track.right, track.bottom + 2};
  Fill(dc, trackRect, COLOR_BTNFACE);
  // With one item or none there is no knob, but the track has already been cleared, so a knob left
  // from a larger count is gone.
  if (count <= 1) return;
  const int16_t range = BookKnobRange(int16_t(track.bottom - track.top), StatusScale);
  const int16_t offset = BookKnobOffset(range, current, count);
  const Rect& knob0 = StatusRegions[kKnobRegion];
  RECT knob{knob0.left, knob0.top + offset, knob0.right, knob0.bottom + offset};
  if (dragging) {
    Fill(dc, knob, COLOR_BTNSHADOW);
  } else {
    Fill(dc, knob, COLOR_BTNFACE);
    DrawEdge(dc, &knob, EDGE_RAISED, BF_RECT);
  }
  // The shadow lies just outside the knob, in the column at its right and the row at its bottom,
  // so clearing the knob's rectangle alone would leave it behind.
  Line(dc, COLOR_BTNSHADOW, knob.right, knob.top + 2, knob.right, knob.bottom);
  Line(dc, COLOR_BTNSHADOW, knob.left + 2, knob.bottom, knob.right + 1, knob.bottom);
}

void DrawCounters(HDC dc, FileRecord* file) {
  CounterInput in{};
  in.mode = file->mode;
  in.recordCount = file->recordCount;
  in.foundCount = file->foundCount;
  // A found set holding every record is not a subset: 100 found of 100 gives false, 40 of 100
  // gives true.
  in.foundSubset = file->hasFoundSet && file->foundCount < file->recordCount;
  in.sortState = file->sortState;
  in.requestCount = file->requestCount;
  const DocumentWindowState* state = WindowStateOf(file);
  in.layoutCount = state ? state->layoutCount : 1;
  in.pageCount = file->mode == kPreviewMode ? StatusPageCount(file) : -1;
  CounterLine lines[kMaxCounterLines];
  const int n = CounterLinesFor(in, lines);
  const int left = StatusRegions[1].left;
  const int right = StatusRegions[1].right;
  for (int i = 0; i < n; ++i) {
    const int y = StatusCounterBase + lines[i].line * StatusLineHeight;
    Str255 text;
    // A non-zero item is a label set at the left edge; zero marks a number, aligned to the right
    // edge.
    if (lines[i].labelItem) {
      GetIndString(text, kStatusLabelList, lines[i].labelItem);
      Text(dc, text, left, y, 1);
    } else {
      Number(text, lines[i].number);
      Text(dc, text, right, y, 1, TA_RIGHT);
    }
  }
}

// The device context the label cutting measures with.
HDC gMeasureDc = nullptr;
// The arguments leave no place for a device context, so DrawLabelButton sets gMeasureDc just
// before CutLabelToWidth and clears it right after; called at another time this would measure with
// null.
int16_t LabelWidth(const unsigned char* text, int16_t length) {
  SIZE size{};
  GetTextExtentPoint32A(gMeasureDc, reinterpret_cast<const char*>(text), length, &size);
  return int16_t(size.cx);
}

void DrawLabelButton(HDC dc, const Rect& region, int16_t listId, int16_t item, Boolean isDefault) {
  Button(dc, region, 0);
  if (isDefault) {
    RECT r = Win(region);
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  Str255 shown;
  GetIndString(shown, listId, item);
  // A label wider than its button is cut with "...", as the 3-D controls cut theirs.
  gMeasureDc = dc;
  CutLabelToWidth(shown, int16_t(region.right - region.left - 2 * kLabelInset), LabelWidth);
  gMeasureDc = nullptr;
  StripAmpersands(shown, false);
  // Half of top plus bottom plus ascent centres the text by its ascent: a region from 100 to 120
  // with ascent 10 gives 115, less 1 is 114.
  Text(dc, shown, (region.left + region.right) / 2,
       (region.top + region.bottom + StatusFontAscent) / 2 - 1, 1, TA_CENTER);
}

// A paused script takes precedence over the Find button in region 29, but the other Find controls
// below are drawn in Find mode whether or not a script is paused.
void DrawStatusButtonsOn(HDC dc, FileRecord* file) {
  const Boolean paused = ScriptEngine.paused;
  if (paused) {
    Str255 label;
    GetIndString(label, 11, 7);
    Text(dc, label, StatusRegions[33].left, StatusRegions[33].bottom - 3, 1);
    DrawLabelButton(dc, StatusRegions[34], 11, 1, 1);
    if (!ScriptEngine.userAbortOff) DrawLabelButton(dc, StatusRegions[35], 3000, 2, 0);
  } else if (file->mode == kFindMode) {
    DrawLabelButton(dc, StatusRegions[29], 4, 13, 1);
  }
  if (file->mode != kFindMode) return;
  DrawLabelButton(dc, StatusRegions[31], 3000, 3, 0);
  Button(dc, StatusRegions[32], 0);
  const Rect& arrow = StatusRegions[32];
  const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2 - 1;
  // Three rows of 5, 3 and 1 pixels form the down arrow.
  for (int i = 0; i < 3; ++i) Line(dc, COLOR_BTNTEXT, cx - 2 + i, cy + i, cx + 3 - i, cy + i);
  // The Omit check box.
  const Rect& omit = StatusRegions[30];
  RECT box{omit.left, omit.top + 3, omit.left + 13, omit.top + 16};
  DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK);
  Str255 shown;
  GetIndString(shown, 3000, 1);
  StripAmpersands(shown, false);
  Text(dc, shown, omit.left + 16, omit.top + 3 + StatusFontAscent, 1);
}

void DrawLayoutPopUp(HDC dc, FileRecord* file) {
  Rect region;
  LayoutPopUpRegion(file, &region);
  Button(dc, region, 0);
  Str255 name;
  PrepareLayoutsMenu(file);
  LayoutMenuText(file, file->currentLayoutKey, 0, name);
  Text(dc, name, region.left + 4, (region.top + region.bottom + StatusFontAscent) / 2 - 1, 1);
}

// Layout mode's tools: the current one pressed, filled darker while it is locked; "Field"
// as a push button and "Part" as a panel.
void DrawToolPanel(HDC dc, FileRecord* file) {
  const WindowFrameState* state = FrameStateOf(file);
  for (int16_t tool = 1; tool <= 8; ++tool) {
    const Rect& region = StatusRegions[35 + tool];
    // Without a frame state no tool is current, and since current is tested first below,
    // toolLocked is not read through a null state.
    const bool current = state && state->tool == tool;
    Button(dc, region, current);
    if (current && state->toolLocked) {
      RECT inside{region.left + 2, region.top + 2, region.right - 2, region.bottom - 2};
      Fill(dc, inside, COLOR_BTNSHADOW);
    }
    DrawStatusImage(dc, int16_t(tool - 1), region, current);
  }
  Button(dc, StatusRegions[18], 0);
  RECT part = Win(StatusRegions[19]);
  Fill(dc, part, COLOR_BTNFACE);
  DrawEdge(dc, &part, BDR_SUNKENOUTER, BF_RECT);
  // "Field" and "Part" (string list 4 items 10 and 11) on the two draggable tools.
  for (int16_t i = 0; i < 2; ++i) {
    const Rect& region = StatusRegions[18 + i];
    Str255 label;
    GetIndString(label, kStatusLabelList, int16_t(10 + i));
    Text(dc, label, (region.left + region.right) / 2,
         (region.top + region.bottom + StatusFontAscent) / 2 - 1, 1, TA_CENTER);
  }
}

// Paints from back to front, as the fill would wipe anything drawn before it. The mode and a
// paused script decide which panels and buttons follow.
void DrawStatusAreaOn(HDC dc, FileRecord* file, Boolean erase) {
  Rect strip;
  StatusStripRect(file, &strip);
  RECT r = Win(strip);
  if (erase) Fill(dc, r, COLOR_BTNFACE);
  Line(dc, COLOR_BTNSHADOW, strip.right - 1, 0, strip.right - 1, strip.bottom);
  DrawLayoutPopUp(dc, file);
  RECT separator = Win(StatusRegions[1]);
  Fill(dc, separator, COLOR_BTNSHADOW);
  DrawCounters(dc, file);
  int32_t current, count;
  StatusBookPosition(file, &current, &count);
  DrawBookOn(dc, file, current, count, 0);
  if (file->mode == kLayoutMode) {
    DrawToolPanel(dc, file);
    DrawStatusFormatPanelOn(dc, file);
  }
  if (file->mode == kFindMode || ScriptEngine.paused) DrawStatusButtonsOn(dc, file);
}

void DrawBottomBarOn(HDC dc, FileRecord* file) {
  // StatusRegions is shared between windows, so the bar's regions may still stand where another
  // window put them; they are anchored to this one before they are read.
  LayoutBottomBar(file);
  const Rect& bar = StatusRegions[21];
  const int16_t end = file->mode == kLayoutMode ? StatusRegions[27].right : StatusRegions[27].right;
  RECT r{0, bar.top, end, bar.bottom + 1};
  Fill(dc, r, COLOR_BTNFACE);
  Line(dc, COLOR_BTNSHADOW, 0, bar.top, end, bar.top);
  const uint32_t view = FrameViewOptions(file);
  const Boolean locked = (view & kViewZoomLocked) != 0;
  const int16_t zoom = Zoom(file);
  const int16_t maximum = MaximumZoom((PreferenceFlags & kPrefExpand) != 0, ML_ScreenDpi());
  // The zoom box: the percent.
  const Rect& box = StatusRegions[23];
  Str255 text;
  Number(text, zoom);
  Text(dc, text, (box.left + box.right) / 2, (box.top + box.bottom + StatusFontAscent) / 2, !locked,
       TA_CENTER);
  // Zoom out and zoom in: a small and a large mountain.
  const Rect& out = StatusRegions[24];
  const Rect& in = StatusRegions[25];
  Button(dc, out, 0);
  Button(dc, in, 0);
  // A locked zoom greys both buttons; otherwise zoom out greys at the minimum and zoom in at the
  // maximum.
  const Boolean outEnabled = !locked && zoom > kMinimumZoom;
  const Boolean inEnabled = !locked && zoom < maximum;
  const int outColour = outEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  const int inColour = inEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  const int oy = (out.top + out.bottom) / 2 + 2, ox = (out.left + out.right) / 2;
  for (int i = 0; i < 3; ++i) Line(dc, outColour, ox - i, oy - 2 + i, ox + i + 1, oy - 2 + i);
  const int iy = (in.top + in.bottom) / 2 + 3, ix = (in.left + in.right) / 2;
  for (int i = 0; i < 5; ++i) Line(dc, inColour, ix - i, iy - 4 + i, ix + i + 1, iy - 4 + i);
  // The status switch.
  const Rect& toggle = StatusRegions[26];
  Button(dc, toggle, 0);
  // Grey matches ShowStatusAreaCommand, which refuses to act while the same flag is set.
  const int switchColour = (view & kViewStatusLocked) ? COLOR_GRAYTEXT : COLOR_BTNTEXT;
  const int sx = toggle.left + (toggle.right - toggle.left) / 2 - 3;
  for (int y = toggle.top + 4; y < toggle.bottom - 3; ++y) Line(dc, switchColour, sx, y, sx + 2, y);
  Line(dc, switchColour, sx + 4, (toggle.top + toggle.bottom) / 2, sx + 8,
       (toggle.top + toggle.bottom) / 2);
  // The part-label switch, in Layout mode only.
  if (file->mode == kLayoutMode) {
    Button(dc, StatusRegions[28], 0);
    DrawStatusImage(dc, 16, StatusRegions[28], 0);
  }
  // The mode pop-up: the mode's item of the Mode menu.
  const Rect& mode = StatusRegions[27];
  Button(dc, mode, 0);
  ModeItemText(StatusModeMenuId(file), int16_t(file->mode + 1), text);
  Text(dc, text, mode.left + 4, (mode.top + mode.bottom + StatusFontAscent) / 2, 1);
}

}  // namespace

void DrawStatusArea(FileRecord* file, Boolean erase) {
  HWND window = WindowOf(file);
  if (!window || !StatusShown(file)) return;
  if (ScriptEngine.running) {
    InvalidateStatusArea(file);
    return;
  }
  StatusAreaDc frame(window, true);
  if (!frame.dc()) return;
  DrawStatusAreaOn(frame.dc(), file, erase);
  if (erase) {
    Rect strip;
    StatusStripRect(file, &strip);
    const RECT r = Win(strip);
    // The strip has just been filled and drawn in full, so validating it spares a second drawing
    // at the next paint. Without the fill older pixels may remain, and a pending update stays
    // pending.
    ValidateRect(window, &r);
  }
}

void RefreshStatusCounters(FileRecord* file) { DrawStatusArea(file, 1); }

void DrawStatusButtons(FileRecord* file) {
  HWND window = WindowOf(file);
  // During a running script this draws nothing and, unlike DrawStatusArea, marks nothing for
  // later; DrawBook does the same.
  if (!window || !StatusShown(file) || ScriptEngine.running) return;
  StatusAreaDc frame(window, true);
  if (frame.dc()) DrawStatusButtonsOn(frame.dc(), file);
}

void DrawBook(FileRecord* file, int32_t current, int32_t count, Boolean dragging) {
  HWND window = WindowOf(file);
  if (!window || !StatusShown(file) || ScriptEngine.running) return;
  StatusAreaDc frame(window, true);
  if (frame.dc()) DrawBookOn(frame.dc(), file, current, count, dragging);
}

void DrawBottomBar(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window) return;
  if (ScriptEngine.running) {
    LayoutBottomBar(file);
    RECT r{0, StatusRegions[21].top, StatusRegions[27].right, StatusRegions[21].bottom + 1};
    InvalidateRect(window, &r, FALSE);
    return;
  }
  StatusAreaDc frame(window, true);
  if (frame.dc()) DrawBottomBarOn(frame.dc(), file);
}

void DrawWindowFrameParts(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window) return;
  // The paint draws what a running script postponed: its parts are drawn, not deferred.
  const uint8_t running = ScriptEngine.running;
  ScriptEngine.running = 0;
  {
    StatusAreaDc frame(window, true);
    if (frame.dc()) {
      if (StatusShown(file)) DrawStatusAreaOn(frame.dc(), file, 1);
      DrawBottomBarOn(frame.dc(), file);
    }
  }
  ScriptEngine.running = running;
}

void LayoutBottomBar(FileRecord* file) {
  HWND window = WindowOf(file);
  if (!window) return;
  RECT client;
  GetClientRect(window, &client);
  AnchorBottomBar(StatusRegions, int16_t(client.bottom - 1), BarHeight, file->mode == kLayoutMode);
}

// With toggle set, show is ignored. A change either scrolls the existing pixels by the strip's
// width or repaints the whole window, then updates the scroll ranges. A request for the state
// already in force ends early, though EndBookNumberEntry has run by then.
void ShowStatusArea(FileRecord* file, Boolean toggle, Boolean show) {
  HWND window = WindowOf(file);
  WindowFrameState* state = FrameStateOf(file);
  if (!window || !state) return;
  EndBookNumberEntry(file);
  const Boolean shown = StatusShown(file);
  const Boolean wanted = toggle ? !shown : show;
  if (wanted == shown) return;
  HideActiveMovieController(file);
  SetFrameViewOption(file, kViewStatusShown, wanted);
  // A StatusWidth of 80 moves the view by 81 pixels, or by 78 in list view, where the strip is 3
  // narrower.
  int16_t slide = int16_t(StatusWidth + 1);
  if (ListViewStrip(file)) slide = int16_t(slide - 3);
  const int16_t left = HorizontalScrollValue(file);
  const int32_t hmax = ScrollMaximum(file, 0);
  // Hiding slides the records left only when the range left of the view allows it.
  const Boolean slides = wanted || hmax - left >= StatusWidth + 1;
  if (slides) {
    Rect content;
    WindowContentRect(file, &content);
    RECT strip{0, 0, content.right, content.bottom};
    // A positive distance moves the pixels right to make room, a negative one closes the gap, and
    // the uncovered area is invalidated. The rectangle also serves as the clip, so pixels outside
    // it stay put.
    ScrollWindowEx(window, wanted ? slide : -slide, 0, &strip, &strip, nullptr, nullptr,
                   SW_INVALIDATE | SW_ERASE);
  } else {
    InvalidateRect(window, nullptr, TRUE);
  }
  UpdateScrollRanges(file);
  RestoreActiveObjectAfterScroll(file);
  // Matters when showing: after hiding, InvalidateStatusArea finds the area off and returns. The
  // other branch has already marked the whole window.
  if (slides) InvalidateStatusArea(file);
}

// The lock is tested here and not in ShowStatusArea, so a direct call there still changes a locked
// view.
void ShowStatusAreaCommand(FileRecord* file) {
  if (!file || (FrameViewOptions(file) & kViewStatusLocked)) return;
  ShowStatusArea(file, 1, 0);
}

// Returns 1 when StatusHelpAt finds an entry for the point. The output pointers may be null, and
// nothing is written through them on a return of 0.
Boolean StatusAreaHelp(FileRecord* file, Point point, uint16_t* context, uint8_t* kind,
                       Rect* rect) {
  if (!file) return 0;
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
  if (!ML_FindResourceBytes(nullptr, "HLPX", 0, uint16_t(kStatusHelpResource), &bytes, &size))
    return 0;
  const StatusHelpState state{file->mode, (FrameViewOptions(file) & kViewStatusShown) != 0,
                              ScriptEngine.paused, ScriptEngine.paused && !ScriptEngine.userAbortOff};
  StatusHelp help{};
  if (!StatusHelpAt(state, StatusRegions, bytes, size, point, &help)) return 0;
  if (context) *context = help.context;
  if (kind) *kind = help.kind;
  if (rect) *rect = help.rect;
  return 1;
}
