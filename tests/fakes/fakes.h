// Recording fakes of services that are not built yet: the dialog toolkit, the shell,
// the engine record layer and the network poll; the host services of the guest protocol
// (fake_host_services.cpp) and two fake transports (fake_transports.h).
// Every call is appended to the log as one line of text.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace fakes {

std::vector<std::string>& Log();
// Clears the log, the dialog script, the record store and the halt record, and installs
// the recording halt.
void Reset();

// Items that ModalDialog answers, in turn (when empty: item 1).
std::deque<int16_t>& ModalItems();
// Whether GetNewDialog gives a dialog (true by default).
void SetDialogAvailable(bool available);
// The texts last given to ParamText (^0) and SetIText, by item.
std::string& ParamText0();
std::map<int16_t, std::string>& ItemTexts();

// The recorded halt: -1 while the program has not halted.
int32_t HaltCode();

// Records of the fake engine record layer, by file number and key bytes.
std::map<std::pair<int8_t, std::string>, std::string>& Records();
// Name DbFileName answers for a file number (nil when not set).
void SetFileName(int8_t fileNumber, const char* name);

// Runs instead of logging each NetworkPoll while set (nil: log again). Reset clears it.
void SetNetworkPollHook(void (*hook)());

// Text of a Str255 as a std::string.
std::string Text(const unsigned char* s);

}  // namespace fakes
