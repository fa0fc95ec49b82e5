// ZTCGM32.FLT: the library entry, the preferences dialog and the entries around the CGM
// reader's core; the core's records are drawn here with GDI.
#include <cstring>

#include "cgm_decode.h"
#include "filter_entries.h"
#include "filter_shell.h"

namespace filters {
namespace {

// Turns a binary metafile on disk into a Windows metafile held in global memory, and edits the
// small preference block that steers the conversion. ImportGR copies the preferences and file spec
// into a CgmCall, then runs Convert directly or through ConvertInDialog under a progress dialog.
// Convert reads the file, has it decoded into records, and plays these through DrawRecord into a
// metafile DC. The CgmCall is the state they share, and Report uses its dialog handle for progress
// and cancelling. GetFilterInfo must have supplied the preference block before GetFilterPref or
// ImportGR can use it.
constexpr UINT kCgmStart = WM_USER + 2;
constexpr UINT kCgmProgress = WM_USER + 1;
constexpr int kCgmBar = 24;
constexpr char kCgmCancel[] = "cancel";
// 64u << 20 is 67,108,864 bytes, the size limit handed to ReadFilterFile.
constexpr size_t kCgmFileLimit = 64u << 20;
// Control ids of the check boxes. Field maps each one to its preference, so a new box needs a case
// there too.
constexpr int kBoxes[] = {21, 23, 25, 22};

struct CgmCall {
  uint8_t fileSpec[kImportFileSpecSize];  // the filter's own copy
  // The caller's buffer, filled as the last step of Convert, so a failed import leaves it
  // untouched by this code.
  uint8_t* pictureInfo;
  CgmPreferences prefs;
  // Null unless ConvertInDialog is running. Report takes null to mean there is nobody to tell and
  // no way to cancel.
  HWND dialog;
};

// Progress callback for the decoder. Messages are pumped before the cancel test so that a click
// already waiting in the queue can count at this step; returning false ends the decoding.
bool Report(void* c, int value) {
  HWND d = static_cast<CgmCall*>(c)->dialog;
  if (!d) return true;
  PumpFilterMessages(d, kCgmCancel);
  if (CancelRequested(d, kCgmCancel)) return false;
  SendMessageA(d, kCgmProgress, static_cast<WPARAM>(value), 0);
  return true;
}

// The ten 8 × 8 pattern bitmaps, one byte a row.
constexpr uint8_t kPatterns[kCgmPatternCount][8] = {
    {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD}, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88}, {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF},
};

// Owns the pattern bitmaps for one conversion. A brush made from one does not own it, so the
// bitmaps are freed here and not with the brush.
class Patterns {
 public:
  Patterns() {
    for (int i = 0; i < kCgmPatternCount; ++i) {
      WORD rows[8];  // monochrome bitmaps take word-aligned rows
      // The pattern byte lands in the low half of the word, which is first in memory: 0x88 becomes
      // 0x0088, stored as 88 00, and the first byte holds all eight pixels.
      for (int r = 0; r < 8; ++r) rows[r] = static_cast<WORD>(kPatterns[i][r]);
      bitmaps_[i] = CreateBitmap(8, 8, 1, 1, rows);
    }
  }
  ~Patterns() {
    for (HBITMAP b : bitmaps_)
      if (b) DeleteObject(b);
  }
  // An index outside 0..9 falls back to pattern 0.
  HBITMAP operator[](int i) const { return bitmaps_[i >= 0 && i < kCgmPatternCount ? i : 0]; }
  bool ok() const {
    for (HBITMAP b : bitmaps_)
      if (!b) return false;
    return true;
  }

 private:
  HBITMAP bitmaps_[kCgmPatternCount] = {};
};

// Indexes 1 to 12 form three groups of four styles: 1-4 swiss, 5-8 roman, 9-12 roman with fixed
// pitch. Index 7 gives (7 - 1) % 4 = 2, so bold roman with variable pitch. Any other index gives a
// regular font with no family preference. No face name is passed, so GDI picks the face from these
// attributes.
HFONT MakeFont(const CgmRecord& r, bool forceVector) {
  int i = r.fontIndex;
  bool roman = i >= 5 && i <= 12, known = i >= 1 && i <= 12;
  int style = known ? (i - 1) % 4 : 0;  // regular, italic, bold, bold italic
  BYTE family = known ? (roman ? FF_ROMAN : FF_SWISS) : FF_DONTCARE;
  BYTE pitch = !known ? DEFAULT_PITCH : (i >= 9 ? FIXED_PITCH : VARIABLE_PITCH);
  return CreateFontA(r.fontHeight, r.fontWidth, r.escapement, r.orientation,
                     style >= 2 ? FW_BOLD : FW_NORMAL, style % 2 == 1, FALSE, FALSE,
                     forceVector ? OEM_CHARSET : ANSI_CHARSET,
                     forceVector ? OUT_STROKE_PRECIS : OUT_TT_PRECIS,
                     forceVector ? CLIP_STROKE_PRECIS : CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                     static_cast<BYTE>(family | pitch), nullptr);
}

// Returns null for brush 0 or an unknown value, which DrawRecord replaces with the stock null
// brush. A hatch code outside 0..5 becomes the diagonal cross. The caller deletes the brush.
HBRUSH MakeBrush(const CgmRecord& r, const Patterns& patterns) {
  static const int kHatch[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
  switch (r.brush) {
    case 1: return CreateSolidBrush(r.brushColour);
    case 2: return CreateHatchBrush(kHatch[r.hatch >= 0 && r.hatch <= 5 ? r.hatch : 5], r.brushColour);
    case 3: return CreatePatternBrush(patterns[r.pattern]);
    default: return nullptr;
  }
}

// Draws one record and restores the DC's previous objects. It relies on the record carrying the
// points its kind needs: one for text and pixels, two for rectangles and ellipses, four for arcs,
// pies and chords.
void DrawRecord(HDC dc, const CgmRecord& r, const CgmPreferences& prefs, const Patterns& patterns) {
  SetBkColor(dc, r.backColour);
  SetBkMode(dc, r.opaque ? OPAQUE : TRANSPARENT);
  const auto& q = r.points;
  if (r.kind == CgmRecord::kText) {
    HFONT font = MakeFont(r, prefs.forceVectorFonts != 0);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, r.textColour);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    TextOutA(dc, q[0].x, q[0].y, r.text.data(), static_cast<int>(r.text.size()));
    SelectObject(dc, old);
    DeleteObject(font);
    return;
  }
  if (r.kind == CgmRecord::kPixel) {
    SetPixel(dc, q[0].x, q[0].y, r.penColour);
    return;
  }
  HPEN pen = r.penStyle < 0 ? nullptr : CreatePen(r.penStyle, r.penWidth, r.penColour);
  HBRUSH brush = MakeBrush(r, patterns);
  // GDI paints the 0 bits of a monochrome pattern in the text colour and the 1 bits in the
  // background colour, so the brush colour has to go in as text colour.
  if (r.brush == 3) SetTextColor(dc, r.brushColour);
  HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
  std::vector<POINT> pts;
  for (const CgmPoint& p : q) pts.push_back({p.x, p.y});
  switch (r.kind) {
    case CgmRecord::kPolyline:
      if (pts.size() >= 2) Polyline(dc, pts.data(), static_cast<int>(pts.size()));
      break;
    case CgmRecord::kPolygon:
      if (pts.size() >= 2) Polygon(dc, pts.data(), static_cast<int>(pts.size()));
      break;
    case CgmRecord::kPolygonSet: {
      std::vector<INT> counts;
      for (size_t i = 0; i < r.starts.size(); ++i) {
        // Each sub-polygon runs to the next start, the last one to the end of the points. With
        // starts {0, 4} and 7 points the counts are 4 and 3.
        size_t end = i + 1 < r.starts.size() ? r.starts[i + 1] : pts.size();
        counts.push_back(static_cast<INT>(end - r.starts[i]));
      }
      HRGN region = counts.empty() ? nullptr
                    : CreatePolyPolygonRgn(pts.data(), counts.data(), static_cast<int>(counts.size()), ALTERNATE);
      // The region is filled with the brush alone; the pen draws no outline for this kind.
      if (region && brush) FillRgn(dc, region, brush);
      if (region) DeleteObject(region);
      break;
    }
    case CgmRecord::kRectangle: Rectangle(dc, q[0].x, q[0].y, q[1].x, q[1].y); break;
    case CgmRecord::kEllipse: Ellipse(dc, q[0].x, q[0].y, q[1].x, q[1].y); break;
    case CgmRecord::kArc: Arc(dc, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y); break;
    case CgmRecord::kPie: Pie(dc, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y); break;
    case CgmRecord::kChord: Chord(dc, q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y); break;
    default: break;
  }
  // GDI objects must be out of the DC before they are deleted, hence the restore first.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

int Convert(CgmCall& call) {
  ImportFileSpec spec;
  ReadImportFileSpec(call.fileSpec, spec);
  std::vector<uint8_t> bytes;
  FilterResult r = ReadFilterFile(spec.path.c_str(), kCgmFileLimit, bytes);
  // A file the reader reports as not of the format, like one that fails the signature test below,
  // is returned as a read error.
  if (r == kFilterNotFormat) return kFilterReadError;
  if (r != kFilterOk) return r;
  if (!IsBinaryCgm(bytes.data(), bytes.size())) return kFilterReadError;
  CgmPicture picture;
  r = DecodeCgm(bytes.data(), bytes.size(), call.prefs, FilterProgress{Report, &call}, picture);
  if (r != kFilterOk) return r;
  // Made before the metafile DC is opened, so that a failure here can return with no DC to close.
  Patterns patterns;
  if (!patterns.ok()) return kFilterNoMemory;
  HDC dc = CreateMetaFileA(nullptr);
  if (!dc) return kFilterNoMetafile;
  SetPolyFillMode(dc, ALTERNATE);
  for (const CgmRecord& rec : picture.records) DrawRecord(dc, rec, call.prefs, patterns);
  HGLOBAL block;
  r = CloseMetafileToGlobal(dc, block);
  if (r != kFilterOk) return r;
  FillPictureInfo(call.pictureInfo, block, 0, 0, picture.width, picture.height, picture.unitsPerInch);
  return kFilterOk;
}

int ConvertInDialog(HWND dialog, void* param) {
  auto* call = static_cast<CgmCall*>(param);
  call->dialog = dialog;
  int r = Convert(*call);
  call->dialog = nullptr;
  return r;
}

// Box 25 is the one that reaches the default case.
uint32_t* Field(CgmPreferences& p, int box) {
  switch (box) {
    case 21: return &p.forceVectorFonts;
    case 22: return &p.maintainDottedLines;
    case 23: return &p.ignoreBackground;
    default: return &p.defaultColorTable;
  }
}

INT_PTR CALLBACK PrefsProc(HWND d, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_INITDIALOG) {
    // The dialog keeps the handle of the preference block, not a pointer, and locks it afresh
    // whenever it reads or writes.
    SetWindowLongPtrA(d, DWLP_USER, lp);
    CenterDialog(d);
    auto prefs = reinterpret_cast<HGLOBAL>(lp);
    CgmPreferences p;
    if (auto* b = static_cast<uint8_t*>(GlobalLock(prefs))) {
      ReadCgmPreferences(b, p);
      GlobalUnlock(prefs);
    }
    for (int box : kBoxes) CheckDlgButton(d, box, *Field(p, box) ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto prefs = reinterpret_cast<HGLOBAL>(GetWindowLongPtrA(d, DWLP_USER));
  int id = LOWORD(wp);
  for (int box : kBoxes) {
    if (id == box) {
      // The handler flips the mark itself. The block stays unchanged until OK.
      CheckDlgButton(d, box, IsDlgButtonChecked(d, box) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      return TRUE;
    }
  }
  if (id == IDOK || id == IDCANCEL) {
    if (auto* b = static_cast<uint8_t*>(GlobalLock(prefs))) {
      CgmPreferences p;
      // Reading the block first means Cancel writes the four options back as they were and changes
      // just the accepted flag.
      ReadCgmPreferences(b, p);
      if (id == IDOK)
        for (int box : kBoxes) *Field(p, box) = IsDlgButtonChecked(d, box) == BST_CHECKED ? 1 : 0;
      // ImportGR checks this flag and returns kFilterPrefsCancelled when it is 0.
      p.accepted = id == IDOK ? 1 : 0;
      WriteCgmPreferences(p, b);
      GlobalUnlock(prefs);
    }
    EndDialog(d, id == IDOK ? IDOK : kFilterPrefsCancelled);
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

// With no place to put a block, it just reports the version. Otherwise it allocates one with
// default values, accepted being 1, so an import works without the preferences dialog having been
// shown. The block passes to the caller; 0 means it could not be allocated or locked.
extern "C" int16_t WINAPI GetFilterInfo(int16_t, const char*, HGLOBAL* prefs, uint32_t) {
  if (!prefs) return kFilterInterfaceVersion;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kCgmPrefsSize);
  auto* p = static_cast<uint8_t*>(block ? GlobalLock(block) : nullptr);
  if (!p) {
    if (block) GlobalFree(block);
    return 0;
  }
  WriteCgmPreferences(CgmPreferences{}, p);
  GlobalUnlock(block);
  *prefs = block;
  return kFilterInterfaceVersion;
}

extern "C" void WINAPI GetFilterPref(HINSTANCE, HWND owner, HGLOBAL prefs, uint32_t) {
  if (!prefs) return;
  DialogBoxParamA(FilterInstance(), MAKEINTRESOURCEA(2), owner, PrefsProc, reinterpret_cast<LPARAM>(prefs));
}

extern "C" int16_t WINAPI ImportGR(HDC, uint8_t* fileSpec, uint8_t* pictureInfo, HGLOBAL prefs) {
  if (!prefs) return kFilterNoPrefs;
  auto* b = static_cast<uint8_t*>(GlobalLock(prefs));
  if (!b) return kFilterNoPrefs;
  CgmCall call{};
  ReadCgmPreferences(b, call.prefs);
  // The values are copied by now, so the block is not held locked during the conversion.
  GlobalUnlock(prefs);
  if (!call.prefs.accepted) return kFilterPrefsCancelled;
  if (!fileSpec || !pictureInfo) return kFilterNoMemory;
  std::memcpy(call.fileSpec, fileSpec, kImportFileSpecSize);
  call.pictureInfo = pictureInfo;
  int r;
  {
    WaitCursor wait;
    // A nonzero field at offset 4 of the file spec selects the direct route: call.dialog stays
    // null and the import runs without progress or cancelling.
    if (GetLE32(fileSpec + 4) != 0) {
      r = Convert(call);
    } else {
      ProgressDialogSetup dialog{MAKEINTRESOURCEA(1), kCgmBar, kCgmStart, kCgmProgress, kCgmCancel,
                                 ConvertInDialog, &call};
      r = RunProgressDialog(dialog);
    }
  }
  return static_cast<int16_t>(r);
}
