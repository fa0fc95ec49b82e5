// Starting and stopping the transport, its socket notices, the idle pass with the guest
// keep-alive, the status this node serves, and the small entries.
#include <cstdio>
#include <cstring>

#include "tcp_discovery.h"
#include "tcp_entries.h"
#include "tcp_state.h"
#include "tcp_strings.h"

namespace {

constexpr int16_t kNotSetUp = -10;
constexpr int16_t kNoLocalAnswer = -13;
// WinSock's own number for an unsupported version, so it fits among the socket errors that Start
// passes on.
constexpr int16_t kVersionRefused = 10092;

uint16_t TransportPort() {
  uint8_t b[2] = {kTransportPort >> 8, kTransportPort & 0xFF};
  uint16_t port;
  std::memcpy(&port, b, 2);
  return port;
}

// Writes a length-prefixed string without a terminator, cutting text that is too long. str needs
// maximum + 1 bytes, and maximum may not exceed 255 because the length is a single byte.
void SetStr255(uint8_t* str, const char* text, size_t maximum) {
  size_t n = std::strlen(text);
  if (n > maximum) n = maximum;
  str[0] = static_cast<uint8_t>(n);
  std::memcpy(str + 1, text, n);
}

// Codes without a case, such as kNoLocalAnswer, share the general text; the number NS_NetworkInit
// appends tells them apart.
const char* FailureText(int32_t error) {
  switch (error) {
    case 10022:
    case kVersionRefused: return TCP_TEXT_VERSION;
    case 10091: return TCP_TEXT_NOT_INITIALIZED;
    case kNetNoTiming: return TCP_TEXT_RESOURCES;
    case kNotSetUp: return TCP_TEXT_NOT_SET_UP;
    case kNetOutOfMemory: return TCP_TEXT_MEMORY;
    default: return TCP_TEXT_UNEXPECTED;
  }
}

// Handles the notices that are waiting; true when there were any.
bool DrainNotices() {
  TcpTransport& t = *TcpCurrent();
  bool any = false;
  uint32_t wParam;
  int32_t lParam;
  // Takes the socket notices straight from the window's queue, so they are handled even while the
  // program is not dispatching messages.
  while (t.window != nullptr && SockTakeNotice(t.window, kTcpSocketMessage, &wParam, &lParam)) {
    any = true;
    NS_NetworkMsg(kTcpSocketMessage, wParam, lParam);
  }
  if (any) SockPostWakeUp(t.window, kTcpSocketMessage);
  return any;
}

// Undoes whatever a start or a run left open.
void ShutDown() {
  TcpTransport& t = *TcpCurrent();
  // The order matters. The two sockets are closed and forgotten first, so notices still queued for
  // them match nothing and no new session is accepted. Draining needs the window, so that is
  // cleared afterwards, and the sessions must close their sockets before SockCleanup ends the
  // library's use of them.
  SockClose(t.listening);
  SockClose(t.datagram);
  t.listening = t.datagram = kNoSocket;
  DrainNotices();
  t.window = nullptr;
  t.discoveryReplyLength = 0;
  t.statusLength = 0;
  FreeAttentionQueue();
  CloseAllSessions();
  if (t.socketsStarted) SockCleanup();
  t.socketsStarted = false;
}

// The node name: the host name, else the computer name, else the caller's name (already
// in the Macintosh set), else "Unknown".
void ChooseNodeName(TcpTransport& t, const uint8_t* callerName) {
  char name[48] = "";
  if (SockHostName(name, 48) != 0) name[0] = 0;
  if (name[0] == 0) SysComputerName(name, 48);
  // Names from the system are in the Windows character set and are translated below. The caller's
  // name is not, so translating it would damage its accented letters.
  bool converted = name[0] != 0;
  if (!converted && callerName[0] != 0) {
    size_t n = callerName[0] < 47 ? callerName[0] : 47;
    std::memcpy(name, callerName + 1, n);
    name[n] = 0;
  }
  if (name[0] == 0) std::snprintf(name, sizeof name, "%s", TCP_TEXT_UNKNOWN);
  name[47] = 0;
  for (char* c = name; *c; ++c)
    if (converted) *c = static_cast<char>(WindowsToMac(static_cast<uint8_t>(*c)));
  // Copies the full size of t.nodeName, which therefore may not be larger than the 48 bytes of
  // name.
  std::memcpy(t.nodeName, name, sizeof t.nodeName);
}

// Returns 0 or an error number and leaves whatever it opened as it is; NS_NetworkInit then calls
// ShutDown to undo it.
int32_t Start(void* window, uint8_t* nodeName, ZoneEntry* localZone) {
  TcpTransport& t = *TcpCurrent();
  t.window = window;
  t.win32s = SysIsWin32s();
  uint8_t timing[kTimingSize];
  if (t.services.loadTiming == nullptr || !t.services.loadTiming(timing)) return kNetNoTiming;
  t.timing = DecodeTiming(timing);
  uint16_t version = 0, maxDatagram = 0;
  if (int32_t e = SockStartup(&version, &maxDatagram)) return e;
  // Set before the version check, so that a refused version is still followed by SockCleanup.
  t.socketsStarted = true;
  // WinSock keeps the major version in the low byte and the minor in the high byte, so only 1.1 is
  // accepted.
  if (version != 0x0101) return kVersionRefused;
  // SendMessageBytes sends in pieces of this size. A reported 512 is used as it is, while 0 or
  // more than kMessageMax gives kMessageMax.
  t.sendPiece = (maxDatagram == 0 || maxDatagram > kMessageMax) ? kMessageMax : maxDatagram;

  ChooseNodeName(t, nodeName);
  SetStr255(nodeName, t.nodeName, 255);

  SetStr255(t.zoneLocalHosts, TCP_TEXT_LOCAL_HOSTS, 255);
  SetStr255(t.zoneSpecifyHost, TCP_TEXT_SPECIFY_HOST, 255);
  char path[129] = "";
  if (!SysReadUserSetting(TCP_TEXT_SETTINGS_KEY, TCP_TEXT_HOSTS_VALUE, path, sizeof path) ||
      path[0] == 0)
    std::snprintf(path, sizeof path, "%s", TCP_TEXT_HOSTS_DEFAULT);
  SysAbsolutePath(path, t.hostsFile, sizeof t.hostsFile);
  WriteHeader(t.keepAlive, kHeaderSize, kKeepAlive);
  for (int i = 0; i < 10; ++i) WriteHeader(t.keepAliveBurst + i * kHeaderSize, kHeaderSize, kKeepAlive);

  char host[128];
  if (int32_t e = SockHostName(host, sizeof host)) return e;
  SockHostAddresses answer;
  if (!SockLookupName(t.window, kTcpLookupMessage, host, LookupTimeOut(t.timing, SysControlKeyDown()),
                      nullptr, 0, t.win32s, &answer))
    return kNoLocalAnswer;
  if (answer.count == 0) return kNotSetUp;
  t.localAddress = answer.addresses[0];
  char preferred[33] = "";
  uint32_t wanted;
  // The preferred address counts only if it is one of this machine's addresses. A setting left
  // over from another network is ignored and the first address stays.
  if (SysReadUserSetting(TCP_TEXT_SETTINGS_KEY, TCP_TEXT_PREFERRED_VALUE, preferred, sizeof preferred) &&
      SockParseDotted(preferred, &wanted))
    for (int i = 0; i < answer.count; ++i)
      if (answer.addresses[i] == wanted) t.localAddress = wanted;
  // Laid out like the nodes RunDiscovery finds, which lets BuildNodeList recognise this node's own
  // reply and leave it out.
  t.ownAddress = {};
  t.ownAddress.bytes[1] = 2;
  std::memcpy(t.ownAddress.bytes + 2, &t.localAddress, 4);
  uint16_t port = TransportPort();
  std::memcpy(t.ownAddress.bytes + 6, &port, 2);

  // Accepted sockets inherit the notice selection in WinSock, so read and close are requested here
  // for the sessions to come. Listening starts last, once both sockets are bound, so no connection
  // arrives at a half-started transport.
  t.listening = SockOpenStream();
  if (t.listening == kNoSocket ||
      SockNotify(t.listening, t.window, kTcpSocketMessage,
                 kSockEventRead | kSockEventAccept | kSockEventClose) != 0 ||
      SockBind(t.listening, t.localAddress, port) != 0)
    return kNotSetUp;
  t.datagram = SockOpenDatagram();
  if (t.datagram == kNoSocket ||
      SockNotify(t.datagram, t.window, kTcpSocketMessage, kSockEventRead) != 0 ||
      SockBind(t.datagram, t.localAddress, port) != 0 || SockListen(t.listening, 5) != 0)
    return kNotSetUp;

  char dotted[16];
  SockDottedAddress(t.localAddress, dotted);
  std::memset(localZone, 0, sizeof *localZone);
  SetStr255(localZone->bytes, dotted, kNodeNameMax);
  localZone->bytes[33] = 2;
  t.discoveryReplyLength = BuildDiscoveryReply(t.discoveryReply, sizeof t.discoveryReply,
                                               t.nodeName, dotted);
  if (t.discoveryReplyLength == 0) return kNetOutOfMemory;
  return 0;
}

// A datagram on the UDP socket: a discovery request gets this node's reply while it has a
// status; everything else is dropped.
void AnswerDiscovery() {
  TcpTransport& t = *TcpCurrent();
  uint8_t datagram[kDatagramMax];
  uint32_t address;
  uint16_t port;
  int32_t n = SockRecvFrom(t.datagram, datagram, sizeof datagram, &address, &port);
  if (n < 0 || !IsDiscoveryRequest(datagram, static_cast<size_t>(n)) || t.statusLength == 0) return;
  // The reply goes to the port the request came from, where the asking node's discovery socket is
  // waiting.
  SockSendTo(t.datagram, t.discoveryReply, t.discoveryReplyLength, address, port);
}

}  // namespace

extern "C" {

Boolean NS_CALL NS_NetworkInit(void* window, uint8_t* nodeName, ZoneEntry* localZone) {
  int32_t e = Start(window, nodeName, localZone);
  if (e == 0) return 1;
  ShutDown();
  char text[256];
  // The number follows in brackets, so kNotSetUp ends in "(-10)". snprintf returns the untruncated
  // length, hence the limit of 255.
  int n = std::snprintf(text, sizeof text, "%s (%d)", FailureText(e), static_cast<int>(e));
  SetStr255(nodeName, text, n < 255 ? static_cast<size_t>(n) : 255);
  return 0;
}

void NS_CALL NS_NetworkStop() { ShutDown(); }

void NS_CALL NS_NetworkIdle() {
  TcpTransport& t = *TcpCurrent();
  DrainNotices();
  // Guest keep-alive; a failed send closes the session, so the walk starts over.
  for (bool again = true; again;) {
    again = false;
    uint32_t now = t.clock();
    // Only outgoing sessions with no reply waiting to be collected are kept alive, and only when
    // more than the interval has passed.
    for (SessionRecord* s = t.sessions; s; s = s->next) {
      if (s->kind != kSessionOutgoing || s->pendingLength != 0 ||
          now - s->lastActivity <= t.timing.keepAliveInterval)
        continue;
      // Stamped before sending, so a walk that starts over does not send again to sessions it has
      // just served. Starting over is needed because closing frees s, and its next pointer with
      // it.
      s->lastActivity = now;
      if (SendMessageBytes(s->socket, t.keepAlive, kHeaderSize, nullptr, 0) != 0) {
        CloseSessionRecord(s);
        again = true;
        break;
      }
    }
  }
}

Boolean NS_CALL NS_AddrBlockEqual(const AddrBlock* a, const AddrBlock* b) {
  if (a == nullptr || b == nullptr) return 0;
  // Compares the address in bytes 2 to 5 and the port in 6 and 7; the remaining bytes play no
  // part.
  return std::memcmp(a->bytes + 2, b->bytes + 2, 6) == 0;
}

Boolean NS_CALL NS_NetworkMsg(uint32_t message, uint32_t wParam, int32_t lParam) {
  TcpTransport& t = *TcpCurrent();
  if (message != kTcpSocketMessage) return 0;
  // Under Win32s just the low 16 bits hold the socket, and they are sign-extended: 0x1234FFFF
  // becomes -1.
  SysSocket socket = t.win32s ? static_cast<SysSocket>(static_cast<int16_t>(wParam & 0xFFFF))
                              : static_cast<SysSocket>(static_cast<int32_t>(wParam));
  if (socket == kNoSocket) return 0;
  // The low half is the event and the high half the error, as WinSock packs them: 0x27460020 is
  // event 0x20 with error 10054.
  uint16_t event = static_cast<uint16_t>(lParam & 0xFFFF);
  uint16_t error = static_cast<uint16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
  if (socket == t.datagram) {
    if (event == kSockEventRead) AnswerDiscovery();
    return 0;
  }
  if (socket == t.listening) {
    if (event != kSockEventAccept || error != 0) return 0;
    SysSocket accepted = SockAccept(t.listening);
    if (accepted == kNoSocket) return 0;
    // Without a session record nothing would own the accepted socket, so it is closed here.
    if (NewSession(accepted, kSessionAccepted) == nullptr) SockClose(accepted);
    return 1;
  }
  SessionRecord* s = FindSessionBySocket(socket);
  // A notice can still be queued after its session has closed; it is dropped.
  if (s == nullptr) return 0;
  if (error != 0) {
    CloseSessionRecord(s);
    return 0;
  }
  if (event == kSockEventRead) return ReceiveOnSession(s) ? 1 : 0;
  if (event == kSockEventClose) {
    // The peer has gone; what it sent before going is still read, then the session ends.
    bool signalled = false;
    // The session is looked up again for each read because ReceiveOnSession may free it. The limit
    // of 64 ends the loop when reads would block, since the session then stays open.
    for (int reads = 0; reads < 64 && (s = FindSessionBySocket(socket)); ++reads)
      signalled |= ReceiveOnSession(s);
    if ((s = FindSessionBySocket(socket))) CloseSessionRecord(s);
    return signalled ? 1 : 0;
  }
  return 0;
}

void NS_CALL NS_FreeZoneList(void* zoneList) { SysLocalFree(zoneList); }
void NS_CALL NS_FreeNodeList(void* nodeList) { SysLocalFree(nodeList); }
void NS_CALL NS_FreeNodeStatus(void* status) { SysLocalFree(status); }

int16_t NS_CALL NS_SetNodeStatus(const void* data, int16_t length, IdleProc, uint32_t) {
  TcpTransport& t = *TcpCurrent();
  if (length <= 0 || data == nullptr) {
    t.statusLength = 0;
    return kNetNoErr;
  }
  if (length > kPayloadMax) return kNetMessageTooLong;  // the old status stays
  uint16_t total = static_cast<uint16_t>(kHeaderSize + length);
  // The status is stored with its header already in place, ready to be sent as one message when a
  // peer asks.
  WriteHeader(t.statusMessage, total, kStatusReply);
  std::memcpy(t.statusMessage + kHeaderSize, data, static_cast<size_t>(length));
  // A length other than zero is also what lets AnswerDiscovery reply, so it is set after the
  // message is complete.
  t.statusLength = total;
  return kNetNoErr;
}

int16_t NS_CALL NS_NetworkVersion(uint8_t* text) {
  SetStr255(text, TCP_TEXT_VERSION_TEXT, 250);
  return text[0];
}

}  // extern "C"
