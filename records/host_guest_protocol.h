// The host/guest record protocol. (Only what is used so far is declared here.)
#pragma once

#include <cstdint>

// Guest session being served; 0 for the local user.
extern int16_t CurrentGuestId;

// One pass of network work.
void NetworkPoll(int16_t flags);
