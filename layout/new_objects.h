// New layout objects: a record filled from the program's DefaultFormat by creation kind, and
// an object entering the window's current layout with a style record of its own.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct ContainerValue;
struct FieldRef;
struct FileRecord;
struct LayoutObject;

// The style record an object is made with, in memory order: a field's 166 bytes, a text's
// 18 (its text format), a portal's 18 (pen, fill, alternate fill); other kinds none.
struct ObjectStyle {
  unsigned char bytes[kFieldStyleSize];
};
// The text format at the front of a field's or text's style record.
TextFormat* StyleTextFormat(ObjectStyle* style);

// Fills object and style for creation kind (a LayoutObject type 0..11, or 12: a button,
// made as a text object) inside rectangle, from gDefaultFormat. A field with a reference
// takes its kind, result type, relationship and key; without one (nil) it shows the kind-0
// key.
void InitObjectFromDefaults(FileRecord* file, uint8_t kind, const Rect* rectangle,
                            LayoutObject* object, ObjectStyle* style, const FieldRef* field);

// Appends object to the window's current layout; a field, text or portal gets its own style
// record (a new data key, never the one the object carried). A portal without rows gets as
// many as its height holds. object receives the stored copy. The new index, or -1 (nothing
// changed) when the array is full (32767), memory runs out or no layout is loaded.
int16_t AddObjectToLayout(FileRecord* file, LayoutObject* object, const ObjectStyle* style);

// Appends a picture object with its picture: the picture is stored as a shared layout
// picture (class 1, shared by content) and its key becomes the object's data key; the object
// array is saved. The new index, or -1.
int16_t AddPictureObject(FileRecord* file, LayoutObject* object, const ObjectStyle* style,
                         ContainerValue* picture);

// The answer of Specify Field for object index. Cancelled: a placeholder field (or the copy
// a Duplicate made) is removed. Otherwise the field is shown (a locked object is refused with
// 3406) and, with makeLabel, a right-aligned bold label with the field's name is put 11 units
// to its left.
void AssignFieldToObject(FileRecord* file, int16_t index, const FieldRef* field, Boolean cancelled,
                         Boolean makeLabel);
