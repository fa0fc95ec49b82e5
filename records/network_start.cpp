// Starting and stopping the network: the transport module, the host's network user name
// and the protocol's state.
#include <cstring>

#include "engine_record_layer.h"
#include "guest_sessions.h"
#include "hosts.h"
#include "host_guest_protocol.h"
#include "lock_table.h"
#include "network_timing.h"
#include "record_layer_services.h"

Boolean NetworkStart(Str255 message) {
  ReadNetworkTiming();
  EngineBusyCount = 1;
  // The parameter block: in, the name to use when the transport finds none; out, the name
  // in use or why the transport could not start.
  Str255 block = {0};
  CopyUserName(block);
  const Boolean started = LoadNetworkModule(block);
  if (started) {
    std::memcpy(HostUserName, block, size_t(block[0]) + 1);
    RequestBuffer(0);
    RequestBuffer(1);
    InstalledNoticeHandler = AttentionReceived;
  }
  NetworkRunning = started;
  EngineBusyCount = 0;
  const int n = started && block[0] > kGuestNameMax ? kGuestNameMax : block[0];
  message[0] = uint8_t(n);
  std::memcpy(message + 1, block + 1, size_t(n));
  CurrentGuestSession = nullptr;
  CurrentGuestId = 0;
  GuestSessionList = nullptr;
  HostRequestPending = false;
  return started;
}

void NetworkStop() {
  // The files open as guests close their host sessions before the transport goes.
  if (NetworkRunning) CloseAllHostSessions();
  while (GuestSessionList != nullptr) CloseGuestSession(GuestSessionList);
  UnloadNetworkModule();
  NetworkEntryTable = {};
  InstalledNoticeHandler = nullptr;
  NetworkRunning = false;
}
