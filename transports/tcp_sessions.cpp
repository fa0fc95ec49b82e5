// Sessions: their list and identifiers, sending in pieces, and receiving: gathering
// messages in the session's two buffers and acting on each by its type. Every length a
// peer declares is checked against the buffer that is to hold it before it is used, and
// a peer that breaks a rule loses its own session only.
#include <cstdlib>
#include <cstring>
#include <new>

#include "tcp_state.h"

namespace {
TcpTransport gLibraryInstance;
TcpTransport* gCurrent = &gLibraryInstance;
}  // namespace

TcpTransport* TcpCurrent() { return gCurrent; }

void TcpUseInstance(TcpTransport* t) { gCurrent = t ? t : &gLibraryInstance; }

SessionRecord* FindSession(uint16_t sessionId) {
  for (SessionRecord* s = gCurrent->sessions; s; s = s->next)
    if (s->sessionId == sessionId) return s;
  return nullptr;
}

SessionRecord* FindSessionBySocket(SysSocket socket) {
  for (SessionRecord* s = gCurrent->sessions; s; s = s->next)
    if (s->socket == socket) return s;
  return nullptr;
}

SessionRecord* NewSession(SysSocket socket, int16_t kind) {
  auto* s = static_cast<SessionRecord*>(std::calloc(1, sizeof(SessionRecord)));
  if (s == nullptr) return nullptr;
  TcpTransport& t = *gCurrent;
  do {
    ++t.idCounter;
  } while (t.idCounter == 0 || FindSession(t.idCounter) != nullptr);
  s->sessionId = t.idCounter;
  s->socket = socket;
  s->kind = kind;
  s->lastActivity = t.clock();
  s->next = t.sessions;
  t.sessions = s;
  return s;
}

void CloseSessionRecord(SessionRecord* session) {
  TcpTransport& t = *gCurrent;
  for (SessionRecord** link = &t.sessions; *link; link = &(*link)->next) {
    if (*link != session) continue;
    *link = session->next;
    SockClose(session->socket);
    if (session->kind == kSessionIncoming) --t.incomingCount;
    std::free(session);
    return;
  }
}

void CloseAllSessions() {
  while (gCurrent->sessions) CloseSessionRecord(gCurrent->sessions);
}

int32_t SendMessageBytes(SysSocket socket, const uint8_t* data, int32_t length, IdleProc idle,
                         uint32_t user) {
  int32_t piece = gCurrent->sendPiece;
  while (length > 0) {
    int32_t n = SockSend(socket, data, length < piece ? length : piece);
    if (n < 0) {
      int32_t e = SockLastError();
      if (e != kSockWouldBlock) return e;
      if (idle)
        idle(user);
      else
        SysYield();
      continue;
    }
    data += n;
    length -= n;
  }
  return 0;
}

namespace {

enum Outcome { kKept, kSignalled, kClosed };

Outcome Close(SessionRecord* s) {
  CloseSessionRecord(s);
  return kClosed;
}

// One complete message at m (length bytes, checked against what was received).
Outcome HandleMessage(SessionRecord* s, uint8_t* m, uint16_t length, uint8_t type) {
  TcpTransport& t = *gCurrent;
  if (s->kind == kSessionAccepted && type != kStatusQuery && type != kCall) return Close(s);
  if (s->kind == kSessionStatus) return Close(s);  // a status connection only ever asks once
  switch (type) {
    case kStatusQuery:
      if (s->kind != kSessionAccepted || t.statusLength == 0) return Close(s);
      s->kind = kSessionStatus;
      if (SendMessageBytes(s->socket, t.statusMessage, t.statusLength, nullptr, 0) != 0)
        return Close(s);
      return kKept;
    case kCall:
      if (s->kind == kSessionAccepted) {
        if (t.incomingCount >= kNetMaxIncomingSessions) return Close(s);
        ++t.incomingCount;
        s->newSession = 1;
        s->kind = kSessionIncoming;
      }
      if (s->pendingLength != 0 || s->kind != kSessionIncoming) return Close(s);
      std::memmove(s->mainBuffer, m, length);
      s->pendingLength = length;
      s->lastActivity = t.clock();
      return kSignalled;
    case kReply:
      if (s->kind != kSessionOutgoing || s->pendingLength != 0) return Close(s);
      std::memmove(s->mainBuffer, m, length);
      s->pendingLength = length;
      return kSignalled;
    case kAttention:
      QueueAttention(s, m + kHeaderSize, static_cast<uint16_t>(length - kHeaderSize));
      return kSignalled;
    case kHoldOn:
    case kHoldOff:
      s->hold = type == kHoldOn;
      s->lastActivity = t.clock();
      return kKept;
    case kKeepAlive:
      if (s->kind == kSessionIncoming) s->lastActivity = t.clock();
      return kKept;
    default:
      return Close(s);
  }
}

bool IsCallOrReply(uint8_t type) { return type == kCall || type == kReply; }

}  // namespace

bool ReceiveOnSession(SessionRecord* s) {
  // Where the bytes go: after a partial message, else to the main buffer when it is free.
  uint8_t* buffer;
  uint16_t kept, room;
  uint16_t declared;
  uint8_t type;
  if (s->mainCount >= kHeaderSize) {
    ReadHeader(s->mainBuffer, s->mainCount, &declared, &type);
    buffer = s->mainBuffer;
    kept = s->mainCount;
    room = static_cast<uint16_t>(declared - kept);
  } else if (s->smallCount > 0) {
    buffer = s->smallBuffer;
    kept = s->smallCount;
    if (kept >= kHeaderSize) {
      ReadHeader(s->smallBuffer, kept, &declared, &type);
      room = static_cast<uint16_t>(declared - kept);
    } else {
      room = static_cast<uint16_t>(kSmallMessageMax - kept);
    }
  } else if (s->pendingLength == 0) {
    buffer = s->mainBuffer;
    kept = 0;
    room = kMessageMax;
  } else {
    buffer = s->smallBuffer;
    kept = 0;
    room = kSmallMessageMax;
  }
  int32_t n = SockRecv(s->socket, buffer + kept, room);
  if (n < 0 && SockLastError() == kSockWouldBlock) return false;
  if (n <= 0) {
    CloseSessionRecord(s);
    return false;
  }

  bool signalled = false;
  uint8_t* p = buffer;
  int32_t remaining = kept + n;
  // A pending message sits at the start of the main buffer: what follows it in this
  // buffer must not be moved over it.
  while (remaining >= kHeaderSize) {
    ReadHeader(p, static_cast<size_t>(remaining), &declared, &type);
    if (declared < kHeaderSize) {  // a length that cannot even hold its header
      CloseSessionRecord(s);
      return signalled;
    }
    if (declared > remaining) {
      bool big = IsCallOrReply(type);
      // While a message is pending, the main buffer is taken: only small ones may wait.
      if (big && s->pendingLength != 0) {
        CloseSessionRecord(s);
        return signalled;
      }
      int32_t limit = big ? kMessageMax : kSmallMessageMax;
      if (declared > limit) {
        CloseSessionRecord(s);
        return signalled;
      }
      uint8_t* to = big ? s->mainBuffer : s->smallBuffer;
      std::memmove(to, p, static_cast<size_t>(remaining));
      if (big) {
        s->mainCount = static_cast<uint16_t>(remaining);
        s->smallCount = 0;
      } else {
        s->smallCount = static_cast<uint16_t>(remaining);
        s->mainCount = 0;
      }
      return signalled;
    }
    Outcome o = HandleMessage(s, p, declared, type);
    if (o == kClosed) return signalled;
    if (o == kSignalled) signalled = true;
    p += declared;
    remaining -= declared;
  }
  std::memmove(s->smallBuffer, p, static_cast<size_t>(remaining));
  s->smallCount = static_cast<uint16_t>(remaining);
  s->mainCount = 0;
  return signalled;
}
