// ZTPIC32.FLT: the library entry, the preferences dialog and the entries around the PIC
// reader's core; the core's records are drawn here with GDI.
#include <cstring>

#include "filter_entries.h"
#include "filter_shell.h"
#include "pic_decode.h"

namespace filters {
namespace {

// The progress dialog is told these two numbers in ImportGR: the first starts the run, the second
// carries a percentage from Report in its wParam.
constexpr UINT kPicStart = WM_USER + 2;
constexpr UINT kPicProgress = WM_USER + 1;
constexpr int kPicBar = 24;
constexpr int kForceVectorBox = 21;
constexpr char kPicCancel[] = "cancel";
// 64 << 20 is 67,108,864 bytes; ReadFilterFile answers a longer file with kFilterNoMemory before
// reading any of it.
constexpr size_t kPicFileLimit = 64u << 20;

// 1 while the library is loaded; the preferences dialog's Cancel and the progress
// dialog's Cancel clear it, and every ImportGR sets it back.
int gAccepted = 1;

// State of one ImportGR call. It lives on that call's stack, and its address is the context given
// to Measure, Report and ConvertInDialog.
struct PicCall {
  uint8_t fileSpec[kImportFileSpecSize];  // the filter's own copy
  uint8_t* pictureInfo;
  bool forceVector;
  HDC measuring;
  // Null outside ConvertInDialog; Report then sends nothing and lets the decoder go on.
  HWND dialog;
};

// The caller owns the font returned. GDI takes angles in tenths of a degree, so direction 3
// becomes 3 * 900 = 2700, which is 270 degrees.
HFONT MakeFont(const PicRecord& t, bool forceVector) {
  return CreateFontA(t.charHeight, t.charWidth, t.direction * 900, t.direction * 900, FW_NORMAL,
                     FALSE, FALSE, FALSE, forceVector ? OEM_CHARSET : ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     FF_MODERN | DEFAULT_PITCH,
                     forceVector ? "Modern" : (t.font == 0 ? "Pica" : "Courier"));
}

// Uses the vector face in every case and answers in the logical units ImportGR set on the
// measuring DC. When GDI gives no extent, along and across keep the caller's values.
void Measure(void* c, const PicRecord& t, int32_t& along, int32_t& across) {
  auto* call = static_cast<PicCall*>(c);
  HFONT f = MakeFont(t, true);
  HGDIOBJ old = SelectObject(call->measuring, f);
  SIZE s{};
  if (GetTextExtentPoint32A(call->measuring, t.text.data(), int(t.text.size()), &s)) {
    along = s.cx;
    across = s.cy;
  }
  // The font must be out of the DC before it is deleted.
  SelectObject(call->measuring, old);
  DeleteObject(f);
}

bool Report(void* c, int value) {
  HWND d = static_cast<PicCall*>(c)->dialog;
  if (!d) return true;
  if (value < 0) {
    // A Cancel click waits in the message queue, so it has to be dispatched before the property is
    // tested; false then asks the decoder to stop.
    PumpFilterMessages(d, kPicCancel);
    return !CancelRequested(d, kPicCancel);
  }
  SendMessageA(d, kPicProgress, static_cast<WPARAM>(value), 0);
  return true;
}

COLORREF Ref(int index) {
  RgbColour c = PicColour(index);
  return RGB(c.red, c.green, c.blue);
}

// Pens and brushes are made when first needed and made again when the colour changed.
class Tools {
 public:
  explicit Tools(HDC dc) : dc_(dc) {}
  // Stock objects displace the tools' own so that these can be deleted. Draw destroys this object
  // on return, before Convert closes the metafile, so dc_ is still open here.
  ~Tools() {
    SelectObject(dc_, GetStockObject(NULL_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    if (pen_) DeleteObject(pen_);
    if (brush_) DeleteObject(brush_);
    if (font_) DeleteObject(font_);
  }
  void Pen(int colour) {
    if (!pen_ || penColour_ != colour) {
      HPEN p = CreatePen(PS_SOLID, 0, Ref(colour));
      // Selecting the new pen first takes the old one out of the DC, which lets it be deleted.
      SelectObject(dc_, p);
      if (pen_) DeleteObject(pen_);
      pen_ = p;
      penColour_ = colour;
    } else {
      // Draw may have selected the null pen since, so a matching colour still needs selecting.
      // Brush has no such branch because nothing else in Draw selects a brush.
      SelectObject(dc_, pen_);
    }
  }
  void Brush(int colour) {
    if (!brush_ || brushColour_ != colour) {
      HBRUSH b = CreateSolidBrush(Ref(colour));
      SelectObject(dc_, b);
      if (brush_) DeleteObject(brush_);
      brush_ = b;
      brushColour_ = colour;
    }
  }
  void Font(const PicRecord& t, bool forceVector) {
    // forceVector is not compared because it stays the same for the whole of a Draw.
    if (!font_ || t.font != font || t.charWidth != width || t.charHeight != height ||
        t.direction != direction) {
      HFONT f = MakeFont(t, forceVector);
      SelectObject(dc_, f);
      if (font_) DeleteObject(font_);
      font_ = f;
      font = t.font;
      width = t.charWidth;
      height = t.charHeight;
      direction = t.direction;
    }
  }

 private:
  HDC dc_;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;
  int penColour_ = -1, brushColour_ = -1;
  int font = -1, width = 0, height = 0, direction = 0;
};

void Draw(HDC dc, const PicPicture& p, bool forceVector) {
  SetPolyFillMode(dc, WINDING);
  SetTextColor(dc, RGB(0, 0, 0));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Tools tools(dc);
  for (const PicRecord& r : p.records) {
    if (r.kind == PicRecord::kLine) {
      tools.Pen(r.colour);
      // A line record must hold two points, and a text record at least one.
      MoveToEx(dc, r.points[0].x, r.points[0].y, nullptr);
      LineTo(dc, r.points[1].x, r.points[1].y);
    } else if (r.kind == PicRecord::kArea) {
      std::vector<POINT> pts;
      for (const PicPoint& q : r.points) pts.push_back({q.x, q.y});
      if (r.outlined) tools.Pen(r.colour);
      else SelectObject(dc, GetStockObject(NULL_PEN));
      tools.Brush(r.colour);
      Polygon(dc, pts.data(), int(pts.size()));
    } else {
      tools.Font(r, forceVector);
      SetTextAlign(dc, TA_TOP | TA_LEFT);
      // Keeps the text cells from painting over what was drawn before.
      SetBkMode(dc, TRANSPARENT);
      TextOutA(dc, r.points[0].x, r.points[0].y, r.text.data(), int(r.text.size()));
      SetBkMode(dc, OPAQUE);
    }
  }
}

// Runs file, header check, decoding, drawing and result in that order. The result block is written
// last, so any failure leaves it untouched.
int Convert(PicCall& call) {
  ImportFileSpec spec;
  ReadImportFileSpec(call.fileSpec, spec);
  std::vector<uint8_t> bytes;
  FilterResult r = ReadFilterFile(spec.path.c_str(), kPicFileLimit, bytes);
  // ReadFilterFile uses the same code for a file it cannot open as a wrong header gets below, so
  // it is changed here to keep the two apart.
  if (r == kFilterNotFormat) return kFilterCannotOpen;
  if (r != kFilterOk) return r;
  // The size test comes first so that memcmp stays inside the buffer: a 16-byte file is refused
  // without comparing.
  if (bytes.size() < kPicHeaderSize || std::memcmp(bytes.data(), kPicHeader, kPicHeaderSize) != 0)
    return kFilterNotFormat;
  PicPicture picture;
  r = DecodePic(bytes.data(), bytes.size(), call.forceVector, PicMeasure{Measure, &call},
                FilterProgress{Report, &call}, picture);
  if (r != kFilterOk) return r;
  HDC dc = CreateMetaFileA(nullptr);
  if (!dc) return kFilterNoMemory;
  Draw(dc, picture, call.forceVector);
  HGLOBAL block;
  // Passing kFilterNoMemory replaces the default 5313, so this filter reports 5311 for every
  // metafile failure.
  r = CloseMetafileToGlobal(dc, block, kFilterNoMemory);
  if (r != kFilterOk) return r;
  FillPictureInfo(call.pictureInfo, block, picture.left, picture.top, picture.right,
                  picture.bottom, picture.unitsPerInch);
  return kFilterOk;
}

// Called by the progress dialog once it is up. The window is stored for Report just while Convert
// runs.
int ConvertInDialog(HWND dialog, void* param) {
  auto* call = static_cast<PicCall*>(param);
  call->dialog = dialog;
  int r = Convert(*call);
  if (r == kFilterCancelled) gAccepted = 0;
  call->dialog = nullptr;
  return r;
}

INT_PTR CALLBACK PrefsProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    // Keeps the preference handle from GetFilterPref with the dialog, for the OK branch to fetch.
    SetWindowLongPtrA(d, DWLP_USER, lp);
    CenterDialog(d);
    CheckDlgButton(d, kForceVectorBox, BST_UNCHECKED);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto prefs = reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(d, DWLP_USER));
  if (LOWORD(wp) == IDOK) {
    uint32_t force = IsDlgButtonChecked(d, kForceVectorBox) == BST_CHECKED ? 1 : 0;
    // Without a block, or when it cannot be locked, the choice is dropped and the dialog still
    // closes as accepted.
    if (auto* p = static_cast<uint8_t*>(prefs ? GlobalLock(prefs) : nullptr)) {
      PutLE32(p, force);
      GlobalUnlock(prefs);
    }
    EnableWindow(GetDlgItem(d, IDOK), FALSE);
    EnableWindow(GetDlgItem(d, kForceVectorBox), FALSE);
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    gAccepted = 1;
    EndDialog(d, IDOK);
    return TRUE;
  }
  if (LOWORD(wp) == IDCANCEL) {
    // The next ImportGR sees this and returns kFilterPrefsCancelled instead of converting.
    gAccepted = 0;
    EndDialog(d, IDCANCEL);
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

extern "C" int16_t WINAPI GetFilterInfo(int16_t, const char*, HGLOBAL* prefs, uint32_t) {
  // Zero-filled, so Force Vector Fonts is off until the dialog stores a 1. The handle passes to
  // the host, which hands it back to the other entries.
  if (prefs) *prefs = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPicPrefsSize);
  return kFilterInterfaceVersion;
}

extern "C" void WINAPI GetFilterPref(HINSTANCE, HWND owner, HGLOBAL prefs, uint32_t) {
  DialogBoxParamA(FilterInstance(), MAKEINTRESOURCEA(3), owner, PrefsProc, reinterpret_cast<LPARAM>(prefs));
}

extern "C" int16_t WINAPI ImportGR(HDC, uint8_t* fileSpec, uint8_t* pictureInfo, HGLOBAL prefs) {
  // A cancelled preferences dialog is reported once; the flag is set again first, so the call
  // after that converts.
  if (!gAccepted) {
    gAccepted = 1;
    return kFilterPrefsCancelled;
  }
  if (!fileSpec || !pictureInfo) return kFilterNoMemory;
  PicCall call{};
  std::memcpy(call.fileSpec, fileSpec, kImportFileSpecSize);
  call.pictureInfo = pictureInfo;
  // With no readable block forceVector stays false from the zeroed call.
  if (auto* p = static_cast<uint8_t*>(prefs ? GlobalLock(prefs) : nullptr)) {
    call.forceVector = GetLE32(p) != 0;
    GlobalUnlock(prefs);
  }
  HWND active = GetActiveWindow();
  call.measuring = GetDC(active);
  // The window extent has to be set before the viewport extent in this mode, which then shrinks
  // one viewport side to keep units square. At 96 dpi the scales are 96/3200 = 0.03 and 96/2311 =
  // 0.042; the smaller wins, so 3200 units make one inch both ways.
  SetMapMode(call.measuring, MM_ISOTROPIC);
  SetWindowExtEx(call.measuring, 3200, 2311, nullptr);
  SetViewportExtEx(call.measuring, GetDeviceCaps(call.measuring, LOGPIXELSX),
                   GetDeviceCaps(call.measuring, LOGPIXELSY), nullptr);
  int r;
  {
    WaitCursor wait;
    // Offset 4 is the block's noDialog field. When set, Convert runs directly with a null dialog,
    // so there is neither progress nor cancelling.
    if (GetLE32(fileSpec + 4) != 0) {
      r = Convert(call);
    } else {
      ProgressDialogSetup dialog{MAKEINTRESOURCEA(4), kPicBar, kPicStart, kPicProgress, kPicCancel,
                                 ConvertInDialog, &call};
      r = RunProgressDialog(dialog);
    }
  }
  // Puts back the default mapping before release, since a window's DC may outlive this call. With
  // no active window both calls take null, which means the screen.
  SetMapMode(call.measuring, MM_TEXT);
  ReleaseDC(active, call.measuring);
  gAccepted = 1;
  return static_cast<int16_t>(r);
}
