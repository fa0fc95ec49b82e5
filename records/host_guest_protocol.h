// The host/guest record protocol. (Only what is used so far is declared here.)
#pragma once

#include <cstdint>

#include "file_numbers.h"

// Guest session being served; 0 for the local user.
extern int16_t CurrentGuestId;

// Sends a notice of type about the file to every other user of it (guests through the
// transport, the local user directly). text is a Str255.
void NotifyOtherUsers(FileNumber fileNumber, uint8_t type, const unsigned char* text);

// One pass of network work.
void NetworkPoll(int16_t flags);
