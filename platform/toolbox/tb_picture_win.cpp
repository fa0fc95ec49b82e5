// Pictures as enhanced metafiles: the port's drawing goes to a metafile device context made
// on the port's own device (the screen's without one), framed in hundredths of a millimetre.
#include <windows.h>

#include "tb_memory.h"
#include <vector>

#include "tb_picture_seam.h"
#include "tb_port_seam.h"

namespace tb {

// Port coordinates lose the origin, then scale by the device's size in 0.01 mm over its size in
// pixels. With 320 mm across 1600 pixels, an edge 100 pixels in becomes 100 * 32000 / 1600 = 2000,
// which is 20 mm. The port changes only once the recorder exists, so a failure leaves it drawing
// as before.
bool DevicePictureOpen(GrafPort* port, TBPicture* picture) {
  HDC reference = static_cast<HDC>(port->dc);
  HDC screen = reference ? nullptr : GetDC(nullptr);
  HDC ref = reference ? reference : screen;
  const Rect& f = picture->frame;
  // Device pixels to 0.01 mm, as GDI frames a metafile.
  const int hmm = GetDeviceCaps(ref, HORZSIZE) * 100, hres = GetDeviceCaps(ref, HORZRES);
  const int vmm = GetDeviceCaps(ref, VERTSIZE) * 100, vres = GetDeviceCaps(ref, VERTRES);
  RECT bounds = {MulDiv(f.left - port->origin.h, hmm, hres), MulDiv(f.top - port->origin.v, vmm, vres),
                 MulDiv(f.right - port->origin.h, hmm, hres), MulDiv(f.bottom - port->origin.v, vmm, vres)};
  HDC recorder = CreateEnhMetaFileA(ref, nullptr, &bounds, nullptr);
  // The reference serves only to make the recorder. A port's own context must stay, so only a
  // borrowed screen context is released.
  if (screen) ReleaseDC(nullptr, screen);
  if (recorder == nullptr) return false;
  picture->recorder = recorder;
  // Saved before the swap, as DevicePictureClose restores the port from it; null is a valid value
  // here.
  picture->savedDc = port->dc;
  port->dc = recorder;
  // A new metafile context has no clip region, so the port's is selected into it.
  DeviceClipChanged(port);
  return true;
}

// CloseEnhMetaFile ends the recorder context, so the port gets its saved one back whether or not a
// metafile came out.
bool DevicePictureClose(GrafPort* port, TBPicture* picture) {
  HENHMETAFILE metafile = CloseEnhMetaFile(static_cast<HDC>(picture->recorder));
  picture->recorder = nullptr;
  port->dc = picture->savedDc;
  // Clip changes during the recording reached only the recorder; the device context takes the
  // current region here.
  DeviceClipChanged(port);
  picture->metafile = metafile;
  return metafile != nullptr;
}

void DevicePictureDraw(GrafPort* port, TBPicture* picture, const Rect& d) {
  if (port->dc == nullptr || picture->metafile == nullptr) return;
  RECT r = {d.left - port->origin.h, d.top - port->origin.v, d.right - port->origin.h,
            d.bottom - port->origin.v};
  PlayEnhMetaFile(static_cast<HDC>(port->dc), static_cast<HENHMETAFILE>(picture->metafile), &r);
}

void DevicePictureDispose(TBPicture* picture) {
  if (picture->metafile) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(picture->metafile));
  // Cleared so that a second call finds nothing to delete.
  picture->metafile = nullptr;
}

bool DevicePictureMetafileBits(TBPicture* picture, Handle* bits, int32_t* xExtent, int32_t* yExtent) {
  *bits = nullptr;
  HENHMETAFILE emf = static_cast<HENHMETAFILE>(picture->metafile);
  ENHMETAHEADER header{};
  if (emf == nullptr || GetEnhMetaFileHeader(emf, sizeof header, &header) == 0) return false;
  *xExtent = header.rclFrame.right - header.rclFrame.left;
  *yExtent = header.rclFrame.bottom - header.rclFrame.top;
  HDC screen = GetDC(nullptr);
  // Without a buffer the call only reports the size; the second call, into the new handle, must
  // return that same size to count.
  const UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen);
  bool ok = size > 0 && size < 0x7FFFFFFF && (*bits = NewHandle(Size(size))) != nullptr &&
            GetWinMetaFileBits(emf, size, reinterpret_cast<BYTE*>(**bits), MM_ANISOTROPIC, screen) == size;
  ReleaseDC(nullptr, screen);
  if (!ok && *bits != nullptr) {
    DisposeHandle(*bits);
    *bits = nullptr;
  }
  return ok;
}
void* DeviceMetaFileFromBits(const void* bits, int32_t size) {
  return SetMetaFileBitsEx(UINT(size), static_cast<const BYTE*>(bits));
}

void DeviceMetaFileDelete(void* metafile) { DeleteMetaFile(static_cast<HMETAFILE>(metafile)); }

// The old metafile becomes an enhanced one, which ML_DrawMetaFile plays onto its rectangle.
bool DevicePictureFromMeta(const MetafilePicture& meta, TBPicture* picture) {
  HMETAFILE source = static_cast<HMETAFILE>(meta.metafile);
  const UINT size = GetMetaFileBitsEx(source, 0, nullptr);
  if (size == 0) return false;
  std::vector<BYTE> bits(size);
  if (GetMetaFileBitsEx(source, size, bits.data()) != size) return false;
  // Only the mapping mode and extents are needed here; the handle stays null because the records
  // come from bits.
  METAFILEPICT mfp{LONG(meta.mapMode), LONG(meta.xExt), LONG(meta.yExt), nullptr};
  HENHMETAFILE converted = SetWinMetaFileBits(size, bits.data(), nullptr, &mfp);
  if (converted == nullptr) return false;
  picture->metafile = converted;
  return true;
}

}  // namespace tb
