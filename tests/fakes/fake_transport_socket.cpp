/*
 * Carries the calls of one session over a descriptor, one whole message at a time.
 * InstallSocketTransport has to run first, since it sets the descriptor and session number and
 * fills the entry table. Sending and receiving share one message buffer, so a payload is copied
 * out before the next message is built. After a failed send or receive the descriptor is closed,
 * and later calls on the session give kNetNoSession.
 */
#include <errno.h>
#include <unistd.h>

#include <cstring>

#include "fake_transports.h"
#include "network_entries.h"

namespace fakes {

namespace {

constexpr uint8_t kCallMessage = 33;
constexpr uint8_t kReplyMessage = 34;

int gFd = -1;
uint16_t gSession = 0;
uint8_t gMessage[kNetMessageMax];

bool WriteAll(const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(gFd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

bool ReadAll(uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t r = read(gFd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= size_t(r);
  }
  return true;
}

// The length field counts the 4 header bytes too: a payload of 300 gives a total of 304, sent as
// bytes 1 and 48. The length is not checked here, so callers compare it with kNetPayloadMax first.
bool Send(uint8_t type, const void* payload, uint16_t length) {
  uint16_t total = uint16_t(length + 4);
  gMessage[0] = uint8_t(total >> 8);
  gMessage[1] = uint8_t(total);
  gMessage[2] = type;
  gMessage[3] = 0;
  std::memcpy(gMessage + 4, payload, length);
  return WriteAll(gMessage, total);
}

// The payload length of the next message of type, or -1 when the peer closed or broke the
// framing.
int Receive(uint8_t type) {
  if (!ReadAll(gMessage, 4)) return -1;
  int total = gMessage[0] << 8 | gMessage[1];
  // A total of 4 is a valid empty payload and gives 0, so failure has to be -1.
  if (total < 4 || total > kNetMessageMax || gMessage[2] != type) return -1;
  if (!ReadAll(gMessage + 4, size_t(total - 4))) return -1;
  return total - 4;
}

void CloseFd() {
  if (gFd >= 0) close(gFd);
  gFd = -1;
}

int16_t NS_CALL CallRemote(uint16_t session, void* buffer, uint16_t* length, IdleProc idle,
                           uint32_t user) {
  if (gFd < 0 || session != gSession) return kNetNoSession;
  if (*length > kNetPayloadMax || !Send(kCallMessage, buffer, *length)) {
    CloseFd();
    return kNetNoSession;
  }
  if (idle != nullptr) idle(user);
  int n = Receive(kReplyMessage);
  if (n < 0) {
    CloseFd();
    return kNetNoSession;
  }
  // The reply overwrites the request in the caller's buffer, which needs room for the longest
  // reply, not just for what was sent.
  std::memcpy(buffer, gMessage + 4, size_t(n));
  *length = uint16_t(n);
  return 0;
}

int16_t NS_CALL CallReceived(uint16_t session, RequestHandler handler) {
  if (gFd < 0 || session != gSession) return kNetNoSession;
  int n = Receive(kCallMessage);
  if (n < 0) {
    CloseFd();
    return kNetNoSession;
  }
  static uint8_t request[kNetPayloadMax];
  // The handler gets a copy, because a CallRemote made from inside it would overwrite gMessage.
  std::memcpy(request, gMessage + 4, size_t(n));
  uint16_t replyLength = uint16_t(n);
  handler(request, &replyLength);
  if (replyLength > kNetPayloadMax || !Send(kReplyMessage, request, replyLength)) {
    CloseFd();
    return kNetNoSession;
  }
  return 0;
}

void NS_CALL CloseSession(uint16_t session) {
  if (session == gSession) CloseFd();
}

void NS_CALL CloseRemote(uint16_t session, IdleProc, uint32_t) { CloseSession(session); }

void NS_CALL OpenSessionReceived(NewSessionHandler handler) {
  static bool reported = false;
  if (reported || gFd < 0) return;
  // Set before the handler runs, so a handler that polls again is not given the session twice.
  reported = true;
  handler(gSession);
}

void NS_CALL AttnReceived(void*, int16_t, AttnHandler, IdleProc, uint32_t) {}

}  // namespace

void InstallSocketTransport(int fd, uint16_t session) {
  gFd = fd;
  gSession = session;
  // Entries not assigned below return to their defaults instead of keeping another transport's
  // functions.
  NetworkEntryTable = NetworkEntryPoints{};
  NetworkEntryTable.NS_CallRemoteSession = CallRemote;
  NetworkEntryTable.NS_CallSessionReceived = CallReceived;
  NetworkEntryTable.NS_CloseSession = CloseSession;
  NetworkEntryTable.NS_CloseRemoteSession = CloseRemote;
  NetworkEntryTable.NS_OpenSessionReceived = OpenSessionReceived;
  NetworkEntryTable.NS_AttnReceived = AttnReceived;
}

}  // namespace fakes
