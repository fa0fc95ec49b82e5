// Kept apart from the engine's start and stop, so that what only reads or resets the count
// does not bring them in.
#include "engine_record_layer.h"

int16_t EngineBusyCount = 0;
