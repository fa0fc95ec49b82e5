/*
 * Turns the numbers inside stored records from file order to machine order and back, in place. All
 * of it comes down to one byte reversal, which Words applies to a list of offsets. Each record
 * converter names the offsets of its numbers and leaves the other bytes alone, so text, flags and
 * single bytes pass through. Value record converters step over the length byte first, while data
 * record converters count from the first byte. The two counted converters check their count before
 * they change a byte, so a refused record is still in the form it came in.
 */
#include "stored_byte_order.h"

#include <cstring>
#include <utility>

#include "tb_memory.h"
#include "tb_styles.h"

namespace {

// Swaps from both ends towards the middle: 01 2C becomes 2C 01, and applying it again restores the
// bytes.
void Reverse(unsigned char* p, int n) {
  for (int i = 0, j = n - 1; i < j; ++i, --j) std::swap(p[i], p[j]);
}

// An offset listed twice, or overlapping another, would undo or mix up the first swap.
void Words(unsigned char* base, std::initializer_list<int> offsets) {
  for (int offset : offsets) SwapWordInPlace(base + offset);
}

// A value record's stored offset in its memory (Str255) form.
unsigned char* Stored(unsigned char* record, int offset) { return record + 1 + offset; }

// The two readers serve the counted records: the count is needed before it is swapped, so its byte
// order depends on the direction.
uint16_t ReadBigWord(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t ReadWord(const unsigned char* p) {
  uint16_t value;
  std::memcpy(&value, p, 2);
  return value;
}

}  // namespace

void SwapWordInPlace(void* value) { Reverse(static_cast<unsigned char*>(value), 2); }
void SwapLongInPlace(void* value) { Reverse(static_cast<unsigned char*>(value), 4); }
void SwapDoubleInPlace(void* value) { Reverse(static_cast<unsigned char*>(value), 8); }

// Exchanging the two values of a pair and swapping the bytes of each is one reversal of
// the pair's four bytes.
void SwapStoredPoint(void* point) { Reverse(static_cast<unsigned char*>(point), 4); }
// Each half is a point of its own. Stored top 10, left 20 is 00 0A 00 14; reversed it is 14 00 0A
// 00, which in memory reads left 20, top 10.
void SwapStoredRect(void* rect) {
  unsigned char* p = static_cast<unsigned char*>(rect);
  Reverse(p, 4);
  Reverse(p + 4, 4);
}

// Stored offset 0 holds the inner length byte of the key, so the number starts at offset 1.
void SwapWordKey(unsigned char* record) { SwapWordInPlace(Stored(record, 1)); }
void SwapImportWordKey(unsigned char* record) { SwapWordKey(record); }
void SwapLongKey(unsigned char* record) { SwapLongInPlace(Stored(record, 1)); }
void SwapPairKey(unsigned char* record) {
  SwapWordInPlace(Stored(record, 1));
  SwapWordInPlace(Stored(record, 3));
}

// The rectangles cover offsets 3 to 10 and 11 to 18, the long 19 to 22; the bytes at 23 and 24 are
// not converted.
void SwapWindowSettings(unsigned char* record) {
  SwapStoredRect(Stored(record, 3));
  SwapStoredRect(Stored(record, 11));
  SwapLongInPlace(Stored(record, 19));
  SwapWordInPlace(Stored(record, 25));
  SwapStoredPoint(Stored(record, 27));
}

void SwapLayoutHeader(unsigned char* record) {
  Words(record + 1, {1, 3, 5});
  SwapStoredRect(Stored(record, 7));
}

void SwapPartRecord(unsigned char* record) { Words(record + 1, {1, 3, 5, 7}); }
void SwapTabOrderEntry(unsigned char* record) { Words(record + 1, {1, 3}); }
void SwapTabOrderItem(unsigned char* record) { Words(record + 1, {1, 3, 5}); }
void SwapScriptWord(unsigned char* record) { SwapWordInPlace(Stored(record, 1)); }
void SwapRectRecord(unsigned char* record) { SwapStoredRect(Stored(record, 1)); }
void SwapDocumentPrefs(unsigned char* record) { SwapWordInPlace(Stored(record, 1)); }
void SwapPrivilegeWord(unsigned char* record) { SwapWordInPlace(Stored(record, 1)); }

Boolean SwapMultiPartHeader(unsigned char* header, Boolean reading) {
  unsigned char* count = Stored(header, 15);
  int parts = reading ? ReadBigWord(count) : ReadWord(count);
  // Two parts need a value of at least 17 + 8 * 2 = 33 bytes; a value shorter than 17 is refused
  // even with a count of 0.
  if (parts > kMultiPartMaxParts || kMultiPartHeaderBase + kMultiPartEntrySize * parts > header[0])
    return false;
  SwapLongInPlace(Stored(header, 1));
  SwapLongInPlace(Stored(header, 5));
  SwapLongInPlace(Stored(header, 9));
  SwapWordInPlace(Stored(header, 13));
  SwapWordInPlace(count);
  for (int i = 0; i < parts; ++i)  // the type stays as it is: four characters
    SwapLongInPlace(Stored(header, kMultiPartHeaderBase + kMultiPartEntrySize * i + 4));
  return true;
}

void SwapScriptStepOptions(Boolean reading, unsigned char* step) {
  SwapLongInPlace(Stored(step, 1));
}

void SwapTextFormat(unsigned char* format) { Words(format, {0, 2, 4, 8, 14, 16}); }
void SwapBlockA(unsigned char* block) { Words(block, {0, 10, 12, 18}); }
void SwapBlockB(unsigned char* block) { SwapWordInPlace(block + 4); }
void SwapBlockC(unsigned char* block) { Words(block, {0, 6}); }

void SwapDefaultFormat(unsigned char* format) {
  SwapTextFormat(format);
  ParaStyle style;
  // The style is converted in a local copy because offset 18 of a byte buffer need not be aligned
  // for a ParaStyle.
  std::memcpy(&style, format + 18, sizeof style);
  QTESwapParaStyle(&style);
  std::memcpy(format + 18, &style, sizeof style);
  // From here the offsets are those of SwapObjectStyle plus 272: 18 becomes 290, 54 becomes 326,
  // 104 becomes 376 and 138 becomes 410. A change to one layout usually concerns both.
  SwapBlockA(format + 290);
  SwapBlockB(format + 326);
  SwapBlockC(format + 376);
  Words(format, {410, 436, 438, 446, 450});
}

void SwapObjectStyle(unsigned char* style, int32_t length) {
  if (length < kTextFormatSize) return;  // not even a text format: nothing is converted
  SwapTextFormat(style);
  if (length <= kTextFormatSize) return;
  // The blocks are converted only when the style holds them whole.
  if (length >= 18 + 20) SwapBlockA(style + 18);
  // Each limit is the block's start plus the end of its last converted word. A style of 60 bytes
  // has its blocks at 18 and 54 converted, but not the one at 104.
  if (length >= 54 + 6) SwapBlockB(style + 54);
  if (length >= 104 + 8) SwapBlockC(style + 104);
  if (length >= kObjectStyleLongSize) SwapWordInPlace(style + 138);
}

void SwapIndexDescriptor(unsigned char* descriptor) { Words(descriptor, {6, 8, 10}); }
void SwapEntryOptions(unsigned char* options) { SwapWordInPlace(options + 2); }

void SwapLayoutObject(unsigned char* object) {
  SwapStoredRect(object + 0);
  SwapStoredRect(object + 8);
  Words(object, {18, 20, 22});
  // The type is a single byte, so it can be read in either direction; a type not listed has no
  // further numbers converted.
  switch (object[16]) {
    case 0:
    case 11:
      Words(object, {30, 32});
      break;
    case 1:
    case 2:
      SwapWordInPlace(object + 30);
      break;
    case 8:
    case 9:
      SwapLongInPlace(object + 40);
      Words(object, {44, 46});
      break;
    default:
      break;
  }
}

void SwapWordArray(int32_t count, unsigned char* words) {
  for (int32_t i = 0; i < count; ++i) SwapWordInPlace(words + 2 * i);
}

Boolean SwapStyleRuns(Boolean reading, unsigned char* runs, int32_t size) {
  if (size < 2) return false;
  // The cast makes a count above 32767 negative, so the next line refuses it, and 20 times the
  // largest count still fits an int32_t.
  int32_t count = int16_t(reading ? ReadBigWord(runs) : ReadWord(runs));
  if (count < 0 || 2 + kStyleRunSize * count > size) return false;
  SwapWordInPlace(runs);
  for (int32_t i = 0; i < count; ++i) {
    unsigned char* run = runs + 2 + kStyleRunSize * i;
    SwapLongInPlace(run);
    // The bytes from 14 to 19 of a run stay as they are.
    Words(run, {4, 6, 8, 10, 12});
  }
  return true;
}

Boolean SwapStyleRunsHandle(Boolean reading, Handle runs) {
  if (runs == nullptr || *runs == nullptr) return false;
  return SwapStyleRuns(reading, reinterpret_cast<unsigned char*>(*runs), GetHandleSize(runs));
}

void SwapPageSetupHeader(unsigned char* header) {
  SwapLongInPlace(header);
  Words(header, {12, 14, 16, 18});
}

void SwapSpellingHead(unsigned char* record) {
  SwapStoredRect(record);
  Words(record, {8, 10});
}

void SwapFileUsageStats(unsigned char* stats) {
  // 236 / 4 gives 59 longs, with no byte left over.
  for (int i = 0; i < kFileUsageStatsSize / 4; ++i) SwapLongInPlace(stats + 4 * i);
}

void SwapOleObjectRef(unsigned char* reference) {
  SwapWordInPlace(reference);
  SwapLongInPlace(reference + 2);
}

void SwapLongAndTwoWords(unsigned char* record) {
  SwapLongInPlace(record);
  Words(record, {4, 6});
}

void SwapRelationshipHead(unsigned char* record) { SwapWordInPlace(record); }
