// Fake network transports for tests, installed into NetworkEntryTable.
//
// The loop transport keeps everything in this process: calls the program makes to a host
// go to a handler the test gives (or get an empty reply), and calls of guests are queued
// by the test and served through NS_CallSessionReceived, their replies kept.
//
// The socket transport joins two processes through one end each of a socket pair, framed
// as the transports frame messages on a session (16-bit big-endian total length, type,
// zero, payload): the calling side sends a Call and waits for the Reply; the serving side
// waits for a Call, runs the request procedure and sends the Reply. A closed peer gives
// -20 (no such session). (Host build only.)
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "file_record.h"

namespace fakes {

void InstallLoopTransport();

// Calls made to hosts: session and request bytes as sent (wire order).
struct HostCall {
  uint16_t session;
  std::vector<uint8_t> request;
};
std::vector<HostCall>& HostCalls();
// Answers a call to a host: rewrites the buffer with the reply and returns the transport's
// result (0 or an error). Without a handler the reply is empty.
typedef std::function<int16_t(uint16_t session, std::vector<uint8_t>& buffer)> HostCallHandler;
void SetHostCallHandler(HostCallHandler handler);

// Calls of guests, served one per NS_CallSessionReceived of their session.
void QueueGuestCall(uint16_t session, const std::vector<uint8_t>& request);
// Replies sent to guests, in order (wire order).
std::vector<std::vector<uint8_t>>& GuestReplies();
std::vector<uint16_t>& ClosedSessions();
// A new incoming session that NS_OpenSessionReceived reports next.
void QueueNewSession(uint16_t session);
// Notices sent to guests (NS_SendAttn), in order, as sent.
struct SentNotice {
  uint16_t session;
  std::vector<uint8_t> bytes;
};
std::vector<SentNotice>& SentNotices();

// The socket transport on descriptor fd (one end of a socket pair), for session.
void InstallSocketTransport(int fd, uint16_t session);

// The open files FindOpenFileByName searches (by name, first 31 characters).
void AddOpenFile(const std::string& name, FileRecord* file);
void ClearOpenFiles();

}  // namespace fakes
