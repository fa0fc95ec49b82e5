// Reading DIF ('DIF ') files: the header, the start of the data, the values of each tuple
// (repetitions after GS), and the names of the LABEL items.
#pragma once

#include <string>
#include <vector>

#include "import_state.h"
#include "tb_types.h"

// TABLE version 1, the title (an "EXCEL" title's VECTORS and TUPLES set right when the BOT
// count says they were exchanged), VECTORS and TUPLES. False (refused) for anything else.
Boolean DescribeDif(ImportState& info);
// Behind the DATA item, at the first tuple: its values are record 1.
void StartDif(void);
Boolean ReadDifValue(void);
// The LABEL names of the header, in file order (from the start of the file; the reader is
// left where the names end). False when there are none.
Boolean ReadDifLabels(std::vector<std::string>* names);
