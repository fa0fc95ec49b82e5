// Sound resources into wave data, and played.
#include <cstring>
#include <vector>

#include "tb_sound.h"
#include "tb_sound_seam.h"

namespace {

// Turns a sound resource into a RIFF wave in memory and hands it to the device seam. FindHeader
// walks the command list to the sampled-sound header, and ML_SndToWave reads that header through
// Reader, whose bounds checks turn a cut resource into a refusal. Rate, channels, sample width and
// data size are checked before output is built. ML_SndPlay converts, plays and then disposes of
// the temporary wave.
constexpr uint16_t kSoundCmd = 80, kBufferCmd = 81, kDataOffsetFlag = 0x8000;
constexpr uint8_t kStandardHeader = 0x00, kExtendedHeader = 0xFF;

struct Reader {
  const uint8_t* p;
  uint32_t size;
  bool U16(uint32_t at, uint16_t* v) const {
    // Testing the offset first keeps size - at from wrapping below zero.
    if (at > size || size - at < 2) return false;
    *v = uint16_t((p[at] << 8) | p[at + 1]);
    return true;
  }
  bool U32(uint32_t at, uint32_t* v) const {
    if (at > size || size - at < 4) return false;
    *v = (uint32_t(p[at]) << 24) | (uint32_t(p[at + 1]) << 16) | (uint32_t(p[at + 2]) << 8) | p[at + 3];
    return true;
  }
};

// Writes the lowest bytes first: 44100 (0xAC44) in two bytes becomes 44 AC.
void PutLe(std::vector<uint8_t>* out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

// The offset of the sampled-sound header the first sound or buffer command names.
bool FindHeader(const Reader& r, uint32_t* header) {
  uint16_t format;
  if (!r.U16(0, &format)) return false;
  uint32_t at;
  if (format == 1) {
    uint16_t synths;
    if (!r.U16(2, &synths)) return false;
    // Format 1 lists its data types in six-byte entries before the commands; one entry puts the
    // command count at offset 10. Format 2 has a single word there instead, so its count is at 4.
    at = 4 + uint32_t(synths) * 6;
  } else if (format == 2) {
    at = 4;
  } else {
    return false;
  }
  uint16_t commands;
  if (!r.U16(at, &commands)) return false;
  at += 2;
  // Commands are eight bytes each, with the second parameter at byte 4. A count larger than the
  // resource ends in a failed read.
  for (uint32_t i = 0; i < commands; ++i, at += 8) {
    uint16_t cmd;
    uint32_t param2;
    if (!r.U16(at, &cmd) || !r.U32(at + 4, &param2)) return false;
    if ((cmd & ~kDataOffsetFlag) == kSoundCmd || (cmd & ~kDataOffsetFlag) == kBufferCmd) {
      if (!(cmd & kDataOffsetFlag)) return false;  // a pointer into memory means nothing here
      *header = param2;
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" {

Boolean ML_SndToWave(Handle sound, Handle* wave) {
  if (wave) *wave = nullptr;
  if (!sound || !*sound || !wave) return 0;
  const Reader r{reinterpret_cast<const uint8_t*>(*sound), uint32_t(MemGetHandleSize(sound))};
  uint32_t h;
  if (!FindHeader(r, &h)) return 0;
  uint32_t samplePtr, length, rate;
  if (!r.U32(h, &samplePtr) || !r.U32(h + 4, &length) || !r.U32(h + 8, &rate) || h + 21 >= r.size) return 0;
  // A nonzero pointer means the samples are not stored behind the header.
  if (samplePtr != 0) return 0;
  const uint8_t encode = r.p[h + 20];
  uint32_t channels = 1, frames, bits = 8, data;
  if (encode == kStandardHeader) {
    frames = length;
    data = h + 22;
  } else if (encode == kExtendedHeader) {
    uint16_t sampleSize;
    // The extended header keeps the channel count where the standard one keeps its length; its
    // frame count comes later.
    channels = length;
    if (!r.U32(h + 22, &frames) || !r.U16(h + 48, &sampleSize)) return 0;
    bits = sampleSize;
    data = h + 64;
  } else {
    return 0;  // compressed
  }
  // The rate is 16.16 fixed point and is rounded: 0x56EE8BA3, about 22254.55, gives 22255. The
  // 64-bit sum keeps the rounding from overflowing.
  const uint32_t hz = uint32_t((uint64_t(rate) + 0x8000) >> 16);
  if (hz < 1000 || hz > 192000 || channels < 1 || channels > 2 || (bits != 8 && bits != 16)) return 0;
  const uint64_t bytes = uint64_t(frames) * channels * (bits / 8);
  // Comparing with the bytes left after data avoids a sum that could wrap.
  if (data > r.size || bytes > r.size - data) return 0;
  std::vector<uint8_t> out;
  out.reserve(size_t(44 + bytes));
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(&out, uint32_t(36 + bytes), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(&out, 16, 4);
  PutLe(&out, 1, 2);  // PCM
  PutLe(&out, channels, 2);
  PutLe(&out, hz, 4);
  PutLe(&out, hz * channels * (bits / 8), 4);
  PutLe(&out, channels * (bits / 8), 2);
  PutLe(&out, bits, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(&out, uint32_t(bytes), 4);
  const uint8_t* samples = r.p + data;
  if (bits == 8) {
    out.insert(out.end(), samples, samples + bytes);  // offset binary, as a wave file keeps it
  } else {
    for (uint64_t i = 0; i + 1 < bytes; i += 2) {
      out.push_back(samples[i + 1]);
      out.push_back(samples[i]);
    }
  }
  return PtrToHand(out.data(), wave, Size(out.size())) == noErr ? 1 : 0;
}

void ML_SndPlay(Handle sound) {
  Handle wave = nullptr;
  if (!ML_SndToWave(sound, &wave)) return;
  tb::DevicePlayWave(reinterpret_cast<const uint8_t*>(*wave), MemGetHandleSize(wave));
  MemDisposeHandle(wave);
}

}  // extern "C"
