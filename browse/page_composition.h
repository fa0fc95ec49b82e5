// One page of a layout report: the parts of the plan placed in order for the records of the
// job, each drawn (or, counting pages, recorded for Preview) where it lands on the page,
// with the page-break options, split parts and columns obeyed.
#pragma once

#include "print_engine_state.h"

// Lays out the next page of the pass into PrintState; sets state.done at the end of the
// report. The page counter is the caller's; page 1 starts the pass on the first record.
void PrintPage(PageState& state);
