// The shell, DDE servers, the mail system and a serial port, recorded.
#include <string>

#include "fakes.h"
#include "outside_program_fakes.h"
#include "sys_outside_programs.h"

namespace {

// ShellExecute reports success with values above 32, so 33 is the smallest success.
int32_t gShellResult = 33;
std::set<std::string> gServers;
// Points at the caller's own conversation variable, which must stay alive until SysDdeUninitialize
// or Reset forgets it.
uintptr_t* gConversation = nullptr;
uint32_t gNextInstance = 1;
int16_t gMailSystem = 0;
int32_t gMailOutcome = 0;

void Record(const std::string& line) { fakes::Log().push_back(line); }

// Folds only A to Z, so the result does not depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// A nil string is logged differently from an empty one.
std::string Text(const char* s) { return s != nullptr ? s : "(nil)"; }

}  // namespace

void outsidefakes::SetShellResult(int32_t result) { gShellResult = result; }
std::set<std::string>& outsidefakes::DdeServers() { return gServers; }
// Plays the server hanging up: the caller's handle becomes 0 without a log line, and the next
// SysDdeExecute fails.
void outsidefakes::DropDdeConversation() {
  if (gConversation != nullptr) *gConversation = 0;
}
void outsidefakes::SetMailSystem(int16_t system, int32_t outcome) {
  gMailSystem = system;
  gMailOutcome = outcome;
}
void outsidefakes::Reset() {
  gShellResult = 33;
  gServers.clear();
  // Forgotten without writing through it, since the variable of an earlier test may be gone.
  // Instance numbers run on across resets.
  gConversation = nullptr;
  gMailSystem = 0;
  gMailOutcome = 0;
}

int32_t SysShellExecute(const char* verb, const char* program, const char* parameters,
                        const char* directory, int16_t showCommand) {
  Record("ShellExecute " + Text(verb) + "|" + Text(program) + "|" + Text(parameters) + "|" +
         Text(directory) + "|" + std::to_string(showCommand));
  return gShellResult;
}

uint32_t SysDdeInitialize(uint32_t* instance, uintptr_t* conversation) {
  *instance = gNextInstance++;
  gConversation = conversation;
  Record("DdeInitialize");
  return 0;
}
uint32_t SysDdeConnect(uint32_t, const char* service, const char* topic) {
  Record("DdeConnect " + Text(service) + "|" + Text(topic));
  bool known = false;
  // Servers are listed as "service|topic" and compared without regard to case, so "Server|Topic"
  // answers service "SERVER" with topic "topic".
  for (const auto& s : gServers) known = known || Lower(s) == Lower(Text(service) + "|" + Text(topic));
  if (!known) return 0x400A;  // no conversation established
  if (gConversation != nullptr) *gConversation = 77;
  return 0;
}
uint32_t SysDdeExecute(uint32_t, const char* command, uint32_t timeout) {
  Record("DdeExecute " + Text(command) + "|" + std::to_string(timeout));
  // Success depends on the handle in the caller's variable, so clearing that variable has the same
  // effect as a disconnect.
  return gConversation != nullptr && *gConversation != 0 ? 0 : 0x400A;
}
void SysDdeDisconnect() {
  Record("DdeDisconnect");
  // The pointer is kept, so the program can connect again without a new SysDdeInitialize.
  if (gConversation != nullptr) *gConversation = 0;
}
void SysDdeUninitialize(uint32_t) {
  Record("DdeUninitialize");
  gConversation = nullptr;
}

int16_t SysMailSystemInUse() { return gMailSystem; }
int32_t SysSendMail(int16_t system, const SysMailMessage* m, Boolean withDialog) {
  // Recipients are joined as class:name pairs, so classes 1 and 2 with names A and B log as
  // "1:A;2:B".
  std::string recipients;
  for (uint32_t i = 0; i < m->recipientCount; ++i)
    recipients += (i ? ";" : "") + std::to_string(m->recipients[i].recipientClass) + ":" +
                  Text(m->recipients[i].name);
  Record("SendMail " + std::to_string(system) + " " + Text(m->subject) + "|" + Text(m->text) +
         "|" + recipients + "|" + Text(m->attachmentPath) + "|" + Text(m->attachmentName) + "|" +
         std::to_string(withDialog));
  return gMailOutcome;
}

void SysMailSentBeep() { Record("MailSentBeep"); }

uintptr_t SysOpenSerialPort(const char* name, uint32_t baudRate) {
  Record("OpenSerialPort " + Text(name) + " " + std::to_string(baudRate));
  return 5;
}
Boolean SysWriteSerialPort(uintptr_t, const char* bytes, uint32_t length) {
  // Built from the given length, so zero bytes in the data reach the log.
  Record("WriteSerialPort " + std::string(bytes, length));
  return true;
}
void SysCloseSerialPort(uintptr_t) { Record("CloseSerialPort"); }
