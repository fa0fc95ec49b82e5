// Send DDE Execute and the DDE conversation it keeps open while a script runs: one
// conversation, reused while the service and topic stay the same, ended when the script
// halts.
#pragma once

#include "error_numbers.h"

struct FileRecord;

// Forgets the conversation of an earlier script (a fresh start), without calling DDE.
void ResetDdeState();
// Disconnects and ends the DDE instance (the script halts, or another conversation starts).
void EndDdeConversation();
// Send DDE Execute (64): every failure is 3; the DDE error numbers stay inside.
ErrorNumber SendDdeExecuteStep(FileRecord* file);
