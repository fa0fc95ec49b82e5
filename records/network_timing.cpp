/*
 * Decodes two adjacent little-endian words into the shared tick limits.
 */
#include "network_timing.h"

#include "tb_resources.h"

uint16_t NoticeWaitTicks = 0;
uint16_t PollBudgetTicks = 0;

void ReadNetworkTiming() {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (!ML_FindResourceBytes(nullptr, "NETC", 0, 128, &data, &size) || size < 4) return;
  // Bytes 0x84 0x03 give 0x0384, which is 900.
  NoticeWaitTicks = uint16_t(data[0] | data[1] << 8);
  PollBudgetTicks = uint16_t(data[2] | data[3] << 8);
}
