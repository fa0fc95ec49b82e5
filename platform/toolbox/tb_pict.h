// Macintosh pictures ('PICT' data: size word, frame in stored order, then opcodes of
// version 1 or 2) drawn into a port, scaled from their frame onto a rectangle. Every
// number in the data is big-endian; every read is checked against what is left, so a cut
// or damaged picture stops where the damage starts and is reported, never read past.
//
// A port may carry its own bottleneck procedures: a reader that supplies the picture's
// bytes after the first ten (a picture drawn while it is read from storage) and a colour
// hook that sees every bitmap before it is drawn.
#pragma once

#include "tb_api.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_types.h"

// Copies count bytes of the picture into the buffer; false when they cannot be had.
typedef Boolean (*PictGetProc)(void* refCon, void* buffer, int32_t count);
// What a bitmap is drawn with: its transfer mode (0 copy, 1 or: white pixels leave what is
// below) and, when colourise is set on return, black becomes fore and white back.
struct PictBitsState {
  int16_t mode;
  RGBColor fore, back;
  Boolean colourise;
};
typedef void (*PictColourProc)(void* refCon, PictBitsState* bits);

struct PictProcs {
  PictColourProc colourHook;  // nil: bitmaps as the picture says
  PictGetProc getPic;         // nil: the whole picture is in the handle
  void* refCon;
};

// Largest bitmap a picture may hold, in pixels; a bigger one is damage.
constexpr int32_t kPictMaxPixels = 16 * 1024 * 1024;

TB_BEGIN_C
// The standard procedures (nothing replaced), for a colour and a black-and-white port.
void ML_SetStdCProcs(PictProcs* procs);
void ML_SetStdProcs(PictProcs* procs);
// The port's procedures: nil when it has none. The port keeps a copy.
const PictProcs* ML_GetPortProcs(GrafPtr port);
void ML_SetPortProcs(GrafPtr port, const PictProcs* procs);  // nil removes them

// Draws the picture with the port's procedures, its frame mapped onto destination and
// clipped to the port's clip. With a reader, only the first ten bytes come from the
// handle. False when the data is cut or damaged (what came before stays drawn).
Boolean ML_DrawPicture(GrafPtr port, Handle picture, const Rect* destination);
// Walks the picture without drawing: true when it is whole and every opcode is known.
Boolean ML_CheckPicture(Handle picture, const PictProcs* procs);
// The frame (bytes 2 to 9, stored order) as a Rect; false for a handle too short.
Boolean ML_GetPictureFrame(Handle picture, Rect* frame);
// Whether the first drawing opcode, after version, header, colour, highlight, clip and
// comment opcodes, is a compressed or uncompressed QuickTime image (0x8200, 0x8201).
Boolean ML_PictureStartsWithQuickTime(Handle picture);
TB_END_C
