// The network transport plug-in named by the preferences, bound by ordinal once.
#pragma once

#include <cstdint>

#include "network_entries.h"
#include "tb_types.h"

// The transport's error numbers as the program reports them.
constexpr int16_t kNetNoProtocol = -9092;
constexpr int16_t kNetModuleMissing = -9103;
constexpr int16_t kNetModuleNotLoadable = -9102;
constexpr int16_t kNetWrongVersion = -9101;
// The host block's first word before NS_NetworkInit.
constexpr uint16_t kNetworkHostBlockWord = 0x2A01;

// The transport's module (nil when none is loaded) and the block handed to its start.
extern void* NetworkModule;
extern ZoneEntry NetworkHostBlock;

// Loads NetworkModuleFile (a plain file name) by full path from the program's folder,
// binds ordinals 1 to 20 (17021 must exist) and starts it with the frame window, block
// (a Str255: in the node name to fall back on, out the name in use) and the host block.
// True when it runs; otherwise nothing stays loaded and block holds the reason (string
// list 49, item error + 9109).
Boolean LoadNetworkModule(StringPtr block);
// Stops and frees the transport; nothing when none is loaded.
void UnloadNetworkModule();
// Two node addresses name the same node: kinds (byte 1) equal, then both kind 0 or the
// transport says so.
Boolean NetAddressesEqual(const AddrBlock* a, const AddrBlock* b);
// The transport's message entry: one of its notifications (WM_USER + 25 to + 50); 0 when
// no transport is loaded.
int32_t NS_NetworkMsg(uint32_t message, uint32_t wParam, int32_t lParam);
