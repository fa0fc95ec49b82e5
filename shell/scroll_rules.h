// What the book's slider and the drag auto-scroll compute, without a window.
#pragma once

#include <cstdint>

#include "tb_types.h"

// The knob's room on the track: track height - round(6 x scale).
int16_t BookKnobRange(int16_t trackHeight, double scale);
// Offset of the knob's top from the track's top for current of count (0 while count is
// 1 or less: no slider). Computed in 64 bits: count reaches 99 999 999.
int16_t BookKnobOffset(int16_t range, int32_t current, int32_t count);
// The number a knob offset stands for while it is dragged, 1 to count.
int32_t BookNumberAtOffset(int16_t offset, int16_t range, int32_t count);

// The zone outside which a drag scrolls: the visible rectangle inset by inset, its top
// 16 further in (and its left too while the status area is hidden); inset by 5 when that
// leaves nothing.
Rect AutoScrollZone(Rect visible, int16_t inset, Boolean statusAreaShown);
// The signed distance of coordinate beyond low..high (negative below low, 0 within).
int16_t DistanceBeyond(int16_t coordinate, int16_t low, int16_t high);
// The pace term: min(20, max(0, (now - next scroll tick) / 3)), 0 while none is under way.
int16_t AutoScrollPace(Boolean underWay, uint32_t now, uint32_t nextScrollTick);
// d x (min(10, |d|) + pace): quadratic near the edge on purpose, so the scroll speeds up
// the further out the pointer is.
int32_t AutoScrollDelta(int16_t distance, int16_t pace);
// 1 right, 3 left, 2 down, 4 up, 0 none: from dh first, from dv only when dh is 0.
uint8_t AutoScrollDirection(int32_t dh, int32_t dv);
// The delta clipped so value + delta stays within 0..maximum.
int32_t ClipScrollDelta(int32_t delta, int32_t value, int32_t maximum);

// The scroll bar parts and the two key codes a bar action takes.
constexpr int16_t kPartUpArrow = 20;
constexpr int16_t kPartDownArrow = 21;
constexpr int16_t kPartPageUp = 22;
constexpr int16_t kPartPageDown = 23;
constexpr int16_t kPartHomeKey = 0x73;
constexpr int16_t kPartEndKey = 0x77;
constexpr int16_t kArrowScroll = 24;

struct ScrollDeltas {
  int32_t dh, dv;
};
// The unclipped deltas of a part on the horizontal or the vertical bar: arrows 24 pixels,
// pages the bar's page, Home the top left, End the bottom left (both the horizontal
// maximum leftwards). Part code 0 and unknown part codes: nothing.
ScrollDeltas ScrollBarPartDeltas(Boolean vertical, int16_t part, int32_t page, int32_t hMaximum,
                                 int32_t vMaximum);

// The minimum track size of a document window: half the given minimum width + two arrows +
// the thumb + the vertical bar + the status area + the mode pop-up; the given height (x 4
// when asked) + the bottom bar + the bottom of the book's upper page.
int32_t MinimumTrackWidth(int32_t givenMinimum, int32_t arrowWidth, int32_t thumbWidth,
                          int32_t barHeight, int32_t statusWidth, int32_t modePopUpWidth);
int32_t MinimumTrackHeight(int32_t givenMinimum, Boolean quadruple, int32_t barHeight,
                           int32_t upperPageBottom);

// The bar part of a scroll bar request (SB_LINEUP 0 ... SB_BOTTOM 7): the arrows and pages,
// SB_TOP the Home key's code, SB_BOTTOM the End key's; 0 for the thumb and the end.
int16_t ScrollPartOfRequest(int32_t request);

// current +- 1 when that stays within 1..count; 0 beyond either end.
int32_t BookStepTarget(int32_t current, int32_t count, Boolean forward);
// A key typed into the book's number box: at most 8 digits.
constexpr int kBookNumberDigits = 8;
enum class BookKeyResult : uint8_t { kEdited, kRefused, kGo, kCancel, kNotMine };
// What a key does to the typed text (length byte and digits): digits are added (a ninth
// refused), Backspace and Delete take the last one off, the arrows leave it, Enter and
// Return go, Escape cancels.
BookKeyResult BookNumberKey(unsigned char* text, int16_t key);
// The typed number; 0 when nothing is typed.
int32_t TypedBookNumber(const unsigned char* text);

// Into view: the scroll along one axis that brings low..high (content pixels) inside the
// visible span start..start + extent with margin pixels to spare; 0 when it is inside.
// A span larger than the view brings its start in.
constexpr int16_t kIntoViewMargin = 20;
int32_t IntoViewDelta(int32_t low, int32_t high, int32_t start, int32_t extent, int32_t margin);
// Whether low..high lies wholly (partly, with partly) inside start..start + extent.
Boolean SpanVisible(int32_t low, int32_t high, int32_t start, int32_t extent, Boolean partly);
