/*
 * Keeps the linked list of guest sessions and serves their calls. ServeGuestCalls makes one
 * session current and hands ServeGuestRequest to the transport, which calls it back with the
 * request; the reply is written over the request in the same buffer. The outcome returns through
 * GuestRequestServed, and a refusal or transport error closes the session.
 */
#include "guest_sessions.h"

#include <cstring>
#include <new>

#include "file_commands.h"
#include "file_numbers.h"
#include "host_guest_protocol.h"
#include "lock_table.h"
#include "request_swaps.h"

GuestSession* GuestSessionList = nullptr;
GuestSession* CurrentGuestSession = nullptr;
Boolean GuestRequestServed = true;

namespace {
// Counts requests that reached RunFileCommand, including those it refused; a request rejected for
// its size is not counted.
int32_t gServedCount = 0;
}

void NS_CALL AddGuestSession(uint16_t sessionId) {
  GuestSession* session = new (std::nothrow) GuestSession();
  if (session == nullptr) {
    // Without a record the session could never be served, so the transport's side is closed at
    // once.
    if (NetworkEntryTable.NS_CloseSession != nullptr) NetworkEntryTable.NS_CloseSession(sessionId);
    return;
  }
  session->sessionId = sessionId;
  session->next = GuestSessionList;
  GuestSessionList = session;
}

GuestSession* FindGuestSession(uint16_t sessionId) {
  for (GuestSession* s = GuestSessionList; s != nullptr; s = s->next)
    if (s->sessionId == sessionId) return s;
  return nullptr;
}

// Walking by link address lets the head and later sessions be unlinked alike; a session not in the
// list is left untouched. The delete comes last because the steps before it still read the
// session's id and lock contexts.
void CloseGuestSession(GuestSession* session) {
  for (GuestSession** link = &GuestSessionList; *link != nullptr; link = &(*link)->next) {
    if (*link != session) continue;
    *link = session->next;
    FreeGuestFileNumbers(int16_t(session->sessionId));
    DisposeLockContexts(&session->lockContexts);
    if (NetworkEntryTable.NS_CloseSession != nullptr)
      NetworkEntryTable.NS_CloseSession(session->sessionId);
    if (CurrentGuestSession == session) CurrentGuestSession = nullptr;
    delete session;
    return;
  }
}

void NS_CALL ServeGuestRequest(uint8_t* request, uint16_t* length) {
  GuestSession* session = CurrentGuestSession;
  int16_t size = int16_t(*length);
  if (session == nullptr || *length < kFileRequestHeader || *length > kFileRequestSize) {
    GuestRequestServed = false;
    *length = 0;
    return;
  }
  // Kept aside because the reply overwrites the request, and SwapReply needs the command to know
  // the reply's layout.
  uint8_t command = request[2];
  CurrentGuestId = int16_t(session->sessionId);
  SwapRequest(request, size, kFromWire);
  GuestRequestServed =
      RunFileCommand(request, FileNumber(request[0]), command, &size, session->lockContexts);
  // Set again after the command, whatever value the command left there.
  CurrentGuestSession = session;
  SwapReply(request, command, size, kToWire);
  *length = uint16_t(size);
  ++gServedCount;
}

int32_t ServeGuestCalls() {
  gServedCount = 0;
  if (NetworkEntryTable.NS_CallSessionReceived == nullptr) return 0;
  for (GuestSession* session = GuestSessionList; session != nullptr; session = session->next) {
    CurrentGuestSession = session;
    // Reset for each session: if the transport does not call the procedure, the flag stays true
    // and a quiet guest is not closed.
    GuestRequestServed = true;
    int16_t result =
        NetworkEntryTable.NS_CallSessionReceived(session->sessionId, ServeGuestRequest);
    CurrentGuestSession = nullptr;
    CurrentGuestId = 0;
    // The session is freed here, so the loop must not read its next field; the sessions behind it
    // wait for the next round.
    if (result != kNetNoErr || !GuestRequestServed) {
      CloseGuestSession(session);
      break;
    }
  }
  return gServedCount;
}
