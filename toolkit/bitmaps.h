// Bitmaps and image lists of the resource library.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Raster modes of DrawResourceBitmap.
constexpr int16_t kBitmapCopy = 0;
constexpr int16_t kBitmapAnd = 1;        // black on white, AND
constexpr int16_t kBitmapInvertXor = 2;  // the inverted XOR (0x990066)
constexpr int16_t kBitmapMergePaint = 3;
constexpr int16_t kBitmapAndOrInverse = 16;  // as 1, or NOTSRCCOPY on a black window colour

// Bitmap baseId + index stretched to its size (zoomed when asked) at the point, into
// the current port. False when the bitmap is missing or the mode unknown.
bool DrawResourceBitmap(int16_t index, int16_t baseId, Point at, int16_t mode, bool zoomed);

struct ImageListRecord {
  void* list;
  uint32_t maskColour;  // magenta
  int16_t cellWidth, cellHeight;
  int16_t bitmapId;
};
// Nil when the bitmap is missing or no memory is left.
ImageListRecord* LoadImageList(int16_t bitmapId, int16_t cellWidth, int16_t cellHeight);
void DisposeImageList(ImageListRecord* record);
void GetImageListCellSize(const ImageListRecord* record, int16_t notUsed, int16_t* width,
                          int16_t* height);
