/*
 * Encodes and checks the bytes that nodes exchange, and decodes the timing resource. It keeps no
 * state: callers pass the buffers, and the builders return the length to send, or 0 where a reply
 * does not fit. Message lengths travel high byte first, while the timing resource is read low byte
 * first, so the two need separate helpers. The readers compare positions with the received byte
 * count before they look at a payload, and answer with a result instead of touching bytes beyond
 * it.
 */
#include "tcp_wire.h"

#include <cstring>

namespace {

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  // The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted
  // by 24 as an int would run into the sign bit.
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

// Length of the NUL-terminated text at p, never looking past end.
size_t BoundedLength(const uint8_t* p, const uint8_t* end) {
  // Text without a NUL counts up to end, so the result can equal the whole remaining length;
  // callers must not assume that a terminator follows.
  const uint8_t* q = p;
  while (q < end && *q != 0) ++q;
  return static_cast<size_t>(q - p);
}

}  // namespace

// Fields are read at fixed offsets, so neither struct padding nor the machine's byte order
// matters. Only the first 14 of the 18 bytes are used.
TransportTiming DecodeTiming(const uint8_t b[kTimingSize]) {
  TransportTiming t;
  t.discoveryRounds = static_cast<int16_t>(Le16(b));
  t.roundWait = static_cast<int16_t>(Le16(b + 2));
  t.keepAliveInterval = Le32(b + 4);
  t.silenceLimit = Le32(b + 8);
  t.timeOut = static_cast<int16_t>(Le16(b + 12));
  return t;
}

int32_t DiscoveryRounds(const TransportTiming& t, bool control) {
  return control ? t.discoveryRounds * 3 : t.discoveryRounds;
}

uint32_t DiscoveryRoundWait(const TransportTiming& t, bool control) {
  // A negative setting becomes 0 here; cast directly, -1 would turn into a wait of 4294967295 ms.
  uint32_t wait = t.roundWait > 0 ? static_cast<uint32_t>(t.roundWait) : 0;
  return control ? wait * 3 : wait;
}

uint32_t LookupTimeOut(const TransportTiming& t, bool control) {
  uint32_t wait = t.timeOut > 0 ? static_cast<uint32_t>(t.timeOut) : 0;
  return control ? wait * 3 : wait;
}

// The length counts the header too: 300 is 0x012C and is written as 01 2C.
void WriteHeader(uint8_t* m, uint16_t length, uint8_t type) {
  m[0] = static_cast<uint8_t>(length >> 8);
  m[1] = static_cast<uint8_t>(length);
  m[2] = type;
  m[3] = 0;
}

// Does not judge the length or type it returns, and leaves both outputs unset on false, so callers
// must test the result first.
bool ReadHeader(const uint8_t* b, size_t count, uint16_t* length, uint8_t* type) {
  if (count < kHeaderSize) return false;
  *length = static_cast<uint16_t>(b[0] << 8 | b[1]);
  *type = b[2];
  return true;
}

uint16_t BuildDiscoveryRequest(uint8_t* m) {
  std::memcpy(m + kHeaderSize, kServiceTag, kServiceTagSize);
  uint16_t length = kHeaderSize + kServiceTagSize;
  WriteHeader(m, length, kDiscoveryRequest);
  return length;
}

uint16_t BuildDiscoveryReply(uint8_t* m, size_t size, const char* nodeName, const char* dotted) {
  size_t name = std::strlen(nodeName), address = std::strlen(dotted);
  // The address is preceded by a single length byte, which cannot express more than 255.
  if (address > 255) return 0;
  size_t length = kHeaderSize + kServiceTagSize + name + 1 + 1 + address;
  if (length > size) return 0;
  uint8_t* p = m + kHeaderSize;
  std::memcpy(p, kServiceTag, kServiceTagSize);
  p += kServiceTagSize;
  std::memcpy(p, nodeName, name + 1);
  p += name + 1;
  *p++ = static_cast<uint8_t>(address);
  std::memcpy(p, dotted, address);
  WriteHeader(m, static_cast<uint16_t>(length), kDiscoveryReply);
  return static_cast<uint16_t>(length);
}

bool IsDiscoveryRequest(const uint8_t* d, size_t count) {
  if (count < kHeaderSize || d[2] != kDiscoveryRequest) return false;
  const uint8_t* payload = d + kHeaderSize;
  size_t n = BoundedLength(payload, d + count);
  // The length is compared first, which keeps memcmp within the received bytes. The tag is
  // accepted with its NUL or ending exactly at the datagram's end.
  return n == kServiceTagSize - 1 && std::memcmp(payload, kServiceTag, n) == 0;
}

bool ReadDiscoveryReply(const uint8_t* d, size_t count, char name[kNodeNameMax + 1]) {
  if (count <= kHeaderSize || d[2] != kDiscoveryReply) return false;
  const uint8_t* payload = d + kHeaderSize;
  const uint8_t* end = d + count;
  // The comparison includes the tag's NUL, so a longer tag that merely begins the same way is
  // refused.
  if (static_cast<size_t>(end - payload) < static_cast<size_t>(kServiceTagSize) ||
      std::memcmp(payload, kServiceTag, kServiceTagSize) != 0)
    return false;
  const uint8_t* text = payload + kServiceTagSize;
  // The name may be empty or lack its NUL; it then ends where the datagram does.
  size_t n = BoundedLength(text, end);
  if (n > kNodeNameMax) n = kNodeNameMax;
  std::memcpy(name, text, n);
  name[n] = 0;
  return true;
}

StatusProgress CheckStatusReply(const uint8_t* b, size_t count) {
  uint16_t length;
  uint8_t type;
  if (!ReadHeader(b, count, &length, &type)) return kStatusNeedMore;
  // Judged as soon as the header is in, so a bad reply is not waited for. With a stated length of
  // 18, 4 bytes need more, 18 are complete and 19 are bad, as nothing may follow the reply.
  if (type != kStatusReply || length < kHeaderSize || length > kMessageMax || count > length)
    return kStatusBad;
  return count == length ? kStatusComplete : kStatusNeedMore;
}

namespace {
// Row = high nibble of the Windows byte, from 0x80.
constexpr uint8_t kWindowsToMac[128] = {
    0xAD, 0xB0, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0, 0xF6, 0xE4, 0xB2, 0xDC, 0xCE, 0xB3, 0xB7, 0xB8,
    0xB9, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1, 0xF7, 0xAA, 0xBA, 0xDD, 0xCF, 0xBD, 0xC3, 0xD9,
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0xC5, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0xC6, 0xA8, 0xF8,
    0xA1, 0xB1, 0xD7, 0xDA, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0xDE, 0xBC, 0xC8, 0xDF, 0xF0, 0xF5, 0xC0,
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,
    0xF9, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0xFA, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xFB, 0xFD, 0xA7,
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0xB6, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0xFE, 0xFF, 0xD8,
};
}  // namespace

// The table starts at 0x80, hence the subtraction; the upper 128 byte values index exactly its 128
// entries.
uint8_t WindowsToMac(uint8_t c) { return c < 0x80 ? c : kWindowsToMac[c - 0x80]; }
