// The scan over the real clipboard under Wine, with data put the way other programs put it:
// text, a bitmap, metafiles, and formats registered by name.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "clipboard_flavours.h"
#include "tb_memory.h"
#include "tb_scrap.h"
#include "tb_scrap_pictures.h"

namespace {

// Puts data straight on the Windows clipboard, as a foreign program would, and checks what the
// scan and the scrap calls make of it. Small makers build one handle per format, PutOnClipboard
// hands them over, and ScannedBits runs the scan and lists the flavours found. Later tests go the
// other way, reading with Windows calls what the scrap wrote, or turn foreign pictures into the
// program's own. The clipboard is one shared resource, so each test replaces its content first.
HWND Owner() {
  // A message-only window is enough to own the clipboard; being static, the same one serves every
  // call.
  static HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
  return owner;
}

// The clipboard takes only movable global memory. Once SetClipboardData succeeds the block belongs
// to the system, so nothing here frees it.
HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  return block;
}

// Nine bytes for eight letters, as CF_TEXT ends with a zero byte.
HANDLE Text() { return Block("Paste me", 9); }
HANDLE Bitmap() { return CreateBitmap(2, 2, 1, 1, nullptr); }
HANDLE EnhancedMetafile() {
  HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  Rectangle(dc, 0, 0, 10, 10);
  return CloseEnhMetaFile(dc);
}
// This format is a global block that holds the structure, which in turn holds the metafile's
// handle; the size is given in MM_ANISOTROPIC units.
HANDLE MetafilePicture() {
  HDC dc = CreateMetaFileA(nullptr);
  Rectangle(dc, 0, 0, 10, 10);
  METAFILEPICT picture{MM_ANISOTROPIC, 100, 100, CloseMetaFile(dc)};
  return Block(&picture, sizeof picture);
}
HANDLE Dib() {
  // Header and pixels must lie in one piece. Two by two pixels at 32 bits need 16 bytes, and
  // BI_RGB at that depth has no colour table.
  struct {
    BITMAPINFOHEADER header;
    uint32_t pixels[4];
  } dib{};
  dib.header.biSize = sizeof dib.header;
  dib.header.biWidth = 2;
  dib.header.biHeight = 2;
  dib.header.biPlanes = 1;
  dib.header.biBitCount = 32;
  dib.header.biCompression = BI_RGB;
  return Block(&dib, sizeof dib);
}
// Windows gives the same number for the same name in every program, so these formats are the ones
// the scan sees under that name.
UINT Named(const char* name) { return RegisterClipboardFormatA(name); }
HANDLE Garbled() { return Block("\x7f\x7f", 2); }  // a length byte pair, nothing more

// Holds a maker and not a handle: the clipboard takes over each handle it gets, so every put needs
// a fresh one.
struct Put {
  UINT format;
  HANDLE (*make)();
};

void PutOnClipboard(std::initializer_list<Put> items) {
  ASSERT_TRUE(OpenClipboard(Owner()));
  // Emptying makes the opening window the owner, which Windows requires before data may be set.
  ASSERT_TRUE(EmptyClipboard());
  for (const Put& p : items) ASSERT_NE(SetClipboardData(p.format, p.make()), nullptr) << p.format;
  ASSERT_TRUE(CloseClipboard());
}

std::vector<int> ScannedBits() {
  // All bits are set beforehand, so a flavour the scan fails to clear appears in the list.
  std::memset(ClipboardFlavours, 0xFF, 3);
  ScanClipboardFlavours();
  std::vector<int> bits;
  for (int i = 0; i < 24; ++i)
    if (ClipboardHasFlavour(int16_t(i))) bits.push_back(i);
  return bits;
}

TEST(ClipboardFlavoursOnWindows, TextABitmapAMetafileAndAPrivateFormatTogether) {
  PutOnClipboard({{CF_TEXT, Text},
                  {CF_BITMAP, Bitmap},
                  {CF_ENHMETAFILE, EnhancedMetafile},
                  {Named("ZTD3"), Garbled}});
  // The metafile picture is made from the enhanced one, the DIB from the bitmap; DIB is
  // never scanned.
  EXPECT_EQ(ScannedBits(), (std::vector<int>{kFlavourText, kFlavourWindowsText,
                                             kFlavourLayoutObjects, kFlavourMetafile,
                                             kFlavourBitmap}));
  // 0x01 + 0x02 + 0x10 + 0x80 = 0x93.
  EXPECT_EQ(ClipboardFlavours[0], 0x93);  // bits 0, 1, 4 and 7
  EXPECT_EQ(ClipboardFlavours[1], 0x01);  // bit 8
  EXPECT_EQ(ClipboardFlavours[2], 0x00);
  EXPECT_TRUE(ClipboardOffersText());
  EXPECT_TRUE(ClipboardOffersContainerData());

  ASSERT_TRUE(OpenClipboard(Owner()));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(ScannedBits(), std::vector<int>{});
  EXPECT_FALSE(ClipboardOffersAny());
}

TEST(ClipboardFlavoursOnWindows, EachKindOfDataAlone) {
  struct Case {
    const char* what;
    std::initializer_list<Put> put;
    std::vector<int> bits;
  } const cases[] = {
      {"text", {{CF_TEXT, Text}}, {kFlavourText, kFlavourWindowsText}},
      {"a bitmap", {{CF_BITMAP, Bitmap}}, {kFlavourBitmap}},
      {"a DIB is read as a bitmap", {{CF_DIB, Dib}}, {kFlavourBitmap}},
      {"a metafile picture", {{CF_METAFILEPICT, MetafilePicture}}, {kFlavourMetafile}},
      {"a movie and its sound", {{Named("moov"), Garbled}, {Named("snd "), Garbled}},
       {kFlavourMovie}},
      {"a sound", {{Named("snd "), Garbled}}, {kFlavourSound}},
      {"OLE's embedded object", {{Named("Embedded Object"), Garbled}}, {kFlavourOleEmbedded}},
      {"OLE's link source", {{Named("Link Source"), Garbled}}, {kFlavourOleLinkSource}},
      {"a name no flavour has", {{Named("Tessory Unknown"), Garbled}}, {}},
  };
  // One put can give two bits, as text does, or one bit for two puts, as the movie does by hiding
  // its sound. The lone DIB counts as a bitmap because Windows derives CF_BITMAP from it.
  for (const Case& c : cases) {
    PutOnClipboard(c.put);
    EXPECT_EQ(ScannedBits(), c.bits) << c.what;
  }
}

// Another program's data under a private flavour's name: offered, but never read past its
// block.
TEST(ClipboardFlavoursOnWindows, AGarbledPrivateFlavourIsRefusedNotRead) {
  // The literal is in two parts because "a" to "d" are hex digits and would be read into the last
  // escape. The length 8 is given since the text starts with zero bytes.
  const std::string longer("\x00\x00\x10\x00" "abcd", 8);  // says 4096 bytes follow
  struct Case {
    const char* what;
    std::string bytes;
    int32_t result;
  } const cases[] = {
      {"two bytes", "\x7f\x7f", paramErr},
      {"a length past the block", longer, paramErr},
      {"a length inside the block", std::string("\x00\x00\x00\x04" "abcd", 8), 4},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenClipboard(Owner()));
    ASSERT_TRUE(EmptyClipboard());
    // Put by hand and not through PutOnClipboard, whose makers take no arguments and could not
    // carry the bytes of a case.
    ASSERT_NE(SetClipboardData(Named("ZTR3"), Block(c.bytes.data(), c.bytes.size())), nullptr);
    ASSERT_TRUE(CloseClipboard());
    Handle h = NewHandle(0);
    // A private block starts with four big-endian length bytes; the result counts only the data
    // behind them, so the good case gives 4 for its 8 bytes.
    EXPECT_EQ(ML_GetScrap(h, MakeResType('Z', 'T', 'R', '3')), c.result) << c.what;
    if (c.result > 0) {
      EXPECT_EQ(std::string(*h, size_t(GetHandleSize(h))), "abcd");
    }
    DisposeHandle(h);
  }
}

// What the program puts, another program reads under the names it knows.
TEST(ClipboardFlavoursOnWindows, ThePrivateFormsAreRegisteredUnderTheirCodes) {
  ASSERT_EQ(ML_ZeroScrap(), 0);
  ASSERT_EQ(ML_PutScrap(3, MakeResType('P', 'A', 'T', 'H'), "C:\\"), 0);
  ASSERT_EQ(ML_PutScrap(5, MakeResType('W', 'T', 'X', 'T'), "a\r\nb\xe9"), 0);
  ASSERT_TRUE(OpenClipboard(Owner()));
  HANDLE path = GetClipboardData(Named("PATH"));
  ASSERT_NE(path, nullptr);
  // Four length bytes and three of path make 7. GlobalSize may report more than was asked for,
  // hence no exact comparison.
  ASSERT_GE(GlobalSize(path), 7u);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(path)), 7), std::string("\0\0\0\3C:\\", 7));
  GlobalUnlock(path);
  HANDLE text = GetClipboardData(CF_TEXT);
  ASSERT_NE(text, nullptr);
  // Comparing as a C string also shows that a closing zero was added, as only five bytes without
  // one were put.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "a\r\nb\xe9");
  GlobalUnlock(text);
  CloseClipboard();
  // Putting the Windows form alone still sets both text flavours.
  EXPECT_EQ(ScannedBits(), (std::vector<int>{kFlavourText, kFlavourWindowsText, kFlavourPath}));
  ML_ZeroScrap();
}

}  // namespace

namespace {

// Pictures another program put: a bitmap (offered also as the other bitmap form) and a
// metafile picture read back as the program's picture and flat metafile.
TEST(ClipboardPicturesOnWindows, ABitmapOrMetafileOfAnotherProgramBecomesAPicture) {
  const struct {
    const char* what;
    Put put;
    const char* code;
  } cases[] = {
      {"a packed bitmap", {CF_DIB, Dib}, "BIT "},
      {"a bitmap handle", {CF_BITMAP, Bitmap}, "BIT "},
      {"a metafile picture", {CF_METAFILEPICT, MetafilePicture}, "META"},
  };
  for (const auto& c : cases) {
    PutOnClipboard({c.put});
    const OSType code = MakeResType(c.code[0], c.code[1], c.code[2], c.code[3]);
    ASSERT_TRUE(ML_TestScrap(code)) << c.what;
    Handle h = NewHandle(0);
    ASSERT_GT(ML_GetScrap(h, code), 0) << c.what;
    Handle pict = nullptr;
    // The first letter tells "BIT " from "META". The two paths also release the handle
    // differently: a bitmap is plain memory, while the metafile picture goes through
    // ML_KillPicMeta once both conversions have used it.
    if (c.code[0] == 'B') {
      EXPECT_EQ(ML_BitmapToPict(*h, int32_t(GetHandleSize(h)), &pict), noErr) << c.what;
      DisposeHandle(h);
    } else {
      Handle flat = nullptr;
      ASSERT_EQ(ML_MetaToMetaFlat(h, &flat), noErr) << c.what;
      const uint8_t* f = reinterpret_cast<const uint8_t*>(*flat);
      EXPECT_EQ(f[10], 0x4C) << c.what;
      EXPECT_EQ(f[11], 0x4A) << c.what;
      DisposeHandle(flat);
      EXPECT_EQ(ML_MetaToPict(h, &pict), noErr) << c.what;
      ML_KillPicMeta(h);
    }
    ASSERT_NE(pict, nullptr) << c.what;
    // A picture starts with a 2-byte size, then top, left, bottom and right, all big-endian: bytes
    // 6 and 7 are the bottom edge, and the first opcode starts at byte 10.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*pict);
    EXPECT_EQ(p[10] << 8 | p[11], 0x0011) << c.what;  // a version-2 picture
    EXPECT_GT(p[6] << 8 | p[7], 0) << c.what;          // of some height
    DisposeHandle(pict);
  }
  ML_ZeroScrap();
}

}  // namespace
