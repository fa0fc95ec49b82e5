// The lines the About box asks the program for: what is missing of its components.
#include "about_box_lines.h"

#include "app_globals.h"
#include "container_services.h"
#include "tb_resources.h"

namespace {
constexpr uint16_t kNetworkMissingString = 2050;    // "Network not installed"
constexpr uint16_t kMoviesMissingString = 2053;     // "QuickTime for Windows is not present."
}  // namespace

void AboutBoxLine(int16_t line, char* buffer) {
  if (buffer == nullptr) return;
  buffer[0] = 0;
  uint16_t id = 0;
  if (line == 2 && !NetworkUp) id = kNetworkMissingString;
  if (line == 3 && !MoviesAvailable()) id = kMoviesMissingString;
  if (id != 0 && ML_LoadString(ResourceInstance, id, buffer, kAboutBoxLineSize) <= 0) buffer[0] = 0;
}
