// The network seam natively: POSIX sockets. A "window" is only a key: notices are made by
// polling the sockets registered to it, one snapshot per drain, so a drain always ends.
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "sys_net.h"

namespace {

// One registration stands for one socket: SockNotify overwrites the entry it finds instead of
// adding a second, and SockClose removes it. The events mask says which kinds of notice
// TakeSnapshot may make for the socket.
struct Registration {
  SysSocket socket;
  void* window;
  uint32_t message;
  uint16_t events;
};
struct Notice {
  void* window;
  uint32_t message;
  SysSocket socket;
  uint16_t event;
};

std::vector<Registration> gRegistrations;
std::vector<Notice> gSnapshot;  // what the current drain still has to hand out
int32_t gLastError = 0;
std::string gHostNameOverride;

// Callers compare against WinSock numbers, so errno values are mapped to them. The default adds
// 10000, which fits the codes that share their low number with errno: EACCES is 13 on Linux and
// becomes 10013.
int32_t WinSockError(int e) {
  switch (e) {
    case EWOULDBLOCK: return kSockWouldBlock;
    case EINPROGRESS: return kSockWouldBlock;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETUNREACH: return 10051;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case ENOBUFS: return 10055;
    case ENOTCONN: return 10057;
    case EPIPE: return 10058;
    case ETIMEDOUT: return kSockTimedOut;
    case ECONNREFUSED: return 10061;
    case EHOSTUNREACH: return 10065;
    default: return 10000 + e;
  }
}

// Must run straight after the failing call, before anything else can change errno. Callers that
// return something other than -1 use the comma operator: the error is recorded first, then their
// own value is returned.
int32_t Fail() {
  gLastError = WinSockError(errno);
  return -1;
}

// The pointer goes into the vector's storage, so it holds only until gRegistrations next grows or
// shrinks.
Registration* Find(SysSocket s) {
  for (auto& r : gRegistrations)
    if (r.socket == s) return &r;
  return nullptr;
}

// Address and port are stored unswapped, so callers must pass both in network byte order.
sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = address;
  a.sin_port = port;
  return a;
}

// Asks poll once, with a zero timeout, about the sockets registered for this window and message,
// and queues at most one notice for each ready socket. Nothing is consumed from a socket here, so
// data left unread is reported again by the next snapshot.
void TakeSnapshot(void* window, uint32_t message) {
  std::vector<pollfd> fds;
  std::vector<const Registration*> regs;
  for (const auto& r : gRegistrations) {
    if (r.window != window || r.message != message) continue;
    fds.push_back({static_cast<int>(r.socket), POLLIN, 0});
    // Keeps regs parallel to fds, so index i names the same socket in both. The pointers stay
    // valid because gRegistrations is not changed before the function returns.
    regs.push_back(&r);
  }
  if (fds.empty() || poll(fds.data(), fds.size(), 0) <= 0) return;
  for (size_t i = 0; i < fds.size(); ++i) {
    // poll also sets POLLHUP and POLLERR unasked, so a socket that was hung up or has failed
    // counts as ready too.
    if (fds[i].revents == 0) continue;
    const Registration& r = *regs[i];
    uint16_t event = 0;
    // A ready listener and a ready connection look alike to poll, and an accepted socket carries
    // its listener's mask, accept bit included. SO_ACCEPTCONN tells them apart: a connection
    // leaves event at 0 and goes on to the read test.
    if (r.events & kSockEventAccept) {
      int listening = 0;
      socklen_t len = sizeof listening;
      getsockopt(static_cast<int>(r.socket), SOL_SOCKET, SO_ACCEPTCONN, &listening, &len);
      if (listening) event = kSockEventAccept;
    }
    // A peer's close reads as 0 bytes, which the reader takes for the close.
    if (event == 0 && (r.events & kSockEventRead)) event = kSockEventRead;
    // Reached only by sockets that did not ask for read notices, since read takes precedence over
    // close.
    if (event == 0 && (r.events & kSockEventClose)) event = kSockEventClose;
    if (event != 0) gSnapshot.push_back({window, message, r.socket, event});
  }
}

}  // namespace

// There is no library to start, so this reports version 1.1 and a datagram limit of 0, and cannot
// fail.
int32_t SockStartup(uint16_t* version, uint16_t* maxDatagram) {
  *version = 0x0101;
  *maxDatagram = 0;
  return 0;
}

void SockCleanup() {}

int32_t SockLastError() { return gLastError; }

SysSocket SockOpenStream() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return Fail(), kNoSocket;
  return s;
}

SysSocket SockOpenDatagram() {
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  if (s < 0) return Fail(), kNoSocket;
  return s;
}

// Both the registration and the notices still waiting in the snapshot go. The system hands out
// descriptor numbers again, so a leftover entry would be taken for a later socket with the same
// number.
void SockClose(SysSocket s) {
  if (s == kNoSocket) return;
  std::erase_if(gRegistrations, [s](const Registration& r) { return r.socket == s; });
  std::erase_if(gSnapshot, [s](const Notice& n) { return n.socket == s; });
  close(static_cast<int>(s));
}

int32_t SockSetNonBlocking(SysSocket s) {
  // The present flags are read first and O_NONBLOCK is added to them, because F_SETFL replaces the
  // whole set.
  int flags = fcntl(static_cast<int>(s), F_GETFL, 0);
  if (flags < 0 || fcntl(static_cast<int>(s), F_SETFL, flags | O_NONBLOCK) < 0)
    return Fail(), gLastError;
  return 0;
}

// Makes the socket non-blocking as WSAAsyncSelect does, then records who wants its notices. A
// second call for the same socket replaces window, message and events together; with events 0 the
// entry stays but yields no notices.
int32_t SockNotify(SysSocket s, void* window, uint32_t message, uint16_t events) {
  if (int32_t e = SockSetNonBlocking(s)) return e;
  if (Registration* r = Find(s)) {
    *r = {s, window, message, events};
  } else {
    gRegistrations.push_back({s, window, message, events});
  }
  return 0;
}

int32_t SockAllowBroadcast(SysSocket s) {
  int on = 1;
  if (setsockopt(static_cast<int>(s), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) < 0)
    return Fail(), gLastError;
  return 0;
}

int32_t SockBind(SysSocket s, uint32_t address, uint16_t port) {
  // As on Windows, connections of an earlier listener in TIME_WAIT do not keep a new one
  // from binding (two live listeners on one address still cannot).
  int type = 0, on = 1;
  socklen_t len = sizeof type;
  getsockopt(static_cast<int>(s), SOL_SOCKET, SO_TYPE, &type, &len);
  // Only stream sockets get SO_REUSEADDR. On Linux the option would also let two datagram sockets
  // share one port, hiding the address-in-use error from the second.
  if (type == SOCK_STREAM) setsockopt(static_cast<int>(s), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = Address(address, port);
  if (bind(static_cast<int>(s), reinterpret_cast<sockaddr*>(&a), sizeof a) < 0)
    return Fail(), gLastError;
  return 0;
}

int32_t SockListen(SysSocket s, int32_t backlog) {
  if (listen(static_cast<int>(s), backlog) < 0) return Fail(), gLastError;
  return 0;
}

// A new connection takes over the listener's window, message and events, as WinSock does for
// accepted sockets, so the caller gets its notices without registering it.
SysSocket SockAccept(SysSocket s) {
  int a = accept(static_cast<int>(s), nullptr, nullptr);
  if (a < 0) return Fail(), kNoSocket;
  if (const Registration* r = Find(s)) {
    // SockNotify may append to gRegistrations and move its storage, which would leave r dangling;
    // the copy does not depend on it.
    Registration copy = *r;
    SockNotify(a, copy.window, copy.message, copy.events);
  }
  return a;
}

// On a non-blocking socket the usual result is kSockWouldBlock, mapped from EINPROGRESS: the
// attempt has started, and SockConnectDone tells how it ends.
int32_t SockConnect(SysSocket s, uint32_t address, uint16_t port) {
  sockaddr_in a = Address(address, port);
  if (connect(static_cast<int>(s), reinterpret_cast<sockaddr*>(&a), sizeof a) < 0)
    return Fail(), gLastError;
  return 0;
}

// Returns 0 while the attempt is under way, 1 when connected and -1 when it failed. *error is
// written only in the last case.
int32_t SockConnectDone(SysSocket s, int32_t* error) {
  pollfd p{static_cast<int>(s), POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0) return 0;
  int e = 0;
  socklen_t len = sizeof e;
  // A failed attempt makes the socket writable too, so writability alone proves nothing; SO_ERROR
  // holds the outcome. Reading it also clears it, so a failure is reported once.
  getsockopt(static_cast<int>(s), SOL_SOCKET, SO_ERROR, &e, &len);
  if (e != 0) {
    *error = WinSockError(e);
    return -1;
  }
  return 1;
}

int32_t SockSend(SysSocket s, const void* data, int32_t length) {
  // Without MSG_NOSIGNAL, sending to a connection the peer has closed would raise SIGPIPE and by
  // default end the process; with it the call fails with EPIPE, which becomes 10058. Fewer bytes
  // than length may be taken, so callers must use the returned count.
  ssize_t n = send(static_cast<int>(s), data, length, MSG_NOSIGNAL);
  if (n < 0) return Fail();
  return static_cast<int32_t>(n);
}

// Returns the number of bytes read, 0 when the peer has closed the stream, or -1 with the reason
// in SockLastError, which is kSockWouldBlock when nothing is waiting.
int32_t SockRecv(SysSocket s, void* buffer, int32_t size) {
  ssize_t n = recv(static_cast<int>(s), buffer, size, 0);
  if (n < 0) return Fail();
  return static_cast<int32_t>(n);
}

int32_t SockSendTo(SysSocket s, const void* data, int32_t length, uint32_t address, uint16_t port) {
  sockaddr_in a = Address(address, port);
  ssize_t n = sendto(static_cast<int>(s), data, length, MSG_NOSIGNAL,
                     reinterpret_cast<sockaddr*>(&a), sizeof a);
  if (n < 0) return Fail();
  return static_cast<int32_t>(n);
}

// The sender's address and port come back in network byte order, ready to pass to SockSendTo. On
// failure neither is written.
int32_t SockRecvFrom(SysSocket s, void* buffer, int32_t size, uint32_t* address, uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // A datagram longer than the buffer is cut, as WinSock does (with an error we ignore).
  ssize_t n = recvfrom(static_cast<int>(s), buffer, size, 0, reinterpret_cast<sockaddr*>(&a), &len);
  if (n < 0) return Fail();
  *address = a.sin_addr.s_addr;
  *port = a.sin_port;
  return static_cast<int32_t>(n);
}

// Hands out one notice per call until the snapshot is used up, then returns false once before
// polling again. With two ready sockets the calls give true, true, false, and the fourth takes a
// new snapshot. Without that false, a socket whose data stays unread would keep a caller's loop
// running for ever.
bool SockTakeNotice(void* window, uint32_t message, uint32_t* wParam, int32_t* lParam) {
  // Per window: whether its current drain has begun handing out a snapshot.
  static std::map<void*, bool> drainingOf;
  bool& draining = drainingOf[window];
  auto mine = [&](const Notice& n) { return n.window == window && n.message == message; };
  auto it = std::find_if(gSnapshot.begin(), gSnapshot.end(), mine);
  if (it == gSnapshot.end()) {
    // Also reached when SockClose removed the last waiting notices in mid-drain; the drain then
    // ends in the same way.
    if (draining) {
      draining = false;  // this drain has handed out its snapshot
      return false;
    }
    TakeSnapshot(window, message);
    it = std::find_if(gSnapshot.begin(), gSnapshot.end(), mine);
    if (it == gSnapshot.end()) return false;
  }
  // The event fills the low word of lParam as in a WinSock notice. The high word, where WinSock
  // puts an error code, is therefore 0.
  draining = true;
  *wParam = static_cast<uint32_t>(it->socket);
  *lParam = it->event;
  gSnapshot.erase(it);
  return true;
}

// Nothing is queued natively: SockTakeNotice looks at the sockets itself.
void SockPostWakeUp(void*, uint32_t) {}

int32_t SockHostName(char* name, int32_t size) {
  if (!gHostNameOverride.empty()) {
    std::snprintf(name, size, "%s", gHostNameOverride.c_str());
    return 0;
  }
  if (gethostname(name, size) < 0) return WinSockError(errno);
  // gethostname need not terminate a name it had to cut, so the last byte is forced to zero. The
  // size must be at least 1.
  name[size - 1] = 0;
  return 0;
}

void SockSetHostNameForTest(const char* name) { gHostNameOverride = name ? name : ""; }

// getaddrinfo blocks until it has an answer, so the window, message, timeout and idle procedure go
// unused.
bool SockLookupName(void*, uint32_t, const char* name, uint32_t, SysIdleProc, uint32_t, bool,
                    SockHostAddresses* answer) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &list) != 0 || list == nullptr) return false;
  *answer = {};
  std::snprintf(answer->officialName, sizeof answer->officialName, "%s",
                list->ai_canonname ? list->ai_canonname : name);
  // Copies distinct addresses in the resolver's order until the answer is full; a repeated address
  // takes no second place.
  for (addrinfo* a = list; a && answer->count < kSockMaxAddresses; a = a->ai_next) {
    uint32_t address = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    for (int i = 0; i < answer->count; ++i) seen |= answer->addresses[i] == address;
    if (!seen) answer->addresses[answer->count++] = address;
  }
  freeaddrinfo(list);
  return answer->count > 0;
}

void SockDottedAddress(uint32_t address, char text[16]) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&address);
  std::snprintf(text, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

// inet_pton accepts just the full four-part form, so "10.1" is refused, and *address is then left
// alone.
bool SockParseDotted(const char* text, uint32_t* address) {
  in_addr a{};
  if (inet_pton(AF_INET, text, &a) != 1) return false;
  *address = a.s_addr;
  return true;
}

// calloc gives zero-filled memory like LPTR on Windows. A size of 0 becomes 1, so a null result
// means failure and nothing else.
void* SysLocalAlloc(uint32_t size) { return std::calloc(1, size == 0 ? 1 : size); }

// Callers must go on with the returned pointer, since realloc may move the block. If it fails, the
// old block is still valid and is returned; size 0 becomes 1 because realloc with 0 may free the
// block.
void* SysLocalShrink(void* block, uint32_t size) {
  void* smaller = std::realloc(block, size == 0 ? 1 : size);
  return smaller ? smaller : block;
}

void SysLocalFree(void* block) { std::free(block); }

// Milliseconds on a clock that setting the time does not disturb: 12 s and 345678901 ns give
// 12345. The value wraps after about 49.7 days, so intervals should be taken by unsigned
// subtraction.
uint32_t SysTickCount() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint32_t>(t.tv_sec * 1000ull + t.tv_nsec / 1000000);
}

void SysYield() { sched_yield(); }

void SysSleep(uint32_t ms) { usleep(ms * 1000); }

bool SysControlKeyDown() { return false; }

bool SysIsWin32s() { return false; }

void SysComputerName(char* name, int32_t size) {
  if (size > 0) name[0] = 0;
}

namespace {
// Stands in for the registry in memory. Being a local static, the map is built on first use and
// does not depend on the order in which globals are initialised.
std::map<std::string, std::string>& Settings() {
  static std::map<std::string, std::string> settings;
  return settings;
}
}  // namespace

bool SysReadUserSetting(const char* key, const char* value, char* text, int32_t size) {
  // The line end between key and value name keeps pairs apart that would otherwise join to the
  // same string, such as "ab" with "c" and "a" with "bc".
  auto it = Settings().find(std::string(key) + "\n" + value);
  if (it == Settings().end()) return false;
  std::snprintf(text, size, "%s", it->second.c_str());
  return true;
}

// A null text removes the setting, so reading it fails; an empty text stores a setting that reads
// as empty.
void SysSetUserSettingForTest(const char* key, const char* value, const char* text) {
  std::string k = std::string(key) + "\n" + value;
  if (text == nullptr)
    Settings().erase(k);
  else
    Settings()[k] = text;
}

// A relative path is joined to the current folder without tidying: in /tmp, "../a" becomes
// "/tmp/../a". If the current folder cannot be read, the result starts at the root.
void SysAbsolutePath(const char* path, char* full, int32_t size) {
  if (path[0] == '/') {
    std::snprintf(full, size, "%s", path);
    return;
  }
  char here[PATH_MAX] = "";
  if (getcwd(here, sizeof here) == nullptr) here[0] = 0;
  std::snprintf(full, size, "%s/%s", here, path);
}

// The one-byte block serves only for its address, which no other live window shares.
void* SysCreateNoticeWindow() { return std::malloc(1); }

void SysDestroyNoticeWindow(void* window) { std::free(window); }
