/*
 * Picks font requests out of a text that arrives in slices cut anywhere. ML_GetNextDSC gathers
 * bytes in the caller's DscState until a line end, and FontOfLine then reads the finished line, so
 * ML_InitDSC must clear the state before the first slice. To go on after a request, call again
 * with the slice from *used.
 */
#include "tb_dsc.h"

#include <cstring>

namespace {

bool Starts(const uint8_t* line, int16_t length, const char* word, int16_t* after) {
  const int16_t n = int16_t(std::strlen(word));
  if (length < n || std::memcmp(line, word, size_t(n)) != 0) return false;
  *after = n;
  return true;
}

// The font a whole line asks for; false when it asks for none.
bool FontOfLine(const uint8_t* line, int16_t length, Str255 name) {
  int16_t at = 0;
  if (!Starts(line, length, "%%IncludeFont:", &at)) {
    if (!Starts(line, length, "%%IncludeResource:", &at)) return false;
    while (at < length && (line[at] == ' ' || line[at] == '\t')) ++at;
    if (length - at < 4 || std::memcmp(line + at, "font", 4) != 0) return false;
    at = int16_t(at + 4);
  }
  while (at < length && (line[at] == ' ' || line[at] == '\t')) ++at;
  int16_t end = at;
  while (end < length && line[end] != ' ' && line[end] != '\t') ++end;
  if (end == at) return false;
  // The name fits the length byte: a line holds at most 256 bytes and the shorter keyword takes
  // 14, leaving 242.
  name[0] = uint8_t(end - at);
  std::memcpy(name + 1, line + at, size_t(end - at));
  return true;
}

}  // namespace

extern "C" {

void ML_InitDSC(DscState* state) {
  if (state) std::memset(state, 0, sizeof *state);
}

int16_t ML_GetNextDSC(DscState* state, const uint8_t* slice, int16_t length, int16_t* used,
                      Str255 fontName) {
  *used = length > 0 ? length : 0;
  if (!state || !slice || length <= 0) return kDscNone;
  for (int16_t i = 0; i < length; ++i) {
    const uint8_t c = slice[i];
    if (c == '\r' || c == '\n') {
      const bool request = !state->overflow && FontOfLine(state->line, state->length, fontName);
      state->length = 0;
      state->overflow = 0;
      if (request) {
        *used = int16_t(i + 1);
        return kDscFontRequest;
      }
      // In CR LF the LF ends an empty line, which asks for nothing.
      continue;
    }
    if (state->length < int16_t(sizeof state->line))
      state->line[state->length++] = c;
    else
      state->overflow = 1;
  }
  return kDscNone;
}

}  // extern "C"
