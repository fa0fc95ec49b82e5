// Calls and replies, attention messages with their flow control, and the session entries.
// A waiting entry runs the host's idle procedure, which may close the very session it
// waits on: sessions are looked up again by identifier after every wait.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "tcp_entries.h"
#include "tcp_state.h"

namespace {

constexpr int kHoldQueueLength = 10;  // more queued attentions than this hold their sender

void Wait(IdleProc idle, uint32_t user) {
  if (idle)
    idle(user);
  else
    SysYield();
}

// Sends a header-only message of type; 0 or the error.
int32_t SendSignal(SessionRecord* s, uint8_t type, IdleProc idle, uint32_t user) {
  uint8_t m[kHeaderSize];
  WriteHeader(m, kHeaderSize, type);
  return SendMessageBytes(s->socket, m, kHeaderSize, idle, user);
}

}  // namespace

// Appends to one queue shared by all sessions, so attentions are delivered in order of arrival.
void QueueAttention(SessionRecord* s, const uint8_t* payload, uint16_t length) {
  TcpTransport& t = *TcpCurrent();
  // Entry and payload share one block, released by a single free. calloc also leaves next and
  // holdMark at zero.
  auto* e = static_cast<AttentionEntry*>(std::calloc(1, offsetof(AttentionEntry, payload) + length));
  if (e == nullptr) return;  // lost like a datagram: the host's notices carry no state
  e->sessionId = static_cast<int16_t>(s->sessionId);
  e->length = static_cast<int16_t>(length);
  std::memcpy(e->payload, payload, length);
  int queued = 1;
  bool held = false;
  // Walks the links themselves, so an empty queue needs no case of its own.
  AttentionEntry** tail = &t.attentions;
  for (; *tail; tail = &(*tail)->next) {
    ++queued;
    held |= (*tail)->sessionId == e->sessionId && (*tail)->holdMark != 0;
  }
  *tail = e;
  // queued counts the new entry and those of all sessions, so the eleventh triggers the hold. A
  // session with a marked entry is not held twice, and the mark is set only if the signal went
  // out, because each mark later causes a hold-off.
  if (queued > kHoldQueueLength && !held && SendSignal(s, kHoldOn, nullptr, 0) == 0) {
    e->holdMark = 1;
    s->lastActivity = t.clock();
  }
}

// Sessions held by a marked entry are released, so their peers do not stay blocked once the queue
// is gone.
void FreeAttentionQueue() {
  TcpTransport& t = *TcpCurrent();
  while (AttentionEntry* e = t.attentions) {
    t.attentions = e->next;
    if (e->holdMark)
      if (SessionRecord* s = FindSession(static_cast<uint16_t>(e->sessionId)))
        SendSignal(s, kHoldOff, nullptr, 0);
    std::free(e);
  }
}

extern "C" {

void NS_CALL NS_AttnReceived(void* buffer, int16_t maximum, AttnHandler handler, IdleProc idle,
                             uint32_t user) {
  TcpTransport& t = *TcpCurrent();
  while (AttentionEntry* e = t.attentions) {
    // Unlinked before anything that may run the idle procedure or the handler, so a nested call
    // cannot meet this entry again. Entries queued meanwhile are picked up by the same loop.
    t.attentions = e->next;
    // A payload of 300 with a maximum of 256 delivers 256 bytes and drops the rest; a maximum of 0
    // or less delivers none.
    int16_t copied = e->length < maximum ? e->length : (maximum > 0 ? maximum : 0);
    if (buffer && copied > 0) std::memcpy(buffer, e->payload, static_cast<size_t>(copied));
    uint16_t id = static_cast<uint16_t>(e->sessionId);
    // Taking out the marked entry lets the sender go on, even if later entries are still queued.
    // If the signal fails the session is closed, but the attention still reaches the handler.
    if (e->holdMark) {
      if (SessionRecord* s = FindSession(id)) {
        if (SendSignal(s, kHoldOff, idle, user) != 0) {
          if ((s = FindSession(id))) CloseSessionRecord(s);
        } else if ((s = FindSession(id))) {
          s->lastActivity = t.clock();
        }
      }
    }
    std::free(e);
    if (handler) handler(id, static_cast<const uint8_t*>(buffer), copied);
  }
}

int16_t NS_CALL NS_SendAttn(uint16_t sessionId, const void* data, uint16_t length, IdleProc idle,
                            uint32_t user) {
  // Waits as long as the session is held. The loop ends when the hold is lifted or the session is
  // gone, and the lookup after it tells the two apart.
  while (SessionRecord* s = FindSession(sessionId)) {
    if (!s->hold) break;
    Wait(idle, user);
  }
  SessionRecord* s = FindSession(sessionId);
  if (s == nullptr) return kNetNoSession;
  if (length > kPayloadMax) return kNetMessageTooLong;
  // Built in a block of its own, because mainBuffer may hold a call or reply in progress.
  auto* m = static_cast<uint8_t*>(std::malloc(kHeaderSize + length));
  if (m == nullptr) return kNetOutOfMemory;
  WriteHeader(m, static_cast<uint16_t>(kHeaderSize + length), kAttention);
  if (length) std::memcpy(m + kHeaderSize, data, length);
  int32_t e = SendMessageBytes(s->socket, m, kHeaderSize + length, idle, user);
  std::free(m);
  if (e != 0 && (s = FindSession(sessionId))) CloseSessionRecord(s);
  return static_cast<int16_t>(e);
}

int16_t NS_CALL NS_CallRemoteSession(uint16_t sessionId, void* buffer, uint16_t* length,
                                     IdleProc idle, uint32_t user) {
  TcpTransport& t = *TcpCurrent();
  SessionRecord* s = FindSession(sessionId);
  if (s == nullptr) return kNetNoSession;
  // One exchange at a time: a message still in mainBuffer, or one partly counted in, makes this
  // call an error that also closes the session. A request that is too long leaves it open.
  if (s->pendingLength != 0 || s->mainCount != 0) {
    CloseSessionRecord(s);
    return kNetSessionBusy;
  }
  if (*length > kPayloadMax) return kNetMessageTooLong;
  uint16_t total = static_cast<uint16_t>(kHeaderSize + *length);
  WriteHeader(s->mainBuffer, total, kCall);
  std::memcpy(s->mainBuffer + kHeaderSize, buffer, *length);
  // Pending while it goes out: what arrives meanwhile waits in the small buffer.
  s->pendingLength = total;
  s->lastActivity = t.clock();
  int32_t e = SendMessageBytes(s->socket, s->mainBuffer, total, idle, user);
  s = FindSession(sessionId);
  if (s == nullptr) return kNetNoSession;
  // Cleared so that the loop below can take the next non-zero value as the arrival of the reply.
  s->pendingLength = 0;
  if (e != 0) {
    CloseSessionRecord(s);
    return static_cast<int16_t>(e);
  }
  // Ends only with a message or with the session gone; timeOut is not consulted here.
  for (;;) {
    s = FindSession(sessionId);
    if (s == nullptr) return kNetNoSession;
    if (s->pendingLength != 0) break;
    Wait(idle, user);
  }
  // pendingLength includes the header. The reply may be longer than the request, so the caller's
  // buffer must have room for it.
  uint16_t reply = static_cast<uint16_t>(s->pendingLength - kHeaderSize);
  std::memcpy(buffer, s->mainBuffer + kHeaderSize, reply);
  *length = reply;
  // Frees the session for its next call, which would otherwise be refused as busy.
  s->pendingLength = 0;
  return kNetNoErr;
}

// Meant to be called repeatedly: with a call pending it runs the handler and sends the reply,
// otherwise it only looks after the keep-alive of incoming sessions.
int16_t NS_CALL NS_CallSessionReceived(uint16_t sessionId, RequestHandler handler) {
  TcpTransport& t = *TcpCurrent();
  SessionRecord* s = FindSession(sessionId);
  if (s == nullptr) return kNetNoSession;
  if (s->pendingLength == 0) {
    uint32_t now = t.clock();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32.
    if (s->kind != kSessionIncoming || now - s->lastActivity <= t.timing.silenceLimit)
      return kNetNoErr;
    if (SendMessageBytes(s->socket, t.keepAliveBurst, sizeof t.keepAliveBurst, nullptr, 0) != 0) {
      CloseSessionRecord(s);
      return kNetKeepAliveFailed;
    }
    // Moved on by the interval rather than set to now, so the next burst does not wait for the
    // full silence limit. With a limit of 60 and an interval of 10, silence since 0 gives bursts
    // at 61 and 71.
    s->lastActivity += t.timing.keepAliveInterval;
    return kNetNoErr;
  }
  if (s->mainBuffer[2] != kCall) {
    CloseSessionRecord(s);
    return kNetNotACall;
  }
  // The handler works on a copy: it may close this session (freeing its buffers) before
  // it has written its reply.
  uint8_t work[kMessageMax];
  uint16_t length = static_cast<uint16_t>(s->pendingLength - kHeaderSize);
  std::memcpy(work + kHeaderSize, s->mainBuffer + kHeaderSize, length);
  // length goes in as the request's size and comes out as the reply's. Without a handler the
  // request's payload is sent back unchanged.
  if (handler) handler(work + kHeaderSize, &length);
  s = FindSession(sessionId);
  if (s == nullptr) return kNetNoSession;
  if (length > kPayloadMax) {  // a reply the framing cannot carry
    CloseSessionRecord(s);
    return kNetMessageTooLong;
  }
  std::memcpy(s->mainBuffer + kHeaderSize, work + kHeaderSize, length);
  WriteHeader(s->mainBuffer, static_cast<uint16_t>(kHeaderSize + length), kReply);
  int32_t e = SendMessageBytes(s->socket, s->mainBuffer, kHeaderSize + length, nullptr, 0);
  // Stays set until the reply is out, since the reply is sent from mainBuffer.
  s->pendingLength = 0;
  if (e != 0) {
    CloseSessionRecord(s);
    return static_cast<int16_t>(e);
  }
  return kNetNoErr;
}

void NS_CALL NS_OpenSessionReceived(NewSessionHandler handler) {
  // The oldest unreported one (the list is newest first).
  SessionRecord* found = nullptr;
  for (SessionRecord* s = TcpCurrent()->sessions; s; s = s->next)
    if (s->newSession) found = s;
  if (found == nullptr) return;
  // Cleared before the handler runs, so a nested call cannot report the session twice. Each call
  // reports at most one session.
  found->newSession = 0;
  if (handler) handler(found->sessionId);
}

void NS_CALL NS_CloseSession(uint16_t sessionId) {
  if (SessionRecord* s = FindSession(sessionId)) CloseSessionRecord(s);
}

// Closes at once, without waiting, so the idle procedure is not used.
void NS_CALL NS_CloseRemoteSession(uint16_t sessionId, IdleProc, uint32_t) {
  NS_CloseSession(sessionId);
}

int16_t NS_CALL NS_OpenRemoteSession(const AddrBlock* host, uint16_t* sessionId, IdleProc idle,
                                     uint32_t user) {
  TcpTransport& t = *TcpCurrent();
  *sessionId = 0;
  uint32_t address;
  uint16_t port;
  // The address is in bytes 2 to 5 and the port in bytes 6 and 7. Both are copied as they stand,
  // with no change of byte order.
  std::memcpy(&address, host->bytes + 2, 4);
  std::memcpy(&port, host->bytes + 6, 2);
  SysSocket socket = SockOpenStream();
  if (socket == kNoSocket) return static_cast<int16_t>(SockLastError());
  int32_t e = SockNotify(socket, t.window, kTcpSocketMessage, kSockEventRead | kSockEventClose);
  if (e == 0) e = SockConnect(socket, address, port);
  if (e == kSockWouldBlock) {
    uint32_t start = t.clock();
    // A timeOut of 0 or less gives a limit of 0: the connection is checked once and given up if it
    // is still in progress.
    uint32_t limit = t.timing.timeOut > 0 ? static_cast<uint32_t>(t.timing.timeOut) : 0;
    for (;;) {
      int32_t done = SockConnectDone(socket, &e);
      // Positive means connected, negative failed with the error in e, and 0 still in progress. On
      // success e must be cleared, as it may still hold the would-block code.
      if (done > 0) {
        e = 0;
        break;
      }
      if (done < 0) break;
      if (t.clock() - start >= limit) {
        e = kSockTimedOut;
        break;
      }
      Wait(idle, user);
    }
  }
  // Until NewSession succeeds the socket belongs to this function, which closes it on each
  // failure.
  if (e != 0) {
    SockClose(socket);
    return static_cast<int16_t>(e);
  }
  SessionRecord* s = NewSession(socket, kSessionOutgoing);
  if (s == nullptr) {
    SockClose(socket);
    return kNetOutOfMemory;
  }
  *sessionId = s->sessionId;
  return kNetNoErr;
}

}  // extern "C"
