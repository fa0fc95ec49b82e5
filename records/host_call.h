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

// Context of an ordinary call (and of the network poll's transport calls), handed to the
// transport and back to HostCallIdle while it waits.
struct CallContext {
  uint8_t state;       // kOrdinaryCall
  uint8_t busyCursor;  // set once the idle procedure pushed the busy cursor
  uint32_t startTime;
};
constexpr uint8_t kOrdinaryCall = 2;

// Idle procedure of ordinary calls, run by the transport while a call waits: gives the
// transport its time, and after a second shows the busy cursor of a host call, animated on
// every later call.
void NS_CALL HostCallIdle(uint32_t context);
// Pops the busy cursor when the idle procedure pushed one.
void EndCallContext(CallContext* context);

// The password the next open on a host sends with the file's name (at most 31 characters);
// the host checks it against its own records. Wiped once sent; nil wipes one not sent.
void SetHostOpenPassword(ConstStr255Param password);
// Asked when the host refuses the password an open sent: afterTyped tells that the text was
// the user's own (not the one the open handed in). True with a new text to send in password.
typedef Boolean (*HostPasswordPrompt)(ConstStr255Param fileName, Boolean afterTyped,
                                      Str255 password);
// Without a prompt (nil) a refused password ends the open.
void SetHostPasswordPrompt(HostPasswordPrompt prompt);
