// Data exchange's import flag for tests without Import Records: no import runs.
#include "record_layer_services.h"

Boolean ImportRunning = 0;
