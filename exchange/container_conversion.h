// A container field's parts made from the clipboard's pictures and sounds, and stored parts
// put back on the clipboard. The conversions themselves are the toolbox layer's
// (tb_scrap_pictures.h); this layer picks the parts a value gets.
//
// Every routine answers an ErrorNumber: 0; -102 nothing of the asked kind on the clipboard;
// -108 no memory; paramErr (-50) data that is not what its header says. A part whose
// conversion failed is never added: the value keeps only whole parts.
#pragma once

#include <cstdint>

#include "container_values.h"
#include "tb_types.h"

// The fields of a flat metafile's header, from either of its two forms.
struct MetaHeader {
  Rect bounds;  // memory order
  int32_t mappingMode, xExtent, yExtent;
};
constexpr int16_t kMetaHeaderBytes = 24, kOldMetaHeaderBytes = 18;

// The header of a flat metafile of size bytes: the current 24-byte form (signature 0x4A4C at
// 10) or the older 18-byte one (16-bit fields). False when size cannot hold the header.
Boolean ParseMetaHeader(int16_t* headerLength, MetaHeader* header, const void* data, int32_t size);

// A picture-file reference ('PTFR', 16 bytes, big-endian): the picture's rectangle, the
// import host's kind byte and the item key of the file reference record.
struct PictureFileReference {
  Rect bounds;  // memory order
  uint8_t kind;
  unsigned char itemKey[6];  // length byte and up to 5 characters
};
// False for any size but 16 or a key longer than 5.
Boolean ReadPictureFileReference(const void* data, int32_t size, PictureFileReference* out);
void WritePictureFileReference(const PictureFileReference& in, uint8_t out[16]);

// 'PICT' from a packed bitmap.
int16_t AddPictFromBitmap(ContainerValue* value, const void* bitmap, int32_t size);
// 'META' from a metafile picture and, unless noPict, 'PICT' drawn from it.
int16_t AddMetafileParts(Boolean noPict, ContainerValue* value, Handle metaPicture);
// 'snd ' from a RIFF wave.
int16_t AddSoundFromWave(ContainerValue* value, int32_t length, const void* wave);
// The same from the clipboard's 'BIT ', 'META' and 'WAVE'.
int16_t AddPictFromScrapBitmap(ContainerValue* value);
int16_t AddMetafileFromScrap(Boolean noPict, ContainerValue* value);
int16_t AddSoundFromScrapWave(ContainerValue* value);

// Empties the clipboard and puts the metafile picture on it (with its bitmap and picture).
Boolean PutMetaPictOnScrap(Handle metaPicture);
// A stored flat metafile onto the clipboard as a metafile picture (with its derived forms);
// -108 when no metafile can be made of it.
int16_t PutStoredMetafileOnScrap(Handle flat);

// Whether the file stores a picture copy beside a metafile ("Store Macintosh-compatible
// graphics" on: option bit 4 clear).
Boolean StoresPictureCopies(const FileRecord* file);
