/*
 * Translates an end-page result into a print error: general errors and aborts give 0, unlisted
 * codes pass unchanged.
 */
#include "print_job.h"

int32_t MapSpoolerError(int32_t endPageResult) {
  switch (endPageResult) {
    case -1:  // SP_ERROR
    case -2:  // SP_APPABORT
    case -3:  // SP_USERABORT
      return 0;
    case -4:  // SP_OUTOFDISK
      return kPrintDiskFull;
    case -5:  // SP_OUTOFMEMORY
      return kPrintOutOfMemory;
    default:
      return endPageResult;
  }
}
