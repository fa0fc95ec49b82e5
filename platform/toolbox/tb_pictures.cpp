/*
 * Checks the arguments and owns the TBPicture objects, leaving the metafile work to the Device
 * functions. A picture's port field marks it as recording: opening sets it, and closing accepts
 * only that port and clears it. Drawing refuses a picture that is still recording or has an empty
 * frame, so a failed recording plays as nothing. Closing comes before drawing or killing, since it
 * ends the port's redirection.
 */
#include "tb_pictures.h"

#include "tb_picture_seam.h"

PicHandle ML_OpenPicture(GrafPtr port, const Rect* frame) {
  if (port == nullptr || frame == nullptr) return nullptr;
  TBPicture* picture = new (std::nothrow) TBPicture{};
  if (picture == nullptr) return nullptr;
  picture->frame = *frame;
  picture->port = port;
  if (!tb::DevicePictureOpen(port, picture)) {
    delete picture;
    return nullptr;
  }
  return picture;
}

void ML_ClosePicture(GrafPtr port, PicHandle picture) {
  if (port == nullptr || picture == nullptr || picture->port != port) return;
  if (!tb::DevicePictureClose(port, picture)) picture->frame = Rect{0, 0, 0, 0};
  picture->port = nullptr;
}

void ML_PictureFrame(PicHandle picture, Rect* frame) {
  *frame = picture ? picture->frame : Rect{0, 0, 0, 0};
}

void ML_DrawMetaFile(GrafPtr port, PicHandle picture, const Rect* destination) {
  if (port == nullptr || picture == nullptr || destination == nullptr || picture->port) return;
  if (picture->frame.right <= picture->frame.left || picture->frame.bottom <= picture->frame.top)
    return;
  tb::DevicePictureDraw(port, picture, *destination);
}

void ML_KillPicture(PicHandle picture) {
  if (picture == nullptr) return;
  tb::DevicePictureDispose(picture);
  delete picture;
}

void* ML_SetMetaFileBits(const void* bits, int32_t size) {
  // The lower limit also keeps a negative size from becoming a huge unsigned one in
  // DeviceMetaFileFromBits.
  if (bits == nullptr || size < 18) return nullptr;
  return tb::DeviceMetaFileFromBits(bits, size);
}

void ML_DeleteMetaFile(void* metafile) {
  if (metafile) tb::DeviceMetaFileDelete(metafile);
}

PicHandle ML_MetaPictureToPicture(const MetafilePicture* meta) {
  if (meta == nullptr || meta->metafile == nullptr) return nullptr;
  TBPicture* picture = new (std::nothrow) TBPicture{};
  if (picture == nullptr) return nullptr;
  // Framed by its extents when it has them; only the frame's shape matters to the drawing.
  auto side = [](int32_t extent) { return int16_t(extent > 0 && extent < 32767 ? extent : 1000); };
  // An extent of 2500 stays 2500; zero, negatives and anything from 32767 up become 1000. The
  // frame is thus never empty, which ML_DrawMetaFile would refuse.
  picture->frame = Rect{0, 0, side(meta->xExt), side(meta->yExt)};
  if (!tb::DevicePictureFromMeta(*meta, picture)) {
    delete picture;
    return nullptr;
  }
  return picture;
}
