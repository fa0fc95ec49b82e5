// The library's exports, in ordinal order (ZTTCP32.def binds each to its ordinal; the
// program binds them by ordinal only). Types and error numbers: network_entries.h.
#pragma once

#include "network_entries.h"

extern "C" {
// On success nodeName receives the name chosen for this node, on failure the error text and its
// number. Both are length-prefixed and may use 255 characters, so the buffer needs 256 bytes.
Boolean NS_CALL NS_NetworkInit(void* window, uint8_t* nodeName, ZoneEntry* localZone);  // 1
void NS_CALL NS_NetworkStop();                                                         // 2
void NS_CALL NS_NetworkIdle();                                                         // 3
// A null block equals nothing, not even another null.
Boolean NS_CALL NS_AddrBlockEqual(const AddrBlock* a, const AddrBlock* b);             // 4
// Returns 1 when a session was accepted or a message is ready to be collected. 0 covers everything
// else, including notices that were handled fully inside.
Boolean NS_CALL NS_NetworkMsg(uint32_t message, uint32_t wParam, int32_t lParam);      // 5
void NS_CALL NS_FreeZoneList(void* zoneList);                                          // 6
// The whole list is one allocation, so entries are not released separately.
void NS_CALL NS_FreeNodeList(void* nodeList);                                          // 7
void NS_CALL NS_FreeNodeStatus(void* status);                                          // 8
void NS_CALL NS_CloseSession(uint16_t sessionId);                                      // 9
// *defaultZone becomes -1 with a list and 0 when memory runs out.
void* NS_CALL NS_GetZoneList(int16_t* defaultZone, IdleProc idle, uint32_t user);      // 10
void* NS_CALL NS_GetNodeList(uint8_t* zoneName, IdleProc idle, uint32_t user);         // 11
// A null pointer or a length of zero or less withdraws the status, and the node then stops
// answering discovery.
int16_t NS_CALL NS_SetNodeStatus(const void* data, int16_t length, IdleProc idle,
                                 uint32_t user);  // 12
void* NS_CALL NS_GetNodeStatus(int16_t* length, const AddrBlock* node, IdleProc idle,
                               uint32_t user);  // 13
int16_t NS_CALL NS_SendAttn(uint16_t sessionId, const void* data, uint16_t length, IdleProc idle,
                            uint32_t user);  // 14
void NS_CALL NS_AttnReceived(void* buffer, int16_t maximum, AttnHandler handler, IdleProc idle,
                             uint32_t user);  // 15
int16_t NS_CALL NS_OpenRemoteSession(const AddrBlock* host, uint16_t* sessionId, IdleProc idle,
                                     uint32_t user);                                   // 16
void NS_CALL NS_CloseRemoteSession(uint16_t sessionId, IdleProc idle, uint32_t user);  // 17
int16_t NS_CALL NS_CallRemoteSession(uint16_t sessionId, void* buffer, uint16_t* length,
                                     IdleProc idle, uint32_t user);  // 18
void NS_CALL NS_OpenSessionReceived(NewSessionHandler handler);      // 19
int16_t NS_CALL NS_CallSessionReceived(uint16_t sessionId, RequestHandler handler);  // 20
// Returns the text's length. At most 250 characters are written after the length byte, so the
// buffer needs 251 bytes.
int16_t NS_CALL NS_NetworkVersion(uint8_t* text);  // 17021
}

// A length the framing cannot carry (more than 4624 bytes of payload): WinSock's
// "message too long".
constexpr int16_t kNetMessageTooLong = 10040;
