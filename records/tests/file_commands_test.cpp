/*
 * Tests file commands from both ends of a connection. The Commands tests send raw request bytes as
 * a guest to a host and check the reply, the guest's session and the file numbers; the GuestSide
 * tests mark numbers as living on a host and check what SendFileCommand sends and how it takes the
 * answer. Byte 0 of a request is the file number, byte 2 the command, and parameters start at byte
 * 4, high byte first. A guest must be added and open the file before most commands. Refusal and
 * plain success can both give an empty reply, so SessionOpen tells them apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_call.h"
#include "host_fixture.h"
#include "lock_table.h"

using hosttest::Bytes;
using hosttest::Cat;
using hosttest::Str;

namespace {

// One request from a guest and the exact reply expected. The entries run in order against one
// host, so a later one may depend on numbers and records an earlier one made.
struct Exchange {
  uint16_t session;
  const char* what;
  std::vector<uint8_t> request;
  std::vector<uint8_t> reply;
};

// Requests and replies built with Python's struct from the command table's layouts.
const Exchange kExchanges[] = {
#include "command_fixtures.inc"
};

// Handlers other subsystems contribute, standing in with fixed answers (memory order).
void CountsHandler(unsigned char* buffer, FileNumber, int16_t* length) {
  int32_t records = 1234567, layouts = 3;
  std::memcpy(buffer, &records, 4);
  std::memcpy(buffer + 4, &layouts, 4);
  *length = 8;
}

// Answers with each number raised by one, but just for the values expected, 7 and 100000. A field
// whose bytes were left in wire order would not match, and -1 in the reply would show it.
void SerialHandler(unsigned char* buffer, FileNumber, int16_t* length) {
  int16_t small;
  int32_t large;
  std::memcpy(&small, buffer + 4, 2);
  std::memcpy(&large, buffer + 6, 4);
  small = int16_t(small == 7 ? 8 : -1);  // the request arrives in memory order
  large = large == 100000 ? 100001 : -1;
  // Clears the header after the parameters have been read from behind it; the reply is these 4
  // bytes, then 2 and 4 for the numbers, 10 in all.
  std::memset(buffer, 0, 4);
  std::memcpy(buffer + 4, &small, 2);
  std::memcpy(buffer + 6, &large, 4);
  *length = 10;
}

class Commands : public hosttest::Host {
 protected:
  // Handlers are set through a free function, not on the fixture, so they are taken out here
  // before they can answer in another test.
  void TearDown() override {
    SetFileCommandHandler(kFileCountsCommand, nullptr);
    SetFileCommandHandler(kNextSerialValueCommand, nullptr);
    Host::TearDown();
  }
  // Counts over -127 to 127, which is 255 numbers. The remaining byte value, 0x80, stands for no
  // number in requests.
  int UsedNumbers() {
    int used = 0;
    for (int n = -127; n <= 127; ++n)
      used += GetFileNumberEntry(FileNumber(n))->Kind != kFileNumberFree;
    return used;
  }
};

}  // namespace

TEST_F(Commands, RequestsAndRepliesMatchTheTableByteForByte) {
  SetFileCommandHandler(kFileCountsCommand, CountsHandler);
  SetFileCommandHandler(kNextSerialValueCommand, SerialHandler);
  AddGuest(7, "Ragna");
  AddGuest(9, "Tove");
  for (const Exchange& e : kExchanges) {
    EXPECT_EQ(Call(e.session, e.request), e.reply) << e.what;
    EXPECT_TRUE(SessionOpen(e.session)) << e.what;
  }
  // The new locked id is locked for its guest: {5}{serial key}.
  const LockEntry& entry = file_.guestSlots[0]->entries[1];
  // The first byte counts the four that follow: {1, 5}, then the serial key {1, 1}.
  EXPECT_EQ(std::vector<uint8_t>(entry.name, entry.name + 5), Bytes({4, 1, 5, 1, 1}));
  EXPECT_EQ(entry.mode, kLockUpdate);
}

TEST_F(Commands, AGuestCannotUseNumbersItDoesNotOwn) {
  AddGuest(7, "Ragna");
  AddGuest(9, "Tove");
  // Two guests with the file open, so that there are numbers that exist and work but belong to
  // somebody else.
  FileNumber first = Open(7);
  FileNumber second = Open(9);
  struct Case {
    const char* what;
    std::vector<uint8_t> request;
  };
  const Case cases[] = {
      {"get on the host's own store", Cat({Bytes({store_, 0, 8, 0}), Str("K")})},
      {"free the host's number", Bytes({store_, 0, 21, 0})},
      {"close the host's store", Bytes({store_, 0, 2, 0})},
      {"free another guest's number", Bytes({second, 0, 21, 0})},
      {"get on another guest's number", Cat({Bytes({second, 0, 8, 0}), Str("K")})},
      {"copy into another guest's number", Bytes({first, 0, 6, 0, second, 0})},
      {"get on a number never handed out", Cat({Bytes({100, 0, 8, 0}), Str("K")})},
      {"put on no number", Bytes({0x80, 0x80, 9, 0, 1, 0, 1, 'K', 'v'})},
  };
  // Taken after both files are open, so each refused request must leave exactly this many numbers
  // in use.
  int used = UsedNumbers();
  for (const Case& c : cases) {
    // A refusal ends the session, so guest 5 is added again for each case.
    AddGuestSession(5);
    EXPECT_TRUE(Call(5, c.request).empty()) << c.what;
    EXPECT_FALSE(SessionOpen(5)) << c.what;  // refused: the session ends
    EXPECT_EQ(UsedNumbers(), used) << c.what;
  }
  // Guest 5 never opened the file; the others keep their sessions and numbers.
  EXPECT_TRUE(SessionOpen(7));
  EXPECT_TRUE(SessionOpen(9));
  EXPECT_EQ(GetFileNumberEntry(second)->OwnerGuest, 9);
  // Its own numbers a guest may free, with or without the file open.
  std::vector<uint8_t> made = Call(7, Bytes({first, 0, 20, 0}));
  // Command 20 replies with two bytes, the new number in the first; command 21 gives it back, and
  // the count returns to where it was.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(Call(7, Bytes({made[0], 0, 21, 0})).empty());
  EXPECT_TRUE(SessionOpen(7));
  EXPECT_EQ(UsedNumbers(), used);
}

TEST_F(Commands, MalformedRequestsAreRefusedAndChangeNothing) {
  AddGuest(7, "Ragna");
  FileNumber n = Open(7);
  struct Case {
    const char* what;
    std::vector<uint8_t> request;
  };
  // In most cases a length byte promises more than the request holds. The 0x03DD case differs: it
  // is 989, and 989 data bytes do follow, so it must fail on the record limit and not on missing
  // bytes.
  const Case cases[] = {
      {"shorter than the header", Bytes({n, 0, 8})},
      {"key past the end", Bytes({n, 0, 8, 0, 5, 1, 'K'})},
      {"put data length beyond the request", Bytes({n, 0, 9, 0, 0, 9, 2, 1, 'K', 'v'})},
      {"put data length beyond a record",
       Cat({Bytes({n, 0, 9, 0, 0x03, 0xDD, 2, 1, 'K'}), std::vector<uint8_t>(989, 'x')})},
      {"lock name past the end", Bytes({n, 0, 28, 0, 0, 0, 9, 1, 'A'})},
      {"lock mode unknown", Bytes({n, 0, 28, 0, 3, 0, 2, 1, 'A'})},
      {"open name past the end", Bytes({0x80, 0x80, 0, 0, 40, 'O'})},
      {"identification short", Bytes({0x80, 0x80, 32, 0, 3, 'a', 'b', 'c', 1, 'x'})},
      {"find level with bytes behind the key", Bytes({n, 0, 13, 0, 0x80, 0x80, 1, 'Q', 0})},
      {"no such command", Bytes({n, 0, 57, 0})},
      {"notice type the host keeps to itself", Cat({Bytes({n, 0, 53, 13}), Str("x")})},
  };
  for (const Case& c : cases) {
    AddGuestSession(5);
    Open(5);
    std::vector<uint8_t> request = c.request;
    // The table is written with guest 7's number. Guest 5 opens next and is expected to get the
    // following one; without this change the request would be refused for its owner and its shape
    // would never be tested.
    if (request.size() >= 1 && request[0] == uint8_t(n)) request[0] = uint8_t(n + 1);  // guest 5's
    // Opening may log calls of its own, so the log is cleared to leave what the bad request
    // causes.
    fakes::Log().clear();
    EXPECT_TRUE(Call(5, request).empty()) << c.what;
    EXPECT_FALSE(SessionOpen(5)) << c.what;
    EXPECT_TRUE(fakes::Log().empty()) << c.what;
  }
  // Nothing was written.
  std::vector<uint8_t> reply = Call(7, Cat({Bytes({n, 0, 16, 0}), Str("\x01K")}));
  // Command 16 answers an existing key with one byte, so an empty reply with the session still
  // open means that K was not written.
  EXPECT_TRUE(reply.empty());
  EXPECT_TRUE(SessionOpen(7));
}

TEST_F(Commands, OpenNeedsMoreThanFiftyFreeNumbers) {
  AddGuest(7, "Ragna");
  std::vector<FileNumber> taken;
  // Takes numbers until 51 of the 255 are free; the spare below then makes it 50, one too few for
  // an open.
  while (255 - UsedNumbers() > 51) {
    FileNumber n;
    NewFileNumber(&n);
    taken.push_back(n);
  }
  const std::vector<uint8_t> open = Cat({Bytes({0x80, 0x80, 0, 0}), Str("Orders"), Bytes({0})});
  FileNumber spare;
  NewFileNumber(&spare);  // 50 free
  std::vector<uint8_t> reply = Call(7, open);
  ASSERT_EQ(reply.size(), 10u);
  // Bytes 4 and 5 are the result, high byte first. A shortage is reported as result 3 in a full
  // reply and does not end the session, so the same guest can try again.
  EXPECT_EQ(reply[4] << 8 | reply[5], 3);
  FreeFileNumber(spare);  // 51 free
  reply = Call(7, open);
  ASSERT_EQ(reply.size(), 10u);
  EXPECT_EQ(reply[4] << 8 | reply[5], 0);
  // Commands that make numbers are refused once numbers run short, rather than ending the
  // host program.
  FileNumber n = FileNumber(reply[0]);
  // The open has used up part of the 51, and this takes one more, so the request for a new number
  // must find them short.
  NewFileNumber(&spare);
  EXPECT_TRUE(Call(7, Bytes({n, 0, 20, 0})).empty());
  EXPECT_FALSE(SessionOpen(7));
  // -1 means the host program was not halted; just the guest's session was ended.
  EXPECT_EQ(fakes::HaltCode(), -1);
}

TEST_F(Commands, OpenResults) {
  AddGuest(7, "Ragna");
  // Gives the signed result of an open, or 9999 when the reply has the wrong size, so that a
  // missing reply cannot pass for a result.
  auto result = [&](const std::string& name) {
    std::vector<uint8_t> reply = Call(7, Cat({Bytes({0x80, 0x80, 0, 0}), Str(name), Bytes({0})}));
    return reply.size() == 10 ? int16_t(reply[4] << 8 | reply[5]) : int16_t(9999);
  };
  EXPECT_EQ(result("Nowhere"), -43);
  file_.shared = 0;
  EXPECT_EQ(result("Orders"), -49);
  file_.shared = 1;
  // Each open takes a slot, even when the same guest opens the same file again, so the one after
  // kGuestSlotCount finds none and gets -42.
  for (int i = 0; i < kGuestSlotCount; ++i) EXPECT_EQ(result("Orders"), 0);
  EXPECT_EQ(result("Orders"), -42);
}

TEST_F(Commands, CommandsOnAFileNeverOpenedAreRefused) {
  AddGuest(7, "Ragna");
  FileNumber n;
  NewFileNumber(&n);  // the guest owns it, but has no file open on it
  // Makes the guest the owner by hand, so the ownership check passes and the request has to be
  // refused for lack of an open file.
  GetFileNumberEntry(n)->OwnerGuest = 7;
  EXPECT_TRUE(Call(7, Cat({Bytes({n, 0, 8, 0}), Str("K")})).empty());
  EXPECT_FALSE(SessionOpen(7));
}

TEST_F(Commands, FindLevelAndMakeLevel) {
  AddGuest(7, "Ragna");
  FileNumber n = Open(7);
  int used = UsedNumbers();
  // Command 13 looks a level up and answers 0x80 when there is none; command 14 below makes it.
  EXPECT_EQ(Call(7, Cat({Bytes({n, 0, 13, 0, 0x80, 0x80}), Str("\x01L")})), Bytes({0x80, 0x80}));
  EXPECT_EQ(UsedNumbers(), used);  // the child made for the look-up is gone again
  std::vector<uint8_t> made = Call(7, Cat({Bytes({n, 0, 14, 0, 0x80, 0x80}), Str("\x01L")}));
  ASSERT_EQ(made.size(), 2u);
  FileNumber child = FileNumber(made[0]);
  EXPECT_EQ(GetFileNumberEntry(child)->OwnerGuest, 7);
  // A record below the new level, seen through a fresh look-up.
  EXPECT_TRUE(Call(7, Cat({Bytes({child, 0, 9, 0, 0, 1}), Str("\x01X"), Bytes({'v'})})).empty());
  std::vector<uint8_t> found = Call(7, Cat({Bytes({n, 0, 13, 0, 0x80, 0x80}), Str("\x01L")}));
  ASSERT_EQ(found.size(), 2u);
  // A get replies with the data length in two bytes, two more bytes that are zero here, and then
  // the data.
  EXPECT_EQ(Call(7, Cat({Bytes({found[0], 0, 8, 0}), Str("\x01X")})), Bytes({0, 1, 0, 0, 'v'}));
  // Walking the level: next gives the key and the data.
  EXPECT_TRUE(Call(7, Bytes({found[0], 0, 15, 0})).empty());
  // The data length {0, 1}, the key with its own length byte {2, 1, 'X'}, and the data.
  EXPECT_EQ(Call(7, Bytes({found[0], 0, 11, 0})), Bytes({0, 1, 2, 1, 'X', 'v'}));
  EXPECT_TRUE(Call(7, Bytes({found[0], 0, 11, 0})).empty());  // the end
  EXPECT_TRUE(SessionOpen(7));
}

TEST_F(Commands, CloseDisposesTheGuestsContext) {
  AddGuest(7, "Ragna");
  FileNumber n = Open(7);
  ASSERT_NE(file_.guestSlots[0], nullptr);
  EXPECT_TRUE(Call(7, Bytes({n, 0, 1, 0})).empty());
  // Closing empties the slot as well as freeing the number, so the slot is free for another open.
  EXPECT_EQ(file_.guestSlots[0], nullptr);
  EXPECT_EQ(GetFileNumberEntry(n)->Kind, kFileNumberFree);
  EXPECT_EQ(CurrentGuestSession, nullptr);
  // Its number is gone: using it now is refused.
  EXPECT_TRUE(Call(7, Cat({Bytes({n, 0, 8, 0}), Str("K")})).empty());
  EXPECT_FALSE(SessionOpen(7));
}

TEST_F(Commands, LocalCommandsRunWithTheLocalUsersContexts) {
  unsigned char request[kFileRequestSize] = {};
  int16_t length = 4;
  // The reply overwrites the request in the same buffer, and length goes in as the request's size
  // and comes back as the reply's.
  SendFileCommand(request, store_, kUserCountCommand, &length);
  ASSERT_EQ(length, 4);
  int32_t users;
  // Copied without swapping, because a local command never leaves memory order.
  std::memcpy(&users, request, 4);
  EXPECT_EQ(users, 1);
  // An unused code leaves an empty reply, not the request read back as one.
  length = 4;
  SendFileCommand(request, store_, 60, &length);
  EXPECT_EQ(length, 0);
  // A local user never opens hosted files.
  length = 4;
  SendFileCommand(request, store_, kIdentifyGuestCommand, &length);
  EXPECT_EQ(length, 0);
  // A reserved number goes nowhere.
  FileNumber reserved;
  NewFileNumber(&reserved);
  length = 5;
  SendFileCommand(request, reserved, kGetCommand, &length);
  EXPECT_EQ(length, 0);
}

TEST_F(Commands, PackAndUnpackLevelsInChunks) {
  AddGuest(7, "Ragna");
  FileNumber n = Open(7);
  // A level with enough records for several chunks.
  std::vector<uint8_t> made = Call(7, Cat({Bytes({n, 0, 14, 0, 0x80, 0x80}), Str("\x01P")}));
  ASSERT_EQ(made.size(), 2u);
  // Twelve values of 900 bytes make 10800, more than two full requests of 4624 can carry, so the
  // level has to travel in pieces.
  std::string value(900, 'v');
  for (int i = 0; i < 12; ++i) {
    // The keys run from "ak" to "lk"; the last is the one looked up at the end.
    std::vector<uint8_t> key = Str(std::string("\x02") + char('a' + i) + "k");
    Call(7, Cat({Bytes({made[0], 0, 9, 0, uint8_t(value.size() >> 8), uint8_t(value.size())}), key,
                 std::vector<uint8_t>(value.begin(), value.end())}));
  }
  std::vector<std::vector<uint8_t>> chunks;
  std::vector<uint8_t> reply = Call(7, Cat({Bytes({n, 0, 24, 0}), Str("\x01P")}));
  // The first byte of each reply says whether more follows. It is not part of the data and is cut
  // off, and a 0 stops the loop before command 25 asks again.
  while (!reply.empty()) {
    chunks.push_back(std::vector<uint8_t>(reply.begin() + 1, reply.end()));
    if (reply[0] == 0) break;
    reply = Call(7, Bytes({n, 0, 25, 0}));
  }
  ASSERT_GE(chunks.size(), 2u);
  EXPECT_EQ(reply[0], 0);
  // Unpacked below another key, the level reads back the same.
  Call(7, Cat({Bytes({n, 0, 26, 0}), Str("\x01U"), chunks[0]}));
  // Command 26 has started the new level with the first chunk; command 27 adds the others, which
  // must go in the order they were packed.
  for (size_t i = 1; i < chunks.size(); ++i) Call(7, Cat({Bytes({n, 0, 27, 0}), chunks[i]}));
  std::vector<uint8_t> found = Call(7, Cat({Bytes({n, 0, 13, 0, 0x80, 0x80}), Str("\x01U")}));
  ASSERT_EQ(found.size(), 2u);
  std::vector<uint8_t> get = Call(7, Cat({Bytes({found[0], 0, 8, 0}), Str("\x02lk")}));
  // 900 bytes of data behind the 4-byte head of a get reply. The key sorts last, so finding it
  // whole shows that the later chunks arrived too.
  ASSERT_EQ(get.size(), value.size() + 4);
  EXPECT_TRUE(SessionOpen(7));
  // Packing a key that does not exist gives an empty reply.
  EXPECT_TRUE(Call(7, Cat({Bytes({n, 0, 24, 0}), Str("\x01N")})).empty());
}

// The guest's side of a call.
class GuestSide : public hosttest::Host {
 protected:
  FileNumber Remote(int16_t hostNumber) {
    FileNumber n;
    NewFileNumber(&n);
    FileNumberEntry* entry = GetFileNumberEntry(n);
    entry->Kind = kFileNumberOnHost;
    entry->HostSession = 3;
    // On the guest's side this field holds the host's number, the one that goes out as byte 0 of
    // the request.
    entry->EngineRef = hostNumber;
    return n;
  }
  void TearDown() override {
    // Turns the numbers back into plain reserved ones, so that the fixture's own cleanup meets
    // none that still points at a host.
    for (int n = -127; n <= FileNumberHighWater(); ++n)
      if (GetFileNumberEntry(FileNumber(n))->Kind == kFileNumberOnHost)
        GetFileNumberEntry(FileNumber(n))->Kind = kFileNumberReserved;
    Host::TearDown();
  }
};

TEST_F(GuestSide, NumberFieldsTravelBigEndian) {
  FileNumber n = Remote(0x0005);
  fakes::SetHostCallHandler([](uint16_t, std::vector<uint8_t>& buffer) -> int16_t {
    buffer = Bytes({0x01, 0x2C, 0, 0, 'd'});  // data length 300, big-endian
    return 0;
  });
  unsigned char request[kFileRequestSize] = {};
  uint16_t dataLength = 300;
  std::memcpy(request + 4, &dataLength, 2);
  request[6] = 1;
  request[7] = 'K';
  int16_t length = 8;
  SendFileCommand(request, n, kPutCommand, &length);
  ASSERT_EQ(fakes::HostCalls().size(), 1u);
  // The test left the first four bytes zero: SendFileCommand filled in the host's number 5 and the
  // command 9, and turned 300 into 0x01 0x2C.
  EXPECT_EQ(fakes::HostCalls()[0].request, Bytes({5, 0, 9, 0, 0x01, 0x2C, 1, 'K'}));
  length = 6;
  SendFileCommand(request, n, kGetCommand, &length);
  ASSERT_EQ(length, 5);
  std::memcpy(&dataLength, request, 2);
  EXPECT_EQ(dataLength, 300);  // back in memory order
}

TEST_F(GuestSide, AFailedCallByCommand) {
  FileNumber n = Remote(0x0005);
  fakes::SetHostCallHandler([](uint16_t, std::vector<uint8_t>&) -> int16_t { return -20; });
  unsigned char request[kFileRequestSize] = {};
  int16_t length = 6;
  SendFileCommand(request, n, kOpenHostedFileCommand, &length);
  ASSERT_EQ(length, 6);
  // The result is read low byte first, since the guest's caller gets it in memory order, unlike
  // the bytes on the wire.
  EXPECT_EQ(int16_t(request[4] | request[5] << 8), -1069);
  length = 7;
  SendFileCommand(request, n, kIdentifyGuestCommand, &length);
  EXPECT_EQ(length, 1);
  length = 4;
  SendFileCommand(request, n, 48, &length);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(request[0], 0x80);
  // The three commands so far turn the failed call into an answer of their own, so nothing is
  // logged and the program runs on.
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(fakes::HaltCode(), -1);
  // Any other command: the host is lost, and the program ends.
  length = 6;
  SendFileCommand(request, n, kGetCommand, &length);
  EXPECT_EQ(fakes::Log(), hosttest::HostLostLog("-20"));
  EXPECT_EQ(fakes::HaltCode(), 255);
}

TEST_F(Commands, ClosingAStoreNumberReleasesItsIdAndKeepsTheNumber) {
  AddGuest(7, "Ragna");
  FileNumber n = Open(7);
  std::vector<uint8_t> made = Call(7, Cat({Bytes({n, 0, 14, 0, 0x80, 0x80}), Str("\x01P")}));
  ASSERT_EQ(made.size(), 2u);
  FileNumber child = FileNumber(made[0]);
  ASSERT_EQ(GetFileNumberEntry(child)->Kind, kFileNumberLocalCursor);
  // Command 2 closes the store behind the number but leaves the number with the guest; command 21
  // below is what gives it back.
  EXPECT_TRUE(Call(7, Bytes({made[0], 0, 2, 0})).empty());
  EXPECT_EQ(GetFileNumberEntry(child)->Kind, kFileNumberReserved);
  EXPECT_EQ(GetFileNumberEntry(child)->EngineRef, kNoEngineRef);
  EXPECT_TRUE(SessionOpen(7));
  // Still the guest's: it frees it, and the file stays usable.
  EXPECT_TRUE(Call(7, Bytes({made[0], 0, 21, 0})).empty());
  EXPECT_EQ(GetFileNumberEntry(child)->Kind, kFileNumberFree);
  EXPECT_TRUE(SessionOpen(7));
  // The one-byte reply shows that the level itself is still in the file after its number was
  // closed and freed.
  EXPECT_EQ(Call(7, Cat({Bytes({n, 0, 16, 0}), Str("\x01P")})).size(), 1u);
}
