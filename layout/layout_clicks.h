// Presses in the content of a Layout-mode window: which region gets the click (handles,
// overlays, part labels, objects, part boundaries, empty space), selecting and toggling
// objects, moving the selection by a drag, resizing by a handle, the selection marquee and
// the double-click rule. Points are layout units unless said otherwise.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_events.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// The last Layout-mode click, one for the program: the object it hit (-1 none), its event
// time (-1: the next click is never a double-click) and its point, where text typed with
// nothing selected goes.
struct LastClickRecord {
  int16_t index;
  int32_t time;
  Point point;
};
extern LastClickRecord LastClick;
// Whether LastClick's point has been set (by entering Layout mode or a click).
extern Boolean LastClickKept;
// The arrow keys' copy of LastClick's index: -1 forgets the move they continue.
extern int16_t ArrowKeyObjectIndex;

// What separates a click from a drag: layout units moved, and ticks held (WIN.INI
// [windows] DragMinDist and DragDelay, 2 and 200 ms by default).
extern int16_t DragMinDist;
extern uint32_t DragDelay;

// The tool of a window (1 the pointer, 2 text, 3 to 8 the creation tools) and whether it
// stays chosen after use.
constexpr int16_t kPointerTool = 1, kTextTool = 2;
int16_t LayoutTool(const FileRecord* file, Boolean* keep);

// Every mouse-down in a Layout-mode window's content (window coordinates).
void LayoutMouseDown(FileRecord* file, const EventRecord* event);
// The click (event point in the layout focus's pixels) offered to the objects; true when
// it was used.
Boolean LayoutContentClick(FileRecord* file, const EventRecord* event);
// A pointer-tool click on an object: moved, double-clicked or its format taken; true when
// handled (false for a locked object).
Boolean TrackObjectClick(FileRecord* file, const EventRecord* event, int16_t hit, int16_t top);
// A click on a selection handle (pixels of the layout focus) resizes the selection; true
// then.
Boolean ClickOnHandle(FileRecord* file, Point point, uint16_t modifiers);
void ResizeByHandle(FileRecord* file, Point point, int16_t handle, int16_t index);
// The move of the selection dragged from an object; true when it moved or was duplicated.
Boolean TrackObjectMove(FileRecord* file, const EventRecord* event, const Rect* topBounds,
                        uint8_t topType, Boolean several);
// The marquee from a point rectangle: shift keeps and toggles, the command key takes what
// it only touches.
void TrackSelectionMarquee(FileRecord* file, const Rect* start, Boolean select);
void MarqueeFromPoint(FileRecord* file, Boolean select, Point point);
// Opens what a double-click on the object opens (option held: its format command).
void DoubleClickObject(FileRecord* file, int16_t top, int16_t clicked, const EventRecord* event);
// Specify Field for the field object at index (its record: object), as a double-click or
// the context menu asks: Undo kind 5 recorded first, the index found again in a new object
// array, the create-label preference off for the while.
void SpecifyFieldFromClick(FileRecord* file, int16_t index, const LayoutObject& object);
// The formats of the object at index (the first below any group end markers) become the
// current format; its type, 10 when none.
uint8_t LoadFormatFromObject(FileRecord* file, int16_t index);

// The window enters Layout mode: LastClick forgotten with its point a third into the
// visible objects, and a layout marked for reloading read again.
void EnterLayoutMode(FileRecord* file);
// Leaving it: a changed layout is stored and published, its edit lock let go.
void LeaveLayoutMode(FileRecord* file);
// The point Layout mode keeps in the middle when the zoom changes; false when none is kept.
Boolean LayoutInsertionPoint(FileRecord* file, Point* point);

// A window point (pixels) in the coordinates of the window's layout focus (zoomed layout
// pixels, the scroll position included).
Point LayoutFocusPoint(FileRecord* file, Point windowPoint);
// And back.
Point LayoutWindowPoint(FileRecord* file, Point focusPoint);
