// The scrap's CF_TEXT form: line ends, the character set, the NUL, and what is put.
#include <gtest/gtest.h>

#include <string>

#include "tb_scrap.h"
#include "tb_scrap_seam.h"

namespace {

std::string Windows(const std::string& mac) {
  int32_t size = ML_ScrapTextToWindows(mac.data(), int32_t(mac.size()), nullptr, 0);
  std::string out(size_t(size), '?');
  EXPECT_EQ(ML_ScrapTextToWindows(mac.data(), int32_t(mac.size()), out.data(), size), size);
  EXPECT_EQ(out.back(), '\0');
  out.pop_back();
  return out;
}

TEST(Scrap, TextBecomesCodePage1252WithCrLfLineEnds) {
  struct Case {
    const char* what;
    std::string mac, windows;
  } const cases[] = {
      {"plain", "abc", "abc"},
      {"a lone CR gains LF", "a\rb\r", "a\r\nb\r\n"},
      {"CR LF stays one line end", "a\r\nb", "a\r\nb"},
      {"a lone LF stays", "a\nb", "a\nb"},
      {"two CRs are two line ends", "\r\r", "\r\n\r\n"},
      {"tab, 11 and 29 pass", "a\tb\x0b" "c\x1d" "d", "a\tb\x0b" "c\x1d" "d"},
      {"Macintosh e-acute is 1252's", "caf\x8e", "caf\xe9"},
      {"a NUL ends the text", std::string("ab\0cd", 5), "ab"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Windows(c.mac), c.windows) << c.what;
}

TEST(Scrap, AShortBufferTakesWhatFitsAndStillEndsInNul) {
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ML_ScrapTextToWindows("a\rbc", 4, out, 4), 6);
  EXPECT_EQ(std::string(out), "a\r\n");
  EXPECT_EQ(ML_ScrapTextToWindows(nullptr, 5, nullptr, 0), 1);
}

TEST(Scrap, ZeroThenPutLeavesTheTextOnTheScrap) {
  ASSERT_EQ(ML_ZeroScrap(), 0);
  std::string held;
  if (tb::HostScrapText(&held)) {
    FAIL() << "an emptied scrap holds no text";
  }
  ASSERT_EQ(ML_PutScrapTEXT("x\ry", 3), 0);
  if (tb::HostScrapText(&held)) {
    EXPECT_EQ(held, "x\r\ny");  // natively only
  }
}

}  // namespace
