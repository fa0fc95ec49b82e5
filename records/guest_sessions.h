// The host's sessions with its guests: one GuestSession per incoming transport session,
// and the request procedure the transport calls to serve a guest's call.
#pragma once

#include <cstdint>

#include "network_entries.h"
#include "tb_types.h"

struct LockContext;

constexpr int kGuestNameMax = 32;

struct GuestSession {
  GuestSession* next;
  uint16_t sessionId;                         // from the transport; never 0
  unsigned char userName[kGuestNameMax + 1];  // empty until the guest identifies itself
  LockContext* lockContexts;
};

extern GuestSession* GuestSessionList;
// The guest being served; nil for the local user.
extern GuestSession* CurrentGuestSession;
// False when the request just served was refused (the poll then closes the session).
extern Boolean GuestRequestServed;

// A new session with an empty name and no lock contexts, at the head of the list.
void NS_CALL AddGuestSession(uint16_t sessionId);
// Unlinks the session, frees every file number it owns, disposes of its lock contexts
// (clearing the guest slots of their files), closes the transport session and frees it.
void CloseGuestSession(GuestSession* session);
GuestSession* FindGuestSession(uint16_t sessionId);

// Serves one call of the current session: converts the request from wire order, runs it
// through the interpreter with the session's lock contexts, converts the reply. A refused
// request clears GuestRequestServed and leaves an empty reply.
void NS_CALL ServeGuestRequest(uint8_t* request, uint16_t* length);

// One round over the sessions: serves the pending call of each, and closes a session whose
// call failed or was refused (ending the round there, as the next session may be gone).
// Returns the number of requests served.
int32_t ServeGuestCalls();
