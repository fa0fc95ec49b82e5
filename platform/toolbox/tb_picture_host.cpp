// Natively a picture keeps the port record's lines drawn while it was open; drawing it adds
// a line naming the mapping, then those lines again.
#include "tb_picture_seam.h"
#include "tb_port_log.h"

namespace tb {

bool DevicePictureOpen(GrafPort*, TBPicture* picture) {
  picture->firstLine = PortRecord().size();
  return true;
}

bool DevicePictureClose(GrafPort*, TBPicture* picture) {
  auto& record = PortRecord();
  if (picture->firstLine > record.size()) return false;
  picture->lines.assign(record.begin() + long(picture->firstLine), record.end());
  return true;
}

void DevicePictureDraw(GrafPort*, TBPicture* picture, const Rect& d) {
  const Rect& f = picture->frame;
  PortRecord().push_back("DrawPicture " + std::to_string(f.left) + " " + std::to_string(f.top) +
                         " " + std::to_string(f.right) + " " + std::to_string(f.bottom) + " to " +
                         std::to_string(d.left) + " " + std::to_string(d.top) + " " +
                         std::to_string(d.right) + " " + std::to_string(d.bottom));
  for (const std::string& line : picture->lines) PortRecord().push_back(line);
}

void DevicePictureDispose(TBPicture* picture) { picture->lines.clear(); }

bool DevicePictureMetafileBits(TBPicture*, Handle* bits, int32_t*, int32_t*) {
  *bits = nullptr;
  return false;
}
// Natively a metafile is a copy of its bits; drawing one records its size.
void* DeviceMetaFileFromBits(const void* bits, int32_t size) {
  const auto* p = static_cast<const uint8_t*>(bits);
  return new (std::nothrow) std::vector<uint8_t>(p, p + size);
}

void DeviceMetaFileDelete(void* metafile) { delete static_cast<std::vector<uint8_t>*>(metafile); }

bool DevicePictureFromMeta(const MetafilePicture& meta, TBPicture* picture) {
  const auto* bits = static_cast<const std::vector<uint8_t>*>(meta.metafile);
  picture->lines.push_back("Metafile " + std::to_string(bits->size()) + " bytes mode " +
                           std::to_string(meta.mapMode) + " ext " + std::to_string(meta.xExt) + " " +
                           std::to_string(meta.yExt));
  return true;
}

}  // namespace tb
