// Feeds arbitrary bytes as a host's status, as a peer would announce it, to the host list
// a guest makes of it and to the choice of every row: byte 0 chooses whether special names
// are left out, the rest is the status. The status gets an exactly sized copy, so ASan sees
// any read past what the peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "hosts.h"

namespace {

const uint8_t* gData = nullptr;
size_t gSize = 0;

void* NS_CALL GetStatus(int16_t* length, const AddrBlock*, IdleProc, uint32_t) {
  void* copy = std::malloc(gSize == 0 ? 1 : gSize);
  if (gSize != 0) std::memcpy(copy, gData, gSize);
  *length = int16_t(gSize);
  return copy;
}
void NS_CALL Free(void* block) { std::free(block); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 32767) return 0;
  gData = data + 1;
  gSize = size - 1;
  NetworkEntryTable = {};
  NetworkEntryTable.NS_GetNodeStatus = GetStatus;
  NetworkEntryTable.NS_FreeNodeStatus = Free;
  NetworkEntryTable.NS_FreeNodeList = Free;
  auto* list = static_cast<uint8_t*>(std::calloc(1, 2 + kHostEntrySize));
  const int16_t one = 1;
  std::memcpy(list, &one, 2);
  list[3] = 2;
  list[2 + 36] = 4;
  std::memcpy(list + 2 + 37, "Peer", 4);
  FilterHostList(list, data[0] & 1);
  const int16_t rows = HostCount(list) == 0 ? 0 : int16_t(1 + HostFileCount(HostEntry(list, 0)));
  for (int16_t row = -1; row <= rows; ++row) {
    FileSpec spec{};
    std::memcpy(spec.name, "\x06Orders", 7);
    FindFileOnHosts(row, list, spec, true);
    if (spec.name[0] > 31 || spec.remote.hostName[0] > 33) std::abort();
  }
  DisposeHostList(list);
  return 0;
}
