// Where each layout object lies on screen and what it covers: the handle size, an object's
// invalidation, its region by type, a line's band, the outline ring of a drag, the selection
// handles and the handle under a point. Object rectangles are layout units at 100 %; the
// window's zoom converts them (zoom.h).
#pragma once

#include <cstdint>

#include "tb_regions.h"
#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// The side of a selection handle: 6 pixels above 96 dots per inch, else 4. Also the
// tolerance of the hit tests.
extern int16_t HandleSize;
extern int16_t HalfHandle;
// Start-up: from the screen's vertical logical resolution.
void InitHandleSize(int16_t dotsPerInch);

// Handles: 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
constexpr int16_t kNoHandle = 0;

// View option bit: the objects' marks are drawn just outside them.
constexpr uint32_t kViewObjectMarks = 0x1000;

// Invalidates the object's zoomed rectangle with its handles (and its marks when shown),
// clipped to the visible layout; nothing when that is empty.
void InvalidateObject(const LayoutObject* object, FileRecord* file);
// The region an object of that type covers in rectangle: text a rectangle (rounded with
// kTextRoundedFrame), rounded rectangles by their corner, ovals inscribed; lines, group
// begin markers and selection rectangles leave region as it was.
void ObjectRegion(RgnHandle region, const Rect* rectangle, uint8_t objectType, uint16_t textOptions);
// A line's band in zoomed pixels: its rectangle when it is horizontal or vertical, else the
// six-sided stroke along its diagonal.
void LineRegion(RgnHandle region, const LayoutObject* object);
// The ring between an object's zoomed region and that region inset by the zoomed pen width
// (at least 1); for lines their band.
void ObjectOutlineRegion(RgnHandle region, const LayoutObject* object, int16_t penWidth);
// The region of object index at its zoomed position moved right by offset (lines: their band
// when lineFlag, else nothing is added for them).
void ObjectScreenRegion(FileRecord* file, int16_t index, int16_t offset, Boolean lineFlag,
                        RgnHandle region);
// Adds the zoomed region of object index (lines: their band) to region: a pressed button
// highlights its objects with it.
void AddObjectRegion(RgnHandle region, int16_t index, FileRecord* file);
// The rectangle an object's handles sit on (layout units): its bounds, a repeated field's
// first repetition, a portal's first row.
void ObjectHandleRect(const LayoutObject* object, Rect* rect);
// Draws (XOR: again erases) the handles of one object in the current port.
void DrawObjectHandles(const LayoutObject* object, FileRecord* file);
// With drawObjects every object that is not deleted, in array order, through the renderer;
// otherwise the handles of the selected ones (a group's on its end marker only), none while
// an object of the window is active in place.
void DrawObjectsOrHandles(FileRecord* file, Boolean drawObjects);
// Which handle of which selected object lies under a layout point; false (index -1,
// handle kNoHandle) when none does or the objects cannot be had.
Boolean HandleUnderPoint(FileRecord* file, Point point, int16_t* index, int16_t* handle);
// The handle under point of one object's handle rectangle with tolerance t (type decides
// which corners a line offers); kNoHandle when none.
int16_t HandleAtPoint(const Rect* rect, uint8_t objectType, int16_t tolerance, Point point);
// The absolute pen width of an object's pen byte (a hairline, -1, counts 1).
inline int16_t AbsolutePenWidth(uint8_t penWidth) {
  const int v = int8_t(penWidth);
  return int16_t(v < 0 ? -v : v);
}
// A portal's style record (pen, fill, alternate fill); false when it has none.
Boolean ReadPortalStyle(FileRecord* file, const LayoutObject* portal, unsigned char* style);
// The content rectangle of a portal's first row (layout units), by its style's line width.
void PortalFirstRowRect(FileRecord* file, const LayoutObject* portal, Rect* rect);
