// The record a host opens for the Spelling dialog: 1102 bytes of global memory, read and
// written through its byte offsets (integers little-endian; handles and procedures 4 bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace spell_record {

constexpr size_t kSize = 1102;
constexpr size_t kContextShown = 0;       // i16
constexpr size_t kCountEveryWord = 2;     // i16
constexpr size_t kWordCount = 4;          // i32; 1 is single-word mode
constexpr size_t kQuestionable = 8;       // i32
constexpr size_t kInstances = 12;         // i32
constexpr size_t kLearnAllowed = 18;      // i16
constexpr size_t kPlacement = 20;         // i16: 9 automatic, 10 user defined
constexpr size_t kReplaceAllList = 22;    // handle
constexpr size_t kSkipAllList = 26;       // handle
constexpr size_t kCountLabel = 30;        // 256 bytes
constexpr size_t kFinishText = 286;       // 256 bytes
constexpr size_t kWord = 542;             // 256 bytes
constexpr size_t kContext = 798;          // 256 bytes
constexpr size_t kWordOffset = 1054;      // i32
constexpr size_t kReadOnly = 1066;        // i32, set by the host before each word
constexpr size_t kLastRect = 1070;        // 4 x i32: left, top, right, bottom; left -1 = none
constexpr size_t kNextWordProc = 1086;    // procedure
constexpr size_t kStatusProc = 1090;      // procedure (never called here)
constexpr size_t kReplaceProc = 1094;     // procedure
constexpr size_t kSingleWord = 1098;      // i32
constexpr size_t kTextSize = 256;

constexpr int16_t kPlacementAutomatic = 9;
constexpr int16_t kPlacementUserDefined = 10;

static_assert(kReplaceAllList + 4 == kSkipAllList && kSkipAllList + 4 == kCountLabel, "4-byte handles");
static_assert(kCountLabel + kTextSize == kFinishText && kFinishText + kTextSize == kWord &&
                  kWord + kTextSize == kContext && kContext + kTextSize == kWordOffset,
              "the four texts are 256 bytes each");
static_assert(kWordOffset + 12 == kReadOnly && kReadOnly + 4 == kLastRect && kLastRect + 16 == kNextWordProc,
              "offsets as the hosts store them");
static_assert(kNextWordProc + 4 == kStatusProc && kStatusProc + 4 == kReplaceProc &&
                  kReplaceProc + 4 == kSingleWord && kSingleWord + 4 == kSize,
              "4-byte procedures and the record's size");
static_assert(sizeof(void*) == 4, "handles and procedures are stored in 4 bytes");

inline int16_t GetI16(const uint8_t* r, size_t at) { return int16_t(uint16_t(r[at] | r[at + 1] << 8)); }
inline void SetI16(uint8_t* r, size_t at, int16_t v) {
  r[at] = uint8_t(uint16_t(v));
  r[at + 1] = uint8_t(uint16_t(v) >> 8);
}
inline int32_t GetI32(const uint8_t* r, size_t at) {
  return int32_t(uint32_t(r[at]) | uint32_t(r[at + 1]) << 8 | uint32_t(r[at + 2]) << 16 | uint32_t(r[at + 3]) << 24);
}
inline void SetI32(uint8_t* r, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) r[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}
inline void* GetPointer(const uint8_t* r, size_t at) {
  void* p;
  std::memcpy(&p, r + at, sizeof p);
  return p;
}
inline void SetPointer(uint8_t* r, size_t at, void* p) { std::memcpy(r + at, &p, sizeof p); }
// Copies at most 255 characters and the NUL.
inline void SetText(uint8_t* r, size_t at, const char* text) {
  size_t n = text ? strnlen(text, kTextSize - 1) : 0;
  if (n) std::memcpy(r + at, text, n);
  r[at + n] = 0;
}
inline const char* Text(const uint8_t* r, size_t at) { return reinterpret_cast<const char*>(r + at); }

}  // namespace spell_record
