// Stored byte order: every number stored in a record is big-endian, a stored rectangle is
// top, left, bottom, right and a stored point vertical, horizontal; in memory numbers are
// little-endian, rectangles left, top, right, bottom and points horizontal, vertical.
// One converter per stored record kind, each converting in place. The offsets are the
// file format of these records.
//
// Value records (read and written as Str255) are passed in their memory form, the length
// byte first: a field at stored offset n lies at n + 1. Data records are passed as the
// bytes themselves. Every converter is its own inverse, except the counted ones, which
// read their count before swapping it when reading and after when writing.
//
// Counted records check their count against the record's size: a count that does not fit
// returns false and leaves the record untouched (the caller reports a damaged file).
#pragma once

#include <cstdint>

#include "tb_types.h"

// Primitive swaps (on bytes, so that fields need no alignment).
void SwapWordInPlace(void* value);
void SwapLongInPlace(void* value);
// Stored rectangle <-> memory rectangle (its own inverse); also two points.
void SwapStoredRect(void* rect);
void SwapStoredPoint(void* point);
void SwapDoubleInPlace(void* value);

// Value records, in memory form (Str255).
constexpr int kWordRecordSize = 3;
constexpr int kLongRecordSize = 5;
constexpr int kPairRecordSize = 5;
constexpr int kWindowSettingsSize = 33;
constexpr int kLayoutHeaderSize = 15;
constexpr int kPartRecordSize = 31;  // a layout part: 32 bytes with its length byte
constexpr int kTabOrderEntrySize = 5;
constexpr int kTabOrderItemSize = 7;
constexpr int kRectRecordSize = 9;
constexpr int kDocumentPrefsSize = 54;
constexpr int kPrivilegeRecordSize = 68;
constexpr int kMultiPartHeaderBase = 17;
constexpr int kMultiPartEntrySize = 8;
constexpr int kMultiPartMaxParts = 12;  // a header claiming more is damaged

void SwapWordKey(unsigned char* record);
void SwapImportWordKey(unsigned char* record);
void SwapLongKey(unsigned char* record);
void SwapPairKey(unsigned char* record);
void SwapWindowSettings(unsigned char* record);
void SwapLayoutHeader(unsigned char* record);
void SwapPartRecord(unsigned char* record);
void SwapTabOrderEntry(unsigned char* record);
void SwapTabOrderItem(unsigned char* record);
void SwapScriptWord(unsigned char* record);
void SwapRectRecord(unsigned char* record);
void SwapDocumentPrefs(unsigned char* record);
void SwapPrivilegeWord(unsigned char* record);
// The part count (stored offset 15) must fit the value's length: 17 + 8 n bytes.
Boolean SwapMultiPartHeader(unsigned char* header, Boolean reading);
void SwapScriptStepOptions(Boolean reading, unsigned char* step);

// Data records.
constexpr int kDefaultFormatSize = 460;
constexpr int kTextFormatSize = 18;
constexpr int kObjectStyleLongSize = 140;
constexpr int kIndexDescriptorSize = 12;
constexpr int kEntryOptionsSize = 18;
constexpr int kLayoutObjectSize = 50;
constexpr int kStyleRunSize = 20;
constexpr int kPageSetupHeaderSize = 24;
constexpr int kSpellingDictionariesSize = 1570;
constexpr int kFileUsageStatsSize = 236;
constexpr int kOleObjectRefSize = 6;
constexpr int kLongAndTwoWordsSize = 8;
constexpr int kRelationshipRecordSize = 28;

void SwapDefaultFormat(unsigned char* format);
// length: the style's size; the blocks past 18 bytes are converted only when present.
void SwapObjectStyle(unsigned char* style, int32_t length);
void SwapTextFormat(unsigned char* format);
void SwapBlockA(unsigned char* block);
void SwapBlockB(unsigned char* block);
void SwapBlockC(unsigned char* block);
void SwapIndexDescriptor(unsigned char* descriptor);
void SwapEntryOptions(unsigned char* options);
// One 50-byte object; its type byte (offset 16) says which words follow.
void SwapLayoutObject(unsigned char* object);
void SwapWordArray(int32_t count, unsigned char* words);
// The run count (offset 0) must fit size: 2 + 20 n bytes.
Boolean SwapStyleRuns(Boolean reading, unsigned char* runs, int32_t size);
Boolean SwapStyleRunsHandle(Boolean reading, Handle runs);
void SwapPageSetupHeader(unsigned char* header);
void SwapSpellingHead(unsigned char* record);
void SwapFileUsageStats(unsigned char* stats);
void SwapOleObjectRef(unsigned char* reference);
void SwapLongAndTwoWords(unsigned char* record);
void SwapRelationshipHead(unsigned char* record);
