/*
 * Draws numbered library bitmaps into the current port and manages records that wrap image lists.
 * Drawing turns a mode into a raster operation, sets black and white port colours where that
 * operation needs them, and puts the port's own colours back afterwards. An image list record owns
 * its list, so the two are created and disposed of together.
 */
#include "bitmaps.h"

#include <cstring>

#include "port_stack.h"
#include "tb_desktop.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "zoom.h"

namespace {

constexpr uint32_t kSrcCopy = 0xCC0020, kSrcAnd = 0x8800C6, kInvertedXor = 0x990066,
                   kMergePaint = 0xBB0226, kNotSrcCopy = 0x330008;
constexpr uint16_t kColorsSectionString = 2060, kWindowKeyString = 2061;
constexpr uint32_t kMagenta = 0xFF00FF;

// True only when the setting reads exactly "0 0 0"; white is passed as the default, and built-in
// names stand in when the section or key string cannot be loaded.
bool BlackWindowColour() {
  char section[64], key[64], value[32];
  if (!ML_LoadString(nullptr, kColorsSectionString, section, sizeof section))
    std::strcpy(section, "Colors");
  if (!ML_LoadString(nullptr, kWindowKeyString, key, sizeof key)) std::strcpy(key, "Window");
  ML_GetWinIniString(section, key, "255 255 255", value, sizeof value);
  return std::strcmp(value, "0 0 0") == 0;
}

}  // namespace

bool DrawResourceBitmap(int16_t index, int16_t baseId, Point at, int16_t mode, bool zoomed) {
  int16_t id = int16_t(baseId + index);
  int16_t w, h;
  if (!ML_GetLibraryBitmapSize(id, &w, &h)) return false;
  if (zoomed) {
    w = int16_t(ZoomValue(w));
    h = int16_t(ZoomValue(h));
  }
  uint32_t rop;
  bool blackOnWhite = false;
  switch (mode) {
    case kBitmapCopy:
      rop = kSrcCopy;
      break;
    case kBitmapAnd:
      rop = kSrcAnd, blackOnWhite = true;
      break;
    case kBitmapInvertXor:
      rop = kInvertedXor;
      break;
    case kBitmapMergePaint:
      rop = kMergePaint;
      break;
    // With a black window colour the inverted source is copied; otherwise this draws just as
    // kBitmapAnd does.
    case kBitmapAndOrInverse:
      if (BlackWindowColour())
        rop = kNotSrcCopy;
      else
        rop = kSrcAnd, blackOnWhite = true;
      break;
    default:
      return false;
  }
  GrafPtr port = CurrentPort;
  // Checked before any colour is touched, so the early returns have nothing to restore.
  if (!port) return false;
  RGBColor fore = port->foreColor, back = port->backColor;
  if (blackOnWhite) {
    RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
    ML_RGBForeColor(port, &black);
    ML_RGBBackColor(port, &white);
  }
  // Rect is filled as left, top, right, bottom: a 16 by 16 bitmap at h 10, v 20 gives 10, 20, 26,
  // 36.
  Rect dst{at.h, at.v, int16_t(at.h + w), int16_t(at.v + h)};
  bool drawn = ML_DrawLibraryBitmap(port, id, &dst, rop) != 0;
  // The colours are restored whether or not the drawing succeeded.
  if (blackOnWhite) {
    ML_RGBForeColor(port, &fore);
    ML_RGBBackColor(port, &back);
  }
  return drawn;
}

ImageListRecord* LoadImageList(int16_t bitmapId, int16_t cellWidth, int16_t cellHeight) {
  void* list = ML_LoadImageList(bitmapId, cellWidth, cellHeight);
  if (!list) return nullptr;
  auto* r = reinterpret_cast<ImageListRecord*>(NewPtrClear(sizeof(ImageListRecord)));
  // Without a record nothing would own the list, so it is disposed of before nil is returned.
  if (!r) {
    ML_DisposeImageList(list);
    return nullptr;
  }
  *r = ImageListRecord{list, kMagenta, cellWidth, cellHeight, bitmapId};
  return r;
}

// Accepts nil; the list goes first because its pointer is read from the record.
void DisposeImageList(ImageListRecord* record) {
  if (!record) return;
  ML_DisposeImageList(record->list);
  DisposePtr(reinterpret_cast<Ptr>(record));
}

// A nil record gives a size of 0 by 0, and the unnamed argument has no effect.
void GetImageListCellSize(const ImageListRecord* record, int16_t, int16_t* width, int16_t* height) {
  *width = record ? record->cellWidth : 0;
  *height = record ? record->cellHeight : 0;
}
