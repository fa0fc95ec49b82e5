// The program's one PRINTDLG (the print dialog record): its start-up state and the Print
// Setup dialog over a file's page setup. Windows build only.
#pragma once

#include <cstdint>

#include "page_metrics.h"
#include "page_setup.h"
#include "printer_settings.h"
#include "tb_types.h"

// Start-up: lStructSize 66, Flags PD_NOSELECTION | PD_RETURNDC | PD_ENABLEPRINTHOOK |
// PD_ENABLEPRINTTEMPLATE, the resource library, nMaxPage 9999, no device blocks.
void InitPrintGlobals();
// The record's hDevMode and hDevNames: global copies of blocks (the old ones freed).
void SetPrintDlgBlocks(const PrinterBlocks* blocks);
void FreePrintDlgBlocks();
// The record's returned DEVMODE (its real size) into *devMode, when it is what it claims.
Boolean TakePrintDlgDevMode(Handle* devMode);
// The record's Flags (for the Print dialog and its tests).
uint32_t PrintDlgFlags();
// Print Setup over the page setup under prefix: OK stores the chosen printer as the
// program printer and the settings and metrics in the file (true); Cancel, or no default
// printer, is silent (false); another failure shows error 2009 (false). A script step
// performed without its dialog changes nothing (true).
Boolean PageSetupDialog(FileNumber readStore, FileNumber writeStore, ConstStr255Param prefix,
                        PageGeometry* geometry);
