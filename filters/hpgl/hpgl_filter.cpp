// ZTHPGL32.FLT: the library entry, the preferences dialog and the entries around the HPGL
// reader's core; the core's records are drawn here with GDI.
#include <cstring>

#include "filter_entries.h"
#include "filter_shell.h"
#include "hpgl_decode.h"

namespace filters {
namespace {

constexpr UINT kHpglStart = WM_USER;
constexpr int kHpglBar = 201;
constexpr char kHpglCancel[] = "cancel";
constexpr size_t kHpglFileLimit = 64u << 20;
constexpr int kPaperFirst = 130, kDefaults = 140;

// Looks up resource 1 of type PAPER_SIZE. One that is missing, cannot be loaded or is shorter than
// four bytes gives 0, which is paper A. Resource memory belongs to the module, so nothing is
// freed.
int32_t PaperResource() {
  HRSRC r = FindResourceA(FilterInstance(), MAKEINTRESOURCEA(1), "PAPER_SIZE");
  if (!r || SizeofResource(FilterInstance(), r) < 4) return 0;
  HGLOBAL g = LoadResource(FilterInstance(), r);
  const auto* p = static_cast<const uint8_t*>(g ? LockResource(g) : nullptr);
  return p ? static_cast<int32_t>(GetLE32(p)) : 0;
}

// State shared by one conversion and its progress callback. Both pointers are the caller's and are
// not freed here; prefs is a copy, so the caller's block need not stay locked. dialog is null
// except while ConvertInDialog runs.
struct HpglCall {
  uint8_t* fileSpec;
  uint8_t* pictureInfo;
  HpglPreferences prefs;
  HWND dialog;
};

bool Report(void* c, int value) {
  HWND d = static_cast<HpglCall*>(c)->dialog;
  if (!d) return true;
  // Pumping comes first so that a cancel click waiting in the queue is handled before the property
  // is read.
  PumpFilterMessages(d, kHpglCancel);
  if (CancelRequested(d, kHpglCancel)) return false;
  SetBarPosition(GetDlgItem(d, kHpglBar), value);
  return true;
}

// The caller deletes the brush. Null means hollow, and Draw then fills nothing. For a cross-hatch,
// hatch only separates upright lines (0) from diagonal ones (any other value).
HBRUSH FillBrush(const HpglRecord& r) {
  static const int kHatch[] = {HS_HORIZONTAL, HS_BDIAGONAL, HS_VERTICAL, HS_FDIAGONAL};
  switch (r.fillType) {
    case 0: return CreateSolidBrush(r.colour);
    case 1: return CreateHatchBrush(kHatch[r.hatch & 3], r.colour);
    case 2: return CreateHatchBrush(r.hatch ? HS_DIAGCROSS : HS_CROSS, r.colour);
    default: return nullptr;
  }
}

void Draw(HDC dc, const HpglPicture& p) {
  // TA_UPDATECP makes TextOutA start at the current position and ignore its own coordinates, which
  // is why a label needs MoveToEx first.
  SetTextAlign(dc, TA_UPDATECP | TA_BASELINE);
  SetBkMode(dc, TRANSPARENT);
  static const int kStyles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
  for (const HpglRecord& r : p.records) {
    HPEN pen = CreatePen(kStyles[r.lineStyle % 5], r.penWidth, r.colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    // With the null brush selected, circles and frames are drawn as outlines that leave earlier
    // records visible inside them.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const auto& q = r.points;
    switch (r.kind) {
      case HpglRecord::kLine:
        MoveToEx(dc, q[0].x, q[0].y, nullptr);
        LineTo(dc, q[1].x, q[1].y);
        break;
      case HpglRecord::kCircle:
        Ellipse(dc, q[0].x - r.radius, q[0].y - r.radius, q[0].x + r.radius, q[0].y + r.radius);
        break;
      case HpglRecord::kFrame:
        Rectangle(dc, q[0].x, q[0].y, q[1].x, q[1].y);
        break;
      case HpglRecord::kFilledRect: {
        HBRUSH brush = FillBrush(r);
        if (brush) {
          SelectObject(dc, GetStockObject(NULL_PEN));
          SelectObject(dc, brush);
          Rectangle(dc, q[0].x, q[0].y, q[1].x, q[1].y);
          // A GDI object must be out of the context before it is deleted, so a stock brush takes
          // its place; the pen and font below are handled the same way.
          SelectObject(dc, GetStockObject(NULL_BRUSH));
          DeleteObject(brush);
        }
        break;
      }
      case HpglRecord::kArc: {
        const auto& c = q[0];
        // Arc runs counter-clockwise by default, so a clockwise arc is drawn from its end back to
        // its start, which covers the same curve.
        HpglDevicePoint from = r.clockwise ? q[2] : q[1], to = r.clockwise ? q[1] : q[2];
        Arc(dc, c.x - r.radius, c.y - r.radius, c.x + r.radius, c.y + r.radius, from.x, from.y,
            to.x, to.y);
        break;
      }
      case HpglRecord::kLabel: {
        // Escapement and orientation get the same angle, in tenths of a degree, so the letters
        // turn with their baseline: 900 makes the label read upwards.
        HFONT font = CreateFontA(r.charHeight, r.charWidth, r.angleTenths, r.angleTenths, 400, FALSE,
                                 FALSE, FALSE, OEM_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, nullptr);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetTextColor(dc, r.colour);
        MoveToEx(dc, q[0].x, q[0].y, nullptr);
        TextOutA(dc, 0, 0, r.text.data(), int(r.text.size()));
        SelectObject(dc, oldFont);
        DeleteObject(font);
        break;
      }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
}

// The metafile is created only after decoding has succeeded, so a failed or cancelled decode
// leaves no context to close. The picture info is filled in last, on success only.
int Convert(HpglCall& call) {
  ImportFileSpec spec;
  ReadImportFileSpec(call.fileSpec, spec);
  std::vector<uint8_t> bytes;
  FilterResult r = ReadFilterFile(spec.path.c_str(), kHpglFileLimit, bytes);
  if (r == kFilterNotFormat) return kFilterReadError;  // cannot be opened
  if (r != kFilterOk) return r;
  HpglPicture picture;
  r = DecodeHpgl(bytes.data(), bytes.size(), call.prefs, FilterProgress{Report, &call}, picture);
  if (r != kFilterOk) return r;
  HDC dc = CreateMetaFileA(nullptr);
  if (!dc) return kFilterNoMetafile;
  Draw(dc, picture);
  HGLOBAL block;
  r = CloseMetafileToGlobal(dc, block);
  if (r != kFilterOk) return r;
  FillPictureInfo(call.pictureInfo, block, picture.left, picture.top, picture.right,
                  picture.bottom, picture.unitsPerInch);
  return kFilterOk;
}

// Lends the dialog's window to Report for the length of the conversion and clears it again before
// returning.
int ConvertInDialog(HWND dialog, void* param) {
  auto* call = static_cast<HpglCall*>(param);
  call->dialog = dialog;
  int r = Convert(*call);
  call->dialog = nullptr;
  return r;
}

// start keeps the values read when the dialog opened and is what Defaults goes back to.
struct PrefsDialog {
  HGLOBAL block;
  HpglPreferences start;
  uint32_t colours[6];  // as edited, stored on OK
};

// The pen colours dialog: a pen button chooses the pen; scroll bars and fields give its
// red, green and blue; Defaults takes back the colours it started with.
constexpr int kPenFirst = 100, kScrollFirst = 112, kEditFirst = 115, kColours = 123;

// colours points to the caller's array and is edited in place, so cancelling has to copy start
// back. pen is 0 to 5, and updating marks control changes made by the code.
struct ColoursDialog {
  uint32_t* colours;
  uint32_t start[6];
  int pen;
  bool updating;
};

// A COLORREF has red in its low byte, so i = 0, 1, 2 gives red, green, blue: 0x00FFFF yields 255,
// 255, 0.
int Component(uint32_t c, int i) { return int((c >> (8 * i)) & 0xFF); }

void ShowPen(HWND d, ColoursDialog* s) {
  // SetDlgItemInt makes the field send EN_CHANGE before it returns; the flag keeps ColoursProc
  // from taking that for typing.
  s->updating = true;
  CheckRadioButton(d, kPenFirst, kPenFirst + 5, kPenFirst + s->pen);
  for (int i = 0; i < 3; ++i) {
    SetScrollRange(GetDlgItem(d, kScrollFirst + i), SB_CTL, 0, 255, FALSE);
    SetScrollPos(GetDlgItem(d, kScrollFirst + i), SB_CTL, Component(s->colours[s->pen], i), TRUE);
    SetDlgItemInt(d, kEditFirst + i, UINT(Component(s->colours[s->pen], i)), FALSE);
  }
  s->updating = false;
}

void SetComponent(ColoursDialog* s, int i, int v) {
  v = v < 0 ? 0 : v > 255 ? 255 : v;
  uint32_t& c = s->colours[s->pen];
  // Clears one byte and puts the new value there: green (i = 1) set to 128 turns 0x0000FF into
  // 0x0080FF.
  c = (c & ~(0xFFu << (8 * i))) | (uint32_t(v) << (8 * i));
}

INT_PTR CALLBACK ColoursProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(d, DWLP_USER, lp);
    CenterDialog(d);
    ShowPen(d, reinterpret_cast<ColoursDialog*>(lp));
    return TRUE;
  }
  auto* s = reinterpret_cast<ColoursDialog*>(GetWindowLongPtrA(d, DWLP_USER));
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while the pointer is still null.
  if (!s) return FALSE;
  if (message == WM_HSCROLL) {
    int i = GetDlgCtrlID(reinterpret_cast<HWND>(lp)) - kScrollFirst;
    if (i < 0 || i > 2) return FALSE;
    int v = Component(s->colours[s->pen], i);
    switch (LOWORD(wp)) {
      case SB_LINELEFT: v -= 1; break;
      case SB_LINERIGHT: v += 1; break;
      case SB_PAGELEFT: v -= 16; break;
      case SB_PAGERIGHT: v += 16; break;
      case SB_THUMBTRACK: case SB_THUMBPOSITION: v = HIWORD(wp); break;
      default: return TRUE;
    }
    // v may be out of range here and is clamped on storing: a page right from 250 makes 266,
    // stored as 255.
    SetComponent(s, i, v);
    ShowPen(d, s);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  int id = LOWORD(wp);
  if (id >= kPenFirst && id <= kPenFirst + 5) {
    s->pen = id - kPenFirst;
    ShowPen(d, s);
  } else if (id >= kEditFirst && id <= kEditFirst + 2 && HIWORD(wp) == EN_CHANGE && !s->updating) {
    BOOL ok;
    UINT v = GetDlgItemInt(d, id, &ok, FALSE);
    // Text that is not a number leaves the colour as it was. Only the scroll bar follows typing,
    // since rewriting the field would disturb the caret.
    if (ok) {
      SetComponent(s, id - kEditFirst, int(v));
      s->updating = true;
      SetScrollPos(GetDlgItem(d, id - kEditFirst + kScrollFirst), SB_CTL,
                   Component(s->colours[s->pen], id - kEditFirst), TRUE);
      s->updating = false;
    }
  } else if (id == kDefaults) {
    std::memcpy(s->colours, s->start, sizeof s->start);
    ShowPen(d, s);
  } else if (id == IDOK || id == IDCANCEL) {
    if (id == IDCANCEL) std::memcpy(s->colours, s->start, sizeof s->start);
    EndDialog(d, id);
  } else {
    return FALSE;
  }
  return TRUE;
}

INT_PTR CALLBACK PrefsProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(d, DWLP_USER, lp);
    CenterDialog(d);
    auto* s = reinterpret_cast<PrefsDialog*>(lp);
    CheckRadioButton(d, kPaperFirst, kPaperFirst + 3, kPaperFirst + (s->start.paper & 3));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* s = reinterpret_cast<PrefsDialog*>(GetWindowLongPtrA(d, DWLP_USER));
  int id = LOWORD(wp);
  if (id == kDefaults) {
    CheckRadioButton(d, kPaperFirst, kPaperFirst + 3, kPaperFirst + (s->start.paper & 3));
    std::memcpy(s->colours, s->start.colours, sizeof s->colours);
    return TRUE;
  }
  if (id == kColours) {
    ColoursDialog c{s->colours, {}, 0, false};
    // The copy is of the colours as edited so far, so Defaults and Cancel in that dialog return to
    // its opening state, not to the stored preferences.
    std::memcpy(c.start, s->colours, sizeof c.start);
    DialogBoxParamA(FilterInstance(), "DLG_COLORS", d, ColoursProc, reinterpret_cast<LPARAM>(&c));
    return TRUE;
  }
  if (id == IDOK || id == IDCANCEL) {
    if (auto* p = static_cast<uint8_t*>(GlobalLock(s->block))) {
      HpglPreferences prefs;
      // The stored block is read and changed rather than built anew, so the pen widths survive an
      // OK.
      ReadHpglPreferences(p, prefs);
      if (id == IDOK) {
        for (int i = 0; i < 4; ++i)
          if (IsDlgButtonChecked(d, kPaperFirst + i) == BST_CHECKED) prefs.paper = i;
        std::memcpy(prefs.colours, s->colours, sizeof prefs.colours);
        prefs.unitsPerInch = 936;
      } else {
        // Cancel writes back nothing new but this flag, which makes the next ImportGR return
        // kFilterCancelled.
        prefs.cancelled = 1;
      }
      WriteHpglPreferences(prefs, p);
      GlobalUnlock(s->block);
    }
    EndDialog(d, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace
}  // namespace filters

using namespace filters;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  FilterShellEntry(instance, reason);
  return TRUE;
}

extern "C" int16_t WINAPI GetFilterInfo(int16_t version, const char*, HGLOBAL* prefs, uint32_t) {
  // On this path no block is allocated and *prefs stays untouched.
  if (version != kFilterInterfaceVersion || !prefs) return kFilterInterfaceVersion;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kHpglPrefsSize);
  auto* p = static_cast<uint8_t*>(block ? GlobalLock(block) : nullptr);
  if (!p) {
    if (block) GlobalFree(block);
    return 5002;
  }
  WriteHpglPreferences(DefaultHpglPreferences(PaperResource()), p);
  GlobalUnlock(block);
  *prefs = block;
  return kFilterInterfaceVersion;
}

extern "C" void WINAPI GetFilterPref(HINSTANCE, HWND owner, HGLOBAL prefs, uint32_t) {
  if (!prefs) return;
  // s can live on the stack because DialogBoxParamA returns only after the dialog has closed. If
  // the lock fails, the dialog starts from the defaults of HpglPreferences.
  PrefsDialog s{prefs, {}, {}};
  if (auto* p = static_cast<uint8_t*>(GlobalLock(prefs))) {
    ReadHpglPreferences(p, s.start);
    GlobalUnlock(prefs);
  }
  std::memcpy(s.colours, s.start.colours, sizeof s.colours);
  DialogBoxParamA(FilterInstance(), "DLG_PREFS", owner, PrefsProc, reinterpret_cast<LPARAM>(&s));
}

extern "C" int16_t WINAPI ImportGR(HDC context, uint8_t* fileSpec, uint8_t* pictureInfo, HGLOBAL prefs) {
  if (!prefs || !fileSpec || !pictureInfo) return kFilterCancelled;
  auto* p = static_cast<uint8_t*>(GlobalLock(prefs));
  if (!p) return kFilterCancelled;
  HpglCall call{fileSpec, pictureInfo, {}, nullptr};
  ReadHpglPreferences(p, call.prefs);
  if (call.prefs.cancelled) {
    call.prefs.cancelled = 0;
    // The flag is cleared in the caller's block too, so it stops one import and a later one with
    // the same block goes ahead.
    PutLE32(p + kHpglCancelledAt, 0);
    GlobalUnlock(prefs);
    return kFilterCancelled;
  }
  GlobalUnlock(prefs);
  int oldMode = context ? SetMapMode(context, MM_ANISOTROPIC) : 0;
  int r;
  {
    WaitCursor wait;
    // A non-zero value at offset 4 of the file spec converts directly, without a progress dialog.
    if (GetLE32(fileSpec + 4) != 0) {
      r = Convert(call);
    } else {
      ProgressDialogSetup dialog{"DLG_PROG", kHpglBar, kHpglStart, 0, kHpglCancel, ConvertInDialog, &call};
      r = RunProgressDialog(dialog);
    }
  }
  // oldMode is 0 when there was no context or SetMapMode failed, and then there is nothing to
  // restore.
  if (context && oldMode) SetMapMode(context, oldMode);
  return static_cast<int16_t>(r);
}
