// A document window's status area and bottom bar: start-up and shutdown of their shared
// resources, drawing, hiding and showing, clicks, keys, the cursor and the zoom. Every
// routine works on the file its caller made current; a file without a window is ignored.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The status font and its line metrics, set by InitStatusArea.
extern void* StatusFont;  // HFONT
extern int16_t StatusFontAscent;
extern int16_t StatusLineHeight;
// The counters' first line: region 1's top + one line.
extern int16_t StatusCounterBase;

void InitStatusArea();
void DisposeStatusArea();
// A new window: the bottom bar laid out for it, the status area shown or not by its
// settings.
void SetUpStatusArea(FileRecord* file);
// The counters changed (record count, found set, sort): redraw the strip.
void UpdateStatusArea(FileRecord* file);

// The status strip, x 0 to the content's left, y 0 to the content's bottom.
void StatusStripRect(FileRecord* file, Rect* strip);
// Focuses the window and sets the status font; while a script runs only invalidates the
// strip and answers false, as it does when the status area is hidden.
Boolean BeginStatusAreaDrawing(FileRecord* file);
void DrawStatusArea(FileRecord* file, Boolean erase);
// The status area, the bottom bar and the grow box corner: the paint's frame parts.
void DrawWindowFrameParts(FileRecord* file);
void RefreshStatusCounters(FileRecord* file);
void DrawBottomBar(FileRecord* file);
void DrawStatusButtons(FileRecord* file);
void DrawBook(FileRecord* file, int32_t current, int32_t count, Boolean dragging);
void InvalidateStatusArea(FileRecord* file);
// The layout pop-up's place: region 0, 4 pixels narrower in Browse and Find list view.
void LayoutPopUpRegion(FileRecord* file, Rect* region);
// Redraws the layout pop-up with the current layout's name.
void DrawStatusLayoutPopup(FileRecord* file);
// Pops up the window's layouts menu at the layout pop-up and goes to the layout chosen.
void LayoutPopUpClick(FileRecord* file);
// The Mode menu the bottom bar's pop-up follows: Layout mode's own (menu 23) when the
// library has it and the window is in Layout mode, else menu 4.
int16_t StatusModeMenuId(const FileRecord* file);
// Item item (1 to 4) of menu menuId without "&" and without the shortcut after the tab.
void ModeItemText(int16_t menuId, int16_t item, Str255 text);
// The Continue and Cancel buttons of a paused script's status area.
void InvalidateStatusButtons(FileRecord* file);

// The book's current number and count: the records, requests or layouts, or Preview's
// pages (up to the highest page while the pagination is not complete).
void StatusBookPosition(FileRecord* file, int32_t* current, int32_t* count);
// Preview's page count for the counters; -1 until the pagination is complete.
int32_t StatusPageCount(FileRecord* file);
// Goes to the book's number (clamped to 1 .. count): a record or request, Preview's page
// (paginating up to it first), or the layout of that number.
void GoToStatusNumber(FileRecord* file, int32_t number, int32_t old, int32_t count);

// Hides or shows the status area (toggle: the opposite of now), sliding the content
// sideways, or redrawing the window when hiding would slide it past its scroll range.
void ShowStatusArea(FileRecord* file, Boolean toggle, Boolean show);
// View > Status Area: toggles it unless the status switch is locked (view option bit 26).
void ShowStatusAreaCommand(FileRecord* file);
// Regions 21 to 28 moved to the window's bottom, the mode pop-up after its neighbour.
void LayoutBottomBar(FileRecord* file);

// Clicks: a press outside the content, in window coordinates.
void StatusAreaClick(FileRecord* file, Point point);
// True when point was on one of the bottom bar's controls (regions 23 to 28).
Boolean BottomBarClick(FileRecord* file, Point point, Boolean fromKeyboard);
void StatusAreaKey(FileRecord* file, int16_t key, uint16_t modifiers);
void StatusAreaCursor(Point point, FileRecord* file);
// Sets the window's zoom (capped with "Expand"), keeping the view's place.
void SetWindowZoom(FileRecord* file, int16_t percent);
// The Set Zoom Level step: -1 zoom in, -2 zoom out, else the percent; lock sets bit 27.
void ScriptSetZoom(FileRecord* file, int16_t zoom, Boolean lock);
// The Find or Continue button and the paused script's Cancel button, as the keyboard
// presses them (flashed first).
void PerformFindButton(FileRecord* file);
void CancelPausedScriptButton(FileRecord* file);
// Layout mode's tool choice: tool 0 reverts (see ChooseLayoutTool); the panel is redrawn.
void SelectLayoutTool(FileRecord* file, int16_t tool, Boolean lock);
// Pastes the symbol of a Symbols item (1 to 12) into the field being edited; error 3850
// with no field, 201 when the paste is refused.
void PasteSymbol(FileRecord* file, int16_t item);
