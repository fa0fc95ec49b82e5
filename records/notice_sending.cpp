// Notices about a file to its other users: each guest that has it open (through the
// transport, at the number that guest holds) and the local user of the host (directly).
#include <cstring>

#include "attention_notices.h"
#include "engine_record_layer.h"
#include "event_keys.h"
#include "guest_sessions.h"
#include "host_guest_protocol.h"
#include "lock_table.h"
#include "open_files.h"
#include "record_clock.h"
#include "record_layer_services.h"

namespace {

// Context of one NS_SendAttn, handed back to AttentionSendIdle.
struct SendContext {
  uint16_t sessionId;
  uint32_t startTime;
};

void SendNotice(FileRecord* file, uint8_t type, const unsigned char* text) {
  AttentionNotice notice{};
  notice.type = type;
  std::memcpy(notice.text, text, size_t(text[0]) + 1);
  uint8_t wire[kNoticeBufferSize];
  for (GuestSession* guest = GuestSessionList; guest != nullptr; guest = guest->next) {
    for (LockContext* context = guest->lockContexts; context != nullptr; context = context->next) {
      if (context->file != file || context == CurrentLockContext) continue;
      notice.fileNumber = int16_t(context->fileNumber);
      const int16_t length = EncodeAttentionNotice(notice, wire);
      SendContext send{guest->sessionId, RecordLayerTicks()};
      if (NetworkEntryTable.NS_SendAttn != nullptr)
        NetworkEntryTable.NS_SendAttn(guest->sessionId, wire, uint16_t(length), AttentionSendIdle,
                                      uint32_t(uintptr_t(&send)));
    }
  }
  // The local user hears of what a guest did.
  if (file->localLockContext != nullptr && CurrentGuestSession != nullptr) {
    notice.fileNumber = int16_t(file->mainFile);
    const int16_t length = EncodeAttentionNotice(notice, wire);
    AttentionReceived(0, wire, length);
  }
}

}  // namespace

void NotifyOtherUsers(FileNumber fileNumber, uint8_t type, const unsigned char* text) {
  if (!NetworkRunning) return;
  FileRecord* file = CurrentFileRecord != nullptr ? CurrentFileRecord
                                                  : FindOpenFileByNumber(fileNumber);
  if (file == nullptr) return;
  SendNotice(file, type, text);
}

void AskGuestsToClose(FileNumber fileNumber) {
  if (!NetworkRunning) return;
  FileRecord* file = FindOpenFileByNumber(fileNumber);
  if (file == nullptr || file->localLockContext == nullptr) return;
  unsigned char name[256];
  const int n = HostUserName[0] > kGuestNameMax ? kGuestNameMax : HostUserName[0];
  name[0] = uint8_t(n);
  std::memcpy(name + 1, HostUserName + 1, size_t(n));
  GuestSession* requester = CurrentGuestSession;
  LockContext* own = CurrentLockContext;
  CurrentGuestSession = nullptr;  // the host's own user asks
  CurrentLockContext = nullptr;
  SendNotice(file, kNoticeHostMessage, name);
  CurrentGuestSession = requester;
  CurrentLockContext = own;
}

void NS_CALL AttentionSendIdle(uint32_t user) {
  (void)user;
  // The guest takes the notice on its own poll; meanwhile other work must not begin here.
  ++EngineBusyCount;
  YieldToNetwork();
  --EngineBusyCount;
}
