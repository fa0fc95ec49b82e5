// The triage of the last step's error before the next one is fetched. (Declared here for
// the engine; the error steps and alerts are not built yet.)
#pragma once

#include "tb_types.h"

// False when the script no longer runs: none runs, it is paused, or the user cancelled.
Boolean TriageStepError();
