// The scrap's text form: Macintosh text to CF_TEXT.
#include "tb_scrap.h"

#include <cstring>

#include "tb_memory.h"
#include "tb_scrap_seam.h"
#include "tb_text.h"

extern "C" {

// Converts Macintosh text to its Windows form and puts it on the clipboard. ML_PutScrapTEXT runs
// the converter twice, first without a buffer to learn the size, then into a block of that size,
// which it disposes of whether or not the clipboard took the text.
int32_t ML_ScrapTextToWindows(const void* text, int32_t length, char* out, int32_t outRoom) {
  const unsigned char* in = static_cast<const unsigned char*>(text);
  if (in == nullptr || length < 0) length = 0;
  int32_t needed = 0;
  auto put = [&](unsigned char c) {
    // Counting goes on when out is full, so the result is the whole size needed; the last byte
    // stays reserved for the NUL.
    if (out != nullptr && needed < outRoom - 1) out[needed] = char(c);
    ++needed;
  };
  for (int32_t i = 0; i < length && in[i] != 0; ++i) {
    unsigned char c = in[i];
    put(c);
    if (c == 13 && !(i + 1 < length && in[i + 1] == 10)) put(10);
  }
  if (out != nullptr && outRoom > 0) {
    int32_t end = needed < outRoom - 1 ? needed : outRoom - 1;
    out[end] = 0;
    MapText(out, end, 0);  // Macintosh to code page 1252; CR and LF map to themselves
  }
  return needed + 1;
}

int16_t ML_ZeroScrap(void) { return tb::ScrapEmpty() ? 0 : -1; }

int16_t ML_PutScrapTEXT(const void* text, int32_t length) {
  int32_t size = ML_ScrapTextToWindows(text, length, nullptr, 0);
  Ptr buffer = NewPtr(size);
  if (buffer == nullptr) return memFullErr;
  ML_ScrapTextToWindows(text, length, buffer, size);
  bool ok = tb::ScrapPutText(buffer, size);
  DisposePtr(buffer);
  return ok ? 0 : -1;
}

}  // extern "C"
