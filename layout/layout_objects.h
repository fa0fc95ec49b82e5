// Layout objects: the 50-byte LayoutObject, its types, flat groups, and the way every caller
// reaches the object array of a window's current layout (acquire, work, release).
//
// The stored form has the same offsets; numbers are big-endian and rectangles vertical-first
// there. SwapLayoutObject (records/stored_byte_order.h) converts one object either way by its
// type byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

enum : uint8_t {
  kFieldObject = 0,
  kTextObject = 1,
  kPictureObject = 2,
  kRisingLineObject = 3,   // top-right to bottom-left corner
  kFallingLineObject = 4,  // top-left to bottom-right corner
  kRectangleObject = 5,
  kRoundRectObject = 6,
  kOvalObject = 7,
  kGroupEndObject = 8,
  kGroupBeginObject = 9,
  kSelectionRectKind = 10,  // the pointer tool's rectangle: a creation kind only
  kPortalObject = 11,
  kButtonCreationKind = 12,  // made into a text object
};

// stateFlags.
constexpr uint8_t kObjectDeleted = 0x80;   // kept until the undo state is committed
constexpr uint8_t kObjectSelected = 0x40;
constexpr uint8_t kObjectChanged = 0x20;   // stored records saved for Undo
constexpr uint8_t kFieldNoAccess = 0x01;   // the user's access to the field shown
constexpr uint8_t kFieldReadOnly = 0x02;
// optionFlags.
constexpr uint16_t kObjectLocked = 0x0002;
// textOptions.
constexpr uint16_t kTextWraps = 0x0002;
constexpr uint16_t kTextHasMergeFields = 0x0008;  // 138-byte style record
constexpr uint16_t kTextRoundedFrame = 0x0010;

constexpr int kLayoutObjectBytes = 50;
constexpr int32_t kMaxLayoutObjects = 32767;
constexpr int kObjectKeyMax = 5;  // a dataKey, fieldKey or relationshipId: length byte + 5

#pragma pack(push, 1)
struct FieldObjectArea {
  int16_t repetitions;  // negative: laid out horizontally
  uint16_t entryFlags;
  uint8_t reserved;
  uint8_t displayStyle;
  uint8_t fieldKind;
  uint8_t resultType;
  uint8_t fieldKey[6];
  uint8_t relationshipId[6];
};
struct TextObjectArea {
  uint16_t textOptions;
  uint8_t reserved[6];
  LineFormat pen;
  FillFormat fill;
};
struct PictureObjectArea {
  GraphicFormat graphicFormat;
  uint8_t reserved[2];
  ColorValue pictureColour;
  LineFormat pen;
  FillFormat fill;
};
struct ShapeObjectArea {
  uint8_t reserved[8];
  LineFormat pen;
  FillFormat fill;
};
struct PortalObjectArea {
  uint16_t portalFlags;
  int16_t rows;
  uint8_t reserved[10];
  uint8_t relationshipId[6];
};
struct GroupObjectArea {
  uint8_t reserved[10];
  uint32_t stepOptions;
  int16_t groupCount;  // entries of the group, both markers included
  int16_t stepCode;    // non-zero: the group is a button
  uint8_t reserved2[2];
};

struct LayoutObject {
  Rect bounds;  // left, top, right, bottom in memory
  Rect spareBounds;
  uint8_t objectType;
  uint8_t stateFlags;
  uint16_t optionFlags;
  int16_t portalIndex;  // -1: not inside a portal
  int16_t spareWord;
  uint8_t dataKey[6];  // key component of the object's stored records; length 0: none yet
  union {
    FieldObjectArea field;
    TextObjectArea text;
    PictureObjectArea picture;
    ShapeObjectArea shape;
    PortalObjectArea portal;
    GroupObjectArea group;
  };
};
#pragma pack(pop)

static_assert(sizeof(LayoutObject) == kLayoutObjectBytes);
static_assert(offsetof(LayoutObject, objectType) == 16 && offsetof(LayoutObject, optionFlags) == 18);
static_assert(offsetof(LayoutObject, dataKey) == 24 && offsetof(LayoutObject, field) == 30);
static_assert(offsetof(LayoutObject, field.fieldKey) == 38 &&
              offsetof(LayoutObject, field.relationshipId) == 44);
static_assert(offsetof(LayoutObject, text.pen) == 38 && offsetof(LayoutObject, text.fill) == 44);
static_assert(offsetof(LayoutObject, picture.pictureColour) == 34);
static_assert(offsetof(LayoutObject, portal.relationshipId) == 44);
static_assert(offsetof(LayoutObject, group.stepOptions) == 40 &&
              offsetof(LayoutObject, group.groupCount) == 44 &&
              offsetof(LayoutObject, group.stepCode) == 46);

// The address of entry index: pure arithmetic, no bound. Callers stay within 0..count-1 and
// keep the handle locked while they hold the address.
LayoutObject* LayoutObjectAt(int32_t index, Handle objects);

// The object array of the file's current layout, loading the layout first when none is
// loaded. True: objects is the cache's handle (never disposed by the caller), count its
// objects, and the file's acquisition count is one higher. False: objects nil, count 0,
// nothing counted.
Boolean AcquireLayoutObjects(FileRecord* file, Handle* objects, int16_t* count);
// Lowers the acquisition count and sets objects to nil; a nil handle (a failed acquisition)
// changes nothing.
void ReleaseLayoutObjects(FileRecord* file, Handle* objects);

// Whether an object list read from a store can be scanned: its size a multiple of 50 and at
// most 32767 objects, every key within its 5 bytes, every portal index -1..count-1, and the
// group markers paired and nested within the array (begin at b with count n >= 2, end at
// b + n - 1 with the same count). Objects in memory order.
Boolean LayoutObjectListIsSound(const unsigned char* objects, int32_t size);
