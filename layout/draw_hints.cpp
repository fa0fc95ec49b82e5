/*
 * Works out the hint bits in one object's optionFlags. FieldAppearance and PortalAppearance reduce
 * raw style bytes to an OwnAppearance, and SetDrawHints combines that with a scan of the object
 * array. The scan takes a higher index as lying in front, so an object with its own fill is
 * compared only with those after it. No state is kept between calls: once bounds, fills or the
 * order of objects change, the hints are out of date until SetDrawHints runs again.
 */
#include "draw_hints.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "format_records.h"
#include "layout_objects.h"

namespace {

constexpr uint16_t kAlternatingRows = 0x0002;
constexpr uint8_t kBaselinesBit = 0x40;
constexpr uint8_t kNumberResult = 2, kDateResult = 3, kTimeResult = 4;

// Rectangles in 32-bit arithmetic so that insetting never wraps.
struct Box {
  int32_t left, top, right, bottom;
};
Box BoxOf(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
// A box too small for the inset turns inside out, which IsEmpty reports as empty: 0 to 1 inset by
// 1 becomes 1 to 0.
Box Inset(Box b, int32_t by) { return {b.left + by, b.top + by, b.right - by, b.bottom - by}; }
bool IsEmpty(const Box& b) { return b.left >= b.right || b.top >= b.bottom; }
Box Intersection(const Box& a, const Box& b) {
  Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
  // Empty results share one form, so Same finds any two of them equal.
  return IsEmpty(r) ? Box{0, 0, 0, 0} : r;
}
bool Same(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A line shows when its pattern is not the transparent one and it has a width.
bool LineShows(const unsigned char* line) { return line[0] != kTransparentPattern && line[1] != 0; }

const FillFormat& FillOf(const LayoutObject& o) {
  switch (o.objectType) {
    case kTextObject:
      return o.text.fill;
    case kPictureObject:
      return o.picture.fill;
    default:
      return o.shape.fill;
  }
}
const LineFormat& PenOf(const LayoutObject& o) {
  return o.objectType == kPictureObject ? o.picture.pen : o.shape.pen;
}

}  // namespace

bool IsWhite(const uint8_t* colour) {
  return colour[0] == 0xFF && colour[1] == 0xFF && colour[2] == 0xFF && colour[3] == 0;
}

OwnAppearance FieldAppearance(const unsigned char* style, uint8_t resultType) {
  OwnAppearance own{};
  const unsigned char* fill = style + kStyleFill;
  own.ownFill = fill[0] != kTransparentPattern;
  own.plain = fill[0] == kTransparentPattern || IsWhite(fill + 2);
  uint16_t flags;
  switch (resultType) {
    case kNumberResult:
      // The style is a byte buffer with no promise of alignment, so the two-byte flags are copied
      // out.
      std::memcpy(&flags, style + kStyleNumberFormat, 2);
      own.formatted = !(flags & kNumberAsEntered);
      break;
    case kDateResult:
      own.formatted = style[kStyleDateFormat] != 0;
      break;
    case kTimeResult:
      std::memcpy(&flags, style + kStyleTimeFormat, 2);
      own.formatted = !(flags & kTimeAsEntered);
      break;
    default:
      own.formatted = false;
  }
  const uint8_t borders = style[kStyleBorderFlags];
  // A visible pen counts with any border bit set, even the baselines bit alone, and ends the plain
  // ground. Baselines under an invisible pen make the field formatted but leave plain as the fill
  // decided it.
  if (borders != 0) {
    if (LineShows(style + kStylePen)) {
      own.formatted = true;
      own.plain = false;
    } else if ((borders & kBaselinesBit) && LineShows(style + kStyleBaseline)) {
      own.formatted = true;
    }
  }
  return own;
}

OwnAppearance PortalAppearance(const unsigned char* style, uint16_t portalFlags) {
  OwnAppearance own{};
  own.ownFill = style[kPortalStyleFill] != kTransparentPattern;
  // With alternating rows both fills must be visible, otherwise what lies behind shows through
  // some of the rows.
  if ((portalFlags & kAlternatingRows) && style[kPortalStyleAlternate] == kTransparentPattern)
    own.ownFill = false;
  return own;
}

void SetDrawHints(Handle objects, int16_t count, int16_t index, const OwnAppearance& own) {
  LayoutObject* o = LayoutObjectAt(index, objects);
  const Box bounds = BoxOf(o->bounds);
  bool obscured = false, covered = false;
  // An own fill hides what lies behind, so the scan can start after the object; a see-through one
  // must look at the whole array. The scan ends at the first object that obscures, so covered
  // speaks for that object only.
  for (int32_t j = own.ownFill ? index + 1 : 0; j < count && !obscured; ++j) {
    const LayoutObject* other = LayoutObjectAt(j, objects);
    if (other->stateFlags & kObjectDeleted) continue;
    Box r = BoxOf(other->bounds);
    // The inset lets neighbours share an edge: a field starting at 49 does not overlap an object
    // that ends at 50.
    if (other->objectType == kFieldObject || other->objectType == kTextObject) r = Inset(r, 1);
    const Box overlap = Intersection(r, bounds);
    if (!IsEmpty(overlap) && j != index) {
      switch (other->objectType) {
        case kPictureObject:
        case kRectangleObject:
        case kRoundRectObject: {
          obscured = true;
          const FillFormat& fill = FillOf(*other);
          if (fill.pattern != kTransparentPattern) {
            if (Same(overlap, bounds)) covered = true;
          } else if (other->objectType != kPictureObject) {
            // The width byte is signed, so 0xFF means -1 and counts as 1. An unfilled shape
            // obscures only with its frame: at 0 to 100 with a pen of 2, an object at 10 to 50
            // inside it stays unobscured, while one starting at 1 does not.
            const int32_t pen = std::abs(int32_t(int8_t(PenOf(*other).width)));
            const Box inner = Intersection(Inset(BoxOf(other->bounds), pen), bounds);
            obscured = !Same(inner, bounds);
          }
          break;
        }
        case kGroupBeginObject:
        case kGroupEndObject:
          break;
        default:
          obscured = true;
      }
    } else if (other->objectType == kGroupBeginObject && other->group.groupCount > 1) {
      // The count includes the begin object: at j = 4 with a count of 5, j becomes 8 and the loop
      // goes on at 9. The test for more than 1 keeps a count of 0 from holding j in place forever.
      j += other->group.groupCount - 1;  // the whole group lies outside
    }
  }
  // The old hints are cleared first because the lines below only add bits. An unobscured,
  // unformatted field with a white fill and no border ends with 0x0504.
  uint16_t flags = uint16_t(o->optionFlags & ~kDrawHintBits);
  if (own.plain && !obscured) flags |= kHintPlainBackground;
  if (!obscured) flags |= kHintUnobscured;
  if (own.ownFill || covered) flags |= kHintOpaque;
  if (own.formatted || (obscured && !own.ownFill)) flags |= kHintFullRepaint;
  o->optionFlags = flags;
}
