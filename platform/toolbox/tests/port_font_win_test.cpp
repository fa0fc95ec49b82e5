// Text measured for a printer's port: a printing port measures a font on its own device in its
// units (points under the print job's mapping of 300 pixels per 72 units, pixels without it),
// so a 9-point line is about 10 points high there, while at the screen's 96 dpi it is about 14
// pixels; a screen port's measures stay exactly the screen's.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "tb_fonts.h"
#include "tb_ports.h"
#include "tb_qte.h"

namespace {

constexpr int16_t kArial = 3;

struct MemoryPage {
  HDC dc = CreateCompatibleDC(nullptr);
  ~MemoryPage() { DeleteDC(dc); }
};

// 72 units to 300 pixels, as the print job's point mapping on a 300-dpi page.
void PointMapping(HDC dc) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 72, 72, nullptr);
  SetViewportExtEx(dc, 300, 300, nullptr);
}

struct Measured {
  int16_t ascent = 0, descent = 0, leading = 0, widths[256] = {};
  int Height() const { return ascent + descent + leading; }
};

Measured OnPort(GrafPtr port, int16_t size) {
  Measured m;
  ML_GetPortFontMeasures(port, kArial, size, 0, &m.ascent, &m.descent, &m.leading, m.widths);
  return m;
}

Measured AtScreen(int16_t size) {
  Measured m;
  ML_GetFontMeasures(kArial, size, 0, &m.ascent, &m.descent, &m.leading, m.widths);
  return m;
}

int Sum(const Measured& m, const char* text) {
  int w = 0;
  for (const char* p = text; *p; ++p) w += m.widths[uint8_t(*p)];
  return w;
}

struct DeviceCase {
  const char* what;
  bool mapped;
  int16_t size;          // the port's size: points mapped, 300-dpi pixels without the mapping
  int lowest, highest;   // the line's height in the port's units (Arial's is 1.15 times its size)
};

TEST(PortFontMeasures, APrinterPortMeasuresOnItsDevice) {
  const DeviceCase cases[] = {
      {"9 points mapped", true, 9, 9, 12},
      {"12 points mapped", true, 12, 12, 15},
      {"9 points as 37 pixels", false, 37, 38, 46},
  };
  const int screen9 = AtScreen(9).Height();
  EXPECT_GE(screen9, 13) << "the screen's 9 points are 12 pixels of 96 dpi";
  for (const DeviceCase& c : cases) {
    MemoryPage page;
    if (c.mapped) PointMapping(page.dc);
    GrafPort port{};
    Rect bounds = {0, 0, 612, 792};
    ASSERT_TRUE(ML_OpenPort(&port, page.dc, kPrintingPortKind, &bounds)) << c.what;
    Measured m = OnPort(&port, c.size);
    EXPECT_GE(m.Height(), c.lowest) << c.what;
    EXPECT_LE(m.Height(), c.highest) << c.what;
    EXPECT_LT(m.Height(), AtScreen(c.size).Height()) << c.what << ": not the screen's";
    // The widths add up to what the port draws (each rounded to a unit).
    ML_TextFont(&port, kArial);
    ML_TextSize(&port, c.size);
    const char* text = "Printed lines of a report";
    const int drawn = HTBStringWidth(&port, reinterpret_cast<const unsigned char*>(text),
                                     int16_t(std::strlen(text)));
    EXPECT_NEAR(Sum(m, text), drawn, 1 + int(std::strlen(text)) / 2) << c.what;
    ML_ClosePort(&port);
  }
}

TEST(PortFontMeasures, AScreenPortOrNoneMeasuresAtTheScreen) {
  MemoryPage page;
  GrafPort port{};
  Rect bounds = {0, 0, 400, 300};
  ASSERT_TRUE(ML_OpenPort(&port, page.dc, kScreenPortKind, &bounds));
  for (int16_t size : {9, 12, 24}) {
    const Measured screen = AtScreen(size);
    for (GrafPtr p : {static_cast<GrafPtr>(&port), static_cast<GrafPtr>(nullptr)}) {
      const Measured m = OnPort(p, size);
      EXPECT_EQ(m.ascent, screen.ascent) << size;
      EXPECT_EQ(m.descent, screen.descent) << size;
      EXPECT_EQ(m.leading, screen.leading) << size;
      EXPECT_TRUE(std::equal(m.widths, m.widths + 256, screen.widths)) << size;
    }
  }
  ML_ClosePort(&port);
}

// The styled-text engine lays a record out for its port: lines as high as the printer's
// measures on a printing port, the screen's again once the record is moved back to none.
TEST(PortFontMeasures, TheEngineLaysOutForItsPort) {
  ML_QTEInit(1, 128);
  MemoryPage page;
  PointMapping(page.dc);
  GrafPort port{};
  Rect bounds = {0, 0, 612, 792};
  ASSERT_TRUE(ML_OpenPort(&port, page.dc, kPrintingPortKind, &bounds));
  QTEHandle te = QTENew(nullptr);
  ASSERT_NE(te, nullptr);
  const unsigned char text[] = "one\rtwo\rthree";
  QTESetup s{};
  s.rect = {0, 0, 500, 400};
  s.heightLimit = 8000;
  s.text = text;
  s.length = int32_t(sizeof text - 1);
  s.style = QTETextStyle{kArial, 0, 0, 9, {0, 0, 0}};
  s.lineSpacing = 0x10000;
  ASSERT_EQ(QTESetRecord(te, &s), noErr);
  QTESetPort(te, &port);
  QTECalText(te);
  EXPECT_EQ(QTEGetHeight(te, kQTESizeLimit), 3 * OnPort(&port, 9).Height());
  QTESetPort(te, nullptr);
  QTECalText(te);
  EXPECT_EQ(QTEGetHeight(te, kQTESizeLimit), 3 * AtScreen(9).Height());
  QTEDispose(te);
  ML_ClosePort(&port);
}

struct TypeSearch {
  DWORD wanted;
  std::string name;
};

int CALLBACK TakeFaceOfType(const LOGFONTA* f, const TEXTMETRICA*, DWORD type, LPARAM data) {
  auto* s = reinterpret_cast<TypeSearch*>(data);
  bool plain = f->lfFaceName[0] && f->lfFaceName[0] != '@';
  for (const char* c = f->lfFaceName; *c; ++c) plain = plain && uint8_t(*c) < 128;
  if (!plain || (type & (TRUETYPE_FONTTYPE | RASTER_FONTTYPE | DEVICE_FONTTYPE)) != s->wanted)
    return 1;
  s->name = f->lfFaceName;
  return 0;
}

// A face the screen offers as outline font is type 1, one it offers as bitmap font type 2
// (each found by the test's own walk over the screen's faces).
TEST(FontTypes, TheScreensOutlineAndBitmapFaces) {
  int found = 0;
  for (auto [wanted, type] : {std::pair<DWORD, int16_t>{TRUETYPE_FONTTYPE, 1}, {RASTER_FONTTYPE, 2}}) {
    TypeSearch search{wanted, ""};
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &lf, TakeFaceOfType, reinterpret_cast<LPARAM>(&search), 0);
    ReleaseDC(nullptr, dc);
    if (search.name.empty()) continue;
    ++found;
    unsigned char name[256];
    name[0] = uint8_t(search.name.size());
    std::memcpy(name + 1, search.name.data(), name[0]);
    int16_t number = 0;
    GetFNum(name, &number);
    ASSERT_NE(number, 0) << search.name;
    EXPECT_EQ(GetFontType(number), type) << search.name;
  }
  EXPECT_GT(found, 0);
}

}  // namespace
