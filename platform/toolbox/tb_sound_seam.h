// Seam: which sound devices the system has, and wave output.
#pragma once

#include <cstdint>

namespace tb {
// kSoundWaveOut | kSoundWaveIn | kSoundMidiOut as present (0 natively).
int16_t SoundDeviceBits();
// Plays a RIFF WAVE file (its 44-byte PCM header first) and returns when it has ended;
// nothing without a device. Natively the waves are kept for tests (tb::PlayedWaves).
void DevicePlayWave(const uint8_t* wave, int32_t size);
}  // namespace tb
