// The zoom steps of the bottom bar, the scroll positions a zoom change keeps and the tool
// panel's lock rule, as pure functions: the window's state in, the new state out.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int16_t kMinimumZoom = 25;
constexpr int16_t kMaximumZoom = 400;
constexpr int16_t kExpandedMaximumZoom = 200;

// 400, or 200 with "Expand" on a screen of more than 72 pixels per inch.
int16_t MaximumZoom(Boolean expand, int16_t dotsPerInch);
// The next lower step (25, 50, 75, 100, 150, 200, 300) and the next higher (up to 400).
int16_t ZoomOutStep(int16_t zoom);
int16_t ZoomInStep(int16_t zoom);

enum class ZoomControl : uint8_t { kBox, kOut, kIn };

struct ZoomState {
  int16_t zoom;            // the window's percent
  int16_t rememberedZoom;  // the zoom the box returns to from 100
  Boolean locked;          // view option bit 27: the zoom controls ignore the mouse
  int16_t maximum;         // MaximumZoom
};

// What a press of a zoom control does: the state after it, and whether the zoom changes
// (false: nothing to do, the field entry is not even ended). The keyboard (F3, the Set
// Zoom Level step) acts on a locked zoom too.
Boolean ZoomControlAction(ZoomControl control, Boolean fromKeyboard, ZoomState* state);

// The scroll position a zoom change gives outside Layout mode: the same unzoomed position.
int16_t KeptScrollPosition(int32_t position, int16_t oldZoom, int16_t newZoom);
// Layout mode keeps centre (unzoomed content coordinates) in the middle of the view:
// visible is the view's extent at the old zoom, a third larger at 100 % or less.
int16_t CentredScrollPosition(int16_t centre, int16_t visible, int16_t oldZoom,
                              int16_t newZoom);

// Whether tool k is locked (stays chosen after one use) when a click on its button is
// released inside it: the pointer (1) always; with the "Lock Tools" preference; when k
// already was the current tool and locked; or when k was current and this click comes
// within the system's double-click time of the last tool click.
Boolean ToolLockedByClick(int16_t tool, int16_t currentTool, Boolean currentLocked,
                          Boolean lockToolsPreference, Boolean withinDoubleClickTime);

// The tool choice of Layout mode: the window's tool and the previous one, shared by all
// windows, each with its locked flag.
struct ToolChoice {
  int16_t current;
  Boolean currentLocked;
  int16_t previous;
  Boolean previousLocked;
};
// SelectLayoutTool's rule. Tool 0 reverts: from the pointer back to the previous tool with
// its flag, from any other tool to the pointer; the tool left becomes the previous one.
// Another tool is chosen, the tool left becoming the previous one unless the previous
// already is the new one; it is locked with lock, as the pointer, or with "Lock Tools".
void ChooseLayoutTool(ToolChoice* choice, int16_t tool, Boolean lock, Boolean lockToolsPreference);
