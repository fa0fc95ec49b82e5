// The network seam on Windows: WinSock 1.1 (WSOCK32) with notices posted to the host's
// window, LocalAlloc blocks, the registry and OpenFile's parse mode.
#include <winsock.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sys_net.h"

namespace {
// While this is not empty, SockHostName returns it instead of asking WinSock.
std::string gHostNameOverride;
}

// Asks for WinSock 1.1. The error comes back as the return value because WSAGetLastError cannot be
// relied on after a failed start. The outputs are written only on success, and each successful
// start needs its own SockCleanup.
int32_t SockStartup(uint16_t* version, uint16_t* maxDatagram) {
  WSADATA data{};
  int e = WSAStartup(MAKEWORD(1, 1), &data);
  if (e != 0) return e;
  *version = data.wVersion;
  *maxDatagram = data.iMaxUdpDg;
  return 0;
}

void SockCleanup() { WSACleanup(); }

int32_t SockLastError() { return WSAGetLastError(); }

// The failure value is translated to kNoSocket; the reason stays with WinSock for SockLastError,
// so it has to be asked before another socket call replaces it.
SysSocket SockOpenStream() {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  return s == INVALID_SOCKET ? kNoSocket : static_cast<SysSocket>(s);
}

SysSocket SockOpenDatagram() {
  SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  return s == INVALID_SOCKET ? kNoSocket : static_cast<SysSocket>(s);
}

void SockClose(SysSocket s) {
  if (s != kNoSocket) closesocket(static_cast<SOCKET>(s));
}

// WSAAsyncSelect also makes the socket non-blocking and replaces any earlier request for it. The
// events mask goes through unchanged, so the kSockEvent bits have to equal WinSock's FD_ bits.
int32_t SockNotify(SysSocket s, void* window, uint32_t message, uint16_t events) {
  if (WSAAsyncSelect(static_cast<SOCKET>(s), static_cast<HWND>(window), message, events) != 0)
    return WSAGetLastError();
  return 0;
}

int32_t SockSetNonBlocking(SysSocket s) {
  u_long on = 1;
  if (ioctlsocket(static_cast<SOCKET>(s), FIONBIO, &on) != 0) return WSAGetLastError();
  return 0;
}

int32_t SockAllowBroadcast(SysSocket s) {
  BOOL on = TRUE;
  if (setsockopt(static_cast<SOCKET>(s), SOL_SOCKET, SO_BROADCAST,
                 reinterpret_cast<const char*>(&on), sizeof on) != 0)
    return WSAGetLastError();
  return 0;
}

// No byte swapping here: address and port must arrive in network order.
static sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = address;
  a.sin_port = port;
  return a;
}

int32_t SockBind(SysSocket s, uint32_t address, uint16_t port) {
  sockaddr_in a = Address(address, port);
  if (bind(static_cast<SOCKET>(s), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    return WSAGetLastError();
  return 0;
}

int32_t SockListen(SysSocket s, int32_t backlog) {
  if (listen(static_cast<SOCKET>(s), backlog) != 0) return WSAGetLastError();
  return 0;
}

// WinSock gives the new socket the listener's window, message and events, so no SockNotify call is
// needed here.
SysSocket SockAccept(SysSocket s) {
  SOCKET a = accept(static_cast<SOCKET>(s), nullptr, nullptr);
  return a == INVALID_SOCKET ? kNoSocket : static_cast<SysSocket>(a);
}

// For a non-blocking socket WSAEWOULDBLOCK is the normal result and means the attempt is under
// way; SockConnectDone is then asked for the outcome.
int32_t SockConnect(SysSocket s, uint32_t address, uint16_t port) {
  sockaddr_in a = Address(address, port);
  if (connect(static_cast<SOCKET>(s), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
    return WSAGetLastError();
  return 0;
}

// Returns 0 while undecided, 1 when connected and -1 on failure, the only case that sets *error.
// WinSock reports a successful connect as writable and a failed one in the exception set, so both
// sets are watched.
int32_t SockConnectDone(SysSocket s, int32_t* error) {
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(static_cast<SOCKET>(s), &writable);
  FD_SET(static_cast<SOCKET>(s), &failed);
  timeval none{0, 0};
  // The zero timeout makes this a look, not a wait. WinSock ignores the first argument, and an
  // error from select counts as undecided.
  if (select(0, nullptr, &writable, &failed, &none) <= 0) return 0;
  if (FD_ISSET(static_cast<SOCKET>(s), &failed)) {
    int e = 0;
    int len = sizeof e;
    // If SO_ERROR gives nothing, e stays 0 and 10061, connection refused, is reported, so a
    // failure never carries the error number 0.
    getsockopt(static_cast<SOCKET>(s), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&e), &len);
    *error = e != 0 ? e : 10061;
    return -1;
  }
  return 1;
}

// A non-blocking socket may take only part of the data; the count returned is what was taken.
int32_t SockSend(SysSocket s, const void* data, int32_t length) {
  int n = send(static_cast<SOCKET>(s), static_cast<const char*>(data), length, 0);
  return n == SOCKET_ERROR ? -1 : n;
}

// 0 means the peer closed the stream, while -1 covers failures and also a non-blocking socket with
// nothing to read.
int32_t SockRecv(SysSocket s, void* buffer, int32_t size) {
  int n = recv(static_cast<SOCKET>(s), static_cast<char*>(buffer), size, 0);
  return n == SOCKET_ERROR ? -1 : n;
}

int32_t SockSendTo(SysSocket s, const void* data, int32_t length, uint32_t address, uint16_t port) {
  sockaddr_in a = Address(address, port);
  int n = sendto(static_cast<SOCKET>(s), static_cast<const char*>(data), length, 0,
                 reinterpret_cast<sockaddr*>(&a), sizeof a);
  return n == SOCKET_ERROR ? -1 : n;
}

// A cut datagram is returned as a full buffer of size bytes, with the sender filled in, just as
// recvfrom does natively. Other errors give -1 and leave *address and *port alone.
int32_t SockRecvFrom(SysSocket s, void* buffer, int32_t size, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  int len = sizeof a;
  int n = recvfrom(static_cast<SOCKET>(s), static_cast<char*>(buffer), size, 0,
                   reinterpret_cast<sockaddr*>(&a), &len);
  // A datagram longer than the buffer arrives cut, with WSAEMSGSIZE.
  if (n == SOCKET_ERROR && WSAGetLastError() == WSAEMSGSIZE) n = size;
  if (n == SOCKET_ERROR) return -1;
  *address = a.sin_addr.s_addr;
  *port = a.sin_port;
  return n;
}

// Takes one posted notice without waiting. For a socket notice wParam is the socket, and lParam
// holds the event in its low word and an error code in its high word.
bool SockTakeNotice(void* window, uint32_t message, uint32_t* wParam, int32_t* lParam) {
  MSG m;
  if (!PeekMessageA(&m, static_cast<HWND>(window), message, message, PM_REMOVE)) return false;
  *wParam = static_cast<uint32_t>(m.wParam);
  *lParam = static_cast<int32_t>(m.lParam);
  return true;
}

void SockPostWakeUp(void* window, uint32_t message) {
  // A wParam of -1 equals INVALID_SOCKET and an lParam of 0 names no event, so the message belongs
  // to no socket. Posting returns at once, without waiting for the window to handle it.
  PostMessageA(static_cast<HWND>(window), message, static_cast<WPARAM>(-1), 0);
}

int32_t SockHostName(char* name, int32_t size) {
  if (!gHostNameOverride.empty()) {
    std::snprintf(name, size, "%s", gHostNameOverride.c_str());
    return 0;
  }
  if (gethostname(name, size) != 0) return WSAGetLastError();
  // Guarantees an end to the text even if the name filled the buffer; size must be at least 1.
  name[size - 1] = 0;
  return 0;
}

void SockSetHostNameForTest(const char* name) { gHostNameOverride = name ? name : ""; }

// The answer's pointers are taken only where they lie inside the buffer it was written to.
static bool CopyAnswer(const hostent* h, const char* base, size_t size, SockHostAddresses* answer) {
  *answer = {};
  // A null base switches the test off. That is for gethostbyname, whose answer lies in WinSock's
  // own memory, with no known bounds.
  auto inside = [&](const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    return base == nullptr || (c >= base && c + n <= base + size);
  };
  if (h->h_name && inside(h->h_name, 1))
    std::snprintf(answer->officialName, sizeof answer->officialName, "%s", h->h_name);
  if (h->h_length != 4 || h->h_addr_list == nullptr) return true;  // no usable addresses
  // Ends at the list's null entry, when the answer is full, or at a pointer outside the buffer.
  // Each slot is tested before it is read, and its target before the 4 bytes are copied. The
  // result is true even when no address was found, so count has to be looked at.
  for (int i = 0; answer->count < kSockMaxAddresses; ++i) {
    char* const* slot = h->h_addr_list + i;
    if (!inside(slot, sizeof *slot) || *slot == nullptr || !inside(*slot, 4)) break;
    std::memcpy(&answer->addresses[answer->count++], *slot, 4);
  }
  return true;
}

// Starts an asynchronous look-up and waits for its message, letting idle run in between, until the
// answer or the timeout comes. Under Win32s it makes the blocking call instead, and neither
// timeout nor idle plays a part.
bool SockLookupName(void* window, uint32_t message, const char* name, uint32_t timeoutMs,
                    SysIdleProc idle, uint32_t user, bool win32s, SockHostAddresses* answer) {
  if (win32s) {
    const hostent* h = gethostbyname(name);
    return h != nullptr && CopyAnswer(h, nullptr, 0, answer);
  }
  // Static because WinSock fills it in the background, possibly after this function would have
  // returned. All look-ups share it, so idle must not start another one.
  alignas(8) static char buffer[MAXGETHOSTSTRUCT];  // 1024 bytes
  HWND hwnd = static_cast<HWND>(window);
  HANDLE task = WSAAsyncGetHostByName(hwnd, message, name, buffer, sizeof buffer);
  if (task == nullptr) return false;
  DWORD start = GetTickCount();
  for (;;) {
    MSG m;
    while (PeekMessageA(&m, hwnd, message, message, PM_REMOVE)) {
      // Every message with this number is removed from the queue, and those that are not for this
      // task are dropped.
      if (reinterpret_cast<HANDLE>(m.wParam) != task) continue;  // an abandoned look-up's
      // The high word of lParam is the error and the low word the length of the answer. A hostent
      // takes 16 bytes in a 32-bit build (three pointers and two shorts), so anything shorter
      // cannot be one.
      if (WSAGETASYNCERROR(m.lParam) != 0 || WSAGETASYNCBUFLEN(m.lParam) < 16) return false;
      return CopyAnswer(reinterpret_cast<const hostent*>(buffer), buffer, sizeof buffer, answer);
    }
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms. The queue is looked at first, so an answer already there is taken even with a timeout of
    // 0.
    if (GetTickCount() - start >= timeoutMs) {
      // The answer's message may already have been posted by now; the task comparison in the next
      // look-up discards it.
      WSACancelAsyncRequest(task);
      return false;
    }
    if (idle)
      idle(user);
    else
      Sleep(10);
  }
}

void SockDottedAddress(uint32_t address, char text[16]) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&address);
  std::snprintf(text, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

bool SockParseDotted(const char* text, uint32_t* address) {
  unsigned a, b, c, d;
  char rest;
  if (std::sscanf(text, "%u.%u.%u.%u%c", &a, &b, &c, &d, &rest) != 4) return false;
  if (a > 255 || b > 255 || c > 255 || d > 255) return false;
  // Laying the parts down as bytes, first part first, gives network order whatever the processor's
  // own order.
  uint8_t bytes[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
  std::memcpy(address, bytes, 4);
  return true;
}

// LPTR gives fixed, zero-filled memory, so the handle is the pointer itself and no locking is
// needed.
void* SysLocalAlloc(uint32_t size) { return LocalAlloc(LPTR, size == 0 ? 1 : size); }

void* SysLocalShrink(void* block, uint32_t size) {
  // Without LMEM_MOVEABLE a fixed block is resized where it is or not at all. On failure the old
  // block is still good and is returned.
  void* smaller = LocalReAlloc(block, size == 0 ? 1 : size, 0);
  return smaller ? smaller : block;
}

void SysLocalFree(void* block) {
  if (block) LocalFree(block);
}

uint32_t SysTickCount() { return GetTickCount(); }

void SysYield() { Sleep(0); }

void SysSleep(uint32_t ms) { Sleep(ms); }

// GetKeyState sets the top bit for a key that is down, which makes the SHORT negative. It shows
// the keyboard as of the last message this thread took from its queue.
bool SysControlKeyDown() { return GetKeyState(VK_CONTROL) < 0; }

// The top bit of GetVersion is set on systems not based on NT, and the lowest byte is the major
// version. Win32s runs on Windows 3.x and gives 3, while Windows 95 also has the bit but gives 4.
bool SysIsWin32s() {
  DWORD v = GetVersion();
  return (v & 0x80000000u) != 0 && LOBYTE(LOWORD(v)) < 4;
}

void SysComputerName(char* name, int32_t size) {
  DWORD n = static_cast<DWORD>(size);
  if (!GetComputerNameA(name, &n)) name[0] = 0;
}

bool SysReadUserSetting(const char* key, const char* value, char* text, int32_t size) {
  HKEY k;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  // One byte is held back because registry text may be stored without its terminating zero. A
  // value that does not fit makes the query fail, so it is refused and not cut.
  DWORD type = 0, n = static_cast<DWORD>(size - 1);
  LONG r = RegQueryValueExA(k, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &n);
  RegCloseKey(k);
  if (r != ERROR_SUCCESS || type != REG_SZ) return false;
  // n is now the number of bytes stored. "abc" with its zero gives 4, so the added zero lands
  // after the existing one; without it, n is 3 and this zero ends the text.
  text[n < static_cast<DWORD>(size) ? n : size - 1] = 0;
  return true;
}

// Writes to the current user's real registry, creating the key if needed. A null text deletes the
// value, so SysReadUserSetting then returns false.
void SysSetUserSettingForTest(const char* key, const char* value, const char* text) {
  HKEY k;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) !=
      ERROR_SUCCESS)
    return;
  if (text == nullptr)
    RegDeleteValueA(k, value);
  else
    RegSetValueExA(k, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), std::strlen(text) + 1);
  RegCloseKey(k);
}

void SysAbsolutePath(const char* path, char* full, int32_t size) {
  OFSTRUCT of{};
  of.cBytes = sizeof of;
  // OF_PARSE fills in the full path without opening the file, so the file need not exist. A path
  // that cannot be parsed is handed back as given.
  if (OpenFile(path, &of, OF_PARSE) == HFILE_ERROR) {
    std::snprintf(full, size, "%s", path);
    return;
  }
  std::snprintf(full, size, "%s", of.szPathName);
}

// A message-only window is never shown and gets no broadcasts, and the built-in STATIC class needs
// no registering. Only the creating thread can take its messages or destroy it, so SockTakeNotice
// has to run on that thread.
void* SysCreateNoticeWindow() {
  return CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

void SysDestroyNoticeWindow(void* window) {
  if (window) DestroyWindow(static_cast<HWND>(window));
}
