/*
 * Runs several transport instances in one thread, so that a test can let them talk like programs
 * on separate machines. StartNode gives a node its clock, timing and window and initializes it.
 * Pump makes a node current, runs one host pass whose callbacks record into that node, and puts
 * the previous instance back. PumpPeer serves as idle procedure, so a node that waits drives the
 * peer it is waiting for. The raw socket helpers pump the host between reads for the same reason.
 */
#include "tcp_test_nodes.h"

#include <cstring>

namespace {

TestNode* gClockOwner[8];
int gClockOwners = 0;

// A transport's clock function takes no argument, so each of the four functions below reads a
// fixed slot. fakeClock is tested on every call, so a test can switch clocks while a node runs.
uint32_t ClockOf(int i) {
  TestNode* n = gClockOwner[i];
  return n->fakeClock ? n->now : SysTickCount();
}
uint32_t Clock0() { return ClockOf(0); }
uint32_t Clock1() { return ClockOf(1); }
uint32_t Clock2() { return ClockOf(2); }
uint32_t Clock3() { return ClockOf(3); }
uint32_t (*const kClocks[])() = {Clock0, Clock1, Clock2, Clock3};

// The callbacks have no user argument and find their node here. It is set only for the length of a
// Pump.
TestNode* gServing = nullptr;

void NS_CALL OnNewSession(uint16_t id) { gServing->newSessions.push_back(id); }

// Echoes the request when the node has no serve function. A longer reply is cut to kPayloadMax + 1
// and reported at that length, with only kPayloadMax bytes copied, so a test can exceed the limit
// without overrunning the buffer.
void NS_CALL OnRequest(uint8_t* request, uint16_t* length) {
  std::string in(reinterpret_cast<char*>(request), *length);
  std::string out = gServing->serve ? gServing->serve(in) : in;
  if (out.size() > kPayloadMax + 1u) out.resize(kPayloadMax + 1u);
  std::memcpy(request, out.data(), out.size() > kPayloadMax ? kPayloadMax : out.size());
  *length = static_cast<uint16_t>(out.size());
}

void NS_CALL OnAttention(uint16_t id, const uint8_t* data, int16_t length) {
  gServing->attentions.emplace_back(id, std::string(reinterpret_cast<const char*>(data), length));
}

}  // namespace

bool TestTiming(uint8_t t[kTimingSize]) {
  // Little-endian fields: 0x2C, 0x01 is a 300 ms round, 0x60, 0xEA, 0, 0 is 60000, 0x20, 0xBF,
  // 0x02, 0 is 180000, and 0xD0, 0x07 is 2000.
  const uint8_t bytes[kTimingSize] = {1, 0, 0x2C, 0x01, 0x60, 0xEA, 0, 0, 0x20, 0xBF, 0x02, 0,
                                      0xD0, 0x07, 0xD0, 0x07, 10, 0};
  std::memcpy(t, bytes, kTimingSize);
  return true;
}

void Use(TestNode& node) { TcpUseInstance(&node.transport); }

bool StartNode(TestNode& node, const char* address, std::string* why) {
  // kClocks has four entries, so a fifth node is refused.
  if (gClockOwners >= 4) return false;
  gClockOwner[gClockOwners] = &node;
  node.transport.clock = kClocks[gClockOwners++];
  node.transport.services.loadTiming = TestTiming;
  node.window = SysCreateNoticeWindow();
  Use(node);
  SockSetHostNameForTest(address);
  uint8_t name[256] = {4, 'T', 'e', 's', 't'};
  bool ok = NS_NetworkInit(node.window, name, &node.zone) != 0;
  // Cleared whether or not the start succeeded, so the override does not reach later lookups.
  SockSetHostNameForTest(nullptr);
  // The buffer holds the node name after a success and the failure text after a failure.
  node.name.assign(reinterpret_cast<char*>(name + 1), name[0]);
  if (!ok) {
    if (why) *why = node.name;
    return false;
  }
  node.address = address;
  node.block = node.transport.ownAddress;
  return true;
}

void StopNode(TestNode& node) {
  // NS_NetworkStop acts on the current instance, so the node has to be made current first.
  Use(node);
  NS_NetworkStop();
  TcpUseInstance(nullptr);
  SysDestroyNoticeWindow(node.window);
  node.window = nullptr;
  for (int i = 0; i < gClockOwners; ++i)
    if (gClockOwner[i] == &node) gClockOwner[i] = gClockOwner[--gClockOwners];
}

void Pump(TestNode& node) {
  // Both globals are saved because Pump also runs inside another node's wait, which must find its
  // own instance current afterwards.
  TcpTransport* before = TcpCurrent();
  TestNode* servingBefore = gServing;
  Use(node);
  gServing = &node;
  NS_NetworkIdle();
  NS_OpenSessionReceived(OnNewSession);
  // The ids are copied first, because serving or closing a session may change the list being
  // walked.
  std::vector<uint16_t> ids;
  for (SessionRecord* s = node.transport.sessions; s; s = s->next)
    if (s->kind == kSessionIncoming) ids.push_back(s->sessionId);
  for (uint16_t id : ids)
    if (NS_CallSessionReceived(id, OnRequest) != 0) NS_CloseSession(id);
  uint8_t buffer[kMessageMax];
  NS_AttnReceived(buffer, sizeof buffer, OnAttention, nullptr, 0);
  gServing = servingBefore;
  TcpUseInstance(before);
}

void NS_CALL PumpPeer(uint32_t user) {
  // The pointer travels as a 32-bit number, so the node's address must fit in 32 bits.
  TestNode& self = *reinterpret_cast<TestNode*>(static_cast<uintptr_t>(user));
  if (self.peer) Pump(*self.peer);
  TcpTransport* before = TcpCurrent();
  Use(self);
  NS_NetworkIdle();
  TcpUseInstance(before);
  SysSleep(1);
}

SysSocket ConnectRaw(const TestNode& host) {
  SysSocket s = SockOpenStream();
  uint32_t address;
  uint16_t port;
  std::memcpy(&address, host.block.bytes + 2, 4);
  std::memcpy(&port, host.block.bytes + 6, 2);
  // Connected while still blocking, so the result is final here. The caller owns the returned
  // socket.
  if (SockConnect(s, address, port) != 0) {
    SockClose(s);
    return kNoSocket;
  }
  SockSetNonBlocking(s);
  return s;
}

std::string ReadRaw(SysSocket s, size_t n, TestNode& host) {
  std::string got;
  for (int tries = 0; got.size() < n && tries < 2000; ++tries) {
    Pump(host);
    char buffer[8192];
    // Never asks for more than is missing, so bytes after the nth stay in the socket for the next
    // read.
    size_t want = n - got.size() < sizeof buffer ? n - got.size() : sizeof buffer;
    int32_t r = SockRecv(s, buffer, static_cast<int32_t>(want));
    if (r == 0) break;
    if (r > 0) {
      got.append(buffer, static_cast<size_t>(r));
      continue;
    }
    SysSleep(1);
  }
  return got;
}

bool RawClosed(SysSocket s, TestNode& host) {
  for (int tries = 0; tries < 2000; ++tries) {
    Pump(host);
    char c;
    int32_t r = SockRecv(s, &c, 1);
    if (r == 0) return true;
    if (r < 0 && SockLastError() != kSockWouldBlock) return true;  // reset
    // Data still in the stream is thrown away, since the close can only be seen behind it.
    if (r > 0) continue;
    if (tries > 50) return false;  // quiet and open
    SysSleep(1);
  }
  return false;
}

// The length counts the header and goes high byte first: a 2-byte payload after the 4-byte header
// gives 00 06.
std::string Frame(uint8_t type, const std::string& payload) {
  std::string m(kHeaderSize, '\0');
  uint16_t length = static_cast<uint16_t>(kHeaderSize + payload.size());
  m[0] = static_cast<char>(length >> 8);
  m[1] = static_cast<char>(length & 0xFF);
  m[2] = static_cast<char>(type);
  return m + payload;
}
