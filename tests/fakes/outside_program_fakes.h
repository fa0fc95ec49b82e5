// The programs outside this one as the steps see them (fake_outside_programs.cpp): every
// call is a line of fakes::Log(); the answers are the test's to set.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace outsidefakes {

// What SysShellExecute answers (33: done).
void SetShellResult(int32_t result);
// The DDE servers that accept a conversation: "service|topic", compared case-insensitively.
std::set<std::string>& DdeServers();
// The server ends the open conversation and will not have it back.
void DropDdeConversation();
// The mail system WIN.INI names and what the mail call answers.
void SetMailSystem(int16_t system, int32_t outcome);
// Every answer back to its default, the servers forgotten.
void Reset();

}  // namespace outsidefakes
