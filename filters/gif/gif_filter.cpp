// ZTGIF32.FLT: the library entry and the three entries around the GIF reader's core.
#include <cstring>

#include "filter_entries.h"
#include "filter_shell.h"
#include "gif_decode.h"

namespace filters {
namespace {

constexpr UINT kGifStart = WM_USER + 100;
constexpr UINT kGifProgress = WM_USER + 10;
constexpr int kGifBar = 120;
constexpr char kGifCancel[] = "cancel";
constexpr size_t kGifFileLimit = 64u << 20;

// The parameter block of one call (20 bytes, as the dialog gets it).
struct GifCall {
  // The block carries one import through the dialog and back. A null dialog marks a direct
  // conversion, for which no progress is shown and no cancel is looked for.
  HDC context;
  uint8_t* fileSpec;
  uint8_t* pictureInfo;
  uint32_t reserved;
  HWND dialog;
};
// The size holds only where handles and pointers are 4 bytes, so a 64-bit build stops here.
static_assert(sizeof(GifCall) == 20);

bool ReportToDialog(void* c, int value) {
  HWND d = static_cast<GifCall*>(c)->dialog;
  if (!d) return true;
  // SendMessageA returns after the bar has handled the value; the messages are then pumped so that
  // a click on Cancel is seen by the test that follows.
  SendMessageA(d, kGifProgress, static_cast<WPARAM>(value), 0);
  PumpFilterMessages(d, kGifCancel);
  return !CancelRequested(d, kGifCancel);
}

int Convert(GifCall& call) {
  ImportFileSpec spec;
  ReadImportFileSpec(call.fileSpec, spec);
  std::vector<uint8_t> bytes;
  FilterResult r = ReadFilterFile(spec.path.c_str(), kGifFileLimit, bytes);
  // A file that can't be read is reported in the same way as one that is not a GIF.
  if (r == kFilterReadError) r = kFilterNotFormat;
  if (r != kFilterOk) return r;
  PictureRecords picture;
  GifOutcome o = DecodeGif(bytes.data(), bytes.size(), FilterProgress{ReportToDialog, &call}, picture);
  // This must come before the result test, because a GIF89 file also carries a failing result.
  if (o.version89 && !spec.noDialog)
    MessageBoxA(nullptr, "This file is GIF 89.  This format is not yet supported.", nullptr, MB_OK);
  if (o.result != kFilterOk) return o.result;
  HGLOBAL bits;
  r = WritePictureMetafile(picture, bits);  // 5313 without a metafile, 5311 without memory
  if (r != kFilterOk) return r;
  if (call.dialog) {
    // Writing the metafile reports no progress, so a cancel made meanwhile is picked up here. The
    // metafile has not been handed over yet and must be freed.
    PumpFilterMessages(call.dialog, kGifCancel);
    if (CancelRequested(call.dialog, kGifCancel)) {
      GlobalFree(bits);
      return kFilterCancelled;
    }
  }
  FillPictureInfo(call.pictureInfo, bits, picture.left, picture.top, picture.right,
                  picture.bottom, picture.unitsPerInch);
  return kFilterOk;
}

int ConvertInDialog(HWND dialog, void* param) {
  auto block = static_cast<HGLOBAL>(param);
  auto* call = static_cast<GifCall*>(GlobalLock(block));
  if (!call) return kFilterCancelled;
  // The window handle is valid for this call alone, so it is cleared again before the block is
  // unlocked.
  call->dialog = dialog;
  int r = Convert(*call);
  call->dialog = nullptr;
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

extern "C" int16_t WINAPI GetFilterInfo(int16_t, const char*, HGLOBAL*, uint32_t) {
  return kFilterInterfaceVersion;
}

extern "C" void WINAPI GetFilterPref(HINSTANCE, HWND, HGLOBAL, uint32_t) {}

extern "C" int16_t WINAPI ImportGr(HDC context, uint8_t* fileSpec, uint8_t* pictureInfo, HGLOBAL) {
  if (!fileSpec || !pictureInfo) return kFilterNoMemory;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(GifCall));
  if (!block) return kFilterNoMemory;
  auto* call = static_cast<GifCall*>(GlobalLock(block));
  if (!call) {
    GlobalFree(block);
    return kFilterCancelled;
  }
  *call = GifCall{context, fileSpec, pictureInfo, 0, nullptr};
  // A non-zero value at offset 4 of the file specification asks for conversion without the
  // progress dialog.
  bool direct = GetLE32(fileSpec + 4) != 0;
  int r;
  WaitCursor wait;
  if (direct) {
    r = Convert(*call);
    GlobalUnlock(block);
  } else {
    // ConvertInDialog takes its own lock on the block, so call must not be used from here on.
    GlobalUnlock(block);
    ProgressDialogSetup dialog{"GifIMPdlg", kGifBar, kGifStart, kGifProgress, kGifCancel,
                              ConvertInDialog, block};
    r = RunProgressDialog(dialog);
  }
  // The block is freed straight away, so the conversion must have finished by the time
  // RunProgressDialog returns.
  GlobalFree(block);
  return static_cast<int16_t>(r);
}
