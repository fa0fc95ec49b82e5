// Portal rows in the edit session and the narrow scroll bars the program draws itself (a
// portal's, and a field's own): the scroll range, which rows are visible, row selection,
// scrolling to the active row, the bar's parts and thumb, and tracking a click in it.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Scroll-bar parts.
constexpr int16_t kPartUpArrow = 20;
constexpr int16_t kPartDownArrow = 21;
constexpr int16_t kPartPageUp = 22;
constexpr int16_t kPartPageDown = 23;
constexpr int16_t kPartThumb = 129;
constexpr int16_t kPartNone = -1;
// Ticks between repeated steps while the mouse is held.
constexpr uint32_t kArrowRepeatTicks = 6;
constexpr uint32_t kPageRepeatTicks = 8;
constexpr int16_t kPortalArrowStep = 12;
constexpr int16_t kFineArrowStep = 2;

struct LayoutObject;
// The portal of the active field or row, read by the caller from the window's layout:
// copied (moved down by listOffset, the window's current-row offset, and zoomed) when it
// differs from the session's, the old one's scroll state dropped; its row geometry from the
// repetition geometry; the current row becomes row. A row beyond the recordCount related
// records, or an object that is not a portal, leaves the session outside any portal.
void SetUpPortalRow(int16_t portalIndex, const LayoutObject* portal, int32_t row,
                    int32_t recordCount, int16_t listOffset);
// max(row height x (rows - 1) + row offset - content height, 0).
int32_t PortalScrollMaximum(int16_t rowHeight, int32_t recordCount, int16_t rowOffset,
                            int16_t contentHeight);
// The portal's bar for recordCount related records: range set, rows recomputed.
void SetUpPortalScrollBar(int32_t recordCount);
// First visible row and row offset from the scroll value.
void RecomputePortalRows();
// Number of rows the portal shows (its object's row count, at least 1).
int16_t PortalVisibleRows();
// Scrolls the portal's content by delta pixels within its range.
void ScrollPortalBy(int32_t delta, Boolean redrawBar);
// A current row above the first visible row becomes the first; one after the last visible
// row becomes the last.
void ScrollPortalToActiveRow();
// The current row's rectangle in the window.
void PortalRowRect(Rect* rect);
// Forgets the portal's scroll state; a scrolled portal's content and bar are invalidated.
void DropPortalScrollState();
// Activity 6: a whole row of the portal is selected (the portal state must be set up).
void SelectPortalRow(FileRecord* window, int32_t row, Boolean highlight);
void EndPortalRowSelection();

// The parts of a bar of width w (the zoomed 13 pixels) at a value within 0..maximum.
struct ScrollBarGeometry {
  Rect bar, upArrow, downArrow, track, thumb;
  Boolean hasThumb;
  int16_t travel;
  int16_t restingThumbTop;
};
void ComputeScrollBarGeometry(const Rect* bar, int16_t w, int32_t value, int32_t maximum,
                              ScrollBarGeometry* g);
int16_t ScrollBarPart(const ScrollBarGeometry* g, Point pt);
// The thumb's move below its resting top for a value: (travel x value + m / 2) div m - 1,
// at least 0 (0 when m is 0).
int16_t ThumbOffset(int16_t travel, int32_t value, int32_t maximum);
// The value of a thumb dragged to outlineTop.
int32_t ValueForThumb(const ScrollBarGeometry* g, int16_t outlineTop, int32_t maximum);

// What tracking reads of the mouse, the clock and the keyboard; the click handling
// supplies it.
struct ScrollTrackInput {
  Boolean (*stillDown)(Point* where);  // false once the button is released
  uint32_t (*ticks)();
  Boolean (*fineModifier)();  // byte 3 of the key map
  void (*idle)();             // the network is given time; may be nil
};
// Steps a click on an arrow or page part of the portal's bar: the first step at once,
// then one every 6 (arrows) or 8 (pages) ticks while the mouse stays in the part. The
// step of an arrow is lineStep (2 with the fine modifier); of a page the content height.
// Returns the number of steps applied.
int32_t TrackPortalScrollBar(int16_t part, int16_t lineStep, const ScrollTrackInput* input);
// Drags the thumb from press: let go inside the slop area (26 zoomed pixels round the bar)
// the value follows the thumb's new top, kept on the track (0 at its top, the maximum at
// its bottom); let go outside it nothing changes. True when the portal scrolled.
Boolean TrackPortalThumb(Point press, const ScrollTrackInput* input);
// A click at where (window coordinates, as the session's rectangles) on the session
// portal's bar: its part tracked (arrows by 12 pixels). False when the point is not on a
// portal's bar.
Boolean ClickPortalScrollBar(Point where, const ScrollTrackInput* input);
