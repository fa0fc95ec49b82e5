// The host/guest record protocol: the network's start and stop, its poll, and the
// attention notices between the host and its guests. (The sessions with guests are in
// guest_sessions.h, a call to a host in host_call.h.)
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "network_entries.h"

struct CallContext;
struct FileRecord;

// Guest session being served; 0 for the local user.
extern int16_t CurrentGuestId;

// Set when a notice of type 7, 13 or 14 waits for the host-requests dialog.
extern Boolean HostRequestPending;

// Loads and starts the transport named in the preferences; true when one runs. message in:
// ignored; out: the network user name (at most 32 characters), or why the transport could
// not start. Clears the guest sessions and the pending host request in every case.
Boolean NetworkStart(Str255 message);
// Unloads the transport and marks networking off.
void NetworkStop();

// One pass of network work: the transport's time, notices, new sessions, and the guests'
// requests for at most the poll's time budget. flags bit 0: do not show the host-requests
// dialog now.
void NetworkPoll(int16_t flags);

// Sends a notice of type about the current file to every other user of it (guests through
// the transport, the local user directly). text is a Str255. Only while networking runs.
void NotifyOtherUsers(FileNumber fileNumber, uint8_t type, const unsigned char* text);
// When the local user has the file open: notice 7 with the host's user name.
void AskGuestsToClose(FileNumber fileNumber);
// Idle procedure of NS_SendAttn: lets the network run while a guest takes the notice.
void NS_CALL AttentionSendIdle(uint32_t context);

// The attention procedure given to the transport: a notice from the host of session (0:
// from the local host side), checked before anything reads it; a malformed one is dropped.
void NS_CALL AttentionReceived(uint16_t sessionId, const uint8_t* notice, int16_t length);
// The record id a record notice (types 1 .. 6) names: the last component of its key, after
// the flag byte of type 4; empty when the text is not such a key.
void NoticeRecordId(const unsigned char* text, uint8_t type, unsigned char* recordId);
// Delivers the notices that arrived (NS_AttnReceived with the installed notice handler).
void ReceiveNotices(CallContext* context);
// The open file a notice from session is about (session 0: the local number in byte 0).
FileRecord* FindNoticeFile(uint16_t sessionId, int16_t fileNumber, uint8_t type);
