/*
 * Defines one shared 16-bit id, which starts at 0.
 */
#include "host_guest_protocol.h"

int16_t CurrentGuestId = 0;
