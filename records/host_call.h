// The guest's side of a file command sent to a host.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "network_entries.h"

// Sends the request to the host session of entry and takes the reply (header bytes 0 .. 1
// := the host's number, byte 2 := command; number fields converted to and from big-endian).
// A transport failure: command 32 gets length 1 (identification refused), command 0 length
// 6 with result -1069 at offset 4, commands 47 .. 51 length 1 with byte 0x80; any other
// command ends the program through FatalFileError with the transport's result.
void CallHost(unsigned char* request, const FileNumberEntry& entry, uint8_t command,
              int16_t* length);

// Idle procedure of ordinary calls, run by the transport while a call waits.
void NS_CALL HostCallIdle(uint32_t context);
