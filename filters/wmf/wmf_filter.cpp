// ZTWMF32.FLT: hands a metafile file's bits to the program with the box its records span.
#include "filter_entries.h"
#include "filter_shell.h"
#include "wmf_bounds.h"

namespace filters {
namespace {

constexpr UINT kWmfProgress = WM_USER;
constexpr int kWmfBar = 106;
constexpr char kWmfCancel[] = "Cancel";
constexpr char kWmfProgressProperty[] = "Progress";
constexpr size_t kWmfFileLimit = 64u << 20;

// Negative values only pump messages and test for cancelling; positions only move the bar and
// never stop the walk. The context points to the window handle, which is null when no dialog is
// wanted.
bool Report(void* c, int value) {
  HWND d = *static_cast<HWND*>(c);
  if (!d) return true;
  if (value < 0) {
    PumpFilterMessages(d, kWmfCancel);
    return !CancelRequested(d, kWmfCancel);
  }
  SendMessageA(d, kWmfProgress, static_cast<WPARAM>(value), 0);
  return true;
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
  if (!fileSpec || !pictureInfo) return -1;
  WaitCursor wait;
  ImportFileSpec spec;
  ReadImportFileSpec(fileSpec, spec);
  std::vector<uint8_t> bytes;
  FilterResult read = ReadFilterFile(spec.path.c_str(), kWmfFileLimit, bytes);
  if (read == kFilterNotFormat) return -1;  // cannot be opened
  HWND dialog = nullptr;
  // No start message or conversion callback is given, because the reading runs here in ImportGr
  // while the dialog stays open beside it.
  ProgressDialogSetup dialogSetup{"FilterDlg", kWmfBar, 0, kWmfProgress, kWmfCancel, nullptr, nullptr};
  if (!spec.noDialog) {
    dialog = CreateProgressDialog(dialogSetup);
    if (!dialog) return -1;
    // Both window properties start out null, so the cancel state begins clear.
    SetPropA(dialog, kWmfCancel, nullptr);
    SetPropA(dialog, kWmfProgressProperty, nullptr);
  }
  int16_t result;
  WmfOutcome o;
  // A failed read is carried along instead of returned, so that the dialog is still taken down
  // below.
  if (read != kFilterOk) {
    result = read;
  } else {
    o = ReadWmf(bytes.data(), bytes.size(), FilterProgress{Report, &dialog});
    result = o.result;
  }
  if (result == kFilterOk) {
    HGLOBAL bits;
    // The picture info is written only after the global copy exists; a failed copy becomes the
    // result.
    result = CopyToGlobal(o.bits, bits);
    if (result == kFilterOk)
      FillPictureInfo(pictureInfo, bits, o.left, o.top, o.right, o.bottom, o.unitsPerInch);
  }
  if (dialog) {
    SetBarPosition(GetDlgItem(dialog, kWmfBar), 100);
    // Windows expects a window's properties to be removed before the window is destroyed.
    RemovePropA(dialog, kWmfCancel);
    RemovePropA(dialog, kWmfProgressProperty);
    DestroyWindow(dialog);
  }
  return result;
}
