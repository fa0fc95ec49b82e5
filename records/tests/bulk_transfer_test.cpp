// The bulk transfers of the record layer against the dispatcher's host handlers: a guest's
// copy of a level from the host and to it, through the loop transport, in several chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container_values.h"
#include "engine_record_layer.h"
#include "guest_sessions.h"
#include "host_fixture.h"
#include "host_guest_protocol.h"
#include "local_store.h"
#include "open_files.h"
#include "tb_memory.h"

namespace {

constexpr uint16_t kSession = 7;

// Each call to the host is served as the transport serves a guest's call.
int16_t ServeAsHost(uint16_t session, std::vector<uint8_t>& buffer) {
  // An unknown session fails before the buffer is touched, so the caller gets its request back
  // unchanged.
  GuestSession* guest = FindGuestSession(session);
  if (guest == nullptr) return kNetNoSession;
  uint16_t length = uint16_t(buffer.size());
  // The reply is written over the request in the same buffer. The request's length is taken first,
  // then the buffer grows to the largest payload so the handler has room; afterwards it is cut to
  // the length the handler reports.
  buffer.resize(kNetPayloadMax);
  CurrentGuestSession = guest;
  ServeGuestRequest(buffer.data(), &length);
  CurrentGuestSession = nullptr;
  CurrentGuestId = 0;
  buffer.resize(length);
  return 0;
}

// Builds a level under its own number and links it into the store at {kind}. Entry i gets the key
// bytes 2, 1, i + 1 (a length, then one element of one byte) and 300 equal bytes, whose letter
// repeats after 20 entries. Forty entries make 12000 bytes of data, enough to need several chunks.
// Freeing the number at the end gives up only the number; the level stays in the store.
void FillLevel(FileNumber store, int kind, char first, int count) {
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  DbPutPtr(store, K(KeyPath({kind})), level);
  for (int i = 0; i < count; ++i) {
    std::string key = {char(2), char(1), char(i + 1)};
    std::string data(300, char(first + i % 20));
    DbPutData(level, K(key), data.data(), int16_t(data.size()));
  }
  FreeFileNumber(level);
}

// A missing level and an empty one both give an empty list, so a test that must tell them apart
// also asks DbExists.
std::vector<std::string> WalkLevel(FileNumber store, int kind) {
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  std::vector<std::string> lines;
  if (DbFindPtr(store, K(KeyPath({kind})), level)) Walk(level, &lines);
  FreeFileNumber(level);
  return lines;
}

class BulkTransfer : public hosttest::Host {
 protected:
  // Guest and host share one process and one file number table. The host opens its file for the
  // session first, and remote_ then becomes the guest's number for it, with the host's number in
  // EngineRef. The call log is cleared last, so Commands() starts with the test's own calls.
  void SetUp() override {
    Host::SetUp();
    AddGuest(kSession, "Ragna");
    FileNumber onHost = Open(kSession);
    NewFileNumber(&remote_);
    FileNumberEntry* entry = GetFileNumberEntry(remote_);
    entry->Kind = kFileNumberOnHost;
    entry->EngineRef = onHost;
    entry->HostSession = kSession;
    fakes::HostCalls().clear();
    fakes::SetHostCallHandler(ServeAsHost);
  }
  void TearDown() override {
    // The number must still have an entry here, and it stops being marked as on the host before it
    // is freed. A test that frees remote_ itself has to allocate it again.
    GetFileNumberEntry(remote_)->Kind = kFileNumberReserved;
    FreeFileNumber(remote_);
    Host::TearDown();
  }
  // The commands of the calls that reached the host, in order.
  std::vector<int> Commands() {
    std::vector<int> commands;
    // Byte 2 of a request holds its command.
    for (const fakes::HostCall& call : fakes::HostCalls()) commands.push_back(call.request[2]);
    return commands;
  }
  FileNumber remote_ = kNoFileNumber;
};

}  // namespace

TEST_F(BulkTransfer, AGuestFetchesALevelFromTheHost) {
  FillLevel(store_, 14, 'a', 40);
  LocalStore guest("bulk_guest_fetch.db");
  ASSERT_TRUE(guest.created());
  DbCopySubtree(remote_, guest.number(), K(KeyPath({14})));
  std::vector<std::string> onHost = WalkLevel(store_, 14);
  // Without the count, two empty lists would pass the comparison below.
  EXPECT_EQ(onHost.size(), 40u);
  EXPECT_EQ(WalkLevel(guest.number(), 14), onHost);
  std::vector<int> commands = Commands();
  ASSERT_GT(commands.size(), 2u);  // a first chunk and at least two more
  EXPECT_EQ(commands.front(), 24);
  for (size_t i = 1; i < commands.size(); ++i) EXPECT_EQ(commands[i], 25) << i;
  EXPECT_TRUE(SessionOpen(kSession));
}

// The same copy call as in the fetch, with the remote number now as the destination: that alone
// turns the transfer round, and the commands change from 24 and 25 to 26 and 27.
TEST_F(BulkTransfer, AGuestSendsALevelToTheHost) {
  LocalStore guest("bulk_guest_send.db");
  ASSERT_TRUE(guest.created());
  FillLevel(guest.number(), 15, 'A', 40);
  DbCopySubtree(guest.number(), remote_, K(KeyPath({15})));
  std::vector<std::string> sent = WalkLevel(guest.number(), 15);
  EXPECT_EQ(sent.size(), 40u);
  EXPECT_EQ(WalkLevel(store_, 15), sent);
  std::vector<int> commands = Commands();
  ASSERT_GT(commands.size(), 2u);
  EXPECT_EQ(commands.front(), 26);
  for (size_t i = 1; i < commands.size(); ++i) EXPECT_EQ(commands[i], 27) << i;
  EXPECT_TRUE(SessionOpen(kSession));
}

// The host's answer to the first request already says that the level is missing, so no 25 follows.
// The guest's three old entries must go, or it would keep data the host no longer has.
TEST_F(BulkTransfer, AMissingLevelOnTheHostRemovesTheGuestsCopy) {
  LocalStore guest("bulk_guest_missing.db");
  ASSERT_TRUE(guest.created());
  FillLevel(guest.number(), 16, 'x', 3);
  DbCopySubtree(remote_, guest.number(), K(KeyPath({16})));
  EXPECT_TRUE(WalkLevel(guest.number(), 16).empty());
  EXPECT_FALSE(DbExists(guest.number(), K(KeyPath({16}))));
  EXPECT_EQ(Commands(), std::vector<int>{24});
}

TEST_F(BulkTransfer, AGuestReadingAContainerItLacksCopiesItFromTheHost) {
  std::string picture(3000, 'p');
  Handle h = nullptr;
  PtrToHand(picture.data(), &h, Size(picture.size()));
  ContainerValue v;
  ClearContainerValue(&v);
  ASSERT_TRUE(AddContainerPart(&v, "PICT", h, false));
  FinishContainerHeader(&v);
  // Starts empty and is filled in by StoreMultiPart; the guest then reads with the key the host's
  // file gave out.
  unsigned char key[8] = {};
  ASSERT_TRUE(StoreMultiPart(&file_, kContainerFieldClass, key, &v, true, false, true));
  DisposeContainerParts(&v);

  LocalStore local("bulk_guest_container.db");
  ASSERT_TRUE(local.created());
  FileRecord guest{};
  guest.mainFile = remote_;
  // Only the main file is remote. The other stores are local, which gives the fetched copy a place
  // to stay.
  guest.settingsStore = guest.userStateStore = guest.temporaryStore = local.number();
  fakes::HostCalls().clear();
  Handle data = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(ReadMultiPartData(&guest, kContainerFieldClass, key, "PICT", &data, &size, false));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(*data), size_t(size)), picture);
  DisposeHandle(data);
  std::vector<int> fetched = Commands();
  // Other commands may surround the fetch, so only the 24s are counted.
  EXPECT_EQ(std::count(fetched.begin(), fetched.end(), 24), 1);  // one fetch of the item
  // The copy is local now: a second read asks the host nothing.
  fakes::HostCalls().clear();
  ASSERT_TRUE(ReadMultiPartData(&guest, kContainerFieldClass, key, "PICT", &data, &size, false));
  DisposeHandle(data);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(BulkTransfer, AGuestStoresItsContainersInTheHostsFileUnderTheHostsCounter) {
  auto picture = [](char c) {
    std::string bytes(500, c);
    Handle h = nullptr;
    PtrToHand(bytes.data(), &h, Size(bytes.size()));
    ContainerValue v;
    ClearContainerValue(&v);
    AddContainerPart(&v, "PICT", h, false);
    FinishContainerHeader(&v);
    return v;
  };
  ContainerValue hostPicture = picture('h'), guestPicture = picture('g');
  unsigned char hostKey[8] = {}, guestKey[8] = {};
  ASSERT_TRUE(StoreMultiPart(&file_, kContainerFieldClass, hostKey, &hostPicture, true, false, true));

  LocalStore local("bulk_guest_store.db");
  ASSERT_TRUE(local.created());
  FileRecord guest{};
  guest.mainFile = remote_;
  guest.settingsStore = guest.userStateStore = guest.temporaryStore = local.number();
  guest.fileLockLevel = kFileLockNotHeld;
  ASSERT_TRUE(StoreMultiPart(&guest, kContainerFieldClass, guestKey, &guestPicture, true, false, true));
  // Keys are compared with their length byte. Equal keys would mean that the guest had numbered
  // its item without regard to the host's, and one picture could replace the other.
  EXPECT_FALSE(guestKey[0] == hostKey[0] && std::memcmp(guestKey, hostKey, hostKey[0] + 1) == 0);
  // Both items are in the host's file, each with its own data.
  for (auto [key, c] : {std::pair{hostKey, 'h'}, std::pair{guestKey, 'g'}}) {
    Handle data = nullptr;
    int32_t size = 0;
    ASSERT_TRUE(ReadMultiPartData(&file_, kContainerFieldClass, key, "PICT", &data, &size, false));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(*data), size_t(size)), std::string(500, c));
    DisposeHandle(data);
  }
  // A use added by the guest is counted in the host's file.
  ASSERT_TRUE(RetainMultiPart(&guest, kContainerFieldClass, guestKey));
  ContainerValue header;
  ASSERT_TRUE(ReadMultiPartHeader(&file_, kContainerFieldClass, guestKey, &header, false, false));
  // One use from storing the item and one from RetainMultiPart, read through the host's own record
  // to show that the count did not stay on the guest's side.
  EXPECT_EQ(header.useCount, 2u);
  DisposeContainerParts(&hostPicture);
  DisposeContainerParts(&guestPicture);
}

TEST_F(BulkTransfer, ClosingAFileOfAHostSendsTheCloseAndFreesTheNumber) {
  // Static, because the list of open files holds its address; the assignment below clears what an
  // earlier run in the same process left.
  static FileRecord guest{};
  guest = FileRecord{};
  guest.spec.kind = kRemoteFileSpec;
  LinkOpenFile(remote_, &guest);
  // All the stores share the main file's number, yet closing must send one close, not one for each
  // store.
  guest.settingsStore = guest.userStateStore = guest.temporaryStore = remote_;
  fakes::HostCalls().clear();
  UnregisterOpenFile(&guest, nullptr);
  EXPECT_EQ(Commands(), std::vector<int>{1});
  EXPECT_EQ(GetFileNumberEntry(remote_)->Kind, kFileNumberFree);
  EXPECT_EQ(guest.mainFile, kFreeFileSlot);
  EXPECT_EQ(FindOpenFileByNumber(remote_), nullptr);
  // Closing a file leaves the session itself open.
  EXPECT_TRUE(SessionOpen(kSession));
  NewFileNumber(&remote_);  // for the fixture's own release
}
