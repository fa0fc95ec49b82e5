/*
 * Copies pixels from a device context into a 24-bit memory bitmap, then writes that bitmap out as
 * a BMP file. The window and screen variants only obtain a DC and a size, pass them to the shared
 * routine and release the DC afterwards. Probe colours are read from the same copy that is saved,
 * so they agree with the file even if the source changes later.
 */
#include "window_pictures.h"

#include <cstdio>

bool SaveDcPicture(HDC source, int w, int h, const std::string& path, std::vector<COLORREF>* probes,
                   const std::vector<POINT>& points) {
  if (w <= 0 || h <= 0) return false;
  HDC memory = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) {
    DeleteDC(memory);
    return false;
  }
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCCOPY);
  // GDI may batch drawing calls, so the blit is flushed before the bitmap's memory is read
  // directly through bits.
  GdiFlush();
  if (probes)
    for (const POINT& p : points) probes->push_back(GetPixel(memory, p.x, p.y));
  // Rows of a DIB are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to
  // 16.
  const int stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + DWORD(stride * h);
  FILE* out = std::fopen(path.c_str(), "wb");
  bool ok = out != nullptr;
  if (out) {
    ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
         std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
         std::fwrite(bits, size_t(stride), size_t(h), out) == size_t(h);
    // Closing writes out buffered data, so a failure there also counts; fclose comes first in the
    // expression so that it runs even after a failed write.
    ok = std::fclose(out) == 0 && ok;
  }
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  return ok;
}

bool SaveClientPicture(HWND hwnd, const std::string& path) {
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  const bool ok = SaveDcPicture(dc, client.right, client.bottom, path);
  ReleaseDC(hwnd, dc);
  return ok;
}

bool SaveScreenPicture(const std::string& path) {
  HDC screen = GetDC(nullptr);
  const bool ok =
      SaveDcPicture(screen, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), path);
  ReleaseDC(nullptr, screen);
  return ok;
}
