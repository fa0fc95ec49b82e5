// International order of Macintosh-set texts. Rules, strongest first:
//   1. Primary: each character's base weight, case and accents folded. Order: control
//      characters, blank and ASCII punctuation and symbols in code order; digits 0-9;
//      letters A-Z (accented letters with their base letter; ligatures Æ Œ ß ﬁ ﬂ count
//      as AE OE SS FI FL); then the other characters above 0x7F in code order.
//   2. Secondary: accents, compared from the first character: an unaccented letter
//      before an accented one, accented forms in code order.
//   3. Tertiary: case, from the first character: lower case before upper case.
//   4. Finally the bytes themselves, so that only identical texts compare equal.
// A text that is a prefix of another (at a level) comes first.
#include <algorithm>
#include <vector>

#include "tb_charset_tables.h"
#include "tb_text.h"

namespace {

// Primary weights of a text with ligatures expanded.
int Primaries(const uint8_t* p, int n, uint8_t* out) {
  int k = 0;
  for (int i = 0; i < n; ++i) {
    out[k++] = tb::kMacPrimary[p[i]];
    if (tb::kMacExpansion[p[i]]) out[k++] = tb::kMacExpansion[p[i]];
  }
  return k;
}

int CompareLevel(const uint8_t* a, int na, const uint8_t* b, int nb, const uint8_t* table) {
  int n = std::min(na, nb);
  for (int i = 0; i < n; ++i) {
    int wa = table ? table[a[i]] : a[i];
    int wb = table ? table[b[i]] : b[i];
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  return na == nb ? 0 : (na < nb ? -1 : 1);
}

}  // namespace

extern "C" {

int16_t IUMagString(const void* aText, const void* bText, int16_t aLength, int16_t bLength) {
  auto* a = static_cast<const uint8_t*>(aText);
  auto* b = static_cast<const uint8_t*>(bText);
  // Whole texts of any 16-bit length: formulas compare long text values too.
  int na = aLength < 0 || !a ? 0 : aLength, nb = bLength < 0 || !b ? 0 : bLength;
  std::vector<uint8_t> pa(size_t(2 * na) + 1), pb(size_t(2 * nb) + 1);  // ligatures: 2
  int ka = Primaries(a, na, pa.data()), kb = Primaries(b, nb, pb.data());
  if (int c = CompareLevel(pa.data(), ka, pb.data(), kb, nullptr)) return int16_t(c);
  if (int c = CompareLevel(a, na, b, nb, tb::kMacSecondary)) return int16_t(c);
  if (int c = CompareLevel(a, na, b, nb, tb::kMacTertiary)) return int16_t(c);
  return int16_t(CompareLevel(a, na, b, nb, nullptr));
}

int16_t IUMagIDString(const void* aText, const void* bText, int16_t aLength, int16_t bLength) {
  auto* a = static_cast<const uint8_t*>(aText);
  auto* b = static_cast<const uint8_t*>(bText);
  int na = aLength < 0 ? 0 : aLength, nb = bLength < 0 ? 0 : bLength;
  if (na != nb) return 1;
  for (int i = 0; i < na; ++i)
    if (a[i] != b[i]) return 1;
  return 0;
}

}  // extern "C"
