/*
 * Composes one printed page for each call of PrintPage, with PageState carried from page to page
 * so that the parts, or a part cut in two, go on where the last page ended. PlacePart decides
 * whether the next part fits, splits, changes column or fills the page. CheckPartBreaks applies
 * the breaks set in the plan, the drawing functions move J.currentY down, and AdvancePart picks
 * the following part. They work together through J, the shared print state, above all currentY,
 * column, pageFull and breakPending. The first call needs pageCounter 1, because the state is set
 * up there.
 */
#include "page_composition.h"

#include <algorithm>
#include <cstring>

#include "file_record.h"
#include "part_plan.h"
#include "print_job_services.h"
#include "print_pass.h"

namespace {

PrintJobState& J = PrintState;

// The page band handed to the renderer with the body-area option.
int16_t bandTop, bandHeight;

PartPlanEntry* Entry(int16_t level, uint8_t slot) { return PlanEntry(&J.plan, level, slot); }

bool SortedBrowse() { return J.sorted && J.printChoice == kPrintBrowsedRecords; }
bool AcrossColumns() { return J.setup.columns && !J.setup.downFirst; }
bool DownColumns() { return J.setup.columns && J.setup.downFirst; }
// Pages before the wanted range are composed but neither opened nor drawn. A counting run has no
// such pages.
bool BeforeRange() { return !J.countOnly && J.pageCounter < J.firstPage; }
// Page 1 takes its header and footer from the leading slot, later pages from the trailing one.
uint8_t PageSlot() { return J.pageCounter == 1 ? kLeadingSlot : kTrailingSlot; }

Rect BodyArea() {
  Rect r = J.pageRect;
  r.top = J.bodyTop;
  r.bottom = J.footerTop;
  return r;
}

// The lookahead: the record after the current one and the level its group changes at.
void FetchNextRecord(PageState& s) {
  // The search runs on a copy, so the current record stays put while the next one is looked up.
  unsigned char id[16];
  CopyJobRecordId(id, J.currentRecordId);
  int16_t level = 0;
  if (NextJobRecord(id, &level) && CopyJobRecordId(s.nextRecordId, id)) {
    s.noNextRecord = false;
    // Unsorted jobs get a level one deeper than the deepest, so no group ever counts as ended.
    s.breakLevel = SortedBrowse() ? level : int16_t(J.deepestLevel + 1);
  } else {
    s.noNextRecord = true;
    s.nextRecordId[0] = 0;
  }
}

// Needs a fetched next record. It becomes the current one first, since the new lookahead starts
// from the current record.
void MoveToNextRecord(PageState& s) {
  CopyJobRecordId(J.currentRecordId, s.nextRecordId);
  ++J.recordCounter;
  FetchNextRecord(s);
}

// Draws (or measures, draw false) the part of level and slot; outHeight its height on this
// page. Returns nothing; the footer record follows every drawn part.
void DrawPart(int16_t level, uint8_t slot, int16_t heightPrinted, int16_t column, Rect area,
              bool draw, int16_t* outHeight, int16_t extraClip) {
  PartPlanEntry* e = Entry(level, slot);
  *outHeight = int16_t(EntryHeight(e) - heightPrinted);
  bool empty = e->partIndex < 0 || EntryHeight(e) <= 0;
  // In pages before the range the drawing is skipped, but the height is still returned so that the
  // parts advance.
  if (!empty && !(draw && BeforeRange())) {
    PartDrawing d{};
    d.partIndex = e->partIndex;
    // The footer shows the record of the last part drawn, as the current record may already have
    // moved on.
    CopyJobRecordId(d.recordId, level == kPlanFooterRow ? J.footerRecordId : J.currentRecordId);
    if (column > 0) {
      // Columns count from 1: with a width of 200, column 2 starts 200 further right, and the
      // right edge is held to the page.
      area.left = int16_t(area.left + (column - 1) * J.setup.columnWidth);
      area.right = int16_t(std::min<int32_t>(J.pageRect.right, area.left + J.setup.columnWidth));
    }
    d.area = area;
    // A continued part is shifted up by what is already printed: with 300 printed and currentY at
    // 100 it starts at -200, which puts its remainder at 100.
    d.pageY = int16_t(J.currentY - (heightPrinted > 0 ? heightPrinted : 0));
    d.heightPrinted = heightPrinted;
    d.extraClip = extraClip;
    d.sliding = (e->flags & kPlanSliding) != 0;
    d.bodyTop = bandTop;
    d.bodyHeight = bandHeight;
    if (J.countOnly && draw) {
      RecordJobPart(&d);
    } else if (ShowJobRecord(d.recordId)) {
      int16_t shrink = 0;
      // A sliding part is measured before it is drawn, and the shrinkage is taken off its height.
      // Header and footer keep their planned height, on which bodyTop and footerTop rest.
      if (d.sliding && J.printChoice != kPrintBlankRecord) shrink = RenderJobPart(&d, true);
      if (draw) RenderJobPart(&d, false);
      if (d.sliding && level != kPlanHeaderRow && level != kPlanFooterRow)
        *outHeight = int16_t(EntryHeight(e) - shrink);
    }
  }
  if (draw) CopyJobRecordId(J.footerRecordId, J.currentRecordId);
}

// Settles where the part of s goes, without drawing it. The result is left in s.height, s.split,
// J.pageFull and, for columns, J.column and J.currentY.
void PlacePart(PageState& s) {
  if (s.done || J.error) return;
  PartPlanEntry* e = Entry(s.level, s.slot);
  if ((e->flags & kPlanDiscardRemainder) && J.setup.columns && J.currentY > J.footerTop) {
    J.pageFull = true;
    return;
  }
  // A part other than the body ends an unfinished row of columns and starts below the tallest body
  // in it.
  if (AcrossColumns() && s.level != kPlanBodyRow) {
    J.currentY = std::max(J.currentY, J.rowLowestY);
    J.rowLowestY = 0;
    J.column = 0;
  }
  int16_t h = EntryHeight(e);
  if (e->flags & kPlanSliding) DrawPart(s.level, s.slot, 0, J.column, BodyArea(), false, &h, 0);
  s.height = h;
  bool atTop = J.currentY == J.bodyTop;
  bool fits = J.currentY + h <= J.footerTop;
  bool mayBreak = !(e->flags & kPlanNoBreak);
  bool discard = (e->flags & kPlanDiscardRemainder) != 0;
  // A part that may not be broken waits for the next page. In columns filled downwards a breakable
  // one waits too, unless its remainder is discarded.
  if (!atTop && !fits) {
    if (!mayBreak || (DownColumns() && !discard)) J.pageFull = true;
  }
  bool taller = h > J.footerTop - J.bodyTop;
  // Otherwise a part that does not fit is cut. With the footer at 700 and currentY at 650, a part
  // of 100 puts 50 on this page and 50 on the next.
  if (taller || (!fits && !J.pageFull && mayBreak)) {
    if (J.pageCounter == 1 && J.footerTop - J.bodyTop < kMinimumBodyArea) {
      J.pageFull = true;
    } else if (!(J.setup.columns && discard)) {
      s.split = true;
      s.heightPrinted = 0;
    }
  }
  // The innermost leading summary must not stand alone at the foot of a page, so the body after it
  // has to fit as well. At 600, a summary of 40 and a body of 80 reach 720, past a footer at 700,
  // and the page is full.
  if (!atTop && !J.pageFull && s.level >= 1 && s.level == J.deepestLevel &&
      s.slot == kLeadingSlot) {
    int16_t body = EntryHeight(Entry(kPlanBodyRow, kTrailingSlot));
    if (e->flags & kPlanSliding)
      DrawPart(kPlanBodyRow, kTrailingSlot, 0, J.column, BodyArea(), false, &body, 0);
    if (J.currentY + h + body > J.footerTop) J.pageFull = true;
  }
  // A full column leads to the next one at the top of the body area; in the last column the page
  // stays full.
  if (DownColumns() && J.pageFull && J.column < J.setup.columnCount) {
    ++J.column;
    J.currentY = J.bodyTop;
    J.pageFull = false;
    J.breakPending = false;
  }
}

// before: true when the part waits for the next page.
bool CheckPartBreaks(PageState& s, bool before) {
  // A part without height causes no break and restarts no numbering.
  if (s.height <= 0) return false;
  PartPlanEntry* e = Entry(s.level, s.slot);
  bool waits = false;
  if (!J.pageFull) {
    if (before) {
      // At the top of the body area the break has already happened; without that test the part
      // would go on waiting page after page.
      if (!J.breakPending && (e->flags & kPlanBreakBefore) && J.currentY != J.bodyTop) {
        J.pageFull = true;
        J.breakPending = true;
        waits = true;
      }
    } else if (e->flags & kPlanBreakEvery) {
      // A setting of 1 or less breaks after each such part; otherwise the part is counted until
      // the counter reaches the setting.
      if (e->breakEvery <= 1 || e->counter >= e->breakEvery) {
        J.pageFull = true;
        ResetPlanCounters(&J.plan);
      } else {
        ++e->counter;
      }
    }
    if ((e->flags & kPlanRestartNumbers) && J.pageFull) J.restartNumbering = true;
  }
  if (!before && (e->flags & kPlanRestartNumbers) && !s.split) J.restartNumbering = true;
  return waits;
}

// Bodies set across the page share one top. Starting at 200 with heights 50, 80 and 60 in three
// columns, each body goes back to 200 until the last is drawn, and the next row starts at 280,
// below the tallest.
void DrawCurrentPart(PageState& s) {
  bool rowOfBodies = AcrossColumns() && s.level == kPlanBodyRow;
  if (rowOfBodies) ++J.column;
  int16_t rowTop = J.currentY;
  int16_t h = 0;
  DrawPart(s.level, s.slot, 0, J.column, BodyArea(), true, &h, 0);
  J.currentY = int16_t(J.currentY + h);
  if (!rowOfBodies) return;
  if (J.column >= J.setup.columnCount) {
    J.currentY = std::max(J.currentY, J.rowLowestY);
    J.column = 0;
  } else {
    J.rowLowestY = std::max(J.rowLowestY, J.currentY);
    J.currentY = rowTop;
  }
}

// Draws the next piece of a cut part. If more is left than the page has room for, the piece is
// added to heightPrinted and the page is full; a part that discards its remainder ends there.
void ContinueSplitPart(PageState& s) {
  int16_t rest = 0;
  DrawPart(s.level, s.slot, s.heightPrinted, J.column, BodyArea(), true, &rest, 0);
  int16_t space = int16_t(J.footerTop - J.currentY);
  if (rest > space) {
    s.heightPrinted = int16_t(s.heightPrinted + space);
    J.currentY = J.footerTop;
    J.pageFull = true;
    if (Entry(s.level, s.slot)->flags & kPlanDiscardRemainder) s.split = false;
  } else {
    J.currentY = int16_t(J.currentY + rest);
    s.split = false;
  }
}

void GoTo(PageState& s, int16_t level, uint8_t slot) {
  s.level = level;
  s.slot = slot;
}

void GoToTrailingGrandSummary(PageState& s) {
  GoTo(s, kPlanGrandSummaryRow, kTrailingSlot);
  // Cleared so that PlacePart judges afresh whether the closing summary fits on this page.
  J.pageFull = false;
}

// Chooses the part that follows. With three sort levels and a break at level 2, a body is followed
// by trailing summaries 3 and 2 for the old record, then leading summaries 2 and 3 and the body
// for the new one.
void AdvancePart(PageState& s) {
  int16_t innermost = std::min<int16_t>(kPlanSubSummaryLevels, J.deepestLevel);
  if (s.level == kPlanGrandSummaryRow && s.slot == kLeadingSlot) {
    if (SortedBrowse())
      GoTo(s, 1, kLeadingSlot);
    else
      GoTo(s, kPlanBodyRow, kTrailingSlot);
  } else if (s.level >= 1 && s.slot == kLeadingSlot) {
    if (s.level < J.deepestLevel)
      GoTo(s, int16_t(s.level + 1), kLeadingSlot);
    else
      GoTo(s, kPlanBodyRow, kTrailingSlot);
  } else if (s.level == kPlanBodyRow) {
    if (!s.noNextRecord) {
      if (SortedBrowse() && s.breakLevel <= J.deepestLevel)
        GoTo(s, innermost, kTrailingSlot);
      else
        MoveToNextRecord(s);
    } else if (SortedBrowse() && J.deepestLevel > 0) {
      GoTo(s, innermost, kTrailingSlot);
      // After the last record, level 1 closes all open groups before the trailing grand summary.
      s.breakLevel = 1;
    } else {
      GoToTrailingGrandSummary(s);
    }
  } else if (s.level >= 1) {
    if (s.level > s.breakLevel) {
      GoTo(s, int16_t(s.level - 1), kTrailingSlot);
    } else if (s.noNextRecord) {
      GoToTrailingGrandSummary(s);
    } else {
      // The level is used before MoveToNextRecord, which replaces breakLevel with that of the
      // following record.
      GoTo(s, s.breakLevel, kLeadingSlot);
      MoveToNextRecord(s);
    }
  } else {
    s.done = true;
    J.pageFull = true;
  }
  s.split = false;
  s.heightPrinted = 0;
}

void EndPage() {
  uint8_t slot = PageSlot();
  int16_t extraClip = 0;
  if (EntryHeight(Entry(kPlanFooterRow, slot)) > 0) {
    // The gap between the last part and the footer is handed on with the footer's drawing, and
    // currentY drops to the footer's top.
    extraClip = int16_t(J.footerTop - J.currentY);
    J.currentY = J.footerTop;
  }
  int16_t h = 0;
  DrawPart(kPlanFooterRow, slot, 0, 0, J.pageRect, true, &h, extraClip);
  if (J.fileLockHeld) {
    // The lock is given up before the page is closed.
    LeaveJobPageLock();
    J.fileLockHeld = false;
  }
  if (J.pageOpen) {
    CloseJobPage();
    J.pageOpen = false;
    CheckPrintError(J.file);
  }
  if (Entry(kPlanFooterRow, slot)->flags & kPlanRestartNumbers) J.restartNumbering = true;
}

}  // namespace

void PrintPage(PageState& s) {
  uint8_t slot = PageSlot();
  J.bodyTop = int16_t(J.pageRect.top + EntryHeight(Entry(kPlanHeaderRow, slot)));
  J.footerTop = int16_t(J.pageRect.bottom - EntryHeight(Entry(kPlanFooterRow, slot)));
  EnterJobPageLock();
  J.fileLockHeld = true;
  J.pageFull = false;
  bool ended = false;
  // With no records, a real job shows a message and a counting run ends silently; neither opens a
  // page.
  if ((J.pageCounter == 1 || J.countOnly) && J.file && J.file->recordCount <= 0) {
    if (!J.countOnly) ShowPrintMessage(5);
    s.done = true;
    ended = true;
  } else if (J.pageCounter == 1) {
    if (!FirstJobRecord(J.currentRecordId)) {
      s.done = true;
      ended = true;
    } else {
      s.done = false;
      s.split = false;
      s.heightPrinted = 0;
      s.level = kPlanGrandSummaryRow;
      s.slot = kLeadingSlot;
      J.restartNumbering = false;
      J.breakPending = false;
      J.recordCounter = 1;
      FetchNextRecord(s);
    }
  }
  if (!ended) {
    J.rowLowestY = 0;
    J.column = 0;
    J.occurrenceSequence = 0;
    if (!J.countOnly && !BeforeRange()) {
      J.pageOpen = OpenJobPage();
      CheckPrintError(J.file);
    }
    J.currentY = J.pageRect.top;
    if (!J.error) {
      int16_t h = 0;
      DrawPart(kPlanHeaderRow, slot, 0, 0, J.pageRect, true, &h, 0);
      // currentY moves by the planned header height, the same one bodyTop was computed from.
      J.currentY = int16_t(J.currentY + EntryHeight(Entry(kPlanHeaderRow, slot)));
      if (DownColumns()) J.column = 1;
      if (Entry(kPlanHeaderRow, slot)->flags & kPlanRestartNumbers) J.restartNumbering = true;
      bandTop = bandHeight = 0;
      if (J.setup.bodyToRenderer) {
        bandTop = J.bodyTop;
        bandHeight = int16_t(J.footerTop - J.bodyTop);
      }
      // A part that waited for this page comes first on it.
      J.breakPending = false;
      // A part cut on the last page was placed there already and simply continues.
      if (!s.split) PlacePart(s);
      while (!J.error && !s.done && !J.pageFull && !J.breakPending) {
        if (s.split) {
          ContinueSplitPart(s);
          CheckPartBreaks(s, false);
        } else if (!CheckPartBreaks(s, true)) {
          DrawCurrentPart(s);
          CheckPartBreaks(s, false);
        }
        if (!s.split) {
          do {
            // A waiting part is not passed over but placed again. With columns filled downwards,
            // PlacePart can then move it to the next column and clear the wait, so the page goes
            // on.
            if (!J.breakPending) AdvancePart(s);
            PlacePart(s);
          } while (!J.error && !s.done && s.height <= 0);
        }
      }
      bandTop = bandHeight = 0;
      EndPage();
    }
    if (J.setup.facingPages && J.setup.fixedMargins && !J.countOnly) {
      // The margins are set for the page to come: after page 1 the next is even and takes the even
      // offsets.
      bool nextEven = J.pageCounter % 2 == 1;
      J.pageRect.left = nextEven ? J.evenLeftOffset : J.leftOffset;
      J.pageRect.right = int16_t(J.pageWidth - (nextEven ? J.evenRightOffset : J.rightOffset));
    }
  }
  // Reached with the lock still held when EndPage did not run, as with no records or after an
  // error.
  if (J.fileLockHeld) {
    LeaveJobPageLock();
    J.fileLockHeld = false;
  }
}
