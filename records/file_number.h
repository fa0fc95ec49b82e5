// FileNumber: the signed byte that names an entry of the file-number table.
#pragma once

#include <cstdint>

typedef int8_t FileNumber;

constexpr FileNumber kNoFileNumber = -128;
constexpr int16_t kNoEngineRef = int16_t(0x8080);
