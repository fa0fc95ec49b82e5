// ZTTIFF32's reader: the first image of a TIFF file, checked against the kinds it can
// decode and drawn strip by strip in bands of device-independent bitmaps. Progress values
// are positions 0..100.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

constexpr uint32_t kTiffMaxPixels = 4096u * 4096u;

FilterResult DecodeTiff(const uint8_t* data, size_t size, const FilterProgress& progress,
                        PictureRecords& out);

}  // namespace filters
