// Recording fakes of services that are not built yet: the dialog toolkit, the shell, what
// the record layer calls in other subsystems and the network poll; the host services of the
// guest protocol (fake_host_services.cpp) and two fake transports (fake_transports.h).
// Every call is appended to the log as one line of text.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fakes {

std::vector<std::string>& Log();
// Clears the log, the dialog script, the record store and the halt record, and installs
// the recording halt.
void Reset();
// ProgressIdle answers "stop" after this many more calls (-1: never; Reset restores it).
void StopProgressAfter(int calls);
// What the recording ProgressIdle answers: true until the stop asked for is due.
bool ProgressGoesOn();
// Runs at every recording ProgressIdle while set (nil: nothing); Reset clears it.
void SetProgressIdleHook(void (*hook)());

// Items that ModalDialog answers, in turn (when empty: item 1).
std::deque<int16_t>& ModalItems();
// Called by ModalDialog with the item it is about to answer (the user's typing goes here).
std::function<void(int16_t)>& ModalDialogHook();
// Whether GetNewDialog gives a dialog (true by default).
void SetDialogAvailable(bool available);
// The texts last given to ParamText (^0) and SetIText, by item.
std::string& ParamText0();
std::map<int16_t, std::string>& ItemTexts();

// The recorded halt: -1 while the program has not halted.
int32_t HaltCode();
// What Reset calls to clear the recorded dialogs (set by the dialog fakes when linked).
void (*&ResetDialogsHook())();

// The clock of the record layer (ticks), advanced by hand; installed by Reset.
uint32_t& Ticks();
// Ticks added on every reading of the clock.
void SetTicksPerReading(uint32_t step);

// What the window's format selection chooses for a file: the system's formats, or (by
// default) the file's own.
void ChooseSystemFormats(bool chosen);
bool SystemFormatsChosen();

// Script state that error capture reads.
void SetScriptState(bool running, int16_t step, uint32_t options);
// The current file's title the alerts ask for.
void SetCurrentFileTitle(const char* fileTitle);
// Whether a text edit is active (false by default).
void SetTextEditActive(bool active);

// Runs instead of logging each NetworkPoll while set (nil: log again). Reset clears it.
void SetNetworkPollHook(void (*hook)());
// What LoadNetworkModule does (nil: it starts nothing and fails). Reset clears it.
void SetNetworkModuleLoader(uint8_t (*loader)(unsigned char* block));

// The stack space StackSpace reports to the record layer (0x7FFF unless set).
void SetStackSpace(uint16_t bytes);

// Text of a Str255 as a std::string.
std::string Text(const unsigned char* s);

}  // namespace fakes
