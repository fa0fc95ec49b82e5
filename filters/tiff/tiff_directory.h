// The image file directories of a TIFF file, with the fields the reader keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "filter_interface.h"

namespace filters {

struct TiffDirectory {
  bool hasWidth = false, hasLength = false;
  uint32_t subfileType = 0;
  uint32_t width = 0, length = 0;
  uint16_t bits[3] = {1, 1, 1};
  uint16_t compression[3] = {1, 1, 1};
  uint16_t photometric = 0;
  uint16_t fillOrder = 1;
  std::vector<uint32_t> stripOffsets;
  uint16_t samples = 1;
  uint32_t rowsPerStrip = 0;
  std::vector<uint32_t> stripByteCounts;   // empty: not given
  uint32_t xResolution = 0, yResolution = 0;
  uint16_t planar = 1;
  uint16_t resolutionUnit = 0;
  uint16_t predictor = 0;
  std::vector<uint16_t> colourMap;
  // Derived once complete.
  uint32_t strips = 0;
  int kind = 0;   // 0 bilevel, 1 greyscale, 2 RGB, 3 palette, 5 other
};

struct TiffFile {
  bool bigEndian = false;
  std::vector<TiffDirectory> directories;
};

// 5301 for a bad byte order or a bad entry; 5309 when entries lie outside the file.
FilterResult ReadTiffDirectories(const uint8_t* data, size_t size, TiffFile& out);

}  // namespace filters
