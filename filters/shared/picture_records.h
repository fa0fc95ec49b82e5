// What a reader's core makes of a picture file: the drawing it puts into the metafile, as
// plain records, so that the core needs no window and the Windows part only replays them.
#pragma once

#include <cstdint>
#include <vector>

namespace filters {

constexpr uint32_t kRopSrcCopy = 0x00CC0020;
constexpr uint32_t kRopSrcAnd = 0x008800C6;

struct RgbColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const RgbColour&) const = default;
};

// One StretchDIBits call with RGB colours: a bottom-up bitmap of `bitCount` bits per pixel
// whose rows are `stride` bytes, drawn from its source rectangle into the destination one.
struct DibDraw {
  int32_t destX = 0, destY = 0, destWidth = 0, destHeight = 0;
  int32_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
  int32_t width = 0, height = 0;      // the bitmap's own size in pixels
  uint16_t bitCount = 1;
  uint32_t stride = 0;
  int32_t pixelsPerMetre = 0;         // 0: left unset
  std::vector<RgbColour> colours;
  std::vector<uint8_t> bits;          // height rows of stride bytes, last row first
  uint32_t rop = kRopSrcCopy;
};

struct PictureRecords {
  std::vector<RgbColour> palette;     // a logical palette selected and realised first, if any
  int32_t stretchMode = 0;            // 0: none set
  std::vector<DibDraw> draws;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t unitsPerInch = 0;
};

// Progress and cancel of a running conversion: `report` gets the reader's progress value
// (a position or a step, as the reader says; -1 gives only a chance to cancel) and
// returns false once the user cancelled.
struct FilterProgress {
  bool (*report)(void* context, int value) = nullptr;
  void* context = nullptr;
  bool Report(int value) const { return report == nullptr || report(context, value); }
};

}  // namespace filters
