// Before a job: 300 dpi or the point mapping when the page would not fit 16-bit
// coordinates at the printer's resolution (ChooseResolutionAdjustment).
#pragma once

#include "tb_types.h"

struct FileRecord;

// Nothing without a file. 300 dpi: dmPrintQuality 300 and the context reset with it; the
// point mapping: set on dc and PointMappingForced.
void AdjustPrinterResolution(Handle devMode, void* dc, FileRecord* file);
