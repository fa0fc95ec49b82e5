// The file command dispatcher: numbered commands carried in a FileRequest buffer.
// (Only the routines used so far are declared here.)
#pragma once

#include <cstdint>

#include "file_number.h"
#include "tb_types.h"

constexpr int32_t kFileRequestSize = 4624;
constexpr uint8_t kFreeNumberCommand = 21;

// buffer: header (file reference 16-bit, command byte, flags byte), then the arguments,
// in memory order; length in: request bytes, out: reply bytes.
void SendFileCommand(void* buffer, FileNumber fileNumber, uint8_t command, int16_t* length);
void FatalFileError(int32_t code);
