// The Hosts dialog: the zones of the network, the hosts of the chosen zone and the files they
// share.
#pragma once

#include "file_paths.h"
#include "tb_types.h"

// True when a hosted file, or (with the Open dialog's administration option) a host to
// administer, was chosen: spec then is of kind 3 and the Open dialog's result state 2 or 3.
Boolean HostsDialog(FileSpec* spec);
