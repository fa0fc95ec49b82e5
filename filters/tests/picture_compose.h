// Test helper: what a reader's drawing records put on a white page, as 8-bit RGB rows,
// and the fixtures ImageMagick made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_records.h"

namespace filters {

std::vector<uint8_t> ComposeRgb(const PictureRecords& p, int32_t width, int32_t height);

std::string FixtureDir();
std::vector<uint8_t> ReadFixture(const std::string& name);

// The window (x, y, w, h) of an RGB image `width` pixels wide.
std::vector<uint8_t> CropRgb(const std::vector<uint8_t>& rgb, int32_t width, int32_t x,
                             int32_t y, int32_t w, int32_t h);

}  // namespace filters
