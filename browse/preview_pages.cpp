// Preview's pages drawn from the page index: a page's part occurrences replayed through the
// renderer, recorded once as a picture that later draws of the same page play again at the
// window's zoom. The cache belongs to one file record and page; it is forgotten when that
// file's pagination is reset or its record is given up.
#include "preview_pages.h"

#include <cstring>

#include "document_tables.h"
#include "draw_options.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "kind_keys.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "print_pass.h"
#include "lock_requests.h"
#include "preview_page_index.h"
#include "preview_picture_cache.h"
#include "preview_state.h"
#include "print_engine_state.h"
#include "print_job_records.h"
#include "print_job_run.h"
#include "print_job_services.h"
#include "renderer_state.h"
#include "tb_pictures.h"
#include "zoom.h"

namespace {

constexpr int16_t kRecordDeletedWhilePreviewing = 9;

// Bound to the one cache that CacheHolds and ForgetPreviewPicture also use, so a change made
// through either is seen by both.
PageCache& Cache = PreviewPageCache();

// The file, stamp and page stay in the cache; without a picture CacheHolds answers false whatever
// they say.
void DisposeCachedPicture() {
  if (Cache.picture) ML_KillPicture(Cache.picture);
  Cache.picture = nullptr;
}

// Replays page's occurrences into the current port at scale percent; false when a record is
// no longer in the found set (the message was shown).
bool DrawPageParts(FileRecord* file, FileNumber index, int32_t page, int32_t scale, bool* stopped) {
  LongKey key;
  MakeLongKey(uint32_t(page), key);
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  // True means that no record was found missing, not that something was drawn; a false would make
  // DrawPreviewPage throw the pagination away.
  if (level == kNoFileNumber) return true;
  bool present = true;
  if (!DbFindPtr(index, key, level)) {
    FreeFileNumber(level);
    return true;
  }
  // The loop below leaves by break and not by return, so the count is taken down again and the
  // records are closed on each path from this point.
  ++BusyNestingCount;
  PartList* parts = PartListOf(file);
  // Without a part list the count is 0, UnpackPartOccurrence then refuses each index from 0 up,
  // and nothing is drawn.
  const int16_t partCount = parts && parts->parts ? parts->count : 0;
  PrintState = PrintJobState{};
  PrintState.file = file;
  PrintState.printChoice = kPrintBrowsedRecords;
  OpenJobRecords(file);
  ClearDrawOptions(&LayoutDrawOptions);
  AddDrawOption(&LayoutDrawOptions, kDrawPrinting);
  if (BeginJobDrawing()) {
    unsigned char wordKey[256];
    uint8_t bytes[kMaxRecordData];
    int16_t length = 0;
    DbRewind(level);
    while (DbNextData(level, wordKey, bytes, &length)) {
      PartOccurrence o;
      if (length != kPartOccurrenceSize || !UnpackPartOccurrence(bytes, partCount, &o)) continue;
      if (o.part.partIndex < 0) continue;
      // The numbers kept while counting are put back before the part is rendered, so its symbols
      // show what they showed then, without the earlier pages being replayed.
      PrintState.pageNumber = o.pageNumber;
      PrintState.recordCounter = o.recordCounter;
      if (!ShowJobRecord(o.part.recordId)) {
        present = false;
        ShowPrintMessage(kRecordDeletedWhilePreviewing);
        break;
      }
      RemoveDrawOption(&LayoutDrawOptions, kDrawSliding);
      // A sliding part goes through the renderer twice, first at 100 whatever the scale asked for.
      // The sliding option is taken off before each part, so none inherits it from the part
      // before.
      if (o.part.sliding) RenderPartAtScale(&o.part, true, 100);
      RenderPartAtScale(&o.part, false, scale);
      if (PrintUserAborted()) {
        *stopped = true;
        break;
      }
    }
    EndJobDrawing();
  }
  ClearDrawOptions(&LayoutDrawOptions);
  CloseJobRecords();
  FreeFileNumber(level);
  --BusyNestingCount;
  return present;
}

// The paper around the printable page, relative to it (layout units at zoom 100).
Rect PageFrame(FileRecord* file) {
  // With fixed margins the paper is shifted so that the margin corner is at 0,0. Paper 612 wide
  // with a left margin of 36 gives -36 to 576, still 612 wide.
  const WindowContentState* content = ContentStateOf(file);
  const LayoutWindowState* layout = LayoutStateOf(file);
  if (layout->header.layoutFlags & kLayoutFixedMargins) {
    const Rect& m = layout->header.margins;
    const Rect& paper = content->paperRect;
    return Rect{int16_t(-m.left), int16_t(-m.top), int16_t(paper.right - paper.left - m.left),
                int16_t(paper.bottom - paper.top - m.top)};
  }
  return content->paperRect;
}

}  // namespace

void DrawPreviewPage(FileRecord* file, int32_t page, Boolean draw) {
  if (file == nullptr || file->recordCount <= 0) return;
  PreviewState* preview = PreviewStateOf(file);
  if (preview->flags & kPreviewInvalid) return;
  EnterFileLockShared(file, true);
  FileNumber index = kNoFileNumber;
  NewFileNumber(&index);
  bool present = true, stopped = false;
  if (index != kNoFileNumber && file->settingsWriteStore != kNoFileNumber) {
    DbGetOrPutPtr(file->settingsWriteStore, PreviewPageIndexKey, index);
    LongKey key;
    MakeLongKey(uint32_t(page), key);
    // Only a missing page 1 starts a count from this place; a later page that is not in the index
    // is just not drawn.
    if (!DbExists(index, key) && page == 1) PrintJob(file, kCountPagesMode);
    if (DbExists(index, key) && CurrentPort) {
      if (!CacheHolds(file, page)) {
        DisposeCachedPicture();
        Cache.file = file;
        Cache.fileStamp = file->passwordKey;
        Cache.page = page;
        // Recording runs at zoom 100, so one picture serves whatever zoom the window has. The
        // window's own zoom must come back before the picture is played, since drawing relies on
        // it.
        const int16_t zoom = file->zoom;
        file->zoom = 100;
        Rect frame = PageFrame(file);
        Cache.picture = ML_OpenPicture(CurrentPort, &frame);
        if (Cache.picture) {
          present = DrawPageParts(file, index, page, 100, &stopped);
          ML_ClosePicture(CurrentPort, Cache.picture);
          Rect recorded;
          ML_PictureFrame(Cache.picture, &recorded);
          // A picture cut short by a missing record or a stop, or one without width, is dropped;
          // kept, it would be played as the whole page on later draws.
          if (!present || stopped || recorded.right <= recorded.left) DisposeCachedPicture();
        }
        file->zoom = zoom;
      }
      // When no picture could be kept, the parts are drawn straight at the window's zoom. After a
      // missing record or a stop this is left out, as the replay would run into the same again.
      if (!Cache.picture && present && !stopped && draw)
        present = DrawPageParts(file, index, page, file->zoom, &stopped);
      if (Cache.picture && draw) {
        Rect frame = PageFrame(file);
        ZoomRect(&frame);
        ML_DrawMetaFile(CurrentPort, Cache.picture, &frame);
      }
    }
  }
  if (index != kNoFileNumber) FreeFileNumber(index);
  LeaveFileLock(file);
  // The reset deletes the page index, so it waits until the file number on that index is freed and
  // the lock is left.
  if (!present) ResetPreviewPages(file);
}
