// The record layer's font-menu cache file, recorded.
#include <string>

#include "fakes.h"
#include "pending_services.h"

void UpdateFontFile(int16_t mode) { fakes::Log().push_back("UpdateFontFile " + std::to_string(mode)); }
