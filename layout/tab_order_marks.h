// Layout mode's side of Set Tab Order: the arrow marks with their numbers, the number box,
// clicks on the marks, the repetition highlight, and the end of the editing session.
#pragma once

#include <cstdint>

#include "tb_regions.h"
#include "tb_types.h"

struct EventRecord;
struct FileRecord;

// The 8-point arrow at a point, zoomed: a body 24 wide, a head reaching 36.
RgnHandle ArrowRegionAt(Point at);
// Moves the arrow next to a zoomed repetition frame, kept inside the layout's top-left.
void PlaceArrowRegion(RgnHandle region, const Rect& frame);
// The number box inside a mark's rectangle.
Rect NumberBoxRect(const Rect& mark);
// Erases and frames the arrow, underlines it and draws the digits (none when length is 0).
void DrawTabMark(RgnHandle region, const unsigned char* text, int16_t length);

void DrawTabOrderMarks(FileRecord* file, Boolean invalidateOnly);
// Reads the items and opens the number box on the first numbered one.
void TabOrderBegin(FileRecord* file);
void BeginTabNumberEntry(FileRecord* file);
// Applies the box's number; end: the box closes, else it opens again on the same item.
void AcceptTypedTabNumber(FileRecord* file, Boolean end);
void TabOrderClick(FileRecord* file, Point point);
void TabOrderKeyDown(const EventRecord* event, FileRecord* file);
Boolean TabOrderModeOn();
void TabOrderIdle(FileRecord* file);
void BlinkRepetitionHighlight(FileRecord* file);
void RefreshRepetitionHighlight(FileRecord* file);
// Commit: the numbers closed up, the omitted items added or left out, and the order stored.
// Always: the marks invalidated and the working data dropped.
void EndTabOrder(FileRecord* file, Boolean commit);

// Set by the open dialog (tab_order_dialog.cpp): how the count of numbered items is shown
// (nil: not shown) and the caret blink time in ticks.
extern void (*ShowTabOrderCount)(int16_t n);
extern uint32_t TabOrderCaretTicks;
void SetTabOrderCommand(FileRecord* file);
Boolean TabOrderDialogOpen();
