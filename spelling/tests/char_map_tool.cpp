// Writes SpellerCharMap's 512 bytes to standard output.
#include <cstdio>

#include "sp_char_map.h"

int main() {
  uint8_t map[kSpellerCharMapSize];
  BuildSpellerCharMap(map);
  return std::fwrite(map, 1, sizeof map, stdout) == sizeof map ? 0 : 1;
}
