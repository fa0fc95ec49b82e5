// The network transport's entries, bound by ordinal from the transport library that the
// preferences name (".NET"; ordinals 1 .. 20 and the version entry 17021). The program
// reaches hosts and guests only through NetworkEntryTable, and only while networking runs.
// Every entry uses the platform's standard call convention (callee pops, arguments in the
// order written). Strings are Str255. The calls carry the host/guest record commands,
// already converted to big-endian by the caller; the transport does not read them.
#pragma once

#include <cstdint>

#include "tb_types.h"

#define NS_CALL __attribute__((stdcall))

// Error results (16-bit signed); any other value is the socket layer's error number.
enum NetworkError : int16_t {
  kNetNoErr = 0,
  kNetNoSession = -20,    // no such session (or it closed while the caller waited)
  kNetSessionBusy = -70,  // a call while a message is pending or half read
  kNetNotACall = -71,     // the pending message of an incoming session is not a call
  kNetOutOfMemory = -2,
  kNetKeepAliveFailed = -13,
  kNetNoTiming = -192,  // the transport's timing resource is missing
};

constexpr int kNetMessageMax = 4628;  // header and payload
constexpr int kNetPayloadMax = 4624;
constexpr int kNetMaxIncomingSessions = 25;

// Address of a node. Byte 1 is the kind (2 TCP/IP, 3 IPX/SPX; 0 no address).
struct AddrBlock {
  uint8_t bytes[36];
};
static_assert(sizeof(AddrBlock) == 36, "an address block is 36 bytes");

// byte 0 name length (at most 32), 1 .. 32 the name, 33 the kind.
struct ZoneEntry {
  uint8_t bytes[34];
};
static_assert(sizeof(ZoneEntry) == 34, "a zone entry is 34 bytes");

// 0 .. 35 the node's address, 36 name length (at most 32), 37 .. 68 the name, 69 .. 75 zero.
struct NodeEntry {
  uint8_t bytes[76];
};
static_assert(sizeof(NodeEntry) == 76, "a node entry is 76 bytes");

// Zone and node lists: a 16-bit signed count, then the entries, in one LocalAlloc block of
// the transport; freed only by NS_FreeZoneList / NS_FreeNodeList.

typedef void(NS_CALL* IdleProc)(uint32_t user);
typedef void(NS_CALL* AttnHandler)(uint16_t sessionId, const uint8_t* data, int16_t length);
typedef void(NS_CALL* NewSessionHandler)(uint16_t sessionId);
// Finds the request at request (*length bytes), writes the reply over it (at most 4624
// bytes) and sets *length to the reply's length.
typedef void(NS_CALL* RequestHandler)(uint8_t* request, uint16_t* length);

struct NetworkEntryPoints {
  // 1: starts the transport; nodeName in: a fallback, out: the name in use, or on failure
  // the reason as "%s (%d)".
  Boolean(NS_CALL* NS_NetworkInit)(void* window, uint8_t* nodeName, ZoneEntry* localZone);
  void(NS_CALL* NS_NetworkStop)(void);                                          // 2
  void(NS_CALL* NS_NetworkIdle)(void);                                          // 3
  Boolean(NS_CALL* NS_AddrBlockEqual)(const AddrBlock* a, const AddrBlock* b);  // 4
  // 5: true when the host has something to fetch (a connection, call, reply, attention).
  Boolean(NS_CALL* NS_NetworkMsg)(uint32_t message, uint32_t wParam, int32_t lParam);
  void(NS_CALL* NS_FreeZoneList)(void* zoneList);      // 6 (nil allowed)
  void(NS_CALL* NS_FreeNodeList)(void* nodeList);      // 7 (nil allowed)
  void(NS_CALL* NS_FreeNodeStatus)(void* status);      // 8 (nil allowed)
  void(NS_CALL* NS_CloseSession)(uint16_t sessionId);  // 9: any session; unknown ids ignored
  void*(NS_CALL* NS_GetZoneList)(int16_t* defaultZone, IdleProc idle, uint32_t user);  // 10
  void*(NS_CALL* NS_GetNodeList)(uint8_t* zoneName, IdleProc idle, uint32_t user);     // 11
  int16_t(NS_CALL* NS_SetNodeStatus)(const void* data, int16_t length, IdleProc idle,
                                     uint32_t user);  // 12: length 0 withdraws it
  void*(NS_CALL* NS_GetNodeStatus)(int16_t* length, const AddrBlock* node, IdleProc idle,
                                   uint32_t user);  // 13: nil and length 0 on failure
  int16_t(NS_CALL* NS_SendAttn)(uint16_t sessionId, const void* data, uint16_t length,
                                IdleProc idle, uint32_t user);  // 14
  void(NS_CALL* NS_AttnReceived)(void* buffer, int16_t maximum, AttnHandler handler, IdleProc idle,
                                 uint32_t user);  // 15: oldest first
  int16_t(NS_CALL* NS_OpenRemoteSession)(const AddrBlock* host, uint16_t* sessionId, IdleProc idle,
                                         uint32_t user);                                   // 16
  void(NS_CALL* NS_CloseRemoteSession)(uint16_t sessionId, IdleProc idle, uint32_t user);  // 17
  // 18: sends length bytes as a Call and waits for the Reply, which replaces the request
  // (at most 4624 bytes) and its length.
  int16_t(NS_CALL* NS_CallRemoteSession)(uint16_t sessionId, void* buffer, uint16_t* length,
                                         IdleProc idle, uint32_t user);
  void(NS_CALL* NS_OpenSessionReceived)(NewSessionHandler handler);  // 19: at most one
  // 20: serves the pending call of an incoming session, if any.
  int16_t(NS_CALL* NS_CallSessionReceived)(uint16_t sessionId, RequestHandler handler);
  int16_t(NS_CALL* NS_NetworkVersion)(uint8_t* text);  // 17021: its presence marks a transport
};

// The bound entries; all nil while no transport is loaded.
extern NetworkEntryPoints NetworkEntryTable;
// The procedure that takes the notices the transport delivers, installed by the network's
// start (nil before: notices stay with the transport).
extern AttnHandler InstalledNoticeHandler;
