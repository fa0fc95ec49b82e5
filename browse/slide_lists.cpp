/*
 * Keeps what was drawn for a part in two lists, one sorted by right edge and one by bottom edge,
 * and works out from them how far objects can move left or up into unused space. RecordDrawnObject
 * fills both lists once ResetDrawnObjects has made them, ResolvePartSlides then writes the slides
 * and PartShrink, and ApplySlide looks an object up and moves its rectangle. Sort order matters,
 * because a slide is built from those of earlier entries. The lookup key comes from the rectangle
 * and the renderer's current object, so both passes must present the same ones.
 */
#include "slide_lists.h"

#include <algorithm>
#include <cstring>

#include "renderer_state.h"
#include "tb_memory.h"

DrawnObjectList HorizontalSlides = {nullptr, 0};
DrawnObjectList VerticalSlides = {nullptr, 0};
int16_t PartShrink = 0;

namespace {

constexpr int kEntrySize = int(sizeof(DrawnObjectEntry));

DrawnObjectEntry* Entries(const DrawnObjectList* list) {
  return reinterpret_cast<DrawnObjectEntry*>(*list->entries);
}

bool SameIdentity(const DrawnObjectEntry& a, const DrawnObjectEntry& b) {
  return a.edgeKey == b.edgeKey && a.objectIndex == b.objectIndex && a.subIndex == b.subIndex;
}

// First index whose key is not below key.
int32_t LowerBound(const DrawnObjectList* list, int32_t key) {
  int32_t low = 0, high = list->count;
  const DrawnObjectEntry* e = Entries(list);
  while (low < high) {
    int32_t mid = (low + high) / 2;
    if (e[mid].edgeKey < key)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// The index of the entry with entry's identity, or -1; place receives where a new one goes
// (after the entries of an equal key).
int32_t Locate(const DrawnObjectList* list, const DrawnObjectEntry& entry, int32_t* place) {
  int32_t i = LowerBound(list, entry.edgeKey);
  const DrawnObjectEntry* e = Entries(list);
  // Equal keys sit together, so the scan can stop at the first different one. When a match is
  // found, place is left unset.
  for (; i < list->count && e[i].edgeKey == entry.edgeKey; ++i)
    if (SameIdentity(e[i], entry)) return i;
  if (place) *place = i;
  return -1;
}

// The geometry of an entry of either list.
struct Box {
  int16_t left, top, right, bottom;
};
Box HorizontalBox(const DrawnObjectEntry& e) {
  return {e.topLeft.h, e.topLeft.v, int16_t(e.edgeKey >> 16), int16_t(e.edgeKey & 0xFFFF)};
}
Box VerticalBox(const DrawnObjectEntry& e) {
  return {e.topLeft.h, e.topLeft.v, int16_t(e.edgeKey & 0xFFFF), int16_t(e.edgeKey >> 16)};
}

// The upward slide of e (at position self in the vertical list, -1 for none); leaves the part
// shrink that the entries above it carry in PartShrink.
int16_t UpwardSlide(const DrawnObjectEntry& e, int32_t self) {
  Box b = VerticalBox(e);
  bool everyEntry = (e.flags & kTakesPartInShrink) != 0;
  // Trims 4 units from both sides, so a neighbour that barely touches does not count: for 100..200
  // the band is 104..196. An entry reaching up to 4 units below e's top still counts as above it.
  int32_t bandLeft = b.left + 4, bandRight = b.right - 4, limit = b.top + 4;
  int32_t shrink = 0, carried = 0, previousBottom = 0;
  bool previousShrinks = false;
  int32_t lowestNewBottom = INT16_MIN, lowestBottom = INT16_MIN;
  const DrawnObjectEntry* list = Entries(&VerticalSlides);
  for (int32_t i = 0; i < VerticalSlides.count; ++i) {
    if (i == self) break;
    const DrawnObjectEntry& x = list[i];
    Box xb = VerticalBox(x);
    if (xb.bottom > limit) break;
    bool overlaps = xb.right >= bandLeft && xb.left <= bandRight;
    // An object that takes part in the shrink looks at entries outside its band too, since a fixed
    // one there also sets the shrink back to 0; others look at their own band.
    if (!everyEntry && !overlaps) continue;
    if (x.subIndex == 0) continue;
    if (x.objectIndex == e.objectIndex && x.subIndex >= e.subIndex) continue;
    bool slides = (x.flags & kSlidesUp) != 0;
    if (slides) {
      // Space passes on no further than the entry can give, or than the stretch since the previous
      // bottom allows. With bottoms 80 and 100, 5 carried, unused 10 and slide 5, c is min(25, 15)
      // = 15.
      int32_t c = std::min<int32_t>(xb.bottom - previousBottom + carried, x.unused + x.slide);
      // The slide of x can already contain what was carried, so the earlier share is taken out
      // before c is added: 10 followed by 15 makes 15, not 25.
      if (previousShrinks) shrink -= carried;
      if (x.flags & kSlideShrinksPart) shrink += c;
      carried = c;
      previousShrinks = (x.flags & kSlideShrinksPart) != 0;
    } else {
      carried = 0;
      shrink = 0;
      previousShrinks = false;
    }
    previousBottom = xb.bottom;
    if (overlaps) {
      int32_t top = slides ? std::min<int32_t>(xb.top, xb.bottom - x.unused) : xb.top;
      int32_t newTop = top - x.slide;
      int32_t newBottom = std::max<int32_t>(xb.bottom - x.slide - x.unused, newTop + 1);
      lowestNewBottom = std::max(lowestNewBottom, newBottom);
      lowestBottom = std::max<int32_t>(lowestBottom, xb.bottom);
    }
  }
  // Overwritten by each call, so ResolvePartSlides has to run the part's bottom edge after the
  // real entries.
  PartShrink = int16_t(shrink);
  int32_t reach = std::max<int32_t>(0, lowestBottom - b.top);
  int32_t slide = carried;
  // Holds e below what the entries in its band leave behind, allowing the overlap they had before.
  // For a top of 105, 15 carried, no earlier overlap and a new bottom of 95, the overlap is 5 and
  // the slide 10.
  int32_t overlap = lowestNewBottom - (b.top - carried) - reach;
  if (overlap > 0) slide -= overlap;
  return int16_t(std::max<int32_t>(0, slide));
}

int16_t LeftwardSlide(const DrawnObjectEntry& e, int32_t self) {
  Box b = HorizontalBox(e);
  int32_t bandTop = b.top, bandBottom = b.bottom;
  if (b.bottom - b.top > 8) {
    bandTop += 8;
    bandBottom -= 8;
  }
  int32_t limit = b.left + 8;
  int32_t carried = 0, previousRight = 0, leftmost = b.left;
  bool lastEmpty = false;
  int32_t lastRight = b.left;
  const DrawnObjectEntry* list = Entries(&HorizontalSlides);
  for (int32_t i = 0; i < HorizontalSlides.count; ++i) {
    if (i == self) break;
    const DrawnObjectEntry& x = list[i];
    Box xb = HorizontalBox(x);
    if (xb.right >= limit) break;
    if (xb.bottom < bandTop || xb.top > bandBottom) continue;
    if (x.subIndex == 0 && !(x.flags & kSlideCallerMark)) continue;
    if (x.objectIndex == e.objectIndex && x.subIndex > e.subIndex) continue;
    if (x.flags & kSlidesLeft) {
      carried = std::min<int32_t>(xb.right - previousRight + carried, x.unused + x.slide);
      lastEmpty = xb.left + x.unused == xb.right;
    } else {
      carried = 0;
      lastEmpty = false;
    }
    previousRight = xb.right;
    lastRight = xb.right;
    leftmost = std::min<int32_t>(leftmost, xb.left);
  }
  // A last entry with no content left also gives up the gap after it: with 50 carried, its right
  // edge at 100 and e at 110, carried becomes 60.
  if (lastEmpty) carried += std::max<int32_t>(0, b.left - lastRight);
  return int16_t(std::max<int32_t>(0, std::min<int32_t>(carried, b.left - leftmost)));
}

uint8_t EntryFlags(uint16_t formatFlags) {
  uint8_t flags = 0;
  if (formatFlags & kFormatSlideLeft) flags |= kSlidesLeft;
  if (formatFlags & kFormatSlideUp) flags |= kSlidesUp;
  if (formatFlags & kFormatSlideShrinksPart) flags |= kSlideShrinksPart;
  // This format bit is a refusal, so the flag is set when the bit is clear.
  if (!(formatFlags & kFormatNoPartShrink)) flags |= kTakesPartInShrink;
  return flags;
}

// With the offsets taken out, an object met again under different pass offsets still gives the
// same key.
Rect LayoutBounds(const Rect* drawn) {
  Rect r = *drawn;
  r.left = int16_t(r.left - Renderer.offsetH);
  r.right = int16_t(r.right - Renderer.offsetH);
  r.top = int16_t(r.top - Renderer.offsetV);
  r.bottom = int16_t(r.bottom - Renderer.offsetV);
  return r;
}

void MakeEntries(const Rect& r, int16_t subIndex, DrawnObjectEntry* horizontal,
                 DrawnObjectEntry* vertical) {
  std::memset(horizontal, 0, sizeof *horizontal);
  horizontal->edgeKey = EdgeKey(r.right, r.bottom);
  horizontal->objectIndex = Renderer.objectIndex;
  horizontal->subIndex = subIndex;
  horizontal->flags = EntryFlags(Renderer.object.optionFlags);
  horizontal->topLeft = {r.left, r.top};
  *vertical = *horizontal;
  vertical->edgeKey = EdgeKey(r.bottom, r.right);
}

}  // namespace

int32_t EdgeKey(int16_t major, int16_t minor) {
  // Without the uint16_t cast a negative minor would spread ones over the major half: (1, -1)
  // gives 0x0001FFFF, not -1. Negative minors therefore sort after positive ones of the same
  // major.
  return int32_t((uint32_t(uint16_t(major)) << 16) | uint16_t(minor));
}

Boolean ResetDrawnObjects(Boolean allocate) {
  HorizontalSlides.count = VerticalSlides.count = 0;
  PartShrink = 0;
  if (!allocate) return HorizontalSlides.entries && VerticalSlides.entries;
  DisposeDrawnObjects();
  HorizontalSlides.entries = NewHandle(0);
  VerticalSlides.entries = NewHandle(0);
  if (HorizontalSlides.entries && VerticalSlides.entries) return true;
  // With one handle missing the other is dropped too, so the lists exist both or not at all.
  DisposeDrawnObjects();
  return false;
}

void DisposeDrawnObjects() {
  if (HorizontalSlides.entries) DisposeHandle(HorizontalSlides.entries);
  if (VerticalSlides.entries) DisposeHandle(VerticalSlides.entries);
  HorizontalSlides = {nullptr, 0};
  VerticalSlides = {nullptr, 0};
}

Boolean AddOrReplaceDrawnObject(DrawnObjectList* list, const DrawnObjectEntry* entry) {
  if (!list->entries) return false;
  int32_t place = 0;
  int32_t found = Locate(list, *entry, &place);
  if (found >= 0) {
    Entries(list)[found] = *entry;
    return true;
  }
  if (list->count >= INT16_MAX) return false;
  Size needed = Size(list->count + 1) * kEntrySize;
  if (GetHandleSize(list->entries) < needed) {
    if (MemSetHandleSize(list->entries, needed) != noErr) return false;
    if (GetHandleSize(list->entries) < needed) return false;
  }
  DrawnObjectEntry* e = Entries(list);
  std::memmove(e + place + 1, e + place, size_t(list->count - place) * kEntrySize);
  e[place] = *entry;
  ++list->count;
  return true;
}

Boolean FindDrawnObject(const DrawnObjectList* list, DrawnObjectEntry* entry) {
  if (!list->entries) return false;
  int32_t found = Locate(list, *entry, nullptr);
  if (found < 0) return false;
  *entry = Entries(list)[found];
  return true;
}

Boolean NextDrawnObject(const DrawnObjectList* list, int16_t* index, DrawnObjectEntry* entry) {
  if (!list->entries || *index >= list->count) return false;
  ++*index;
  *entry = Entries(list)[*index - 1];
  return true;
}

void RecordDrawnObject(const Rect* bounds, int16_t unusedWidth, uint8_t mark, int16_t subIndex,
                       int16_t unusedHeight, int16_t value) {
  DrawnObjectEntry horizontal, vertical;
  MakeEntries(LayoutBounds(bounds), subIndex, &horizontal, &vertical);
  horizontal.flags |= mark;
  vertical.flags |= mark;
  horizontal.value = vertical.value = value;
  horizontal.unused = (horizontal.flags & kSlidesLeft) ? unusedWidth : 0;
  vertical.unused = (vertical.flags & kSlidesUp) ? unusedHeight : 0;
  // A failed insert is not reported; ApplySlide then finds no entry and leaves the object unmoved
  // in that direction.
  AddOrReplaceDrawnObject(&HorizontalSlides, &horizontal);
  AddOrReplaceDrawnObject(&VerticalSlides, &vertical);
}

void ResolvePartSlides(int16_t partBottom) {
  if (!VerticalSlides.entries || !HorizontalSlides.entries) return;
  int32_t remainingBottom = INT16_MIN;
  for (int32_t i = 0; i < VerticalSlides.count; ++i) {
    DrawnObjectEntry& e = Entries(&VerticalSlides)[i];
    if (e.flags & kSlidesUp) {
      int16_t slide = UpwardSlide(e, i);
      Entries(&VerticalSlides)[i].slide = slide;
    }
    Box b = VerticalBox(Entries(&VerticalSlides)[i]);
    if (b.bottom <= partBottom) {
      const DrawnObjectEntry& x = Entries(&VerticalSlides)[i];
      remainingBottom = std::max<int32_t>(remainingBottom, b.bottom - x.slide - x.unused);
    }
  }
  // A band across the whole width just above the bottom edge: what slides into it is what
  // the part can lose.
  DrawnObjectEntry bottomEdge = {};
  bottomEdge.edgeKey = EdgeKey(partBottom, INT16_MAX);
  bottomEdge.objectIndex = INT16_MAX;
  bottomEdge.subIndex = 1;
  bottomEdge.flags = kTakesPartInShrink;
  // A top 4 units above the part's bottom puts the limit in UpwardSlide, top plus 4, exactly on
  // that bottom.
  bottomEdge.topLeft = {0, int16_t(partBottom - 4)};
  UpwardSlide(bottomEdge, -1);
  // The part may not lose content that stays: with a bottom of 200, a shrink of 50 and content
  // down to 170, the new bottom of 150 would cut it, so the shrink becomes 30.
  if (partBottom - PartShrink < remainingBottom)
    PartShrink = int16_t(std::max<int32_t>(0, partBottom - remainingBottom));
  for (int32_t i = 0; i < HorizontalSlides.count; ++i) {
    const DrawnObjectEntry& e = Entries(&HorizontalSlides)[i];
    if (e.flags & kSlidesLeft) {
      int16_t slide = LeftwardSlide(e, i);
      Entries(&HorizontalSlides)[i].slide = slide;
    }
  }
}

void ApplySlide(Rect* rect, int16_t subIndex) {
  Renderer.slideH = Renderer.slideV = 0;
  if (!HorizontalSlides.entries || !VerticalSlides.entries) return;
  DrawnObjectEntry horizontal, vertical;
  // Both lookup entries are made before rect changes, since the moved rectangle would give other
  // keys.
  MakeEntries(LayoutBounds(rect), subIndex, &horizontal, &vertical);
  if (FindDrawnObject(&HorizontalSlides, &horizontal)) {
    rect->left = int16_t(rect->left - horizontal.slide);
    // The right edge also loses the unused width: 110..200 with slide 60 and unused 20 becomes
    // 50..120.
    rect->right = int16_t(rect->right - horizontal.slide - horizontal.unused);
    Renderer.slideH = horizontal.slide;
  }
  if (FindDrawnObject(&VerticalSlides, &vertical)) {
    rect->top = int16_t(rect->top - vertical.slide);
    rect->bottom = int16_t(rect->bottom - vertical.slide - vertical.unused);
    Renderer.slideV = vertical.slide;
    Renderer.portalRowsUsed = vertical.value;
  }
}

void ApplyRepetitionSlide(Rect* outer) { ApplySlide(outer, 0); }
