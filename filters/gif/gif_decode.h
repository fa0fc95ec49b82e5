// ZTGIF32's reader: the first image of a GIF87a file, decoded into bands of 20 rows drawn
// as device-independent bitmaps. Progress values are positions 0..100.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

constexpr int32_t kGifBandRows = 20;
// Pictures of more pixels than this are refused as out of memory before decoding: the
// metafile would hold them all, and a small file may claim any size.
constexpr uint32_t kGifMaxPixels = 4096u * 4096u;

struct GifOutcome {
  FilterResult result = kFilterOk;
  bool version89 = false;   // the caller shows its message box for these
};

GifOutcome DecodeGif(const uint8_t* data, size_t size, const FilterProgress& progress,
                     PictureRecords& out);

}  // namespace filters
