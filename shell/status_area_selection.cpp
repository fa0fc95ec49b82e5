// The current pen and fill refreshed from the selected objects of the window's layout
// before the format panel shows or changes them: the first object merged gives the values,
// a later one that differs marks the value mixed, so the palette checks nothing for it.
#include "status_area_format.h"

#include <cstring>

#include "default_format.h"
#include "file_record.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "selection_format.h"
#include "tb_memory.h"

namespace {

constexpr uint8_t kFieldObject = 0, kTextObject = 1, kPortalObject = 11;
constexpr uint8_t kFirstShape = 2, kLastShape = 7;  // pictures, lines and the closed shapes

struct PenAndFill {
  LineFormat pen;
  FillFormat fill;
};

// The object's pen and fill: on the object for texts, pictures and shapes, in the style
// record for fields and portals. False for the types that have none.
bool ObjectPenAndFill(const LayoutObject* o, int16_t slot, PenAndFill* out) {
  if (o->objectType == kTextObject || (o->objectType >= kFirstShape && o->objectType <= kLastShape)) {
    // Texts, pictures and shapes keep them at the same place.
    out->pen = o->text.pen;
    out->fill = o->text.fill;
    return true;
  }
  unsigned char style[kFieldStyleSize] = {};
  if (o->objectType == kFieldObject) {
    std::memcpy(style + kStylePen, &gDefaultFormat.pen, sizeof out->pen);
    std::memcpy(style + kStyleFill, &gDefaultFormat.fill, sizeof out->fill);
    ReadObjectStyle(style, o, slot);  // unreadable: the default's values
    std::memcpy(&out->pen, style + kStylePen, sizeof out->pen);
    std::memcpy(&out->fill, style + kStyleFill, sizeof out->fill);
    return true;
  }
  if (o->objectType == kPortalObject) {
    std::memcpy(style + kPortalStylePen, &gDefaultFormat.pen, sizeof out->pen);
    std::memcpy(style + kPortalStyleFill, &gDefaultFormat.fill, sizeof out->fill);
    ReadObjectStyle(style, o, slot);
    std::memcpy(&out->pen, style + kPortalStylePen, sizeof out->pen);
    std::memcpy(&out->fill, style + kPortalStyleFill, sizeof out->fill);
    return true;
  }
  return false;
}

bool SameColour(const ColorValue& a, const ColorValue& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void Mix(FormatAttribute attribute) {
  AddAttribute(&gMixedAttributes, attribute);
  AddAttribute(&gMixedAttributes, kLinesAndFillsAttribute);
}

// The first object gives the values; each later one marks where it differs.
void Merge(const PenAndFill& v, bool* seen) {
  if (!*seen) {
    gDefaultFormat.pen = v.pen;
    gDefaultFormat.fill = v.fill;
    gDefaultFormat.fill.reserved = 0;
    *seen = true;
    return;
  }
  if (v.pen.width != gDefaultFormat.pen.width) Mix(kPenWidthAttribute);
  if (v.pen.pattern != gDefaultFormat.pen.pattern) Mix(kPenPatternAttribute);
  if (!SameColour(v.pen.colour, gDefaultFormat.pen.colour)) Mix(kPenColourAttribute);
  if (v.fill.pattern != gDefaultFormat.fill.pattern) Mix(kFillPatternAttribute);
  if (!SameColour(v.fill.colour, gDefaultFormat.fill.colour)) Mix(kFillColourAttribute);
}

}  // namespace

void LoadFormatFromSelection(int16_t firstObject, FileRecord* file) {
  if (!file) return;
  LoadDefaultFormat(file);
  LayoutWindowState* state = LayoutStateOf(file);
  Handle objects = nullptr;
  int16_t count = 0;
  if (state->selectedCount <= 0 || !AcquireLayoutObjects(file, &objects, &count)) return;
  HLock(objects);
  bool seen = false;
  PenAndFill v{};
  if (firstObject >= 0 && firstObject < count &&
      ObjectPenAndFill(LayoutObjectAt(firstObject, objects), state->layoutSlot, &v))
    Merge(v, &seen);
  // From the top of the stacking order down, until every selected object was met.
  int16_t left = state->selectedCount;
  for (int16_t i = int16_t(count - 1); i >= 0 && left > 0; --i) {
    const LayoutObject* o = LayoutObjectAt(i, objects);
    if (!(o->stateFlags & kObjectSelected)) continue;
    --left;
    if (i != firstObject && ObjectPenAndFill(o, state->layoutSlot, &v)) Merge(v, &seen);
  }
  HUnlock(objects);
  ReleaseLayoutObjects(file, &objects);
  // The window's copy, which the status area draws.
  std::memcpy(state->penAndFill, &gDefaultFormat.pen, sizeof gDefaultFormat.pen);
  std::memcpy(state->penAndFill + sizeof gDefaultFormat.pen, &gDefaultFormat.fill,
              sizeof gDefaultFormat.fill);
}
