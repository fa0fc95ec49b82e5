// Native build: no sound devices; the waves asked to play are kept.
#include <string>
#include <vector>

#include "tb_sound_seam.h"

namespace tb {
int16_t SoundDeviceBits() { return 0; }

std::vector<std::string>& PlayedWaves() {
  static std::vector<std::string> waves;
  return waves;
}

void DevicePlayWave(const uint8_t* wave, int32_t size) {
  PlayedWaves().emplace_back(reinterpret_cast<const char*>(wave), size_t(size > 0 ? size : 0));
}
}  // namespace tb
