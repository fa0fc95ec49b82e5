// Test helper: Windows metafiles written record by record, with or without the placeable
// header, in the standard's little-endian layout.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace filters {

class WmfBuilder {
 public:
  WmfBuilder& Record(uint16_t function, std::initializer_list<int16_t> words);
  // The metafile: header, records and the end record.
  std::vector<uint8_t> Bytes() const;
  // With the placeable header before it (checksum right unless `badChecksum`).
  std::vector<uint8_t> Placeable(bool badChecksum = false) const;

 private:
  std::vector<std::vector<uint8_t>> records_;
};

}  // namespace filters
