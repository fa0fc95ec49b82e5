// The tab-order marks on the layout while the Set Tab Order dialog is open: drawing, clicks,
// the typed numbers and the blinking repetition highlight; and the end of an editing session.
#include "tab_order_marks.h"

#include <algorithm>
#include <cstdio>

#include "document_tables.h"
#include "error_alerts.h"
#include "file_record.h"
#include "geometry.h"
#include "layout_mode_passes.h"
#include "layout_services.h"
#include "port_stack.h"
#include "tab_order_editing.h"
#include "tb_events.h"
#include "tb_ports.h"
#include "tb_regions.h"
#include "tb_system.h"
#include "tb_time.h"
#include "tb_window_record.h"
#include "window_content.h"
#include "zoom.h"

// Draws an arrow with its number beside the items in TabEditing and turns clicks and keys into
// changes of that shared state. A session starts with TabOrderBegin, which collects the items and
// opens the number box; clicks then go to the edit or the create path by TabEditing.state, while
// typed digits stay apart from the item's number until AcceptTypedTabNumber applies them. Single
// marks are drawn in the current port, so callers bracket the drawing with PushPort,
// FocusFileWindow and PopPort. The repetition highlight is a region kept between idle calls and
// inverted in place. EndTabOrder closes the session and must run while the items still exist.
void (*ShowTabOrderCount)(int16_t n) = nullptr;
uint32_t TabOrderCaretTicks = 30;

namespace {

constexpr uint16_t kBold = 1;
constexpr int16_t kConfirmAddOmitted = 3650;
constexpr char kBackspace = 8, kEnter = 3, kReturn = 13;

// Owned here: the arrow of the first repetition of TabEditing.repetitionObject in zoomed
// coordinates, null when nothing blinks.
RgnHandle gHighlight = nullptr;
uint32_t gLastBlink = 0;

int16_t Z(int32_t v) { return int16_t(ZoomValue(v)); }

GrafPtr Port() {
  GrafPtr port = nullptr;
  GetCurrentPort(&port);
  return port;
}

Rect ZoomedFrame(const TabItem& item) {
  Rect r = item.frame;
  ZoomRect(&r);
  return r;
}

// Can be called at any time and repeatedly, because the handle is cleared after it is disposed.
void ForgetHighlight() {
  if (gHighlight != nullptr) ML_DisposeRgn(gHighlight);
  gHighlight = nullptr;
}

// Needs the file's window focused, because the port's origin is subtracted to get from layout to
// window coordinates: with origin.h 100, a left edge of 130 becomes 30.
void InvalidateLocal(FileRecord* file, Rect r) {
  GrafPtr port = Port();
  if (file->window == nullptr || port == nullptr) return;
  RectOffset(&r, int16_t(-port->origin.h), int16_t(-port->origin.v));
  ML_InvalRect(file->window->window, &r);
}

// The digits shown in a mark: the box's while it is open on the item, else its number.
void MarkText(int32_t at, const TabItem& item, unsigned char* text, int16_t* length) {
  *length = 0;
  // At most 5 typed digits are accepted, and a 16-bit number has no more than 5, so the caller's 8
  // bytes are enough for either source.
  if (TabEditing.boxActive && at == TabEditing.current) {
    for (unsigned char c : TabEditing.typed) text[(*length)++] = c;
    return;
  }
  // Left-out (0) and not yet numbered (-1) items keep length 0, which gives an arrow without
  // digits.
  if (item.number <= 0) return;
  char digits[8];
  int n = std::snprintf(digits, sizeof digits, "%d", item.number);
  for (int i = 0; i < n; ++i) text[(*length)++] = uint8_t(digits[i]);
}

// Draws one mark, or only invalidates its rectangle. The arrow is built at the origin and then
// moved to the item's frame, so the mark follows the current zoom; the region is temporary and
// disposed before returning.
void DrawMarkAt(FileRecord* file, int32_t at, Boolean invalidateOnly) {
  const TabItem& item = TabEditing.items[size_t(at)];
  RgnHandle region = ArrowRegionAt(Point{0, 0});
  if (region == nullptr) return;
  PlaceArrowRegion(region, ZoomedFrame(item));
  Rect bounds;
  ML_GetRegionBounds(region, &bounds);
  if (invalidateOnly) {
    InvalidateLocal(file, bounds);
  } else {
    unsigned char text[8];
    int16_t length = 0;
    MarkText(at, item, text, &length);
    DrawTabMark(region, text, length);
    if (TabEditing.boxActive && at == TabEditing.current) {
      // The open box: its digits framed, so the user sees where typing goes.
      Rect box = NumberBoxRect(bounds);
      ML_FrameRect(Port(), &box);
    }
  }
  ML_DisposeRgn(region);
}

// Front objects first, as the user sees them: arrows, then the frames.
int32_t TabOrderHitTest(Point point) {
  std::vector<int32_t> order(TabEditing.items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int32_t(i);
  // A higher object index counts as further front. The sort is stable, so repetitions of one
  // object keep their position order.
  std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
    return TabEditing.items[size_t(a)].object > TabEditing.items[size_t(b)].object;
  });
  // All arrows are tried before any frame, because an arrow can lie over a neighbouring object's
  // frame and must still take the click.
  for (int32_t at : order) {
    RgnHandle region = ArrowRegionAt(Point{0, 0});
    if (region == nullptr) return -1;
    PlaceArrowRegion(region, ZoomedFrame(TabEditing.items[size_t(at)]));
    const bool hit = ML_PtInRgn(point, region);
    ML_DisposeRgn(region);
    if (hit) return at;
  }
  for (int32_t at : order) {
    const Rect r = ZoomedFrame(TabEditing.items[size_t(at)]);
    // Right and bottom edges are outside, so a point on the border shared by two adjoining frames
    // belongs to just one of them.
    if (point.h >= r.left && point.h < r.right && point.v >= r.top && point.v < r.bottom) return at;
  }
  return -1;
}

void ShowCount(int16_t n) {
  if (ShowTabOrderCount != nullptr) ShowTabOrderCount(n);
}

// Replaces any earlier highlight with the arrow of repetition 1. When that item isn't found, no
// highlight is left and blinking stops.
void MakeRepetitionHighlight(FileRecord*) {
  ForgetHighlight();
  const int32_t first = FindTabItem(TabEditing.repetitionObject, 1);
  if (first < 0) return;
  gHighlight = ArrowRegionAt(Point{0, 0});
  if (gHighlight != nullptr) PlaceArrowRegion(gHighlight, ZoomedFrame(TabEditing.items[size_t(first)]));
}

void EditModeTabClick(FileRecord* file, int32_t at) {
  if (at == TabEditing.current) return;
  // The typed number belongs to the item that is still current, so it is applied before current
  // moves to the clicked item.
  if (TabEditing.boxActive) AcceptTypedTabNumber(file, 1);
  TabEditing.current = at;
  BeginTabNumberEntry(file);
}

void CreateModeClick(FileRecord* file, int32_t at) {
  // Kept from before the click, since handling the click can end the repetition run and change
  // repetitionObject.
  const int16_t before = TabEditing.repetitionObject;
  TabClick code;
  const bool changed = CreateModeTabClick(at, &code);
  PushPort();
  FocusFileWindow(file, 4);
  if (code == TabClick::kRefuse) SysBeep(1);
  if (code == TabClick::kStartRepetitions) MakeRepetitionHighlight(file);
  if ((code == TabClick::kEndRepetitions || code == TabClick::kRemaining) && before >= 0) {
    // The highlight may be in its inverted phase at this moment, so its area is invalidated for a
    // redraw before the region that tells where it is gets disposed.
    if (gHighlight != nullptr) {
      Rect r;
      ML_GetRegionBounds(gHighlight, &r);
      InvalidateLocal(file, r);
    }
    ForgetHighlight();
  }
  PopPort();
  // Numbering the remaining repetitions touches more than the clicked item, so all marks are
  // redrawn; the other accepted clicks redraw one mark below.
  if (code == TabClick::kRemaining) DrawTabOrderMarks(file, 0);
  if (changed) ShowCount(TabEditing.highest);
  if (code != TabClick::kRefuse && code != TabClick::kRemaining) {
    PushPort();
    FocusFileWindow(file, 4);
    DrawMarkAt(file, at, 0);
    PopPort();
  }
}

}  // namespace

RgnHandle ArrowRegionAt(Point at) {
  RgnHandle region = ML_NewRgn();
  if (region == nullptr) return nullptr;
  // With zoom leaving the values as they are and the point at 0,0, top is 4, bottom 21 and mid 12:
  // the body covers rows 4 to 20 and the head spans 0 to 24, with its tip at 36,12.
  const int16_t top = int16_t(at.v + Z(4)), bottom = int16_t(at.v + Z(25) - Z(4));
  const int16_t mid = int16_t(top + (bottom - top) / 2);
  const Point points[8] = {{at.h, top},
                           {int16_t(at.h + Z(24)), top},
                           {int16_t(at.h + Z(24)), int16_t(top - Z(4))},
                           {int16_t(at.h + Z(36)), mid},
                           {int16_t(at.h + Z(24)), int16_t(bottom - 1 + Z(4))},
                           {int16_t(at.h + Z(24)), int16_t(bottom - 1)},
                           {at.h, int16_t(bottom - 1)},
                           {at.h, top}};
  ML_PolygonRgn(region, points, 8);
  return region;
}

void PlaceArrowRegion(RgnHandle region, const Rect& frame) {
  Rect bounds;
  ML_GetRegionBounds(region, &bounds);
  // The arrow's body ends where the frame begins and its head overlaps the frame. Unzoomed, a
  // frame left of 100 puts the arrow at 76; a left of 10 gives 0, since no more than the frame's
  // own offset is subtracted.
  const int16_t left = int16_t(frame.left - std::min<int16_t>(frame.left, Z(24)));
  const int16_t top = int16_t(frame.top - std::min<int16_t>(frame.top, Z(4)));
  // Moved by the difference from its present bounds, so the region may start out anywhere.
  ML_OffsetRgn(region, int16_t(left - bounds.left), int16_t(top - bounds.top));
}

Rect NumberBoxRect(const Rect& mark) {
  Rect box = mark;
  // The inset takes 4 off for the head's overhang and 2 for a margin. An unzoomed mark 36 wide and
  // 24 high at 0,0 gives a box from 2,6 to 24,18, which stays within the body.
  RectInset(&box, Z(2), int16_t(Z(4) + Z(2)));
  box.right = int16_t(box.left + Z(24) - Z(2));
  return box;
}

void DrawTabMark(RgnHandle region, const unsigned char* text, int16_t length) {
  GrafPtr port = Port();
  if (port == nullptr) return;
  Rect bounds, view = port->portRect;
  ML_GetRegionBounds(region, &bounds);
  // The visible part is the port's rectangle cut down to the clip region's bounds; a mark wholly
  // outside it is skipped before any drawing.
  if (port->clipRgn != nullptr) {
    Rect clip;
    ML_GetRegionBounds(port->clipRgn, &clip);
    view = {std::max(view.left, clip.left), std::max(view.top, clip.top), std::min(view.right, clip.right),
            std::min(view.bottom, clip.bottom)};
  }
  if (bounds.right <= view.left || bounds.left >= view.right || bounds.bottom <= view.top ||
      bounds.top >= view.bottom)
    return;
  // Erased band by band instead of by its bounds, so the layout beside the arrow's body and around
  // its head stays visible.
  for (int32_t i = 0, n = ML_RgnRectCount(region); i < n; ++i) {
    Rect band;
    if (ML_RgnRectAt(region, i, &band)) ML_EraseRect(port, &band);
  }
  ML_FrameRgn(port, region);
  Rect inner = bounds;
  RectInset(&inner, 0, Z(4));
  ML_MoveTo(port, int16_t(inner.left + 2), inner.bottom);
  ML_LineTo(port, int16_t(inner.left + 2 + Z(24) - 2), inner.bottom);
  if (length > 0)
    HTBDrawStringPtr(port, text, length, int16_t(inner.left + Z(2) + 1),
                     int16_t(inner.bottom - Z(4) + 1), Z(24), 0);
}

void DrawTabOrderMarks(FileRecord* file, Boolean invalidateOnly) {
  if (file == nullptr || TabEditing.items.empty()) return;
  PushPort();
  FocusFileWindow(file, 4);
  GrafPtr port = Port();
  if (port != nullptr) {
    const InterfaceFonts* fonts = GetInterfaceFonts();
    ML_TextFont(port, fonts->smallFont);
    ML_TextSize(port, Z(fonts->smallSize));
    ML_TextFace(port, kBold);
    ML_PenNormal(port);
    for (size_t i = 0; i < TabEditing.items.size(); ++i)
      if (int32_t(i) != TabEditing.current) DrawMarkAt(file, int32_t(i), invalidateOnly);
    // The current mark comes last, so that neighbouring marks can't cover it or its open box.
    if (TabEditing.current >= 0) DrawMarkAt(file, TabEditing.current, invalidateOnly);
    ML_TextFace(port, 0);
  }
  PopPort();
}

void TabOrderBegin(FileRecord* file) {
  ForgetHighlight();
  CollectTabItems(file);
  // Restarting the clock makes the first blink wait a full interval.
  gLastBlink = TickCount();
  BeginTabNumberEntry(file);
}

// Opens the box with the item's present number already selected: on an item numbered 12, typing 5
// gives 5, not 125. An item without a number opens an empty box. Does nothing when no item is
// current.
void BeginTabNumberEntry(FileRecord* file) {
  if (TabEditing.current < 0 || TabEditing.items.empty()) return;
  const TabItem& item = TabEditing.items[size_t(TabEditing.current)];
  TabEditing.typed.clear();
  if (item.number > 0) {
    char digits[8];
    int n = std::snprintf(digits, sizeof digits, "%d", item.number);
    TabEditing.typed.assign(digits, digits + n);
  }
  TabEditing.boxActive = true;
  TabEditing.selectAll = true;
  PushPort();
  FocusFileWindow(file, 4);
  DrawMarkAt(file, TabEditing.current, 0);
  PopPort();
}

void AcceptTypedTabNumber(FileRecord* file, Boolean end) {
  if (TabEditing.current < 0) return;
  // An empty box is passed on as -1, which keeps it distinct from a typed 0.
  int32_t v = -1;
  if (!TabEditing.typed.empty()) {
    v = 0;
    for (size_t i = 0; i < TabEditing.typed.size() && i < 4; ++i) v = v * 10 + (TabEditing.typed[i] - '0');
  }
  // Closed before the redraws below, so that the mark shows the item's resulting number and not
  // the typed digits.
  TabEditing.boxActive = false;
  const int16_t before = TabEditing.current >= 0 ? TabEditing.items[size_t(TabEditing.current)].number : 0;
  // The item already holding the typed number has to be found before ApplyTabNumber changes the
  // numbers.
  int32_t other = -1;
  if (v >= 1 && v <= TabEditing.total)
    for (size_t i = 0; i < TabEditing.items.size(); ++i)
      if (int32_t(i) != TabEditing.current && TabEditing.items[i].number == v) other = int32_t(i);
  if (!ApplyTabNumber(v)) SysBeep(10);
  ShowCount(TabEditing.setCount);
  PushPort();
  FocusFileWindow(file, 4);
  // Redraws the other item when the two have swapped. If the current item was 2 and 5 is typed,
  // the former 5 now holds 2, and its mark would otherwise still show 5.
  if (other >= 0 && TabEditing.items[size_t(other)].number == before) DrawMarkAt(file, other, 0);
  if (end) {
    TabEditing.typed.clear();
    DrawMarkAt(file, TabEditing.current, 0);
  }
  PopPort();
  // Reopening reloads the box from the item's number, so after a refused entry it shows what the
  // item really holds.
  if (!end) BeginTabNumberEntry(file);
}

void TabOrderClick(FileRecord* file, Point point) {
  if (file == nullptr || TabOrderFile != file) return;
  const int32_t at = TabOrderHitTest(point);
  if (at < 0) return;
  if (TabEditing.state == 1)
    EditModeTabClick(file, at);
  else
    CreateModeClick(file, at);
}

void TabOrderKeyDown(const EventRecord* event, FileRecord* file) {
  if (event == nullptr || file == nullptr || !TabEditing.boxActive) return;
  const char c = char(event->message & 0xFF);
  if (c >= '0' && c <= '9') {
    // The first digit after the box opens replaces the whole selection; later ones are appended.
    if (TabEditing.selectAll) TabEditing.typed.clear();
    TabEditing.selectAll = false;
    if (TabEditing.typed.size() < 5) TabEditing.typed.push_back(uint8_t(c));
  } else if (c == kBackspace) {
    if (TabEditing.selectAll) TabEditing.typed.clear();
    else if (!TabEditing.typed.empty()) TabEditing.typed.pop_back();
    TabEditing.selectAll = false;
  } else if (c == kEnter || c == kReturn) {
    // Returns at once, because accepting the number already redraws the mark and opens the box
    // again.
    AcceptTypedTabNumber(file, 0);
    return;
  } else {
    return;
  }
  PushPort();
  FocusFileWindow(file, 4);
  DrawMarkAt(file, TabEditing.current, 0);
  PopPort();
}

Boolean TabOrderModeOn() { return TabOrderFile != nullptr; }

void TabOrderIdle(FileRecord* file) { BlinkRepetitionHighlight(file); }

void BlinkRepetitionHighlight(FileRecord* file) {
  if (file == nullptr || TabEditing.state != 2 || TabEditing.repetitionObject < 0 || gHighlight == nullptr)
    return;
  const uint32_t now = TickCount();
  // The unsigned difference stays right when the tick counter wraps round.
  if (now - gLastBlink < TabOrderCaretTicks) return;
  gLastBlink = now;
  PushPort();
  FocusFileWindow(file, 4);
  Rect view, bounds;
  GetLayoutViewRect(&view, 0);
  ML_GetRegionBounds(gHighlight, &bounds);
  // Inverting twice restores the pixels, so each visible blink toggles the highlight. Nothing is
  // inverted while the arrow is entirely outside the layout view.
  if (GrafPtr port = Port();
      port != nullptr && bounds.right > view.left && bounds.left < view.right &&
      bounds.bottom > view.top && bounds.top < view.bottom)
    ML_InvertRgn(port, gHighlight);
  PopPort();
}

void RefreshRepetitionHighlight(FileRecord* file) {
  if (TabOrderFile != file) return;
  // The region holds zoomed coordinates, so it is rebuilt from the item's frame; an old one would
  // blink away from its mark after a zoom change.
  if (TabEditing.state == 2 && TabEditing.repetitionObject >= 0) MakeRepetitionHighlight(file);
  if (TabEditing.state == 1) TabEditing.current = -1;
}

void EndTabOrder(FileRecord* file, Boolean commit) {
  // An open entry is applied even without commit, but that alters only TabEditing; the layout is
  // written by StoreTabNumbers alone.
  if (TabEditing.boxActive) AcceptTypedTabNumber(file, 1);
  if (commit && !TabEditing.items.empty()) {
    // Compacting comes before storing, so the stored numbers have no gaps and the user's answer
    // about omitted items is included.
    CompactTabNumbers([] { return bool(ConfirmAction(kConfirmAddOmitted)); });
    StoreTabNumbers(file);
  }
  // The marks' rectangles are computed from the items, so they are invalidated before the items
  // are forgotten.
  DrawTabOrderMarks(file, 1);
  TabEditing.current = -1;
  ForgetHighlight();
  ForgetTabItems();
}
