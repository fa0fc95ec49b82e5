// ZTWMF32's reader: a Windows metafile, with or without the placeable header, handed on
// unchanged; only its bounding box is worked out by walking its records. Progress values
// are positions 0..100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableSize = 22;

struct WmfOutcome {
  FilterResult result = kFilterOk;
  std::vector<uint8_t> bits;   // the metafile without the placeable header
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t unitsPerInch = 0;
};

// The whole file's bytes. On any failure the bits are left empty.
WmfOutcome ReadWmf(const uint8_t* data, size_t size, const FilterProgress& progress);

}  // namespace filters
