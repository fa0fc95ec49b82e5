// Container drawing without a window: pictures fitted into frames, the EPS pass-through's
// PostScript as a printing port records it, pictures checked whole or damaged, sounds made
// into wave data.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "container_drawing.h"
#include "eps_pass_through.h"
#include "tb_memory.h"
#include "tb_pict.h"
#include "tb_port_log.h"
#include "tb_sound.h"

// Exercises picture placement, EPS output, picture checks and sound conversion without a window.
// Placement is compared as rectangles, while drawing goes to ports that log each operation as a
// line, and the tests search that log. EPS output finds its port through CurrentPort, which is
// defined here and set by the PrintingPort fixture for the length of one test. Picture and sound
// tests build handles from raw bytes, then cut or alter them to see that damage is refused.
GrafPtr CurrentPort = nullptr;

namespace {

// Uses the order of the Rect initialisers in this file, so a failure prints all four edges in the
// form the tables have.
std::string Text(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The format word combines bits: 0x01 allows reducing, 0x02 enlarging, 0x04 keeps the proportions,
// and the higher ones used here align to the frame's edges in place of centring.
struct FitCase {
  const char* name;
  Rect picture;
  uint16_t format;
  Rect expected;
};

// Frame 10,20 .. 110,70 (100 x 50).
const Rect kFrame = {10, 20, 110, 70};
// Centring takes half the frame less half the picture, each half cut to a whole number. For height
// 25 in 50 that is 25 - 12 = 13, so the top is 20 + 13 = 33. A proportional fit uses the smaller
// ratio: 200 x 60 gets 100/200 and not 50/60, giving 100 x 30.
const FitCase kFits[] = {
    {"small, no bits: its size, centred", {0, 0, 40, 20}, 0x00, {40, 35, 80, 55}},
    {"large, no bits: its size, centred", {0, 0, 200, 100}, 0x00, {-40, -5, 160, 95}},
    {"large, reduce: fills the frame", {0, 0, 200, 60}, 0x01, {10, 20, 110, 70}},
    {"large, reduce with alignment: still fills", {0, 0, 200, 60}, 0x01 | 0x08 | 0x10, {10, 20, 110, 70}},
    {"large, reduce proportionally: centred", {0, 0, 200, 60}, 0x05, {10, 30, 110, 60}},
    {"tall, reduce proportionally: centred across", {0, 0, 50, 100}, 0x05, {48, 20, 73, 70}},
    {"small, reduce only: unscaled", {0, 0, 40, 20}, 0x01, {40, 35, 80, 55}},
    {"small, enlarge: fills", {0, 0, 40, 20}, 0x02, {10, 20, 110, 70}},
    {"small, enlarge proportionally: halves of 50 and 25", {0, 0, 40, 10}, 0x06, {10, 33, 110, 58}},
    {"left and top", {0, 0, 40, 20}, 0x08 | 0x10, {10, 20, 50, 40}},
    {"right and bottom", {0, 0, 40, 20}, 0x20 | 0x80, {70, 50, 110, 70}},
    {"left wins over right, top over bottom", {0, 0, 40, 20}, 0x08 | 0x20 | 0x10 | 0x80, {10, 20, 50, 40}},
    {"proportional, right aligned", {0, 0, 200, 60}, 0x05 | 0x20 | 0x80, {10, 40, 110, 70}},
    {"an empty picture scaled proportionally fills", {0, 0, 0, 0}, 0x06, {10, 20, 110, 70}},
    {"an odd frame centres by halves toward zero", {0, 0, 3, 3}, 0x00, {59, 44, 62, 47}},
};

TEST(FitPictureInFrame, PlacesByTheFormatWord) {
  for (const FitCase& c : kFits) {
    Rect out;
    FitPictureInFrame(&c.picture, &kFrame, c.format, &out);
    EXPECT_EQ(Text(out), Text(c.expected)) << c.name;
  }
}

TEST(FitPictureInFrame, AnOffsetPictureKeepsItsSizeOnly) {
  // Only the extent counts: 540 - 500 = 40 and 620 - 600 = 20, placed at the frame's left top
  // corner.
  const Rect picture = {500, 600, 540, 620};
  Rect out;
  FitPictureInFrame(&picture, &kFrame, 0x18, &out);
  EXPECT_EQ(Text(out), "10,20,50,40");
}

// The PostScript lines a printing port received, in order.
std::vector<std::string> PostScriptSent() {
  std::vector<std::string> lines;
  for (const std::string& line : tb::PortRecord()) {
    const size_t at = line.find(" text ");
    // Only records that begin with comment 192 carry text; adding 6 skips " text " itself. Other
    // port operations are passed over.
    if (line.rfind("PicComment 192", 0) == 0 && at != std::string::npos) lines.push_back(line.substr(at + 6));
  }
  return lines;
}

// Gives each test an open printing port as the current one and an empty log.
class PrintingPort : public ::testing::Test {
 protected:
  void SetUp() override {
    const Rect page = {0, 0, 612, 792};
    ASSERT_TRUE(ML_OpenPort(&port_, nullptr, kPrintingPortKind, &page));
    CurrentPort = &port_;
    // Cleared after opening, so that lines logged by earlier tests or by the opening itself are
    // not counted.
    tb::PortRecord().clear();
  }
  void TearDown() override {
    // Reset before the port closes, so the global does not keep pointing at a closed port of a
    // finished test.
    CurrentPort = nullptr;
    ML_ClosePort(&port_);
  }
  GrafPort port_{};
};

TEST_F(PrintingPort, AFullPageBoxIntoHalfAFrameIsScaledByAHalf) {
  const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 612 792\r0 0 moveto\r";
  const Rect frame = {0, 0, 306, 396}, natural = {0, 0, 612, 792};
  // 0x05 reduces in proportion: 612 x 792 into 306 x 396 gives the factor 0.5. As the y axis has
  // been flipped, the bottom edge 396 appears as -396 in the translation.
  SendEpsPassThrough(&frame, &natural, 0x05, reinterpret_cast<const uint8_t*>(eps.data()), int32_t(eps.size()));
  const std::vector<std::string> expected = {
      "/originalState save def /showpage {} def 1 -1 scale\r",
      "0.0000 -396.0000 translate\r",
      "initclip newpath 0.0000 0.0000 moveto 0.0000 396.0000 lineto 306.0000 396.0000 lineto "
      "306.0000 0.0000 lineto 0.0000 0.0000 lineto clip\r",
      "newpath\r",
      "0.5000 0.5000 scale\r",
      eps,
      "originalState restore\r",
  };
  EXPECT_EQ(PostScriptSent(), expected);
  size_t begins = 0;
  // Adds 1 for each record that starts with the announcement, so its total must equal the number
  // of lines sent.
  for (const std::string& line : tb::PortRecord()) begins += line.rfind("PicComment 194 size 0", 0) == 0;
  EXPECT_EQ(begins, expected.size()) << "each line is announced as PostScript";
}

TEST_F(PrintingPort, AnEqualSizeSendsNoScale) {
  const std::string eps = "%%BoundingBox: 10 20 110 70\rshowpage\r";
  const Rect frame = {50, 50, 150, 100}, natural = {0, 0, 100, 50};
  SendEpsPassThrough(&frame, &natural, 0x00, reinterpret_cast<const uint8_t*>(eps.data()), int32_t(eps.size()));
  const std::vector<std::string> sent = PostScriptSent();
  // One line fewer than in the scaled case, because box and placed picture are both 100 x 50 and
  // the scale line is left out.
  ASSERT_EQ(sent.size(), 6u);
  // The box's own origin is taken off: 50 - 10 = 40 across, and -(100 + 20) = -120 for the flipped
  // bottom edge.
  EXPECT_EQ(sent[1], "40.0000 -120.0000 translate\r");
  EXPECT_EQ(sent[3], "newpath\r");
  EXPECT_EQ(sent[4], eps);
}

TEST_F(PrintingPort, WithoutABoundingBoxNothingIsSent) {
  const std::string eps = "%!PS\r0 0 moveto\r";
  const Rect frame = {0, 0, 100, 100}, natural = {0, 0, 100, 100};
  SendEpsPassThrough(&frame, &natural, 0, reinterpret_cast<const uint8_t*>(eps.data()), int32_t(eps.size()));
  // Not even the save and restore lines go out.
  EXPECT_TRUE(PostScriptSent().empty());
}

TEST_F(PrintingPort, ALongTextGoesInChunksOfALittleOver1536Bytes) {
  std::string eps = "%%BoundingBox: 0 0 100 100\r";
  while (eps.size() < 4000) eps += "0 0 moveto 100 100 lineto stroke\r";
  const Rect frame = {0, 0, 100, 100}, natural = {0, 0, 100, 100};
  SendEpsPassThrough(&frame, &natural, 0, reinterpret_cast<const uint8_t*>(eps.data()), int32_t(eps.size()));
  const std::vector<std::string> sent = PostScriptSent();
  // Four lines of preparation, at least two chunks and the restore line.
  ASSERT_GE(sent.size(), 7u);
  std::string joined;
  // The chunks lie between the four opening lines and the final restore.
  for (size_t i = 4; i + 1 < sent.size(); ++i) {
    joined += sent[i];
    // The last chunk holds whatever remains, so only those before it have a least size.
    if (i + 2 < sent.size()) {
      EXPECT_GT(sent[i].size(), 1536u);
      // A chunk ends once it has passed 1536 bytes and can overshoot by one slice of 255 at most,
      // so 1791 is the ceiling.
      EXPECT_LE(sent[i].size(), 1536u + 255u);
    }
  }
  EXPECT_EQ(joined, eps);
  EXPECT_EQ(sent.back(), "originalState restore\r");
}

TEST_F(PrintingPort, AFontTheTextAsksForGoesOutBetweenTwoChunks) {
  // The request's line crosses the first slice's end (255 bytes).
  std::string eps = "%%BoundingBox: 0 0 100 100\r" + std::string(240, '%') + "\r";
  eps += "%%IncludeFont: Helvetica-Bold\r0 0 moveto\r%%IncludeResource: font Courier\rshowpage\r";
  const Rect frame = {0, 0, 100, 100}, natural = {0, 0, 100, 100};
  SendEpsPassThrough(&frame, &natural, 0, reinterpret_cast<const uint8_t*>(eps.data()), int32_t(eps.size()));
  const std::vector<std::string> sent = PostScriptSent();
  // Four opening lines, three pieces of text, two font lines and the restore line.
  ASSERT_EQ(sent.size(), 10u);
  const size_t first = eps.find("0 0 moveto"), second = eps.find("showpage");
  EXPECT_EQ(sent[4], eps.substr(0, first)) << "up to and with the request's line";
  EXPECT_EQ(sent[5], "%font Helvetica-Bold\r");
  EXPECT_EQ(sent[6], eps.substr(first, second - first));
  // The resource form of the request has the same effect as %%IncludeFont.
  EXPECT_EQ(sent[7], "%font Courier\r");
  EXPECT_EQ(sent[8], "showpage\r");
  EXPECT_EQ(sent[9], "originalState restore\r");
}

TEST(EpsBoundingBox, ReadsFourNumbers) {
  struct Case {
    const char* text;
    bool found;
    int32_t box[4];
  } cases[] = {
      {"%%BoundingBox: 0 0 612 792", true, {0, 0, 612, 792}},
      {"x\r%%BoundingBox:-10   -20.7 30.9 40\r", true, {-10, -20, 30, 40}},
      {"%%BoundingBox: (atend)", false, {}},
      {"%%BoundingBox: 1 2 3", false, {}},
      {"no comment", false, {}},
  };
  // The second case shows that the comment may follow other lines, needs no space after its colon,
  // and has fractions cut toward zero: -20.7 gives -20 and 30.9 gives 30.
  for (const Case& c : cases) {
    int32_t box[4] = {};
    const bool found = FindEpsBoundingBox(reinterpret_cast<const uint8_t*>(c.text), int32_t(std::strlen(c.text)), box);
    EXPECT_EQ(found, c.found) << c.text;
    // The box is compared only after a success; its content after a failed search is left open.
    if (found && c.found)
      for (int i = 0; i < 4; ++i) EXPECT_EQ(box[i], c.box[i]) << c.text << " " << i;
  }
}

// A file that cannot be opened gives an empty vector, so tests should check the size or content
// before relying on it.
std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(TESSORY_PICTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The bytes are copied into a new handle that the caller disposes of.
Handle HandleOf(const std::vector<uint8_t>& bytes) {
  Handle h = nullptr;
  PtrToHand(bytes.data(), &h, Size(bytes.size()));
  return h;
}

TEST(Picture, ImageMagicksPictureIsWholeAndEveryCutOfItIsNot) {
  const std::vector<uint8_t> pict = Fixture("four_colours.pict");
  ASSERT_GT(pict.size(), 40u);
  Handle whole = HandleOf(pict);
  EXPECT_TRUE(ML_CheckPicture(whole, nullptr));
  Rect frame;
  ASSERT_TRUE(ML_GetPictureFrame(whole, &frame));
  EXPECT_EQ(Text(frame), "0,0,4,2");
  DisposeHandle(whole);
  // Goes from an empty handle up to one that lacks three bytes. Cuts of only one or two bytes at
  // the end are not tried.
  for (size_t n = 0; n + 2 < pict.size(); ++n) {
    Handle cut = HandleOf(std::vector<uint8_t>(pict.begin(), pict.begin() + long(n)));
    EXPECT_FALSE(ML_CheckPicture(cut, nullptr)) << n << " bytes";
    DisposeHandle(cut);
  }
}

TEST(Picture, AnAbsurdBitmapIsDamage) {
  std::vector<uint8_t> pict = Fixture("four_colours.pict");
  // The pixel map's bounds (after the 0x009A opcode and its base address) claim 30000 x 30000.
  const uint8_t op[] = {0x00, 0x9A, 0x00, 0x00, 0x00, 0xFF};
  auto at = std::search(pict.begin(), pict.end(), op, op + 6);
  ASSERT_NE(at, pict.end());
  // Past the six bytes searched for come two of row bytes, then the bounds as top, left, bottom
  // and right.
  const size_t bounds = size_t(at - pict.begin()) + 6 + 2;
  // Overwrites bottom and right, four bytes into the bounds; 0x7530 is 30000.
  pict[bounds + 4] = 0x75, pict[bounds + 5] = 0x30, pict[bounds + 6] = 0x75, pict[bounds + 7] = 0x30;
  Handle h = HandleOf(pict);
  EXPECT_FALSE(ML_CheckPicture(h, nullptr));
  GrafPort port{};
  const Rect r = {0, 0, 100, 100};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &r));
  // Drawing must refuse the picture on its own as well, without relying on an earlier check by the
  // caller.
  EXPECT_FALSE(ML_DrawPicture(&port, h, &r));
  ML_ClosePort(&port);
  DisposeHandle(h);
}

TEST(Picture, TheFixtureIsDrawnScaledOntoItsDestination) {
  Handle h = HandleOf(Fixture("four_colours.pict"));
  GrafPort port{};
  const Rect r = {0, 0, 100, 100}, dst = {10, 10, 50, 30};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &r));
  tb::PortRecord().clear();
  EXPECT_TRUE(ML_DrawPicture(&port, h, &dst));
  bool bits = false;
  // The destination is logged as given and the source as 4x2, the picture's frame. Other records
  // may surround this one.
  for (const std::string& line : tb::PortRecord()) bits = bits || line == "PictBits 10 10 50 30 from 4x2 mode 0";
  EXPECT_TRUE(bits);
  ML_ClosePort(&port);
  DisposeHandle(h);
}

// A format-1 sound with one buffer command and a standard header of four 8-bit samples.
std::vector<uint8_t> StandardSound(uint32_t rateFixed, uint32_t length) {
  // These 20 bytes end with the buffer command, whose last field is the offset of the sound
  // header: 20, right behind them. Changing the list's length means changing that number.
  std::vector<uint8_t> s = {0, 1, 0, 1, 0, 5, 0, 0, 0, 0x80, 0, 1, 0x80, 0x51, 0, 0, 0, 0, 0, 20};
  auto u32 = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(uint8_t(v >> shift));
  };
  // The header's fields in order: no sample pointer, as the samples follow directly, then length,
  // rate, loop start and loop end.
  u32(0), u32(length), u32(rateFixed), u32(0), u32(0);
  s.push_back(0), s.push_back(60);
  for (uint8_t b : {0x80, 0xFF, 0x00, 0x80}) s.push_back(b);
  return s;
}

TEST(Sound, AStandardSoundBecomesAnEightBitWave) {
  // The rate is 16.16 fixed point, so whole samples a second sit in the upper half.
  Handle snd = HandleOf(StandardSound(22050u << 16, 4));
  Handle wave = nullptr;
  ASSERT_TRUE(ML_SndToWave(snd, &wave));
  std::string w(*wave, size_t(GetHandleSize(wave)));
  // A 44-byte wave header and four samples.
  ASSERT_EQ(w.size(), 48u);
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(uint8_t(w[22]), 1) << "mono";
  // Wave fields are little-endian, unlike those of the source sound.
  EXPECT_EQ(uint8_t(w[24]) | (uint8_t(w[25]) << 8), 22050);
  EXPECT_EQ(uint8_t(w[34]), 8);
  // Both forms hold 8-bit samples as unsigned values around 0x80, so they pass over unchanged.
  EXPECT_EQ(w.substr(44), std::string("\x80\xFF\x00\x80", 4));
  DisposeHandle(wave);
  DisposeHandle(snd);
}

TEST(Sound, CutOrStrangeSoundsAreRefused) {
  const std::vector<uint8_t> good = StandardSound(22050u << 16, 4);
  // Tries each shorter length of the 46-byte sound, down to nothing; the longest cut lacks a
  // single sample.
  for (size_t n = 0; n < good.size(); ++n) {
    Handle cut = HandleOf(std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
    Handle wave = nullptr;
    EXPECT_FALSE(ML_SndToWave(cut, &wave)) << n;
    // A refusal must leave the result null, so the caller has nothing to release.
    EXPECT_EQ(wave, nullptr);
    DisposeHandle(cut);
  }
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"a length past the end", StandardSound(22050u << 16, 100000)},
      {"a rate of nothing", StandardSound(0, 4)},
      {"a rate of one sample a second", StandardSound(1u << 16, 4)},
  };
  for (const Case& c : cases) {
    Handle h = HandleOf(c.bytes);
    Handle wave = nullptr;
    EXPECT_FALSE(ML_SndToWave(h, &wave)) << c.name;
    if (wave) DisposeHandle(wave);
    // Playing the same bytes has no result to check; the call just has to return.
    ML_SndPlay(h);
    DisposeHandle(h);
  }
}

}  // namespace
