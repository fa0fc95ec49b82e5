// Pictures and sounds put on the scrap.
#include "tb_scrap_pictures.h"

#include <cstring>

#include "tb_memory.h"
#include "tb_picture_seam.h"
#include "tb_pictures.h"
#include "tb_scrap.h"
#include "tb_scrap_seam.h"

namespace {
// Checks handles before they go on the scrap and spreads a metafile picture over several formats.
// PICT and sound handles pass through PutHandle to ML_PutScrap; a metafile picture goes to the
// seam first, is then drawn into a bitmap, and the bitmap is turned into a picture. Handles made
// on the way are disposed of here, while those passed in stay with the caller.
constexpr uint32_t kCfDib = 8;
constexpr OSType kPict = MakeResType('P', 'I', 'C', 'T');
constexpr OSType kSnd = MakeResType('s', 'n', 'd', ' ');

int16_t PutHandle(OSType code, Handle h) {
  if (h == nullptr || *h == nullptr) return paramErr;
  return ML_PutScrap(int32_t(GetHandleSize(h)), code, *h);
}
}  // namespace

extern "C" {

int16_t ML_PutScrapPICT(Handle picture) { return PutHandle(kPict, picture); }
int16_t ML_PutScrapSnd(Handle sound) { return PutHandle(kSnd, sound); }

OSErr ML_PictureToPicMeta(PicHandle picture, Handle* metaPicture) {
  *metaPicture = nullptr;
  Handle bits = nullptr;
  int32_t x = 0, y = 0;
  if (picture == nullptr || !tb::DevicePictureMetafileBits(picture, &bits, &x, &y)) return paramErr;
  const uint32_t metafile = tb::MetafileFromBits(*bits, int32_t(GetHandleSize(bits)));
  DisposeHandle(bits);
  if (metafile == 0) return paramErr;
  const OSErr err = ML_MetaToPicMeta(8, x, y, metafile, metaPicture);  // MM_ANISOTROPIC
  // On success the new metafile picture owns the metafile, so it is deleted here only when that
  // handover failed.
  if (err != noErr) tb::DeleteMetafile(metafile);
  return err;
}

int16_t ML_PutScrapPicMeta(Handle metaPicture) {
  if (metaPicture == nullptr || *metaPicture == nullptr ||
      GetHandleSize(metaPicture) < kMetaPictBytes)
    return paramErr;
  int32_t fields[4];
  std::memcpy(fields, *metaPicture, sizeof fields);
  if (!tb::ScrapPutMetafilePicture(fields[0], fields[1], fields[2], uint32_t(fields[3])))
    return -1;
  // The bitmap and the picture drawn from it come along, for programs that take only those.
  Handle dib = nullptr;
  // From here on failures do not change the result: the metafile picture is already on the
  // clipboard, and the extra forms are simply left out.
  if (ML_MetaToBitmap(metaPicture, &dib) == noErr) {
    tb::ScrapPut(kCfDib, *dib, int32_t(GetHandleSize(dib)));
    Handle picture = nullptr;
    if (ML_BitmapToPict(*dib, int32_t(GetHandleSize(dib)), &picture) == noErr) {
      ML_PutScrapPICT(picture);
      DisposeHandle(picture);
    }
    DisposeHandle(dib);
  }
  return 0;
}

}  // extern "C"
