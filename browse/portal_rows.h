// Portal rows in the edit session and the narrow scroll bars the program draws itself (a
// portal's, and a field's own): the scroll range, which rows are visible, row selection,
// scrolling to the active row, the bar's parts and thumb, and tracking a click in it.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct RecordCursor;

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
// A selected row's highlight (nothing while the whole content waits to be drawn): with
// invalidate its rectangle within the portal is erased and invalidated, else inverted.
void DrawPortalRowHighlight(Boolean invalidate);
// After the window scrolled delta pixels down: the active field's rectangles, its text, its
// movie or in-place object, and with withPortal the portal's rectangles, move with it.
void OffsetActiveEdit(FileRecord* window, int16_t delta, Boolean withPortal);
// Its rectangles and text alone, for a scroll that puts the movie and the object back itself.
void OffsetActiveEditRects(int16_t delta);

// A field's rectangles for a repetition (the reference's) and a row, in the window: list view
// at the current row, a portal field at its row (editing: among the visible rows). True when
// the window shows the record.
struct FieldRef;
Boolean FieldRectsForRow(FileRecord* window, const FieldRef* field, int32_t row,
                         Boolean forEditing, Rect* text, Rect* frame);
// The rectangles of the field a drop falls on in the cursor's record: the active field's when
// it is that field; else those of the field, moved in a list by the rows between the record
// and the current one.
Boolean FieldBoundsForDrop(FileRecord* window, RecordCursor* cursor, int32_t row,
                           const FieldRef* field, Rect* text, Rect* frame);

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
// The thumb's gray outline dragged from press: the value where it is let go, or -1 when let
// go outside the slop area (or the bar has no thumb).
int32_t DragScrollThumb(const ScrollBarGeometry* bar, Point press, int32_t maximum,
                        const ScrollTrackInput* input);
// The scroll bar of the active field (isField: the zoomed 13 pixels at the right of its
// frame, its value and maximum recorded by mode 1) or of the session's portal (its stored
// rectangle, value and maximum as given). Modes: 1 record value and maximum (field bar only),
// 2 draw it all, 3 track a click at point, 4 redraw the thumb. Mode 3 answers the part hit.
constexpr int16_t kBarRecord = 1, kBarDraw = 2, kBarTrack = 3, kBarThumb = 4;
int16_t DrawOrTrackScrollBar(int16_t mode, Point point, int32_t value, int32_t maximum,
                             Boolean enabled, Boolean isField);
// What DrawOrTrackScrollBar's tracking reads; nil: the mouse, clock and keys of the toolbox.
extern const ScrollTrackInput* ScrollBarTrackInput;
// A click at where (window coordinates, as the session's rectangles) on the session
// portal's bar: its part tracked (arrows by 12 pixels). False when the point is not on a
// portal's bar.
Boolean ClickPortalScrollBar(Point where, const ScrollTrackInput* input);
