// Go to Field comes with the field and record steps; until then a step that names a target
// field has no implementation.
#include "step_dispatch.h"

ErrorNumber GoToStepField(FileRecord*) { return kStepNotBuilt; }
