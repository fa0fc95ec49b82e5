// Writing the storage engine's changed buffers. (Only what is used so far is declared.)
#pragma once

// Writes the changed buffers to disk under the busy cursor.
void DbFlushBuffers();
