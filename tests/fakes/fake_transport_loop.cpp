/*
 * Replaces the network transport with queues in memory, reached through NetworkEntryTable. Calls
 * to a host are recorded and answered by the handler a test sets, while guest calls and new
 * sessions wait in queues until the code under test polls for them. Replies, notices and closed
 * sessions are kept for the test to read. InstallLoopTransport must run before a test sets its
 * handler or queues anything, because it empties all of this state.
 */
#include <cstring>

#include "fake_transports.h"
#include "network_entries.h"

namespace fakes {

namespace {

std::vector<HostCall> gHostCalls;
HostCallHandler gHandler;
std::deque<std::pair<uint16_t, std::vector<uint8_t>>> gGuestCalls;
std::vector<std::vector<uint8_t>> gGuestReplies;
std::vector<uint16_t> gClosed;
std::deque<uint16_t> gNewSessions;
std::vector<SentNotice> gSentNotices;

int16_t NS_CALL CallRemote(uint16_t session, void* buffer, uint16_t* length, IdleProc idle,
                           uint32_t user) {
  std::vector<uint8_t> bytes(static_cast<uint8_t*>(buffer),
                             static_cast<uint8_t*>(buffer) + *length);
  // The record takes its own copy before the handler runs, so it keeps the request when bytes
  // becomes the reply.
  gHostCalls.push_back({session, bytes});
  if (idle != nullptr) idle(user);
  int16_t result = 0;
  if (gHandler)
    result = gHandler(session, bytes);
  else
    bytes.clear();
  // On an error the caller's buffer and length still hold the request. With no handler set, the
  // call succeeds with an empty reply.
  if (result != 0) return result;
  // Replies are cut to kNetPayloadMax, so the caller's buffer must have that much room however
  // short its request was.
  if (bytes.size() > kNetPayloadMax) bytes.resize(kNetPayloadMax);
  std::memcpy(buffer, bytes.data(), bytes.size());
  *length = uint16_t(bytes.size());
  return 0;
}

int16_t NS_CALL CallReceived(uint16_t session, RequestHandler handler) {
  // Takes the oldest call of this session and leaves the others in order: with sessions 2, 1, 2
  // queued, a poll for 1 removes the middle one.
  for (auto call = gGuestCalls.begin(); call != gGuestCalls.end(); ++call) {
    if (call->first != session) continue;
    // Full size whatever the request's length, because the handler writes its reply over the
    // request.
    std::vector<uint8_t> buffer(kNetPayloadMax, 0);
    std::memcpy(buffer.data(), call->second.data(), call->second.size());
    uint16_t length = uint16_t(call->second.size());
    // Removed before the handler runs, so a handler that polls again does not get the same call
    // twice.
    gGuestCalls.erase(call);
    handler(buffer.data(), &length);
    // The handler has set length to the reply's size by now.
    buffer.resize(length);
    gGuestReplies.push_back(buffer);
    return 0;
  }
  return 0;  // nothing pending
}

void NS_CALL CloseSession(uint16_t session) { gClosed.push_back(session); }

void NS_CALL OpenSessionReceived(NewSessionHandler handler) {
  if (gNewSessions.empty()) return;
  uint16_t session = gNewSessions.front();
  // One session is handed over per poll, and it leaves the queue before the handler runs.
  gNewSessions.pop_front();
  handler(session);
}

void NS_CALL AttnReceived(void*, int16_t, AttnHandler, IdleProc, uint32_t) {}

void NS_CALL NetworkIdle() {}

int16_t NS_CALL SendAttn(uint16_t session, const void* data, uint16_t length, IdleProc idle,
                         uint32_t user) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  // The data is copied, so the sender may reuse its buffer at once.
  gSentNotices.push_back({session, std::vector<uint8_t>(bytes, bytes + length)});
  if (idle != nullptr) idle(user);
  return 0;
}

}  // namespace

void InstallLoopTransport() {
  gHostCalls.clear();
  gHandler = nullptr;
  gGuestCalls.clear();
  gGuestReplies.clear();
  gClosed.clear();
  gNewSessions.clear();
  gSentNotices.clear();
  // Clears the whole table first, so an entry not set below is null and not left from an earlier
  // transport.
  NetworkEntryTable = NetworkEntryPoints{};
  NetworkEntryTable.NS_NetworkIdle = NetworkIdle;
  NetworkEntryTable.NS_SendAttn = SendAttn;
  NetworkEntryTable.NS_CallRemoteSession = CallRemote;
  NetworkEntryTable.NS_CallSessionReceived = CallReceived;
  NetworkEntryTable.NS_CloseSession = CloseSession;
  NetworkEntryTable.NS_OpenSessionReceived = OpenSessionReceived;
  NetworkEntryTable.NS_AttnReceived = AttnReceived;
}

std::vector<HostCall>& HostCalls() { return gHostCalls; }
void SetHostCallHandler(HostCallHandler handler) { gHandler = std::move(handler); }
void QueueGuestCall(uint16_t session, const std::vector<uint8_t>& request) {
  gGuestCalls.push_back({session, request});
}
std::vector<std::vector<uint8_t>>& GuestReplies() { return gGuestReplies; }
std::vector<uint16_t>& ClosedSessions() { return gClosed; }
void QueueNewSession(uint16_t session) { gNewSessions.push_back(session); }
std::vector<SentNotice>& SentNotices() { return gSentNotices; }

}  // namespace fakes
