// Recorded pictures: drawing into a port between ML_OpenPicture and ML_ClosePicture is kept
// (an enhanced metafile under Windows; natively the port's record lines), and ML_DrawMetaFile
// plays it again into any port, scaled from its frame to the rectangle given.
#pragma once

#include "tb_api.h"
#include "tb_ports.h"
#include "tb_types.h"

struct TBPicture;
typedef TBPicture* PicHandle;

TB_BEGIN_C
// Starts recording what port draws, in frame (port coordinates); nil without memory (the port
// then draws as before). One picture per port at a time.
PicHandle ML_OpenPicture(GrafPtr port, const Rect* frame);
// Ends the recording; the port draws to its device again. A picture whose recording failed
// keeps an empty frame.
void ML_ClosePicture(GrafPtr port, PicHandle picture);
// The picture's frame (empty when the recording failed).
void ML_PictureFrame(PicHandle picture, Rect* frame);
// Plays the picture into port, its frame mapped onto destination.
void ML_DrawMetaFile(GrafPtr port, PicHandle picture, const Rect* destination);
void ML_KillPicture(PicHandle picture);
// The picture as a metafile picture (tb_scrap_pictures.h) in a new handle, for the clipboard:
// paramErr when it holds nothing that can be given as one (natively always), memFullErr.
OSErr ML_PictureToPicMeta(PicHandle picture, Handle* metaPicture);

// A Windows metafile picture (METAFILEPICT): mapping mode, extents, the metafile.
struct MetafilePicture {
  int32_t mapMode, xExt, yExt;
  void* metafile;
};
// A metafile made from its bits (SetMetaFileBitsEx; natively a copy of them); nil when the
// bits are no metafile. ML_DeleteMetaFile frees it.
void* ML_SetMetaFileBits(const void* bits, int32_t size);
void ML_DeleteMetaFile(void* metafile);
// The metafile picture as a picture that ML_DrawMetaFile plays (the metafile stays the
// caller's); nil when it cannot be made.
PicHandle ML_MetaPictureToPicture(const MetafilePicture* picture);
TB_END_C
