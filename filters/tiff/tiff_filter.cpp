// ZTTIFF32.FLT: the library entry and the three entries around the TIFF reader's core.
#include "filter_entries.h"
#include "filter_shell.h"
#include "tiff_decode.h"

namespace filters {
namespace {

constexpr UINT kTiffStart = WM_USER + 1;
constexpr UINT kTiffProgress = WM_USER;
constexpr int kTiffBar = 106;
constexpr char kTiffCancel[] = "Cancel";
constexpr size_t kTiffFileLimit = 256u << 20;

// Travels as the untyped context of both the progress callback and the dialog callback; the dialog
// is null while no window is shown.
struct TiffCall {
  uint8_t* fileSpec;
  uint8_t* pictureInfo;
  HWND dialog;
};

// Returning false asks the decoder to stop. Messages are pumped before the cancel test, so that a
// click still waiting in the queue can count.
bool Report(void* c, int value) {
  HWND d = static_cast<TiffCall*>(c)->dialog;
  if (!d) return true;
  SendMessageA(d, kTiffProgress, static_cast<WPARAM>(value), 0);
  PumpFilterMessages(d, kTiffCancel);
  return !CancelRequested(d, kTiffCancel);
}

// Runs file, decoder and metafile in turn and returns the first failure; the picture info is
// filled in only when all of them succeed.
int Convert(TiffCall& call) {
  ImportFileSpec spec;
  ReadImportFileSpec(call.fileSpec, spec);
  std::vector<uint8_t> bytes;
  FilterResult r = ReadFilterFile(spec.path.c_str(), kTiffFileLimit, bytes);
  if (r != kFilterOk) return r;
  PictureRecords picture;
  r = DecodeTiff(bytes.data(), bytes.size(), FilterProgress{Report, &call}, picture);
  if (r != kFilterOk) return r;
  HGLOBAL bits;
  r = WritePictureMetafile(picture, bits);
  // The caller is told of a missing metafile as a lack of memory.
  if (r == kFilterNoMetafile) r = kFilterNoMemory;
  if (r != kFilterOk) return r;
  if (call.dialog) SetBarPosition(GetDlgItem(call.dialog, kTiffBar), 100);
  FillPictureInfo(call.pictureInfo, bits, picture.left, picture.top, picture.right,
                  picture.bottom, picture.unitsPerInch);
  return kFilterOk;
}

int ConvertInDialog(HWND dialog, void* param) {
  auto* call = static_cast<TiffCall*>(param);
  call->dialog = dialog;
  int r = Convert(*call);
  // The call outlives the conversion, so the window handle is dropped with it.
  call->dialog = nullptr;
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

extern "C" int16_t WINAPI ImportGr(HDC, uint8_t* fileSpec, uint8_t* pictureInfo, HGLOBAL) {
  if (!fileSpec || !pictureInfo) return kFilterNoMemory;
  TiffCall call{fileSpec, pictureInfo, nullptr};
  WaitCursor wait;
  // A nonzero 32-bit value at byte 4 of the file spec means converting without the progress
  // dialog. The call record lives on this stack frame, as the dialog path uses it only through the
  // pointer handed over below.
  if (GetLE32(fileSpec + 4) != 0) return static_cast<int16_t>(Convert(call));
  ProgressDialogSetup dialog{"FilterDlg", kTiffBar, kTiffStart, kTiffProgress, kTiffCancel,
                             ConvertInDialog, &call};
  return static_cast<int16_t>(RunProgressDialog(dialog));
}
