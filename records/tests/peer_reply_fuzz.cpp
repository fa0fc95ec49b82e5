// Feeds arbitrary peer data to every reader of it on the guest's side of the protocol.
// Byte 0 of an input chooses the reader, the rest is what the peer sent:
//   0  an attention notice: decoded (an accepted notice encodes back to the same bytes)
//      and delivered, to a file open from that host among others;
//   1  the number fields of a request and a reply of command byte 1 converted to and from
//      the wire: what lies within the length comes back unchanged, nothing outside is read;
//   2  the host's reply to an open, a get, a next, a previous and a next key of a hosted
//      number: taken without reading past the reply or trusting its length words.
// Each input gets an exactly sized copy, so ASan sees any read past what the peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "attention_notices.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "file_record.h"
#include "host_guest_protocol.h"
#include "kind_keys.h"
#include "open_files.h"
#include "request_swaps.h"

namespace {

constexpr uint16_t kHostSession = 3;
FileRecord gFile{};
FileNumber gHosted = kNoFileNumber;
std::vector<uint8_t> gReply;

void Setup() {
  fakes::Reset();
  ResetFileNumberTable();
  InitKindKeys();
  fakes::InstallLoopTransport();
  fakes::SetHostCallHandler([](uint16_t, std::vector<uint8_t>& buffer) {
    buffer = gReply;
    return int16_t(0);
  });
  // The file the notices are about: open from the host of session 3 as its number 0x21,
  // with a temporary store of this machine for its change queue.
  NewFileNumber(&gFile.mainFile);
  FileNumberEntry* entry = GetFileNumberEntry(gFile.mainFile);
  entry->Kind = kFileNumberOnHost;
  entry->HostSession = kHostSession;
  entry->EngineRef = 0x21;
  NewFileNumber(&gFile.temporaryStore);
  const unsigned char temp[] = "\x0Fpeer_reply.tmp";
  OSDelete("peer_reply.tmp");
  if (!DbCreateFile(gFile.temporaryStore, temp, 0)) std::abort();
  fakes::AddOpenFile("Hosted", &gFile);
  NewFileNumber(&gHosted);
}

void Notice(const uint8_t* data, size_t size) {
  std::vector<uint8_t> copy(data, data + size);
  AttentionNotice notice{};
  if (DecodeAttentionNotice(copy.data(), int32_t(copy.size()), &notice)) {
    uint8_t again[kNoticeBufferSize];
    const int16_t length = EncodeAttentionNotice(notice, again);
    if (size_t(length) != size || std::memcmp(again, data, size) != 0) std::abort();
  }
  // The session from the notice's own first byte: this host, another, or the local side.
  const uint16_t session = size > 0 ? uint16_t(data[0] % 3 == 0 ? 0 : data[0] % 3 + 2) : 3;
  AttentionReceived(session, copy.data(), int16_t(copy.size() > 32767 ? 32767 : copy.size()));
  HostRequestPending = false;
}

void Swaps(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const uint8_t command = data[0];
  std::vector<uint8_t> request(data + 1, data + size);
  const int32_t length = int32_t(request.size());
  std::vector<uint8_t> reply = request;
  SwapRequest(request.data(), length, kFromWire);
  SwapRequest(request.data(), length, kToWire);
  if (std::memcmp(request.data(), data + 1, request.size()) != 0) std::abort();
  SwapReply(reply.data(), command, length, kToWire);
  SwapReply(reply.data(), command, length, kFromWire);
  if (std::memcmp(reply.data(), data + 1, reply.size()) != 0) std::abort();
}

void Replies(const uint8_t* data, size_t size) {
  gReply.assign(data, data + (size > kNetPayloadMax ? kNetPayloadMax : size));
  const unsigned char name[] = "\x06Orders";
  FileNumberEntry* entry = GetFileNumberEntry(gHosted);
  entry->Kind = kFileNumberReserved;
  if (!DbOpenFile(gHosted, name, 0, kHostSession, 0)) {
    // The reply refused the open: the number is on the host all the same for the reads.
    entry->Kind = kFileNumberOnHost;
    entry->HostSession = kHostSession;
    entry->EngineRef = 0x22;
  }
  const unsigned char key[] = {2, 1, 'R'};
  unsigned char value[256];
  DbGet(gHosted, key, value);
  EngineKey next;
  uint8_t big[kEngMaxData + 2];
  int16_t length = 0;
  DbGetData(gHosted, key, big, &length);
  DbNextData(gHosted, next, big, &length);
  DbPrevData(gHosted, next, big, &length);
  DbNextKey(gHosted, next);
  DbPrevKey(gHosted, next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    Setup();
    ready = true;
  }
  if (size < 1) return 0;
  switch (data[0] % 3) {
    case 0:
      Notice(data + 1, size - 1);
      break;
    case 1:
      Swaps(data + 1, size - 1);
      break;
    default:
      Replies(data + 1, size - 1);
      break;
  }
  fakes::HostCalls().clear();
  return 0;
}
