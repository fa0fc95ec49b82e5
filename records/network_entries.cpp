/*
 * Defines the transport's shared state, empty until the network starts.
 */
#include "network_entries.h"

NetworkEntryPoints NetworkEntryTable = {};
AttnHandler InstalledNoticeHandler = nullptr;
