// The filter libraries under Wine, called as the program calls them: loaded, bound by
// ordinal, ImportGr on ImageMagick's fixtures, the returned metafile played into a DIB and
// compared with ImageMagick's pixels; the progress dialogs, their cancel, and bad files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "filter_entries.h"
#include "filter_interface.h"
#include "pic_builder.h"
#include "wmf_builder.h"

namespace filters {
namespace {

// Without the variable the path starts from the parent of the current directory, so the tests then
// depend on where they are started.
std::string Fixture(const std::string& name) {
  const char* dir = std::getenv("TESSORY_BUILD_DIR");
  return std::string(dir ? dir : "..") + "/filters/tests/fixtures/" + name;
}

// A file that can't be opened gives an empty vector and no error; it shows up when the pixels or
// results are compared.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  // The stream is a temporary, closed at the end of this statement. The file is therefore flushed
  // and free before a filter opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Windows need a display; the run on a private display (TESSORY_REQUIRE_DISPLAY) has one.
bool CanShowWindows() {
  // With the variable set nothing is probed: a display that is absent after all makes the window
  // tests fail instead of skipping them.
  if (std::getenv("TESSORY_REQUIRE_DISPLAY")) return true;
  HWND probe = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (!probe) return false;
  DestroyWindow(probe);
  return true;
}
const char* NoDisplay() { return "no display: the run on a private display shows the windows"; }

// File names of this process's own, so that the two runs of this test never meet.
std::string OwnFile(const char* stem) {
  // The name is relative, so the file lands in the current directory, and the test that asks for
  // it deletes it.
  return std::string(stem) + "_" + std::to_string(GetCurrentProcessId()) + ".bin";
}

// Holds one loaded library and its three entries for the length of a scope. If loading fails the
// entries stay null, so tests that need to know check module first. An object must not be copied,
// since both copies would release the same load, and its entries may be called only while it
// lives.
struct Filter {
  HMODULE module = nullptr;
  GetFilterInfoProc info = nullptr;
  ImportGrProc import = nullptr;
  GetFilterPrefProc prefs = nullptr;
  explicit Filter(const char* name) {
    module = LoadLibraryA(name);
    if (!module) return;
    // Ordinals are used because the name of entry 2 differs between the libraries. The step
    // through void* converts between function pointer types without a compiler warning.
    info = reinterpret_cast<GetFilterInfoProc>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(1))));
    import = reinterpret_cast<ImportGrProc>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(2))));
    prefs = reinterpret_cast<GetFilterPrefProc>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(3))));
  }
  ~Filter() {
    if (module) FreeLibrary(module);
  }
};

// Owns the metafile block that an import returns and frees it at the end of the scope. The
// starting result, -32768, is one that no test here expects, so an import that stopped early can't
// pass for a finished one.
struct Imported {
  int16_t result = -32768;
  ImportPictureInfo info;
  HGLOBAL bits = nullptr;
  ~Imported() {
    if (bits) GlobalFree(bits);
  }
};

// The calling order of one import: info, then ImportGr with zeroed blocks, then the block freed.
void Import(const Filter& f, const std::string& path, bool interactive, Imported& out) {
  HGLOBAL prefs = nullptr;
  // A failed ASSERT leaves this helper only, not the test that called it. The caller then goes on
  // with the untouched result and fails on that. Some filters leave prefs null here, which the
  // later calls have to accept.
  ASSERT_EQ(f.info(2, "", &prefs, 0), 2);
  uint8_t spec[kImportFileSpecSize];
  ImportFileSpec s;
  s.noDialog = interactive ? 0 : 1;
  s.path = path;
  ASSERT_TRUE(WriteImportFileSpec(s, spec));
  // The block starts zeroed so that after a failure the handle read back from it is null and
  // nothing is freed by mistake.
  uint8_t info[kImportPictureInfoSize] = {};
  // An information context is enough for asking about the device; nothing is drawn on it. It may
  // be null when there is no display, hence the test before DeleteDC.
  HDC context = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  out.result = f.import(context, spec, info, prefs);
  if (context) DeleteDC(context);
  // The preferences block belongs to the caller, so it is freed here whatever the result was, and
  // only after ImportGr has used it.
  if (prefs) GlobalFree(prefs);
  ReadImportPictureInfo(info, out.info);
  // The block carries the handle as a 32-bit number; uintptr_t brings it to pointer width first.
  // From here on, out owns the memory.
  out.bits = reinterpret_cast<HGLOBAL>(uintptr_t(out.info.bits));
}

// Copies as many bytes as GlobalSize reports. Tests that compare the copy with a file thus also
// check that the block has no excess at its end.
std::vector<uint8_t> Bits(HGLOBAL h) {
  std::vector<uint8_t> b(GlobalSize(h));
  void* p = GlobalLock(h);
  std::memcpy(b.data(), p, b.size());
  GlobalUnlock(h);
  return b;
}

// Plays the metafile onto a white w x h page and returns its pixels as RGB.
std::vector<uint8_t> Play(HGLOBAL bits, int w, int h) {
  std::vector<uint8_t> b = Bits(bits);
  HMETAFILE mf = SetMetaFileBitsEx(UINT(b.size()), b.data());
  EXPECT_NE(mf, nullptr);
  BITMAPINFO bi{};
  // The negative height makes the bitmap top-down, so its rows come in the same order as in the
  // .rgb files. At 32 bits per pixel the rows need no padding, and pixel i lies at byte 4 * i.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);
  // Where the metafile draws nothing the page stays white, as ImageMagick's pixels have it.
  std::memset(pixels, 0xFF, size_t(w) * size_t(h) * 4);
  EXPECT_TRUE(PlayMetaFile(dc, mf));
  // GDI may hold drawing calls back in a batch. They must be finished before the bitmap's memory
  // is read directly.
  GdiFlush();
  std::vector<uint8_t> rgb;
  auto* p = static_cast<const uint8_t*>(pixels);
  // The bitmap stores blue, green, red and an unused byte; the order is turned round and the
  // fourth byte dropped.
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) rgb.insert(rgb.end(), {p[4 * i + 2], p[4 * i + 1], p[4 * i]});
  // The bitmap has to leave the context before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  DeleteMetaFile(mf);
  return rgb;
}

std::vector<uint8_t> PlayFrom(HGLOBAL bits, int left, int top, int w, int h) {
  std::vector<uint8_t> b = Bits(bits);
  HMETAFILE mf = SetMetaFileBitsEx(UINT(b.size()), b.data());
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);
  std::memset(pixels, 0xFF, size_t(w) * size_t(h) * 4);
  // Play's steps with one addition: the window origin puts the box's corner at pixel (0,0). For a
  // box from (5,-115), the point (60,-60) lands on pixel (55,55). Without it, a picture with
  // negative y would lie above the bitmap.
  SetWindowOrgEx(dc, left, top, nullptr);
  EXPECT_TRUE(PlayMetaFile(dc, mf));
  GdiFlush();
  std::vector<uint8_t> rgb;
  auto* p = static_cast<const uint8_t*>(pixels);
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i) rgb.insert(rgb.end(), {p[4 * i + 2], p[4 * i + 1], p[4 * i]});
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  DeleteMetaFile(mf);
  return rgb;
}

std::vector<uint8_t> Crop(const std::vector<uint8_t>& rgb, int width, int x, int y, int w, int h) {
  std::vector<uint8_t> out;
  for (int r = y; r < y + h; ++r) {
    // Three bytes make a pixel, so row 10, column 300 of a page 576 wide starts at (10 * 576 +
    // 300) * 3 = 18180. The rectangle must lie within the page, as nothing is clipped here.
    auto from = rgb.begin() + (std::ptrdiff_t(r) * width + x) * 3;
    out.insert(out.end(), from, from + std::ptrdiff_t(w) * 3);
  }
  return out;
}

TEST(FilterLibraries, EachSpeaksVersion2AndRegistersTheBarClassWhileLoaded) {
  for (const char* name : {"ZTGIF32.FLT", "ZTWMF32.FLT", "ZTMAC32.FLT", "ZTTIFF32.FLT", "ZTPIC32.FLT",
                           "ZTHPGL32.FLT"}) {
    SCOPED_TRACE(name);
    // The handle value outlives the Filter so that the class can be looked up under the same
    // module after the unload. It serves as a key then and must not be called through.
    HMODULE kept;
    {
      Filter f(name);
      ASSERT_NE(f.module, nullptr);
      ASSERT_NE(f.info, nullptr);
      ASSERT_NE(f.import, nullptr);
      ASSERT_NE(f.prefs, nullptr);
      // The libraries have three entries and no fourth ordinal.
      EXPECT_EQ(GetProcAddress(f.module, MAKEINTRESOURCEA(4)), nullptr);
      HGLOBAL block = nullptr;
      EXPECT_EQ(f.info(2, "", &block, 0), 2);
      bool hpgl = std::string(name) == "ZTHPGL32.FLT";
      // True for the plot filter as well, because it shares the export name and the preferences
      // block with ZTPIC32. The size check below therefore has to ask for hpgl first.
      bool pic = std::string(name) == "ZTPIC32.FLT" || hpgl;
      // Ordinal 2 is exported as ImportGR by ZTPIC32, as ImportGr by the others.
      EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(f.module, pic ? "ImportGR" : "ImportGr")),
                reinterpret_cast<void*>(f.import));
      if (std::string(name) == "ZTMAC32.FLT" || pic) {
        ASSERT_NE(block, nullptr);
        // At least, not exactly: GlobalAlloc may round a block up.
        EXPECT_GE(GlobalSize(block), hpgl ? kHpglPrefsSize : pic ? kPicPrefsSize : kMacPrefsSize);
      } else {
        EXPECT_EQ(block, nullptr);
      }
      // In ZTPIC32 and ZTHPGL32 this call opens a dialog, which would wait here for a user.
      if (!pic) f.prefs(GetModuleHandleA(nullptr), nullptr, block, 1);  // returns at once
      if (block) GlobalFree(block);
      WNDCLASSA c;
      EXPECT_TRUE(GetClassInfoA(f.module, "ZTDB3StatusBar", &c));
      EXPECT_EQ(c.cbWndExtra, 4);
      kept = f.module;
    }
    WNDCLASSA c;
    // Windows does not remove a library's classes when it is unloaded. A class left behind would
    // point to a window procedure that is no longer in memory, so the library has to unregister it
    // itself.
    EXPECT_FALSE(GetClassInfoA(kept, "ZTDB3StatusBar", &c));
  }
}

TEST(FilterLibraries, TheBarControlAnswersItsMessages) {
  if (!CanShowWindows()) GTEST_SKIP() << NoDisplay();
  Filter f("ZTGIF32.FLT");
  HWND bar = CreateWindowA("ZTDB3StatusBar", "", WS_POPUP, 0, 0, 100, 30, nullptr, nullptr,
                           f.module, nullptr);
  ASSERT_NE(bar, nullptr);
  // WM_USER + 1 sets the position, + 2 the range, + 3 the ticks and + 4 steps forward. The answers
  // are the previous values, so a check on one line proves what the line before it stored.
  EXPECT_EQ(SendMessageA(bar, WM_USER + 1, 0, 150), 0);
  EXPECT_EQ(SendMessageA(bar, WM_USER + 1, 0, 10), 100);  // it had stored 100
  // The low word is the minimum and the high word the maximum. 50 to 10 is refused, which the next
  // answer, still 0 and 100, confirms.
  EXPECT_EQ(SendMessageA(bar, WM_USER + 2, 0, MAKELPARAM(50, 10)), 0);
  EXPECT_EQ(SendMessageA(bar, WM_USER + 2, 0, MAKELPARAM(0, 20)), MAKELPARAM(0, 100));
  EXPECT_EQ(SendMessageA(bar, WM_USER + 3, 0, 0x8001), 0);
  EXPECT_EQ(SendMessageA(bar, WM_USER + 3, 0, 3), 0);
  // The step starts from 10 and would reach 25, but the range ends at 20. The next line gets that
  // 20 back.
  EXPECT_EQ(SendMessageA(bar, WM_USER + 4, 0, 15), 10);
  EXPECT_EQ(SendMessageA(bar, WM_USER + 1, 0, 0), 20);
  // 0x100 is DLGC_STATIC: the bar behaves like a label and asks for no keys.
  EXPECT_EQ(SendMessageA(bar, WM_GETDLGCODE, 0, 0), 0x100);
  DestroyWindow(bar);
}

TEST(FilterLibraries, TheBarIsDrawnWithItsFrameTicksAndDonePart) {
  if (!CanShowWindows()) GTEST_SKIP() << NoDisplay();
  Filter f("ZTGIF32.FLT");
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  // The bar is a child of a visible window, because a hidden one would not be painted and the copy
  // below would show nothing of it.
  HWND bar = CreateWindowA("ZTDB3StatusBar", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 30, parent,
                           nullptr, f.module, nullptr);
  ASSERT_NE(bar, nullptr);
  // Three ticks on a width of 100 stand at 25, 50 and 75. A height of 30 gives an inset of 3, so
  // the bar itself fills rows 3 to 26 and the ticks show above and below it.
  SendMessageA(bar, WM_USER + 3, 0, 3);
  SendMessageA(bar, WM_USER + 1, 0, 50);
  // Drawn into a bitmap through the control's own painting, as the dialog would show it.
  HDC screen = GetDC(bar);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 30);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 100, 30};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // UPDATENOW makes the control paint before this call returns. Without it the paint message would
  // still be waiting when BitBlt copies the pixels.
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  BitBlt(dc, 0, 0, 100, 30, screen, 0, 0, SRCCOPY);
  // The system colours go through GetNearestColor because a display with few colours changes them
  // when drawing; GetPixel returns the changed ones.
  COLORREF text = GetNearestColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  COLORREF done = GetNearestColor(dc, GetSysColor(COLOR_ACTIVEBORDER));
  COLORREF rest = GetNearestColor(dc, GetSysColor(COLOR_WINDOW));
  // When the theme gives both parts one colour, the control is expected to draw the done part
  // inverted, and the test follows it.
  if (done == rest) done = GetNearestColor(dc, ~done & 0xFFFFFF);
  for (int x : {25, 50, 75}) {
    EXPECT_EQ(GetPixel(dc, x, 1), text) << x;   // in the inset above the bar
    EXPECT_EQ(GetPixel(dc, x, 28), text) << x;  // and below it
  }
  // Between two ticks the inset stays empty, so the ticks are separate marks and not a filled
  // strip.
  EXPECT_NE(GetPixel(dc, 30, 1), text);
  EXPECT_EQ(GetPixel(dc, 0, 15), text);  // the frame, inset by 3 from top and bottom
  EXPECT_EQ(GetPixel(dc, 40, 3), text);
  EXPECT_EQ(GetPixel(dc, 40, 26), text);
  ASSERT_NE(done, rest);
  EXPECT_EQ(GetPixel(dc, 20, 15), done);  // split = 1 + 50 * 98 / 100 = 50
  // The split is the first column of the rest, so 49 is the last one of the done part.
  EXPECT_EQ(GetPixel(dc, 49, 15), done);
  EXPECT_EQ(GetPixel(dc, 60, 15), rest);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(bar, screen);
  // The bar goes with its parent.
  DestroyWindow(parent);
}

struct GifCase {
  const char* name;
  int w, h;
};

TEST(FilterLibraries, GifMetafilesShowImageMagicksPixels) {
  Filter f("ZTGIF32.FLT");
  // The first element names its type so that the list's type can be deduced; the bare braces after
  // it could not do that alone.
  for (GifCase c : {GifCase{"colours8", 37, 45}, {"interlaced23", 30, 23}, {"bilevel", 33, 21},
                    {"colours3bit", 23, 21}, {"two_images", 23, 21}}) {
    SCOPED_TRACE(c.name);
    Imported im;
    Import(f, Fixture(std::string(c.name) + ".gif"), false, im);
    ASSERT_EQ(im.result, 0);
    ASSERT_NE(im.bits, nullptr);
    // For GIF the right and bottom edges are the width and height themselves, with the origin at
    // (0,0).
    EXPECT_EQ(im.info.right, c.w);
    EXPECT_EQ(im.info.bottom, c.h);
    EXPECT_EQ(im.info.unitsPerInch, 72);
    // The type word 1 marks a metafile in memory. It also shows that the block starts with the
    // standard header and has no placeable header before it.
    EXPECT_EQ(GetLE16(Bits(im.bits).data()), 1);
    EXPECT_EQ(Play(im.bits, c.w, c.h), ReadBytes(Fixture(std::string(c.name) + ".rgb")));
  }
}

TEST(FilterLibraries, MacPaintMetafilesShowImageMagicksPixelsCropped) {
  Filter f("ZTMAC32.FLT");
  struct {
    const char* name;
    int x, y, w, h;
  } cases[] = {{"shapes", 15, 100, 485, 130}, {"dot", 300, 10, 1, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    Imported im;
    Import(f, Fixture(std::string(c.name) + ".mac"), false, im);
    ASSERT_EQ(im.result, 0);
    EXPECT_EQ(im.info.right, c.w);
    EXPECT_EQ(im.info.bottom, c.h);
    EXPECT_EQ(im.info.unitsPerInch, 72);
    auto page = ReadBytes(Fixture(std::string(c.name) + ".rgb"));
    EXPECT_EQ(Play(im.bits, c.w, c.h), Crop(page, 576, c.x, c.y, c.w, c.h));
  }
  Imported white;
  Import(f, Fixture("white.mac"), false, white);
  ASSERT_EQ(white.result, 0);
  // A page without black pixels is no error: the box is empty but a valid metafile still comes
  // back.
  EXPECT_EQ(white.info.right, 0);
  EXPECT_EQ(white.info.bottom, 0);
  // Only the header, the stretch-mode record and the end record.
  EXPECT_EQ(GetLE32(Bits(white.bits).data() + 6), 9u + 4u + 3u);
}

TEST(FilterLibraries, TiffMetafilesShowImageMagicksPixels) {
  Filter f("ZTTIFF32.FLT");
  for (const char* name : {"none", "predictor", "planar", "motorola", "palette8", "grey8", "black_white"}) {
    SCOPED_TRACE(name);
    Imported im;
    Import(f, Fixture(std::string(name) + ".tif"), false, im);
    ASSERT_EQ(im.result, 0);
    // The box ends on the last pixel: a picture of 29 x 37 reports 28 and 36. That differs from
    // the GIF and MacPaint filters, so the page is played one larger than the box each way.
    EXPECT_EQ(im.info.right, 28);
    EXPECT_EQ(im.info.bottom, 36);
    EXPECT_EQ(im.info.unitsPerInch, 72);
    EXPECT_EQ(Play(im.bits, 29, 37), ReadBytes(Fixture(std::string(name) + ".rgb")));
  }
  Imported fax;
  Import(f, Fixture("fax.tif"), false, fax);
  ASSERT_EQ(fax.result, 0);
  // The fax file is checked at its full size of 2600 x 133, with no look at the box.
  EXPECT_EQ(Play(fax.bits, 2600, 133), ReadBytes(Fixture("fax.rgb")));
  // ImageMagick's JPEG files carry their tables in an entry of the undefined field type.
  Imported jpeg;
  Import(f, Fixture("jpeg.tif"), false, jpeg);
  EXPECT_EQ(jpeg.result, 5301);
  EXPECT_EQ(jpeg.bits, nullptr);
}

// A PIC chart: a red square, a blue line across it.
std::vector<uint8_t> PicChart() {
  // Chart y grows upwards, so the line at 100 runs close to the top of the square, which reaches
  // from 10 to 110. It is drawn after the square and lies over the red.
  return PicBuilder().Colour(1).Area(false, {{10, 10}, {110, 10}, {110, 110}, {10, 110}})
      .Colour(3).Move(10, 100).Line(110, 100).End();
}

// Plays a metafile whose box starts at (left, top).
std::vector<uint8_t> PlayFrom(HGLOBAL bits, int left, int top, int w, int h);

TEST(FilterLibraries, PicMetafilesDrawTheChart) {
  Filter f("ZTPIC32.FLT");
  std::string path = OwnFile("filter_test_chart");
  WriteBytes(path, PicChart());
  Imported im;
  Import(f, path, false, im);
  ASSERT_EQ(im.result, 0);
  // x 10..110 and y -110..-10, widened by 5 on every side.
  EXPECT_EQ(im.info.left, 5);
  EXPECT_EQ(im.info.top, -115);
  EXPECT_EQ(im.info.right, 115);
  EXPECT_EQ(im.info.bottom, -5);
  // The box measures 110 each way; the integer division drops the remainder and gives 18.
  EXPECT_EQ(im.info.unitsPerInch, 110 / 6);
  auto rgb = PlayFrom(im.bits, 5, -115, 110, 110);
  auto at = [&](int x, int y) {  // in the picture's own units
    // Turns picture units into a byte offset: (60,-60) is column 55 of row 55, thus (55 * 110 +
    // 55) * 3 = 18315.
    size_t i = (size_t(y + 115) * 110 + size_t(x - 5)) * 3;
    return std::vector<uint8_t>(rgb.begin() + std::ptrdiff_t(i), rgb.begin() + std::ptrdiff_t(i) + 3);
  };
  EXPECT_EQ(at(60, -60), (std::vector<uint8_t>{255, 0, 0}));
  EXPECT_EQ(at(60, -100), (std::vector<uint8_t>{0, 0, 255}));
  // This point is in the 5-unit margin outside the square, so it stays white.
  EXPECT_EQ(at(7, -112), (std::vector<uint8_t>{255, 255, 255}));
  auto bad = PicChart();
  // A wrong byte near the start makes the file one of the wrong kind, 5301. A chart that merely
  // stops early is recognised and then fails while being read, 5309.
  bad[16] = 7;
  WriteBytes(path, bad);
  Imported refused;
  Import(f, path, false, refused);
  EXPECT_EQ(refused.result, 5301);
  auto open = PicChart();
  open.pop_back();  // no end opcode
  WriteBytes(path, open);
  Imported early;
  Import(f, path, false, early);
  EXPECT_EQ(early.result, 5309);
  EXPECT_EQ(early.bits, nullptr);
  DeleteFileA(path.c_str());
  Imported missing;
  Import(f, "no_such_chart.pic", false, missing);
  // A file that can't be opened has a result of its own here, 5381; the other filters report it
  // differently.
  EXPECT_EQ(missing.result, 5381);
}

TEST(FilterLibraries, HpglMetafilesDrawThePlot) {
  Filter f("ZTHPGL32.FLT");
  HGLOBAL none = nullptr;
  // The answer is the library's own version whatever the caller asks with, so the caller can tell
  // a mismatch from it.
  EXPECT_EQ(f.info(3, "", &none, 0), 2);  // another version: no block
  EXPECT_EQ(none, nullptr);
  std::string path = OwnFile("filter_test_plot");
  const char plot[] = "IN;SP2;PT1;PA100,100;PD300,100;PU;SP4;PA100,200;RR100,50;";
  // sizeof counts the terminator of the literal, which is no part of the plot.
  WriteBytes(path, std::vector<uint8_t>(plot, plot + sizeof plot - 1));
  Imported im;
  Import(f, path, false, im);
  ASSERT_EQ(im.result, 0);
  // x 100..300, y -250..-100, widened by 25.
  EXPECT_EQ(im.info.left, 75);
  EXPECT_EQ(im.info.top, -275);
  EXPECT_EQ(im.info.right, 325);
  EXPECT_EQ(im.info.bottom, -75);
  EXPECT_EQ(im.info.unitsPerInch, 936);
  // The page has the size of the box: 325 - 75 = 250 wide and -75 + 275 = 200 high.
  auto rgb = PlayFrom(im.bits, 75, -275, 250, 200);
  auto at = [&](int x, int y) {
    size_t i = (size_t(y + 275) * 250 + size_t(x - 75)) * 3;
    return std::vector<uint8_t>(rgb.begin() + std::ptrdiff_t(i), rgb.begin() + std::ptrdiff_t(i) + 3);
  };
  EXPECT_EQ(at(200, -100), (std::vector<uint8_t>{255, 0, 0}));   // pen 2's line
  // RR is relative: from (100,200) it covers x 100 to 200 and y 200 to 250, and (150,-225) is its
  // middle. The white point checked next lies between the line and the fill.
  EXPECT_EQ(at(150, -225), (std::vector<uint8_t>{0, 0, 255}));   // pen 4's solid fill
  EXPECT_EQ(at(250, -150), (std::vector<uint8_t>{255, 255, 255}));
  const char unknown[] = "IN;PD10,10;ZZ;";
  WriteBytes(path, std::vector<uint8_t>(unknown, unknown + sizeof unknown - 1));
  Imported bad;
  Import(f, path, false, bad);
  // As in the decoder's own tests, the line before the unknown command does not survive as a
  // partial picture.
  EXPECT_EQ(bad.result, 5309);
  EXPECT_EQ(bad.bits, nullptr);
  DeleteFileA(path.c_str());
}

// A binary metafile of 16-bit elements: class, id, parameters (short form, padded).
std::vector<uint8_t> CgmElements(const std::vector<std::pair<int, std::vector<uint8_t>>>& elements) {
  std::vector<uint8_t> out;
  for (const auto& [code, params] : elements) {
    // The header word has the class in its top 4 bits, the id in the next 7 and the length in the
    // low 5. A length of 31 would announce the long form, so parameters must stay at 30 bytes or
    // fewer. The rectangle, class 4 id 11 with 8 bytes, becomes 0x4168, high byte first.
    uint16_t w = static_cast<uint16_t>(code << 5 | int(params.size()));
    out.push_back(uint8_t(w >> 8));
    out.push_back(uint8_t(w));
    out.insert(out.end(), params.begin(), params.end());
    // Elements start on even offsets. The padding byte is not counted in the length.
    if (params.size() % 2) out.push_back(0);
  }
  return out;
}
// CgmElements shifts this value up by five more bits to make room for the length.
constexpr int Cgm(int cls, int id) { return cls << 7 | id; }

TEST(FilterLibraries, CgmMetafilesDrawThePicture) {
  // Kept beyond the inner scope for the class lookup at the end, after the library is gone.
  HMODULE kept;
  {
    Filter f("ZTCGM32.FLT");
    ASSERT_NE(f.module, nullptr);
    ASSERT_NE(f.info, nullptr);
    ASSERT_NE(f.import, nullptr);
    ASSERT_NE(f.prefs, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(f.module, "ImportGR")), reinterpret_cast<void*>(f.import));
    WNDCLASSA c;
    EXPECT_TRUE(GetClassInfoA(f.module, "ZTDB3StatusBar", &c));
    HGLOBAL block = nullptr;
    ASSERT_EQ(f.info(2, "", &block, 0), 2);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(GlobalSize(block), kCgmPrefsSize);
    auto* b = static_cast<uint8_t*>(GlobalLock(block));
    // A fresh block counts as accepted, so an import works without the preferences dialog having
    // been shown.
    EXPECT_EQ(GetLE32(b), 1u);  // accepted
    // The four options are joined by OR, which gives 0 only if none of them is set.
    EXPECT_EQ(GetLE32(b + 4) | GetLE32(b + 8) | GetLE32(b + 12) | GetLE32(b + 16), 0u);
    GlobalUnlock(block);
    GlobalFree(block);

    // Extent 0..100 with y upward; a blue background and a red square in the lower left.
    std::string path = OwnFile("filter_test_cgm");
    // The order is that of the standard: begin metafile, begin picture, extent and background,
    // then the picture body with solid fill, colour index 2 and the rectangle, then the two ends.
    // No colour table is set, so index 2 has to be red by default. The single 0 in the begin
    // elements is a name of length zero.
    WriteBytes(path, CgmElements({{Cgm(0, 1), {0}}, {Cgm(0, 3), {0}},
                                  {Cgm(2, 6), {0, 0, 0, 0, 0, 100, 0, 100}}, {Cgm(2, 7), {0, 0, 255}},
                                  {Cgm(0, 4), {}}, {Cgm(5, 22), {0, 1}}, {Cgm(5, 23), {2}},
                                  {Cgm(4, 11), {0, 0, 0, 0, 0, 50, 0, 50}}, {Cgm(0, 5), {}}, {Cgm(0, 2), {}}}));
    Imported im;
    Import(f, path, false, im);
    ASSERT_EQ(im.result, 0);
    EXPECT_EQ(im.info.left, 0);
    EXPECT_EQ(im.info.top, 0);
    // The longer side is brought to 8640 units, six inches at 1440 to the inch.
    EXPECT_EQ(im.info.right, 8640);
    EXPECT_EQ(im.info.bottom, 8640);
    EXPECT_EQ(im.info.unitsPerInch, 1440);
    EXPECT_EQ(GetLE16(Bits(im.bits).data()), 1);  // a memory metafile
    // Played at 96 units to the pixel.
    std::vector<uint8_t> b2 = Bits(im.bits);
    HMETAFILE mf = SetMetaFileBitsEx(UINT(b2.size()), b2.data());
    ASSERT_NE(mf, nullptr);
    BITMAPINFO bi{};
    // 8640 / 96 gives 90 pixels each way.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 90, -90, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pixels = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, dib);
    std::memset(pixels, 0xFF, 90 * 90 * 4);
    // The mode must be set before the extents, because the default mode ignores them.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 8640, 8640, nullptr);
    SetViewportExtEx(dc, 90, 90, nullptr);
    EXPECT_TRUE(PlayMetaFile(dc, mf));
    GdiFlush();
    auto at = [&](int x, int y) {
      const uint8_t* p = static_cast<const uint8_t*>(pixels) + (y * 90 + x) * 4;
      return std::vector<uint8_t>{p[2], p[1], p[0]};
    };
    // Rows count downwards here, so the lower left corner has a large y. The square covers half of
    // each side, columns 0 to 44 and rows 45 to 89; the other point lies in the background.
    EXPECT_EQ(at(20, 70), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(at(70, 20), (std::vector<uint8_t>{0, 0, 255}));
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    DeleteMetaFile(mf);

    // Broken and empty metafiles, a missing file, no block and a cancelled block.
    struct Case {
      std::vector<uint8_t> bytes;
      int16_t result;
    } cases[] = {
        {{'B', 'E', 'G', 'M', 'F'}, 5309},
        {CgmElements({{Cgm(0, 1), {0}}, {Cgm(0, 3), {0}}, {Cgm(0, 4), {}}, {Cgm(0, 5), {}}, {Cgm(0, 2), {}}}), 5317},
        {CgmElements({{Cgm(0, 1), {0}}, {Cgm(0, 3), {0}}, {Cgm(0, 4), {}}, {Cgm(4, 1), {0, 0, 0, 9}}}), 5309},
    };
    for (const Case& k : cases) {
      WriteBytes(path, k.bytes);
      Imported bad;
      Import(f, path, false, bad);
      // The size in the message tells which case failed.
      EXPECT_EQ(bad.result, k.result) << k.bytes.size();
      EXPECT_EQ(bad.bits, nullptr);
    }
    Imported missing;
    Import(f, "no_such_picture.cgm", false, missing);
    // Here a file that can't be opened counts as a read error, unlike in ZTPIC32 with its 5381.
    EXPECT_EQ(missing.result, 5309);
    uint8_t spec[kImportFileSpecSize];
    ImportFileSpec s;
    s.noDialog = 1;
    s.path = path;
    ASSERT_TRUE(WriteImportFileSpec(s, spec));
    uint8_t info[kImportPictureInfoSize] = {};
    // Without a preferences block the import is refused with 5315, although the file exists and
    // could be opened.
    EXPECT_EQ(f.import(nullptr, spec, info, nullptr), 5315);
    HGLOBAL refused = nullptr;
    ASSERT_EQ(f.info(2, "", &refused, 0), 2);
    // Zero in the first field is what Cancel in the preferences dialog leaves behind, so this case
    // needs no window.
    PutLE32(static_cast<uint8_t*>(GlobalLock(refused)), 0);
    GlobalUnlock(refused);
    EXPECT_EQ(f.import(nullptr, spec, info, refused), 5355);
    EXPECT_EQ(GetLE32(info), 0u);
    GlobalFree(refused);
    DeleteFileA(path.c_str());
    kept = f.module;
  }
  WNDCLASSA c;
  EXPECT_FALSE(GetClassInfoA(kept, "ZTDB3StatusBar", &c));
}

TEST(FilterLibraries, WmfBitsAreTheFilesOwnWithTheBoxOfItsRecords) {
  Filter f("ZTWMF32.FLT");
  // A metafile GDI itself wrote.
  std::string path = OwnFile("filter_test_gdi");
  // GDI writes the records straight to the file. DeleteMetaFile releases the handle and leaves the
  // file in place for the filter to read.
  HDC dc = CreateMetaFileA(path.c_str());
  Rectangle(dc, 10, 20, 300, 150);
  MoveToEx(dc, -4, 7, nullptr);
  LineTo(dc, 60, 450);
  DeleteMetaFile(CloseMetaFile(dc));
  Imported im;
  Import(f, path, false, im);
  ASSERT_EQ(im.result, 0);
  // The bits are not rebuilt: the block equals the file byte for byte.
  EXPECT_EQ(Bits(im.bits), ReadBytes(path));
  // The box joins the two shapes: left -4 and top 7 come from the line's start, right 300 from the
  // rectangle, bottom 450 from the line's end.
  EXPECT_EQ(im.info.left, -4);
  EXPECT_EQ(im.info.top, 7);
  EXPECT_EQ(im.info.right, 300);
  EXPECT_EQ(im.info.bottom, 450);
  EXPECT_EQ(im.info.unitsPerInch, 150);
  DeleteFileA(path.c_str());

  WmfBuilder b;
  // A rectangle record stores its parameters in reverse: bottom, right, top, left.
  b.Record(0x041B, {90, 80, 7, 3});
  WriteBytes(path, b.Placeable(true));
  Imported bad;
  Import(f, path, false, bad);
  EXPECT_EQ(bad.result, 5301);
  EXPECT_EQ(bad.bits, nullptr);
  WriteBytes(path, b.Placeable());
  Imported good;
  Import(f, path, false, good);
  ASSERT_EQ(good.result, 0);
  // The placeable header is left out of the result; the block holds the plain metafile behind it.
  EXPECT_EQ(Bits(good.bits), b.Bytes());
  DeleteFileA(path.c_str());
}

TEST(FilterLibraries, BadFilesGiveTheirResults) {
  Filter gif("ZTGIF32.FLT"), mac("ZTMAC32.FLT"), wmf("ZTWMF32.FLT"), tiff("ZTTIFF32.FLT");
  std::string path = OwnFile("filter_test_bad");
  auto good = ReadBytes(Fixture("colours8.gif"));
  // The cases borrow the four filters by pointer, so those must stay loaded until the loop is
  // done. Whatever the result, no block may come back.
  struct Case {
    const Filter* filter;
    std::vector<uint8_t> bytes;
    int16_t result;
  } cases[] = {
      {&gif, std::vector<uint8_t>(good.begin(), good.begin() + 300), 5301},
      {&gif, ReadBytes(Fixture("version89.gif")), 5301},
      {&gif, ReadBytes(Fixture("white.mac")), 5301},
      {&mac, std::vector<uint8_t>(1951, 0), 5301},
      {&mac, std::vector<uint8_t>(53073, 0), 5301},
      {&mac, good, 5301},
      {&wmf, std::vector<uint8_t>(3, 0), 5309},
      {&wmf, good, 5309},
      {&tiff, ReadBytes(Fixture("white.mac")), 5301},
      {&tiff, good, 5307},  // "GIF": its second byte passes for a byte order; no directory follows
  };
  for (const Case& c : cases) {
    WriteBytes(path, c.bytes);
    Imported im;
    Import(*c.filter, path, false, im);
    EXPECT_EQ(im.result, c.result) << c.bytes.size();
    EXPECT_EQ(im.bits, nullptr);
  }
  DeleteFileA(path.c_str());
  // The metafile filter answers -1 for a file it can't open, where the other three give 5301.
  for (auto [filter, result] : {std::pair{&gif, int16_t(5301)}, {&mac, int16_t(5301)}, {&wmf, int16_t(-1)},
                                 {&tiff, int16_t(5301)}}) {
    Imported im;
    Import(*filter, "no_such_picture.gif", false, im);
    EXPECT_EQ(im.result, result);
  }
}

// The progress dialogs: a hook sees each dialog start and, when asked, presses Cancel.
HHOOK gHook;
// The flags steer AfterMessage, which tries them in a fixed order: the pen colours by caption, the
// message box, OK, then Cancel. A test that wants Cancel must therefore have gPrefsOk off.
bool gCancel;
bool gPrefsOk;
bool gPenColours;  // the plot filter's preferences: pen 2's red to 10, paper B, OK
std::string gBoxText;  // what the last message box said
RECT gDialogRect;      // where the last dialog stood once it was set up
int gDialogs;
// Stays -1 if no dialog with a bar was destroyed.
int gBarAtDestroy;

// Runs after the window procedure has handled the message, so on WM_INITDIALOG the controls are
// filled in and the dialog is at its final place. Without this hook a modal dialog would wait for
// a user and the test would hang.
LRESULT CALLBACK AfterMessage(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
  if (code == HC_ACTION && m->message == WM_INITDIALOG) {
    ++gDialogs;
    GetWindowRect(m->hwnd, &gDialogRect);
    char caption[64] = {};
    GetWindowTextA(m->hwnd, caption, sizeof caption);
    if (gPenColours && std::strcmp(caption, ".PLT Import Filter 1.0") == 0) {
      // The clicks are posted, not sent: they wait until the dialog's own message loop runs. The
      // second click opens the pen dialog, whose start brings this hook back with the other
      // caption.
      PostMessageA(GetDlgItem(m->hwnd, 131), BM_CLICK, 0, 0);
      PostMessageA(GetDlgItem(m->hwnd, 123), BM_CLICK, 0, 0);
    } else if (gPenColours && std::strcmp(caption, "Pen Colors") == 0) {
      PostMessageA(GetDlgItem(m->hwnd, 101), BM_CLICK, 0, 0);
      PostMessageA(m->hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10),
                   reinterpret_cast<LPARAM>(GetDlgItem(m->hwnd, 112)));
      PostMessageA(m->hwnd, WM_COMMAND, IDOK, 0);
      // OK for the outer dialog is queued behind the inner one's OK, so the pen dialog has closed
      // when it is handled.
      PostMessageA(GetParent(m->hwnd), WM_COMMAND, IDOK, 0);
    } else if (std::strcmp(caption, "Error") == 0) {  // a message box with the default caption
      char text[256] = {};
      GetDlgItemTextA(m->hwnd, 0xFFFF, text, sizeof text);
      // Keeps the text for the test, then closes the box as a user would.
      gBoxText = text;
      PostMessageA(m->hwnd, WM_COMMAND, IDOK, 0);
    } else if (gPrefsOk) {
      // Control 21 is the check box in the PIC and CGM preferences. Its click comes before OK so
      // that the changed state is what gets stored.
      PostMessageA(GetDlgItem(m->hwnd, 21), BM_CLICK, 0, 0);
      PostMessageA(m->hwnd, WM_COMMAND, IDOK, 0);
    } else if (gCancel) {
      PostMessageA(m->hwnd, WM_COMMAND, IDCANCEL, 0);
    }
  }
  // Passed on in each case, so that other hooks on the thread still see the message.
  return CallNextHookEx(gHook, code, wp, lp);
}

// Runs before the window procedure. A parent gets WM_DESTROY ahead of its children, so the bar
// still exists and can be asked. Setting the position to 100 returns the one before, which is the
// value wanted. The class name is compared because another window may have a control numbered 106.
LRESULT CALLBACK BeforeMessage(int code, WPARAM wp, LPARAM lp) {
  auto* m = reinterpret_cast<CWPSTRUCT*>(lp);
  if (code == HC_ACTION && m->message == WM_DESTROY) {
    HWND bar = GetDlgItem(m->hwnd, 106);
    char cls[32] = {};
    if (bar && GetClassNameA(bar, cls, sizeof cls) && std::strcmp(cls, "ZTDB3StatusBar") == 0)
      gBarAtDestroy = int(SendMessageA(bar, WM_USER + 1, 0, 100));
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

class ProgressDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping leaves SetUp, but TearDown still runs. It recognises this case by the null gHook
    // and touches neither owner_ nor before_, which have no value then.
    if (!CanShowWindows()) GTEST_SKIP() << NoDisplay();
    owner_ = CreateWindowA("STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
    // The filters get no window handle from Import, so the dialogs depend on the thread's active
    // window; the last test shows what happens without one.
    SetActiveWindow(owner_);
    // Both hooks watch this thread alone, which is why they need no module handle.
    gHook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
    before_ = SetWindowsHookExA(WH_CALLWNDPROC, BeforeMessage, nullptr, GetCurrentThreadId());
    gCancel = false;
    gPrefsOk = false;
    gPenColours = false;
    gBoxText.clear();
    gDialogs = 0;
    gBarAtDestroy = -1;
    ASSERT_NE(owner_, nullptr);
    ASSERT_EQ(GetActiveWindow(), owner_);
  }
  void TearDown() override {
    if (!gHook) return;
    UnhookWindowsHookEx(gHook);
    // Cleared so that a later skipped test does not try to remove the hook again.
    gHook = nullptr;
    UnhookWindowsHookEx(before_);
    DestroyWindow(owner_);
  }
  HWND owner_;
  HHOOK before_;
};

TEST_F(ProgressDialogs, RunTheConversionAndEndWithItsResult) {
  Filter gif("ZTGIF32.FLT"), mac("ZTMAC32.FLT"), wmf("ZTWMF32.FLT"), tiff("ZTTIFF32.FLT"),
      pic("ZTPIC32.FLT");
  Imported g, m, t, c;
  Import(gif, Fixture("colours8.gif"), true, g);
  EXPECT_EQ(g.result, 0);
  // Centred on the screen.
  int dw = gDialogRect.right - gDialogRect.left, dh = gDialogRect.bottom - gDialogRect.top;
  // Both positions come from integer halves, as the filter computes them, so an odd difference
  // does not matter.
  EXPECT_EQ(gDialogRect.left, (GetSystemMetrics(SM_CXSCREEN) - dw) / 2);
  EXPECT_EQ(gDialogRect.top, (GetSystemMetrics(SM_CYSCREEN) - dh) / 2);
  EXPECT_EQ(Play(g.bits, 37, 45), ReadBytes(Fixture("colours8.rgb")));
  Import(mac, Fixture("dot.mac"), true, m);
  EXPECT_EQ(m.result, 0);
  EXPECT_EQ(m.info.right, 1);
  Import(tiff, Fixture("strips.tif"), true, t);
  EXPECT_EQ(t.result, 0);
  EXPECT_EQ(Play(t.bits, 29, 37), ReadBytes(Fixture("strips.rgb")));
  std::string chart = OwnFile("filter_test_dialog_chart");
  WriteBytes(chart, PicChart());
  Import(pic, chart, true, c);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(c.info.right, 115);
  DeleteFileA(chart.c_str());
  // One dialog for each of the four interactive imports so far.
  EXPECT_EQ(gDialogs, 4);

  std::string path = OwnFile("filter_test_dialog");
  WmfBuilder b;
  // A single line-to record is the whole drawing, so the conversion is over almost at once and the
  // bar must still end full.
  b.Record(0x0213, {10, 20});
  WriteBytes(path, b.Bytes());
  Imported w;
  Import(wmf, path, true, w);
  EXPECT_EQ(w.result, 0);
  EXPECT_EQ(gDialogs, 5);
  EXPECT_EQ(gBarAtDestroy, 100);  // the bar ends full before the dialog goes
  DeleteFileA(path.c_str());
}

TEST_F(ProgressDialogs, CancelGives5310AndNoBits) {
  gCancel = true;
  Filter gif("ZTGIF32.FLT"), mac("ZTMAC32.FLT"), wmf("ZTWMF32.FLT"), tiff("ZTTIFF32.FLT"),
      pic("ZTPIC32.FLT");
  std::string chart = OwnFile("filter_test_cancel_chart");
  WriteBytes(chart, PicChart());
  std::string path = OwnFile("filter_test_cancel");
  WmfBuilder b;
  b.Record(0x0213, {10, 20});
  WriteBytes(path, b.Bytes());
  struct {
    const Filter* f;
    std::string file;
  } cases[] = {{&gif, Fixture("colours8.gif")}, {&mac, Fixture("shapes.mac")}, {&wmf, path},
                 {&tiff, Fixture("none.tif")}, {&pic, chart}};
  for (auto& c : cases) {
    Imported im;
    Import(*c.f, c.file, true, im);
    EXPECT_EQ(im.result, 5310) << c.file;
    EXPECT_EQ(im.bits, nullptr) << c.file;
  }
  EXPECT_EQ(gDialogs, 5);
  DeleteFileA(path.c_str());
  DeleteFileA(chart.c_str());
}

TEST_F(ProgressDialogs, PicPreferencesDialog) {
  Filter f("ZTPIC32.FLT");
  HGLOBAL block = nullptr;
  ASSERT_EQ(f.info(2, "", &block, 0), 2);
  // Cancel: the next ImportGR refuses without opening the file; the one after converts again.
  gCancel = true;
  f.prefs(GetModuleHandleA(nullptr), owner_, block, 1);
  EXPECT_EQ(gDialogs, 1);
  uint8_t spec[kImportFileSpecSize], info[kImportPictureInfoSize] = {};
  ImportFileSpec s;
  s.noDialog = 1;
  s.path = "no_such_chart.pic";
  ASSERT_TRUE(WriteImportFileSpec(s, spec));
  // The file does not exist, so 5355 instead of 5381 shows that the refusal comes first. The
  // second call gives 5381: the refusal has reset the flag in the block.
  EXPECT_EQ(f.import(nullptr, spec, info, block), 5355);
  EXPECT_EQ(f.import(nullptr, spec, info, block), 5381);
  // OK with the box clicked stores Force Vector Fonts.
  gCancel = false;
  gPrefsOk = true;
  f.prefs(GetModuleHandleA(nullptr), owner_, block, 1);
  EXPECT_EQ(gDialogs, 2);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  // The first field was 0 by default, so one click turns it to 1.
  EXPECT_EQ(GetLE32(p), 1u);
  GlobalUnlock(block);
  gPrefsOk = false;
  std::string path = OwnFile("filter_test_vector");
  // The text makes the conversion pass through the vector fonts just chosen.
  WriteBytes(path, PicBuilder().Size(10, 20).Move(100, 100).Text(0, 0, "Chart").Line(300, 300).End());
  s.path = path;
  ASSERT_TRUE(WriteImportFileSpec(s, spec));
  EXPECT_EQ(f.import(nullptr, spec, info, block), 0);
  ImportPictureInfo got;
  ReadImportPictureInfo(info, got);
  EXPECT_NE(got.bits, 0u);
  // The entry is called directly here, with no Imported to own the block.
  if (got.bits) GlobalFree(reinterpret_cast<HGLOBAL>(uintptr_t(got.bits)));
  GlobalFree(block);
  DeleteFileA(path.c_str());
}

TEST_F(ProgressDialogs, Gif89IsRefusedWithAMessageOnlyWhenInteractive) {
  Filter gif("ZTGIF32.FLT");
  Imported quiet;
  Import(gif, Fixture("version89.gif"), false, quiet);
  EXPECT_EQ(quiet.result, 5301);
  EXPECT_EQ(gDialogs, 0);
  Imported shown;
  // The hook answers the message box too; otherwise the import would stay inside it and not
  // return.
  Import(gif, Fixture("version89.gif"), true, shown);
  EXPECT_EQ(shown.result, 5301);
  EXPECT_EQ(gDialogs, 2);  // the progress dialog and the message box
  EXPECT_EQ(gBoxText, "This file is GIF 89.  This format is not yet supported.");
}

TEST_F(ProgressDialogs, HpglPreferencesAndProgress) {
  Filter f("ZTHPGL32.FLT");
  HGLOBAL block = nullptr;
  ASSERT_EQ(f.info(2, "", &block, 0), 2);
  std::string path = OwnFile("filter_test_dialog_plot");
  const char plot[] = "IN;SP1;PA10,10;PD500,500;";
  WriteBytes(path, std::vector<uint8_t>(plot, plot + sizeof plot - 1));
  uint8_t spec[kImportFileSpecSize], info[kImportPictureInfoSize] = {};
  ImportFileSpec s;
  // noDialog is left at its default, so the import below shows its progress.
  s.path = path;
  ASSERT_TRUE(WriteImportFileSpec(s, spec));
  // Cancel in the preferences: the next import gives 5310; the flag is cleared by it.
  gCancel = true;
  f.prefs(GetModuleHandleA(nullptr), owner_, block, 1);
  EXPECT_EQ(gDialogs, 1);
  // The count of 2 after the next import shows that this refused one opened no progress dialog.
  // ZTPIC32 gives 5355 in the same situation.
  EXPECT_EQ(f.import(nullptr, spec, info, block), 5310);
  gCancel = false;
  EXPECT_EQ(f.import(nullptr, spec, info, block), 0);  // with the progress dialog
  EXPECT_EQ(gDialogs, 2);
  ImportPictureInfo got;
  ReadImportPictureInfo(info, got);
  // The line ends at x 500, plus the margin of 25.
  EXPECT_EQ(got.right, 525);
  if (got.bits) GlobalFree(reinterpret_cast<HGLOBAL>(uintptr_t(got.bits)));
  // The paper size and pen 2's red through the two dialogs.
  gPenColours = true;
  f.prefs(GetModuleHandleA(nullptr), owner_, block, 1);
  // Two more: the preferences and, opened from them, the pen colours.
  EXPECT_EQ(gDialogs, 4);
  auto* p = static_cast<uint8_t*>(GlobalLock(block));
  EXPECT_EQ(GetLE32(p + 4), 1u);                // paper B
  // Red is the low byte. The pen started as 0x0000FF, and the scroll message moved it from 255 to
  // 10.
  EXPECT_EQ(GetLE32(p + 8 + 4), 0x00000Au);     // pen 2: red 10, green 0, blue 0
  EXPECT_EQ(GetLE32(p + 8), 0u);                // pen 1 untouched
  EXPECT_EQ(GetLE32(p), 936u);
  GlobalUnlock(block);
  GlobalFree(block);
  DeleteFileA(path.c_str());
}

TEST_F(ProgressDialogs, CgmPreferencesAndProgress) {
  Filter f("ZTCGM32.FLT");
  HGLOBAL block = nullptr;
  ASSERT_EQ(f.info(2, "", &block, 0), 2);
  gPrefsOk = true;  // Force Vector Fonts clicked, then OK
  f.prefs(GetModuleHandleA(nullptr), owner_, block, 1);
  // The preferences dialog is the first one; the later counts go on from here.
  EXPECT_EQ(gDialogs, 1);
  auto* b = static_cast<uint8_t*>(GlobalLock(block));
  EXPECT_EQ(GetLE32(b), 1u);
  EXPECT_EQ(GetLE32(b + 8), 1u);
  EXPECT_EQ(GetLE32(b + 4) | GetLE32(b + 12) | GetLE32(b + 16), 0u);
  GlobalUnlock(block);
  gPrefsOk = false;
  gCancel = true;  // the dialog left with Cancel: the import is refused
  f.prefs(GetModuleHandleA(nullptr), owner_, block, 1);
  b = static_cast<uint8_t*>(GlobalLock(block));
  // Cancel writes 0 to the first field alone, so opening the dialog again would show the earlier
  // choices.
  EXPECT_EQ(GetLE32(b), 0u);
  EXPECT_EQ(GetLE32(b + 8), 1u);  // the choices kept
  GlobalUnlock(block);
  GlobalFree(block);

  std::vector<std::pair<int, std::vector<uint8_t>>> elements = {
      {Cgm(0, 1), {0}}, {Cgm(0, 3), {0}}, {Cgm(0, 4), {}}};
  // Fifty lines from (0,0) to (i,9) give the conversion some length. Eight bytes of parameters
  // stay within the short form.
  for (int i = 0; i < 50; ++i) elements.push_back({Cgm(4, 1), {0, 0, 0, 0, 0, uint8_t(i), 0, 9}});
  elements.push_back({Cgm(0, 5), {}});
  elements.push_back({Cgm(0, 2), {}});
  std::string path = OwnFile("filter_test_cgm_dialog");
  WriteBytes(path, CgmElements(elements));
  Imported cancelled;
  Import(f, path, true, cancelled);
  // Import fetches a fresh block, so the refusal stored above plays no part: 5310 comes from
  // Cancel in the progress dialog, while a block left with Cancel gives 5355.
  EXPECT_EQ(cancelled.result, 5310);
  EXPECT_EQ(cancelled.bits, nullptr);
  EXPECT_EQ(gDialogs, 3);
  gCancel = false;
  Imported im;
  Import(f, path, true, im);
  EXPECT_EQ(im.result, 0);
  EXPECT_NE(im.bits, nullptr);
  EXPECT_EQ(gDialogs, 4);
  DeleteFileA(path.c_str());
}

TEST_F(ProgressDialogs, NoActiveWindowGives5310) {
  DestroyWindow(owner_);
  // Set to null because TearDown destroys owner_ again; for a null handle that call fails and does
  // nothing.
  owner_ = nullptr;
  ASSERT_EQ(GetActiveWindow(), nullptr);
  Filter gif("ZTGIF32.FLT");
  Imported im;
  Import(gif, Fixture("colours8.gif"), true, im);
  // The progress dialog needs an active window as its owner. Without one the import ends as if
  // cancelled and opens nothing.
  EXPECT_EQ(im.result, 5310);
  EXPECT_EQ(gDialogs, 0);
}

}  // namespace
}  // namespace filters
