// State of the script engine that other subsystems read. (Only what is used so far is
// declared here.)
#pragma once

#include "tb_types.h"

extern Boolean ScriptRunning;
// False while the running script has switched user abort off.
extern Boolean ScriptAllowsUserAbort;
