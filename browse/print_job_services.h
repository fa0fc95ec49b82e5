// What page composition asks of the rest of the program during a job: the records of the
// found set in print order, the record shown, the renderer's drawing of one part on the page,
// the printer's page brackets, the page's shared file lock and Preview's page index. The
// program's versions are print_job_services.cpp; the native tests record them.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct GrafPort;

// One part placed on the page, as the renderer (or Preview's page index) receives it; layout
// units, page coordinates.
struct PartDrawing {
  int16_t partIndex;
  unsigned char recordId[8];  // Str7
  int16_t pageY;              // where the part's top lands
  int16_t heightPrinted;      // of a split part, already on earlier pages
  int16_t extraClip;          // the clip reaches this much above the page y (footers)
  Rect area;                  // destination rectangle, moved to its column
  Boolean sliding;            // measured by the renderer before it is drawn
  int16_t bodyHeight, bodyTop;  // the body area handed to the renderer, 0 high when none
};

// The first record to print (id set); false when the found set is empty.
Boolean FirstJobRecord(unsigned char* id);
// Resuming a pass: the walk stands on id again (the record after the current one); false
// when id is no longer in the found set.
Boolean ResumeJobRecords(const unsigned char* id);
// The record after id in print order; breakLevel: the outermost sort level whose group changes
// there (deepest level + 1 inside a group, unsorted always that). False at the end.
Boolean NextJobRecord(unsigned char* id, int16_t* breakLevel);
// The 1-based position in the sort order of the break field of the layout's part partIndex;
// 0 when the field is not in the sort order (or the found set is unsorted).
int16_t BreakFieldLevel(int16_t partIndex);

// Makes id the record the renderer draws; false when it is no longer in the found set.
Boolean ShowJobRecord(const unsigned char* id);
// The renderer draws the part (measuring when measure is set): returns the part's shrink of a
// measuring pass, else 0.
int16_t RenderJobPart(const PartDrawing* part, Boolean measure);
// The same at a scale of the caller's (percent; Preview draws at the window's zoom).
int16_t RenderPartAtScale(const PartDrawing* part, Boolean measure, int32_t scale);
// Count-only mode: the part is stored in Preview's page index.
void RecordJobPart(const PartDrawing* part);

// The printer's page: opened (false and the job's error set when it failed), closed.
Boolean OpenJobPage();
void CloseJobPage();
// A page of a text report, opened always in points whatever the printer's resolution.
Boolean OpenJobReportPage();
// The port of the open printer page; nil when none is open.
GrafPort* JobPagePort();
// The port a text report is measured for: the open page's, or between pages (those before the
// first page printed) the job's own in points, so that every page breaks its lines alike; nil
// without a printer.
GrafPort* JobMeasurePort();
// The shared file lock for a page.
void EnterJobPageLock();
void LeaveJobPageLock();
// A message of the print engine (STR# 238 item) shown while the frame is enabled.
void ShowPrintMessage(int16_t item);

// The printer's document: opened with the Print Status dialog (false: not started, the job's
// driver error or abort flag tells why), closed (ended after a page, else abandoned).
Boolean OpenJobDocument();
void CloseJobDocument();
// The driver's error of the job (0, or a negative status), set by the job; the user's Cancel.
int16_t JobDriverError();
void SetJobDriverError(int16_t code);
Boolean JobAbortRequested();
// Count-only mode: the progress idle routine reports Cancel or Escape.
Boolean JobProgressCancelled();
// The page counter in the Print Status dialog.
void ShowJobPage(int32_t page);
// The Print Status dialog goes, the frame is enabled.
void EndJobStatus();
// An error message of the program (number, ^0 or nil); 0 shows nothing.
void ReportJobError(int16_t error, const char* parameter);
// The renderer's pass around one page.
Boolean BeginJobDrawing();
void EndJobDrawing();

// The Print dialog's page range and copies the job makes itself.
void JobPrintRange(int32_t* firstPage, int32_t* lastPage, int16_t* copies);
// The printer takes PostScript passed through (its technology and escapes).
Boolean PrinterTakesPostScript();
