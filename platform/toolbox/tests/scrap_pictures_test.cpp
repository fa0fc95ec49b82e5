// Pictures, sounds and styled text through the scrap: the converters' bytes on small
// fixtures (the big-endian fields of a picture and a sound resource, the memory-order header
// of a flat metafile), their refusals of damaged blocks, and text cut, copied and pasted
// between two text records. Natively the scrap is blocks in memory; under Wine the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qte_test_util.h"
#include "tb_memory.h"
#include "tb_scrap.h"
#include "tb_scrap_pictures.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Le16(Bytes* b, uint16_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); }
void Le32(Bytes* b, uint32_t v) { Le16(b, uint16_t(v)), Le16(b, uint16_t(v >> 16)); }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t Be32(const uint8_t* p) { return uint32_t(Be16(p)) << 16 | Be16(p + 2); }
Bytes Of(Handle h) { return Bytes(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + GetHandleSize(h)); }

// A packed bitmap: header, palette, rows as given (bottom row first when height > 0).
Bytes Dib(int32_t width, int32_t height, uint16_t bits, const Bytes& palette, const Bytes& rows,
          uint32_t compression = 0) {
  Bytes b;
  Le32(&b, 40), Le32(&b, uint32_t(width)), Le32(&b, uint32_t(height));
  Le16(&b, 1), Le16(&b, bits), Le32(&b, compression);
  for (int i = 0; i < 3; ++i) Le32(&b, 0);  // image size, resolutions
  Le32(&b, uint32_t(palette.size() / 4)), Le32(&b, 0);
  b.insert(b.end(), palette.begin(), palette.end());
  b.insert(b.end(), rows.begin(), rows.end());
  return b;
}

// The pixels of a version-2 picture of one direct image, top row first, as RGB triples.
std::vector<uint32_t> PictPixels(const Bytes& p, int16_t* width, int16_t* height) {
  // size word, frame, version (4), header (2 + 24), highlight (2), clip (2 + 10), opcode 9A.
  size_t at = 2 + 8 + 4 + 26 + 2 + 12;
  EXPECT_EQ(Be16(&p[at]), 0x009A);
  at += 2 + 4;  // opcode, base address
  const uint16_t rowBytes = Be16(&p[at]) & 0x7FFF;
  *height = int16_t(Be16(&p[at + 6]) - Be16(&p[at + 2]));
  *width = int16_t(Be16(&p[at + 8]) - Be16(&p[at + 4]));
  EXPECT_EQ(Be16(&p[at + 28]), 32);  // pixel size
  at += 2 + 8 + 36 + 16 + 2;  // rowBytes, bounds, the rest of the pixel map, rects, mode
  std::vector<uint32_t> out;
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x) out.push_back(Be32(&p[at + size_t(y) * rowBytes + size_t(x) * 4]) & 0xFFFFFF);
  EXPECT_EQ(Be16(&p[at + size_t(*height) * rowBytes]), 0x00FF);
  return out;
}

TEST(BitmapToPict, RowsComeTopFirstInBigEndianDirectPixels) {
  struct Case {
    const char* what;
    Bytes dib;
    std::vector<uint32_t> pixels;
  };
  // 2 x 2 at 24 bits, bottom-up: the bottom row blue, white; the top row red, green.
  const Bytes rows24 = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0,  // bottom, padded to 8
                        0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
  const Bytes grey = {0, 0, 0, 0, 0x80, 0x80, 0x80, 0};
  const Case cases[] = {
      {"24 bits, bottom-up", Dib(2, 2, 24, {}, rows24), {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}},
      {"24 bits, top-down", Dib(2, -2, 24, {}, rows24), {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00}},
      {"8 bits through the palette", Dib(2, 1, 8, grey, {1, 0, 0, 0}), {0x808080, 0}},
      {"1 bit, high bit first", Dib(3, 1, 1, grey, {0xA0, 0, 0, 0}), {0x808080, 0, 0x808080}},
  };
  for (const Case& c : cases) {
    Handle pict = nullptr;
    ASSERT_EQ(ML_BitmapToPict(c.dib.data(), int32_t(c.dib.size()), &pict), noErr) << c.what;
    const Bytes p = Of(pict);
    EXPECT_EQ(Be16(&p[0]), uint16_t(p.size())) << c.what;
    EXPECT_EQ(Be16(&p[10]), 0x0011) << c.what;
    EXPECT_EQ(Be16(&p[12]), 0x02FF) << c.what;
    int16_t w = 0, h = 0;
    EXPECT_EQ(PictPixels(p, &w, &h), c.pixels) << c.what;
    // The frame: top, left, bottom, right.
    EXPECT_EQ(Be16(&p[2]), 0);
    EXPECT_EQ(Be16(&p[6]), uint16_t(h));
    EXPECT_EQ(Be16(&p[8]), uint16_t(w));
    DisposeHandle(pict);
  }
}

TEST(BitmapToPict, DamagedOrUnknownBitmapsAreRefused) {
  const Bytes good = Dib(2, 2, 24, {}, Bytes(16, 0));
  Bytes shortRows = good;
  shortRows.resize(shortRows.size() - 1);
  Bytes hugeHeader = good;
  hugeHeader[0] = 0xFF, hugeHeader[1] = 0xFF;
  const struct {
    const char* what;
    Bytes dib;
  } cases[] = {
      {"rows cut short", shortRows},
      {"a header past the block", hugeHeader},
      {"compressed", Dib(2, 2, 8, Bytes(1024, 0), Bytes(8, 0), 1)},
      {"16 bits", Dib(2, 2, 16, {}, Bytes(8, 0))},
      {"no width", Dib(0, 2, 24, {}, {})},
      {"too tall", Dib(1, 9000, 24, {}, Bytes(9000 * 4, 0))},
      {"rows missing after the palette", Dib(1, 1, 8, Bytes(8, 0), {})},
      {"no header", Bytes(20, 0)},
  };
  for (const auto& c : cases) {
    Handle pict = nullptr;
    EXPECT_EQ(ML_BitmapToPict(c.dib.data(), int32_t(c.dib.size()), &pict), paramErr) << c.what;
    EXPECT_EQ(pict, nullptr) << c.what;
  }
}

Bytes Wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples) {
  Bytes b = {'R', 'I', 'F', 'F'};
  Le32(&b, uint32_t(36 + samples.size()));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Le32(&b, 16), Le16(&b, format), Le16(&b, channels), Le32(&b, rate);
  Le32(&b, rate * channels * bits / 8), Le16(&b, uint16_t(channels * bits / 8)), Le16(&b, bits);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Le32(&b, uint32_t(samples.size()));
  b.insert(b.end(), samples.begin(), samples.end());
  return b;
}

TEST(WaveToSnd, SamplesBecomeEightBitMonoBehindABigEndianHeader) {
  struct Case {
    const char* what;
    Bytes wave;
    uint32_t rate;
    Bytes samples;
  };
  const Case cases[] = {
      {"8-bit mono as it is", Wave(1, 1, 11025, 8, {0, 128, 255}), 11025, {0, 128, 255}},
      // 16-bit little-endian signed: 0x7F00 -> 255, 0x8000 -> 0; stereo pairs averaged.
      {"16-bit stereo", Wave(1, 2, 22050, 16, {0x00, 0x7F, 0x00, 0x80, 0, 0, 0, 0}), 22050, {127, 128}},
  };
  for (const Case& c : cases) {
    Handle snd = nullptr;
    ASSERT_EQ(ML_WaveToSnd(c.wave.data(), int32_t(c.wave.size()), &snd), noErr) << c.what;
    const Bytes s = Of(snd);
    ASSERT_EQ(s.size(), 42 + c.samples.size()) << c.what;
    EXPECT_EQ(Be16(&s[0]), 1);         // format 1
    EXPECT_EQ(Be16(&s[4]), 5);         // the sampled synthesizer
    EXPECT_EQ(Be16(&s[12]), 0x8051);   // buffer command, data at an offset
    EXPECT_EQ(Be32(&s[16]), 20u);      // the sound header's offset
    EXPECT_EQ(Be32(&s[24]), uint32_t(c.samples.size()));
    EXPECT_EQ(Be32(&s[28]), c.rate << 16) << c.what;
    EXPECT_EQ(s[41], 60);              // base note
    EXPECT_EQ(Bytes(s.begin() + 42, s.end()), c.samples) << c.what;
    DisposeHandle(snd);
  }
  const struct {
    const char* what;
    Bytes wave;
  } refused[] = {
      {"not RIFF", Bytes(44, 0)},
      {"floating point", Wave(3, 1, 8000, 32, Bytes(8, 0))},
      {"three channels", Wave(1, 3, 8000, 8, Bytes(3, 0))},
      {"a rate past 16 bits", Wave(1, 1, 96000, 8, {1})},
      {"too short", Bytes{'R', 'I', 'F', 'F'}},
  };
  for (const auto& c : refused) {
    Handle snd = nullptr;
    EXPECT_EQ(ML_WaveToSnd(c.wave.data(), int32_t(c.wave.size()), &snd), paramErr) << c.what;
  }
}

// The bits of the smallest metafile: its header and the end record.
Bytes EmptyMetafileBits() {
  Bytes b;
  Le16(&b, 1), Le16(&b, 9), Le16(&b, 0x300), Le32(&b, 12), Le16(&b, 0), Le32(&b, 3), Le16(&b, 0);
  Le32(&b, 3), Le16(&b, 0);
  return b;
}

TEST(FlatMetafile, EitherHeaderFormGivesTheMetafilePictureAndTheFlatFormIsWrittenInMemoryOrder) {
  const Bytes bits = EmptyMetafileBits();
  // Current form: 8 (MM_ANISOTROPIC), 2540 x 1270 (1 by half an inch).
  Bytes current = {0, 0, 0, 0, 72, 0, 36, 0, 0, 0, 0x4C, 0x4A};
  Le32(&current, 8), Le32(&current, 2540), Le32(&current, 1270);
  current.insert(current.end(), bits.begin(), bits.end());
  Bytes older = {0, 0, 0, 0, 72, 0, 36, 0, 0, 0, 0, 0};
  Le16(&older, 8), Le16(&older, 2540), Le16(&older, 1270);
  older.insert(older.end(), bits.begin(), bits.end());
  for (const Bytes* flat : {&current, &older}) {
    Handle mp = nullptr;
    ASSERT_EQ(ML_MetaFlatToMeta(flat->data(), int32_t(flat->size()), &mp), noErr);
    ASSERT_EQ(GetHandleSize(mp), kMetaPictBytes);
    int32_t fields[4];
    std::memcpy(fields, *mp, 16);
    EXPECT_EQ(fields[0], 8);
    EXPECT_EQ(fields[1], 2540);
    EXPECT_EQ(fields[2], 1270);
    EXPECT_NE(fields[3], 0);
    // Written back, always in the current form.
    Handle back = nullptr;
    ASSERT_EQ(ML_MetaToMetaFlat(mp, &back), noErr);
    const Bytes b = Of(back);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 24), Bytes(current.begin(), current.begin() + 24));
    EXPECT_EQ(Bytes(b.begin() + 24, b.end()), bits);
    // Its picture is one inch by half an inch at 72 points.
    Handle pict = nullptr;
    ASSERT_EQ(ML_MetaToPict(mp, &pict), noErr);
    EXPECT_EQ(Be16(reinterpret_cast<uint8_t*>(*pict) + 6), 36);
    EXPECT_EQ(Be16(reinterpret_cast<uint8_t*>(*pict) + 8), 72);
    DisposeHandle(pict);
    DisposeHandle(back);
    ML_KillPicMeta(mp);
  }
  Handle none = nullptr;
  EXPECT_EQ(ML_MetaFlatToMeta(current.data(), 17, &none), paramErr);
  EXPECT_EQ(ML_MetaFlatToMeta(current.data(), 24, &none), paramErr);  // no bits
}

TEST(ScrapPictures, AMetafilePictureIsOfferedAsMetafileBitmapAndPicture) {
  const Bytes bits = EmptyMetafileBits();
  Bytes flat = {0, 0, 0, 0, 20, 0, 10, 0, 0, 0, 0x4C, 0x4A};
  Le32(&flat, 8), Le32(&flat, 706), Le32(&flat, 353);
  flat.insert(flat.end(), bits.begin(), bits.end());
  Handle mp = nullptr;
  ASSERT_EQ(ML_MetaFlatToMeta(flat.data(), int32_t(flat.size()), &mp), noErr);
  ASSERT_EQ(ML_ZeroScrap(), 0);
  ASSERT_EQ(ML_PutScrapPicMeta(mp), 0);
  ML_KillPicMeta(mp);
  for (const char* code : {"META", "BIT ", "PICT"})
    EXPECT_TRUE(ML_TestScrap(MakeResType(code[0], code[1], code[2], code[3]))) << code;
  // The metafile comes back as a picture of its own copy; the bitmap as a packed one.
  Handle h = NewHandle(0);
  ASSERT_EQ(ML_GetScrap(h, MakeResType('M', 'E', 'T', 'A')), 16);
  Handle again = nullptr;
  ASSERT_EQ(ML_MetaToMetaFlat(h, &again), noErr);
  EXPECT_EQ(Of(again), flat);
  DisposeHandle(again);
  ML_KillPicMeta(h);
  h = NewHandle(0);
  ASSERT_GT(ML_GetScrap(h, MakeResType('B', 'I', 'T', ' ')), 40);
  Handle pict = nullptr;
  EXPECT_EQ(ML_BitmapToPict(*h, int32_t(GetHandleSize(h)), &pict), noErr);
  EXPECT_EQ(Be16(reinterpret_cast<uint8_t*>(*pict) + 6), 10);
  EXPECT_EQ(Be16(reinterpret_cast<uint8_t*>(*pict) + 8), 20);
  DisposeHandle(pict);
  DisposeHandle(h);
  ML_ZeroScrap();
}

// Text between two records through the scrap.
class ScrapText : public ::testing::Test {
 protected:
  void SetUp() override {
    ML_QTEInit(1, 128);
    a_ = Make("Hello world");
    b_ = Make("[]");
    ML_ZeroScrap();
  }
  void TearDown() override {
    QTEDispose(a_);
    QTEDispose(b_);
    ML_ZeroScrap();
  }
  QTEHandle Make(const char* text) {
    QTEHandle te = QTENew(nullptr);
    QTESetup s = qte_test::Loaded(text, Rect{0, 0, 400, 100});
    EXPECT_EQ(QTESetRecord(te, &s), noErr);
    return te;
  }
  QTEHandle a_ = nullptr, b_ = nullptr;
};

TEST_F(ScrapText, CopyThenPasteReplacesTheSelectionElsewhere) {
  QTESetSelect(a_, 6, 11);
  ASSERT_EQ(QTECopy(a_), noErr);
  EXPECT_EQ(qte_test::TextOf(a_), "Hello world");
  QTESetSelect(b_, 1, 1);
  ASSERT_EQ(QTEStylPaste(b_, nullptr, 1), noErr);
  EXPECT_EQ(qte_test::TextOf(b_), "[world]");
  int32_t s = 0, e = 0;
  QTEGetSelect(b_, &s, &e);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 6);
}

TEST_F(ScrapText, CutRemovesTheSelectionAndAStyledPasteKeepsItsRuns) {
  QTETextStyle bold = qte_test::Style(12, 1);
  QTESetSelect(a_, 0, 5);
  QTESetStyle(a_, kQTEDoFace, &bold, 0);
  ASSERT_EQ(QTECut(a_), noErr);
  EXPECT_EQ(qte_test::TextOf(a_), " world");
  QTESetSelect(b_, 0, 2);
  ASSERT_EQ(QTEStylPaste(b_, nullptr, 1), noErr);
  EXPECT_EQ(qte_test::TextOf(b_), "Hello");
  QTETextStyle got{};
  int16_t height = 0, ascent = 0;
  QTEGetStyle(b_, 1, &got, &height, &ascent);
  EXPECT_EQ(got.face, 1);
  // Unstyled, the text takes the style given.
  QTESetSelect(b_, 0, 5);
  QTETextStyle big = qte_test::Style(24);
  ASSERT_EQ(QTEStylPaste(b_, &big, 0), noErr);
  QTEGetStyle(b_, 1, &got, &height, &ascent);
  EXPECT_EQ(got.face, 0);
  EXPECT_EQ(got.size, 24);
}

TEST_F(ScrapText, APasteTooLongChangesNothing) {
  std::string big(kQTEMaxTextLength - 3, 'x');
  QTEHandle full = Make("");
  QTESetup s = qte_test::Loaded(big, Rect{0, 0, 400, 100});
  ASSERT_EQ(QTESetRecord(full, &s), noErr);
  ASSERT_EQ(ML_PutScrapTEXT("abcdef", 6), 0);
  QTESetSelect(full, 0, 2);  // 6 replace 2: 4 more than room for 3
  EXPECT_EQ(QTEStylPaste(full, nullptr, 1), kQTEErrTooLong);
  EXPECT_EQ(QTEGetTextLen(full), kQTEMaxTextLength - 3);
  QTEDispose(full);
}

}  // namespace
