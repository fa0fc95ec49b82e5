// The splash line and the seeding of HALVARD.INI sections from the template.
#include <cstring>

#include "app_globals.h"
#include "profile_seed.h"
#include "startup.h"
#include "tb_memory.h"
#include "tb_resources.h"
#include "tb_splash.h"
#include "tb_text.h"

namespace {
// Turns a length-prefixed string into the C string the splash call takes, and seeds the profile
// section whose name a string resource holds.
constexpr int32_t kSectionNameMax = 48;
constexpr Size kSeedWorkBlock = 2048;
}  // namespace

void ShowSplashMessage(ConstStr255Param text) {
  // A length byte of 255 still leaves room for the closing zero.
  char line[256];
  std::memcpy(line, text + 1, text[0]);
  MapText(line, text[0], 0);
  line[text[0]] = 0;
  HalvardSplashMessage(line);
}

void SeedProfileSectionById(uint16_t sectionString) {
  char section[kSectionNameMax + 1];
  // Without a name, nothing is allocated or seeded.
  if (ML_LoadString(ResourceInstance, sectionString, section, sizeof section) == 0) return;
  Ptr work = NewPtr(kSeedWorkBlock);
  if (work == nullptr) return;
  SeedProfileSection(section, work);
  DisposePtr(work);
}
