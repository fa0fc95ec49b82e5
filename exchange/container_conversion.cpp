// Parts from the clipboard's pictures and sounds, and stored parts onto it.
#include "container_conversion.h"

#include <cstring>

#include "cursor_stack.h"
#include "tb_memory.h"
#include "tb_scrap.h"
#include "tb_scrap_pictures.h"

namespace {
// Turns clipboard flavours into container parts and stored metafiles back into clipboard data. A
// clipboard routine fetches one flavour into a handle, passes it to the matching converter and
// releases the handle whether or not that worked. The converters put their results into the value
// through one helper that takes over the new handle, and errors travel back as 16-bit codes with 0
// for success. The parsing routines read two small layouts of opposite byte order: the flat
// metafile header is little-endian, the picture-file reference big-endian.
constexpr int16_t kNoType = -102, kNoMemory = -108;
constexpr uint16_t kNoPictureCopiesOption = 0x10;
constexpr OSType kBit = MakeResType('B', 'I', 'T', ' ');
constexpr OSType kMeta = MakeResType('M', 'E', 'T', 'A');
constexpr OSType kWave = MakeResType('W', 'A', 'V', 'E');

int16_t Add(ContainerValue* value, const char* type, Handle data) {
  // Callers hand data over for good: a refused part is disposed of here, so they must not free it
  // after an error.
  if (!AddContainerPart(value, type, data, 0)) {
    DisposeHandle(data);
    return kNoMemory;
  }
  return 0;
}

// The clipboard's data of code in a new handle.
int16_t FromScrap(OSType code, Handle* data) {
  *data = NewHandle(0);
  if (*data == nullptr) return kNoMemory;
  // The result is a byte count, zero for nothing of this kind, or a negative error that is passed
  // on unchanged. In both failing cases the handle is gone and *data is null, so the caller has
  // nothing to release.
  const int32_t length = ML_GetScrap(*data, code);
  if (length > 0) return 0;
  DisposeHandle(*data);
  *data = nullptr;
  return length == 0 ? kNoType : int16_t(length);
}

// Tied to scope so that the early error returns of the converters also pop the cursor they pushed.
struct BusyCursor {
  BusyCursor() { PushCursor(kAbortableBusyCursor); }
  ~BusyCursor() { PopCursor(); }
};

int16_t Get16(const uint8_t* p) { return int16_t(p[0] | p[1] << 8); }
// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not run
// into the sign of an int.
int32_t Get32(const uint8_t* p) { return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24); }
int16_t GetBig16(const uint8_t* p) { return int16_t(p[0] << 8 | p[1]); }
void PutBig16(uint8_t* p, int16_t v) { p[0] = uint8_t(uint16_t(v) >> 8), p[1] = uint8_t(v); }
}  // namespace

Boolean ParseMetaHeader(int16_t* headerLength, MetaHeader* header, const void* data, int32_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (p == nullptr || size < kOldMetaHeaderBytes) return 0;
  header->bounds = Rect{Get16(p), Get16(p + 2), Get16(p + 4), Get16(p + 6)};
  // Size and signature must both fit. Data of 24 bytes or more without the signature is read as
  // the older form, whose last 16-bit field ends at byte 18.
  if (size >= kMetaHeaderBytes && uint16_t(Get16(p + 10)) == kFlatMetaSignature) {
    header->mappingMode = Get32(p + 12), header->xExtent = Get32(p + 16), header->yExtent = Get32(p + 20);
    *headerLength = kMetaHeaderBytes;
  } else {
    header->mappingMode = Get16(p + 12), header->xExtent = Get16(p + 14), header->yExtent = Get16(p + 16);
    *headerLength = kOldMetaHeaderBytes;
  }
  return 1;
}

Boolean ReadPictureFileReference(const void* data, int32_t size, PictureFileReference* out) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // The key's length byte sits at 10, so 5 characters end exactly at byte 16; a larger length
  // would read past the record.
  if (p == nullptr || size != 16 || p[10] > 5) return 0;
  // Stored in the vertical-first order: top, left, bottom, right.
  out->bounds.top = GetBig16(p), out->bounds.left = GetBig16(p + 2);
  out->bounds.bottom = GetBig16(p + 4), out->bounds.right = GetBig16(p + 6);
  out->kind = p[8];
  std::memset(out->itemKey, 0, sizeof out->itemKey);
  // The length byte is copied along with its characters: a key of 3 copies 4 bytes, and the rest
  // stays zero.
  std::memcpy(out->itemKey, p + 10, size_t(p[10]) + 1);
  return 1;
}

void WritePictureFileReference(const PictureFileReference& in, uint8_t out[16]) {
  std::memset(out, 0, 16);
  PutBig16(out, in.bounds.top), PutBig16(out + 2, in.bounds.left);
  PutBig16(out + 4, in.bounds.bottom), PutBig16(out + 6, in.bounds.right);
  out[8] = in.kind;
  // Cut to 5 so that the copy to out + 11 stays within the 16 bytes and the reader accepts the
  // result.
  const uint8_t n = in.itemKey[0] > 5 ? 5 : in.itemKey[0];
  out[10] = n;
  std::memcpy(out + 11, in.itemKey + 1, n);
}

int16_t AddPictFromBitmap(ContainerValue* value, const void* bitmap, int32_t size) {
  BusyCursor busy;
  Handle picture = nullptr;
  if (OSErr err = ML_BitmapToPict(bitmap, size, &picture)) return err;
  return Add(value, "PICT", picture);
}

int16_t AddMetafileParts(Boolean noPict, ContainerValue* value, Handle metaPicture) {
  BusyCursor busy;
  Handle flat = nullptr;
  if (OSErr err = ML_MetaToMetaFlat(metaPicture, &flat)) return err;
  // META goes in first. If making the PICT copy then fails, the error is returned but META remains
  // in the value.
  if (int16_t err = Add(value, "META", flat)) return err;
  if (noPict) return 0;
  Handle picture = nullptr;
  if (OSErr err = ML_MetaToPict(metaPicture, &picture)) return err;
  return Add(value, "PICT", picture);
}

int16_t AddSoundFromWave(ContainerValue* value, int32_t length, const void* wave) {
  BusyCursor busy;
  Handle sound = nullptr;
  if (OSErr err = ML_WaveToSnd(wave, length, &sound)) return err;
  return Add(value, "snd ", sound);
}

int16_t AddPictFromScrapBitmap(ContainerValue* value) {
  Handle data = nullptr;
  if (int16_t err = FromScrap(kBit, &data)) return err;
  const int16_t err = AddPictFromBitmap(value, *data, int32_t(GetHandleSize(data)));
  DisposeHandle(data);
  return err;
}

int16_t AddMetafileFromScrap(Boolean noPict, ContainerValue* value) {
  Handle metaPicture = nullptr;
  if (int16_t err = FromScrap(kMeta, &metaPicture)) return err;
  const int16_t err = AddMetafileParts(noPict, value, metaPicture);
  ML_KillPicMeta(metaPicture);  // the scrap's copy of the metafile goes with it
  return err;
}

int16_t AddSoundFromScrapWave(ContainerValue* value) {
  Handle data = nullptr;
  if (int16_t err = FromScrap(kWave, &data)) return err;
  const int16_t err = AddSoundFromWave(value, int32_t(GetHandleSize(data)), *data);
  DisposeHandle(data);
  return err;
}

Boolean PutMetaPictOnScrap(Handle metaPicture) {
  ML_ZeroScrap();
  return ML_PutScrapPicMeta(metaPicture) == 0;
}

// Does not call ML_ZeroScrap itself, unlike PutMetaPictOnScrap. The metafile picture built here is
// temporary and is killed whether or not the clipboard took it.
int16_t PutStoredMetafileOnScrap(Handle flat) {
  if (flat == nullptr || *flat == nullptr) return kNoMemory;
  Handle metaPicture = nullptr;
  if (ML_MetaFlatToMeta(*flat, int32_t(GetHandleSize(flat)), &metaPicture) != noErr) return kNoMemory;
  const int16_t err = ML_PutScrapPicMeta(metaPicture);
  ML_KillPicMeta(metaPicture);
  return err;
}

Boolean StoresPictureCopies(const FileRecord* file) {
  // With no file at hand the answer is yes; otherwise a set option bit means no copies.
  return file == nullptr || !(file->documentOptions & kNoPictureCopiesOption);
}
