// Zoom steps and the scroll positions kept across a zoom change. The zoom step truncates
// toward zero like the toolkit's zoom scaling.
#include "zoom_rules.h"

namespace {
constexpr int16_t kSteps[] = {25, 50, 75, 100, 150, 200, 300, 400};
constexpr int16_t kResolutionDpi = 72;

int32_t Zoomed(int32_t v, int16_t zoom) { return v * zoom / 100; }
// A zoom of 0 gives 0 instead of a division by zero.
int32_t Unzoomed(int32_t v, int16_t zoom) { return zoom ? v * 100 / zoom : 0; }
}  // namespace

int16_t MaximumZoom(Boolean expand, int16_t dotsPerInch) {
  return expand && dotsPerInch > kResolutionDpi ? kExpandedMaximumZoom : kMaximumZoom;
}

// The comparison includes the step itself, so 100 goes down to 75, and a zoom between steps goes
// to the step below: 110 becomes 100.
int16_t ZoomOutStep(int16_t zoom) {
  // 25 for a zoom up to 50, 50 up to 75, ... 300 above 200.
  for (int i = 1; i < 7; ++i)
    if (zoom <= kSteps[i]) return kSteps[i - 1];
  // Reached for a zoom above 300, so 350 and 400 both step down to 300.
  return 300;
}

// The strict comparison moves off a step: 100 gives 150, and 110 gives 150 as well. From 300 up
// the result is 400, which ZoomControlAction then limits to the window's maximum.
int16_t ZoomInStep(int16_t zoom) {
  for (int i = 1; i < 7; ++i)
    if (zoom < kSteps[i]) return kSteps[i];
  return kMaximumZoom;
}

Boolean ZoomControlAction(ZoomControl control, Boolean fromKeyboard, ZoomState* state) {
  if (!state) return false;
  const bool mouseRefused = !fromKeyboard && state->locked;
  int16_t next = state->zoom;
  switch (control) {
    // The box toggles: at 150 it remembers 150 and goes to 100, and the next press returns to 150.
    // If the remembered zoom is itself 100, nothing changes and the result is false.
    case ZoomControl::kBox:
      if (mouseRefused) return false;
      if (state->zoom != 100) {
        state->rememberedZoom = state->zoom;
        next = 100;
      } else {
        next = state->rememberedZoom;
      }
      break;
    case ZoomControl::kOut:
      if (state->zoom <= kMinimumZoom || mouseRefused) return false;
      next = ZoomOutStep(state->zoom);
      break;
    case ZoomControl::kIn:
      if (state->zoom >= state->maximum || mouseRefused) return false;
      next = ZoomInStep(state->zoom);
      if (next > state->maximum) next = state->maximum;
      break;
  }
  if (next == state->zoom) return false;
  state->zoom = next;
  return true;
}

// Both divisions truncate, so a round trip can lose a pixel: 100 at 150 % becomes 66 at 100 %, and
// 99 on the way back.
int16_t KeptScrollPosition(int32_t position, int16_t oldZoom, int16_t newZoom) {
  return int16_t(Zoomed(Unzoomed(position, oldZoom), newZoom));
}

int16_t CentredScrollPosition(int16_t centre, int16_t visible, int16_t oldZoom,
                              int16_t newZoom) {
  int32_t extent = visible;
  if (oldZoom <= 100) extent += extent / 3;
  return int16_t(Zoomed(centre, newZoom) - Unzoomed(extent, newZoom) / 2);
}

Boolean ToolLockedByClick(int16_t tool, int16_t currentTool, Boolean currentLocked,
                          Boolean lockToolsPreference, Boolean withinDoubleClickTime) {
  constexpr int16_t kPointerTool = 1;
  if (tool == kPointerTool || lockToolsPreference) return true;
  if (tool != currentTool) return false;
  return currentLocked || withinDoubleClickTime;
}

void ChooseLayoutTool(ToolChoice* choice, int16_t tool, Boolean lock, Boolean lockToolsPreference) {
  constexpr int16_t kPointerTool = 1;
  if (!choice) return;
  // The copy is needed because current is overwritten before the tool being left is stored as the
  // previous one.
  const ToolChoice before = *choice;
  if (tool == 0) {
    // Repeated calls with tool 0 swap two tools: from the pointer with 5 as the previous tool, the
    // first call selects 5 with its old lock flag and the second returns to the pointer. With no
    // previous tool the pointer stays.
    if (before.current == kPointerTool && before.previous != 0) {
      choice->current = before.previous;
      choice->currentLocked = before.previousLocked;
    } else {
      choice->current = kPointerTool;
      choice->currentLocked = 1;
    }
    choice->previous = before.current;
    choice->previousLocked = before.currentLocked;
    return;
  }
  if (before.previous != tool) {
    choice->previous = before.current;
    choice->previousLocked = before.currentLocked;
  }
  choice->current = tool;
  choice->currentLocked = lock || tool == kPointerTool || lockToolsPreference;
}
