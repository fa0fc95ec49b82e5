// Stored container values drawn on the recording port: the choice among their parts, the
// placement by the graphic format, pictures read whole or chunk by chunk, the sound picture,
// metafiles, EPS text on a PostScript printer, and placeholders for what cannot be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "container_drawing.h"
#include "container_values.h"
#include "renderer_fixture.h"
#include "tb_memory.h"
#include "tb_port_log.h"

namespace fakes {
// Receives the item key of a value whose link was updated. It outlives a single test, so SetUp
// empties it.
std::vector<std::string>& LinkUpdates();
}

namespace {

using namespace renderer_test;

// Returns a string, not a byte vector, so that parts can be cut, joined and compared as text.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(TESSORY_PICTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fixture grown to size by a long comment before its end opcode.
std::string PictureOfSize(size_t size) {
  // size must be at least the fixture's length plus 6, the opcode, kind and length of the comment;
  // below that the unsigned subtraction for the padding wraps round.
  std::string p = Fixture("four_colours.pict");
  const size_t end = p.size() - 2;  // 00 FF
  // Opcodes start on even offsets: an odd total ends in a byte after the end opcode.
  const size_t pad = (size - p.size() - 6) & ~size_t(1);
  // Takes up the byte lost when the padding was rounded down to even. If 4793 bytes are to be
  // filled, pad is 4792 and this is one zero byte; for an even remainder it is empty.
  const std::string align(size - p.size() - 6 - pad, '\0');
  // Opcode 00A1, a kind word and a big-endian length word. Two length bytes limit the padding to
  // 65535, enough for the largest size used here, 60000.
  std::string comment = {'\x00', '\xA1', '\x00', '\x64', char(pad >> 8), char(pad & 0xFF)};
  return p.substr(0, end) + comment + std::string(pad, 'x') + p.substr(end) + align;
}

// A flat metafile with the 24-byte header around 18 bytes of bits.
std::string FlatMetafile() {
  // Little-endian fields: the rectangle 0, 0, 40, 20, then after four more bytes the mode 8 and
  // the extents 0x2710 = 10000 and 0x1388 = 5000. The tests expect these numbers in the port's
  // record.
  std::string h = {'\x00', '\x00', '\x00', '\x00', '\x28', '\x00', '\x14', '\x00', 0, 0, '\x4C', '\x4A',
                   8, 0, 0, 0, '\x10', '\x27', 0, 0, '\x88', '\x13', 0, 0};
  // The length is given because the bytes contain zeros, at which a plain C string would end. They
  // are a metafile header of nine words with no records after it.
  return h + std::string("\x01\x00\x09\x00\x00\x03\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 18);
}

// Stores values in a real store and draws them on a port that writes its calls to
// tb::PortRecord(). Tests go through Store, then Draw, then the counting helpers, which see the
// latest Draw alone because Draw clears the record.
class ContainerValues : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    file_->settingsStore = store_->number();
    file_->mainFile = store_->number();
    Rect bounds = {0, 0, 600, 400};
    // Opened without a device context: what matters is the calls recorded, not pixels.
    ASSERT_TRUE(ML_OpenPort(&port_, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port_;
    fakes::LinkUpdates().clear();
  }
  void TearDown() override {
    ML_ClosePort(&port_);
    // port_ is a member and goes away with the fixture, so the global must not keep pointing at
    // it.
    CurrentPort = nullptr;
    RendererFixture::TearDown();
  }
  // Stores a value of the parts; its item key (without the length byte).
  std::string Store(const std::vector<std::pair<const char*, std::string>>& parts) {
    ContainerValue v;
    ClearContainerValue(&v);
    for (const auto& [type, bytes] : parts) {
      Handle h = nullptr;
      PtrToHand(bytes.data(), &h, Size(bytes.size()));
      AddContainerPart(&v, type, h, false);
    }
    // The header is finished once all parts are added and before the value is stored, since it has
    // to describe them.
    FinishContainerHeader(&v);
    // A Pascal string: key[0] is the length and the key follows, so it has room for seven bytes.
    // The returned string leaves the length out, which is the form DrawContainerValue takes.
    unsigned char key[8] = {};
    EXPECT_TRUE(StoreMultiPart(file_, kContainerFieldClass, key, &v, true, false, false));
    // The handles made above belong to v and are freed here together; freeing them one by one as
    // well would free them twice.
    DisposeContainerParts(&v);
    return std::string(reinterpret_cast<char*>(key + 1), key[0]);
  }
  void Draw(const std::string& key, uint16_t format, Rect frame = {10, 10, 110, 60}, uint16_t flags = 0) {
    // Without this, calls from an earlier Draw would be added to the counts.
    tb::PortRecord().clear();
    ContainerDrawing d = {frame, format, 0, kWhiteRef, flags};
    DrawContainerValue(flags, &d, reinterpret_cast<const unsigned char*>(key.data()), int32_t(key.size()),
                       file_, nullptr);
  }
  static std::string Dump() {
    std::string all;
    // Long lines, such as those that carry whole texts, are cut to 100 characters to keep failure
    // messages readable.
    for (const std::string& l : tb::PortRecord()) all += "\n  " + l.substr(0, 100);
    return all;
  }
  static int Count(const std::string& start) {
    const auto& r = tb::PortRecord();
    return int(std::count_if(r.begin(), r.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
  }
  // How often the PostScript text was passed to the printer whole.
  static int Sent(const std::string& text) {
    // The text must match from after " text " to the end of the line, so a text sent in pieces or
    // with something added is not counted.
    int n = 0;
    for (const std::string& l : tb::PortRecord()) {
      const size_t at = l.find(" text ");
      n += l.rfind("PicComment 192 ", 0) == 0 && at != std::string::npos && l.substr(at + 6) == text;
    }
    return n;
  }
  // The text starts at 12, just after the opening quote, and runs to the closing one. A line
  // DrawString "abc" at 1 2 gives abc|, and several strings are joined in drawing order.
  static std::string Strings() {
    std::string all;
    for (const std::string& l : tb::PortRecord())
      if (l.rfind("DrawString \"", 0) == 0) all += l.substr(12, l.find("\" at ") - 12) + "|";
    return all;
  }
  GrafPort port_{};
};

TEST_F(ContainerValues, APictureIsPlacedByTheFormatWord) {
  // The default frame is 100 x 50. Centring 4 x 2 leaves 96 and 48 spare, so the picture starts at
  // 10 + 48 = 58 and 10 + 24 = 34.
  const std::string key = Store({{"PICT", Fixture("four_colours.pict")}});
  struct Case {
    uint16_t format;
    const char* drawn;
  } cases[] = {
      {0x00, "DrawPict 58 34 62 36"},          // its own 4 x 2, centred
      {0x01, "DrawPict 58 34 62 36"},          // smaller: reducing does nothing
      {0x02, "DrawPict 10 10 110 60"},         // enlarged to fill
      {0x06, "DrawPict 10 10 110 60"},         // the frame's proportions are its own
      {0x08 | 0x10, "DrawPict 10 10 14 12"},   // top left
      {0x20 | 0x80, "DrawPict 106 58 110 60"}, // bottom right
  };
  for (const Case& c : cases) {
    Draw(key, c.format);
    EXPECT_EQ(Count(c.drawn), 1) << c.format;
    EXPECT_EQ(Count("PictBits"), 1) << c.format;
  }
  // In a square frame 4 x 2 can grow 25 times before it meets the sides. That makes 100 x 50, with
  // 25 spare rows above and below.
  Draw(key, 0x06, {0, 0, 100, 100});
  EXPECT_EQ(Count("DrawPict 0 25 100 75"), 1) << "proportions kept, centred down";
}

TEST_F(ContainerValues, PicturesFrom25000BytesOnAreReadChunkByChunk) {
  // 24999 is the last size read whole, 25000 the first read in chunks, and 60000 lies well beyond.
  // The recorded drawing must be the same for all three; the odd size also exercises the trailing
  // byte of PictureOfSize.
  for (size_t size : {size_t(24999), size_t(25000), size_t(60000)}) {
    const std::string key = Store({{"PICT", PictureOfSize(size)}});
    Draw(key, 0x02);
    EXPECT_EQ(Count("PictBits 10 10 110 60 from 4x2"), 1) << size << Dump();
  }
}

TEST_F(ContainerValues, WhatCannotBeDrawnShowsItsPlaceholder) {
  const std::string pict = Fixture("four_colours.pict");
  // Lengths 15 and 17 lie on either side of the 16 bytes of the last reference, which is accepted
  // as a reference and fails on its file instead. That is why its message differs.
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> parts;
    const char* text;
  } cases[] = {
      {"a cut picture", {{"PICT", pict.substr(0, pict.size() / 2)}}, "Unknown container object|"},
      {"a picture of ten bytes", {{"PICT", pict.substr(0, 10)}}, "Unknown container object|"},
      {"a reference of 15 bytes", {{"PTFR", std::string(15, '\0')}}, "Unknown container object|"},
      {"a reference of 17 bytes", {{"PTFR", std::string(17, '\0')}}, "Unknown container object|"},
      {"a part of no known type", {{"XYZW", "data"}}, "Unknown container object|"},
      {"a reference whose file is gone",
       {{"PTFR", std::string("\x00\x00\x00\x00\x00\x64\x01\x90\x01\x00\x01Z\x00\x00\x00\x00", 16)}},
       "Could not draw picture file: <Bad file reference>|"},
  };
  for (const Case& c : cases) {
    Draw(Store(c.parts), 0x00, {10, 10, 410, 110});
    EXPECT_EQ(Strings(), c.text) << c.name;
    // A damaged picture must not leave part of itself under the placeholder.
    EXPECT_EQ(Count("PictBits"), 0) << c.name;
  }
}

// Unlike a part of unknown type, a movie is recognised and left out without a placeholder.
TEST_F(ContainerValues, AMovieDrawsNothingHere) {
  Draw(Store({{"moov", "movie"}, {"PATH", "C:\\a.mov"}}), 0x00);
  EXPECT_EQ(Strings(), "");
  EXPECT_EQ(Count("DrawPict"), 0);
}

TEST_F(ContainerValues, ASoundShowsTheSoundPicture) {
  Draw(Store({{"snd ", "noise"}}), 0x00);
  // The spare room is odd, 81 across and 31 down, and the halves round up: 10 + 40.5 becomes 51
  // and 10 + 15.5 becomes 26.
  EXPECT_EQ(Count("DrawPict 51 26 70 45"), 1) << "the 19 x 19 picture centred" << Dump();
  Rect bounds;
  unsigned char key[8];
  const std::string k = Store({{"snd ", "noise"}});
  // This call takes the key with its length byte, so the byte that Store dropped is put back.
  key[0] = uint8_t(k.size());
  std::copy(k.begin(), k.end(), key + 1);
  StoredContainerNaturalBounds(file_, key, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 19);
  EXPECT_EQ(bounds.bottom - bounds.top, 19);
}

TEST_F(ContainerValues, AMetafileIsPlayedIntoItsFittedRectangle) {
  Draw(Store({{"META", FlatMetafile()}, {"PICT", Fixture("four_colours.pict")}}), 0x00);
  // Two sizes are at work: the header's 40 x 20 rectangle decides the place, 40,25 to 80,45, while
  // the extents 10000 x 5000 become the source frame that is mapped onto it.
  EXPECT_EQ(Count("DrawPicture 0 0 10000 5000 to 40 25 80 45"), 1) << "its 40 x 20 header rectangle, centred";
  EXPECT_EQ(Count("Metafile 18 bytes mode 8 ext 10000 5000"), 1);
  EXPECT_EQ(Count("PictBits"), 0) << "the metafile comes before the picture";
}

TEST_F(ContainerValues, AnEpsValueSendsItsTextOnlyToAPostScriptPrinter) {
  const std::string eps = "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: 0 0 4 2\r";
  const std::string key = Store({{"EPS ", eps}, {"PICT", Fixture("four_colours.pict")}});
  Draw(key, 0x00);
  EXPECT_EQ(Count("PictBits"), 1) << "the screen shows the preview";
  // The screen port is closed before port_ is reused for the printer; TearDown then closes the
  // printing port.
  ML_ClosePort(&port_);
  Rect page = {0, 0, 612, 792};
  ASSERT_TRUE(ML_OpenPort(&port_, nullptr, kPrintingPortKind, &page));
  Draw(key, 0x00, {10, 10, 110, 60}, kDrawToPostScript | kDrawWhilePrinting);
  EXPECT_EQ(Count("PictBits"), 0);
  // The EPS text runs between a save and a restore, so its settings do not leak into the page.
  // showpage is made empty, or the value would eject the page, and the scale flips y because
  // PostScript measures upwards and the port downwards.
  EXPECT_EQ(Sent("/originalState save def /showpage {} def 1 -1 scale\r"), 1) << Dump();
  EXPECT_EQ(Sent(eps), 1) << "the text as it is stored";
  EXPECT_EQ(Sent("originalState restore\r"), 1);
  // The preview would stand at 58,34 to 62,36. The box's lower left corner, 0,0, goes to that
  // rectangle's left and bottom, and 36 is negative because of the flipped axis.
  EXPECT_EQ(Sent("58.0000 -36.0000 translate\r"), 1) << "the box on the picture's place";
  Draw(key, 0x00, {10, 10, 110, 60}, kDrawWhilePrinting);
  EXPECT_EQ(Count("PictBits"), 1) << "another printer prints the preview";
}

TEST_F(ContainerValues, PrintingWithLinkUpdatesUpdatesALinkThatCanBe) {
  // The two links differ in their last byte alone, 1 here and 0 below. The first can be updated
  // and the second is passed over.
  const std::string link = std::string("\x00\x08\x00\x00\x00\x01\x01\x01", 8);
  const std::string stale = std::string("\x00\x08\x00\x00\x00\x01\x01\x00", 8);
  const std::string a = Store({{"EMBO", "object"}, {"OLER", link}, {"META", FlatMetafile()}});
  const std::string b = Store({{"EMBO", "object 2"}, {"OLER", stale}, {"META", FlatMetafile()}});
  Draw(a, 0x00, {10, 10, 110, 60}, kDrawWhilePrinting);
  EXPECT_TRUE(fakes::LinkUpdates().empty()) << "not asked for";
  Draw(a, 0x00, {10, 10, 110, 60}, kDrawWhilePrinting | kDrawUpdateLinks);
  Draw(b, 0x00, {10, 10, 110, 60}, kDrawWhilePrinting | kDrawUpdateLinks);
  Draw(a, 0x00, {10, 10, 110, 60}, kDrawUpdateLinks);
  // One update comes from four drawings: the first lacks kDrawUpdateLinks, the third has the link
  // that cannot be updated, and the last is not printing.
  EXPECT_EQ(fakes::LinkUpdates(), std::vector<std::string>{a});
  Draw(a, 0x00, {10, 10, 110, 60}, kDrawOleFrames);
  EXPECT_EQ(Count("FrameRect 40 25 80 45"), 1) << "the object's frame round what was drawn";
}

TEST_F(ContainerValues, NaturalBoundsOfAValueInMemory) {
  ContainerValue v;
  ClearContainerValue(&v);
  Handle meta = nullptr, pict = nullptr;
  const std::string m = FlatMetafile(), p = Fixture("four_colours.pict");
  PtrToHand(m.data(), &meta, Size(m.size()));
  PtrToHand(p.data(), &pict, Size(p.size()));
  // An EPS part without data has no bounds and is skipped. The picture after it gives 4 x 2; had
  // the metafile been chosen, right would be 40.
  AddContainerPart(&v, "EPS ", nullptr, false);
  AddContainerPart(&v, "PICT", pict, false);
  AddContainerPart(&v, "META", meta, false);
  Rect bounds;
  ContainerNaturalBounds(&v, &bounds);
  EXPECT_EQ(bounds.right, 4);
  EXPECT_EQ(bounds.bottom, 2) << "the first part that has bounds";
  DisposeContainerParts(&v);
  // Makes v a valid value with no parts, whose bounds must come out empty rather than keep the
  // earlier numbers.
  ClearContainerValue(&v);
  ContainerNaturalBounds(&v, &bounds);
  EXPECT_EQ(bounds.right - bounds.left, 0);
}

}  // namespace
