// File-system errors met during an import or export, reported as the program's errors.
#pragma once

#include "file_paths.h"
#include "tb_types.h"

// The file being imported or exported: its title is ^0 of the alerts that name it.
extern FileSpec ExchangeFileSpec;
// Set by the first disk-full report; a second one shows nothing until the next import or
// export starts (ClearFileErrorReports).
extern Boolean ExchangeDiskFull;

// Maps a storage-engine error (Macintosh numbering) and shows it: -39 nothing; -34 809
// once; -44, -46 810; -42 814 with the title; 10 700; -108 2; -35, -37, -43, -120 100
// with the title; any other 300.
void ReportFileError(OSErr error);
// Called when an import or export starts.
void ClearFileErrorReports(void);
