// What Update Link asks of the OLE objects of Data exchange, not built there yet: declared
// here under the owner's names. The program's stand-in (shell/pending_stand_ins.cpp) knows
// no objects; the tests' fake (tests/fakes/fake_step_commands.cpp) plays one.
#pragma once

#include "tb_types.h"

// The object's record (8 bytes in memory order: length, draw aspect, is a link, the link
// can be updated), kept by the object; false when it has none.
Boolean OleObjectRefCon(void* object, Handle* record);
// The link brought up to date from its source; false when that failed.
Boolean UpdateOleLink(void* object);
