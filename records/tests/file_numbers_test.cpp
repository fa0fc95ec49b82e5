/*
 * Checks the table that hands out file numbers from -127 to 127 and takes them back. Each test
 * starts from an emptied table, takes numbers through New, edits the entries directly to imitate a
 * binding, then frees them and looks at the high-water mark, the entries and what the fakes
 * recorded. The table and CurrentGuestId are shared state outside the fixture, so the order of
 * calls within a test decides which numbers come out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine.h"
#include "fake_transports.h"
#include "fakes.h"
#include "test_host.h"
#include "file_numbers.h"
#include "host_guest_protocol.h"

namespace {

class FileNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    fakes::InstallLoopTransport();
    ResetFileNumberTable();
  }
  FileNumber New() {
    FileNumber n = 0;
    NewFileNumber(&n);
    return n;
  }
};

}  // namespace

TEST_F(FileNumbers, HandsOutInTurnThenReusesTheLowestFree) {
  EXPECT_EQ(FileNumberHighWater(), -128);
  for (int expected = -127; expected <= 127; ++expected) {
    FileNumber n = New();
    ASSERT_EQ(n, expected);
    const FileNumberEntry* entry = GetFileNumberEntry(n);
    EXPECT_EQ(entry->Kind, kFileNumberReserved);
    EXPECT_EQ(entry->ReadOnly, 1);
    EXPECT_EQ(entry->OwnerGuest, 0);
  }
  EXPECT_EQ(FileNumberHighWater(), 127);
  // Freed in the opposite order to reuse: -3 goes first, yet -100 comes back first, so the lowest
  // free number wins, not the latest freed.
  FreeFileNumber(-3);
  FreeFileNumber(-100);
  EXPECT_EQ(New(), -100);
  EXPECT_EQ(New(), -3);
  EXPECT_TRUE(fakes::Log().empty());

  FileNumber none = New();  // every number in use
  EXPECT_EQ(none, kNoFileNumber);
  // Running out is fatal: the host-lost alert with the code, then the program ends.
  EXPECT_EQ(fakes::Log(), hosttest::HostLostLog("10010"));
}

TEST_F(FileNumbers, FreeingAtTheMarkLowersItPastFreeNumbers) {
  for (int i = 0; i < 6; ++i) New();  // -127 .. -122
  FreeFileNumber(-124);
  FreeFileNumber(-123);
  // -122 is still in use, so the mark stays although two numbers below it are free. Freeing -122
  // then drops it past -123 and -124 to -125.
  EXPECT_EQ(FileNumberHighWater(), -122);
  FreeFileNumber(-122);
  EXPECT_EQ(FileNumberHighWater(), -125);
  FreeFileNumber(-127);
  EXPECT_EQ(FileNumberHighWater(), -125);
  FreeFileNumber(-126);
  // -126 and -127 are already free, so the mark falls all the way to -128, its value for an empty
  // table.
  FreeFileNumber(-125);
  EXPECT_EQ(FileNumberHighWater(), -128);
  EXPECT_EQ(New(), -127);
}

TEST_F(FileNumbers, Availability) {
  // There are 255 numbers, so 204 taken leave 51.
  for (int i = 0; i < 204; ++i) New();
  EXPECT_TRUE(FileNumbersAvailable());  // 51 free
  FileNumber last = New();
  EXPECT_FALSE(FileNumbersAvailable());  // 50 free is not enough
  FreeFileNumber(last);
  EXPECT_TRUE(FileNumbersAvailable());
}

TEST_F(FileNumbers, FreeReleasesWhatTheNumberIsBoundTo) {
  // A host entry asks the host to free its number (command 21 with the host's number).
  FileNumber onHost = New();
  FileNumberEntry* entry = GetFileNumberEntry(onHost);
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = 0x0012;
  entry->HostSession = 4;
  FreeFileNumber(onHost);
  ASSERT_EQ(fakes::HostCalls().size(), 1u);
  EXPECT_EQ(fakes::HostCalls()[0].session, 4);
  // The host's number 0x0012 travels low byte first, ahead of the command.
  EXPECT_EQ(fakes::HostCalls()[0].request, (std::vector<uint8_t>{0x12, 0x00, 21, 0}));
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(GetFileNumberEntry(onHost)->Kind, kFileNumberFree);

  // A host entry without a host number, and a reserved one, send nothing.
  fakes::Log().clear();
  FileNumber unbound = New();
  GetFileNumberEntry(unbound)->Kind = kFileNumberOnHost;
  GetFileNumberEntry(unbound)->EngineRef = kNoEngineRef;
  FreeFileNumber(unbound);
  FreeFileNumber(New());
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(fakes::HostCalls().size(), 1u);

  // A local store gives its engine id back.
  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  FileNumber local = New();
  GetFileNumberEntry(local)->Kind = kFileNumberLocalCursor;
  GetFileNumberEntry(local)->EngineRef = id;
  FreeFileNumber(local);
  // A second release of the same id must fail, which shows that FreeFileNumber released it.
  EXPECT_NE(LocalFreeId(id), 0);  // already released
}

TEST_F(FileNumbers, GuestNumbersAreFreedPerGuest) {
  CurrentGuestId = 7;
  FileNumber a = New();
  FileNumber b = New();
  CurrentGuestId = 0;
  FileNumber mine = New();
  CurrentGuestId = 9;
  FileNumber other = New();
  CurrentGuestId = 7;
  FileNumber c = New();
  // An entry's owner is the guest current when New ran. With 0 current here, the freeing must go
  // by its argument.
  CurrentGuestId = 0;
  EXPECT_EQ(GetFileNumberEntry(a)->OwnerGuest, 7);
  FreeGuestFileNumbers(7);
  for (FileNumber n : {a, b, c}) EXPECT_EQ(GetFileNumberEntry(n)->Kind, kFileNumberFree);
  for (FileNumber n : {mine, other}) EXPECT_EQ(GetFileNumberEntry(n)->Kind, kFileNumberReserved);
  // c was the highest number, so freeing it lowers the mark to the other guest's number, still in
  // use.
  EXPECT_EQ(FileNumberHighWater(), other);
}

TEST_F(FileNumbers, ResetEmptiesTheTable) {
  FileNumber n = New();
  GetFileNumberEntry(n)->HostSession = 3;
  ResetFileNumberTable();
  EXPECT_EQ(GetFileNumberEntry(n)->Kind, kFileNumberFree);
  EXPECT_EQ(GetFileNumberEntry(n)->HostSession, 0);
  EXPECT_EQ(FileNumberHighWater(), -128);
  EXPECT_EQ(GetFileNumberEntry(kNoFileNumber), nullptr);
}
