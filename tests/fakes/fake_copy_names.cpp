// The toolkit's copy names, for tests of the record layer that do not link the toolkit.
#include <cstring>
#include <string>

#include "text_utils.h"

namespace {
std::string Text(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }
}  // namespace

// "Name Copy", then "Name Copy2" ... while taken.
void MakeCopyName(Str255 name, int16_t maximum, NameTakenProc taken) {
  std::string base = Text(name) + " Copy";
  std::string candidate = base;
  for (int n = 1; n < 100; n++) {
    candidate = n == 1 ? base : base + std::to_string(n);
    if (int(candidate.size()) > maximum) candidate.resize(size_t(maximum));
    unsigned char p[256];
    p[0] = uint8_t(candidate.size());
    std::memcpy(p + 1, candidate.data(), candidate.size());
    if (taken == nullptr || !taken(p)) break;
  }
  name[0] = uint8_t(candidate.size());
  std::memcpy(name + 1, candidate.data(), candidate.size());
}
