#include "print_pass.h"

#include <cstdio>

#include "page_composition.h"
#include "print_job_services.h"

namespace {
PrintJobState& J = PrintState;

// Messages of the program the driver's and system's codes are reported as.
constexpr int16_t kDiskFullMessage = 809, kFileLockedMessage = 810, kNoMemoryMessage = 2,
                  kTooManyFilesMessage = 814, kPrintFailedMessage = 600;
}  // namespace

int16_t PrintDocumentAction(const PageState& state) {
  if (!J.documentOpen && J.currentCopy == 1 &&
      (J.pageCounter == 0 || J.pageCounter == J.firstPage))
    return kStartDocument;
  if (JobAbortRequested()) return kEndDocument;
  if (J.currentCopy >= J.copies && (state.done || J.pageCounter >= J.lastPage))
    return kEndDocument;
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
  int16_t e = JobDriverError();
  if (e == 0 && PrintUserAborted()) {
    SetJobDriverError(kPrintCancelled);
    e = kPrintCancelled;
  }
  if (e == 0) return;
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
  if (message != 0) ReportJobError(message, withCode ? code : nullptr);
  J.error = e;
}

void RunPrintPass(PageState& state) {
  J.sheetCounter = 1;
  J.pageCounter = 0;
  state = PageState{};
  if (PrintDocumentAction(state) == kStartDocument) {
    J.documentOpen = OpenJobDocument();
    CheckPrintError(J.file);
    if (!J.documentOpen && !J.error) J.error = kPrintCancelled;
  }
  if (J.error) return;
  J.pageCounter = 1;
  J.restartNumbering = false;
  J.breakPending = false;
  const int32_t firstNumber = J.pageNumberOffset + 1;
  J.pageNumber = firstNumber;
  do {
    ShowPrintingPage(J.file);
    if (BeginJobDrawing()) {
      PrintPage(state);
      EndJobDrawing();
    } else {
      state.done = true;
    }
    ++J.pageCounter;
    ++J.sheetCounter;
    if (J.restartNumbering) {
      J.pageNumber = firstNumber;
      J.restartNumbering = false;
    } else {
      ++J.pageNumber;
    }
  } while (!J.error && J.pageCounter <= J.lastPage && !state.done);
  if (J.documentOpen && !J.error && PrintDocumentAction(state) == kEndDocument) {
    CloseJobDocument();
    J.documentOpen = false;
    CheckPrintError(J.file);
  }
}
