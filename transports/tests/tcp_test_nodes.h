// Transport instances for tests: each on a loopback address of its own, started through
// NS_NetworkInit, with a peer's pump as the idle procedure of every wait (one thread plays
// both nodes, as two programs would on two machines).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tcp_entries.h"
#include "tcp_state.h"

struct TestNode {
  TcpTransport transport;
  int windowKey = 0;  // the "window" notices are registered to (natively only a key)
  void* window = nullptr;
  std::string address;  // dotted
  std::string name;     // node name in use
  ZoneEntry zone{};
  AddrBlock block{};
  // What the node saw as a host.
  std::vector<uint16_t> newSessions;
  std::vector<std::pair<uint16_t, std::string>> attentions;
  TestNode* peer = nullptr;  // pumped while this node waits
  std::string (*serve)(const std::string& request) = nullptr;
  uint32_t now = 0;       // the node's clock when fakeClock is set
  bool fakeClock = false;
};

// Starts node at address (e.g. "127.0.0.2"); false with the failure text in *why.
bool StartNode(TestNode& node, const char* address, std::string* why);
void StopNode(TestNode& node);

// Makes node current for the entries that follow (restored by the caller).
void Use(TestNode& node);
// One host pass of node: its notices, new sessions, calls (served by node.serve) and
// attentions; then the previous instance is current again.
void Pump(TestNode& node);
// The idle procedure of a node's waits: pumps its peer, then the node's own notices.
void __attribute__((stdcall)) PumpPeer(uint32_t user);

// Timing with short discovery rounds (1 round of 300 ms), as the resource would hold.
bool TestTiming(uint8_t timing[kTimingSize]);

// A raw peer: a plain connected stream socket, to send what no transport would.
SysSocket ConnectRaw(const TestNode& host);
// Reads exactly n bytes from s while pumping host; fewer when it closes (or 2000 tries).
std::string ReadRaw(SysSocket s, size_t n, TestNode& host);
// True when s has been closed by the far end (pumping host meanwhile).
bool RawClosed(SysSocket s, TestNode& host);
std::string Frame(uint8_t type, const std::string& payload);
