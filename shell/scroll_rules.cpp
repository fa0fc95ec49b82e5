// The book's slider arithmetic and the drag auto-scroll steps.
#include "scroll_rules.h"

#include <cmath>
#include <cstdlib>

namespace {
// Computes slider positions, scroll distances and number-box edits from plain values; nothing is
// kept between calls, so a caller passes in all state. The slider functions work as a pair over
// the range BookKnobRange gives, one turning a number into an offset and the other turning it
// back. For a drag, DistanceBeyond measures how far the pointer is out, AutoScrollPace how late
// the scroll is, and AutoScrollDelta combines the two. ClipScrollDelta then trims a delta to what
// the scroll value allows.
constexpr int16_t kZoneTopExtra = 16;
constexpr int16_t kFallbackInset = 5;
constexpr int16_t kDistanceCap = 10;
constexpr int16_t kPaceCap = 20;

// Inset can push opposite sides past each other, so crossed sides count as empty, as zero width
// does.
bool RectEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }
Rect Inset(Rect r, int16_t by) {
  return Rect{int16_t(r.left + by), int16_t(r.top + by), int16_t(r.right - by),
              int16_t(r.bottom - by)};
}
}  // namespace

// Track 200 at scale 1.5 gives 200 - 9 = 191. A track too short for the knob gives 0, which the
// two functions below treat as having no slider.
int16_t BookKnobRange(int16_t trackHeight, double scale) {
  int16_t range = int16_t(trackHeight - std::lround(6.0 * scale));
  return range > 0 ? range : 0;
}

// A current outside 1..count is pulled to the nearer end first. Range 100, entry 2 of 5: (100 * 1
// + 2) / 4 = 25.
int16_t BookKnobOffset(int16_t range, int32_t current, int32_t count) {
  if (count <= 1 || range <= 0) return 0;
  if (current < 1) current = 1;
  if (current > count) current = count;
  // Rounded by half the divisor: half the count would carry the knob off the top for
  // the first of two entries and past the track's end for the second.
  int64_t offset = (int64_t(range) * (current - 1) + (count - 1) / 2) / (count - 1);
  return int16_t(offset);
}

// Rounds to the nearest entry, undoing BookKnobOffset: offset 25 in range 100 with 5 entries gives
// (25 * 4 + 50) / 100 + 1 = 2.
int32_t BookNumberAtOffset(int16_t offset, int16_t range, int32_t count) {
  if (count <= 1 || range <= 0) return 1;
  if (offset < 0) offset = 0;
  if (offset > range) offset = range;
  int64_t number = (int64_t(offset) * (count - 1) + range / 2) / range + 1;
  return int32_t(number > count ? count : number);
}

Rect AutoScrollZone(Rect visible, int16_t inset, Boolean statusAreaShown) {
  Rect zone = Inset(visible, inset);
  zone.top = int16_t(zone.top + kZoneTopExtra);
  if (!statusAreaShown) zone.left = int16_t(zone.left + kZoneTopExtra);
  // The fallback starts again from visible, dropping the extra 16 as well. A rectangle 10 or less
  // across still comes out empty.
  if (RectEmpty(zone)) zone = Inset(visible, kFallbackInset);
  return zone;
}

int16_t DistanceBeyond(int16_t coordinate, int16_t low, int16_t high) {
  if (coordinate < low) return int16_t(coordinate - low);
  if (coordinate > high) return int16_t(coordinate - high);
  return 0;
}

int16_t AutoScrollPace(Boolean underWay, uint32_t now, uint32_t nextScrollTick) {
  if (!underWay) return 0;
  // Subtracted in 64 bits, so a tick still ahead gives a negative pace, cut to 0, where unsigned
  // arithmetic would wrap to a huge one. 30 ticks late gives 10.
  int64_t pace = (int64_t(now) - int64_t(nextScrollTick)) / 3;
  if (pace < 0) pace = 0;
  return int16_t(pace > kPaceCap ? kPaceCap : pace);
}

// The distance keeps its sign and only the factor is capped: 4 out at pace 0 gives 16, and -15 at
// pace 5 gives -15 * (10 + 5) = -225.
int32_t AutoScrollDelta(int16_t distance, int16_t pace) {
  int32_t magnitude = std::abs(int32_t(distance));
  return int32_t(distance) * ((magnitude < kDistanceCap ? magnitude : kDistanceCap) + pace);
}

uint8_t AutoScrollDirection(int32_t dh, int32_t dv) {
  if (dh > 0) return 1;
  if (dh < 0) return 3;
  if (dv > 0) return 2;
  if (dv < 0) return 4;
  return 0;
}

// Value 90, delta 24, maximum 100 gives 10. A value already outside the range is pulled back even
// by a delta of 0.
int32_t ClipScrollDelta(int32_t delta, int32_t value, int32_t maximum) {
  int64_t target = int64_t(value) + delta;
  if (target < 0) target = 0;
  if (target > maximum) target = maximum;
  return int32_t(target - value);
}

ScrollDeltas ScrollBarPartDeltas(Boolean vertical, int16_t part, int32_t page, int32_t hMaximum,
                                 int32_t vMaximum) {
  int32_t along = 0, across = 0;
  switch (part) {
    case kPartUpArrow: along = -kArrowScroll; break;
    case kPartDownArrow: along = kArrowScroll; break;
    case kPartPageUp: along = -page; break;
    case kPartPageDown: along = page; break;
    // Home and End move by a whole maximum whatever the current value, so the result needs
    // ClipScrollDelta: at value 30, -100 becomes -30.
    case kPartHomeKey:
      along = vertical ? -vMaximum : -hMaximum;
      if (vertical) across = -hMaximum;
      break;
    case kPartEndKey:
      along = vertical ? vMaximum : -hMaximum;
      if (vertical) across = -hMaximum;
      break;
    default: break;
  }
  return vertical ? ScrollDeltas{across, along} : ScrollDeltas{along, 0};
}

int32_t MinimumTrackWidth(int32_t givenMinimum, int32_t arrowWidth, int32_t thumbWidth,
                          int32_t barHeight, int32_t statusWidth, int32_t modePopUpWidth) {
  return givenMinimum / 2 + 2 * arrowWidth + thumbWidth + barHeight + statusWidth +
         modePopUpWidth;
}

int32_t MinimumTrackHeight(int32_t givenMinimum, Boolean quadruple, int32_t barHeight,
                           int32_t upperPageBottom) {
  return (quadruple ? givenMinimum * 4 : givenMinimum) + barHeight + upperPageBottom;
}

int16_t ScrollPartOfRequest(int32_t request) {
  switch (request) {
    case 0: return kPartUpArrow;
    case 1: return kPartDownArrow;
    case 2: return kPartPageUp;
    case 3: return kPartPageDown;
    case 6: return kPartHomeKey;
    case 7: return kPartEndKey;
    default: return 0;
  }
}

// Entries count from 1, so 0 is free to mean that there is no step to take.
int32_t BookStepTarget(int32_t current, int32_t count, Boolean forward) {
  const int32_t next = forward ? current + 1 : current - 1;
  return next >= 1 && next <= count ? next : 0;
}

namespace {
constexpr int16_t kBackspaceKey = 8, kDeleteKey = 0x7F, kEnterKey = 3, kReturnKey = 13;
constexpr int16_t kEscapeKey = 0x1B;
}  // namespace

// The text needs room for nine bytes: the length and eight digits. Backspace on an empty text
// changes nothing but still answers kEdited.
BookKeyResult BookNumberKey(unsigned char* text, int16_t key) {
  if (key >= '0' && key <= '9') {
    if (text[0] >= kBookNumberDigits) return BookKeyResult::kRefused;
    text[++text[0]] = uint8_t(key);
    return BookKeyResult::kEdited;
  }
  switch (key) {
    case kBackspaceKey:
    case kDeleteKey:
      if (text[0] > 0) --text[0];
      return BookKeyResult::kEdited;
    case kEnterKey:
    case kReturnKey:
      return BookKeyResult::kGo;
    case kEscapeKey:
      return BookKeyResult::kCancel;
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x1F:
      return BookKeyResult::kEdited;  // the arrows: the caret stays after the digits
    default:
      return BookKeyResult::kNotMine;
  }
}

// Eight digits reach 99 999 999, well inside 32 bits. The characters are not checked here, so the
// text has to hold digits only.
int32_t TypedBookNumber(const unsigned char* text) {
  int32_t n = 0;
  for (int i = 1; i <= text[0]; ++i) n = n * 10 + (text[i] - '0');
  return n;
}

int32_t IntoViewDelta(int32_t low, int32_t high, int32_t start, int32_t extent, int32_t margin) {
  if (low - margin < start) return low - margin - start;
  if (high + margin > start + extent) {
    const int32_t delta = high + margin - (start + extent);
    // Never so far that the start leaves the view.
    const int32_t most = low - margin - start;
    // With a view of 0..100 and margin 20, 90..130 scrolls by 50, while 50..300 would need 220 and
    // stops at 30. The first test has already returned for a negative most.
    return delta < most ? delta : (most > 0 ? most : 0);
  }
  return 0;
}

Boolean SpanVisible(int32_t low, int32_t high, int32_t start, int32_t extent, Boolean partly) {
  // Strict comparisons: a span that merely touches an edge of the view is not partly visible.
  if (partly) return high > start && low < start + extent;
  return low >= start && high <= start + extent;
}
