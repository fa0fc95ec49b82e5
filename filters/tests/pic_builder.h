// Test helper: PIC files written opcode by opcode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pic_decode.h"

namespace filters {

// Each call appends to one buffer that already holds the header, and returns the builder so that
// calls chain. Numbers go in high byte first.
class PicBuilder {
 public:
  PicBuilder() : bytes_(kPicHeader, kPicHeader + kPicHeaderSize) {}
  PicBuilder& Op(uint8_t op) {
    bytes_.push_back(op);
    return *this;
  }
  // A point as stored: y counts upwards.
  PicBuilder& Point(uint16_t x, int16_t y) {
    bytes_.insert(bytes_.end(), {uint8_t(x >> 8), uint8_t(x), uint8_t(uint16_t(y) >> 8), uint8_t(y)});
    return *this;
  }
  PicBuilder& Move(uint16_t x, int16_t y) { return Op(0xA0).Point(x, y); }
  PicBuilder& Line(uint16_t x, int16_t y) { return Op(0xA2).Point(x, y); }
  // The colour shares the opcode's byte, so only 0 to 15 leave the opcode intact: 5 gives 0xB5.
  PicBuilder& Colour(int c) { return Op(uint8_t(0xB0 | c)); }
  PicBuilder& Size(uint16_t w, int16_t h) { return Op(0xAC).Point(w, h); }
  PicBuilder& Text(int direction, int code, const std::string& s) {
    Op(0xA8).Op(uint8_t(direction << 4 | code));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return Op(0);
  }
  // The count is stored less one in a byte, so `points` needs 1 to 256 entries; an empty list
  // would store 255.
  PicBuilder& Area(bool outlined, std::vector<std::pair<uint16_t, int16_t>> points) {
    Op(outlined ? 0xD0 : 0x30).Op(uint8_t(points.size() - 1));
    for (auto [x, y] : points) Point(x, y);
    return *this;
  }
  // Works on a copy, so the builder can go on being extended.
  std::vector<uint8_t> End() const {
    auto b = bytes_;
    b.push_back(0x60);
    return b;
  }
  const std::vector<uint8_t>& Open() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace filters
