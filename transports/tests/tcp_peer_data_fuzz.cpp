// Every reader of peer data: the discovery datagrams, the status reply, and a session's
// byte stream in every kind and state, gathered in pieces of any size, with its calls
// served and its attentions taken. The peer is the far end of a socket pair.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tcp_entries.h"
#include "tcp_state.h"

namespace {

// Serve takes no user argument, so Stream passes the reply length through this variable.
uint16_t gReplyLength;

// Fills at most kPayloadMax bytes but reports gReplyLength unclamped, so the transport is also
// handed lengths above the limit while the write stays within it.
void NS_CALL Serve(uint8_t* request, uint16_t* length) {
  uint16_t n = gReplyLength;
  if (n > kPayloadMax) n = kPayloadMax;
  std::memset(request, 'r', n);
  *length = gReplyLength;
}

void NS_CALL Take(uint16_t, const uint8_t*, int16_t) {}

void Datagrams(const uint8_t* data, size_t size) {
  IsDiscoveryRequest(data, size);
  char name[kNodeNameMax + 1];
  // An overlong name is turned into a crash, which the fuzzer records as a finding.
  if (ReadDiscoveryReply(data, size, name) && std::strlen(name) > kNodeNameMax) __builtin_trap();
  CheckStatusReply(data, size);
}

void Stream(const uint8_t* data, size_t size) {
  // Byte 0 has chosen the reader, byte 1 sets the session kind, byte 2 holds flags, and bytes 3
  // and 4 give the sizes. The stream itself starts at byte 5.
  if (size < 5) return;
  // The instance outlives the call, so the sessions, queue and count are cleared at the end.
  // Otherwise one input would affect the next.
  static TcpTransport transport;
  TcpUseInstance(&transport);
  transport.timing = {2, 1000, 60000, 180000, 5000};
  WriteHeader(transport.statusMessage, 8, kStatusReply);
  transport.statusLength = (data[2] & 2) ? 8 : 0;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return;
  SockSetNonBlocking(pair[0]);
  SessionRecord* s = NewSession(pair[0], static_cast<int16_t>(data[1] % 4));
  uint16_t id = s->sessionId;
  if (s->kind == kSessionIncoming) ++transport.incomingCount;
  // Flag bit 0 starts the session with a 6-byte message already pending: a call on an incoming
  // session, a reply on an outgoing one.
  if ((data[2] & 1) && (s->kind == kSessionIncoming || s->kind == kSessionOutgoing)) {
    WriteHeader(s->mainBuffer, 6, s->kind == kSessionIncoming ? kCall : kReply);
    s->pendingLength = 6;
  }
  // Runs from -100 (byte 0) to 5000 (byte 255), so negative limits are tried too.
  int16_t maximum = static_cast<int16_t>(data[3] * 20 - 100);
  gReplyLength = static_cast<uint16_t>(data[4] * 19);
  // Gives 1 to 97 and never 0, so the loop below advances: byte 96 gives 97, byte 97 gives 1.
  size_t piece = data[4] % 97 + 1;
  data += 5;
  size -= 5;
  uint8_t buffer[kMessageMax];
  auto serve = [&] {
    // Looked up by id on every pass instead of through s, because the receive before it may have
    // ended the session.
    if (FindSession(id)) NS_CallSessionReceived(id, Serve);
    NS_AttnReceived(buffer, maximum, Take, nullptr, 0);
  };
  for (size_t at = 0; at < size && FindSession(id); at += piece) {
    size_t n = size - at < piece ? size - at : piece;
    if (send(pair[1], data + at, n, 0) < 0) break;
    if (SessionRecord* live = FindSession(id)) ReceiveOnSession(live);
    serve();
  }
  // Ends the peer's sending side while pair[0] stays open, so the session meets the end of the
  // stream. Eight passes bound the drain if the session stays alive.
  shutdown(pair[1], SHUT_WR);
  for (int i = 0; i < 8 && FindSession(id); ++i) {
    ReceiveOnSession(FindSession(id));
    serve();
  }
  CloseAllSessions();
  FreeAttentionQueue();
  transport.incomingCount = 0;
  // pair[0] was handed to the session, so only the peer's end is closed here.
  close(pair[1]);
  TcpUseInstance(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The datagram readers get the input without its selector byte. Stream gets it whole, because it
  // counts its parameters from byte 0.
  if (data[0] % 4 == 0)
    Datagrams(data + 1, size - 1);
  else
    Stream(data, size);
  return 0;
}
