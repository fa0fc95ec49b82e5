// Sounds: a Macintosh sound resource ('snd ' of format 1 or 2 whose sound or buffer command
// points at a standard or extended sampled-sound header) played through the system's wave
// output. Every number in the resource is big-endian and checked against its size.
#pragma once

#include "tb_api.h"
#include "tb_memory.h"
#include "tb_types.h"

TB_BEGIN_C
// The sound as a RIFF WAVE file in a new handle (the caller's): 8-bit samples stay
// unsigned, 16-bit ones become little-endian. False, and nil, for a resource that is cut,
// compressed, of another format or of an absurd rate.
Boolean ML_SndToWave(Handle sound, Handle* wave);
// Plays the sound synchronously; nothing when it cannot be read or no device plays it.
void ML_SndPlay(Handle sound);
TB_END_C
