// ZTENGINE: calls that take a list of keys at once, so that work done per call (the undo
// copy of each page changed, the checks at the interface) is done once for the list.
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
// Puts each key of the list, with no data, into the level `id` walks, as LocalPut with nil
// data would one by one (a level below a key is deleted): `length` bytes of length-prefixed
// keys, a zero length byte ending it early. One call: a failure leaves the store as it was.
OSErr LocalPutKeys(int16_t id, const uint8_t* keys, int32_t length);

#ifdef __cplusplus
}
#endif
