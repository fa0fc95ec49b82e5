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
