// A Windows program that runs toolkit routines for the Wine tests, which check what it
// leaves behind with tools of their own (ImageMagick, crudini, wrestool):
//   toolkit_probe draw FILE.bmp      every drawing primitive into a 240 x 180 bitmap
//   toolkit_probe cursor-kinds       the cursor kind table, one "kind frames first" a line
//   toolkit_probe seed SECTION       SeedProfileSection on HALVARD.INI
//   toolkit_probe controls FILE.bmp  every 3-D control kind and state, panels and palettes
//   toolkit_probe line-widths FILE.bmp  the line-width menu's items as they show
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "cursor_stack.h"
#include "draw_all_primitives.h"
#include "draw_control_sheet.h"
#include "profile_seed.h"
#include "tb_resources.h"

namespace {

bool WriteBmp(const char* path, HBITMAP bitmap, int width, int height) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  int stride = (width * 3 + 3) & ~3;
  h.biSizeImage = DWORD(stride * height);
  std::vector<uint8_t> bits(h.biSizeImage);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, UINT(height), bits.data(), reinterpret_cast<BITMAPINFO*>(&h),
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER f{};
  f.bfType = 0x4D42;
  f.bfOffBits = sizeof f + sizeof h;
  f.bfSize = f.bfOffBits + h.biSizeImage;
  FILE* out = std::fopen(path, "wb");
  if (!out) return false;
  std::fwrite(&f, sizeof f, 1, out);
  std::fwrite(&h, sizeof h, 1, out);
  std::fwrite(bits.data(), 1, bits.size(), out);
  return std::fclose(out) == 0;
}

typedef void (*DrawProc)(HDC dc, int w, int h, HMODULE library);

int Draw(const char* path, int w, int h, DrawProc draw, HMODULE library) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  draw(dc, w, h, library);
  SelectObject(dc, old);
  bool ok = WriteBmp(path, bitmap, w, h);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ok ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  if (!library) return 4;
  SetZTToolsResourceInstance(library);
  if (!std::strcmp(argv[1], "draw") && argc == 3)
    return Draw(argv[2], 240, 180, [](HDC dc, int w, int h, HMODULE) { DrawAllPrimitives(dc, w, h); },
                library);
  if (!std::strcmp(argv[1], "controls") && argc == 3)
    return Draw(argv[2], kControlSheetWidth, kControlSheetHeight,
                [](HDC dc, int, int, HMODULE lib) { DrawControlSheet(dc, lib); }, library);
  if (!std::strcmp(argv[1], "line-widths") && argc == 3)
    return Draw(argv[2], kLineWidthSheetWidth, kLineWidthSheetHeight,
                [](HDC dc, int, int, HMODULE lib) { DrawLineWidthSheet(dc, lib); }, library);
  if (!std::strcmp(argv[1], "cursor-kinds")) {
    BuildCursorKindTable();
    for (int k = 0; k < kCursorKindCount; ++k)
      std::printf("%d %u %u\n", k, CursorKindTable[k].frameCount, CursorKindTable[k].firstId);
    return 0;
  }
  if (!std::strcmp(argv[1], "seed") && argc == 3) {
    char buffer[2048];
    return SeedProfileSection(argv[2], buffer) ? 0 : 1;
  }
  return 2;
}
