// What the script steps ask of programs outside this one: the shell opening or printing a
// document or starting a program, a DDE conversation, the mail system and a modem's serial
// port. Texts are zero-terminated in the Windows character set; each is handed on as the
// one argument it is, never through a command interpreter. The program links the Windows
// side; the native side has none of these and answers as a machine without them would.
#pragma once

#include <cstdint>

#include "tb_types.h"

// ShellExecute: above 32 success, 2 file not found, other numbers the shell's errors.
int32_t SysShellExecute(const char* verb, const char* program, const char* parameters,
                        const char* directory, int16_t showCommand);

// DDE, as a client only. *conversation is where the conversation's handle is kept: a
// server that drops it is reconnected there (0 when that fails). 0 or the DDE error.
constexpr uint32_t kSysDdeNoStringHandle = 4;
uint32_t SysDdeInitialize(uint32_t* instance, uintptr_t* conversation);
uint32_t SysDdeConnect(uint32_t instance, const char* service, const char* topic);
// The text is sent with its terminating zero as CF_TEXT.
uint32_t SysDdeExecute(uint32_t instance, const char* command, uint32_t timeoutMilliseconds);
void SysDdeDisconnect();
void SysDdeUninitialize(uint32_t instance);

// The mail system WIN.INI names: 0 none, 1 Simple MAPI, 2 SMI.
int16_t SysMailSystemInUse();
struct SysMailRecipient {
  uint32_t recipientClass;  // 1 To, 2 CC
  const char* name;
};
struct SysMailMessage {
  const char* subject;  // nil when empty
  const char* text;     // nil when empty
  const SysMailRecipient* recipients;
  uint32_t recipientCount;
  const char* attachmentPath;  // nil: no attachment
  const char* attachmentName;
};
constexpr int32_t kSysMailNotSent = -1;  // the library or its entry point is missing
// The mail system's outcome (0 sent), or kSysMailNotSent; withDialog lets the user edit it.
int32_t SysSendMail(int16_t system, const SysMailMessage* message, Boolean withDialog);
// The confirming sound of a mail handed over.
void SysMailSentBeep();

// A serial port by its name ("COM1" to "COM255" only), opened for reading and writing at a
// speed; 0 when it cannot be opened.
uintptr_t SysOpenSerialPort(const char* name, uint32_t baudRate);
Boolean SysWriteSerialPort(uintptr_t port, const char* bytes, uint32_t length);
void SysCloseSerialPort(uintptr_t port);
// True for "COM" and a number from 1 to 255, in any letter case: nothing else is opened.
Boolean IsSerialPortName(const char* name);
