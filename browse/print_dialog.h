// The Print dialog: what to print (the print choice and its second list), the page range,
// "Number pages from" and the links option, over the common Print dialog with the
// resource library's template and PrintDialogHook. Windows build only.
#pragma once

#include <cstdint>

#include "page_setup.h"
#include "tb_ports.h"
#include "tb_types.h"

struct FileRecord;

// Modes: 0 a document printed from the command line or a drop (the program printer's
// defaults, nothing stored), 1 File Print (the choices stored in the file), 3 without the
// dialog on the stored options.
constexpr int16_t kPrintFromCommandLine = 0;
constexpr int16_t kPrintWithDialog = 1;
constexpr int16_t kPrintStored = 3;

// True: a device context is ready, the options are set and the job record exists; false:
// nothing to print (error 203), cancelled or failed (2009, 2010), the job record freed.
// setup is the file's stored page setup, read and owned by the caller; in mode 1 it holds
// the choices afterwards, for the caller to store.
Boolean PrintDialogOnSetup(FileRecord* file, int16_t mode, PageSetup* setup);
// The device context of the dialog's result (nil when none).
void* PrintDialogDeviceContext();
// The print engine's job on the dialog's device context; *opened set.
void OpenDialogPrintJob(Boolean* opened);
extern GrafPtr PrintPort;
void DisposePrintJobRecord();
Boolean CanPrintScripts(FileRecord* file);
