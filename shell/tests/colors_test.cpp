/*
 * Checks colour arithmetic, the colour table read from the resource library, the palettes offered
 * for different display depths, and the colours that drawing calls put into a port. The conversion
 * tests work on plain values and need no library. The others share one fixture, which loads the
 * library and fills the global tables once for the whole suite. Display depth, drawing flags and
 * the current port are globals too, so whatever a test changes is put back before the next one
 * runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "colors.h"
#include "document_tables.h"
#include "tb_desktop.h"
#include "tb_port_log.h"
#include "tb_resources.h"

extern "C" void* LoadResourceFileForHost(const char* path);
extern "C" void ReleaseResourceFileForHost(void* library);

namespace {

class Colors : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = LoadResourceFileForHost("ZTRSRC.res");
    ASSERT_NE(library, nullptr);
    // The instance must be set before LoadColorTables, which reads its tables from that library.
    // The assertion above returns early, so a failed load never gets this far.
    SetZTToolsResourceInstance(library);
    LoadColorTables(1);
  }
  static void TearDownTestSuite() {
    // The toolbox lets go of the library before it is released, so it is not left holding a stale
    // handle.
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library);
  }
  // Runs after each fixture test, even a failed one, so a reduced depth cannot leak into the next.
  // A count of -1 gives the full 88-colour palette.
  void TearDown() override { SetDisplayColorCountForHost(-1); }
  static inline void* library = nullptr;
};

TEST(ColorConversions, Saturating) {
  struct Case {
    uint16_t value, amount, lighter, darker;
  };
  // Sums and differences stop at the ends of the 16-bit range instead of wrapping: 0xF000 + 0x4000
  // would be 0x13000 and gives 0xFFFF, while 0x2000 - 0x4000 gives 0.
  const Case cases[] = {
      {0xF000, 0x4000, 0xFFFF, 0xB000}, {0x0000, 0x4000, 0x4000, 0x0000},
      {0x2000, 0x4000, 0x6000, 0x0000}, {0xFFFF, 0x0001, 0xFFFF, 0xFFFE},
      {0x8000, 0x8000, 0xFFFF, 0x0000}, {0x1234, 0x0000, 0x1234, 0x1234},
  };
  for (const Case& c : cases) {
    RGBColor up{c.value, c.value, c.value}, down = up;
    LightenRGBColor(&up, c.amount);
    DarkenRGBColor(&down, c.amount);
    EXPECT_EQ(up.red, c.lighter) << std::hex << c.value;
    EXPECT_EQ(up.blue, c.lighter);
    EXPECT_EQ(down.green, c.darker) << std::hex << c.value;
  }
}

TEST(ColorConversions, BytesAndComponents) {
  // Only the high byte of each component survives, without rounding: 0x12FF becomes 0x12. Red
  // lands in the lowest byte and blue in the highest.
  EXPECT_EQ(RGBColorToColorRef({0x12FF, 0x3400, 0x56AB}), 0x563412u);
  RGBColor c;
  // Going back, each byte fills both halves of its component, so 0x01 becomes 0x0101 and 0xFF
  // reaches the full 0xFFFF.
  ColorRefToRGBColor(0x80FF01, &c);
  EXPECT_EQ(c.red, 0x0101);
  EXPECT_EQ(c.green, 0xFFFF);
  EXPECT_EQ(c.blue, 0x8080);
  // The round trip is exact only because both bytes of each component are equal here; 0x12FF would
  // come back as 0x1212.
  ColorRefToRGBColor(RGBColorToColorRef({0xFFFF, 0, 0x8080}), &c);
  EXPECT_EQ(c.red, 0xFFFF);
  EXPECT_EQ(c.blue, 0x8080);
}

TEST(ColorConversions, NearestBlackOrWhiteThreshold) {
  // R/4 + R/16 + G/2 + B/8 against 30463, with integer divisions.
  struct Case {
    RGBColor c;
    int32_t want;
  };
  const Case cases[] = {
      {{0, 60926, 0}, 33},      // sum 30463: not above
      {{0, 60928, 0}, 30},      // 30464
      {{0, 0, 65535}, 33},      // 8191
      {{65535, 65535, 65535}, 30},
      {{0, 0, 0}, 33},
      {{65535, 0, 65535}, 33},  // 16383 + 4095 + 8191 = 28669
      {{65535, 19970, 0}, 33},  // 16383 + 4095 + 9985 = 30463
      {{65535, 19972, 0}, 30},  // 30464
  };
  for (const Case& c : cases) {
    // Each term is truncated before the addition, as in the function under test. The literal
    // expectation is checked as well, so a mistake in this formula cannot hide one in the
    // function.
    const int32_t sum = c.c.red / 4 + c.c.red / 16 + c.c.green / 2 + c.c.blue / 8;
    EXPECT_EQ(NearestBlackOrWhite(c.c), sum > 30463 ? 30 : 33);
    EXPECT_EQ(NearestBlackOrWhite(c.c), c.want) << c.c.red << " " << c.c.green << " " << c.c.blue;
  }
  // The 8-bit form: 119 or more is white.
  struct RefCase {
    ColorRef ref;
    int32_t want;
  };
  // These values hold blue, green, red from the high byte down. The limit agrees with the 16-bit
  // form, since 119 * 256 is 30464, the first sum above 30463.
  const RefCase refs[] = {
      {0x00EE00, 30},  // 238 / 2 = 119
      {0x00ED00, 33},  // 118
      {0xFFFFFF, 30}, {0x000000, 33}, {0xFF0000, 33},  // blue 255 / 8 = 31
      {0x0000FF, 33},                                  // 63 + 15 = 78
      {0x0080FF, 30},                                  // 78 + 64 = 142
  };
  for (const RefCase& r : refs) EXPECT_EQ(NearestBlackOrWhiteRef(r.ref), r.want) << std::hex << r.ref;
}

TEST_F(Colors, TableFromTheLibrary) {
  ASSERT_EQ(ColorTable.count, 88);
  EXPECT_EQ(ColorIndexToColorRef(0), 0xFFFFFFu);
  EXPECT_EQ(ColorIndexToColorRef(1), 0x000000u);
  EXPECT_EQ(ColorIndexToColorRef(2), 0x000044u);  // 440000 as red, green, blue
  // Valid indexes run from 0 to 87, so 88 and -1 check both sides of the range; each falls back to
  // dark gray.
  EXPECT_EQ(ColorIndexToColorRef(88), kDarkGrayRef);
  EXPECT_EQ(ColorIndexToColorRef(-1), kDarkGrayRef);
  // Searched from the last entry down; absent colours are black.
  EXPECT_EQ(ColorRefToColorIndex(0x0000FF), 35);
  EXPECT_EQ(ColorRefToColorIndex(0x123456), 1);
  EXPECT_EQ(DarkGrayRef, 0x333333u);
  EXPECT_EQ(GrayRef, 0x888888u);
  EXPECT_EQ(LightGrayRef, 0xC0C0C0u);
  const ColorRef basic[8] = {0x000000, 0x00FFFF, 0xFF00FF, 0x0000FF,
                             0xFFFF00, 0x008000, 0xFF0000, 0xFFFFFF};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(BasicColors[i], basic[i]) << i;
}

TEST_F(Colors, PalettesByDisplay) {
  struct Case {
    int32_t colors;
    int16_t shown;
  };
  // The palette steps down at 88 and at 16: 87 colours still show 16 entries, and 15 show 8.
  const Case cases[] = {{-1, 88}, {256, 88}, {88, 88}, {87, 16}, {16, 16}, {15, 8}, {8, 8}, {2, 8}};
  for (const Case& c : cases) {
    SetDisplayColorCountForHost(c.colors);
    EXPECT_EQ(PaletteMenuColorCount(), c.shown) << c.colors;
  }
  // Full display: an unknown colour is black at position 2.
  SetDisplayColorCountForHost(-1);
  // Positions count from 1, so on a full display a position is the table index plus one: white 0
  // gives 1, black 1 gives 2, and red 35 gives 36.
  EXPECT_EQ(PaletteItemForColor(0x123456), 2);
  EXPECT_EQ(PaletteItemForColor(0xFFFFFF), 1);
  EXPECT_EQ(PaletteItemColor(36), 0x0000FFu);  // red
  // Starting at -1 shows that the call really stores 0 when the full palette needs no index table.
  int16_t count = -1;
  EXPECT_EQ(LoadPaletteIndexTable(&count), nullptr);
  EXPECT_EQ(count, 0);

  // 16 colours: PLTX16's order.
  SetDisplayColorCountForHost(16);
  const ColorRef sixteen[16] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000, 0xFF00FF, 0x800080,
                                0x0000FF, 0x000080, 0xFFFF00, 0x808000, 0xFF0000, 0x800000,
                                0x00FFFF, 0x008080, 0x00FF00, 0x008000};
  for (int16_t p = 1; p <= 16; ++p) EXPECT_EQ(PaletteItemColor(p), sixteen[p - 1]) << p;
  EXPECT_EQ(PaletteItemForColor(0x800000), 12);  // dark blue
  EXPECT_EQ(PaletteItemForColor(0x123456), 4);   // black
  // A colour of the table that the reduced palette lacks keeps its own index.
  EXPECT_EQ(PaletteItemForColor(0x000044), 3);

  SetDisplayColorCountForHost(8);
  // The eight-colour palette agrees here with the order of BasicColors: yellow, index 1, is at
  // position 2, and white, index 7, is at position 8.
  EXPECT_EQ(PaletteItemColor(2), 0x00FFFFu);  // yellow
  EXPECT_EQ(PaletteItemForColor(0xFFFFFF), 8);
}

TEST_F(Colors, DrawingColoursInColourAndBlackAndWhite) {
  GrafPort port{};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, 0, nullptr));
  GrafPtr saved = CurrentPort;
  // The colour calls write to the current port, so the local one is installed for the test to read
  // back its fields.
  CurrentPort = &port;
  struct Case {
    Boolean colour;
    Boolean eight;
    ColorRef ref;
    Boolean result;
    RGBColor fore;
  };
  // The result is 0 exactly where the foreground comes out white. In eight-colour mode each
  // component is either on or off: 0x80 counts as on and 0x40 as off, so 0x808080 turns white and
  // 0x404040 black.
  const Case cases[] = {
      {1, 0, 0x000000, 1, {0, 0, 0}},
      {1, 0, 0xFFFFFF, 0, {0xFFFF, 0xFFFF, 0xFFFF}},
      {1, 0, 0x0000FF, 1, {0xFFFF, 0, 0}},
      {0, 0, 0x0000FF, 1, {0, 0, 0}},            // red is dark: black
      {0, 0, 0x00FFFF, 0, {0xFFFF, 0xFFFF, 0xFFFF}},  // yellow is light: white
      {0, 1, 0x0000FF, 1, {0xFFFF, 0, 0}},       // red 4 -> 205
      {0, 1, 0xFF8000, 1, {0, 0xFFFF, 0xFFFF}},  // green and blue -> cyan 273
      {0, 1, 0x808080, 0, {0xFFFF, 0xFFFF, 0xFFFF}},  // 7 -> white
      {0, 1, 0x404040, 1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    ColorDisplayFlag = c.colour;
    EightColorMode = c.eight;
    EXPECT_EQ(SetDrawingColor(c.ref, 3), c.result) << std::hex << c.ref;
    EXPECT_EQ(port.foreColor.red, c.fore.red) << std::hex << c.ref;
    EXPECT_EQ(port.foreColor.green, c.fore.green) << std::hex << c.ref;
    EXPECT_EQ(port.foreColor.blue, c.fore.blue) << std::hex << c.ref;
  }
  ColorDisplayFlag = 1;
  EightColorMode = 0;
  SetBackColorRef(0x000000);
  EXPECT_EQ(port.backColor.red, 0);
  SetForeColorRef(0x336699);
  EXPECT_EQ(port.foreColor.red, 0x9999);
  EXPECT_EQ(port.foreColor.blue, 0x3333);
  // With colour off, 0x336699 sums to 38 + 9 + 51 + 6 = 104, below 119, so it is drawn black. Red
  // was 0x9999 just before, so the zero proves that the port was updated.
  ColorDisplayFlag = 0;
  SetForeColorRef(0x336699);  // dark: black
  EXPECT_EQ(port.foreColor.red, 0);
  ColorDisplayFlag = 1;
  // The saved port goes back before the local one is closed and leaves scope, otherwise
  // CurrentPort would point at a dead object.
  CurrentPort = saved;
  ML_ClosePort(&port);
}

}  // namespace
