// A stand-in network transport for the binding tests: every entry by its ordinal, doing
// nothing. Its start reports the host block's first word in the name block; built with
// TEST_TRANSPORT_REFUSES it refuses to start.
#include <cstdio>
#include <cstring>

#include "network_entries.h"

namespace {
// Writes a counted string: the length goes in byte 0 and the characters follow with no terminating
// zero, so "refused" takes 8 bytes. The caller's block must have room for the length plus one.
void SetName(uint8_t* block, const char* text) {
  const size_t n = std::strlen(text);
  block[0] = uint8_t(n);
  std::memcpy(block + 1, text, n);
}
}  // namespace

extern "C" {
Boolean NS_CALL NS_NetworkInit(void*, uint8_t* nodeName, ZoneEntry* localZone) {
  char text[64];
  // Byte 1 is printed before byte 0, so the word reads as a little-endian value: bytes 34 12 give
  // "word 1234". The 64-byte buffer caps the text at 63 characters, which keeps the length within
  // SetName's single count byte.
  std::snprintf(text, sizeof text, "word %02X%02X status %u %u", localZone->bytes[1], localZone->bytes[0],
                localZone->bytes[32], localZone->bytes[33]);
#ifdef TEST_TRANSPORT_REFUSES
  SetName(nodeName, "refused");
  return 0;
#else
  SetName(nodeName, text);
  return 1;
#endif
}
void NS_CALL NS_NetworkStop() {}
void NS_CALL NS_NetworkIdle() {}
// Equal when the third bytes agree.
Boolean NS_CALL NS_AddrBlockEqual(const AddrBlock* a, const AddrBlock* b) { return a->bytes[2] == b->bytes[2]; }
// The answer to 0x419 is 7 and not 1, so a caller has to test for nonzero instead of comparing
// with 1.
Boolean NS_CALL NS_NetworkMsg(uint32_t message, uint32_t, int32_t) { return message == 0x419 ? 7 : 0; }
void NS_CALL NS_FreeZoneList(void*) {}
void NS_CALL NS_FreeNodeList(void*) {}
void NS_CALL NS_FreeNodeStatus(void*) {}
void NS_CALL NS_CloseSession(uint16_t) {}
// The count behind the first pointer is left unwritten, so a caller may rely only on the null
// result.
void* NS_CALL NS_GetZoneList(int16_t*, IdleProc, uint32_t) { return nullptr; }
void* NS_CALL NS_GetNodeList(uint8_t*, IdleProc, uint32_t) { return nullptr; }
int16_t NS_CALL NS_SetNodeStatus(const void*, int16_t, IdleProc, uint32_t) { return 0; }
void* NS_CALL NS_GetNodeStatus(int16_t*, const AddrBlock*, IdleProc, uint32_t) { return nullptr; }
int16_t NS_CALL NS_SendAttn(uint16_t, const void*, uint16_t, IdleProc, uint32_t) { return 0; }
void NS_CALL NS_AttnReceived(void*, int16_t, AttnHandler, IdleProc, uint32_t) {}
// Returns 0 without storing a session number, so the caller's variable keeps whatever it held
// before.
int16_t NS_CALL NS_OpenRemoteSession(const AddrBlock*, uint16_t*, IdleProc, uint32_t) { return 0; }
void NS_CALL NS_CloseRemoteSession(uint16_t, IdleProc, uint32_t) {}
int16_t NS_CALL NS_CallRemoteSession(uint16_t, void*, uint16_t*, IdleProc, uint32_t) { return 0; }
void NS_CALL NS_OpenSessionReceived(NewSessionHandler) {}
int16_t NS_CALL NS_CallSessionReceived(uint16_t, RequestHandler) { return 0; }
int16_t NS_CALL NS_NetworkVersion(uint8_t*) { return 1; }
}
