// The layouts' answer to the summaries: which kind of part a part index names in the window's
// current layout, and a sub-summary's break field.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Only a part list already loaded is read: a summary is drawn in a part of a loaded layout,
// and loading one here would change the window's layout state in the middle of a drawing.
uint8_t SummaryPartOf(FileRecord* file, int16_t partIndex, unsigned char* breakField);
// At start-up, beside the Status function's answers.
void InstallSummaryPartAnswer();
