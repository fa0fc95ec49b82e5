// What the lock table calls when an item is made or deleted under its lock: the record
// layer's entries (a new record listed in the file's all-records list, a deleted one taken
// out of it) beside Layout mode's. Without the record entries a record made by the
// program's own commands would be stored but listed nowhere, and lost once the file closes.
#pragma once

#include "locked_items.h"

// The layout half with the record layer's new-record and delete-record entries.
LockedItemServices ProgramLockedItemServices(const LockedItemServices& layoutHalf);
// Installs that table (start-up, after Layout mode's command handlers).
void InstallProgramLockedItemServices(const LockedItemServices& layoutHalf);
