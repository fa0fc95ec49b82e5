// Replays a reader's drawing records into a memory metafile and hands back its bits.
#include <cstring>

#include "filter_shell.h"

namespace filters {
namespace {

// Builds the header and colour table in one run of bytes, as GDI expects them: 256 colours take 40
// + 4 * 256 = 1064 bytes. Without colours just the header remains.
std::vector<uint8_t> BitmapInfo(const DibDraw& d) {
  std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * d.colours.size(), 0);
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = d.width;
  h.biHeight = d.height;
  h.biPlanes = 1;
  h.biBitCount = d.bitCount;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(d.bits.size());
  h.biXPelsPerMeter = h.biYPelsPerMeter = d.pixelsPerMetre;
  // The table's size is always given: a metafile record keeps only the colours it names.
  h.biClrUsed = static_cast<DWORD>(d.colours.size());
  if (d.pixelsPerMetre) h.biClrImportant = h.biClrUsed;
  std::memcpy(info.data(), &h, sizeof h);
  auto* quad = reinterpret_cast<RGBQUAD*>(info.data() + sizeof h);
  for (size_t i = 0; i < d.colours.size(); ++i)
    quad[i] = RGBQUAD{d.colours[i].blue, d.colours[i].green, d.colours[i].red, 0};
  return info;
}

// LOGPALETTE already contains one entry, so the block has one to spare and is valid even for no
// colours. The caller deletes the palette.
HPALETTE MakePalette(const std::vector<RgbColour>& colours) {
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * colours.size());
  auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(colours.size());
  for (size_t i = 0; i < colours.size(); ++i)
    lp->palPalEntry[i] = PALETTEENTRY{colours[i].red, colours[i].green, colours[i].blue, 0};
  return CreatePalette(lp);
}

}  // namespace

FilterResult CopyToGlobal(const std::vector<uint8_t>& bytes, HGLOBAL& block) {
  // A moveable request for 0 bytes would give a discarded block that cannot be locked, so an empty
  // input still gets one byte.
  block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
  if (!block) return kFilterNoMemory;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    block = nullptr;
    return kFilterNoMemory;
  }
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return kFilterOk;
}

// Uses up dc on every path, so the caller must not touch it afterwards. On success the caller owns
// the block in bits; on failure bits is null.
FilterResult CloseMetafileToGlobal(HDC dc, HGLOBAL& bits, FilterResult noMetafile) {
  bits = nullptr;
  HMETAFILE mf = CloseMetaFile(dc);
  if (!mf) return noMetafile;
  // With a null buffer this call just returns the size needed; the second call copies. The size
  // check also ensures there is a header for PutLE16 to write into.
  UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
  std::vector<uint8_t> bytes(size);
  const bool got = size >= kMetafileHeaderSize && GetMetaFileBitsEx(mf, size, bytes.data()) == size;
  DeleteMetaFile(mf);
  if (!got) return noMetafile;
  PutLE16(bytes.data(), 1);  // a memory metafile
  return CopyToGlobal(bytes, bits);
}

FilterResult WritePictureMetafile(const PictureRecords& p, HGLOBAL& bits) {
  bits = nullptr;
  HDC dc = CreateMetaFileA(nullptr);
  if (!dc) return kFilterNoMetafile;
  HPALETTE palette = nullptr;
  if (!p.palette.empty()) {
    palette = MakePalette(p.palette);
    if (palette) {
      SelectPalette(dc, palette, FALSE);
      RealizePalette(dc);
    }
  }
  // Zero leaves the DC's default mode and adds no record.
  if (p.stretchMode) SetStretchBltMode(dc, p.stretchMode);
  bool drawn = true;
  for (const DibDraw& d : p.draws) {
    std::vector<uint8_t> info = BitmapInfo(d);
    if (StretchDIBits(dc, d.destX, d.destY, d.destWidth, d.destHeight, d.srcX, d.srcY, d.srcWidth,
                      d.srcHeight, d.bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                      DIB_RGB_COLORS, d.rop) == 0)
      drawn = false;
  }
  HGLOBAL made = nullptr;
  const FilterResult r = CloseMetafileToGlobal(dc, made);
  // The palette was selected into dc, so it is deleted only after the metafile has been closed.
  if (palette) DeleteObject(palette);
  if (r != kFilterOk) return r;
  if (!drawn) {
    GlobalFree(made);
    return kFilterNotFormat;
  }
  // Set only on full success, so the caller sees null after every failure.
  bits = made;
  return kFilterOk;
}

}  // namespace filters
