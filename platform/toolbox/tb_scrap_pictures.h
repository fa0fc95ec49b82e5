// Pictures and sounds on the scrap, and the conversions between the program's forms (a
// Macintosh picture, a flat metafile, a 'snd ' resource) and the Windows ones (a metafile
// picture, a packed device-independent bitmap, a RIFF wave).
//
// A metafile picture is a handle of 16 bytes in memory order: i32 mapping mode, i32 x
// extent, i32 y extent, u32 metafile (a Windows metafile under Windows; natively a metafile
// of this process). Its owner deletes the metafile with ML_KillPicMeta.
//
// A flat metafile: an 8-byte bounding rectangle (left, top, right, bottom, i16, memory
// order), a reserved word, the signature word 0x4A4C, then the mapping mode and the two
// extents (i32 each), then the metafile's bits: 24 bytes of header.
//
// A picture ('PICT'): version 2, big-endian, its frame (0, 0, height, width); a bitmap
// becomes one 32-bit direct-pixel image of it.
//
// Every converter checks what it is given: a block that does not hold what its header says
// gives paramErr, and nothing is read past it. Results are new handles the caller disposes of.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

constexpr int32_t kMetaPictBytes = 16;
constexpr int32_t kFlatMetaHeaderBytes = 24;
constexpr uint16_t kFlatMetaSignature = 0x4A4C;
constexpr int32_t kPictureMaxSide = 8000;  // pixels a converted bitmap may have on a side

TB_BEGIN_C
// A packed bitmap (BITMAPINFOHEADER, palette, rows; 1, 4, 8, 24 or 32 bits, uncompressed)
// as a picture. paramErr for anything else; memFullErr.
OSErr ML_BitmapToPict(const void* bitmap, int32_t size, Handle* picture);
// A RIFF wave of PCM samples (8 or 16 bits, one or two channels) as a 'snd ' resource of
// 8-bit mono samples at the wave's rate. paramErr for anything else; memFullErr.
OSErr ML_WaveToSnd(const void* wave, int32_t size, Handle* sound);

// The flat form of a metafile picture (its frame from the extents in 0.01 mm at 72 points
// an inch). paramErr when the metafile cannot be read.
OSErr ML_MetaToMetaFlat(Handle metaPicture, Handle* flat);
// A metafile picture made from a flat metafile (either header form): a new metafile the
// caller kills. paramErr when the bits make no metafile.
OSErr ML_MetaFlatToMeta(const void* flat, int32_t size, Handle* metaPicture);
// A picture of what the metafile draws.
OSErr ML_MetaToPict(Handle metaPicture, Handle* picture);
// A packed bitmap of what the metafile draws.
OSErr ML_MetaToBitmap(Handle metaPicture, Handle* bitmap);
// A metafile picture from its fields (the metafile is taken, not copied).
OSErr ML_MetaToPicMeta(int32_t mappingMode, int32_t xExtent, int32_t yExtent, uint32_t metafile,
                       Handle* metaPicture);
// Deletes the metafile of a metafile picture and disposes of the handle.
void ML_KillPicMeta(Handle metaPicture);

// Adds a picture to the scrap as 'PICT'. 0, paramErr for no picture, memFullErr, -1 when
// the clipboard would not take it.
int16_t ML_PutScrapPICT(Handle picture);
// Adds a 'snd ' resource to the scrap.
int16_t ML_PutScrapSnd(Handle sound);
// Adds a metafile picture to the scrap as the metafile picture format (a copy of the
// metafile), with a bitmap and a picture drawn from it, so that 'META', 'BIT ' and 'PICT'
// are all offered. The handle stays the caller's.
int16_t ML_PutScrapPicMeta(Handle metaPicture);
TB_END_C
