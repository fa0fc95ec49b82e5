// Recording fakes of the services the shell's start-up, file tables and shutdown call
// (the routines of shell/pending_services.h and the shell's own Windows-only stages).
// Every call is appended to Calls() as one line of text.
#pragma once

#include <string>
#include <vector>

namespace shellfakes {
std::vector<std::string>& Calls();
void Reset();
}  // namespace shellfakes
