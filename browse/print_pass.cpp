/*
 * Runs one copy of a report, with the job's state shared through J. RunPrintPass opens the printer
 * document on the first copy, sends each report through RunPages and closes the document after the
 * last copy; in between it stays open for the next pass. CheckPrintError turns a driver error or
 * the user's stop into J.error, and the page and script loops end once that is set.
 */
#include "print_pass.h"

#include <cstdio>
#include <cstring>

#include "page_composition.h"
#include "print_job_services.h"
#include "print_options.h"
#include "report_services.h"
#include "report_text.h"

namespace {
PrintJobState& J = PrintState;

// Messages of the program the driver's and system's codes are reported as.
constexpr int16_t kDiskFullMessage = 809, kFileLockedMessage = 810, kNoMemoryMessage = 2,
                  kTooManyFilesMessage = 814, kPrintFailedMessage = 600;
}  // namespace

int16_t PrintDocumentAction(const PageState& state) {
  // Only the first copy starts a document; RunPrintPass sets the page counter to 0 beforehand so
  // that this test can hold. It comes before the abort test, so a stop requested this early still
  // yields a start.
  if (!J.documentOpen && J.currentCopy == 1 &&
      (J.pageCounter == 0 || J.pageCounter == J.firstPage))
    return kStartDocument;
  if (JobAbortRequested()) return kEndDocument;
  // The counter has already moved on after a page, so a range ending at 4 leaves it at 5 here.
  if (J.currentCopy >= J.copies && (state.done || J.pageCounter >= J.lastPage))
    return kEndDocument;
  // A script report with no script left to print.
  if (J.printChoice == kPrintScript && !J.moreScripts && J.pageCounter == 0) return kEndDocument;
  return kKeepDocument;
}

Boolean PrintUserAborted() { return J.countOnly ? JobProgressCancelled() : JobAbortRequested(); }

void ShowPrintingPage(FileRecord*) { ShowJobPage(J.pageCounter); }

int16_t MapPrintError(int16_t code, Boolean* withTitle, Boolean* withCode) {
  *withTitle = *withCode = false;
  switch (code) {
    case -34:
    case -33:
      return kDiskFullMessage;
    case -46:
    case -45:
    case -44:
    case -61:
      return kFileLockedMessage;
    case -108:
      return kNoMemoryMessage;
    case -42:
      *withTitle = true;
      return kTooManyFilesMessage;
    case kPrintCancelled:
    case -27:
      return 0;
    default:
      *withCode = true;
      return kPrintFailedMessage;
  }
}

void CheckPrintError(FileRecord*) {
  // The code is kept in a local before anything is closed, so the message names the first error
  // even if closing causes another. A driver error takes precedence over the user's stop.
  int16_t e = JobDriverError();
  if (e == 0 && PrintUserAborted()) {
    SetJobDriverError(kPrintCancelled);
    e = kPrintCancelled;
  }
  if (e == 0) return;
  // The page is closed before its document, and each flag is cleared so that a later call does not
  // close or release the same thing twice.
  if (J.pageOpen) {
    CloseJobPage();
    J.pageOpen = false;
  }
  if (J.documentOpen) {
    CloseJobDocument();
    J.documentOpen = false;
  }
  if (J.fileLockHeld) {
    LeaveJobPageLock();
    J.fileLockHeld = false;
  }
  Boolean withTitle = false, withCode = false;
  int16_t message = MapPrintError(e, &withTitle, &withCode);
  char code[16];
  std::snprintf(code, sizeof code, "%d", int(e));
  // A user's stop maps to message 0: nothing is shown, but the code still goes into J.error.
  if (message != 0) ReportJobError(message, withCode ? code : nullptr);
  J.error = e;
}

namespace {

bool TextReport() {
  return J.printChoice == kPrintScript || J.printChoice == kPrintFieldDefinitions;
}

// One report's pages from page 1: until done, past the range or the job's error.
void RunPages(PageState& state) {
  state = PageState{};
  J.pageCounter = 1;
  J.restartNumbering = false;
  J.breakPending = false;
  // An offset of 4 makes 5 the first printed number.
  const int32_t firstNumber = J.pageNumberOffset + 1;
  J.pageNumber = firstNumber;
  do {
    ShowPrintingPage(J.file);
    if (TextReport()) {
      PrintReportPage(J.file, state);
    } else if (BeginJobDrawing()) {
      PrintPage(state);
      EndJobDrawing();
    } else {
      // Without a drawing surface the report counts as done, which ends the loop.
      state.done = true;
    }
    // Three counts advance here: the page within this report, the sheet within the copy, and the
    // printed number, which alone can restart.
    ++J.pageCounter;
    ++J.sheetCounter;
    if (J.restartNumbering) {
      J.pageNumber = firstNumber;
      J.restartNumbering = false;
    } else {
      ++J.pageNumber;
    }
  } while (!J.error && J.pageCounter <= J.lastPage && !state.done);
}

}  // namespace

void RunPrintPass(PageState& state) {
  J.sheetCounter = 1;
  J.pageCounter = 0;
  state = PageState{};
  const bool scripts = J.printChoice == kPrintScript;
  J.moreScripts = scripts && J.allScripts;
  if (PrintDocumentAction(state) == kStartDocument) {
    J.documentOpen = OpenJobDocument();
    CheckPrintError(J.file);
    // An open that failed without a driver error still has to stop the pass.
    if (!J.documentOpen && !J.error) J.error = kPrintCancelled;
  }
  if (J.error) return;
  if (scripts && J.allScripts) {
    J.moreScripts = BeginScriptReports(J.file, J.scriptKey);
  } else if (scripts) {
    std::memcpy(J.scriptKey, PrintOptionsRecord.scriptKey, sizeof J.scriptKey);
  }
  if (!scripts || !J.allScripts || J.moreScripts) {
    // Each script of an all-scripts report starts on a page of its own, numbered from the
    // first page number again; the range limits the sheets of the whole copy.
    do {
      // Report text keeps its colours: colour reduction is for layout pages.
      if (TextReport()) BeginReportText(&J.pageRect, ReportDefaultFont(), false);
      RunPages(state);
      if (TextReport()) EndReportText();
      if (!J.moreScripts) break;
      // The sheet counter already names the next sheet: with a last page of 10, ten sheets used
      // leave it at 11 and no further script starts.
      J.moreScripts = NextScriptReport(J.scriptKey) && J.sheetCounter <= J.lastPage;
    } while (J.moreScripts && !J.error);
  }
  // An all-scripts report that found no script still has page counter 0 and ends its document
  // here, whatever the copy. The flag is cleared before the check so that an error from closing
  // does not close it again.
  if (J.documentOpen && !J.error && PrintDocumentAction(state) == kEndDocument) {
    CloseJobDocument();
    J.documentOpen = false;
    CheckPrintError(J.file);
  }
}
