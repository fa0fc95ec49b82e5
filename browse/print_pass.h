// The print job: PrintJob turns a document window into pages, printed (mode 1) or counted for
// Preview (mode 2), with the page loop's small routines every report shares: whether the
// printer document opens or ends now, whether the user stopped, the page shown in the status
// dialog and the check of the driver's errors.
#pragma once

#include <cstdint>

#include "print_engine_state.h"

struct FileRecord;

// What the page loop must do with the printer document: start it now, end it now, keep it.
constexpr int16_t kStartDocument = 0, kEndDocument = 1, kKeepDocument = 2;
int16_t PrintDocumentAction(const PageState& state);
// Count-only: the pagination's progress was cancelled; printing: the user stopped the job.
Boolean PrintUserAborted();
// The page counter in the status dialog.
void ShowPrintingPage(FileRecord* file);
// The message a driver or system code is reported as (0: none, the user stopped); parameter
// gets the text of ^0 when the message has one.
int16_t MapPrintError(int16_t code, Boolean* withTitle, Boolean* withCode);
// A driver error or the user's stop becomes the job's error: the page and the document are
// closed, the page lock released, the error reported once. Nothing when neither happened.
void CheckPrintError(FileRecord* file);

// One pass of the layout report (one copy): pages from 1 until done or past the range.
void RunPrintPass(PageState& state);
