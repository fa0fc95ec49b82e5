// The node status this machine announces: the names of the files it shares.
#include <cstring>

#include "cursor_stack.h"
#include "file_commands.h"
#include "host_call.h"
#include "hosts.h"
#include "open_files.h"
#include "record_clock.h"
#include "record_layer_services.h"
#include "tb_text.h"

ZoneEntry LocalHostBlock = {{1, '*'}};
const AddrBlock NoHostAddress = {};
uint8_t SharedFilesStatus[kSharedFilesStatusSize];
int16_t SharedFilesStatusLength = 0;

namespace {

constexpr uint8_t kAnnounceCursor = 5;

const uint8_t* EntryName(int i) { return SharedFilesStatus + 2 + i * kStatusEntrySize; }

}  // namespace

void AnnounceSharedFiles() {
  PushCursor(kAnnounceCursor);
  std::memset(SharedFilesStatus, 0, sizeof SharedFilesStatus);
  // The kind word in this machine's order: the transport passes the block on as it is.
  const int16_t kind = kSharedFilesKind;
  std::memcpy(SharedFilesStatus, &kind, 2);
  int n = 0;
  for (const FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile) {
    if (!FileIsLocal(f) || !f->shared) continue;
    if (n == kMaxAnnouncedFiles) break;  // a 51st shared file is not announced
    uint8_t name[32] = {0};
    const int length = f->spec.name[0] > kSharedNameMax ? kSharedNameMax : f->spec.name[0];
    name[0] = uint8_t(length);
    std::memcpy(name + 1, f->spec.name + 1, size_t(length));
    int at = n;
    while (at > 0 && IUMagString(EntryName(at - 1) + 1, name + 1, EntryName(at - 1)[0],
                                 name[0]) > 0)
      --at;
    uint8_t* slot = SharedFilesStatus + 2 + at * kStatusEntrySize;
    std::memmove(slot + kStatusEntrySize, slot, size_t(n - at) * kStatusEntrySize);
    std::memset(slot, 0, kStatusEntrySize);
    std::memcpy(slot, name, sizeof name);  // the flags word stays 0: offered
    ++n;
  }
  SharedFilesStatusLength = n == 0 ? int16_t(0) : int16_t(2 + n * kStatusEntrySize);
  int16_t result = kNetNoErr;
  if (NetworkEntryTable.NS_SetNodeStatus != nullptr) {
    CallContext wait{kOrdinaryCall, 0, RecordLayerTicks()};
    result = NetworkEntryTable.NS_SetNodeStatus(SharedFilesStatus, SharedFilesStatusLength,
                                                HostCallIdle, uint32_t(uintptr_t(&wait)));
    EndCallContext(&wait);
  }
  PopCursor();
  if (SharedFilesStatusLength != 0 && result != kNetNoErr) FatalFileError(result);
}
