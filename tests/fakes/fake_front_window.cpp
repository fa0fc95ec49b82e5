// The front document window the dispatcher's tests choose (command_fakes.h), in a file of
// its own so that a test linking the real search ahead of the fakes gets that one.
#include "command_fakes.h"
#include "window_search.h"

WindowRecord* FrontDocumentWindow() { return shellfakes::FrontWindow; }
