// Native build: no sound devices.
#include "tb_sound_seam.h"

namespace tb {
int16_t SoundDeviceBits() { return 0; }
}  // namespace tb
