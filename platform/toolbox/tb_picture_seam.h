// The device side of recorded pictures: an enhanced metafile under Windows, the port's
// record lines natively.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "tb_pictures.h"

struct TBPicture {
  Rect frame;
  GrafPtr port;     // the port recording into it; nil once closed
  void* savedDc;    // Windows: the port's device context while recording
  void* recorder;   // Windows: the metafile's device context
  void* metafile;   // Windows: HENHMETAFILE
  size_t firstLine;                // native: the port record's length when recording began
  std::vector<std::string> lines;  // native: what was drawn
};

namespace tb {
bool DevicePictureOpen(GrafPort* port, TBPicture* picture);
bool DevicePictureClose(GrafPort* port, TBPicture* picture);
void DevicePictureDraw(GrafPort* port, TBPicture* picture, const Rect& destination);
void DevicePictureDispose(TBPicture* picture);
// The recorded picture as a Windows metafile: its bits in a new handle and its extents in
// 0.01 mm; false when there is none (natively always: nothing was recorded as a metafile).
bool DevicePictureMetafileBits(TBPicture* picture, Handle* bits, int32_t* xExtent, int32_t* yExtent);
void* DeviceMetaFileFromBits(const void* bits, int32_t size);
void DeviceMetaFileDelete(void* metafile);
// Fills picture (its frame already set) from the metafile picture.
bool DevicePictureFromMeta(const MetafilePicture& meta, TBPicture* picture);
}  // namespace tb
