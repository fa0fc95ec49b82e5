// Whether Import Records is running: the record layer reads it while relationships open the
// files an import reaches. On its own so that a program or test without imports can define it.
#include "record_layer_services.h"

Boolean ImportRunning = false;
