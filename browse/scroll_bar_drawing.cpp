// The narrow scroll bars the program draws itself: the active field's own bar and the
// session portal's. Drawing with the resource library's arrows, and tracking a click on
// the arrows, the pages and the thumb.
#include <algorithm>

#include "bitmaps.h"
#include "colors.h"
#include "edit_session.h"
#include "field_editing.h"
#include "file_record.h"
#include "port_stack.h"
#include "portal_rows.h"
#include "tb_mouse.h"
#include "tb_ports.h"
#include "tb_qte.h"
#include "tb_system.h"
#include "tb_time.h"
#include "zoom.h"

namespace {

constexpr int16_t kArrowBitmapBase = 520;
constexpr int16_t kUpArrowBitmap = 4, kDownArrowBitmap = 5, kPressedBitmaps = 2;
constexpr int16_t kBarWidth = 13;
constexpr int16_t kDefaultLineHeight = 16;
constexpr int16_t kLightGrayIndex = 8;  // the toolbox's light gray pattern

Boolean ToolboxStillDown(Point* where) {
  const Boolean down = ML_StillDown();
  ML_GetMouse(CurrentPort, where);
  return down;
}
uint32_t ToolboxTicks() { return TickCount(); }
Boolean ToolboxFine() {
  KeyMap keys = {};
  GetKeys(keys);
  return keys[3] != 0;
}
const ScrollTrackInput kToolboxInput = {ToolboxStillDown, ToolboxTicks, ToolboxFine, nullptr};

QTEHandle Text() { return static_cast<QTEHandle>(ActiveTextEdit); }

struct Bar {
  ScrollBarGeometry g;
  int16_t w;
  int32_t value, maximum;
  bool active;
};

// Takes a snapshot of one bar for drawing or tracking. A field's value and maximum come from Edit
// and the arguments are ignored; the portal's come from the arguments. A maximum below 1 makes the
// bar inactive even when enabled, so its track is drawn empty and a click scrolls nothing.
Bar BarOf(bool isField, int32_t value, int32_t maximum, Boolean enabled) {
  Bar b;
  b.w = int16_t(ZoomValue(kBarWidth));
  Rect r;
  if (isField) {
    r = {int16_t(Edit.frame.right - b.w), Edit.frame.top, Edit.frame.right, Edit.frame.bottom};
    b.value = Edit.fieldScrollValue;
    b.maximum = Edit.fieldScrollMaximum;
  } else {
    r = Edit.portal.scrollBar;
    b.value = value;
    b.maximum = maximum;
  }
  ComputeScrollBarGeometry(&r, b.w, b.value, b.maximum, &b.g);
  b.active = b.maximum >= 1 && enabled;
  return b;
}

// The portal's bar is white. For a field, multiplying by 257 widens a component from 8 to 16 bits:
// 255 becomes 65535 and 0 stays 0.
RGBColor Background(bool isField) {
  RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
  if (!isField || Edit.backgroundPattern == kTransparentPattern) return white;
  RGBColor c = {uint16_t(Edit.background.red * 257), uint16_t(Edit.background.green * 257),
                uint16_t(Edit.background.blue * 257)};
  if (!ColorDisplayFlag) {
    // Without colour the sum of the three components picks white or black, with the limit at
    // 98304, about half the full scale: pure red gives 65535 and turns black, red plus green gives
    // 131070 and turns white.
    const uint32_t light = uint32_t(c.red) + c.green + c.blue;
    c = light >= 3u * 0x8000 ? white : RGBColor{0, 0, 0};
  }
  return c;
}

void DrawArrow(GrafPtr port, const Rect& square, bool up, bool pressed, int16_t w) {
  ML_EraseRect(port, &square);
  if (CurrentFile == nullptr || CurrentFile->zoom >= 100) {
    // Index 4 is up and 5 down; adding 2 gives their pressed forms, 6 and 7. Below 100 % zoom no
    // bitmap is drawn and the square stays empty inside its frame, so pressing shows no change
    // there.
    const int16_t index = int16_t((up ? kUpArrowBitmap : kDownArrowBitmap) + (pressed ? kPressedBitmaps : 0));
    // The bitmap is the bar's width at 100 %; centred in its square.
    const int16_t size = int16_t(ZoomValue(kBarWidth));
    const Point at = {int16_t(square.left + (w - size) / 2), int16_t(square.top + (w - size) / 2)};
    DrawResourceBitmap(index, kArrowBitmapBase, at, kBitmapCopy, true);
  }
  ML_FrameRect(port, &square);
}

void DrawTrackAndThumb(GrafPtr port, const Bar& b) {
  // One unit in from the track's edges, so that refilling during a scroll keeps the lines around
  // it, which RedrawThumb does not draw again.
  const Rect inside = {int16_t(b.g.track.left + 1), int16_t(b.g.track.top + 1),
                       int16_t(b.g.track.right - 1), int16_t(b.g.track.bottom - 1)};
  if (inside.top >= inside.bottom) return;
  if (b.active) {
    Pattern gray;
    ML_GetIndexedPattern(kLightGrayIndex, gray);
    ML_FillRect(port, &inside, gray);
    if (b.g.hasThumb) {
      ML_EraseRect(port, &b.g.thumb);
      ML_FrameRect(port, &b.g.thumb);
    }
  } else {
    ML_EraseRect(port, &inside);
  }
}

void DrawAll(const Bar& b, bool isField) {
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  const RGBColor back = Background(isField), black = {0, 0, 0};
  ML_RGBBackColor(port, &back);
  ML_RGBForeColor(port, &black);
  ML_PenNormal(port);
  DrawArrow(port, b.g.upArrow, true, false, b.w);
  DrawArrow(port, b.g.downArrow, false, false, b.w);
  DrawTrackAndThumb(port, b);
  ML_FrameRect(port, &b.g.bar);
  const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
  // The back colour is put back to white so that later erasing in this port does not pick up the
  // field's background.
  ML_RGBBackColor(port, &white);
}

// Leaves the arrows and the outer frame alone, so an arrow drawn as pressed stays so while Track
// scrolls.
void RedrawThumb(const Bar& b, bool isField) {
  GrafPtr port = CurrentPort;
  if (port == nullptr) return;
  const RGBColor back = Background(isField), black = {0, 0, 0}, white = {0xFFFF, 0xFFFF, 0xFFFF};
  ML_RGBBackColor(port, &back);
  ML_RGBForeColor(port, &black);
  DrawTrackAndThumb(port, b);
  ML_RGBBackColor(port, &white);
}

int16_t FieldLineHeight() {
  const auto* description = static_cast<const FieldObjectDescription*>(Edit.field.layoutObject);
  const int16_t line = description != nullptr && description->format.lineHeight > 0
                           ? description->format.lineHeight
                           : kDefaultLineHeight;
  return int16_t(ZoomValue(line));
}

int16_t TextViewHeight() {
  Rect view = Edit.text;
  if (Text() != nullptr) QTEGetViewRect(Text(), &view);
  return int16_t(view.bottom - view.top);
}

// One step of the bar; true when its value changed.
bool ApplyStep(bool isField, int32_t step, int32_t* value, int32_t maximum) {
  // The upper bound is raised to at least 0 because std::clamp needs a low bound no greater than
  // its high one. With a value of 10 and a step of -16 the target is 0, so the move is -10.
  const int32_t wanted = std::clamp<int32_t>(*value + step, 0, std::max<int32_t>(maximum, 0));
  if (wanted == *value) return false;
  if (!isField) {
    ScrollPortalBy(wanted - *value, 0);
    *value = Edit.portal.scrollValue;
    return true;
  }
  if (Text() == nullptr) return false;
  QTEPinScroll(Text(), 0, int16_t(-(wanted - *value)));
  // The text's position read back: scrolling up stops where its top meets the view's.
  Rect dest, view;
  QTEGetDestRect(Text(), &dest);
  QTEGetViewRect(Text(), &view);
  const int32_t now = std::clamp<int32_t>(view.top - dest.top, 0, std::max<int32_t>(maximum, 0));
  if (now == *value) return false;
  *value = now;
  // BarOf reads a field's value from here and not from its argument, so without this store the
  // redraw that follows would show the old thumb.
  Edit.fieldScrollValue = now;
  return true;
}

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Handles one press from click to release and returns the part hit, also for an inactive bar,
// where nothing scrolls. The thumb is dragged in one call; an arrow or page steps once immediately
// and then repeats while the button is held.
int16_t Track(Point point, bool isField, int32_t value, int32_t maximum, Boolean enabled) {
  const ScrollTrackInput* input = ScrollBarTrackInput != nullptr ? ScrollBarTrackInput : &kToolboxInput;
  Bar b = BarOf(isField, value, maximum, enabled);
  const int16_t part = ScrollBarPart(&b.g, point);
  if (part == kPartNone || !b.active) return part;
  int32_t current = b.value;
  auto redraw = [&]() {
    // Rebuilt after a scroll so that the page test in the loop compares the mouse with the thumb's
    // new place.
    b = BarOf(isField, current, b.maximum, enabled);
    RedrawThumb(b, isField);
  };
  if (part == kPartThumb) {
    const int32_t to = DragScrollThumb(&b.g, point, b.maximum, input);
    if (to >= 0 && ApplyStep(isField, to - current, &current, b.maximum)) redraw();
    return part;
  }
  const bool arrow = part == kPartUpArrow || part == kPartDownArrow;
  const bool up = part == kPartUpArrow || part == kPartPageUp;
  const Rect arrowRect = part == kPartUpArrow ? b.g.upArrow : b.g.downArrow;
  // Worked out anew for a repeat, so the fine modifier can be pressed or let go while the arrow is
  // held.
  auto step = [&]() -> int32_t {
    int32_t s = arrow ? (input->fineModifier() ? kFineArrowStep : (isField ? FieldLineHeight() : kPortalArrowStep))
                      : (isField ? TextViewHeight() : int32_t(Edit.portal.content.bottom - Edit.portal.content.top));
    return up ? -s : s;
  };
  bool pressed = arrow;
  if (arrow && CurrentPort != nullptr) DrawArrow(CurrentPort, arrowRect, up, true, b.w);
  if (ApplyStep(isField, step(), &current, b.maximum)) redraw();
  uint32_t last = input->ticks();
  const uint32_t repeat = arrow ? kArrowRepeatTicks : kPageRepeatTicks;
  Point at = point;
  while (input->stillDown(&at)) {
    if (input->idle != nullptr) input->idle();
    if (arrow) {
      const bool in = Inside(arrowRect, at);
      // Redraws when the mouse crosses the arrow's edge rather than on each pass. Outside,
      // repeating pauses; back inside, it resumes.
      if (in != pressed && CurrentPort != nullptr) DrawArrow(CurrentPort, arrowRect, up, in, b.w);
      pressed = in;
      if (!in) continue;
    } else if (ScrollBarPart(&b.g, at) != part) {
      continue;  // the thumb has reached the mouse
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFE to 3 is 5 ticks.
    if (uint32_t(input->ticks() - last) < repeat) continue;
    last = input->ticks();
    if (ApplyStep(isField, step(), &current, b.maximum)) redraw();
  }
  if (arrow && pressed && CurrentPort != nullptr) DrawArrow(CurrentPort, arrowRect, up, false, b.w);
  return part;
}

}  // namespace

const ScrollTrackInput* ScrollBarTrackInput = nullptr;

// Refuses a bar that is not there before looking at the mode. Of the modes, only kBarTrack can
// return something other than kPartNone.
int16_t DrawOrTrackScrollBar(int16_t mode, Point point, int32_t value, int32_t maximum,
                             Boolean enabled, Boolean isField) {
  if (isField && (EditKind != kEditKindField || !(Edit.flags & kEditScrollBarField))) return kPartNone;
  if (!isField && !Edit.portal.hasScrollBar) return kPartNone;
  switch (mode) {
    case kBarRecord:
      // A portal has nothing to record, since its bar is built from the arguments of the call.
      if (isField) {
        Edit.fieldScrollValue = value;
        Edit.fieldScrollMaximum = maximum;
      }
      return kPartNone;
    case kBarDraw:
      DrawAll(BarOf(isField, value, maximum, enabled), isField);
      return kPartNone;
    case kBarTrack:
      return Track(point, isField, value, maximum, enabled);
    case kBarThumb:
      RedrawThumb(BarOf(isField, value, maximum, enabled), isField);
      return kPartNone;
    default:
      return kPartNone;
  }
}
