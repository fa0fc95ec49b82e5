// The shell each filter library carries around its reader: the library entry, the
// progress bar `ZTDB3StatusBar`, the progress dialogs, the message pump, and the metafile
// the reader's records are drawn into.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

// Library entry: registers the progress-bar class on attach, unregisters it on detach.
void FilterShellEntry(HINSTANCE instance, DWORD reason);
HINSTANCE FilterInstance();

// The progress bar's messages and the wrappers the filters use.
constexpr UINT kBarSetPosition = WM_USER + 1;
constexpr UINT kBarSetRange = WM_USER + 2;
constexpr UINT kBarSetTicks = WM_USER + 3;
constexpr UINT kBarStepPosition = WM_USER + 4;
extern const char kStatusBarClass[];
bool RegisterStatusBar(HINSTANCE instance);
void UnregisterStatusBar(HINSTANCE instance);
LRESULT SetBarPosition(HWND bar, int position);
LRESULT SetBarRange(HWND bar, int minimum, int maximum);
LRESULT SetBarTicks(HWND bar, int ticks);
LRESULT StepBarPosition(HWND bar, int step);

void CenterDialog(HWND window);
// Hands the queued messages to the dialog or their windows, without waiting, until the
// queue is empty or the dialog's cancel property is set.
void PumpFilterMessages(HWND dialog, const char* cancelProperty);
bool CancelRequested(HWND dialog, const char* cancelProperty);

// A modal progress dialog: centred, 3 ticks on its bar, the conversion run from the posted
// start message; Cancel sets the cancel property; ends with the conversion's result.
struct ProgressDialogSetup {
  const char* templateName;
  int barItem;
  UINT startMessage;
  UINT progressMessage;        // 0: the converter moves the bar itself
  const char* cancelProperty;
  int (*run)(HWND dialog, void* param);
  void* param;
};
// No active window to own the dialog gives 5310.
int RunProgressDialog(const ProgressDialogSetup& setup);
// The modeless form: the dialog is shown and the caller converts while it is up.
HWND CreateProgressDialog(const ProgressDialogSetup& setup);

// Wait cursor for the length of a conversion.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

// Reads a whole file of at most `limit` bytes: 5301 when it cannot be opened, 5309 on a
// short read, 5311 when it is larger than the limit.
FilterResult ReadFilterFile(const char* path, size_t limit, std::vector<uint8_t>& bytes);
// The length alone (false when the file cannot be opened).
bool FilterFileLength(const char* path, size_t& length);

// Draws the records into a new memory metafile and returns its bits in a new moveable
// block whose header's type word is 1; 5313 when no metafile could be made, 5311 when
// the block could not be had.
FilterResult WritePictureMetafile(const PictureRecords& p, HGLOBAL& bits);
// Closes the memory metafile dc draws into and returns its bits as WritePictureMetafile
// does; noMetafile when none could be had (5313 unless the filter reports another).
FilterResult CloseMetafileToGlobal(HDC dc, HGLOBAL& bits, FilterResult noMetafile = kFilterNoMetafile);
// Moves bytes into a new moveable block (5311 without memory).
FilterResult CopyToGlobal(const std::vector<uint8_t>& bytes, HGLOBAL& block);
// Fills the program's result block.
void FillPictureInfo(uint8_t* pictureInfo, HGLOBAL bits, int32_t left, int32_t top,
                     int32_t right, int32_t bottom, int16_t unitsPerInch);

}  // namespace filters
