// Checks against glibc's iconv: the character-set tables and the international order
// over the system word list.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <string>
#include <vector>

#include "tb_test_util.h"

namespace {

// Converts with glibc iconv; false when the text cannot be carried across.
bool Iconv(const char* from, const char* to, const std::string& in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return false;
  std::string src = in;
  char buf[1024];
  char* ip = src.data();
  size_t il = src.size();
  char* op = buf;
  size_t ol = sizeof buf;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == size_t(-1) || il != 0) return false;
  out.assign(buf, size_t(op - buf));
  return true;
}

TEST(Oracle, MapTextAgreesWithIconv) {
  struct Pair {
    const char* set;
    int16_t fromMac, toMac;
    int atLeast;  // bytes that iconv carries both ways
  };
  const Pair pairs[] = {{"CP1252", kMapMacToWindows, kMapWindowsToMac, 200},
                        {"CP437", kMapMacToDos, kMapDosToMac, 150}};
  for (const Pair& p : pairs) {
    int checked = 0;
    for (int b = 0; b < 256; ++b) {
      std::string in(1, char(b)), out, back;
      // Mac -> foreign, where iconv maps both ways.
      if (Iconv("MACINTOSH", p.set, in, out) && out.size() == 1 &&
          Iconv(p.set, "MACINTOSH", out, back) && back == in) {
        uint8_t c = uint8_t(b);
        MapText(&c, 1, p.fromMac);
        EXPECT_EQ(c, uint8_t(out[0])) << p.set << " mac byte " << b;
        MapText(&c, 1, p.toMac);
        EXPECT_EQ(c, b);
        ++checked;
      }
      if (Iconv(p.set, "MACINTOSH", in, out) && out.size() == 1 &&
          Iconv("MACINTOSH", p.set, out, back) && back == in) {
        uint8_t c = uint8_t(b);
        MapText(&c, 1, p.toMac);
        EXPECT_EQ(c, uint8_t(out[0])) << p.set << " byte " << b;
      }
    }
    EXPECT_GE(checked, p.atLeast) << p.set;
  }
}

// The base letters of a text in lower-case ASCII, as iconv transliterates them.
std::string Folded(const std::string& utf8) {
  std::string out;
  if (!Iconv("UTF-8", "ASCII//TRANSLIT", utf8, out)) return "";
  for (char& c : out) c = char(std::tolower(uint8_t(c)));
  return out;
}

TEST(Oracle, WordListSortsInInternationalOrder) {
  setlocale(LC_CTYPE, "C.UTF-8");  // lets iconv transliterate accented letters
  std::ifstream in("/usr/share/dict/american-english");
  if (!in) GTEST_SKIP() << "wamerican word list not installed";
  std::vector<std::string> words;
  for (std::string w; std::getline(in, w);) words.push_back(w);
  for (const char* extra :
       {"Ångström", "Ærø", "Œuvre", "Straße", "Strasse", "Zoë", "Zoe", "zoe", "Müller", "Muller",
        "Mueller", "Çelik", "celik", "Ñandú", "nandu", "Øster", "éclair", "Eclair"})
    words.push_back(extra);
  // Into the Macintosh set.
  std::vector<std::string> mac;
  for (const std::string& w : words) {
    std::string m;
    if (w.size() < 200 && Iconv("UTF-8", "MACINTOSH", w, m)) mac.push_back(m);
  }
  ASSERT_GT(mac.size(), 100000u);
  auto less = [](const std::string& a, const std::string& b) {
    return IUMagString(a.data(), b.data(), int16_t(a.size()), int16_t(b.size())) < 0;
  };
  std::vector<std::string> sorted = mac;
  std::stable_sort(sorted.begin(), sorted.end(), less);
  // Primary level: the transliterated, lower-cased forms never go down (apostrophes
  // sort before letters in both).
  std::string previous;
  for (const std::string& m : sorted) {
    std::string u;
    ASSERT_TRUE(Iconv("MACINTOSH", "UTF-8", m, u));
    std::string f = Folded(u);
    if (f.find_first_not_of("abcdefghijklmnopqrstuvwxyz'") != std::string::npos) continue;
    EXPECT_LE(previous, f) << u;
    previous = f;
  }
  // A total order: distinct texts never compare equal, and the order is antisymmetric.
  for (size_t i = 1; i < sorted.size(); ++i) {
    const std::string &a = sorted[i - 1], &b = sorted[i];
    int16_t ab = IUMagString(a.data(), b.data(), int16_t(a.size()), int16_t(b.size()));
    int16_t ba = IUMagString(b.data(), a.data(), int16_t(b.size()), int16_t(a.size()));
    ASSERT_EQ(ab == 0, a == b);
    ASSERT_EQ(ab, -ba);
  }
  // Sorting again from another starting order gives the same list (stable and total).
  std::vector<std::string> again = mac;
  std::reverse(again.begin(), again.end());
  std::sort(again.begin(), again.end(), less);
  EXPECT_EQ(again, sorted);
}

}  // namespace
