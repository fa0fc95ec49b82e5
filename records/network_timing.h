// The host/guest protocol's timing ("NETC" 128 of the resource library), kept apart so that
// the poll, the notices and the start share it without pulling each other in.
#pragma once

#include <cstdint>

// Ticks a guest may take to accept a notice before the host's user may disconnect it (900
// in the shipped resource), and the time budget of one network poll (60). Both 0 until the
// resource has been read, and 0 when it is missing.
extern uint16_t NoticeWaitTicks;
extern uint16_t PollBudgetTicks;

// Reads both values (low byte first) from the resource library; leaves them when it is
// missing or short.
void ReadNetworkTiming();
