// What one running print job keeps: the part plan of its layout, the part sequence carried
// from page to page (PageState) and the job's own state (PrintJobState), shared by the job's
// page loop and the page composition. One job at a time.
#pragma once

#include <cstdint>

#include "page_setup.h"  // the print choices
#include "tb_types.h"

struct FileRecord;

// Levels of the part plan: header row, body row, grand summary row, footer row, then the
// sub-summary levels 1 .. kPlanSubSummaryLevels (a level is the break field's position in
// the sort order).
constexpr int16_t kPlanHeaderRow = -3, kPlanBodyRow = -2, kPlanGrandSummaryRow = -1,
                  kPlanFooterRow = 0;
constexpr int16_t kPlanSubSummaryLevels = 50;
constexpr int kPlanLevelCount = 54;  // -3 .. 50
// Slot 1: title header, leading grand summary, title footer, leading sub-summary; slot 0 the
// others.
constexpr uint8_t kLeadingSlot = 1, kTrailingSlot = 0;

// Plan entry flags.
constexpr uint8_t kPlanBreakBefore = 0x01, kPlanBreakEvery = 0x02,
                  kPlanRestartNumbers = 0x04, kPlanNoBreak = 0x08, kPlanSliding = 0x10,
                  kPlanDiscardRemainder = 0x20;

// The least space between header and footer a page must leave.
constexpr int16_t kMinimumBodyArea = 18;

struct PartPlanEntry {
  int16_t partIndex;  // in the layout's part list; -1 = none
  int16_t top;
  int16_t bottom;  // bottom - top: the height (0 for an empty slot)
  uint8_t flags;
  int16_t breakEvery;  // n of "page break after every n occurrences"
  int16_t counter;     // occurrences counted for that option: 1 when it is on, else 0
};

struct PartPlan {
  PartPlanEntry entries[kPlanLevelCount][2];
};

// The entry of a level (-3 .. 50) and slot; nil outside the plan.
PartPlanEntry* PlanEntry(PartPlan* plan, int16_t level, uint8_t slot);
inline int16_t EntryHeight(const PartPlanEntry* e) { return int16_t(e->bottom - e->top); }

// Record ids of a found set: a length byte and up to 7 characters.
constexpr int kJobRecordIdMax = 7;

struct PageState {
  Boolean done;
  Boolean noNextRecord;
  int16_t level;
  Boolean split;
  int16_t height;
  int16_t heightPrinted;
  uint8_t slot;
  int16_t breakLevel;
  unsigned char nextRecordId[16];  // Str15
};

// Job modes.
constexpr uint8_t kPrintMode = 1, kCountPagesMode = 2;
// The job's error when the user stopped it.
constexpr int16_t kPrintCancelled = 128;


// The Layout Setup values the composition reads (the layout's header).
struct JobLayoutSetup {
  Boolean fixedMargins;
  Rect margins;  // fixed left, top, right, bottom
  Boolean facingPages;
  Boolean columns;
  Boolean downFirst;
  int16_t columnCount;
  int16_t columnWidth;
  Boolean bodyToRenderer;
};

struct PrintJobState {
  FileRecord* file;
  uint8_t mode;
  Boolean countOnly;
  int16_t error;
  int16_t savedZoom;
  uint32_t jobTime;
  uint8_t printChoice;
  uint8_t blankStyle;
  Rect pageRect;
  int16_t pageWidth;  // printable width of the page setup
  int16_t bodyTop, footerTop;
  int16_t currentY;
  // Page counters are 32-bit: Preview counts up to 99,999,999 pages.
  int32_t firstPage, lastPage;
  int16_t copies, currentCopy;
  int32_t pageCounter;
  int32_t sheetCounter;
  int32_t pageNumber;  // shown by the page-number symbol
  int32_t pageNumberOffset;  // the first page's number minus 1
  int32_t recordCounter;  // shown by the record-number symbol
  Boolean documentOpen, pageOpen;
  Boolean fileLockHeld;
  Boolean restartNumbering;
  Boolean breakPending;
  Boolean pageFull;
  unsigned char currentRecordId[kJobRecordIdMax + 1];
  unsigned char footerRecordId[kJobRecordIdMax + 1];
  unsigned char groupRecordId[kJobRecordIdMax + 1];
  Boolean reorderOn;
  Boolean hasBody;
  Boolean sorted;
  int16_t deepestLevel;
  PartPlan plan;
  JobLayoutSetup setup;
  // Extra offsets of fixed margins against the printer's border, normal and even pages.
  int16_t leftOffset, rightOffset, evenLeftOffset, evenRightOffset;
  // Across first columns: the lowest y of the current row and the column in use.
  int16_t rowLowestY;
  int16_t column;
  // Count-only mode: the sequence number of the last occurrence stored on the page.
  int16_t occurrenceSequence;
  // The script report: every script (kept for every copy), another script follows in this
  // pass, and the key of the script being printed.
  Boolean allScripts;
  Boolean moreScripts;
  unsigned char scriptKey[kSetupScriptKeySize];
  // Layout pages print in the eight colours (the print settings' colour reduction).
  Boolean colourReduction;
};

extern PrintJobState PrintState;

// Raised while a print job or a Preview replay runs, so that idle work and redraws can tell;
// nested jobs raise it further.
extern int16_t BusyNestingCount;

// Start-up: no job, nothing busy.
void ResetPrintEngine();

// Copies a record id of up to 7 characters into a Str7 field; a longer or damaged id gives
// false and leaves an empty id.
Boolean CopyJobRecordId(unsigned char* destination, const unsigned char* source);
