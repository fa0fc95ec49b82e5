// Drawing the 3-D control entries and the flat colour routines, into the current port
// through the toolbox's 3-D look (tb_winui.h).
#include <cstring>

#include "app_globals.h"
#include "control_labels.h"
#include "controls_3d.h"
#include "document_tables.h"
#include "tb_ports.h"
#include "tb_winui.h"

namespace {

constexpr int16_t kArrowBitmap = 380, kArrowCellWidth = 7, kArrowCellHeight = 17;
// Labels use the lists' default face (toolbox font 1) at 8 points, plain.
constexpr int16_t kLabelFont = 1, kLabelSize = 8;

ImageListRecord* gArrows = nullptr;
RGBColor gButtonFace{0xC0C0, 0xC0C0, 0xC0C0};
RGBColor gButtonHighlight{0xFFFF, 0xFFFF, 0xFFFF};
RGBColor gButtonShadow{0x8080, 0x8080, 0x8080};
const RGBColor kBlack{0, 0, 0};
const RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// LabelWidthProc has no argument for a port, so DrawLabel leaves it here before calling
// CutLabelToWidth. The label font must already be selected in that port, or the widths are those
// of another font.
GrafPtr gMeasurePort = nullptr;
int16_t MeasureInPort(const unsigned char* text, int16_t length) {
  return HTBStringWidth(gMeasurePort, text, length);
}

// Carries over the three bits that concern the frame control; the extra-frame and owner bits are
// dropped.
uint16_t FrameState(uint8_t state) {
  uint16_t s = 0;
  if (state & kControl3DInactive) s |= kWinUiStateInactive;
  if (state & kControl3DPressed) s |= kWinUiStatePushed;
  if (state & kControl3DChecked) s |= kWinUiStateChecked;
  return s;
}

bool IsButton(uint8_t kind) {
  return kind == kControl3DPushButton || kind == kControl3DFramedButton;
}

// Pressed or checked buttons have their contents moved 1 pixel right and down; other kinds stay
// put whatever their state.
bool Shifted(const Control3DEntry& e) {
  return IsButton(e.kind) && (e.state & (kControl3DPressed | kControl3DChecked));
}

// The image is centred vertically and placed across by its position: the first counts from the
// left edge, the second from the right. In a rectangle from 0 to 40, a second image 7 wide at
// position 4 starts at 40 - 4 - 7 = 29. A nil list or negative index draws nothing.
void DrawImage(GrafPtr port, const Control3DEntry& e, const Rect& r, bool second) {
  ImageListRecord* list = second ? e.secondImageList : e.firstImageList;
  int16_t index = second ? e.secondImageIndex : e.firstImageIndex;
  int16_t position = second ? e.secondImagePosition : e.firstImagePosition;
  if (!list || index < 0) return;
  int16_t w = list->cellWidth, h = list->cellHeight;
  int16_t left = position < 0 ? int16_t(r.left + (r.right - r.left - w) / 2)
                 : second     ? int16_t(r.right - position - w)
                              : int16_t(r.left + position);
  int16_t top = int16_t(r.top + (r.bottom - r.top - h) / 2);
  // Images move only on colour displays, while DrawLabel moves the text on both.
  if (Shifted(e) && ColorDisplay) {
    ++left;
    ++top;
  }
  WinUiDrawImageState(port, list->list, index, left, top,
                      (e.state & kControl3DInactive) ? kWinUiDisabled : 0);
}

void DrawImages(GrafPtr port, const Control3DEntry& e, const Rect& r) {
  DrawImage(port, e, r, false);
  DrawImage(port, e, r, true);
}

// Cuts the label to the room right of its position, measures it without markers to place the box,
// then hands over the text with its markers for drawing. The port's font, size and face are put
// back at the end, so later drawing in the port is not affected.
void DrawLabel(GrafPtr port, int16_t slot, const Control3DEntry& e, const Rect& r) {
  Str255 label;
  int16_t length = 0;
  GetControl3DText(slot, label, &length);
  if (length == 0) return;
  int16_t font = port->txFont, size = port->txSize, face = port->txFace;
  ML_TextFont(port, kLabelFont);
  ML_TextSize(port, kLabelSize);
  ML_TextFace(port, 0);
  int16_t position = e.textPosition < 0 ? 0 : e.textPosition;
  // The text starts 3 pixels after the 13-pixel box. A check box's label is not centred: position
  // -1 counts as 0 and gives 16 here.
  if (e.kind == kControl3DCheckBox) position = int16_t(position + 16);
  gMeasurePort = port;
  CutLabelToWidth(label, int16_t(r.right - r.left - position), MeasureInPort);
  Str255 plain;
  plain[0] = 0;
  for (int i = 1; i <= label[0]; ++i) {
    // A single marker is skipped, while a pair gives one ampersand and steps over the second:
    // "R&&D &x" is measured as "R&D x".
    if (label[i] == '&' && !(i < label[0] && label[i + 1] == '&')) continue;
    plain[++plain[0]] = label[i];
    if (label[i] == '&') ++i;
  }
  int16_t width = HTBStringWidth(port, plain + 1, plain[0]);
  Rect box = r;
  if (e.textPosition < 0 && e.kind != kControl3DCheckBox) {
    box.left = int16_t(r.left + (r.right - r.left - width) / 2);
  } else {
    box.left = int16_t(r.left + position);
  }
  box.right = int16_t(box.left + width);
  if (Shifted(e)) {
    ++box.left, ++box.right;
    ++box.top, ++box.bottom;
  }
  WinUiDrawTextState(port, label + 1, label[0], &box,
                     (e.state & kControl3DInactive) ? kWinUiDisabled : 0);
  ML_TextFont(port, font);
  ML_TextSize(port, size);
  ML_TextFace(port, face);
}

}  // namespace

// The colours are kept until the next call, so a change of system colours reaches panels, label
// faces and etched lines only after calling this again.
void LoadButtonColours() {
  ML_GetSystemColor(kSysColorBtnFace, &gButtonFace);
  ML_GetSystemColor(kSysColorBtnHighlight, &gButtonHighlight);
  ML_GetSystemColor(kSysColorBtnShadow, &gButtonShadow);
}

void InitControls3D() {
  InitControl3DTable();
  WinUiInit();
  gArrows = LoadImageList(kArrowBitmap, kArrowCellWidth, kArrowCellHeight);
  LoadButtonColours();
}

void CloseControls3D() {
  // Pointers taken from Control3DArrowImages must not be used after this. Clearing gArrows lets a
  // second call skip the disposal.
  if (gArrows) DisposeImageList(gArrows);
  gArrows = nullptr;
  CloseControl3DTable();
  WinUiClose();
}

ImageListRecord* Control3DArrowImages() { return gArrows; }

// Later drawing covers earlier, so the buttons lay down their frame before images and label. A
// slot without an entry, a nil rectangle or no current port draws nothing.
void DrawControl3D(int16_t slot, const Rect* rect) {
  Control3DEntry* found = Control3DAt(slot);
  GrafPtr port = CurrentPort;
  if (!found || !rect || !port) return;
  const Control3DEntry e = *found;  // drawing never changes the entry
  uint16_t state = FrameState(e.state);
  Rect r = *rect;
  switch (e.kind) {
    case kControl3DPushButton:
      WinUiDrawFrameControl(port, &r, kWinUiFrameButton, kWinUiButtonPush | state);
      DrawImages(port, e, r);
      DrawLabel(port, slot, e, r);
      break;
    case kControl3DFramedButton: {
      bool framed = e.state & kControl3DFrame;
      Rect inner = r;
      // The button gives up 1 pixel on each side to the extra frame, and its contents are placed
      // in what is left.
      if (framed) inner = Rect{int16_t(r.left + 1), int16_t(r.top + 1), int16_t(r.right - 1),
                               int16_t(r.bottom - 1)};
      // The checked bit is kept from the frame, yet Shifted still sees it in the entry and moves
      // the contents.
      WinUiDrawFrameControl(port, &inner, kWinUiFrameButton,
                            kWinUiButtonPush | (state & ~kWinUiStateChecked));
      if (framed) ML_FrameRect(port, &r);
      DrawImages(port, e, inner);
      DrawLabel(port, slot, e, inner);
      break;
    }
    case kControl3DDropDown: {
      WinUiDrawEdge(port, &r, kWinUiEdgeSunken, kWinUiSunkenFilled);
      Rect inside{int16_t(r.left + 2), int16_t(r.top + 2), int16_t(r.right - 2),
                  int16_t(r.bottom - 2)};
      ML_EraseRect(port, &inside);
      // The label goes before the arrow button, which therefore covers any text reaching beneath
      // it.
      DrawLabel(port, slot, e, inside);
      Rect arrow{0, 0, 15, 15};
      PlaceRectRight(2, &arrow, &r);
      arrow.top = int16_t(r.top + (r.bottom - r.top - 15) / 2);
      arrow.bottom = int16_t(arrow.top + 15);
      WinUiDrawFrameControl(port, &arrow, kWinUiFrameScroll, kWinUiScrollDown | state);
      DrawImages(port, e, r);
      break;
    }
    case kControl3DCheckBox: {
      Rect box{r.left, 0, int16_t(r.left + 13), 0};
      // In a rectangle 20 high the box starts (20 - 13) / 2 = 3 down and ends at 16.
      box.top = int16_t(r.top + (r.bottom - r.top - 13) / 2);
      box.bottom = int16_t(box.top + 13);
      WinUiDrawFrameControl(port, &box, kWinUiFrameButton, kWinUiButtonCheck | state);
      DrawLabel(port, slot, e, r);
      break;
    }
    case kControl3DEdge: {
      Rect inner{int16_t(r.left + 1), int16_t(r.top + 1), int16_t(r.right - 1),
                 int16_t(r.bottom - 1)};
      ML_EraseRect(port, &inner);
      DrawBevelFrame(&inner, true);
      break;
    }
    case kControl3DLabelledImage: {
      // The face goes down first so that it does not cover the image.
      Str255 label;
      int16_t length = 0;
      GetControl3DText(slot, label, &length);
      // Without a label no face is filled, and the image goes over whatever is already there.
      if (length) FillRectColor(&r, &gButtonFace);
      DrawImage(port, e, r, false);
      DrawLabel(port, slot, e, r);
      break;
    }
    default:
      break;
  }
}

// DrawControl3D takes the state from the table, so the bits are set there for this one drawing and
// the whole saved byte is put back. A checked bit already set still counts when the argument is
// false.
void DrawControl3DPressed(int16_t slot, const Rect* rect, Boolean checked) {
  uint8_t saved = GetControl3DState(slot);
  SetControl3DState(slot, kControl3DPressedBit, true);
  if (checked) SetControl3DState(slot, kControl3DCheckedBit, true);
  DrawControl3D(slot, rect);
  SetControl3DStateByte(slot, saved);
}

void DrawControl3DDisabled(int16_t slot, const Rect* rect) {
  uint8_t saved = GetControl3DState(slot);
  SetControl3DState(slot, kControl3DInactiveBit, true);
  DrawControl3D(slot, rect);
  SetControl3DStateByte(slot, saved);
}

void SetForeColorOrBlack(const RGBColor* color) {
  if (CurrentPort) ML_RGBForeColor(CurrentPort, ColorDisplay ? color : &kBlack);
}

void SetBackColorOrWhite(const RGBColor* color) {
  if (CurrentPort) ML_RGBBackColor(CurrentPort, ColorDisplay ? color : &kWhite);
}

void GetForeColorOrBlack(RGBColor* color) {
  *color = ColorDisplay && CurrentPort ? CurrentPort->foreColor : kBlack;
}

void GetBackColorOrWhite(RGBColor* color) {
  *color = ColorDisplay && CurrentPort ? CurrentPort->backColor : kWhite;
}

void FillRectColor(const Rect* r, const RGBColor* color) {
  if (CurrentPort) WinUiFillRectColor(CurrentPort, r, color);
}

// The start pixel belongs to the line both ways: from h 10, length 5 covers 10 to 14 and length -5
// covers 6 to 10. Length 0 gives an empty rectangle.
void DrawHLineColor(int16_t h, int16_t v, int16_t length, const RGBColor* color) {
  Rect r = length >= 0 ? Rect{h, v, int16_t(h + length), int16_t(v + 1)}
                       : Rect{int16_t(h + length + 1), v, int16_t(h + 1), int16_t(v + 1)};
  FillRectColor(&r, color);
}

// As with the horizontal line, the start pixel is included: length -3 from v 8 covers rows 6 to 8.
void DrawVLineColor(int16_t h, int16_t v, int16_t length, const RGBColor* color) {
  Rect r = length >= 0 ? Rect{h, v, int16_t(h + 1), int16_t(v + length)}
                       : Rect{h, int16_t(v + length + 1), int16_t(h + 1), int16_t(v + 1)};
  FillRectColor(&r, color);
}

void DrawBevelFrame(const Rect* r, Boolean sunken) {
  if (!CurrentPort) return;
  if (ColorDisplay)
    WinUiDrawEdge(CurrentPort, r, sunken ? kWinUiEdgeSunken : kWinUiEdgeRaised, kWinUiSidesAll);
  else
    ML_FrameRect(CurrentPort, r);
}

void Panel3DPieces(const Rect* r, int16_t style, Panel3DPiece p[kPanel3DPieces]) {
  const int16_t L = r->left, T = r->top, R = r->right, B = r->bottom;
  auto piece = [](int16_t l, int16_t t, int16_t rr, int16_t b, uint16_t edge, uint16_t side) {
    return Panel3DPiece{Rect{l, t, rr, b}, edge, side};
  };
  const uint16_t left = kWinUiSideLeft, top = kWinUiSideTop, right = kWinUiSideRight,
                 bottom = kWinUiSideBottom;
  if (style == 0) {
    // With L and T 0, R 20 and B 10, the top runs over columns 2 to 17 and the single pixels (1,1)
    // and (18,1) join it to the sides, leaving three pixels unpainted at each top corner. The left
    // side comes after the bottom line and so takes their shared pixel (0,9).
    p[0] = piece(L, int16_t(B - 1), R, B, 5, bottom);
    p[1] = piece(L, int16_t(T + 2), int16_t(L + 1), B, 4, left);
    p[2] = piece(int16_t(L + 1), int16_t(T + 1), int16_t(L + 2), int16_t(T + 2), 4, left);
    p[3] = piece(int16_t(L + 2), T, int16_t(R - 2), int16_t(T + 1), 4, top);
    p[4] = piece(int16_t(R - 2), int16_t(T + 1), int16_t(R - 1), int16_t(T + 2), 1, right);
    p[5] = piece(int16_t(R - 2), int16_t(T + 2), int16_t(R - 1), int16_t(B - 1), 4, right);
    p[6] = piece(int16_t(R - 1), int16_t(T + 2), R, int16_t(B - 1), 1, right);
  } else {
    // In the same rectangle the right column runs the full height and the cuts lie at the left:
    // (1,1) and (1,8) join the left side, rows 2 to 7, to the top and bottom.
    p[0] = piece(int16_t(R - 1), T, R, B, 5, right);
    p[1] = piece(int16_t(L + 2), int16_t(B - 2), int16_t(R - 2), int16_t(B - 1), 4, bottom);
    p[2] = piece(int16_t(L + 2), int16_t(B - 1), int16_t(R - 1), B, 1, bottom);
    p[3] = piece(int16_t(L + 1), int16_t(B - 2), int16_t(L + 2), int16_t(B - 1), 4, left);
    p[4] = piece(L, int16_t(T + 2), int16_t(L + 1), int16_t(B - 2), 4, left);
    p[5] = piece(int16_t(L + 1), int16_t(T + 1), int16_t(L + 2), int16_t(T + 2), 4, left);
    p[6] = piece(int16_t(L + 2), T, int16_t(R - 1), int16_t(T + 1), 4, top);
  }
}

void DrawPanel3D(const Rect* r, int16_t style) {
  if (!CurrentPort) return;
  // The fill stays 1 pixel inside, so at the cut corners what was there before remains visible.
  Rect inner{int16_t(r->left + 1), int16_t(r->top + 1), int16_t(r->right - 1),
             int16_t(r->bottom - 1)};
  FillRectColor(&inner, &gButtonFace);
  Panel3DPiece pieces[kPanel3DPieces];
  Panel3DPieces(r, style, pieces);
  for (const Panel3DPiece& p : pieces) WinUiDrawEdge(CurrentPort, &p.rect, p.edge, p.side);
}

// The flag values match the low three state bits of an entry: 5 gives an inactive, checked frame.
void DrawPushButtonFrame(const Rect* r, int16_t flags) {
  if (!CurrentPort) return;
  uint16_t state = 0;
  if (flags & 1) state |= kWinUiStateInactive;
  if (flags & 2) state |= kWinUiStatePushed;
  if (flags & 4) state |= kWinUiStateChecked;
  WinUiDrawFrameControl(CurrentPort, r, kWinUiFrameButton, kWinUiButtonPush | state);
}

void DrawEtchedLine(const Rect* r) {
  int16_t width = int16_t(r->right - r->left);
  DrawHLineColor(r->left, r->top, width, ColorDisplay ? &gButtonShadow : &kBlack);
  DrawHLineColor(r->left, int16_t(r->top + 1), width, ColorDisplay ? &gButtonHighlight : &kWhite);
}
