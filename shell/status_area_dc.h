// Drawing straight on a document window's device context at origin 0, whatever the port's
// focus, in the status font: the status area, its bottom bar and Layout mode's format panel.
#pragma once

#include <windows.h>

#include "status_area.h"

class StatusAreaDc {
 public:
  StatusAreaDc(HWND window, bool transparentText)
      : window_(window), dc_(window ? GetDC(window) : nullptr) {
    if (!dc_) return;
    saved_ = SaveDC(dc_);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    SetWindowOrgEx(dc_, 0, 0, nullptr);
    SelectClipRgn(dc_, nullptr);
    if (StatusFont) SelectObject(dc_, static_cast<HFONT>(StatusFont));
    if (transparentText) SetBkMode(dc_, TRANSPARENT);
  }
  ~StatusAreaDc() {
    if (!dc_) return;
    RestoreDC(dc_, saved_);
    ReleaseDC(window_, dc_);
  }
  StatusAreaDc(const StatusAreaDc&) = delete;
  StatusAreaDc& operator=(const StatusAreaDc&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  int saved_ = 0;
};
