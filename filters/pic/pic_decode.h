// ZTPIC32's reader: the chart pictures of PIC files, a fixed header and a stream of
// one-byte opcodes with big-endian points, interpreted into drawing records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

constexpr size_t kPicHeaderSize = 17;
extern const uint8_t kPicHeader[kPicHeaderSize];
constexpr size_t kPicMaxText = 512;

struct PicPoint {
  int32_t x = 0, y = 0;
  bool operator==(const PicPoint&) const = default;
};

struct PicRecord {
  enum Kind { kLine, kArea, kText } kind = kLine;
  int colour = 0;                   // 0..15
  bool outlined = false;            // areas: drawn with the pen too
  std::vector<PicPoint> points;     // line: from, to; area: the closed outline
  // Text: drawn with its top left at points[0].
  int font = 0;
  int32_t charWidth = 0, charHeight = 12;
  int direction = 0;                // 0..3, steps of 90 degrees
  std::string text;
};

struct PicPicture {
  std::vector<PicRecord> records;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t unitsPerInch = 0;
};

RgbColour PicColour(int index);

// With Force Vector Fonts a text's extent is measured by the caller's device.
struct PicMeasure {
  void (*measure)(void* context, const PicRecord& text, int32_t& along, int32_t& across) = nullptr;
  void* context = nullptr;
};

// Progress: -1 after every opcode (a chance to cancel), then 0..100 as the bytes are read.
FilterResult DecodePic(const uint8_t* data, size_t size, bool forceVectorFonts,
                       const PicMeasure& measure, const FilterProgress& progress, PicPicture& out);

}  // namespace filters
