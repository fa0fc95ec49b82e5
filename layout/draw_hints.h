// Drawing hints: bits of a field's, merge text's or portal's optionFlags that tell the
// renderer how much of the object it must repaint when a value changes. They are derived from
// the object's own format and from the objects that overlap it, and rewritten by every
// rebuild of the layout's field index.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr uint16_t kHintUnobscured = 0x0004;       // no other object overlaps it
constexpr uint16_t kHintPlainBackground = 0x0100;  // field: unobscured on a plain white ground
constexpr uint16_t kHintOpaque = 0x0400;           // own fill, or covered by a filled shape
constexpr uint16_t kHintFullRepaint = 0x0800;      // formatted, bordered, or see-through and obscured
constexpr uint16_t kDrawHintBits =
    kHintUnobscured | kHintPlainBackground | kHintOpaque | kHintFullRepaint;

// What the object's own format says.
struct OwnAppearance {
  bool ownFill;    // it paints its own background
  bool plain;      // field: no fill or a white one, no visible border
  bool formatted;  // field: drawn through a format, or with borders or baselines
};

// A field's appearance from its 166-byte style record (memory order) and result type.
OwnAppearance FieldAppearance(const unsigned char* style, uint8_t resultType);
// A portal's from its 18-byte style record and portal flags.
OwnAppearance PortalAppearance(const unsigned char* style, uint16_t portalFlags);

// Sets the four hint bits of object index (0..count-1 of a locked array) from its appearance
// and the overlap scan over the objects not deleted; its other bits stay.
void SetDrawHints(Handle objects, int16_t count, int16_t index, const OwnAppearance& own);

// Whether a ColorValue is white (the last of the eight basic colours), compared whole.
bool IsWhite(const uint8_t* colour);
