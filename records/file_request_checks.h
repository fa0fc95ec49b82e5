// Shape checks of a FileRequest before anything acts on it: the request length, and every
// key, name and text inside lying within it. A host serves guests it does not control, so
// each request is checked in full before a handler reads it.
#pragma once

#include <cstdint>

#include "tb_types.h"

// True when a request of command with length bytes (the buffer holds at least that many)
// is well formed: 4 .. 4624 bytes, every length-prefixed part within length, the exact
// lengths the command states, data lengths within the engine's record limit, lock names and
// modes an entry can hold. Reads no byte at or past length.
Boolean CheckFileRequest(const unsigned char* request, int32_t length, uint8_t command);
