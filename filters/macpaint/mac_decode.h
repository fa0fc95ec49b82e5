// ZTMAC32's reader: a MacPaint file (512-byte header, 720 PackBits rows of 72 bytes)
// cropped to its black pixels and drawn as one 1-bit bitmap at 72 pixels per inch.
// Progress values are steps of the bar.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

constexpr size_t kMacHeaderSize = 512;
constexpr int kMacRows = 720;
constexpr int kMacRowBytes = 72;
constexpr size_t kMacMinFile = kMacHeaderSize + kMacRows * 2;
constexpr size_t kMacMaxFile = kMacHeaderSize + kMacRows * 73;

// The whole file's bytes; its length is checked before any row is read.
FilterResult DecodeMacPaint(const uint8_t* data, size_t size, const FilterProgress& progress,
                            PictureRecords& out);

}  // namespace filters
