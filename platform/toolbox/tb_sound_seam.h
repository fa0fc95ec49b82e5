// Seam: which sound devices the system has.
#pragma once

#include <cstdint>

namespace tb {
// kSoundWaveOut | kSoundWaveIn | kSoundMidiOut as present (0 natively).
int16_t SoundDeviceBits();
}  // namespace tb
