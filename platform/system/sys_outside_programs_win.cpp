// The Windows side: ShellExecuteA, the DDE Management Library as a client, Simple MAPI or
// SMI loaded from the system folder, and a serial port through its device name.
#include <windows.h>
#include <ddeml.h>
#include <mapi.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "sys_outside_programs.h"
#include "tb_startup.h"

namespace {

// Where the open conversation is kept (the caller's), while an instance exists.
uintptr_t* gConversation = nullptr;

// DDEML calls this on the thread that initialised the instance. Comparing handles keeps the end of
// some other conversation from overwriting the current one. A failed reconnect stores 0, and
// SysDdeExecute then reports that no conversation is established.
HDDEDATA CALLBACK DdeCallback(UINT type, UINT, HCONV conversation, HSZ, HSZ, HDDEDATA,
                              ULONG_PTR, ULONG_PTR) {
  // A server that drops the conversation is asked again; the next step connects anew
  // when that fails.
  if (type == XTYP_DISCONNECT && gConversation != nullptr &&
      *gConversation == reinterpret_cast<uintptr_t>(conversation))
    *gConversation = reinterpret_cast<uintptr_t>(DdeReconnect(conversation));
  return nullptr;
}

// Reads the caller's variable afresh each time, because the callback may have put a new handle
// there since the last step.
HCONV OpenConversation() {
  return gConversation != nullptr ? reinterpret_cast<HCONV>(*gConversation) : nullptr;
}

// A mail library from the system folder only, never from the current folder or the path.
HMODULE LoadSystemLibrary(const char* name) {
  // The folder takes at most 259 characters and the backslash one more, which leaves 16 bytes for
  // the name with its zero. Names longer than 15 characters would not fit.
  char path[MAX_PATH + 16];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  // GetSystemDirectoryA returns 0 on failure and the size it needs when the buffer is too small,
  // so either way path holds nothing usable.
  if (length == 0 || length >= MAX_PATH) return nullptr;
  path[length] = '\\';
  std::strcpy(path + length + 1, name);
  // With a full path, this flag makes the search for the library's own dependencies begin in the
  // library's folder instead of the program's.
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Loads the library for this one message, translates the message into MAPI's structures and frees
// the library again. The structures only point at the caller's texts, which must stay valid until
// the send returns.
int32_t SendSimpleMapi(const SysMailMessage* m, Boolean withDialog) {
  HMODULE library = LoadSystemLibrary("MAPI32.DLL");
  if (library == nullptr) return kSysMailNotSent;
  auto send = reinterpret_cast<LPMAPISENDMAIL>(
      reinterpret_cast<void*>(GetProcAddress(library, "MAPISendMail")));
  int32_t outcome = 26;  // no entry point: a mail system error, ignored
  if (send != nullptr) {
    // At least one element, so data() is a real pointer even without recipients; nRecipCount still
    // tells MAPI the true number.
    std::vector<MapiRecipDesc> recipients(m->recipientCount > 0 ? m->recipientCount : 1);
    for (uint32_t i = 0; i < m->recipientCount; ++i) {
      recipients[i] = MapiRecipDesc{};
      recipients[i].ulRecipClass = m->recipients[i].recipientClass;
      recipients[i].lpszName = const_cast<char*>(m->recipients[i].name);
    }
    MapiFileDesc file{};
    // A position of -1 tells MAPI that the attachment has no particular place in the text.
    file.nPosition = ULONG(-1);
    file.lpszPathName = const_cast<char*>(m->attachmentPath);
    file.lpszFileName = const_cast<char*>(m->attachmentName);
    MapiMessage message{};
    message.lpszSubject = const_cast<char*>(m->subject);
    message.lpszNoteText = const_cast<char*>(m->text);
    message.nRecipCount = m->recipientCount;
    message.lpRecips = recipients.data();
    message.nFileCount = m->attachmentPath != nullptr ? 1 : 0;
    message.lpFiles = m->attachmentPath != nullptr ? &file : nullptr;
    // MAPI_LOGON_UI is always set, so a logon window can appear even when withDialog is false.
    // MAPI_DIALOG adds the window for editing the message.
    const FLAGS flags = withDialog ? (MAPI_LOGON_UI | MAPI_DIALOG) : MAPI_LOGON_UI;
    // Session 0 lets MAPI use or open a session for this call alone. The window with the focus
    // becomes the parent of its dialogs.
    outcome = int32_t(send(0, reinterpret_cast<ULONG_PTR>(GetFocus()), &message, flags, 0));
  }
  FreeLibrary(library);
  return outcome;
}

// The older interface's entries: class, 0, name, 0, 0; a file: path, name, 0.
struct SmiRecipient {
  uint32_t recipientClass, reserved;
  const char* name;
  uint32_t unused[2];
};
struct SmiFile {
  const char* path;
  const char* name;
  uint32_t reserved;
};
// The sizes hold only with 4-byte pointers: 4 + 4 + 4 + 8 is 20 and three times 4 is 12. A 64-bit
// build stops here instead of passing the library entries of the wrong shape.
static_assert(sizeof(SmiRecipient) == 20 && sizeof(SmiFile) == 12, "SMI entries");
typedef LONG(WINAPI* SmiSendMail)(HWND, ULONG, SmiRecipient*, ULONG, SmiFile*, const char*,
                                  const char*, ULONG, ULONG, ULONG);

// Follows the same course as SendSimpleMapi, but the interface takes its values as separate
// arguments instead of one message structure.
int32_t SendSmi(const SysMailMessage* m, Boolean withDialog) {
  HMODULE library = LoadSystemLibrary("SMI.DLL");
  if (library == nullptr) return kSysMailNotSent;
  auto send = reinterpret_cast<SmiSendMail>(
      reinterpret_cast<void*>(GetProcAddress(library, "SMISendMail")));
  int32_t outcome = 16;
  if (send != nullptr) {
    std::vector<SmiRecipient> recipients(m->recipientCount > 0 ? m->recipientCount : 1);
    for (uint32_t i = 0; i < m->recipientCount; ++i)
      recipients[i] = SmiRecipient{m->recipients[i].recipientClass, 0, m->recipients[i].name, {0, 0}};
    // Filled in even without an attachment; the file count of 0 in the call is what says there is
    // none.
    SmiFile file{m->attachmentPath, m->attachmentName, 0};
    // This interface wants the text to end with a line end.
    std::string text;
    if (m->text != nullptr) text = std::string(m->text) + "\r";
    // The send may show a dialog that takes the focus, so the window that had it is remembered and
    // gets it back afterwards.
    HWND focus = GetFocus();
    outcome = int32_t(send(focus, m->recipientCount, recipients.data(),
                           m->attachmentPath != nullptr ? 1 : 0, &file, m->subject,
                           m->text != nullptr ? text.c_str() : nullptr, 0, withDialog ? 1 : 0, 0));
    SetFocus(focus);
  }
  FreeLibrary(library);
  return outcome;
}

}  // namespace

int32_t SysShellExecute(const char* verb, const char* program, const char* parameters,
                        const char* directory, int16_t showCommand) {
  // The frame window owns any message box the shell shows. The result is a number in the form of a
  // handle, not a handle to keep or free, so it is simply converted.
  HINSTANCE result = ShellExecuteA(static_cast<HWND>(ML_GetFrameWindow()), verb, program,
                                   parameters, directory, showCommand);
  return int32_t(reinterpret_cast<INT_PTR>(result));
}

uint32_t SysDdeInitialize(uint32_t* instance, uintptr_t* conversation) {
  // Must be 0 going in: DDEML takes another value as an existing instance to be changed.
  DWORD id = 0;
  const UINT result =
      DdeInitializeA(&id, DdeCallback, APPCMD_CLIENTONLY | CBF_FAIL_SELFCONNECTIONS, 0);
  if (result != DMLERR_NO_ERROR) {
    *instance = 0;
    return result;
  }
  *instance = id;
  // Only the pointer is kept, so the caller's variable must live until SysDdeUninitialize; the
  // callback may write to it at any time before then.
  gConversation = conversation;
  return 0;
}

// Needs an instance from SysDdeInitialize. The new handle goes to the caller's variable and
// replaces what was there, so an earlier conversation should be ended first with SysDdeDisconnect.
uint32_t SysDdeConnect(uint32_t instance, const char* service, const char* topic) {
  HSZ s = DdeCreateStringHandleA(instance, service, CP_WINANSI);
  HSZ t = s != nullptr ? DdeCreateStringHandleA(instance, topic, CP_WINANSI) : nullptr;
  if (s == nullptr || t == nullptr) {
    if (s != nullptr) DdeFreeStringHandle(instance, s);
    return kSysDdeNoStringHandle;
  }
  HCONV conversation = DdeConnect(instance, s, t, nullptr);
  uint32_t error = 0;
  if (conversation == nullptr) {
    // Asked before the string handles are freed, so that those calls cannot disturb the error. If
    // DDEML gives none, a general one is used, because 0 would read as success.
    error = DdeGetLastError(instance);
    if (error == 0) error = DMLERR_NO_CONV_ESTABLISHED;
  }
  // The names are needed only while connecting, so both handles are released whether or not it
  // succeeded.
  DdeFreeStringHandle(instance, s);
  DdeFreeStringHandle(instance, t);
  if (conversation != nullptr && gConversation != nullptr)
    *gConversation = reinterpret_cast<uintptr_t>(conversation);
  return error;
}

uint32_t SysDdeExecute(uint32_t instance, const char* command, uint32_t timeoutMilliseconds) {
  HCONV conversation = OpenConversation();
  if (conversation == nullptr) return DMLERR_NO_CONV_ESTABLISHED;
  DWORD status = 0;
  // Waits for the server's reply up to the timeout. For an execute the result only tells success
  // from failure; it is not a data handle that has to be freed.
  HDDEDATA done = DdeClientTransaction(
      reinterpret_cast<LPBYTE>(const_cast<char*>(command)), DWORD(std::strlen(command) + 1),
      conversation, nullptr, CF_TEXT, XTYP_EXECUTE, timeoutMilliseconds, &status);
  if (done != nullptr) return 0;
  const uint32_t error = DdeGetLastError(instance);
  return error != 0 ? error : DMLERR_NOTPROCESSED;
}

// The stored handle is cleared, so a second call does nothing and a later SysDdeExecute finds no
// conversation.
void SysDdeDisconnect() {
  HCONV conversation = OpenConversation();
  if (conversation != nullptr) DdeDisconnect(conversation);
  if (gConversation != nullptr) *gConversation = 0;
}

void SysDdeUninitialize(uint32_t instance) {
  if (instance != 0) DdeUninitialize(instance);
  // Cleared last, so the callback can still use it while the library shuts down, but nothing
  // touches the caller's variable afterwards.
  gConversation = nullptr;
}

// Reads the [Mail] section of WIN.INI. MAPI is asked first and wins when both entries are set; the
// number returned is the one SysSendMail takes as system.
int16_t SysMailSystemInUse() {
  if (GetProfileIntA("Mail", "MAPI", 0) != 0) return 1;
  if (GetProfileIntA("Mail", "SMI", 0) != 0) return 2;
  return 0;
}

int32_t SysSendMail(int16_t system, const SysMailMessage* message, Boolean withDialog) {
  if (message == nullptr) return kSysMailNotSent;
  if (system == 1) return SendSimpleMapi(message, withDialog);
  if (system == 2) return SendSmi(message, withDialog);
  return kSysMailNotSent;
}

void SysMailSentBeep() { MessageBeep(1); }

uintptr_t SysOpenSerialPort(const char* name, uint32_t baudRate) {
  if (!IsSerialPortName(name)) return 0;
  // The device name also reaches ports above COM9.
  char device[16] = "\\\\.\\";
  // At most 7 characters are added to the 4 of the prefix. The longest name let through, COM255,
  // has 6, which makes 10 and a zero in 16 bytes.
  std::strncat(device, name, 7);
  // Serial devices must be opened without sharing, so a port in use by another program fails here.
  HANDLE port = CreateFileA(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (port == INVALID_HANDLE_VALUE) return 0;
  DCB state{};
  state.DCBlength = sizeof state;
  // The settings are read first so that only the speed changes, while parity, data bits and flow
  // control stay as set up.
  if (GetCommState(port, &state)) {
    state.BaudRate = baudRate;
    SetCommState(port, &state);
  }
  return reinterpret_cast<uintptr_t>(port);
}

// A partly written text counts as a failure, as does port 0, the value SysOpenSerialPort returns
// when it cannot open one.
Boolean SysWriteSerialPort(uintptr_t port, const char* bytes, uint32_t length) {
  DWORD written = 0;
  return port != 0 && WriteFile(reinterpret_cast<HANDLE>(port), bytes, length, &written, nullptr) &&
         written == length;
}

void SysCloseSerialPort(uintptr_t port) {
  if (port != 0) CloseHandle(reinterpret_cast<HANDLE>(port));
}
