// Custom-drawn 3-D controls: not windows but entries of one table, each remembering what
// to draw (kind, up to two images, a label, state bits). Owners keep the rectangles and
// draw into the current port. Slots count from 1; slot 0 is no control and every routine
// ignores it (and any slot outside the table).
#pragma once

#include <cstdint>

#include "bitmaps.h"
#include "tb_menus.h"
#include "tb_ports.h"
#include "tb_types.h"

enum Control3DKind : uint8_t {
  kControl3DFree = 0,
  kControl3DPushButton = 1,
  kControl3DFramedButton = 2,
  kControl3DDropDown = 3,
  kControl3DCheckBox = 4,
  kControl3DEdge = 5,
  kControl3DLabelledImage = 6,
};

// Bits of the state byte.
constexpr uint8_t kControl3DInactive = 0x01;
constexpr uint8_t kControl3DPressed = 0x02;
constexpr uint8_t kControl3DChecked = 0x04;
constexpr uint8_t kControl3DFrame = 0x08;     // a framed button's extra frame
constexpr uint8_t kControl3DOwnerFlag = 0x10;  // the owner's; drawing ignores it

// Bit numbers of SetControl3DState and TestControl3DState.
constexpr int16_t kControl3DInactiveBit = 0, kControl3DPressedBit = 1, kControl3DCheckedBit = 2,
                  kControl3DFrameBit = 3, kControl3DOwnerBit = 4;

constexpr int16_t kControl3DInitialSlots = 16;

struct Control3DEntry {
  uint8_t kind;
  ImageListRecord* firstImageList;
  int16_t firstImageIndex;  // -1: no image
  ImageListRecord* secondImageList;
  int16_t secondImageIndex;
  Handle text;  // a Str255, nil without a label; "&" marks the mnemonic
  uint8_t state;
  int16_t textPosition;         // from the left edge; -1 centred
  int16_t firstImagePosition;   // from the left edge; -1 centred
  int16_t secondImagePosition;  // from the right edge; -1 centred
};

// The table (16 free slots). The drawing side (InitControls3D) adds the arrow images,
// button colours and the toolbox's 3-D drawing on top of it.
void InitControl3DTable();
void CloseControl3DTable();
int16_t Control3DSlotCount();
// The entry of a slot; nil for slot 0 and slots outside the table.
Control3DEntry* Control3DAt(int16_t slot);

// The first free slot, else a new one at the end; 0 when the table cannot grow.
int16_t NewControl3D(uint8_t kind);
void DisposeControl3D(int16_t slot);
void SetControl3DImage(int16_t slot, ImageListRecord* list, int16_t index, int16_t position);
void SetControl3DImage2(int16_t slot, ImageListRecord* list, int16_t index, int16_t position);
ImageListRecord* GetControl3DImageList(int16_t slot);
int16_t GetControl3DImageIndex(int16_t slot);
ImageListRecord* GetControl3DImageList2(int16_t slot);
int16_t GetControl3DImageIndex2(int16_t slot);
// Copies the text into a new handle; an empty or nil text removes the label.
void SetControl3DText(int16_t slot, ConstStr255Param text, int16_t position);
// The label (empty without one) and its length.
void GetControl3DText(int16_t slot, Str255 text, int16_t* length);
uint8_t GetControl3DState(int16_t slot);
void SetControl3DStateByte(int16_t slot, uint8_t state);
void SetControl3DState(int16_t slot, int16_t bit, Boolean on);
Boolean TestControl3DState(int16_t slot, int16_t bit);

// Key-to-slot maps: count entries of (slot, key); key 0 marks a free entry.
struct Control3DMapEntry {
  int16_t slot;
  int16_t key;
};
Handle NewControl3DMap(int16_t count);
void DisposeControl3DMap(Handle map);
// Stores the pair in the first free entry, else grows the map by one entry (nothing when
// it cannot grow, or for key 0).
void MapControl3D(Handle map, int16_t slot, int16_t key);
void UnmapControl3D(Handle map, int16_t key);
int16_t LookupControl3D(Handle map, int16_t key);  // 0 when not mapped

// --- drawing into the current port (controls_3d_drawing.cpp) ---------------------------
// InitControls3D makes the table, starts the toolbox's 3-D drawing, loads the arrow
// images (bitmap 380, cells 7 x 17) and the button colours; CloseControls3D undoes it.
void InitControls3D();
void CloseControls3D();
void LoadButtonColours();
// The shared arrow images; nil before InitControls3D or when the bitmap is missing.
ImageListRecord* Control3DArrowImages();
void DrawControl3D(int16_t slot, const Rect* rect);
void DrawControl3DPressed(int16_t slot, const Rect* rect, Boolean checked);
void DrawControl3DDisabled(int16_t slot, const Rect* rect);
// Follows a press at point (local coordinates of the current port) while the button is
// held: the control pressed while the mouse is inside rect, normal outside, the network
// given a pass on every poll; drawn normal at the end. True when released inside.
Boolean TrackControl3D(int16_t slot, Point point, const Rect* rect);

// Colours that fall back to black and white on monochrome displays.
void SetForeColorOrBlack(const RGBColor* color);
void SetBackColorOrWhite(const RGBColor* color);
void GetForeColorOrBlack(RGBColor* color);
void GetBackColorOrWhite(RGBColor* color);
void FillRectColor(const Rect* r, const RGBColor* color);
// 1-pixel lines; a negative length goes left or up from (h, v).
void DrawHLineColor(int16_t h, int16_t v, int16_t length, const RGBColor* color);
void DrawVLineColor(int16_t h, int16_t v, int16_t length, const RGBColor* color);
// A sunken (or raised) edge on all four sides; a plain frame on monochrome displays.
void DrawBevelFrame(const Rect* r, Boolean sunken);
// A raised tab-shaped panel, its outer corners cut on the top (style 0) or the left (1).
void DrawPanel3D(const Rect* r, int16_t style);
struct Panel3DPiece {
  Rect rect;
  uint16_t edge, side;
};
constexpr int kPanel3DPieces = 7;
// The seven 1-pixel pieces of a panel, in drawing order.
void Panel3DPieces(const Rect* r, int16_t style, Panel3DPiece pieces[kPanel3DPieces]);
// Flags: bit 0 inactive, 1 pressed, 2 checked.
void DrawPushButtonFrame(const Rect* r, int16_t flags);
// A separator along the top of r: shadow line, highlight line 1 pixel below.
void DrawEtchedLine(const Rect* r);

// Windows build (controls_3d_popup.cpp). Pops up menu at point (global coordinates) from
// a control (slot 0: none), drawn pressed meanwhile; the caller's current item, when not
// 0, is checked first. A left-button press waiting for the window (nil: the current
// port's) inside rect - its device coordinates taken as the port's local ones when
// noConversion, else converted by the port's origin - is removed, so that the click
// that closed the menu does not open it again. item receives the chosen item; true
// when one was chosen.
Boolean PopUpControl3DMenu(int16_t slot, const Rect* rect, MenuHandle menu, Point point,
                           int16_t* item, int16_t button, int16_t flags, void* window,
                           Boolean noConversion);
