// What a layout knows of its fields: the FieldIndex (kind 15 below the layout level, in the
// window's layout store), the drawing hints of its objects, the object lists of its parts and
// portals, and the stored tab order; all rebuilt together from the object array and thrown
// away together when they may have gone wrong.
//
// The index is a tree of levels: [01 FB -> relationship id ->] field key -> one record per
// object, keyed by the object's index as a word key. A field object's record has no value,
// a merge field's the two bytes {1, 1}, a portal's {1, 11}; a portal stands under 01 FB in
// place of a field key inside its relationship's level.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

constexpr uint8_t kFieldIndexKind = 15;
constexpr uint8_t kRelatedEntriesKind = 251;  // 01 FB: related fields, or a portal
constexpr uint8_t kMergeFieldEntry = 1;
constexpr uint8_t kPortalEntry = 11;

// Makes the window's current layout ready for display: the index rebuilt when its level is
// missing (then the access bits are rechecked too), the layout's access, the part summary.
void CheckLayoutFieldIndex(FileRecord* file, Boolean recheck);
// Rebuilds the index, hints, part and portal lists and tab order of the window's current
// layout, and saves its objects and parts. Nothing when its objects cannot be had.
void RebuildLayoutFieldIndex(FileRecord* file);
// Deletes the index level of a layout in the file's layout store (rebuilt by the next check).
void DeleteLayoutFieldIndex(const unsigned char* layoutKey, FileRecord* file);

// Writes one record of the index below the level indexLevel stands on. relationshipId and
// fieldKey are keys as objects hold them (at most 5 bytes); value 0 writes no value.
void WriteFieldIndexEntry(FileNumber indexLevel, const unsigned char* relationshipId,
                          const unsigned char* fieldKey, int16_t objectIndex, uint8_t value);

// Scans a text object's stored text for merge tokens ("<<", 0x01, letter-hex FieldRefKey,
// ">>") and calls found(relationship id, field key) for each that decodes to one whole key.
void ScanMergeFields(const unsigned char* text, int32_t length,
                     void (*found)(const unsigned char* relationshipId,
                                   const unsigned char* fieldKey, void* context),
                     void* context);
