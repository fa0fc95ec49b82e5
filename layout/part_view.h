// The parts of the current layout as Layout mode shows them: bands ending in a grey
// boundary line, label tabs (at the left end of the boundary, or rotated in a label column
// left of the layout), page-break marks, fills and column guides; and the user's presses on
// labels and boundaries. ComputePartLabelRects, PartBandRect and DrawPartsPass are declared
// with the other passes in layout_mode_passes.h.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The tick count at the end of the last part click handled: a click on the selected part's
// label within the double-click time after it is a double-click.
extern uint32_t PartClickTime;

// Drawing, in the layout area's focus (area 3). h is the zoomed content height.
void DrawPartBoundaries(FileRecord* file, int16_t h);
void DrawColumnGuides(FileRecord* file);
void DrawPartLabels(FileRecord* file);
void DrawPartLabel(const Rect* rect, int16_t index, FileRecord* file);
void RedrawPartLabel(FileRecord* file, int16_t index, const Rect* rect);

// The layout height a printed page leaves for record parts (between header and footer);
// 0 when the header and footer fill the page.
int16_t PageSpaceForRecords(FileRecord* file);
// The records area (rect grown from the page rectangle given) of a layout printed in
// columns: the body, or with columns filled down first every record part; first and last
// are the part indexes it covers; columnWidth receives the zoomed column width.
Boolean RecordsAreaRect(FileRecord* file, Rect* rect, int16_t* first, int16_t* last,
                        Boolean ignoreWidth, int16_t* columnWidth);
// The first visible part whose band holds y (layout units, both ends included); -1 none.
int16_t PartIndexAtY(FileRecord* file, int16_t y);
// The rotated name's place in a vertical tab (dest, grown in place) and in the rotated
// label bitmap (source), for a name textWidth wide in a bitmap of bitmapSize.
void GetRotatedLabelRects(Rect* dest, Rect* source, int16_t textWidth, Point bitmapSize);

// Offered every Layout-mode content click (point in the objects' focus, area 4): with
// boundaries false before the objects (labels, the column guide), true after them.
Boolean PartMouseDown(FileRecord* file, Point point, Boolean boundaries);
// Offered Layout-mode keys while a part is selected: Tab, Backspace and Delete.
Boolean PartKeyDown(FileRecord* file, int16_t ch);
// The selected part (if any) is deselected and its label redrawn.
void DeselectPart(FileRecord* file);
// The selected part's band, else blank (clearWhenNoPart) or the selected objects' bounds.
void ShowPartInSizePalette(FileRecord* file, Boolean clearWhenNoPart);
// Invalidates from the part's top down, or the records area for index -1.
void InvalidatePartArea(FileRecord* file, int16_t index, Boolean ignoreWidth);
// Where a boundary may be dragged, in the layout area's focus.
Rect PartDragArea(FileRecord* file);
