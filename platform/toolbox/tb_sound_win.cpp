// Windows: sound devices through the multimedia library.
#include <windows.h>
#include <mmsystem.h>

#include "tb_sound_seam.h"
#include "tb_startup.h"

namespace tb {
int16_t SoundDeviceBits() {
  int16_t bits = 0;
  if (waveOutGetNumDevs() > 0) bits |= kSoundWaveOut;
  if (waveInGetNumDevs() > 0) bits |= kSoundWaveIn;
  if (midiOutGetNumDevs() > 0) bits |= kSoundMidiOut;
  return bits;
}
}  // namespace tb
