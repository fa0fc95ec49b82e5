// ZTENGINE: a field's index entries for many records in one call (a build's batches).
#pragma once
#include <stdint.h>
#include "engine.h"

#ifdef __cplusplus
extern "C" {
#endif

// Adds the entries of one field (fieldKey) for each record of a list, as LocalInvert would
// one by one: `length` bytes of length-prefixed record keys, a zero length byte ending it
// early. The batch's entries go in in key order; one call, so a failure leaves the store as
// it was before the batch. 0 or an error.
OSErr LocalInvertKeys(int16_t id, const uint8_t* recordKeys, int32_t length, EngineKeyPtr fieldKey,
                      struct IndexContext* context);

#ifdef __cplusplus
}
#endif
