#include "network_entries.h"

NetworkEntryPoints NetworkEntryTable = {};
