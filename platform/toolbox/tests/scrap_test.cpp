// The scrap's CF_TEXT form: line ends, the character set, the NUL, and what is put.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tb_memory.h"
#include "tb_scrap.h"
#include "tb_scrap_seam.h"

namespace {

// Converts in two passes: a null buffer of size 0 only asks for the size, which counts the closing
// NUL, and the second call must report the same size. The NUL is checked and then dropped, so
// cases compare text alone.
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

// "a\rbc" needs 6 bytes: a, CR, LF, b, c and NUL. That full size is returned even though the
// 4-byte buffer receives only a, CR, LF and NUL. Null text counts as empty whatever its stated
// length, so it needs 1 byte.
TEST(Scrap, AShortBufferTakesWhatFitsAndStillEndsInNul) {
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ML_ScrapTextToWindows("a\rbc", 4, out, 4), 6);
  EXPECT_EQ(std::string(out), "a\r\n");
  EXPECT_EQ(ML_ScrapTextToWindows(nullptr, 5, nullptr, 0), 1);
}

TEST(Scrap, ZeroThenPutLeavesTheTextOnTheScrap) {
  ASSERT_EQ(ML_ZeroScrap(), 0);
  std::string held;
  // When the host reports no text, the comparison further down is skipped and only the put's
  // result is tested.
  if (tb::HostScrapText(&held)) {
    FAIL() << "an emptied scrap holds no text";
  }
  ASSERT_EQ(ML_PutScrapTEXT("x\ry", 3), 0);
  if (tb::HostScrapText(&held)) {
    EXPECT_EQ(held, "x\r\ny");  // natively only
  }
}

// Another program may leave anything under a private flavour's name: the stated length is
// read only when it lies inside the block, and then only that much is taken.
TEST(Scrap, APrivateFlavoursLengthIsCheckedAgainstItsBlock) {
  const OSType code = MakeResType('Z', 'T', 'D', '3');
  const uint32_t format = ML_MapMacToWinType(code);
  // Windows gives registered clipboard formats numbers from 0xC000 up, apart from the predefined
  // ones.
  ASSERT_GE(format, 0xC000u);
  EXPECT_EQ(ML_MapMacToWinType(code), format);  // registered once, the same number after
  // A block is a four-byte big-endian length followed by the data. For example 00 00 03 E8 states
  // 1000 bytes where only 3 follow, so it is refused, while 00 00 00 01 before "abc" yields just
  // "a". The result is the number of bytes taken or the negative paramErr, which is why its sign
  // picks the checks below.
  struct Case {
    const char* what;
    std::string block;
    int32_t result;
  } const cases[] = {
      {"no length at all", "", paramErr},
      {"a short length", std::string("\0\0", 2), paramErr},
      {"a length past the block", std::string("\0\0\x03\xe8" "abc", 7), paramErr},
      {"a huge length", std::string("\xff\xff\xff\xff" "abc", 7), paramErr},
      {"a length with the sign bit", std::string("\x80\0\0\0" "abc", 7), paramErr},
      {"the whole block", std::string("\0\0\0\x03" "abc", 7), 3},
      {"less than the block", std::string("\0\0\0\x01" "abc", 7), 1},
      {"empty data", std::string("\0\0\0\0", 4), 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ML_ZeroScrap(), 0);
    ASSERT_TRUE(tb::ScrapPut(format, c.block.data(), int32_t(c.block.size()))) << c.what;
    EXPECT_TRUE(ML_TestScrap(code)) << c.what;  // offered, whatever it holds
    // Starts at 2 bytes, a size none of the successful cases produces, so a refusal that resized
    // the handle would show.
    Handle h = NewHandle(2);
    EXPECT_EQ(ML_GetScrap(h, code), c.result) << c.what;
    if (c.result >= 0) {
      ASSERT_EQ(GetHandleSize(h), c.result) << c.what;
      EXPECT_EQ(std::string(*h, size_t(c.result)), c.block.substr(4, size_t(c.result))) << c.what;
    } else {
      EXPECT_EQ(GetHandleSize(h), 2) << c.what;  // left as it was
    }
    DisposeHandle(h);
  }
  ML_ZeroScrap();
}

// The small numbers are Windows' predefined formats, such as 1 for CF_TEXT and 8 for CF_DIB. TEXT
// and WTXT share format 1, so distinct numbers are required only of the registered codes in the
// second half.
TEST(Scrap, FlavoursMapToTheirClipboardFormats) {
  struct Case {
    const char* code;
    uint16_t format;
  } const cases[] = {
      {"TEXT", 1}, {"WTXT", 1}, {"META", 3}, {"BIT ", 2}, {"DIB ", 8}, {"TIFF", 6}, {"WAVE", 12},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ML_MapMacToWinType(MakeResType(c.code[0], c.code[1], c.code[2], c.code[3])),
              c.format)
        << c.code;
  // Each private or OLE code has a registered format of its own.
  const char* const own[] = {"PICT", "snd ", "ZTD3", "ZTR3", "EPS ", "moov", "PATH", "PTFR",
                             "NAME", "EMBO", "EMBS", "OFN ", "LNKS", "ODES", "ZTST", "styl"};
  std::vector<uint16_t> seen;
  for (const char* code : own) {
    uint16_t format = ML_MapMacToWinType(MakeResType(code[0], code[1], code[2], code[3]));
    EXPECT_GE(format, 0xC000) << code;
    // Compared with each earlier code, since two flavours sharing a format could be taken for each
    // other on the scrap.
    for (uint16_t other : seen) EXPECT_NE(format, other) << code;
    seen.push_back(format);
  }
  // No flavour code maps to 0, which is not a valid clipboard format.
  EXPECT_EQ(ML_MapMacToWinType(0), 0);
}

}  // namespace
