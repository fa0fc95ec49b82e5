// Start-up state. (Only what is used so far is declared.)
#pragma once

#include "tb_types.h"

// Set once every initialiser has run and the message loop is about to start.
extern Boolean StartupFinished;
