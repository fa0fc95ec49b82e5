/*
 * Finds nodes on the network and asks a single node for its status, polling non-blocking sockets
 * and giving time to the caller between polls. A zone name goes through NodeListOfZone, which
 * chooses a broadcast or a set of resolved addresses, then RunDiscovery collects replies and
 * BuildNodeList packs them into one block. Timing, zone names and this node's own address come
 * from the shared TcpCurrent() instance, so NS_NetworkInit must have filled them in first. Lists
 * and statuses are returned in SysLocalAlloc blocks that the caller owns, with null for failure.
 */
#include "tcp_discovery.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tcp_entries.h"
#include "tcp_hosts_file.h"
#include "tcp_state.h"
#include "tcp_strings.h"

namespace {

// Lays the port out high byte first whatever the processor's byte order: a port of 0x1234 would be
// stored as the bytes 12 34, the network order socket addresses use.
uint16_t TransportPort() {
  uint8_t b[2] = {kTransportPort >> 8, kTransportPort & 0xFF};
  uint16_t port;
  std::memcpy(&port, b, 2);
  return port;
}

// Called on each pass of the polling loops, which would otherwise spin without letting the caller
// run.
void Wait(IdleProc idle, uint32_t user) {
  if (idle)
    idle(user);
  else
    SysYield();
}

// Folds the letters A to Z only and compares other bytes by unsigned value. "Abc" against "abd"
// gives 'c' - 'd' = -1, and a name that is a prefix of another sorts first because its ending zero
// is the smaller byte.
int CompareNames(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y || x == 0) return x - y;
  }
}

// The length is taken from byte 0, so the source needs no terminating zero.
std::string FromStr255(const uint8_t* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

bool SameZone(const uint8_t* zone, const uint8_t* name) {
  return CompareNames(FromStr255(zone).c_str(), FromStr255(name).c_str()) == 0;
}

void* EmptyNodeList() { return BuildNodeList({}, TcpCurrent()->ownAddress); }

}  // namespace

std::vector<DiscoveredNode> RunDiscovery(bool broadcast, const std::vector<uint32_t>& targets,
                                         IdleProc idle, uint32_t user) {
  TcpTransport& t = *TcpCurrent();
  std::vector<DiscoveredNode> found;
  uint8_t request[kDatagramMax];
  uint16_t requestLength = BuildDiscoveryRequest(request);
  SysSocket s = SockOpenDatagram();
  if (s == kNoSocket) return found;
  // Port 0 lets the system pick a free port. Replies come back to it, so discovery does not
  // compete for the transport port that the node's own datagram socket is bound to.
  if (SockAllowBroadcast(s) != 0 || SockSetNonBlocking(s) != 0 || SockBind(s, 0, 0) != 0) {
    SockClose(s);
    return found;
  }
  bool control = SysControlKeyDown();
  int32_t rounds = DiscoveryRounds(t.timing, control);
  uint32_t wait = DiscoveryRoundWait(t.timing, control);
  uint16_t port = TransportPort();
  bool anySent = false;
  // Every round sends again, because datagrams can be lost. A node that answers three rounds is
  // therefore collected three times, and BuildNodeList drops the repeats.
  for (int32_t round = 0; round < rounds; ++round) {
    if (broadcast) {
      anySent |= SockSendTo(s, request, requestLength, 0xFFFFFFFFu, port) == requestLength;
    } else {
      for (uint32_t target : targets)
        anySent |= SockSendTo(s, request, requestLength, target, port) == requestLength;
    }
    // The flag carries over between rounds: once one send has worked, later rounds listen too.
    // Until then a round ends at once instead of waiting for replies that cannot come.
    if (!anySent) continue;
    uint32_t start = SysTickCount();
    // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 0x20 ticks.
    while (SysTickCount() - start < wait) {
      uint8_t datagram[kDatagramMax];
      uint32_t from;
      uint16_t fromPort;
      int32_t n = SockRecvFrom(s, datagram, sizeof datagram, &from, &fromPort);
      DiscoveredNode node{};
      if (n > 0 && ReadDiscoveryReply(datagram, static_cast<size_t>(n), node.name)) {
        // Same layout as ownAddress: address in bytes 2 to 5, port in 6 and 7. The transport port
        // is stored rather than the port the reply came from, so that NS_AddrBlockEqual can match
        // blocks and NS_GetNodeStatus can connect to it.
        node.address.bytes[1] = 2;
        std::memcpy(node.address.bytes + 2, &from, 4);
        std::memcpy(node.address.bytes + 6, &port, 2);
        found.push_back(node);
      }
      Wait(idle, user);
    }
  }
  SockClose(s);
  return found;
}

void* BuildNodeList(std::vector<DiscoveredNode> nodes, const AddrBlock& self) {
  std::erase_if(nodes, [&](const DiscoveredNode& n) { return NS_AddrBlockEqual(&n.address, &self); });
  std::stable_sort(nodes.begin(), nodes.end(), [](const DiscoveredNode& a, const DiscoveredNode& b) {
    return CompareNames(a.name, b.name) < 0;
  });
  // Works on the sorted list, so of two names for one address the alphabetically first survives.
  std::vector<DiscoveredNode> kept;
  for (const DiscoveredNode& n : nodes) {
    bool seen = false;
    for (const DiscoveredNode& k : kept) seen |= NS_AddrBlockEqual(&k.address, &n.address) != 0;
    if (!seen) kept.push_back(n);
  }
  // An empty list still gets a block, with count 0 and room for one entry, so that null can mean
  // out of memory.
  size_t room = kept.empty() ? 1 : kept.size();
  auto* block = static_cast<uint8_t*>(SysLocalAlloc(static_cast<uint32_t>(2 + room * sizeof(NodeEntry))));
  if (block == nullptr) return nullptr;
  int16_t count = static_cast<int16_t>(kept.size());
  std::memcpy(block, &count, 2);
  for (size_t i = 0; i < kept.size(); ++i) {
    // Entries follow the two-byte count directly, so they may be unaligned and are written by
    // bytes. The name is length-prefixed: its length at offset 36, its characters from 37.
    uint8_t* e = block + 2 + i * sizeof(NodeEntry);
    std::memcpy(e, kept[i].address.bytes, sizeof(AddrBlock));
    size_t n = std::strlen(kept[i].name);
    e[36] = static_cast<uint8_t>(n);
    std::memcpy(e + 37, kept[i].name, n);
  }
  return block;
}

std::vector<uint32_t> ResolveTargets(const char* text, IdleProc idle, uint32_t user) {
  TcpTransport& t = *TcpCurrent();
  uint32_t address;
  // Matched as text before any parsing, so the all-ones address is accepted whatever
  // SockParseDotted makes of it.
  if (std::strcmp(text, "255.255.255.255") == 0) return {0xFFFFFFFFu};
  if (SockParseDotted(text, &address)) return {address};
  SockHostAddresses answer;
  if (!SockLookupName(t.window, kTcpLookupMessage, text, LookupTimeOut(t.timing, SysControlKeyDown()),
                      idle, user, t.win32s, &answer))
    return {};
  // A name with three addresses gives three targets, and RunDiscovery sends to each of them in
  // every round.
  return std::vector<uint32_t>(answer.addresses, answer.addresses + answer.count);
}

extern "C" {

void* NS_CALL NS_GetZoneList(int16_t* defaultZone, IdleProc, uint32_t) {
  TcpTransport& t = *TcpCurrent();
  std::vector<std::string> hosts;
  try {
    hosts = ReadHostsFile(t.hostsFile, kTcpMaxHosts);
  } catch (...) {  // out of memory: nothing crosses the library's boundary
    *defaultZone = 0;
    return nullptr;
  }
  // Two built-in zones come before the hosts, so three hosts make a count of 5 and host i sits at
  // entry i + 2.
  size_t count = hosts.size() + 2;
  auto* block = static_cast<uint8_t*>(SysLocalAlloc(static_cast<uint32_t>(2 + count * sizeof(ZoneEntry))));
  if (block == nullptr) {
    *defaultZone = 0;
    return nullptr;
  }
  int16_t n = static_cast<int16_t>(count);
  std::memcpy(block, &n, 2);
  auto put = [&](size_t i, const char* name, size_t length) {
    uint8_t* e = block + 2 + i * sizeof(ZoneEntry);
    // A host token can run to 127 characters, so it is cut to keep the name clear of the field at
    // offset 33.
    if (length > kNodeNameMax) length = kNodeNameMax;
    e[0] = static_cast<uint8_t>(length);
    std::memcpy(e + 1, name, length);
    e[33] = 2;
  };
  put(0, reinterpret_cast<const char*>(t.zoneLocalHosts + 1), t.zoneLocalHosts[0]);
  put(1, reinterpret_cast<const char*>(t.zoneSpecifyHost + 1), t.zoneSpecifyHost[0]);
  for (size_t i = 0; i < hosts.size(); ++i) put(i + 2, hosts[i].data(), hosts[i].size());
  *defaultZone = -1;
  return block;
}

void* NS_CALL NS_GetNodeList(uint8_t* zoneName, IdleProc idle, uint32_t user) {
  try {
    return NodeListOfZone(zoneName, idle, user);
  } catch (...) {  // out of memory: nothing crosses the library's boundary
    return nullptr;
  }
}

}  // extern "C"

// zoneName is also an output: for the Specify Host zone it is overwritten with the host entered,
// which takes up to 32 bytes including the length. When the dialog is cancelled it stays as it
// was.
void* NodeListOfZone(uint8_t* zoneName, IdleProc idle, uint32_t user) {
  TcpTransport& t = *TcpCurrent();
  std::string zone = FromStr255(zoneName);
  if (zone.empty() || zone == "*" || SameZone(zoneName, t.zoneLocalHosts))
    return BuildNodeList(RunDiscovery(true, {}, idle, user), t.ownAddress);
  std::vector<uint32_t> targets;
  if (SameZone(zoneName, t.zoneSpecifyHost)) {
    char text[32] = "";
    bool permanent = false;
    if (t.services.specifyHost == nullptr ||
        !t.services.specifyHost(t.window, idle, user, text, &permanent))
      return EmptyNodeList();
    text[31] = 0;
    targets = ResolveTargets(text, idle, user);
    // Saving is separate from resolving: a failed append only produces a warning, and the targets
    // already found are still used.
    if (permanent) {
      int detail;
      int reason = AppendHostsFile(t.hostsFile, text, kTcpMaxHosts, &detail);
      if (reason != 0 && t.services.warn) t.services.warn(AppendFailureText(reason, detail).c_str());
    }
    size_t n = std::strlen(text);
    zoneName[0] = static_cast<uint8_t>(n);
    std::memcpy(zoneName + 1, text, n);
  } else {
    targets = ResolveTargets(zone.c_str(), idle, user);
  }
  if (targets.empty()) return EmptyNodeList();
  return BuildNodeList(RunDiscovery(false, targets, idle, user), t.ownAddress);
}

extern "C" {

// Connects, sends a status query and gathers the reply until CheckStatusReply calls it complete.
// On any failure the result is null and *length is 0.
void* NS_CALL NS_GetNodeStatus(int16_t* length, const AddrBlock* node, IdleProc idle, uint32_t user) {
  TcpTransport& t = *TcpCurrent();
  *length = 0;
  if (node == nullptr) return nullptr;
  uint32_t address;
  uint16_t port;
  std::memcpy(&address, node->bytes + 2, 4);
  std::memcpy(&port, node->bytes + 6, 2);
  SysSocket s = SockOpenStream();
  if (s == kNoSocket) return nullptr;
  uint8_t* block = nullptr;
  int32_t received = 0;
  bool done = false;
  // e carries the first failure forward, so the later steps are skipped without separate exits and
  // the socket is closed in one place.
  int32_t e = SockSetNonBlocking(s);
  if (e == 0) e = SockConnect(s, address, port);
  if (e == kSockWouldBlock) {
    uint32_t start = t.clock();
    // A timeout of zero or less becomes a limit of 0. The connection state is tested before the
    // clock, so even then the socket is asked once.
    uint32_t limit = t.timing.timeOut > 0 ? static_cast<uint32_t>(t.timing.timeOut) : 0;
    for (;;) {
      int32_t state = SockConnectDone(s, &e);
      if (state > 0) {
        e = 0;
        break;
      }
      if (state < 0) break;
      if (t.clock() - start >= limit) {
        e = kSockTimedOut;
        break;
      }
      Wait(idle, user);
    }
  }
  uint8_t query[kHeaderSize];
  WriteHeader(query, kHeaderSize, kStatusQuery);
  if (e == 0) e = SendMessageBytes(s, query, kHeaderSize, idle, user);
  if (e == 0) block = static_cast<uint8_t*>(SysLocalAlloc(kMessageMax));
  if (block) {
    uint32_t start = t.clock();
    uint32_t limit = LookupTimeOut(t.timing, SysControlKeyDown());
    while (!done && t.clock() - start < limit) {
      int32_t n = SockRecv(s, block + received, kMessageMax - received);
      if (n < 0 && SockLastError() == kSockWouldBlock) {
        Wait(idle, user);
        continue;
      }
      // Zero means the peer closed the connection before its reply was complete.
      if (n <= 0) break;
      received += n;
      // The reply may arrive in several pieces, so everything gathered so far is checked again
      // after each one.
      StatusProgress p = CheckStatusReply(block, static_cast<size_t>(received));
      if (p == kStatusBad) break;
      done = p == kStatusComplete;
    }
  }
  SockClose(s);
  if (!done) {
    SysLocalFree(block);
    return nullptr;
  }
  int32_t payload = received - kHeaderSize;
  // The caller gets the payload without its header: kHeaderSize + 100 bytes received leave 100.
  // The two ranges can overlap, which memmove allows and memcpy does not.
  std::memmove(block, block + kHeaderSize, static_cast<size_t>(payload));
  block = static_cast<uint8_t*>(SysLocalShrink(block, static_cast<uint32_t>(payload)));
  *length = static_cast<int16_t>(payload);
  return block;
}

}  // extern "C"
