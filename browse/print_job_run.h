// The print engine's entry: PrintJob and the check and preparation of a job before its pages.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Checks and prepares PrintState for file: the part plan, the page rectangle with the fixed
// margins' offsets, the range and copies, PostScript, the renderer's options. False refuses
// the job after its message was shown.
Boolean PreparePrintJob(FileRecord* file);
// Mode 1 prints the window's current layout, found set and print settings to the printer of
// the Print dialog; mode 2 counts pages for Preview. Failures are reported by alerts.
void PrintJob(FileRecord* file, uint8_t mode);
