// Container pictures drawn into a bitmap under Wine and read back: ImageMagick's picture in
// its colours, placed by the graphic format word; the colour hook's transfer mode over a
// fill; a metafile played into its fitted rectangle; a damaged picture; a sound played.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "container_drawing.h"
#include "tb_memory.h"
#include "tb_pict.h"
#include "tb_pictures.h"
#include "tb_ports.h"
#include "tb_sound.h"

namespace {

// Width, height and row stride of the bitmap, so a pixel lies at y * kSide + x with no row
// padding.
constexpr int kSide = 400;
// In the order of a 32-bit DIB word, 0x00RRGGBB. A COLORREF from RGB() has red in the low byte, so
// the two cannot be compared directly.
constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kGrey = 0x808080;

// Owns the DC, the bitmap and the port drawn through them. The destructor undoes the constructor
// in reverse: the port closes while its DC still exists, and the first bitmap is selected back
// because GDI will not delete one that is still selected.
struct BitmapPort {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  uint32_t* bits = nullptr;
  GrafPort port{};

  BitmapPort() {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSide;
    // A negative height makes the DIB top-down, so bits[0] is the top left pixel and At needs no
    // flip.
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint32_t*>(p);
    old = SelectObject(dc, bitmap);
    Clear(kWhite);
    const Rect r = {0, 0, kSide, kSide};
    ML_OpenPort(&port, dc, kScreenPortKind, &r);
  }
  ~BitmapPort() {
    ML_ClosePort(&port);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void Clear(uint32_t colour) {
    for (int i = 0; i < kSide * kSide; ++i) bits[i] = colour;
  }
  uint32_t At(int x, int y) const {
    // GDI may batch drawing calls. The bits are read straight from memory here, so pending calls
    // must be finished first.
    GdiFlush();
    // The top byte of a BI_RGB pixel carries no colour and may hold anything after drawing, so it
    // is masked off before comparing.
    return bits[y * kSide + x] & 0x00FFFFFF;
  }
};

std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(TESSORY_PICTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Handle HandleOf(const std::vector<uint8_t>& bytes) {
  Handle h = nullptr;
  PtrToHand(bytes.data(), &h, Size(bytes.size()));
  return h;
}

// ImageMagick's expected colours, from the PPM it was made from.
uint32_t Expected(int column, int row) {
  const std::vector<uint8_t> ppm = Fixture("four_colours.ppm");
  // The pixels are the last 24 bytes: 4 x 2 pixels of 3 bytes. Counting back from the end avoids
  // parsing the text header. Column 3 of row 1 is pixel 7, at offset 21, the last three bytes.
  const size_t at = ppm.size() - 24 + size_t(row * 4 + column) * 3;
  return (uint32_t(ppm[at]) << 16) | (uint32_t(ppm[at + 1]) << 8) | ppm[at + 2];
}

TEST(ContainerPicture, ImageMagicksPictureKeepsItsColoursScaled) {
  BitmapPort page;
  Handle pict = HandleOf(Fixture("four_colours.pict"));
  const Rect dst = {0, 0, 40, 20};
  ASSERT_TRUE(ML_DrawPicture(&page.port, pict, &dst));
  // The 4 x 2 picture is drawn ten times larger, so a source pixel becomes a 10 x 10 block.
  // Sampling its middle, such as (35, 15) for column 3 of row 1, keeps clear of the block edges.
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_EQ(page.At(column * 10 + 5, row * 10 + 5), Expected(column, row)) << column << "," << row;
  // Fixed colours tie down the PPM reading itself. Without them a wrong offset in Expected could
  // go unnoticed as long as the drawing agreed with it.
  EXPECT_EQ(Expected(0, 0), kRed);
  EXPECT_EQ(Expected(3, 0), kBlue);
  EXPECT_EQ(Expected(0, 1), kGreen);
  EXPECT_EQ(page.At(45, 5), kWhite) << "nothing past the destination";
  DisposeHandle(pict);
}

TEST(ContainerPicture, PlacedInItsFrameByTheFormatWord) {
  // Rect is initialised left, top, right, bottom: this frame is 200 wide and 100 high. Centring 40
  // x 20 leaves 160 and 80 spare, half of each before the picture, which gives 180,140.
  const Rect frame = {100, 100, 300, 200};
  const Rect natural = {0, 0, 40, 20};
  struct Case {
    uint16_t format;
    int redX, redY;    // inside the placed picture's red corner
    // A whiteX of 0 skips this check, for the cases where the picture fills the frame and leaves
    // no white inside it.
    int whiteX, whiteY;  // outside it, inside the frame
  } cases[] = {
      {0x00, 182, 142, 150, 150},                // 40 x 20 centred: 180,140 .. 220,160
      {0x08 | 0x10, 102, 102, 150, 150},         // top left
      {0x20 | 0x80, 262, 182, 150, 150},         // bottom right: 260,180 .. 300,200
      {0x02, 105, 105, 0, 0},                    // enlarged to fill the frame
      {0x06, 105, 105, 0, 0},                    // in proportion, the frame's own
  };
  for (const Case& c : cases) {
    // A new white page for each case, so red left by an earlier placement cannot satisfy a later
    // one.
    BitmapPort page;
    Handle pict = HandleOf(Fixture("four_colours.pict"));
    Rect placed;
    FitPictureInFrame(&natural, &frame, c.format, &placed);
    ML_ClipRect(&page.port, &frame);
    ASSERT_TRUE(ML_DrawPicture(&page.port, pict, &placed));
    EXPECT_EQ(page.At(c.redX, c.redY), kRed) << c.format;
    if (c.whiteX) EXPECT_EQ(page.At(c.whiteX, c.whiteY), kWhite) << c.format;
    EXPECT_EQ(page.At(99, 99), kWhite) << "nothing outside the frame";
    // Right and bottom edges are exclusive, so (300, 200) is the first pixel past the frame's
    // corner, as (99, 99) is the last before it.
    EXPECT_EQ(page.At(300, 200), kWhite);
    DisposeHandle(pict);
  }
}

// Changes mode 0 to 1, the Or mode of the test below, and leaves other modes as they come.
void TransparentHook(void*, PictBitsState* bits) {
  if (bits->mode == 0) bits->mode = 1;
}

TEST(ContainerPicture, TheColourHooksOrModeLeavesWhiteToTheFill) {
  BitmapPort page;
  page.Clear(kGrey);
  PictProcs procs;
  // The standard procedures are filled in first, so replacing one hook leaves the rest of the
  // table usable.
  ML_SetStdCProcs(&procs);
  procs.colourHook = TransparentHook;
  ML_SetPortProcs(&page.port, &procs);
  Handle pict = HandleOf(Fixture("four_colours.pict"));
  const Rect dst = {0, 0, 40, 20};
  ASSERT_TRUE(ML_DrawPicture(&page.port, pict, &dst));
  EXPECT_EQ(page.At(5, 5), kRed);
  EXPECT_EQ(page.At(35, 15), kGrey) << "the white pixel lets the fill show";
  // procs is declared after page and so is destroyed before it. Detaching it here keeps the port
  // from holding a dangling pointer while ~BitmapPort closes it.
  ML_SetPortProcs(&page.port, nullptr);
  DisposeHandle(pict);
}

TEST(ContainerPicture, ACutPictureStopsAndDrawsNothingPastItself) {
  std::vector<uint8_t> bytes = Fixture("four_colours.pict");
  // The cut removes the end opcode and data before it, so both the drawing and the check must
  // report failure instead of reading on past the handle.
  bytes.resize(bytes.size() - 20);
  BitmapPort page;
  Handle pict = HandleOf(bytes);
  const Rect dst = {0, 0, 40, 20};
  EXPECT_FALSE(ML_DrawPicture(&page.port, pict, &dst));
  EXPECT_FALSE(ML_CheckPicture(pict, nullptr));
  DisposeHandle(pict);
}

TEST(ContainerMetafile, PlayedIntoItsFittedRectangle) {
  HDC recorder = CreateMetaFileA(nullptr);
  ASSERT_NE(recorder, nullptr);
  // The window extent is recorded in the metafile, so its 100 x 50 units stretch over whatever
  // rectangle it is played into, and the red fill covers all of that rectangle.
  SetWindowExtEx(recorder, 100, 50, nullptr);
  SetWindowOrgEx(recorder, 0, 0, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT all = {0, 0, 100, 50};
  FillRect(recorder, &all, red);
  DeleteObject(red);
  HMETAFILE made = CloseMetaFile(recorder);
  // With no buffer the call returns the size needed; the second call fills the vector.
  const UINT size = GetMetaFileBitsEx(made, 0, nullptr);
  std::vector<BYTE> bits(size);
  GetMetaFileBitsEx(made, size, bits.data());
  DeleteMetaFile(made);

  void* metafile = ML_SetMetaFileBits(bits.data(), int32_t(bits.size()));
  ASSERT_NE(metafile, nullptr);
  // The 2000 x 1000 extents have the same 2:1 shape as the recorded window, so playing it does not
  // distort it.
  const MetafilePicture meta{MM_ANISOTROPIC, 2000, 1000, metafile};
  PicHandle picture = ML_MetaPictureToPicture(&meta);
  ASSERT_NE(picture, nullptr);
  BitmapPort page;
  const Rect frame = {100, 100, 300, 300}, natural = {0, 0, 100, 50};
  Rect placed;
  // The frame is 200 x 200 and the natural size 100 x 50. The smaller factor, 200 / 100 = 2, gives
  // 200 x 100, and the 100 spare rows are split 50 above and 50 below.
  FitPictureInFrame(&natural, &frame, 0x06, &placed);  // 100,150 .. 300,250
  ML_DrawMetaFile(&page.port, picture, &placed);
  EXPECT_EQ(page.At(200, 200), kRed);
  EXPECT_EQ(page.At(105, 155), kRed);
  EXPECT_EQ(page.At(200, 120), kWhite) << "above the proportional rectangle";
  EXPECT_EQ(page.At(200, 280), kWhite);
  ML_KillPicture(picture);
  ML_DeleteMetaFile(metafile);
  // Bits that do not form a metafile must give null, not a handle that fails later when it is
  // played.
  EXPECT_EQ(ML_SetMetaFileBits("not a metafile at all", 21), nullptr);
}

TEST(ContainerSound, ASoundIsPlayedToItsEndOrNotAtAll) {
  // A format-2 sound: a buffer command and 220 samples at 22050 Hz (a hundredth of a second).
  std::vector<uint8_t> s = {0, 2, 0, 0, 0, 1, 0x80, 0x51, 0, 0, 0, 0, 0, 14};
  // The command's last four bytes give offset 14, the length of the vector so far, so this header
  // must follow it directly. It holds a zero pointer, the length 220, the rate 0x5622 = 22050 in
  // the high half of a fixed-point number, no loop, and base note 60.
  const uint8_t header[] = {0, 0, 0, 0, 0, 0, 0, 220, 0x56, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60};
  s.insert(s.end(), header, header + sizeof header);
  // 8-bit samples rest at 0x80, so these swing 0x20 to either side of silence.
  for (int i = 0; i < 220; ++i) s.push_back(uint8_t(i % 2 ? 0xA0 : 0x60));
  Handle sound = HandleOf(s);
  Handle wave = nullptr;
  ASSERT_TRUE(ML_SndToWave(sound, &wave));
  // A plain WAVE header takes 44 bytes and is followed by one byte per sample. 220 is even, so no
  // pad byte is added.
  EXPECT_EQ(GetHandleSize(wave), 44 + 220);
  DisposeHandle(wave);
  ML_SndPlay(sound);  // returns when played, or at once without a device
  DisposeHandle(sound);
}

}  // namespace
