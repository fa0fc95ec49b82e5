// Texts fitted to the items they are drawn in.
#include <windows.h>

#include <cstring>

#include "dialog_records.h"

namespace {
int TextWidth(HDC dc, const unsigned char* s, int n) {
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, reinterpret_cast<const char*>(s), n, &size);
  return size.cx;
}
}  // namespace

void TruncateMiddleToWidth(const RECT* rect, Str255 text, HDC dc) {
  int room = rect->right - rect->left;
  if (TextWidth(dc, text + 1, text[0]) <= room) return;
  room -= TextWidth(dc, reinterpret_cast<const unsigned char*>("..."), 3);
  // Ends at an empty text even when "..." alone does not fit.
  while (text[0] > 0 && TextWidth(dc, text + 1, text[0]) > room) {
    int middle = text[0] / 2;
    std::memmove(text + 1 + middle, text + 2 + middle, size_t(text[0] - middle - 1));
    --text[0];
  }
  int middle = text[0] / 2;
  std::memmove(text + 4 + middle, text + 1 + middle, size_t(text[0] - middle));
  std::memcpy(text + 1 + middle, "...", 3);
  text[0] = uint8_t(text[0] + 3);
}
