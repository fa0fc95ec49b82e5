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
// Puts pairs of keys: for each, the first key into the level `id` walks with a level below it
// (the one it has, else a new one in its place) and the second key with no data into that
// level, as LocalGetPtr, LocalPutPtr when it found none, and LocalPut with nil data would one
// by one: `length` bytes of pairs of length-prefixed keys, a zero length byte ending it
// early. One call: a failure leaves the store as it was. 0 or an error.
OSErr LocalPutKeysBelow(int16_t id, const uint8_t* pairs, int32_t length);
// Reads the keys after the position of `id` (from the first when it is before it) into
// `buffer` as length-prefixed keys, as many whole keys as fit in `capacity` bytes (at least
// 256), *used the bytes filled; the id is left at the last key read, as LocalNext would one
// by one. False when no key followed.
Boolean LocalNextKeys(int16_t id, uint8_t* buffer, int32_t capacity, int32_t* used);

#ifdef __cplusplus
}
#endif
