// The transport's messages as they travel: a 4-byte header (total length in network
// order, type, zero) and the payload; the discovery datagrams; the timing resource.
// The readers take nothing from a peer without checking it against the bytes received.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kHeaderSize = 4;
constexpr int kMessageMax = 4628;
constexpr int kPayloadMax = kMessageMax - kHeaderSize;
// While a call or reply is pending, any other message must fit in this.
constexpr int kSmallMessageMax = 258;
constexpr int kDatagramMax = 100;  // discovery datagrams are received into this much
constexpr int kNodeNameMax = 32;   // names in zone and node entries
constexpr int kTimingSize = 18;
constexpr uint16_t kTransportPort = 5003;
constexpr char kServiceTag[] = "ZT Dex 3.0";  // 10 characters and its NUL
constexpr int kServiceTagSize = sizeof kServiceTag;

enum MessageType : uint8_t {
  kDiscoveryRequest = 1,
  kDiscoveryReply = 2,
  kStatusQuery = 17,
  kStatusReply = 18,
  kCall = 33,
  kReply = 34,
  kAttention = 49,
  kHoldOn = 50,
  kHoldOff = 51,
  kKeepAlive = 65,
};

// The "CNFG1" resource, little-endian.
struct TransportTiming {
  int16_t discoveryRounds;
  int16_t roundWait;           // ms
  uint32_t keepAliveInterval;  // ms, idle outgoing sessions
  uint32_t silenceLimit;       // ms, before the host sends keep-alives
  int16_t timeOut;             // ms: connect, name look-up and status
};
TransportTiming DecodeTiming(const uint8_t bytes[kTimingSize]);
// Rounds and waits of a search, tripled while Ctrl is held when it starts.
int32_t DiscoveryRounds(const TransportTiming& t, bool control);
uint32_t DiscoveryRoundWait(const TransportTiming& t, bool control);
uint32_t LookupTimeOut(const TransportTiming& t, bool control);

void WriteHeader(uint8_t* message, uint16_t length, uint8_t type);
// The header's total length and type; false with fewer than 4 bytes.
bool ReadHeader(const uint8_t* bytes, size_t count, uint16_t* length, uint8_t* type);

// Writes a DiscoveryRequest into message (at least 15 bytes); gives its length.
uint16_t BuildDiscoveryRequest(uint8_t* message);
// The DiscoveryReply: tag and NUL, the node name and NUL, the dotted address as a Str255.
// 0 when it does not fit in size.
uint16_t BuildDiscoveryReply(uint8_t* message, size_t size, const char* nodeName,
                             const char* dotted);

// A received datagram of count bytes: a DiscoveryRequest whose payload is the tag.
bool IsDiscoveryRequest(const uint8_t* datagram, size_t count);
// A DiscoveryReply: the name after the tag, cut to 32 characters (name gets a NUL too).
bool ReadDiscoveryReply(const uint8_t* datagram, size_t count, char name[kNodeNameMax + 1]);

// Where a status reply being read stands after count bytes.
enum StatusProgress { kStatusNeedMore, kStatusComplete, kStatusBad };
StatusProgress CheckStatusReply(const uint8_t* bytes, size_t count);

// Windows character set to the Macintosh one (bytes 0..127 unchanged).
uint8_t WindowsToMac(uint8_t c);
