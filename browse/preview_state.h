// Preview's pagination state of a window: the current Preview page, the pages known to the
// page index, the state flags, and the page a request counts up to. Kept per file record
// until the window's record carries it.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr uint8_t kPreviewComplete = 0x01, kPreviewSnapshotStored = 0x02,
                  kPreviewInvalid = 0x04, kPreviewCountToRequest = 0x08;
constexpr int32_t kPreviewPageMax = 99999999;

struct PreviewState {
  int32_t currentPage;  // from 1
  int32_t pagesKnown;
  uint8_t flags;
  int32_t requestedPage;
  int32_t pageNumber;  // what the page-number symbol shows on the current page
  int16_t otherZoom;   // the zoom of the other modes while Preview shows, Preview's else
};

// The file's entry (made the first time); never nil.
PreviewState* PreviewStateOf(const FileRecord* file);
void ForgetPreviewState(const FileRecord* file);
// Start-up: no window's pagination is known and no page picture is cached.
void ResetPreviewState();

// Forgets the window's pagination: the cached picture, the page index and snapshot deleted,
// page 1, nothing known, no flags; the status area and the content redrawn, the scroll
// ranges updated with both positions kept.
void ResetPreviewPages(FileRecord* file);
// With kPreviewInvalid the pagination is reset (the flag stays) and 0 returned; else the
// pages known, one more when not exact and the pagination is not complete.
int32_t PreviewPageCount(FileRecord* file, Boolean exact);
// Moves to page *page, counting the missing pages first; *page becomes the page shown.
void GoToPreviewPage(int32_t* page, FileRecord* file);
