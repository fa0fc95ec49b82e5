// The operating system as the network transports see it: sockets with their event
// notices, name look-ups, local memory blocks, the tick clock, the Ctrl key and the
// transport's registry values. Windows: WinSock 1.1 with notices posted to a window;
// native: POSIX sockets whose notices are polled for the "window" they were registered to.
// Every error is a WinSock error number (10035 would block, 10060 timed out, ...).
#pragma once

#include <cstdint>

typedef intptr_t SysSocket;
constexpr SysSocket kNoSocket = -1;

// Socket events as WinSock numbers them (the low word of a notice's lParam).
enum SysSocketEvent : uint16_t {
  kSockEventRead = 1,
  kSockEventWrite = 2,
  kSockEventAccept = 8,
  kSockEventConnect = 16,
  kSockEventClose = 32,
};

constexpr int32_t kSockWouldBlock = 10035;
constexpr int32_t kSockTimedOut = 10060;

typedef void(__attribute__((stdcall)) * SysIdleProc)(uint32_t user);

// Starts the socket layer asking for version 1.1. 0, or the error; *version gets the
// version granted (low byte major), *maxDatagram the datagram limit (0: none stated).
int32_t SockStartup(uint16_t* version, uint16_t* maxDatagram);
void SockCleanup();
int32_t SockLastError();

SysSocket SockOpenStream();
SysSocket SockOpenDatagram();
// Closes the socket and forgets its registration (no notice of it is handed out later).
void SockClose(SysSocket s);
// Asks for notices of events on s as message to window; makes s non-blocking. 0 or error.
int32_t SockNotify(SysSocket s, void* window, uint32_t message, uint16_t events);
int32_t SockSetNonBlocking(SysSocket s);
int32_t SockAllowBroadcast(SysSocket s);
// Addresses and ports are in network order, as they travel.
int32_t SockBind(SysSocket s, uint32_t address, uint16_t port);
int32_t SockListen(SysSocket s, int32_t backlog);
// The accepted socket inherits the listening socket's notices. kNoSocket on failure.
SysSocket SockAccept(SysSocket s);
// 0 when connected at once, else the error (kSockWouldBlock while it goes on).
int32_t SockConnect(SysSocket s, uint32_t address, uint16_t port);
// After SockConnect gave kSockWouldBlock, without waiting: 1 connected, 0 not yet,
// -1 failed (*error set).
int32_t SockConnectDone(SysSocket s, int32_t* error);
// Bytes moved, or -1 (SockLastError tells why).
int32_t SockSend(SysSocket s, const void* data, int32_t length);
int32_t SockRecv(SysSocket s, void* buffer, int32_t size);
int32_t SockSendTo(SysSocket s, const void* data, int32_t length, uint32_t address, uint16_t port);
int32_t SockRecvFrom(SysSocket s, void* buffer, int32_t size, uint32_t* address, uint16_t* port);

// Takes one pending notice of message for window off the queue; false when none is left
// of what was pending when the drain began.
bool SockTakeNotice(void* window, uint32_t message, uint32_t* wParam, int32_t* lParam);
// Posts the wake-up notice (socket -1) so that the host's message loop runs once more.
void SockPostWakeUp(void* window, uint32_t message);

// The system's host name. 0 or the error.
int32_t SockHostName(char* name, int32_t size);
// Tests give each instance of a transport its own loopback name (null: the system's).
void SockSetHostNameForTest(const char* name);

constexpr int kSockMaxAddresses = 32;
struct SockHostAddresses {
  char officialName[256];
  int32_t count;
  uint32_t addresses[kSockMaxAddresses];  // network order
};
// Looks name up (a host name or a dotted address). Windows: asynchronously with the answer
// posted as message to window, taking those messages itself until its own arrives or
// timeoutMs passes (idle called between looks, or a 10 ms sleep without one); on Win32s
// blocking. False when there is no answer.
bool SockLookupName(void* window, uint32_t message, const char* name, uint32_t timeoutMs,
                    SysIdleProc idle, uint32_t user, bool win32s, SockHostAddresses* answer);

// Dotted text of an address (network order) and back; false when text is not one.
void SockDottedAddress(uint32_t address, char text[16]);
bool SockParseDotted(const char* text, uint32_t* address);

// LocalAlloc blocks (fixed, zero-filled), as the transports hand their lists over.
void* SysLocalAlloc(uint32_t size);
void* SysLocalShrink(void* block, uint32_t size);
void SysLocalFree(void* block);

uint32_t SysTickCount();  // ms, wrapping
void SysYield();          // a zero-length sleep
void SysSleep(uint32_t ms);
bool SysControlKeyDown();
bool SysIsWin32s();
// The computer name (empty when there is none).
void SysComputerName(char* name, int32_t size);
// A value under HKEY_CURRENT_USER\key. False when missing. Native: what tests set.
bool SysReadUserSetting(const char* key, const char* value, char* text, int32_t size);
void SysSetUserSettingForTest(const char* key, const char* value, const char* text);
// path made absolute against the current folder.
void SysAbsolutePath(const char* path, char* full, int32_t size);

// A window that only receives notices: tests give each transport instance one of its own
// (natively only a distinct key).
void* SysCreateNoticeWindow();
void SysDestroyNoticeWindow(void* window);
