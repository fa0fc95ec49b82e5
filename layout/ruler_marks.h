// The marks on the graphic rulers: thin XOR lines that follow the mouse over the layout, and
// solid XOR bands that show the extent of what is being dragged or resized. One set for the
// program, in the ruler area's coordinates, -1 meaning none. UpdateRulerPointerMarks,
// HideRulerPointerMarks and the extent marks' Show and Hide are declared with the drag trackers' services (layout_mode_passes.h).
#pragma once

#include "tb_types.h"

struct FileRecord;

extern Point RulerPointerMark;  // h on the horizontal ruler, v on the vertical one
extern Rect RulerExtentMarks;   // left-right on the horizontal ruler, top-bottom on the vertical

// The pointer marks move to the mouse (show) or go away. Only in Layout mode with the
// graphic rulers and a layout the user may see.
void ShowRulerPointer(FileRecord* file, Boolean show);
// point in the ruler area's coordinates; outside the layout's content both marks go.
void SetRulerPointerMarks(FileRecord* file, uint8_t flags, Point point);
// The extent of a rectangle in layout units (-1 sides: none) shown on both rulers
// (ShowRulerExtentMarks, HideRulerExtentMarks).
void SetRulerExtentMarks(FileRecord* file, uint8_t flags, const Rect* rect);
// Every change of the cursor (from start-up, InitRulerBitmaps): the current window's marks
// move to the mouse.
void RulerCursorChanged();
// A band was painted over: its pointer mark is drawn again so the XOR state holds.
void RedrawRulerPointerMark(FileRecord* file, Boolean horizontal);
