// The window settings record and the record count.
#include <cstring>

#include "file_settings.h"
#include "window_loading.h"
#include "document_showing.h"
#include "document_windows.h"
#include "file_record.h"
#include "frame_queries.h"
#include "intl_formats.h"
#include "stored_record_access.h"

// Writes five bytes: the count 4, then four key bytes, of which the last tells the records apart.
// This code uses 6 for the window settings and 4 for the record count.
void MakeSettingsKey(uint8_t kind, unsigned char* key) {
  key[0] = 4;
  key[1] = 1;
  key[2] = 2;
  key[3] = 1;
  key[4] = kind;
}

void InitWindowSettings(WindowSettings* settings) {
  std::memset(settings, 0, sizeof *settings);
  // ReadWindowSettings refuses a record whose first byte is below 33, so each writer of a settings
  // record sets this length.
  settings->length = 33;
  GetMdiClientRect(&settings->rect);
  settings->rectCopy = settings->rect;
  settings->viewOptions = kDefaultViewOptions;
  settings->sizeUnit = MetricMeasures() ? 1 : 0;
  settings->gridUnit = 2;
  settings->gridSpacing = 6;
  settings->tSquare.h = 40;
  settings->tSquare.v = 50;
}

Boolean ReadWindowSettings(FileNumber fileNumber, WindowSettings* settings) {
  unsigned char key[6];
  MakeSettingsKey(6, key);
  // Room for a length byte and the 255 bytes it can count. On failure the caller's settings are
  // left untouched.
  unsigned char record[256] = {};
  if (!DbGetWindowSettings(fileNumber, key, record) || record[0] < 33) return 0;
  std::memcpy(settings, record, sizeof *settings);
  return 1;
}

Boolean StoreWindowSettings(FileNumber fileNumber, WindowSettings* settings) {
  WindowSettings stored;
  // The choice flag is recomputed when an earlier record exists and the formats differ; otherwise
  // it stays as the caller set it. The exclusive or leaves the system-formats bit set just when
  // old and new disagree: stored on and now off counts as changed. The caller's record is modified
  // too.
  if (ReadWindowSettings(fileNumber, &stored) && (settings->viewOptions & kViewFormatsDiffer)) {
    const bool changed = ((settings->viewOptions ^ stored.viewOptions) & kViewUseSystemFormats) != 0;
    if (changed)
      settings->viewOptions |= kViewFormatChoiceDiffers;
    else
      settings->viewOptions &= ~kViewFormatChoiceDiffers;
  }
  settings->reserved = 0;
  settings->length = 33;
  unsigned char key[6];
  MakeSettingsKey(6, key);
  unsigned char record[256] = {};
  std::memcpy(record, settings, sizeof *settings);
  return DbPutWindowSettings(fileNumber, key, record);
}

Boolean StoreRecordCount(FileNumber fileNumber, int32_t count) {
  unsigned char key[6];
  MakeSettingsKey(4, key);
  return DbPutLong(fileNumber, key, count);
}

Boolean ReadRecordCount(FileNumber fileNumber, int32_t* count) {
  unsigned char key[6];
  MakeSettingsKey(4, key);
  return DbGetLong(fileNumber, key, count);
}

// An open window's file has its count taken out (file command 23) until the window closes.
Boolean FileClosedProperly(FileNumber settingsStore) {
  int32_t count = 0;
  // The count itself is not used; being able to read it is the answer.
  return ReadRecordCount(settingsStore, &count);
}

void SaveWindowPlacement(FileRecord* file, WindowSettings* settings) {
  std::memset(settings, 0, sizeof *settings);
  settings->length = 33;
  settings->sortState = file->sortState;
  // Without a window state these fields keep the zeros from the memset.
  if (const DocumentWindowState* state = WindowStateOf(file)) {
    settings->listOrdering = state->listOrdering;
    settings->viewOptions = state->viewOptions & ~kViewClearedFromWindow;
    settings->sizeUnit = state->sizeUnit;
    settings->gridUnit = state->gridUnit;
    settings->gridSpacing = state->gridSpacing;
    settings->tSquare = state->tSquare;
    settings->alignFirst = state->alignFirst;
    settings->alignSecond = state->alignSecond;
  }
  Boolean minimised = 0, maximised = 0;
  GetDocumentWindowPlacement(file, &settings->rect, &minimised, &maximised);
  // The placement flags are added after viewOptions has been copied, since that assignment would
  // overwrite them. Minimised takes precedence when both are reported.
  if (minimised)
    settings->viewOptions |= kViewMinimised;
  else if (maximised)
    settings->viewOptions |= kViewMaximised;
  settings->rectCopy = settings->rect;
}

void StoreClosingWindowState(FileRecord* file) {
  WindowSettings settings;
  SaveWindowPlacement(file, &settings);
  StoreWindowSettings(file->mainFile, &settings);
  // A negative count is not stored, which leaves the file's count entry as it was.
  if (file->recordCount >= 0) StoreRecordCount(file->mainFile, file->recordCount);
}
