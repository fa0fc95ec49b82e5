// The user's name: from the preferences, else from the system (then remembered).
#include <cstring>

#include "app_globals.h"
#include "record_layer_services.h"
#include "startup.h"
#include "tb_identity.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {
constexpr int16_t kWordsList = 11;
constexpr int16_t kUnknownItem = 19;  // "Unknown"
constexpr int32_t kUserNameMax = 31;
}  // namespace

void LoadUserName() {
  char section[64], key[64], name[256] = {0};
  ML_LoadString(ResourceInstance, kPreferencesSectionString, section, sizeof section);
  ML_LoadString(ResourceInstance, kUserNameKeyString, key, sizeof key);
  ML_GetHalvardProfileString(section, key, "", name, sizeof name, nullptr);
  // The system is asked only when the preferences hold no name. Its answer is written back in
  // full, before the cut to 31 bytes below, so the next start finds it in the preferences.
  if (name[0] == 0 && GetHalvardUserName(name, sizeof name) > 0)
    ML_WriteHalvardProfileString(section, key, name, nullptr);
  size_t length = std::strlen(name);
  if (length > size_t(kUserNameMax)) length = kUserNameMax;
  UserName[0] = uint8_t(length);
  std::memcpy(UserName + 1, name, length);
  MapText(UserName + 1, int32_t(length), 1);
  // Reached with an empty name when both sources gave nothing. The list's word is then used for
  // this run but not written to the preferences.
  if (UserName[0] == 0) {
    Str255 unknown;
    GetIndString(unknown, kWordsList, kUnknownItem);
    uint8_t n = unknown[0] > kUserNameMax ? uint8_t(kUserNameMax) : unknown[0];
    UserName[0] = n;
    std::memcpy(UserName + 1, unknown + 1, n);
  }
}

// Copies the length byte and the text, so after LoadUserName the caller's buffer needs up to 32
// bytes.
void CopyUserName(StringPtr text) {
  std::memcpy(text, UserName, size_t(UserName[0]) + 1);
}
