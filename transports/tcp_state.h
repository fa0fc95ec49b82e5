// The TCP/IP transport's state: one record per loaded library (tests run several in one
// process and switch between them with TcpUseInstance). Sessions, the attention queue and
// the prepared messages live here; every entry works on TcpCurrent().
#pragma once

#include <cstdint>

#include "network_entries.h"
#include "sys_net.h"
#include "tcp_wire.h"

constexpr uint32_t kTcpLookupMessage = 0x0400 + 33;  // WM_USER+33: name look-up answers
constexpr uint32_t kTcpSocketMessage = 0x0400 + 34;  // WM_USER+34: socket events
constexpr int kTcpMaxHosts = 512;

enum SessionKind : int16_t {
  kSessionAccepted = 0,  // not yet classified by its first message
  kSessionIncoming = 1,  // a guest calling this host
  kSessionStatus = 2,    // a node fetching this node's status
  kSessionOutgoing = 3,  // opened by this node
};

struct SessionRecord {
  SessionRecord* next;
  uint32_t lastActivity;  // ms
  SysSocket socket;
  uint16_t sessionId;
  uint8_t newSession;
  uint8_t hold;
  int16_t kind;
  uint16_t pendingLength;
  uint16_t mainCount;   // bytes of an unfinished message in mainBuffer
  uint16_t smallCount;  // bytes of an unfinished message in smallBuffer
  uint8_t mainBuffer[kMessageMax];
  uint8_t smallBuffer[kSmallMessageMax];
};

struct AttentionEntry {
  AttentionEntry* next;
  int16_t holdMark;
  int16_t sessionId;
  int16_t length;
  uint8_t payload[kMessageMax];
};

// What the library itself provides around the core: its resources, its dialog and its
// message box. The DLL fills these at process attach; tests fill them with their own.
struct TcpLibraryServices {
  // Copies the "CNFG1" resource; false when it is missing.
  bool (*loadTiming)(uint8_t timing[kTimingSize]);
  // The Specify Host dialog: false on Cancel; else text (up to 31 characters) and the
  // check box's state.
  bool (*specifyHost)(void* window, IdleProc idle, uint32_t user, char text[32], bool* permanent);
  // A warning box with text.
  void (*warn)(const char* text);
};

struct TcpTransport {
  void* window = nullptr;
  bool win32s = false;
  bool socketsStarted = false;
  SysSocket listening = kNoSocket;
  SysSocket datagram = kNoSocket;
  TransportTiming timing{};
  uint16_t sendPiece = kMessageMax;
  char nodeName[48] = "";  // Macintosh character set
  uint32_t localAddress = 0;
  AddrBlock ownAddress{};
  uint8_t zoneLocalHosts[256] = {};  // Str255
  uint8_t zoneSpecifyHost[256] = {};
  char hostsFile[260] = "";
  uint8_t discoveryReply[kDatagramMax] = {};
  uint16_t discoveryReplyLength = 0;
  uint8_t statusMessage[kMessageMax] = {};
  uint16_t statusLength = 0;  // 0: no status
  uint8_t keepAlive[kHeaderSize] = {};
  uint8_t keepAliveBurst[10 * kHeaderSize] = {};
  SessionRecord* sessions = nullptr;
  AttentionEntry* attentions = nullptr;
  uint16_t idCounter = 0;
  int16_t incomingCount = 0;
  TcpLibraryServices services{};
  uint32_t (*clock)() = SysTickCount;  // tests move time on their own
};

TcpTransport* TcpCurrent();
// Makes t the instance the entries work on (null: the library's own).
void TcpUseInstance(TcpTransport* t);

// Sessions (tcp_sessions.cpp).
SessionRecord* FindSession(uint16_t sessionId);
SessionRecord* FindSessionBySocket(SysSocket s);
// A new record at the head of the list with a fresh identifier; null when out of memory.
SessionRecord* NewSession(SysSocket s, int16_t kind);
void CloseSessionRecord(SessionRecord* session);
void CloseAllSessions();
// Sends length bytes in pieces, retrying a blocked piece after idle (or yielding). 0 or
// the socket layer's error.
int32_t SendMessageBytes(SysSocket s, const uint8_t* data, int32_t length, IdleProc idle,
                         uint32_t user);
// One read event on a session's socket; true when a call, reply or attention came in.
bool ReceiveOnSession(SessionRecord* session);

// Attentions (tcp_attention.cpp).
void QueueAttention(SessionRecord* session, const uint8_t* payload, uint16_t length);
void FreeAttentionQueue();
