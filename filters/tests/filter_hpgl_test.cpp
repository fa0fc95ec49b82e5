// The HPGL reader's interpreter on hand-written plot files: lines through the scaling,
// pens, labels, bounds, and the results for broken files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hpgl_decode.h"

namespace filters {
namespace {

// The length comes from size(), not from a terminator, so control characters in the text reach the
// decoder like any other byte.
FilterResult Plot(const std::string& text, HpglPicture& p, const HpglPreferences& prefs = {}) {
  return DecodeHpgl(reinterpret_cast<const uint8_t*>(text.data()), text.size(), prefs,
                    FilterProgress{}, p);
}

TEST(HpglReader, PlottedLinesWithNegatedY) {
  HpglPicture p;
  // PA sets the start with the pen still up, so the PD that follows yields one line. Plot y grows
  // upwards and device y downwards, hence (20,20) becomes (20,-20), and the plot's highest point
  // gives the box's top: -20 - 25 = -45.
  ASSERT_EQ(Plot("IN;PA10,10;PD20,20;", p), kFilterOk);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0].kind, HpglRecord::kLine);
  EXPECT_EQ(p.records[0].points, (std::vector<HpglDevicePoint>{{10, -10}, {20, -20}}));
  // The box is 25 units larger on every side than the drawing.
  EXPECT_EQ(p.left, 10 - 25);
  EXPECT_EQ(p.right, 20 + 25);
  EXPECT_EQ(p.top, -20 - 25);
  EXPECT_EQ(p.bottom, -10 + 25);
  EXPECT_EQ(p.unitsPerInch, 936);
}

TEST(HpglReader, RelativePlottingAndPenUp) {
  HpglPicture p;
  // PD with two pairs gives two records, not one polyline. The offsets add up from (100,100) to
  // (150,100) and (150,150). PU10,10 then moves to (160,160) without drawing, and PD-5,0 ends at
  // (155,160). The last command needs no semicolon.
  ASSERT_EQ(Plot("PU100,100;PR;PD50,0,0,50;PU10,10;PD-5,0", p), kFilterOk);
  ASSERT_EQ(p.records.size(), 3u);
  EXPECT_EQ(p.records[0].points, (std::vector<HpglDevicePoint>{{100, -100}, {150, -100}}));
  EXPECT_EQ(p.records[1].points, (std::vector<HpglDevicePoint>{{150, -100}, {150, -150}}));
  EXPECT_EQ(p.records[2].points, (std::vector<HpglDevicePoint>{{160, -160}, {155, -160}}));
}

TEST(HpglReader, PensTakeTheBlocksColoursModuloSix) {
  HpglPreferences prefs;
  HpglPicture p;
  // Pens count from 1 and the colours from 0, so SP8 picks (8 - 1) % 6 = 1 and SP3 picks 2.
  ASSERT_EQ(Plot("SP8;PD10,10;SP0;PD20,20;SP3;PD5,5", p, prefs), kFilterOk);
  ASSERT_EQ(p.records.size(), 3u);
  EXPECT_EQ(p.records[0].colour, prefs.colours[1]);  // SP8 is pen 2
  EXPECT_EQ(p.records[1].colour, prefs.colours[1]);  // SP0 changes nothing
  EXPECT_EQ(p.records[2].colour, prefs.colours[2]);
  EXPECT_EQ(prefs.colours[1], 0x0000FFu);  // red
}

TEST(HpglReader, LabelsMoveOnControlCharactersAndEndAtTheTerminator) {
  HpglPicture p;
  // The line feed splits the label into two records. SI's second value, 0.2, comes out as a
  // character height of 20, which is also the step to the next line.
  ASSERT_EQ(Plot("PA100,1000;SI0.1,0.2;LBAB\nCD\003PD0,0", p), kFilterOk);
  ASSERT_EQ(p.records.size(), 3u);
  EXPECT_EQ(p.records[0].text, "AB");
  EXPECT_EQ(p.records[1].text, "CD");
  EXPECT_EQ(p.records[0].points[0].y + 20, p.records[1].points[0].y);  // the next line down
  EXPECT_EQ(p.records[0].charHeight, 20);
  EXPECT_EQ(p.records[2].kind, HpglRecord::kLine);  // reading went on after the terminator
  // DT changes the terminator.
  ASSERT_EQ(Plot("DT*;LBX;Y*", p), kFilterOk);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0].text, "X;Y");
}

TEST(HpglReader, WedgesDrawNothingButWidenTheBounds) {
  HpglPicture p;
  // The bounds take the whole circle around (500,500), not the quarter that the wedge covers: x
  // runs from 400 although a sweep of 0 to 90 degrees stays at 500 or above. The smaller WG lies
  // inside and changes nothing.
  ASSERT_EQ(Plot("PA500,500;EW100,0,90;WG50,0,90", p), kFilterOk);
  EXPECT_TRUE(p.records.empty());
  EXPECT_EQ(p.left, 400 - 25);
  EXPECT_EQ(p.right, 600 + 25);
  EXPECT_EQ(p.top, -600 - 25);
  EXPECT_EQ(p.bottom, -400 + 25);
}

TEST(HpglReader, ShapesAndFills) {
  HpglPicture p;
  // CI, EA and RR leave the pen at (100,100). The arc depends on that: its centre (100,200) is 100
  // away, which gives the radius, and 90 degrees counterclockwise lead from below the centre to
  // its right, (200,200).
  ASSERT_EQ(Plot("PA100,100;CI50;EA200,300;FT3,5,90;RR10,10;AA100,200,90", p), kFilterOk);
  ASSERT_EQ(p.records.size(), 4u);
  EXPECT_EQ(p.records[0].kind, HpglRecord::kCircle);
  EXPECT_EQ(p.records[0].radius, 50);
  EXPECT_EQ(p.records[1].kind, HpglRecord::kFrame);
  EXPECT_EQ(p.records[1].points[1], (HpglDevicePoint{200, -300}));
  EXPECT_EQ(p.records[2].kind, HpglRecord::kFilledRect);
  EXPECT_EQ(p.records[2].fillType, 1);
  EXPECT_EQ(p.records[2].hatch, 2);  // (90 / 45) modulo 4: vertical
  EXPECT_EQ(p.records[3].kind, HpglRecord::kArc);
  EXPECT_EQ(p.records[3].radius, 100);
  EXPECT_EQ(p.records[3].points[2], (HpglDevicePoint{200, -200}));  // a quarter turn from (100, 100)
}

TEST(HpglReader, ScalingPointsAndUserUnits) {
  HpglPicture p;
  // User units 0..100 map onto the scaling points 1000..2000.
  ASSERT_EQ(Plot("IP1000,1000,2000,2000;SC0,100,0,100;PA0,0;PD100,100;", p), kFilterOk);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0].points, (std::vector<HpglDevicePoint>{{1000, -1000}, {2000, -2000}}));
  ASSERT_EQ(Plot("SC0,100,0,100;SC;PA0,0;PD100,100;", p), kFilterOk);  // off again
  EXPECT_EQ(p.records[0].points[1], (HpglDevicePoint{100, -100}));
}

TEST(HpglReader, DeviceControlAndIgnoredCommandsAreSkipped) {
  HpglPicture p;
  // A device control sequence runs up to its colon, parameters included, and the next command
  // starts right behind it. The single record is PD's line.
  ASSERT_EQ(Plot("\033.I81;;17:\033.N;19:IN;CA5;OA;VS10;PD10,10", p), kFilterOk);
  EXPECT_EQ(p.records.size(), 1u);
}

TEST(HpglReader, AnUnknownMnemonicGives5309AndNoPicture) {
  HpglPicture p;
  // The line drawn before ZZ is dropped too, so a caller gets no partial picture along with an
  // error.
  EXPECT_EQ(Plot("IN;PD10,10;ZZ;PD20,20", p), kFilterReadError);
  EXPECT_TRUE(p.records.empty());
}

TEST(HpglReader, PreferenceBlockLayout) {
  HpglPreferences d = DefaultHpglPreferences(2);
  EXPECT_EQ(d.paper, 2);
  // A paper number out of range falls back to 0 and is not kept.
  EXPECT_EQ(DefaultHpglPreferences(9).paper, 0);
  uint8_t block[kHpglPrefsSize] = {};
  d.cancelled = 1;
  WriteHpglPreferences(d, block);
  EXPECT_EQ(GetLE32(block), 936u);
  EXPECT_EQ(GetLE32(block + 4), 2u);
  EXPECT_EQ(GetLE32(block + 8 + 4), 0x0000FFu);
  // Six colours of four bytes start at 8, so the next field lies at 8 + 24 = 32.
  EXPECT_EQ(GetLE32(block + 32), 12u);
  EXPECT_EQ(GetLE32(block + kHpglCancelledAt), 1u);
  HpglPreferences back;
  ReadHpglPreferences(block, back);
  EXPECT_EQ(back.colours[5], d.colours[5]);
  EXPECT_EQ(back.cancelled, 1u);
}

TEST(HpglReader, ProgressAndCancel) {
  std::string text = "PD10,10;PD20,20;PD30,30;";
  int calls = 0;
  // The lambda captures nothing, so the counter travels through the context pointer. The first
  // call returns 1 < 2, go on; the second returns 2 < 2, stop. A count of exactly 2 shows that the
  // decoder does not ask again after a refusal.
  auto report = [](void* c, int) { return ++*static_cast<int*>(c) < 2; };
  HpglPicture p;
  EXPECT_EQ(DecodeHpgl(reinterpret_cast<const uint8_t*>(text.data()), text.size(), HpglPreferences{},
                       FilterProgress{report, &calls}, p),
            kFilterCancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(p.records.empty());
}

}  // namespace
}  // namespace filters
