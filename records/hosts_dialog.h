// The Hosts dialog: hosts found on the network and the files they share. (Only what is used
// so far is declared here; the hosts part of the record layer provides it.)
#pragma once

#include "file_paths.h"
#include "tb_types.h"

// True when a hosted file was chosen (spec then is of kind 3); sets the Open dialog's result
// state (2 a hosted file, 3 a host to administer).
Boolean HostsDialog(FileSpec* spec);
