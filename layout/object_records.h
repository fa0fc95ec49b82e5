// The stored records that belong to one layout object, beside its layout's object list:
// the style record (style level, key dataKey), the text level's records (key dataKey, then
// an optional suffix: {0xFF, 0x01} the paragraph scrap, kind 21 a field's tab numbers) and a
// portal's list of 16-bit object indexes. Every operation selects the object's cache slot
// first and does nothing when that fails. A dataKey is taken from the style level's serial
// counter the first time one of the object's records is written.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FieldValue;
struct FileRecord;
struct LayoutObject;
struct ParaStyle;
struct TextFormat;

// Suffix of the paragraph scrap: the component {0xFF, 0x01}.
extern const unsigned char kParaScrapSuffix[4];
// Suffix of a field object's tab numbers: the component of kind 21.
extern const unsigned char kTabNumbersSuffix[3];
// The longest key of an object's record: dataKey plus suffix.
constexpr int kObjectRecordKeyMax = 15;

// Gives the object a dataKey when it has none. False when the counter is damaged or gives
// a key longer than 5 bytes (the object keeps none).
Boolean TakeObjectDataKey(LayoutObject* object, int16_t slot);

// Reads the object's style record into buffer in memory order, by the object's type: a field
// the 166-byte form, a text the 18- or 138-byte form by the length read, a portal its 18
// bytes only (the buffer has room for that much). False with the buffer as it was when the
// record is missing; a record longer than its type's form is a damaged file (reported, false).
Boolean ReadObjectStyle(unsigned char* buffer, const LayoutObject* object, int16_t slot);
// Writes the style of the object's type and size (166 field; 18, or 138 with merge fields,
// text; 18 portal, unswapped); other types write nothing (false).
Boolean WriteObjectStyle(const unsigned char* style, LayoutObject* object, int16_t slot);

// A text object's text (text level, key dataKey) with its style runs, file the value's
// holder. False with an empty value when it has none or it cannot be read; the caller
// disposes the value (DisposeFieldValue) and its handle.
Boolean ReadObjectText(FieldValue* text, const LayoutObject* object, int16_t slot, FileRecord* file);
// Writes the text and its style runs (an empty text deletes it), giving the object a dataKey
// first when it has none; false when nothing was written.
Boolean WriteObjectText(const FieldValue* text, LayoutObject* object, int16_t slot, FileRecord* file);

// One record of the text level: dataKey followed by suffix (nil: none). Field objects: the
// paragraph scrap suffix converts a scrap, kind 21 a 16-bit array, anything else raw bytes;
// portals a 16-bit array; group end markers raw bytes; other types false. *handle: a new
// handle the caller disposes.
Boolean ReadObjectParaScrap(Handle* handle, const unsigned char* suffix, const LayoutObject* object,
                            int16_t slot);
// nil or an empty handle deletes the record. A scrap written is left in stored order (the
// caller disposes it); a 16-bit array is swapped back. False when nothing was written.
Boolean WriteObjectParaScrap(Handle handle, const unsigned char* suffix, LayoutObject* object,
                             int16_t slot);

// The object's paragraph style: the default one its text format implies, or, when the
// format says the object has one of its own (flags bit 5), the first paragraph of its
// stored paragraph scrap (a missing or unsound scrap leaves the default).
void LoadObjectParaStyle(int16_t slot, const LayoutObject* object, const TextFormat* format,
                         ParaStyle* style);
// Keeps style as the object's own paragraph style (bit 5 set, the scrap written), or, for a
// container field or a style that is the default for the format's alignment and spacing,
// clears bit 5 and deletes the stored scrap.
void StoreObjectParaStyle(int16_t slot, LayoutObject* object, TextFormat* format,
                          const ParaStyle* style);

// A portal's stored list of 16-bit object indexes in the file's current layout: always a
// new handle (empty when there is none), count = size / 2; the caller disposes it.
Handle ReadObjectWordList(FileRecord* file, const LayoutObject* object, int16_t* count);
Boolean WriteObjectWordList(FileRecord* file, LayoutObject* object, Handle words);

// Copies a field's, text's or portal's style record and text-level subtree between the
// slot's layout level and fileNumber's level: outward from the layout, else back into it.
void CopyObjectStoredData(Boolean outward, FileNumber fileNumber, const LayoutObject* object,
                          int16_t slot);
