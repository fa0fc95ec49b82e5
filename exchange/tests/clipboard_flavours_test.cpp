// The flavour table and the clipboard scan, over the scrap of each build (natively blocks in
// memory, under Wine the real clipboard).
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "clipboard_flavours.h"
#include "tb_memory.h"
#include "tb_scrap.h"

namespace {

// Checks the flavour table, the 24-bit set in ClipboardFlavours and the scan that fills it. The
// tests put data on the scrap by four-letter code, scan, and read back which bits are set or what
// the clipboard is said to offer. Scrap and bit set are shared by the tests, so each one clears
// what it depends on before it starts. The last test leaves the set aside and compares the bytes
// that go into and come out of the scrap.
OSType Code(const char* c) { return MakeResType(c[0], c[1], c[2], c[3]); }

std::string Name(OSType code) {
  return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

// Walks the whole set of three bytes, 24 bits, so a bit beyond the table's last flavour would show
// up too.
std::vector<int> SetBits() {
  std::vector<int> bits;
  for (int i = 0; i < 24; ++i)
    if (ClipboardHasFlavour(int16_t(i))) bits.push_back(i);
  return bits;
}

TEST(FlavourTable, CodesAndNameItemsByIndex) {
  const char* const codes[] = {"TEXT", "WTXT", "PICT", "snd ", "ZTD3", "EPS ", "moov",
                               "META", "BIT ", "DIB ", "TIFF", "WAVE", "PATH", "PTFR",
                               "EMBO", "EMBS", "OFN ", "LNKS", "NAME", "xxxx"};
  const int16_t items[] = {3, 5, 7, 9, 11, 1, 1, 17, 19, 13, 1, 21, 23, 15, 25, 1, 1, 27, 29, 1};
  // The bound is inclusive, so the closing "xxxx" entry is compared as well; looking that code up
  // must still give -1.
  for (int i = 0; i <= kFlavourCount; ++i) {
    EXPECT_EQ(Name(FlavourTable[i]), codes[i]) << i;
    EXPECT_EQ(FlavourNameItems[i], items[i]) << codes[i];
  }
  EXPECT_EQ(FlavourIndexOf(Code("moov")), kFlavourMovie);
  EXPECT_EQ(FlavourIndexOf(Code("NAME")), kFlavourReferenceName);
  EXPECT_EQ(FlavourIndexOf(Code("xxxx")), -1);
  EXPECT_EQ(FlavourIndexOf(Code("styl")), -1);
}

TEST(ClipboardFlavourSet, BitIOfByteIOver8) {
  std::memset(ClipboardFlavours, 0, 3);
  AddClipboardFlavour(kFlavourText);
  AddClipboardFlavour(kFlavourBitmap);
  AddClipboardFlavour(kFlavourReferenceName);
  AddClipboardFlavour(23);
  AddClipboardFlavour(24);  // outside the set: ignored
  AddClipboardFlavour(-1);
  EXPECT_EQ(ClipboardFlavours[0], 0x01);
  // The bitmap flavour is number 8, so it is bit 0 of byte 1.
  EXPECT_EQ(ClipboardFlavours[1], 0x01);
  // The reference name is number 18, bit 2 of byte 2 (0x04), and 23 is bit 7 of the same byte
  // (0x80); together 0x84.
  EXPECT_EQ(ClipboardFlavours[2], 0x84);
  EXPECT_FALSE(ClipboardHasFlavour(24));
  EXPECT_FALSE(ClipboardHasFlavour(-3));
}

// Private and memory flavours put through the scrap, then scanned.
TEST(ScanClipboardFlavours, EachOfferedFlavourSetsItsBit) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> put;
    std::vector<int> bits;
  } const cases[] = {
      {"nothing", {}, {}},
      {"text is offered as both text flavours", {"TEXT"}, {kFlavourText, kFlavourWindowsText}},
      {"a movie hides its sound", {"moov", "snd "}, {kFlavourMovie}},
      {"a sound alone", {"snd "}, {kFlavourSound}},
      {"the program's own kinds",
       {"PICT", "ZTD3", "EPS ", "PATH", "PTFR", "NAME"},
       {kFlavourPicture, kFlavourLayoutObjects, kFlavourEps, kFlavourPath, kFlavourPictureFile,
        kFlavourReferenceName}},
      {"a wave", {"WAVE"}, {kFlavourWave}},
      {"OLE's four", {"EMBO", "EMBS", "OFN ", "LNKS"},
       {kFlavourOleEmbedded, kFlavourOleEmbedSource, kFlavourOleFileName, kFlavourOleLinkSource}},
      {"TIFF is never scanned", {"TIFF"}, {}},
      {"companions are not in the table", {"ZTR3", "styl", "ODES"}, {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ML_ZeroScrap(), 0);
    // The same two bytes serve for every code, since the scan is judged by which types are present
    // and not by their content.
    for (const char* code : c.put) ASSERT_EQ(ML_PutScrap(2, Code(code), "ab"), 0) << code;
    std::memset(ClipboardFlavours, 0xFF, 3);  // a scan starts from nothing
    ScanClipboardFlavours();
    EXPECT_EQ(SetBits(), c.bits) << c.what;
  }
  // Under Wine this is the real clipboard, so nothing is left on it for whatever runs next.
  ML_ZeroScrap();
}

// Each code is put alone. Some, such as "ZTD3" and "moov", count as an offer although they are
// neither text nor container data.
TEST(ScanClipboardFlavours, TheEditMenusQuestions) {
  struct Case {
    const char* code;
    bool text, container;
  } const cases[] = {
      {"TEXT", true, false}, {"PICT", false, true}, {"snd ", false, true},
      {"WAVE", false, true}, {"PATH", false, true}, {"EMBO", false, true},
      {"LNKS", false, true}, {"ZTD3", false, false}, {"EPS ", false, false},
      {"moov", false, false}, {"NAME", false, false},
  };
  for (const Case& c : cases) {
    ML_ZeroScrap();
    ASSERT_EQ(ML_PutScrap(1, Code(c.code), "a"), 0);
    ScanClipboardFlavours();
    EXPECT_TRUE(ClipboardOffersAny()) << c.code;
    EXPECT_EQ(ClipboardOffersText(), c.text) << c.code;
    EXPECT_EQ(ClipboardOffersContainerData(), c.container) << c.code;
  }
  ML_ZeroScrap();
  // The scan has to run again after emptying, as the set still describes the last case until then.
  ScanClipboardFlavours();
  EXPECT_FALSE(ClipboardOffersAny());
}

TEST(ScrapFlavours, PrivateDataComesBackByteForByte) {
  ASSERT_EQ(ML_ZeroScrap(), 0);
  // The zero byte and 0xFF inside show that the given length counts and that nothing stops at a
  // terminator or converts the bytes.
  const char data[] = {'Z', 0, 'T', '\xff', 'R'};
  ASSERT_EQ(ML_PutScrap(5, Code("ZTR3"), data), 0);
  // An empty flavour is still present: reading it gives 0 below, while a code that was not put
  // gives noTypeErr.
  ASSERT_EQ(ML_PutScrap(0, Code("PTFR"), nullptr), 0);
  Handle h = NewHandle(0);
  ASSERT_EQ(ML_GetScrap(h, Code("ZTR3")), 5);
  ASSERT_EQ(GetHandleSize(h), 5);
  EXPECT_EQ(std::string(*h, 5), std::string(data, 5));
  // Without a handle only the size is reported.
  EXPECT_EQ(ML_GetScrap(nullptr, Code("ZTR3")), 5);
  EXPECT_EQ(ML_GetScrap(h, Code("PTFR")), 0);
  EXPECT_EQ(ML_GetScrap(h, Code("ZTD3")), noTypeErr);
  // Text comes back in the program's own form; the Windows form as it lies there.
  ASSERT_EQ(ML_PutScrap(4, Code("TEXT"), "a\rb\x8e"), 0);
  ASSERT_EQ(ML_GetScrap(h, Code("TEXT")), 4);
  EXPECT_EQ(std::string(*h, 4), "a\rb\x8e");
  // One byte longer than what was put: the return becomes a return and line feed, and 0x8E, é in
  // Mac Roman, becomes 0xE9, é in Windows-1252.
  ASSERT_EQ(ML_GetScrap(h, Code("WTXT")), 5);
  EXPECT_EQ(std::string(*h, 5), "a\r\nb\xe9");
  // Pictures are put through their own converters; a bitmap is read as a packed one, and
  // there is none here.
  EXPECT_EQ(ML_PutScrap(1, Code("META"), "x"), paramErr);
  EXPECT_EQ(ML_GetScrap(h, Code("BIT ")), noTypeErr);
  // A negative length is refused even for a private code that is accepted with a valid one.
  EXPECT_EQ(ML_PutScrap(-1, Code("ZTR3"), "x"), paramErr);
  DisposeHandle(h);
  ML_ZeroScrap();
}

}  // namespace
