/*
 * Keeps a table of the point sizes behind the Size menu's first eleven items, refreshed from the
 * menu's own texts, and uses it to map a size back to its item.
 */
#include "size_menu_sizes.h"

#include <cstring>

#include "tb_resources.h"
#include "tb_text.h"
#include "text_utils.h"

int16_t SizeMenuSizes[11] = {6, 8, 9, 10, 12, 14, 18, 24, 36, 48, 72};

namespace {

constexpr int16_t kMenuTexts = 32767, kPointItem = 10;

}  // namespace

void FillSizeMenuSizes(MenuHandle sizeMenu) {
  if (!sizeMenu) return;
  for (int16_t item = 1; item <= 11; ++item) {
    Str255 text;
    GetItem(sizeMenu, item, text);
    const int32_t size = StringToLongDigits(text);
    if (size > 0 && size <= 32767) SizeMenuSizes[item - 1] = int16_t(size);
  }
}

int16_t SizeMenuItemOfSize(int16_t size) {
  for (int16_t item = 1; item <= 11; ++item)
    if (SizeMenuSizes[item - 1] == size) return item;
  return 0;
}

void SizeMenuCustomText(int32_t size, Str255 text) {
  NumToString(size, text);
  Str255 point;
  GetIndString(point, kMenuTexts, kPointItem);
  // Str255 holds at most 255 characters after its length byte, so the appended text is cut to what
  // remains.
  const int room = 255 - text[0];
  const int n = point[0] < room ? point[0] : room;
  std::memcpy(text + 1 + text[0], point + 1, size_t(n));
  text[0] = uint8_t(text[0] + n);
}
