// Feeds arbitrary bytes as an administered host's replies: byte 0 says whether the part is
// the first of its request, the rest is the reply, merged twice into one state (as the parts
// of a request follow each other) and read as a message list. Each reply gets an exactly
// sized copy, so ASan sees any read past what the peer sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "remote_administration.h"

namespace {

void Check(const ServerAdminState& s) {
  if (s.guestCount < 0 || s.guestCount > kAdminTableMax || s.userCount < 0 ||
      s.userCount > kAdminTableMax || s.fileCount < 0 || s.fileCount > kAdminTableMax)
    std::abort();
  for (int i = 0; i < s.guestCount; ++i)
    if (s.guests[i].name[0] >= kAdminNameSize) std::abort();
  for (int i = 0; i < s.userCount; ++i)
    if (s.users[i].name[0] >= kAdminNameSize || s.users[i].openFiles > s.fileCount) std::abort();
  for (int i = 0; i < s.fileCount; ++i) {
    if (s.files[i].name[0] >= kAdminNameSize) std::abort();
    for (uint8_t state : s.files[i].userState)
      if (state > 2) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4624) return 0;
  const size_t n = size - 1;
  std::unique_ptr<uint8_t[]> reply(new uint8_t[n == 0 ? 1 : n]);
  if (n != 0) std::memcpy(reply.get(), data + 1, n);
  auto state = std::make_unique<ServerAdminState>();
  MergeAdminStatusReply(*state, reply.get(), int32_t(n), (data[0] & 1) != 0);
  Check(*state);
  MergeAdminStatusReply(*state, reply.get(), int32_t(n), false);
  Check(*state);
  Str255 texts[8];
  const int16_t count = ReadAdminMessageList(reply.get(), int32_t(n), texts, 8);
  if (count > 8) std::abort();
  return 0;
}
