#include "pending_updates.h"

#include <windows.h>

#include <cstdint>
#include <new>
#include <vector>

#include "tb_regions.h"

namespace {

struct PendingUpdate {
  WindowRecord* window;
  HWND hwnd;         // the window's handle when deferred: the entry dies with it
  RgnHandle region;  // in the port's coordinates
  PendingUpdate* next;
};

PendingUpdate* gPending = nullptr;

int16_t Clamp16(int32_t value) {
  return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// The update region of hwnd as a toolbox region in the port's coordinates; nil when it is
// empty (*empty true) or no memory is left.
RgnHandle UpdateRegionOf(HWND hwnd, Point origin, Boolean* empty) {
  *empty = false;
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  if (update == nullptr) return nullptr;
  RgnHandle region = nullptr;
  const int kind = GetUpdateRgn(hwnd, update, FALSE);
  *empty = kind == NULLREGION;
  const DWORD size =
      kind == SIMPLEREGION || kind == COMPLEXREGION ? GetRegionData(update, 0, nullptr) : 0;
  if (size >= sizeof(RGNDATAHEADER)) {
    std::vector<unsigned char> data(size);
    RGNDATA* rgn = reinterpret_cast<RGNDATA*>(data.data());
    if (GetRegionData(update, size, rgn) == size) {
      const RECT* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
      std::vector<Rect> kept;
      for (DWORD i = 0; i < rgn->rdh.nCount; ++i) {
        Rect r{};
        r.left = Clamp16(int32_t(rects[i].left) + origin.h);
        r.top = Clamp16(int32_t(rects[i].top) + origin.v);
        r.right = Clamp16(int32_t(rects[i].right) + origin.h);
        r.bottom = Clamp16(int32_t(rects[i].bottom) + origin.v);
        kept.push_back(r);
      }
      region = ML_NewRgn();
      // Windows keeps a region as disjoint bands of rectangles.
      if (region != nullptr) tb::SetDisjointRects(region, kept.data(), int32_t(kept.size()));
      if (region != nullptr && ML_EmptyRgn(region)) {
        ML_DisposeRgn(region);
        region = nullptr;
        *empty = true;
      }
    }
  }
  DeleteObject(update);
  return region;
}

void Unlink(PendingUpdate* entry) {
  for (PendingUpdate** link = &gPending; *link != nullptr; link = &(*link)->next) {
    if (*link != entry) continue;
    *link = entry->next;
    ML_DisposeRgn(entry->region);
    delete entry;
    return;
  }
}

Boolean WindowGone(const PendingUpdate* entry) {
  return !IsWindow(entry->hwnd) || entry->window->window != entry->hwnd;
}

// The entry's region invalidated in its window (the paint erases what it must), and the
// entry removed.
void InvalidatePendingUpdate(PendingUpdate* entry) {
  if (!WindowGone(entry)) {
    const Point origin = entry->window->port.origin;
    const int32_t count = ML_RgnRectCount(entry->region);
    for (int32_t i = 0; i < count; ++i) {
      Rect r{};
      if (!ML_RgnRectAt(entry->region, i, &r)) continue;
      RECT device{r.left - origin.h, r.top - origin.v, r.right - origin.h, r.bottom - origin.v};
      InvalidateRect(entry->hwnd, &device, FALSE);
    }
  }
  Unlink(entry);
}

}  // namespace

void DeferWindowUpdate(WindowRecord* window) {
  if (window == nullptr || window->window == nullptr) return;
  HWND hwnd = static_cast<HWND>(window->window);
  Boolean empty = false;
  RgnHandle region = UpdateRegionOf(hwnd, window->port.origin, &empty);
  if (region == nullptr) {
    if (empty) ValidateRect(hwnd, nullptr);
    return;  // without memory to keep it the update stays with Windows, never thrown away
  }
  PendingUpdate** link = &gPending;
  while (*link != nullptr && !((*link)->window == window && (*link)->hwnd == hwnd))
    link = &(*link)->next;
  if (*link != nullptr) {
    ML_UnionRgn((*link)->region, region, (*link)->region);
    ML_DisposeRgn(region);
  } else {
    PendingUpdate* entry = new (std::nothrow) PendingUpdate{window, hwnd, region, nullptr};
    if (entry == nullptr) {
      ML_DisposeRgn(region);
      return;
    }
    *link = entry;
  }
  ValidateRect(hwnd, nullptr);
}

void FlushPendingUpdate(WindowRecord* window) {
  if (window != nullptr) {
    // Its live entry, and any an earlier window of the same record left behind.
    PendingUpdate* entry = gPending;
    while (entry != nullptr) {
      PendingUpdate* next = entry->next;
      if (entry->window == window) InvalidatePendingUpdate(entry);
      entry = next;
    }
    return;
  }
  while (gPending != nullptr) {
    PendingUpdate* first = gPending;
    const Boolean gone = WindowGone(first);
    InvalidatePendingUpdate(first);  // a gone window's entry is only dropped
    if (!gone) return;
  }
}
