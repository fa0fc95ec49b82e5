// A hosted file's records as guests use them, through cursors as their windows do, with the
// host and each guest in processes of their own over the TCP/IP transport's core on loopback
// addresses: a guest reads the values the host's records hold, and a Delete All by one guest
// leaves the records another guest is editing and counts them as in use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "edit_sessions.h"
#include "engine.h"
#include "engine_keys.h"
#include "fake_record_neighbours.h"
#include "field_values.h"
#include "file_commands.h"
#include "hosts.h"
#include "kind_keys.h"
#include "locked_items.h"
#include "loopback_guests.h"
#include "open_files.h"
#include "record_cursors.h"
#include "record_changes.h"
#include "record_deletion.h"
#include "record_layer_internal.h"
#include "record_storage.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "test_host.h"

namespace {

using namespace loopback;

// A length byte and then two key bytes, 1 and 7. The host files the field's definition under this
// key and each guest builds its references from it, so both sides must use the same one.
const uint8_t kFieldKey[] = {2, 1, 7};
// Size of the address as it crosses the report pipe: the host writes this many bytes and Start
// reads this many, so the text may have at most 31 characters and its null.
constexpr size_t kAddressText = 32;
// The host makes and removes records for its users, as the program does.
const LockedItemServices kRecordServices = {RegisterNewRecordService, nullptr, nullptr, nullptr,
                                            RemoveRecordService};
// Record n holds kNames[n - 1]. The order matters to the Delete All test, which keeps records 2
// and 3 and expects to find just those names.
const char* const kNames[] = {"Ada Lovelace", "Grace Hopper", "Edith Clarke", "Mary Somerville"};
constexpr int32_t kRecords = 4;

// The reference is built for the given file, so the host can use it on its own FileRecord and a
// guest on the one it opened.
FieldRef NameField(FileRecord* file) {
  FieldRef ref{};
  FieldRefFromParts(file, nullptr, kFieldKey, &ref);
  SetFieldRefRepetition(&ref, 1);
  return ref;
}

// Stores the text, without its null, as the field's whole value. The value and the handle are
// disposed of whether or not the store succeeded; only the result decides what is returned.
bool SetName(RecordCursor* cursor, const char* text) {
  FieldRef ref = NameField(cursor->file);
  Handle h = nullptr;
  PtrToHand(text, &h, Size(std::strlen(text)));
  FieldValue v;
  InitFieldValue(nullptr, h, int32_t(std::strlen(text)), &v);
  const int16_t result = SetFieldValue(cursor, &ref, &v, false, nullptr);
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return result == 0;
}

// An error comes back as text, such as "<error 5>", which matches none of the names, so a caller's
// comparison fails and the message it prints shows the error number.
std::string GetName(RecordCursor* cursor) {
  FieldRef ref = NameField(cursor->file);
  Handle h = NewHandle(0);
  FieldValue v;
  InitFieldValue(nullptr, h, 0, &v);
  const int16_t result = GetFieldValue(cursor, &ref, &v);
  // The text is taken from the handle by the value's length, not up to a null, and copied out
  // before the value and handle are disposed of.
  std::string out = result == 0 ? std::string(reinterpret_cast<char*>(*h), size_t(v.length))
                                : "<error " + std::to_string(result) + ">";
  DisposeFieldValue(&v);
  DisposeHandle(h);
  return out;
}

// The path's length goes into one byte, so a path may have at most 255 characters. The new number
// belongs to the caller.
Boolean MakeStore(FileNumber* number, const std::string& path) {
  NewFileNumber(number);
  Str255 name;
  name[0] = uint8_t(path.size());
  std::memcpy(name + 1, path.data(), path.size());
  return DbCreateFile(*number, name, 0);
}

// The host: "Orders" with a text field Name, listed in the catalog as a guest is sent the
// definitions of, and its records made through the record layer.
[[noreturn]] void RunHost(const std::string& orders, const std::string& work, int report, int control) {
  // Longer than the 60 seconds a guest gets, so a guest that hangs is ended before the host it
  // talks to.
  alarm(90);
  // The host starts with 4 and the guests with 5 and 6, so no two processes of a test use the same
  // number. Each setup step below has its own exit code, from 20 to 25.
  if (!StartNetworking(4)) _exit(20);
  int16_t ordersId = 0;
  if (LocalGetNewId(&ordersId) != 0 || LocalOpen(ordersId, orders.c_str(), 0, false) != 0) _exit(21);
  static FileRecord ordersFile{};
  const FileNumber store = hosttest::ShareTestStore(ordersId, &ordersFile, "Orders");
  FileNumber workStore = kNoFileNumber;
  if (!MakeStore(&workStore, work)) _exit(22);
  ordersFile.temporaryStore = workStore;
  ordersFile.privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
  SetLockedItemServices(&kRecordServices);
  InitRecordCursors();
  FieldDefinition d{};
  d.kind = kFieldKindStored;
  d.type = 1;
  d.access = 1;
  // One repetition, the one NameField asks for.
  d.repetitions = 1;
  if (!StoreFieldDefinition(&ordersFile, kFieldKey, &d)) _exit(23);
  {
    // One number for each level of the path: {1, 3} in the store, {1, 5} below it, then the
    // field's own key. The name goes under {1, 1} at the last level, and the numbers are freed
    // from the innermost outwards.
    FileNumber fieldsClass = kNoFileNumber, levels = kNoFileNumber, field = kNoFileNumber;
    NewFileNumber(&fieldsClass);
    NewFileNumber(&levels);
    NewFileNumber(&field);
    const uint8_t fieldsKey[] = {2, 1, 3}, levelsKey[] = {2, 1, 5}, nameKey[] = {2, 1, 1};
    DbGetOrPutPtr(store, fieldsKey, fieldsClass);
    DbGetOrPutPtr(fieldsClass, levelsKey, levels);
    DbGetOrPutPtr(levels, kFieldKey, field);
    const unsigned char name[] = "\x04Name";
    DbPut(field, nameKey, name);
    FreeFileNumber(field);
    FreeFileNumber(levels);
    FreeFileNumber(fieldsClass);
  }
  for (const char* name : kNames) {
    RecordCursor* cursor = nullptr;
    // The chain stops at the first step that fails. The cursor can then still be null, so it is
    // tested before the edit is ended and the cursor closed, which happens before a failure exits.
    const bool made = OpenFileCursor(&ordersFile, nullptr, AllRecordsKey, false, &cursor) &&
                      NewRecordOrRequest(cursor, false, false) == 0 && SetName(cursor, name);
    if (cursor != nullptr) {
      EndRecordEdit(cursor);
      CloseRecordCursor(&cursor);
    }
    if (!made) _exit(24);
  }
  // Four key bytes follow the length. The count is written by hand once the records exist.
  const uint8_t countKey[] = {4, 1, 2, 1, 4};
  if (!DbPutLong(store, countKey, kRecords)) _exit(25);
  // Announced before anything is written to the report pipe: the test starts its guests only after
  // reading the report, so the file is already on offer when they look for it.
  AnnounceSharedFiles();
  // The block goes first and the address second, the order in which Start reads them.
  WriteAll(report, &gNode.block, sizeof gNode.block);
  char address[kAddressText] = {};
  std::strncpy(address, gAddress.c_str(), sizeof address - 1);
  WriteAll(report, address, sizeof address);
  // Serves until the test writes to the control pipe. Cursors are disposed of before the last
  // flush, and _exit skips the exit handlers copied from the test process by the fork.
  ServeUntilTold(control);
  DisposeRecordCursors();
  LocalFlushBuffers();
  _exit(0);
}

// A guest's open as its window makes it: the file from the host, a temporary store of its
// own for copies and lists, the host's count and all-records list, no file lock held, the
// record layer. 0 or the exit code of the step that failed.
int OpenAsWindow(int last, const std::string& host, const std::string& temporaryPath, FileRecord** orders) {
  if (!StartNetworking(last)) return 40;
  // The opening step's own code is added to 40, so a failure of 3 there ends the guest with 43.
  if (int failed = OpenHostedFile(host, "Orders", orders)) return 40 + failed;
  FileNumber temporary = kNoFileNumber;
  if (!MakeStore(&temporary, temporaryPath)) return 46;
  FileRecord* f = *orders;
  // All four fields hold the same number, so CloseAsWindow closes and frees it once, through
  // temporaryStore.
  f->temporaryStore = f->settingsStore = f->userStateStore = f->settingsWriteStore = temporary;
  f->privilegeFlags = kMayCreateRecords | kMayEditRecords | kMayDeleteRecords;
  // Set by hand to the number the host made; Delete All is later expected to bring it down to 2.
  f->recordCount = kRecords;
  f->fileLockLevel = kFileLockNotHeld;
  // Each guest copies the list when it opens the file, so the editor and the deleter each have one
  // in a store of their own.
  DbCopySubtree(f->mainFile, temporary, AllRecordsKey);
  SetLockedItemServices(&kRecordServices);
  InitRecordCursors();
  return 0;
}

// The cursors go first, while the store and the file they were opened on are still there. The
// store's number is read before the teardown begins, and the file leaves the open list last.
void CloseAsWindow(FileRecord* orders) {
  const FileNumber temporary = orders->temporaryStore;
  DisposeRecordCursors();
  DbCloseFile(temporary);
  FreeFileNumber(temporary);
  UnregisterOpenFile(orders, nullptr);
}

// The host process as a test holds it: report carries bytes from the host to the test, control
// from the test to the host. The process id in the file names keeps simultaneous runs apart.
struct Hosted {
  std::string orders, work;
  pid_t host = -1;
  int report[2] = {-1, -1}, control[2] = {-1, -1};
  char address[kAddressText] = {};

  explicit Hosted(const std::string& name)
      : orders(name + "_orders_" + std::to_string(::getpid()) + ".db"),
        work(name + "_work_" + std::to_string(::getpid()) + ".db") {}
  bool Start() {
    // Writing to a pipe or socket whose other end is gone then fails with an error instead of
    // ending the process. Forked processes inherit the setting.
    signal(SIGPIPE, SIG_IGN);
    if (!MakeEmptyStore(orders)) return false;
    // The host creates the work store itself, so here only a leftover is removed; the orders store
    // must exist already, because the host merely opens it.
    OSDelete(work.c_str());
    host = ForkHost(report, control, [&](int r, int c) { RunHost(orders, work, r, c); });
    // The block is read only to reach the address behind it. Both reads wait until the host has
    // made its records and announced the file.
    AddrBlock block{};
    return host >= 0 && ReadAll(report[0], &block, sizeof block) &&
           ReadAll(report[0], address, sizeof address);
  }
  // The byte ends the host's serving loop. The files are deleted only after the host has exited,
  // and its exit code is returned, 0 for an orderly end.
  int Stop() {
    WriteAll(control[1], "x", 1);
    const int code = Wait(host);
    OSDelete(orders.c_str());
    OSDelete(work.c_str());
    return code;
  }
};

// Tests call this before they fork, so the guest that makes the store and the test that deletes it
// use the same name.
std::string TempPath(const char* who) {
  return std::string("guest_records_") + who + "_" + std::to_string(::getpid()) + ".db";
}

TEST(GuestRecordsOverLoopback, AGuestReadsTheHostsRecordValuesThroughACursor) {
  Hosted hosted("guest_values");
  ASSERT_TRUE(hosted.Start()) << "the host did not start";
  const std::string temporary = TempPath("reader");
  OSDelete(temporary.c_str());
  // A failed expectation in a forked process would not reach the test's own result, so the guest
  // checks for itself and reports by exit code: 51 to 54 for a record it could not reach, 61 to 64
  // for a wrong name.
  EXPECT_EQ(RunGuestProcess([&] {
              alarm(60);
              fakes::SetUserName("Ann");
              FileRecord* orders = nullptr;
              if (int failed = OpenAsWindow(5, hosted.address, temporary, &orders)) _exit(failed);
              RecordCursor* cursor = nullptr;
              if (!OpenFileCursor(orders, nullptr, AllRecordsKey, false, &cursor)) _exit(47);
              for (int32_t n = 1; n <= kRecords; ++n) {
                if (!GoToCursorRecord(cursor, n)) _exit(50 + n);
                const std::string got = GetName(cursor);
                if (got != kNames[n - 1]) {
                  std::fprintf(stderr, "record %d: \"%s\"\n", int(n), got.c_str());
                  _exit(60 + n);
                }
              }
              CloseRecordCursor(&cursor);
              CloseAsWindow(orders);
              _exit(0);
            }),
            0);
  EXPECT_EQ(hosted.Stop(), 0);
  OSDelete(temporary.c_str());
}

// One guest edits records 2 and 3; another deletes all records meanwhile: the two stay,
// counted as in use, and the other two go.
TEST(GuestRecordsOverLoopback, DeleteAllLeavesTheRecordsAnotherGuestIsEditing) {
  Hosted hosted("guest_delete_all");
  ASSERT_TRUE(hosted.Start()) << "the host did not start";
  const std::string editorStore = TempPath("editor"), deleterStore = TempPath("deleter");
  OSDelete(editorStore.c_str());
  OSDelete(deleterStore.c_str());
  // Two pipes fix the order: the editor writes to held once both edits have begun, the deleter
  // runs, and then the test writes to done to let the editor finish.
  int held[2], done[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t editor = fork();
  ASSERT_GE(editor, 0);
  if (editor == 0) {
    alarm(60);
    fakes::SetUserName("Ann");
    FileRecord* orders = nullptr;
    if (int failed = OpenAsWindow(5, hosted.address, editorStore, &orders)) _exit(failed);
    RecordCursor* cursors[2] = {};
    // Cursor 0 goes to record 2 and cursor 1 to record 3, each with an edit begun on it.
    for (int i = 0; i < 2; ++i) {
      if (!OpenFileCursor(orders, nullptr, AllRecordsKey, false, &cursors[i]) ||
          !GoToCursorRecord(cursors[i], 2 + i) || BeginRecordEdit(cursors[i], 0) != 0)
        _exit(50 + i);
    }
    WriteAll(held[1], "h", 1);
    char c = 0;
    // Both edits stay open while this read waits, which is what makes the records count as in use.
    if (!ReadAll(done[0], &c, 1)) _exit(52);
    for (RecordCursor*& cursor : cursors) {
      EndRecordEdit(cursor);
      CloseRecordCursor(&cursor);
    }
    CloseAsWindow(orders);
    _exit(0);
  }
  char c = 0;
  ASSERT_TRUE(ReadAll(held[0], &c, 1)) << "the editor ended early: " << Wait(editor);
  EXPECT_EQ(RunGuestProcess([&] {
              alarm(60);
              fakes::SetUserName("Bob");
              FileRecord* orders = nullptr;
              if (int failed = OpenAsWindow(6, hosted.address, deleterStore, &orders)) _exit(failed);
              int32_t inUse = 0;
              // Records in use are not an error: the call is expected to return 0 and to report
              // the two it left through inUse.
              const ErrorNumber error = DeleteRecordsOfList(orders, AllRecordsKey, &inUse);
              if (error != 0) _exit(70);
              if (inUse != 2) {
                std::fprintf(stderr, "in use: %d\n", int(inUse));
                _exit(71);
              }
              if (orders->recordCount != 2) {
                std::fprintf(stderr, "count: %d\n", int(orders->recordCount));
                _exit(72);
              }
              // What is left are the two being edited, read back through the host.
              RecordCursor* cursor = nullptr;
              if (!OpenFileCursor(orders, nullptr, AllRecordsKey, false, &cursor)) _exit(73);
              for (int32_t n = 1; n <= 2; ++n) {
                if (!GoToCursorRecord(cursor, n)) _exit(74);
                const std::string got = GetName(cursor);
                // The remaining records move up: record 1 is now kNames[1], "Grace Hopper", and
                // record 2 is kNames[2], "Edith Clarke".
                if (got != kNames[n]) {
                  std::fprintf(stderr, "left %d: \"%s\"\n", int(n), got.c_str());
                  _exit(75 + n);
                }
              }
              CloseRecordCursor(&cursor);
              CloseAsWindow(orders);
              _exit(0);
            }),
            0);
  // The editor is released only after the deleter has ended, and the host is stopped last, since
  // the editor still ends its edits on the hosted file.
  WriteAll(done[1], "d", 1);
  EXPECT_EQ(Wait(editor), 0);
  EXPECT_EQ(hosted.Stop(), 0);
  OSDelete(editorStore.c_str());
  OSDelete(deleterStore.c_str());
}

}  // namespace
