// Sliding when printing: a measuring pass records every object of a part with the space its
// content leaves unused, in two lists sorted by edge; resolving the lists gives each sliding
// object its slide and the part its shrink; the sliding pass moves each object by its slide.
//
// Coordinates are layout units, relative to the layout (the pass offsets taken out).
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr uint8_t kSlideCallerMark = 0x10;
constexpr uint8_t kSlidesLeft = 0x01;
constexpr uint8_t kSlidesUp = 0x02;
constexpr uint8_t kSlideShrinksPart = 0x04;
constexpr uint8_t kTakesPartInShrink = 0x08;

// Format flags of a layout object that the lists read.
constexpr uint16_t kFormatSlideUp = 0x0010;
constexpr uint16_t kFormatSlideLeft = 0x0020;
constexpr uint16_t kFormatSlideShrinksPart = 0x0040;
constexpr uint16_t kFormatNotPrinted = 0x0200;
constexpr uint16_t kFormatNoPartShrink = 0x8000;

// One entry, 20 bytes. The first 8 bytes (edge key, object index, sub-index) identify it.
struct DrawnObjectEntry {
  // (major << 16) | (uint16) minor: horizontal list right then bottom, vertical list bottom
  // then right; compared as a signed number.
  int32_t edgeKey;
  int16_t objectIndex;
  // 1 for an object, the repetition number for a repetition, 0 for the whole of a field with
  // several repetitions (not an obstacle to others unless marked)
  int16_t subIndex;
  int16_t unused;    // along the list's direction, 0 unless the object slides that way
  int16_t slide;     // filled by ResolvePartSlides
  uint8_t flags;     // kSlide* bits
  uint8_t pad;
  int16_t value;  // the caller's (a portal's used rows)
  Point topLeft;
};
static_assert(sizeof(DrawnObjectEntry) == 20);

struct DrawnObjectList {
  Handle entries;  // DrawnObjectEntry, count of them in use
  int16_t count;
};

extern DrawnObjectList HorizontalSlides;
extern DrawnObjectList VerticalSlides;
// Set by ResolvePartSlides: how much the part loses at its bottom.
extern int16_t PartShrink;

int32_t EdgeKey(int16_t major, int16_t minor);

// Both counts to 0; with allocate, both handles made (empty). False when they cannot be had
// (then no list exists and nothing slides).
Boolean ResetDrawnObjects(Boolean allocate);
void DisposeDrawnObjects();

// Adds the entry at its sorted place, or overwrites the one with the same 8-byte identity.
// False, list unchanged, when the handle cannot grow.
Boolean AddOrReplaceDrawnObject(DrawnObjectList* list, const DrawnObjectEntry* entry);
// The entry with entry's identity copied out whole; false when none.
Boolean FindDrawnObject(const DrawnObjectList* list, DrawnObjectEntry* entry);
// 1-based iteration: index is raised and the entry at it copied out while within the count.
Boolean NextDrawnObject(const DrawnObjectList* list, int16_t* index, DrawnObjectEntry* entry);

// The two entries of the renderer's current object: bounds in drawn layout units (the pass
// offsets are subtracted), the unused width and height (kept only in the direction the object
// slides), the caller's mark (0 or kSlideCallerMark), the sub-index and the caller's value.
void RecordDrawnObject(const Rect* bounds, int16_t unusedWidth, uint8_t mark, int16_t subIndex,
                       int16_t unusedHeight, int16_t value);

// After the measuring pass of a part whose bottom (in the layout) is partBottom.
void ResolvePartSlides(int16_t partBottom);

// The sliding pass: the current object's rectangle (drawn layout units) of sub-index moved by
// its entries; the slides are left in the renderer's state, a portal's used rows too.
void ApplySlide(Rect* rect, int16_t subIndex);
// A field with several repetitions: the outer rectangle moves by the whole object's entries
// (sub-index 0), so the trailing empty repetitions are cut from its right or bottom.
void ApplyRepetitionSlide(Rect* outer);
