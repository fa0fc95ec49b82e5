// ZTMAC32.FLT: the library entry and the three entries around the MacPaint reader's core.
#include "filter_entries.h"
#include "filter_shell.h"
#include "mac_decode.h"

namespace filters {
namespace {

constexpr UINT kMacStart = WM_USER + 100;
constexpr int kMacBar = 120;
constexpr char kMacCancel[] = "cancel";

// The parameter block (20 bytes): the preference block when the program passed one.
struct MacCall {
  HDC context;
  uint8_t* fileSpec;
  uint8_t* pictureInfo;
  HWND dialog;
  HWND bar;
};
// Five fields of four bytes each, so this holds only in a 32-bit build.
static_assert(sizeof(MacCall) == 20);

// Progress is in steps of the bar; each step pumps and then reads the cancel property.
bool Step(MacCall& call, int step) {
  // A direct conversion has no dialog, so it cannot be cancelled and shows no progress.
  if (!call.dialog) return true;
  PumpFilterMessages(call.dialog, kMacCancel);
  if (CancelRequested(call.dialog, kMacCancel)) return false;
  StepBarPosition(call.bar, step);
  return true;
}

bool ReportStep(void* c, int value) { return Step(*static_cast<MacCall*>(c), value); }

int Convert(MacCall& call) {
  ImportFileSpec spec;
  ReadImportFileSpec(call.fileSpec, spec);
  size_t length;
  if (!FilterFileLength(spec.path.c_str(), length)) return kFilterNotFormat;
  // The length is tested before reading, so a file of impossible size is refused without being
  // loaded.
  if (length < kMacMinFile || length > kMacMaxFile) return kFilterNotFormat;
  std::vector<uint8_t> bytes;
  FilterResult r = ReadFilterFile(spec.path.c_str(), kMacMaxFile, bytes);
  // An unreadable file is reported as a wrong format, as is one whose length cannot be found.
  if (r == kFilterReadError) r = kFilterNotFormat;
  if (r != kFilterOk) return r;
  if (!Step(call, 8)) return kFilterCancelled;
  PictureRecords picture;
  r = DecodeMacPaint(bytes.data(), bytes.size(), FilterProgress{ReportStep, &call}, picture);
  if (r != kFilterOk) return r;
  HGLOBAL bits;
  r = WritePictureMetafile(picture, bits);
  if (r == kFilterNoMetafile) r = kFilterNoMemory;
  if (r != kFilterOk) return r;
  if (!Step(call, 8)) {
    // The metafile has not been handed over yet, so it must be freed here.
    GlobalFree(bits);
    return kFilterCancelled;
  }
  FillPictureInfo(call.pictureInfo, bits, picture.left, picture.top, picture.right,
                  picture.bottom, picture.unitsPerInch);
  // The picture now belongs to the caller, so a cancel at this point is ignored.
  Step(call, 100);
  return kFilterOk;
}

// param is the handle of the block, not a pointer, so the block is locked here for the whole
// conversion.
int ConvertInDialog(HWND dialog, void* param) {
  auto block = static_cast<HGLOBAL>(param);
  auto* call = static_cast<MacCall*>(GlobalLock(block));
  if (!call) return kFilterNoMemory;
  call->dialog = dialog;
  call->bar = GetDlgItem(dialog, kMacBar);
  int r = Convert(*call);
  // The block may be the program's own and outlive the dialog, so no window handles are left in
  // it.
  call->dialog = call->bar = nullptr;
  GlobalUnlock(block);
  return r;
}

}  // namespace
}  // namespace filters

using namespace filters;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  FilterShellEntry(instance, reason);
  return TRUE;
}

// Returns 0 when there is nowhere to put the handle or the allocation fails. The version passed in
// is not checked.
extern "C" int16_t WINAPI GetFilterInfo(int16_t, const char*, HGLOBAL* prefs, uint32_t) {
  if (!prefs) return 0;
  *prefs = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kMacPrefsSize);
  return *prefs ? kFilterInterfaceVersion : 0;
}

// There are no settings to edit, so no dialog is shown.
extern "C" void WINAPI GetFilterPref(HINSTANCE, HWND, HGLOBAL, uint32_t) {}

extern "C" int16_t WINAPI ImportGr(HDC context, uint8_t* fileSpec, uint8_t* pictureInfo, HGLOBAL prefs) {
  if (!fileSpec || !pictureInfo) return kFilterNoMemory;
  // The program's block serves as working memory if it holds at least 20 bytes, and its start is
  // then overwritten; otherwise a temporary block is made.
  HGLOBAL block = prefs && GlobalSize(prefs) >= sizeof(MacCall)
                      ? prefs
                      : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(MacCall));
  if (!block) return kFilterNoMemory;
  auto* call = static_cast<MacCall*>(GlobalLock(block));
  if (!call) {
    if (block != prefs) GlobalFree(block);
    return kFilterNoMemory;
  }
  *call = MacCall{context, fileSpec, pictureInfo, nullptr, nullptr};
  bool direct = GetLE32(fileSpec + 4) != 0;
  int r;
  WaitCursor wait;
  if (direct) {
    r = Convert(*call);
    GlobalUnlock(block);
  } else {
    // The lock is released first because ConvertInDialog takes its own from the handle.
    GlobalUnlock(block);
    ProgressDialogSetup dialog{"MacImpDlg", kMacBar, kMacStart, 0, kMacCancel, ConvertInDialog, block};
    r = RunProgressDialog(dialog);
  }
  // Only the temporary block is freed; one passed in stays with the program.
  if (block != prefs) GlobalFree(block);
  return static_cast<int16_t>(r);
}
