// Helpers shared by the files of the engine record layer.
#pragma once

#include <cstdint>

#include "file_commands.h"
#include "file_numbers.h"
#include "request_fields.h"
#include "tb_types.h"

namespace records {

// The entry's kind; kFileNumberFree for kNoFileNumber.
uint8_t KindOf(FileNumber fileNumber);
inline bool IsLocalKind(uint8_t kind) {
  return kind == kFileNumberLocalCursor || kind == kFileNumberLocalStore;
}
bool IsLocal(FileNumber fileNumber);
bool IsOnHost(FileNumber fileNumber);
// The engine id of a local number.
int16_t EngineId(FileNumber fileNumber);

void SetLastEngineError(int16_t code);

// Request buffer 1 with its header filled for the number: file reference, command, flags.
unsigned char* BeginRequest(FileNumber fileNumber, uint8_t command, uint8_t flags = 0);
// Sends request buffer 1; the reply's length (0 = empty reply).
int16_t SendRequest(FileNumber fileNumber, uint8_t command, int16_t length);
// Copies a key to the buffer at offset; the bytes written.
int16_t PutKeyAt(unsigned char* buffer, int16_t offset, const unsigned char* key);

// Frees the number the host handed out for a number on a host (command 21).
void FreeHostNumber(FileNumber fileNumber);

// Raises EngineBusyCount for the life of a local write.
struct BusyWrite {
  BusyWrite();
  ~BusyWrite();
  BusyWrite(const BusyWrite&) = delete;
  BusyWrite& operator=(const BusyWrite&) = delete;
};

}  // namespace records
