// What the tests of hosts and guests in processes of their own share: each process its own
// TCP/IP transport instance on a loopback address of its own, the pipes that tell the
// parent what happened, and a guest's opening of the served file "Orders".
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "guest_sessions.h"
#include "host_call.h"
#include "host_guest_protocol.h"
#include "hosts.h"
#include "kind_keys.h"
#include "open_files.h"
#include "record_layer_services.h"
#include "tcp_test_nodes.h"

namespace loopback {

inline TestNode gNode;
inline std::string gAddress;

inline int gRun = 0;  // each test on fresh addresses: closed connections linger in TIME_WAIT

inline std::string Address(int last) {
  return "127." + std::to_string(::getpid() % 200 + 20) + "." +
         std::to_string((::getpid() / 200 + gRun * 37) % 250 + 1) + "." + std::to_string(last);
}

// The transport module the preferences would name: this process's instance of the core.
inline Boolean LoadTcp(unsigned char* block) {
  std::string why;
  if (!StartNode(gNode, gAddress.c_str(), &why)) return false;
  NetworkEntryTable = {NS_NetworkInit,      NS_NetworkStop,         NS_NetworkIdle,
                       NS_AddrBlockEqual,   NS_NetworkMsg,          NS_FreeZoneList,
                       NS_FreeNodeList,     NS_FreeNodeStatus,      NS_CloseSession,
                       NS_GetZoneList,      NS_GetNodeList,         NS_SetNodeStatus,
                       NS_GetNodeStatus,    NS_SendAttn,            NS_AttnReceived,
                       NS_OpenRemoteSession, NS_CloseRemoteSession, NS_CallRemoteSession,
                       NS_OpenSessionReceived, NS_CallSessionReceived, NS_NetworkVersion};
  const size_t n = gNode.name.size() < 255 ? gNode.name.size() : 255;
  block[0] = uint8_t(n);
  std::memcpy(block + 1, gNode.name.data(), n);
  return true;
}

// Starts networking in this process at the loopback address ending in last.
inline bool StartNetworking(int last) {
  fakes::Reset();
  ResetFileNumberTable();
  InitKindKeys();
  gAddress = Address(last);
  fakes::SetNetworkModuleLoader(LoadTcp);
  Str255 message;
  return NetworkStart(message) != 0;
}

inline void WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w <= 0) _exit(90);
    p += w;
    n -= size_t(w);
  }
}
inline bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = ::read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= size_t(r);
  }
  return true;
}

// A guest: networking started, a session to the host and "Orders" opened with password.
// The number, or kNoFileNumber.
inline FileNumber OpenAsGuest(int last, const AddrBlock& host, const std::string& password,
                       uint16_t* session) {
  if (!StartNetworking(last)) return kNoFileNumber;
  if (NetworkEntryTable.NS_OpenRemoteSession(&host, session, HostCallIdle, 0) != 0)
    return kNoFileNumber;
  FileNumber f = kNoFileNumber;
  NewFileNumber(&f);
  Str255 text;
  text[0] = uint8_t(password.size());
  std::memcpy(text + 1, password.data(), password.size());
  SetHostOpenPassword(text);
  const unsigned char name[] = "\x06Orders";
  if (!DbOpenFile(f, name, 0, int16_t(*session), 0)) return kNoFileNumber;
  return f;
}

// A record of a hosted file read and written through the guest's number f, as the record
// layer sends them; "<none>" for a missing record.
// A guest's open of the file the host at hostAddress offers under name, through the host
// list as a hosts-file entry names it: 0, or 1 not one host, 2 not offered, 3 not opened.
inline int OpenHostedFile(const std::string& hostAddress, const char* name, FileRecord** file) {
  *file = nullptr;
  Str255 zone;
  zone[0] = uint8_t(hostAddress.size());
  std::memcpy(zone + 1, hostAddress.data(), hostAddress.size());
  void* list = GetHostList(zone, false);
  if (HostCount(list) != 1) return 1;
  FileSpec spec{};
  spec.kind = kRemoteFileSpec;
  std::memcpy(spec.remote.zone, zone, size_t(zone[0]) + 1);
  spec.name[0] = uint8_t(std::strlen(name));
  std::memcpy(spec.name + 1, name, spec.name[0]);
  const bool offered = FindFileOnHosts(-1, list, spec, false) == kChoseHostedFile;
  DisposeHostList(list);
  if (!offered) return 2;
  Boolean already = false;
  if (OpenFileEntry(file, spec, &already) != 0 || *file == nullptr) return 3;
  return 0;
}

inline std::string Get(FileNumber f, const uint8_t* key) {
  unsigned char request[kFileRequestSize] = {};
  std::memcpy(request + 4, key, size_t(key[0]) + 1);
  int16_t length = int16_t(key[0] + 5);
  SendFileCommand(request, f, kGetCommand, &length);
  if (length == 0) return "<none>";
  uint16_t size;
  std::memcpy(&size, request, 2);
  return std::string(reinterpret_cast<char*>(request + 4), size);
}
inline void Put(FileNumber f, const uint8_t* key, const std::string& value) {
  unsigned char request[kFileRequestSize] = {};
  uint16_t size = uint16_t(value.size());
  std::memcpy(request + 4, &size, 2);
  std::memcpy(request + 6, key, size_t(key[0]) + 1);
  std::memcpy(request + 7 + key[0], value.data(), value.size());
  int16_t length = int16_t(key[0] + 7 + value.size());
  SendFileCommand(request, f, kPutCommand, &length);
}

// A host's round: its guests served from the network poll until the parent writes a byte
// to control.
inline void ServeUntilTold(int control) {
  fcntl(control, F_SETFL, O_NONBLOCK);
  char c = 0;
  while (::read(control, &c, 1) != 1) {
    NetworkPoll(1);
    usleep(100);
  }
}

// A new empty store at path (one left there by an earlier run is deleted first).
inline bool MakeEmptyStore(const std::string& path) {
  OSDelete(path.c_str());
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0) return false;
  const bool made = LocalCreate(id, path.c_str(), 0) == 0;
  return LocalFreeId(id) == 0 && made;
}

// The host in a process of its own: run(reportWrite, controlRead) in the child, which ends
// with _exit; the parent keeps report[0] (a child that dies ends its read) and control[1].
// The child's pid, or -1.
template <class Run>
pid_t ForkHost(int report[2], int control[2], Run run) {
  if (pipe(report) != 0) return -1;
  if (pipe(control) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) run(report[1], control[0]);
  close(report[1]);
  close(control[0]);
  return pid;
}

inline int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A guest in a process of its own: guest() runs in the child, which it ends with _exit; the
// child's exit status, as Wait gives it.
template <class Guest>
int RunGuestProcess(Guest guest) {
  const pid_t pid = fork();
  if (pid == 0) guest();
  return Wait(pid);
}

}  // namespace loopback
