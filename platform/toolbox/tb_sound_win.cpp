// Windows: sound devices and wave output through the multimedia library.
#include <windows.h>
#include <mmsystem.h>

#include <cstring>

#include "tb_sound_seam.h"
#include "tb_startup.h"

namespace tb {
// Reports the wave and MIDI devices present as bits, and plays a finished wave by reading its
// format from fixed header offsets. Playback opens the default device, prepares and writes one
// buffer, waits for it to end, then unprepares and closes in that order.
int16_t SoundDeviceBits() {
  int16_t bits = 0;
  if (waveOutGetNumDevs() > 0) bits |= kSoundWaveOut;
  if (waveInGetNumDevs() > 0) bits |= kSoundWaveIn;
  if (midiOutGetNumDevs() > 0) bits |= kSoundMidiOut;
  return bits;
}

// The PCM header of ML_SndToWave's files: format at 20, data at 44.
void DevicePlayWave(const uint8_t* wave, int32_t size) {
  if (wave == nullptr || size < 44) return;
  WAVEFORMATEX format{};
  auto u16 = [&](int at) { return WORD(wave[at] | (wave[at + 1] << 8)); };
  auto u32 = [&](int at) { return DWORD(u16(at) | (DWORD(u16(at + 2)) << 16)); };
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = u16(22);
  format.nSamplesPerSec = u32(24);
  format.nAvgBytesPerSec = u32(28);
  format.nBlockAlign = u16(32);
  format.wBitsPerSample = u16(34);
  HWAVEOUT out = nullptr;
  HANDLE done = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (done == nullptr) return;
  if (waveOutOpen(&out, WAVE_MAPPER, &format, DWORD_PTR(done), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    CloseHandle(done);
    return;
  }
  WAVEHDR header{};
  header.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(wave + 44));
  header.dwBufferLength = DWORD(size - 44);
  if (waveOutPrepareHeader(out, &header, sizeof header) == MMSYSERR_NOERROR) {
    // Opening the device signals the event too, so the header's done flag decides when playing has
    // ended. Waiting here also keeps the local header and the caller's samples alive while the
    // driver uses them.
    if (waveOutWrite(out, &header, sizeof header) == MMSYSERR_NOERROR)
      while (!(header.dwFlags & WHDR_DONE)) WaitForSingleObject(done, 100);
    waveOutUnprepareHeader(out, &header, sizeof header);
  }
  waveOutClose(out);
  CloseHandle(done);
}
}  // namespace tb
