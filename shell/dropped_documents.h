// Whether the first copy, once its frame exists, posts itself the message that opens the
// documents handed over in "File Dropped": when it has a command line of its own, and also
// when other copies left documents there while it was starting (they found no frame to
// tell). Never on Win32s, where a hand-over travels with the message itself.
#pragma once

#include "tb_types.h"

// commandLine and droppedValue may be nil; blanks alone count as empty.
Boolean OpenDroppedDocumentsAtStart(Boolean isWin32s, const char* commandLine,
                                    const char* droppedValue);
