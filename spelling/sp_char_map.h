// SpellerCharMap: the front-end's 512-byte character map handed to the engine. The
// first 256 bytes map the Windows character set (code page 1252) to the engine's
// (code page 850), the second 256 map back.
#pragma once

#include <cstdint>

constexpr int kSpellerCharMapSize = 512;

void BuildSpellerCharMap(uint8_t map[kSpellerCharMapSize]);
