// One Windows print job for the print engine: opened on the Print dialog's device context
// with the modeless Print Status dialog, kept responsive by the abort procedure, pages
// started and ended with the mapping the drawing code expects, spooler errors turned into
// the program's status codes, and closed. One job at a time.
#pragma once

#include <cstdint>

#include "tb_ports.h"
#include "tb_types.h"

// Status codes a failed page leaves (the print engine turns them into messages).
constexpr int32_t kPrintDiskFull = -34;
constexpr int32_t kPrintOutOfMemory = -108;

// A negative EndPage result as a status: a cancelled job (-1 to -3) is 0 (no message), a
// full disk -34, no memory -108; other values stay.
int32_t MapSpoolerError(int32_t endPageResult);

// The job's port (kind kPrintingPortKind) over dc, the current port from now on. When the
// job cannot be started the job is marked aborted and the status dialog removed; the port
// is returned in every case (nil only without memory) and is closed with ClosePrintJob.
GrafPtr OpenPrintJob(void* dc, Handle jobRecord);
// Ends a job that printed a page (EndDoc), abandons one that printed none or was
// cancelled or failed (AbortDoc, once, when it had started); deletes dc and frees port.
void ClosePrintJob(GrafPtr port);
void OpenPrintPage(GrafPtr port);
void ClosePrintPage(GrafPtr port);
void SkipPrintPage(GrafPtr port);
void ShowPrintPage(uint16_t page);
Boolean IsPrintAborted();
int32_t PrintErrorCode();
void SetPrintError(int32_t code);
// The job's abort procedure (the spooler calls it): with code 0 it hands pending messages
// on, the Print Status dialog's through IsDialogMessage, until the job is aborted; TRUE
// (1) while not aborted. Any other code: TRUE only for SP_OUTOFDISK, so the spooler waits.
int PrintAbortProc(void* dc, int code);
// Enables the frame again, removes the Print Status dialog.
void ClosePrintStatus();
