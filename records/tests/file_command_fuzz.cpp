// Feeds arbitrary requests from a guest to the host's command interpreter. Each input is
// one request of up to 4624 bytes (its byte 2 the command) from a guest that has the
// store open as number -126. Checks: the shape check reads nothing past the request (it
// gets an exactly sized copy, so ASan sees any over-read); nothing crashes; and a request
// the interpreter refuses leaves the store, the file numbers and the locks as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "fake_transports.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "file_request_checks.h"
#include "guest_sessions.h"
#include "host_guest_protocol.h"
#include "lock_table.h"
#include "open_files.h"
#include "test_host.h"

namespace {

constexpr uint16_t kGuest = 7;

FileNumber gStore = kNoFileNumber;
FileNumber gGuestFile = kNoFileNumber;
FileRecord gFile{};
GuestSession* gSession = nullptr;

// Everything a refused request must leave alone.
std::string Snapshot() {
  std::string state;
  int16_t id = 0, cursor = 0;
  id = GetFileNumberEntry(gStore)->EngineRef;
  if (LocalGetNewId(&cursor) == 0 && LocalCopyPtr(id, cursor) == 0) {
    std::vector<uint8_t> chunk(kFileRequestSize);
    int16_t continuation = 0;
    for (;;) {
      int16_t used = 0;
      Boolean more = LocalPack(chunk.data(), &used, int16_t(chunk.size()), &continuation, cursor);
      state.append(reinterpret_cast<char*>(chunk.data()), size_t(used));
      if (!more) break;
    }
  }
  LocalFreeId(cursor);
  for (int n = -127; n <= 127; ++n) {
    const FileNumberEntry* e = GetFileNumberEntry(FileNumber(n));
    state.push_back(char(e->Kind));
    if (e->Kind != kFileNumberFree) {
      state.append(reinterpret_cast<const char*>(&e->EngineRef), 2);
      state.append(reinterpret_cast<const char*>(&e->OwnerGuest), 2);
      state.push_back(char(e->ReadOnly));
    }
  }
  for (const LockContext* c = gSession->lockContexts; c != nullptr; c = c->next)
    state.append(reinterpret_cast<const char*>(c->entries), sizeof c->entries);
  for (const LockContext* c = LocalLockContexts; c != nullptr; c = c->next)
    state.append(reinterpret_cast<const char*>(c->entries), sizeof c->entries);
  for (const LockContext* slot : gFile.guestSlots) state.push_back(slot != nullptr ? 1 : 0);
  state.append(reinterpret_cast<const char*>(gSession->userName), gSession->userName[0] + 1u);
  return state;
}

int16_t Run(unsigned char* request, int16_t length) {
  CurrentGuestSession = gSession;
  RunFileCommand(request, FileNumber(request[0]), request[2], &length, gSession->lockContexts);
  CurrentGuestSession = nullptr;
  return length;
}

// The guest opens the store (again, after a request closed it).
void OpenForGuest() {
  std::vector<unsigned char> request(kFileRequestSize);
  const char name[] = "\x06Orders";
  request[0] = request[1] = 0x80;
  std::memcpy(&request[4], name, 7);
  Run(request.data(), 12);
  gGuestFile = FileNumber(request[0]);
}

void Setup() {
  fakes::Reset();
  ResetFileNumberTable();
  const char* path = "file_command_fuzz.db";
  OSDelete(path);
  int16_t id = 0;
  if (LocalGetNewId(&id) != 0 || LocalCreate(id, path, 0) != 0) std::abort();
  // A few records and a level below one of them.
  const uint8_t key[] = {2, 1, 'R'}, level[] = {2, 1, 'L'}, inner[] = {2, 1, 'X'};
  int16_t n = 3;
  LocalPut(id, key, reinterpret_cast<const uint8_t*>("abc"), &n);
  int16_t child = 0;
  LocalGetNewId(&child);
  LocalPutPtr(id, level, child);
  n = 1;
  LocalPut(child, inner, reinterpret_cast<const uint8_t*>("v"), &n);
  LocalFreeId(child);
  gStore = hosttest::ShareTestStore(id, &gFile);
  AddGuestSession(kGuest);
  gSession = GuestSessionList;
  OpenForGuest();
}

// Starts again from a fresh store once inputs have grown the old one.
void Restart() {
  CloseGuestSession(gSession);
  DisposeLockContexts(&LocalLockContexts);
  FreeFileNumber(gStore);
  fakes::ClearOpenFiles();
  Setup();
}

// Back to one open file and no locks, so that inputs do not pile state on each other.
void Tidy() {
  for (int n = -127; n <= FileNumberHighWater(); ++n) {
    FileNumberEntry* e = GetFileNumberEntry(FileNumber(n));
    if (e->Kind != kFileNumberFree && e->OwnerGuest == kGuest && n != gGuestFile)
      FreeFileNumber(FileNumber(n));
  }
  bool open = false;
  for (LockContext* c = gSession->lockContexts; c != nullptr; c = c->next) {
    for (LockEntry& e : c->entries) e = LockEntry{};
    c->bulkCursor = kNoFileNumber;
    open = true;
  }
  for (LockEntry& e : gFile.localLockContext->entries) e = LockEntry{};
  if (!open || GetFileNumberEntry(gGuestFile)->Kind == kFileNumberFree) {
    DisposeLockContexts(&gSession->lockContexts);
    if (GetFileNumberEntry(gGuestFile)->Kind != kFileNumberFree) FreeFileNumber(gGuestFile);
    OpenForGuest();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    Setup();
    ready = true;
  }
  if (size > size_t(kFileRequestSize)) size = kFileRequestSize;
  // The shape check on a copy of exactly the request's size.
  std::unique_ptr<unsigned char[]> exact(new unsigned char[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(exact.get(), data, size);
  if (size >= 3) CheckFileRequest(exact.get(), int32_t(size), exact[2]);

  std::vector<unsigned char> request(kFileRequestSize, 0xA5);
  if (size > 0) std::memcpy(request.data(), data, size);
  if (size < 3) request[2] = 0;
  std::string before = Snapshot();
  if (before.size() > 64 * 1024) {
    Restart();
    before = Snapshot();
  }
  CurrentGuestSession = gSession;
  int16_t length = int16_t(size);
  Boolean served = RunFileCommand(request.data(), FileNumber(request[0]), request[2], &length,
                                  gSession->lockContexts);
  CurrentGuestSession = nullptr;
  if (length < 0 || length > kFileRequestSize) std::abort();
  if (!served && (length != 0 || Snapshot() != before)) std::abort();
  if (CurrentGuestId != 0) std::abort();
  Tidy();
  fakes::Log().clear();
  // Writes stay in memory until a flush, as between the program's idle flushes.
  static int sinceFlush = 0;
  if (++sinceFlush == 200) {
    LocalFlushBuffers();
    sinceFlush = 0;
  }
  return 0;
}
