// Remote administration of a host. (Only what is used so far is declared here; the remote
// administration part of the record layer provides it.)
#pragma once

#include <cstdint>

#include "tb_types.h"

// The whole administration of the host of that address block (36 bytes) and name.
void RemoteAdministration(const uint8_t* hostAddress, ConstStr255Param hostName);
