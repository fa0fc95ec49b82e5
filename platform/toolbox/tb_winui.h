// The Windows 95 look: thin wrappers of DrawFrameControl, DrawEdge, ImageList_Draw and
// DrawState drawing into a port (local coordinates), a fast opaque colour fill, and the
// system colours. The native build draws nothing and records one line per call.
#pragma once

#include "tb_api.h"
#include "tb_ports.h"
#include "tb_types.h"

// DrawFrameControl types and states (the state word adds these to the style).
constexpr uint16_t kWinUiFrameScroll = 3;
constexpr uint16_t kWinUiFrameButton = 4;
constexpr uint16_t kWinUiButtonCheck = 0x0000;
constexpr uint16_t kWinUiButtonPush = 0x0010;
constexpr uint16_t kWinUiScrollDown = 0x0001;
constexpr uint16_t kWinUiStateInactive = 0x0100;
constexpr uint16_t kWinUiStatePushed = 0x0200;
constexpr uint16_t kWinUiStateChecked = 0x0400;
// DrawEdge edges and flags.
constexpr uint16_t kWinUiEdgeRaisedOuter = 1;
constexpr uint16_t kWinUiEdgeRaisedInner = 4;
constexpr uint16_t kWinUiEdgeRaised = 5;
constexpr uint16_t kWinUiEdgeSunken = 10;
constexpr uint16_t kWinUiSideLeft = 1, kWinUiSideTop = 2, kWinUiSideRight = 4, kWinUiSideBottom = 8;
constexpr uint16_t kWinUiSidesAll = 15;
constexpr uint16_t kWinUiSunkenFilled = 2063;  // all sides, middle filled, adjusted
// DrawState flag of a disabled image or text.
constexpr uint16_t kWinUiDisabled = 32;
// System colour indexes (GetSysColor).
constexpr int16_t kSysColorMenu = 4, kSysColorWindow = 5, kSysColorMenuText = 7,
                  kSysColorHighlight = 13, kSysColorHighlightText = 14, kSysColorBtnFace = 15,
                  kSysColorBtnShadow = 16, kSysColorBtnHighlight = 20;

TB_BEGIN_C
void WinUiInit(void);
void WinUiClose(void);
void WinUiDrawFrameControl(GrafPtr port, const Rect* r, uint16_t type, uint16_t state);
void WinUiDrawEdge(GrafPtr port, const Rect* r, uint16_t edge, uint16_t flags);
// Image index of an image list (ML_LoadImageList) with its top left at (h, v).
void WinUiDrawImageState(GrafPtr port, void* imageList, int16_t index, int16_t h, int16_t v,
                         uint16_t flags);
// Text in the Macintosh set, "&" marking the mnemonic ("&&" a plain ampersand), from the
// left of r and centred in its height, in the port's font, size, style and foreground
// colour (grey relief when disabled).
void WinUiDrawTextState(GrafPtr port, const unsigned char* text, int16_t length, const Rect* r,
                        uint16_t flags);
// Fills r with the colour by an opaque text output with no text (inside the port's clip);
// the port's background colour is left as it was.
void WinUiFillRectColor(GrafPtr port, const Rect* r, const RGBColor* color);
void ML_GetSystemColor(int16_t index, RGBColor* color);
// Bits per pixel of the screen (native: set by SetScreenDepthForHost, 24 at first).
int16_t ML_ScreenDepth(void);
void SetScreenDepthForHost(int16_t bits);
// The screen in pixels (GetSystemMetrics SM_CXSCREEN, SM_CYSCREEN; native: 1024 by 768 until
// set) and the system's major and minor version (GetVersion; native: 4.0 until set).
void ML_ScreenSize(int16_t* width, int16_t* height);
void ML_SystemVersion(int16_t* major, int16_t* minor);
void SetScreenSizeForHost(int16_t width, int16_t height);
void SetSystemVersionForHost(int16_t major, int16_t minor);
TB_END_C
