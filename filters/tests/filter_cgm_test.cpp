// The CGM reader on metafiles written element by element: delimiters and pictures, the
// descriptors, colours and the colour table, primitives and attributes, broken files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cgm_decode.h"

namespace filters {
namespace {

// A binary metafile, one element at a time (short form up to 30 bytes, else long form).
class Cgm {
 public:
  // The header word holds the class in its top 4 bits, the element id in the next 7 and the length
  // in the low 5. E(0, 3, {0}) gives 0x0061 followed by 00 00: the second zero is padding to an
  // even size and is not counted in the length. A length field of 31 says that the real length
  // follows in a word of its own.
  Cgm& E(int cls, int id, const std::vector<uint8_t>& params = {}) {
    uint16_t word = static_cast<uint16_t>((cls << 12) | (id << 5));
    if (params.size() < 31) {
      Word(word | static_cast<uint16_t>(params.size()));
    } else {
      Word(word | 31);
      Word(static_cast<uint16_t>(params.size()));
    }
    bytes.insert(bytes.end(), params.begin(), params.end());
    if (params.size() % 2) bytes.push_back(0);
    return *this;
  }
  Cgm& Begin() { return E(0, 1, {0}); }
  // Begin Picture with an empty name, the VDC extent, then Begin Picture Body. The picture is left
  // open for primitives, so a well-formed file still needs EndPicture and End. A test that wants
  // other picture descriptors has to write these elements itself, since they belong before the
  // body.
  Cgm& Picture(int x0 = 0, int y0 = 0, int x1 = 1000, int y1 = 500) {
    E(0, 3, {0});
    E(2, 6, I16s({x0, y0, x1, y1}));
    return E(0, 4);
  }
  Cgm& EndPicture() { return E(0, 5); }
  Cgm& End() { return E(0, 2); }
  Cgm& Line(std::vector<int> xy) { return E(4, 1, I16s(xy)); }
  // Binary CGM stores the high byte first.
  void Word(uint16_t w) {
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    bytes.push_back(static_cast<uint8_t>(w));
  }
  // Writes the low 16 bits of each value: -1 becomes FF FF, and 0x8000 goes through as a bit
  // pattern, which the fixed-point test uses for a fraction of one half.
  static std::vector<uint8_t> I16s(std::vector<int> v) {
    std::vector<uint8_t> out;
    for (int x : v) {
      out.push_back(static_cast<uint8_t>(x >> 8));
      out.push_back(static_cast<uint8_t>(x));
    }
    return out;
  }
  // A length byte and then the characters. This holds for up to 254 characters, because a length
  // byte of 255 introduces the long string form.
  static std::vector<uint8_t> Str(const std::string& s) {
    std::vector<uint8_t> out{static_cast<uint8_t>(s.size())};
    out.insert(out.end(), s.begin(), s.end());
    return out;
  }
  std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Same layout as a Windows COLORREF, with red in the low byte and the top byte zero.
constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
// What the reader paints behind a picture whose file sets no background colour.
constexpr uint32_t kGrey = Rgb(192, 192, 192);

FilterResult Decode(const Cgm& c, CgmPicture& p, const CgmPreferences& prefs = {}) {
  return DecodeCgm(c.bytes.data(), c.bytes.size(), prefs, FilterProgress{}, p);
}

// The flags sit four bytes apart, so bytes 4 and 12 belong to the second and fourth of them. The
// second half shows that a good metafile is still turned down when the preferences carry accepted
// as 0.
TEST(CgmReader, PreferenceBlockRoundTrips) {
  CgmPreferences in{0, 1, 0, 1, 1}, out;
  uint8_t block[kCgmPrefsSize] = {};
  WriteCgmPreferences(in, block);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[4], 1);
  EXPECT_EQ(block[12], 1);
  ReadCgmPreferences(block, out);
  EXPECT_EQ(out.accepted, 0u);
  EXPECT_EQ(out.maintainDottedLines, 1u);
  EXPECT_EQ(out.defaultColorTable, 1u);
  CgmPicture p;
  Cgm c;
  c.Begin().Picture().Line({0, 0, 1, 1}).EndPicture().End();
  EXPECT_EQ(Decode(c, p, in), kFilterPrefsCancelled);
}

// The word 0x0020 is class 0, element 1 with no parameters. 0x0040 is element 2, End Metafile, and
// must not be taken for a start. The clear-text and character encodings of the same standard are
// refused as read errors, as is empty input.
TEST(CgmReader, OnlyTheBinaryBeginMetafileWordStartsAFile) {
  CgmPicture p;
  const std::string clear = "BEGMF 'x';";
  EXPECT_EQ(DecodeCgm(reinterpret_cast<const uint8_t*>(clear.data()), clear.size(), {},
                      FilterProgress{}, p), kFilterReadError);
  const uint8_t character[] = {0x30, 0x20};
  EXPECT_EQ(DecodeCgm(character, 2, {}, FilterProgress{}, p), kFilterReadError);
  const uint8_t begin[] = {0x00, 0x20};
  EXPECT_TRUE(IsBinaryCgm(begin, 2));
  const uint8_t other[] = {0x00, 0x40};
  EXPECT_FALSE(IsBinaryCgm(other, 2));
  EXPECT_EQ(DecodeCgm(nullptr, 0, {}, FilterProgress{}, p), kFilterReadError);
}

// Six inches at 1440 units are 8640, so the 1000 wide extent is scaled by 8.64 and its height of
// 500 becomes 4320. The extent's y grows upward and the output's downward, which is why (0, 0)
// lands at (0, 4320).
TEST(CgmReader, PolylineScaledUprightIntoSixInches) {
  Cgm c;
  c.Begin().Picture(0, 0, 1000, 500).Line({0, 0, 1000, 500, 1000, 500, 500, 0}).EndPicture().End();
  CgmPicture p;
  ASSERT_EQ(Decode(c, p), kFilterOk);
  EXPECT_EQ(p.width, 8640);
  EXPECT_EQ(p.height, 4320);
  EXPECT_EQ(p.unitsPerInch, 1440);
  ASSERT_EQ(p.records.size(), 2u);
  // The grey background first, then the line with the repeated point dropped.
  EXPECT_EQ(p.records[0].kind, CgmRecord::kRectangle);
  EXPECT_EQ(p.records[0].brushColour, kGrey);
  EXPECT_EQ(p.records[0].penStyle, -1);
  EXPECT_EQ(p.records[0].points, (std::vector<CgmPoint>{{0, 0}, {8640, 4320}}));
  const CgmRecord& l = p.records[1];
  EXPECT_EQ(l.kind, CgmRecord::kPolyline);
  EXPECT_EQ(l.points, (std::vector<CgmPoint>{{0, 4320}, {8640, 0}, {4320, 4320}}));
  EXPECT_EQ(l.penColour, Rgb(0, 0, 0));  // entry 1
  EXPECT_EQ(l.penStyle, 6);              // inside frame
  EXPECT_TRUE(!l.opaque);
  EXPECT_EQ(l.backColour, kGrey);
}

TEST(CgmReader, ExtentCornersMirrorTheAxes) {
  // The extent's first corner is the lower left one, whatever its numbers. With 86.4 output units
  // to one file unit, (0, 0) moves to a different corner in each case, while the middle point (50,
  // 50) stays at 4320, 4320 under every mirroring.
  struct Case {
    int x0, y0, x1, y1;
    CgmPoint first;
  } cases[] = {
      {0, 0, 100, 100, {0, 8640}},    // upward y: mirrored
      {0, 100, 100, 0, {0, 0}},       // downward y kept
      {100, 0, 0, 100, {8640, 8640}}, // x from right to left
  };
  for (const Case& k : cases) {
    Cgm c;
    c.Begin().Picture(k.x0, k.y0, k.x1, k.y1).Line({0, 0, 50, 50}).EndPicture().End();
    CgmPicture p;
    ASSERT_EQ(Decode(c, p), kFilterOk);
    EXPECT_EQ(p.records.back().points[0], k.first) << k.x0 << "," << k.y0;
    EXPECT_EQ(p.records.back().points[1], (CgmPoint{4320, 4320}));
  }
}

// Two records are one background and one line, so the empty first picture leaves no background of
// its own. A file with nothing but empty pictures, or with none at all, is reported as having no
// picture rather than as broken.
TEST(CgmReader, EmptyPicturesAreSkipped) {
  Cgm c;
  c.Begin().Picture().EndPicture().Picture().Line({0, 0, 10, 10}).EndPicture().End();
  CgmPicture p;
  ASSERT_EQ(Decode(c, p), kFilterOk);
  EXPECT_EQ(p.records.size(), 2u);
  Cgm empty;
  empty.Begin().Picture().EndPicture().Picture().EndPicture().End();
  EXPECT_EQ(Decode(empty, p), kFilterNoPicture);
  Cgm none;
  none.Begin().End();
  EXPECT_EQ(Decode(none, p), kFilterNoPicture);
}

// Each case starts like a good file and then goes wrong in the way its label says. The expected
// result is a read error for all but the partitioned element, which is reported as
// kFilterNoMemory. The label is printed on a failure, since the loop's line number would not tell
// the cases apart.
TEST(CgmReader, DelimitersOutOfOrderAndBrokenElements) {
  CgmPicture p;
  struct Case {
    const char* what;
    Cgm c;
    FilterResult want;
  };
  std::vector<Case> cases;
  { Cgm c; c.Begin().E(0, 4).End(); cases.push_back({"body before picture", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().E(0, 3).End(); cases.push_back({"picture in picture", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().Line({0, 0, 1, 1}).E(0, 9); cases.push_back({"unknown delimiter", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().Line({0, 0, 1, 1}); cases.push_back({"no end", c, kFilterReadError}); }
  { Cgm c; c.Begin().E(1, 20, {0, 1}); cases.push_back({"unknown descriptor", c, kFilterReadError}); }
  { Cgm c; c.Begin().E(0, 3).E(2, 9, {0, 1}); cases.push_back({"unknown picture descriptor", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().E(3, 9, {0, 1}); cases.push_back({"unknown control", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().E(8, 1, {}); cases.push_back({"class 8", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().E(15, 1, {}); cases.push_back({"class 15", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().E(4, 11, {0, 1}); cases.push_back({"short rectangle", c, kFilterReadError}); }
  { Cgm c; c.Begin().Picture().E(1, 4, {0, 16}); cases.push_back({"descriptor in picture", c, kFilterReadError}); }
  { Cgm c; c.Begin().E(1, 4, {0, 12}); cases.push_back({"integer precision 12", c, kFilterReadError}); }
  { Cgm c; c.Begin().E(1, 5, Cgm::I16s({1, 16, 8})); cases.push_back({"real precision 16/8", c, kFilterReadError}); }
  { Cgm c; c.Begin().E(4, 1, Cgm::I16s({0, 0, 1, 1})); cases.push_back({"primitive outside a picture", c, kFilterReadError}); }
  {
    Cgm c;
    c.Begin().Picture();
    // Written by hand because E produces only consistent headers: 0x4020 is a polyline, class 4
    // and element 1. The top bit of the following length word announces a further partition, and
    // its low bits give 4 bytes for this one.
    c.Word(0x4020 | 31);
    c.Word(0x8004);  // partitioned
    c.Word(0), c.Word(0);
    cases.push_back({"partitioned", c, kFilterNoMemory});
  }
  {
    Cgm c;
    c.Begin().Picture();
    c.Word(0x4020 | 8);  // 8 bytes claimed, 4 there
    c.Word(0), c.Word(0);
    cases.push_back({"length past the end", c, kFilterReadError});
  }
  {
    Cgm c;
    c.Begin().Picture();
    // The data ends right after a header that promises a length word, so the reader has to check
    // the remaining size before it fetches that word.
    c.Word(0x4020 | 31);  // long form with its length word missing
    cases.push_back({"cut length word", c, kFilterReadError});
  }
  for (const Case& k : cases) EXPECT_EQ(Decode(k.c, p), k.want) << k.what;
  // Cut anywhere, a good file fails cleanly.
  Cgm good;
  good.Begin().Picture().Line({0, 0, 10, 10}).EndPicture().End();
  // The file is 34 bytes long, so the cuts run from 2, just the Begin Metafile header, to 31. They
  // fall inside headers and parameters as well as between elements. A cut at 32, which would drop
  // exactly the End Metafile element, is not tried.
  for (size_t n = 2; n + 2 < good.bytes.size(); ++n) {
    std::vector<uint8_t> cut(good.bytes.begin(), good.bytes.begin() + long(n));
    EXPECT_EQ(DecodeCgm(cut.data(), cut.size(), {}, FilterProgress{}, p), kFilterReadError) << n;
  }
}

// Several of the skipped elements have odd lengths, so the reader must step over the padding byte
// too. One wrong step would make it read the final line's header from the wrong place, and the
// last record would not be a polyline.
TEST(CgmReader, NoOpsEscapesAndUnknownPrimitivesAreSkipped) {
  Cgm c;
  c.Begin().E(0, 0, {1, 2, 3}).Picture().E(6, 1, {0, 1, 2}).E(7, 1, {9}).E(4, 25, {1, 2})
      .E(4, 9, {1, 2, 3, 4}).E(5, 1, {0, 1}).Line({0, 0, 4, 4}).EndPicture().End();
  CgmPicture p;
  ASSERT_EQ(Decode(c, p), kFilterOk);
  EXPECT_EQ(p.records.back().kind, CgmRecord::kPolyline);
}

TEST(CgmReader, LongFormElements) {
  std::vector<int> xy;
  // Twenty points take 80 bytes, more than the 30 that fit the short form.
  for (int i = 0; i < 20; ++i) xy.push_back(i * 10), xy.push_back(i * 5);
  Cgm c;
  c.Begin().Picture().Line(xy).EndPicture().End();
  CgmPicture p;
  ASSERT_EQ(Decode(c, p), kFilterOk);
  EXPECT_EQ(p.records.back().points.size(), 20u);
}

// Lotus wins over Freelance in either text order, and Harvard wins over Lotus, so what counts is
// the order in which the names are tried and not their place in the text. Upper and lower case
// make no difference. The line uses colour index 2 to show that the producer also picks the
// default colour table.
TEST(CgmReader, ProducerFromTheDescriptionLastMatchWins) {
  struct Case {
    const char* text;
    CgmProducer want;
  } cases[] = {{"Freelance Graphics", CgmProducer::kFreelance},
               {"lotus freelance", CgmProducer::kLotus},
               {"FREELANCE by LOTUS", CgmProducer::kLotus},
               {"Harvard", CgmProducer::kHarvard},
               {"gss lotus", CgmProducer::kHarvard},
               {"other", CgmProducer::kNone}};
  for (const Case& k : cases) {
    Cgm c;
    c.Begin().E(1, 2, Cgm::Str(k.text)).Picture().E(5, 4, {2}).Line({0, 0, 9, 9}).EndPicture().End();
    CgmPicture p;
    ASSERT_EQ(Decode(c, p), kFilterOk) << k.text;
    EXPECT_EQ(p.producer, k.want) << k.text;
    EXPECT_EQ(p.records.back().penColour, CgmDefaultColours(k.want)[2]) << k.text;
  }
  EXPECT_EQ(CgmDefaultColours(CgmProducer::kLotus).size(), 17u);
  EXPECT_EQ(CgmDefaultColours(CgmProducer::kHarvard).size(), 17u);
  EXPECT_EQ(CgmDefaultColours(CgmProducer::kFreelance).size(), 13u);
  EXPECT_EQ(CgmDefaultColours(CgmProducer::kNone).size(), 8u);
  EXPECT_EQ(CgmDefaultColours(CgmProducer::kLotus)[9], Rgb(224, 97, 0));
}

// Colour selection mode 1 is direct, so the line colour element carries three components instead
// of an index. An empty extent leaves the descriptor out and tests the default. The fallback
// 0xFFFFFFFF has a non-zero top byte and so can never equal an Rgb value.
uint32_t LineColour(const std::vector<uint8_t>& extent, const std::vector<uint8_t>& colour) {
  Cgm c;
  c.Begin();
  if (!extent.empty()) c.E(1, 10, extent);
  c.E(0, 3, {0}).E(2, 2, Cgm::I16s({1})).E(2, 6, Cgm::I16s({0, 0, 10, 10})).E(0, 4);
  c.E(5, 4, colour).Line({0, 0, 5, 5}).EndPicture().End();
  CgmPicture p;
  EXPECT_EQ(Decode(c, p), kFilterOk);
  return p.records.empty() ? 0xFFFFFFFF : p.records.back().penColour;
}

// Each component is stretched from the extent to 0..255. In 16..31 one step is worth 17, so 20
// gives 4 * 17 = 68, while 0 is raised to 16 and gives 0, and 200 is lowered to 31 and gives 255.
TEST(CgmReader, DirectColoursThroughTheColourValueExtent) {
  EXPECT_EQ(LineColour({}, {10, 20, 30}), Rgb(10, 20, 30));
  EXPECT_EQ(LineColour({16, 16, 16, 31, 31, 31}, {16, 31, 16}), Rgb(0, 255, 0));
  EXPECT_EQ(LineColour({0, 0, 0, 15, 15, 15}, {1, 15, 0}), Rgb(17, 255, 0));
  // Outside the extent: the nearer end.
  EXPECT_EQ(LineColour({16, 16, 16, 31, 31, 31}, {0, 200, 20}), Rgb(0, 255, 68));
}

TEST(CgmReader, BackgroundIsDirectInIndexedModeAndWhiteOrIgnoredDrawsNone) {
  // No colour selection mode is written, so the file stays in indexed mode, yet the background
  // still has three components. The record count tells the cases apart: two are background and
  // line, one is the line alone.
  auto run = [](std::vector<uint8_t> bg, const CgmPreferences& prefs) {
    Cgm c;
    c.Begin().E(0, 3, {0}).E(2, 7, bg).E(0, 4).Line({0, 0, 5, 5}).EndPicture().End();
    CgmPicture p;
    EXPECT_EQ(Decode(c, p, prefs), kFilterOk);
    return p;
  };
  CgmPicture p = run({0, 0, 255}, {});
  ASSERT_EQ(p.records.size(), 2u);
  EXPECT_EQ(p.records[0].brushColour, Rgb(0, 0, 255));
  EXPECT_EQ(run({255, 255, 255}, {}).records.size(), 1u);
  CgmPreferences ignore;
  ignore.ignoreBackground = 1;
  EXPECT_EQ(run({0, 0, 255}, ignore).records.size(), 1u);
}

TEST(CgmReader, IndexesAndTheColourTable) {
  // Draws one line for each index and returns the colours in that order; the filter on polylines
  // leaves out the background rectangle. A table is given as its raw parameters: the start index,
  // then three bytes for each entry. The maximum index of 15 set here is the limit that the later
  // cases run into.
  auto colours = [](const std::vector<std::vector<uint8_t>>& tables, std::vector<uint8_t> indices,
                    const CgmPreferences& prefs = {}) {
    Cgm c;
    c.Begin().E(1, 9, {15}).Picture();
    for (const auto& t : tables) c.E(5, 34, t);
    for (uint8_t i : indices) c.E(5, 4, {i}).Line({0, 0, 5, 5});
    c.EndPicture().End();
    CgmPicture p;
    EXPECT_EQ(Decode(c, p, prefs), kFilterOk);
    std::vector<uint32_t> out;
    for (const CgmRecord& r : p.records)
      if (r.kind == CgmRecord::kPolyline) out.push_back(r.penColour);
    return out;
  };
  // Entries 0..7 defined by default; 8 and above give entry 1.
  EXPECT_EQ(colours({}, {2, 7, 8, 200}),
            (std::vector<uint32_t>{Rgb(255, 0, 0), Rgb(0, 255, 255), 0, 0}));
  // The file's table: entry 1 changed, entries 9 and 10 defined.
  // Entry 8 lies below the highest defined and keeps its zero.
  EXPECT_EQ(colours({{1, 1, 2, 3}, {9, 4, 5, 6, 7, 8, 9}}, {11, 9, 10, 8}),
            (std::vector<uint32_t>{Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), 0}));
  // Past the maximum index 15: skipped whole, the next read normally.
  EXPECT_EQ(colours({{15, 1, 1, 1, 2, 2, 2}, {3, 9, 9, 9}}, {15, 3}),
            (std::vector<uint32_t>{0, Rgb(9, 9, 9)}));
  // With Default Color Table the file's table is ignored.
  CgmPreferences keep;
  keep.defaultColorTable = 1;
  EXPECT_EQ(colours({{2, 9, 9, 9}}, {2}, keep), (std::vector<uint32_t>{Rgb(255, 0, 0)}));
}

// The replacement's parameters are themselves a complete element, here a table that changes entry
// 1, the default line colour. The option that makes the reader ignore a table inside a picture is
// on, and this one must take effect all the same.
TEST(CgmReader, DefaultsReplacementAppliesItsColourTableAlways) {
  Cgm inner;
  inner.E(5, 34, {1, 50, 60, 70});
  Cgm c;
  c.Begin().E(1, 12, inner.bytes).Picture().Line({0, 0, 5, 5}).EndPicture().End();
  CgmPreferences keep;
  keep.defaultColorTable = 1;
  CgmPicture p;
  ASSERT_EQ(Decode(c, p, keep), kFilterOk);
  EXPECT_EQ(p.records.back().penColour, Rgb(50, 60, 70));
}

TEST(CgmReader, HugeColourTablesAreRefused) {
  Cgm c;
  // The index precision has to come first, so that the four FF bytes are read as a single 32-bit
  // maximum index. The file also lacks its end, so kFilterNoMemory instead of a read error shows
  // that the refusal comes before the reader runs out of data.
  c.Begin().E(1, 8, Cgm::I16s({32})).E(1, 9, {0xFF, 0xFF, 0xFF, 0xFF}).Picture().Line({0, 0, 1, 1});
  CgmPicture p;
  EXPECT_EQ(Decode(c, p), kFilterNoMemory);
}

TEST(CgmReader, DashedLinesFollowMaintainDottedLines) {
  auto run = [](int width, bool maintain) {
    Cgm c;
    // Line width mode 0 is absolute, and an extent of 8640 maps one to one, so the width arrives
    // in output units. The y axis points upward here, which puts the line at 8640.
    c.Begin().E(0, 3, {0}).E(2, 3, Cgm::I16s({0})).E(2, 6, Cgm::I16s({0, 0, 8640, 8640})).E(0, 4);
    c.E(5, 2, Cgm::I16s({2})).E(5, 3, Cgm::I16s({width})).Line({0, 0, 60, 0}).EndPicture().End();
    CgmPreferences prefs;
    prefs.maintainDottedLines = maintain;
    CgmPicture p;
    EXPECT_EQ(Decode(c, p, prefs), kFilterOk);
    p.records.erase(p.records.begin());  // the background
    return p.records;
  };
  EXPECT_EQ(run(1, false)[0].penStyle, 6);
  EXPECT_EQ(run(1, true)[0].penStyle, 1);  // PS_DASH
  EXPECT_EQ(run(3, false)[0].penStyle, 6);
  EXPECT_EQ(run(3, false).size(), 1u);
  // Width 3 kept dashed: dashes 6 long with gaps of 3 over 60 units.
  std::vector<CgmRecord> pieces = run(3, true);
  // One dash and gap take 9 units, so dashes start at 0, 9 and so on up to 54. That makes seven,
  // the last one ending exactly at 60.
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[0].points, (std::vector<CgmPoint>{{0, 8640}, {6, 8640}}));
  EXPECT_EQ(pieces[1].points, (std::vector<CgmPoint>{{9, 8640}, {15, 8640}}));
  EXPECT_EQ(pieces[0].penWidth, 3);
  EXPECT_EQ(pieces[0].penStyle, 0);
}

// One picture with extent 0..8640 square and y downward, so points come out as written.
CgmPicture Draw(const std::function<void(Cgm&)>& body, CgmProducer producer = CgmProducer::kNone,
                const CgmPreferences& prefs = {}) {
  Cgm c;
  c.Begin();
  // Only these two producers get a description; any other value passed in draws as kNone.
  if (producer == CgmProducer::kFreelance) c.E(1, 2, Cgm::Str("FREELANCE"));
  if (producer == CgmProducer::kHarvard) c.E(1, 2, Cgm::Str("HARVARD"));
  c.E(0, 3, {0}).E(2, 4, Cgm::I16s({0})).E(2, 6, Cgm::I16s({0, 8640, 8640, 0})).E(0, 4);
  body(c);
  c.EndPicture().End();
  CgmPicture p;
  EXPECT_EQ(Decode(c, p, prefs), kFilterOk);
  // Drops the grey background, so record 0 in the calling tests is the first one drawn by the
  // body.
  if (!p.records.empty()) p.records.erase(p.records.begin());
  return p;
}

TEST(CgmReader, ClosedFiguresTakePenAndBrushFromInteriorAndEdges) {
  // Attributes stay in force from one figure to the next, so the order of these elements matters.
  // The fourth figure still has fill colour 2 set, but its interior is empty and its edges are
  // visible, so the outline takes edge colour 3.
  CgmPicture p = Draw([](Cgm& c) {
    c.E(4, 11, Cgm::I16s({10, 20, 30, 40}));  // hollow: outlined in the fill colour
    c.E(5, 22, Cgm::I16s({1})).E(5, 23, {2}).E(4, 7, Cgm::I16s({0, 0, 10, 0, 10, 10}));
    c.E(5, 22, Cgm::I16s({3})).E(5, 24, Cgm::I16s({2})).E(4, 12, Cgm::I16s({100, 100, 50}));
    c.E(5, 30, Cgm::I16s({1})).E(5, 29, {3}).E(5, 22, Cgm::I16s({4}));
    c.E(4, 11, Cgm::I16s({0, 0, 5, 5}));
  });
  ASSERT_EQ(p.records.size(), 4u);
  EXPECT_EQ(p.records[0].kind, CgmRecord::kRectangle);
  EXPECT_EQ(p.records[0].brush, 0);
  EXPECT_EQ(p.records[0].penColour, Rgb(255, 255, 255));  // entry 0
  EXPECT_EQ(p.records[0].points, (std::vector<CgmPoint>{{10, 20}, {30, 40}}));
  EXPECT_EQ(p.records[1].kind, CgmRecord::kPolygon);
  EXPECT_EQ(p.records[1].brush, 1);
  EXPECT_EQ(p.records[1].brushColour, Rgb(255, 0, 0));
  EXPECT_EQ(p.records[1].penStyle, -1);
  EXPECT_EQ(p.records[1].points.size(), 4u);  // closed
  EXPECT_EQ(p.records[2].kind, CgmRecord::kEllipse);
  EXPECT_EQ(p.records[2].brush, 2);
  EXPECT_EQ(p.records[2].hatch, 2);
  EXPECT_EQ(p.records[2].points, (std::vector<CgmPoint>{{50, 50}, {150, 150}}));
  EXPECT_EQ(p.records[3].penColour, Rgb(0, 255, 0));  // the edge colour
  EXPECT_EQ(p.records[3].brush, 0);
}

TEST(CgmReader, HatchIndicesPerProducer) {
  struct Case {
    CgmProducer producer;
    int index, code;
    bool pattern;
  } cases[] = {
      {CgmProducer::kFreelance, -6, 5, false}, {CgmProducer::kFreelance, -5, 0, false},
      {CgmProducer::kFreelance, -1, 4, false}, {CgmProducer::kFreelance, -10, 5, true},
      {CgmProducer::kFreelance, -15, 0, true}, {CgmProducer::kFreelance, 3, 3, false},
      {CgmProducer::kHarvard, -8, 1, false},   {CgmProducer::kHarvard, -7, 3, false},
      {CgmProducer::kHarvard, -3, 0, false},   {CgmProducer::kHarvard, -10, 9, true},
      {CgmProducer::kHarvard, -4, 9, true},    {CgmProducer::kHarvard, -6, 0, true},
      {CgmProducer::kNone, 4, 4, false},       {CgmProducer::kNone, 6, 5, false},
      {CgmProducer::kNone, -1, 5, false},      {CgmProducer::kLotus, -6, 5, false},
  };
  for (const Case& k : cases) {
    // Starts as true so that the cases expecting false show that the call really writes it.
    bool pattern = true;
    EXPECT_EQ(CgmHatch(k.producer, k.index, pattern), k.code) << k.index;
    EXPECT_EQ(pattern, k.pattern) << k.index;
  }
  // In the table -15 gives pattern 0 and -10 gives pattern 5, so an index of -12 has to arrive in
  // the record as pattern 3.
  CgmPicture p = Draw([](Cgm& c) {
    c.E(5, 22, Cgm::I16s({3})).E(5, 24, Cgm::I16s({-12})).E(4, 11, Cgm::I16s({0, 0, 5, 5}));
  }, CgmProducer::kFreelance);
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_EQ(p.records[0].brush, 3);
  EXPECT_EQ(p.records[0].pattern, 3);
}

TEST(CgmReader, PolygonSetOutlinesItsVisibleEdges) {
  CgmPicture p = Draw([](Cgm& c) {
    // Each vertex has a third number describing the edge that leaves it: 0 is invisible, 1
    // visible, and 3 visible and closing the polygon. The triangle thus loses its edge from (10,
    // 0) to (10, 10). Each polygon is closed by repeating its first point, giving 4 + 3 points and
    // a second start at 4.
    c.E(5, 22, Cgm::I16s({1})).E(5, 30, Cgm::I16s({1}));
    // A triangle with one invisible edge, then a closed visible square corner pair.
    c.E(4, 8, Cgm::I16s({0, 0, 1, 10, 0, 0, 10, 10, 3, 20, 20, 1, 30, 20, 3}));
  });
  ASSERT_GE(p.records.size(), 1u);
  EXPECT_EQ(p.records[0].kind, CgmRecord::kPolygonSet);
  EXPECT_EQ(p.records[0].starts, (std::vector<size_t>{0, 4}));
  EXPECT_EQ(p.records[0].points.size(), 7u);
  std::vector<std::vector<CgmPoint>> edges;
  for (size_t i = 1; i < p.records.size(); ++i) edges.push_back(p.records[i].points);
  EXPECT_EQ(edges, (std::vector<std::vector<CgmPoint>>{{{0, 0}, {10, 0}},
                                                       {{10, 10}, {0, 0}},
                                                       {{20, 20}, {30, 20}},
                                                       {{30, 20}, {20, 20}}}));
}

TEST(CgmReader, EllipsesAndArcs) {
  CgmPicture p = Draw([](Cgm& c) {
    // The ellipse is given by its centre and the ends of two conjugate diameters, and it comes
    // back as a polygon. With 91 points the steps are 4 degrees and the last point closes the
    // figure, so index 45 is half way round, at (900, 1000).
    c.E(4, 17, Cgm::I16s({1000, 1000, 1100, 1000, 1000, 1050}));
    c.E(4, 15, Cgm::I16s({500, 500, 100, 0, 0, 100, 100}));
    c.E(4, 16, Cgm::I16s({500, 500, 100, 0, 0, 100, 100, 0}));
    // Three points on a circle around the origin with radius 100. The reader has to work out
    // centre and radius itself, which the corners of the bounding box confirm.
    c.E(4, 13, Cgm::I16s({0, 100, 100, 0, 0, -100}));
  });
  ASSERT_EQ(p.records.size(), 4u);
  EXPECT_EQ(p.records[0].kind, CgmRecord::kPolygon);
  EXPECT_EQ(p.records[0].points.size(), 91u);
  EXPECT_EQ(p.records[0].points[0], (CgmPoint{1100, 1000}));
  EXPECT_EQ(p.records[0].points[45], (CgmPoint{900, 1000}));
  EXPECT_EQ(p.records[1].kind, CgmRecord::kArc);
  // y downward: the quarter from +x to +y runs clockwise on the page, so GDI's
  // counter-clockwise arc goes from the end back to the start.
  EXPECT_EQ(p.records[1].points, (std::vector<CgmPoint>{{400, 400}, {600, 600}, {500, 600}, {600, 500}}));
  EXPECT_EQ(p.records[2].kind, CgmRecord::kPie);
  EXPECT_EQ(p.records[3].kind, CgmRecord::kArc);
  EXPECT_EQ(p.records[3].points[0], (CgmPoint{-100, -100}));
  EXPECT_EQ(p.records[3].points[1], (CgmPoint{100, 100}));
}

TEST(CgmReader, MarkersAtEachPoint) {
  CgmPicture p = Draw([](Cgm& c) {
    // Draw sets the marker size mode to absolute, so a size of 10 reaches 5 units to each side of
    // the point. The five records are two strokes for the plus, one rectangle for each of the next
    // two points, and one pixel.
    c.E(5, 7, Cgm::I16s({10}));  // absolute size: 10 units
    c.E(5, 6, Cgm::I16s({2})).E(4, 3, Cgm::I16s({100, 100}));
    c.E(5, 6, Cgm::I16s({9})).E(4, 3, Cgm::I16s({100, 100, 200, 200}));
    c.E(5, 6, Cgm::I16s({7})).E(4, 3, Cgm::I16s({5, 5}));
  });
  ASSERT_EQ(p.records.size(), 5u);
  EXPECT_EQ(p.records[0].points, (std::vector<CgmPoint>{{100, 95}, {100, 105}}));
  EXPECT_EQ(p.records[1].points, (std::vector<CgmPoint>{{95, 100}, {105, 100}}));
  EXPECT_EQ(p.records[2].kind, CgmRecord::kRectangle);
  EXPECT_EQ(p.records[3].points, (std::vector<CgmPoint>{{195, 195}, {205, 205}}));
  EXPECT_EQ(p.records[4].kind, CgmRecord::kPixel);
}

TEST(CgmReader, TextWithItsFontAndAngles) {
  CgmPicture p = Draw([](Cgm& c) {
    c.E(5, 15, Cgm::I16s({120})).E(5, 10, Cgm::I16s({3})).E(5, 14, {4});
    // The angles are in tenths of a degree. The turned up vector adds 900 and the upward path
    // another 900, so the line of text runs at 1800, while the glyphs themselves are turned by
    // just their own 900.
    c.E(5, 16, Cgm::I16s({-1, 0, 0, 1}));  // turned a quarter
    c.E(5, 17, Cgm::I16s({2}));            // up
    c.E(4, 4, Cat(Cgm::I16s({50, 60, 1}), Cgm::Str("Hello")));
  });
  ASSERT_EQ(p.records.size(), 1u);
  const CgmRecord& t = p.records[0];
  EXPECT_EQ(t.kind, CgmRecord::kText);
  EXPECT_EQ(t.text, "Hello");
  EXPECT_EQ(t.points[0], (CgmPoint{50, 60}));
  EXPECT_EQ(t.fontIndex, 3);
  EXPECT_EQ(t.fontHeight, 120);
  EXPECT_EQ(t.fontWidth, 120);
  EXPECT_EQ(t.textColour, Rgb(0, 0, 255));
  EXPECT_EQ(t.escapement, 900 + 900);
  EXPECT_EQ(t.orientation, 1800 - 900);
}

TEST(CgmReader, TransparencyOffUsesTheAuxiliaryColourOpaque) {
  CgmPicture p = Draw([](Cgm& c) {
    // Control element 4 with 0 switches transparency off and element 3 selects auxiliary colour 3.
    // Without them a record is transparent and has the grey background as its back colour, as the
    // polyline test shows.
    c.E(3, 4, Cgm::I16s({0})).E(3, 3, {3}).Line({0, 0, 5, 5});
  });
  ASSERT_EQ(p.records.size(), 1u);
  EXPECT_TRUE(p.records[0].opaque);
  EXPECT_EQ(p.records[0].backColour, Rgb(0, 255, 0));
}

TEST(CgmReader, RealPrecisionsAndVdcReals) {
  // VDC real, 32-bit floating point: extent 0..1 and a line to 0.5, 0.25.
  auto f32 = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return std::vector<uint8_t>{uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
  };
  Cgm c;
  // The real precision must be in place before the extent, because the corners are already read
  // with it. The extent of 1 maps to 8640, so x 0.5 gives 4320 and y 0.25, measured from the
  // bottom, gives 8640 - 2160 = 6480.
  c.Begin().E(1, 3, Cgm::I16s({1})).E(0, 3, {0}).E(3, 2, Cgm::I16s({0, 9, 23}));
  c.E(2, 6, Cat(Cat(f32(0), f32(0)), Cat(f32(1), f32(1)))).E(0, 4);
  c.E(4, 1, Cat(Cat(f32(0), f32(0)), Cat(f32(0.5f), f32(0.25f))));
  c.EndPicture().End();
  CgmPicture p;
  ASSERT_EQ(Decode(c, p), kFilterOk);
  EXPECT_EQ(p.records.back().points, (std::vector<CgmPoint>{{0, 8640}, {4320, 6480}}));
  // Fixed point 16 + 16 (the default real precision) in the extent with VDC reals.
  Cgm d;
  d.Begin().E(1, 3, Cgm::I16s({1})).E(0, 3, {0});
  // A number is a whole word followed by a word of 65536ths, so 1, 0x8000 means 1.5. Over an
  // extent of 2 that is 6480, and y 0.5 mirrors to 6480 as well.
  d.E(2, 6, Cgm::I16s({0, 0, 0, 0, 2, 0, 2, 0})).E(0, 4);
  d.E(4, 1, Cgm::I16s({0, 0, 0, 0, 1, 0x8000, 0, 0x8000})).EndPicture().End();  // to 1.5, 0.5
  ASSERT_EQ(Decode(d, p), kFilterOk);
  EXPECT_EQ(p.records.back().points, (std::vector<CgmPoint>{{0, 8640}, {6480, 6480}}));
}

// Lets two reports pass and refuses the third, which the reader has to treat as a cancel.
bool CountReports(void* c, int value) {
  auto* seen = static_cast<std::vector<int>*>(c);
  seen->push_back(value);
  return seen->size() < 3;
}

TEST(CgmReader, ProgressEveryTwentiethAndCancel) {
  Cgm c;
  c.Begin().Picture();
  for (int i = 0; i < 200; ++i) c.Line({0, 0, i, i});
  c.EndPicture().End();
  std::vector<int> seen;
  CgmPicture p;
  EXPECT_EQ(DecodeCgm(c.bytes.data(), c.bytes.size(), {}, FilterProgress{CountReports, &seen}, p),
            kFilterCancelled);
  // Exactly three values show that no further report follows the refusal. The lines decoded up to
  // then must not be left in the picture.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_GE(seen[0], 5);
  EXPECT_LT(seen[0], seen[1]);
  EXPECT_TRUE(p.records.empty());
}

}  // namespace
}  // namespace filters
