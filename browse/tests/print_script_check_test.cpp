// Whether the Print dialog offers the script choice, over a shared store: the scripts' order
// read under a shared lock on their name, the lock let go again, a guest's edit waited for.
#include <gtest/gtest.h>

#include <vector>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_commands.h"
#include "host_fixture.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "print_dialog.h"
#include "print_options.h"
#include "stored_record_access.h"

using hosttest::Bytes;
using hosttest::Cat;

namespace {

const std::vector<uint8_t> kScriptsName = {2, 1, 17};

uint32_t gNow = 0;
uint32_t FakeClock() { return gNow; }
int gPolls = 0;
std::vector<uint8_t> gGuestUnlock;

// The host's poll while its user waits: the guest lets go of the scripts on the third pass.
void ServeOnThirdPoll() {
  ++gNow;
  if (++gPolls == 3) {
    fakes::QueueGuestCall(7, gGuestUnlock);
    ServeGuestCalls();
  }
}

class PrintScripts : public hosttest::Host {
 protected:
  void SetUp() override {
    Host::SetUp();
    file_.privilegeFlags = kMaySeeScripts;
  }
  void TearDown() override {
    fakes::SetNetworkPollHook(nullptr);
    SetLockClock(nullptr);
    Host::TearDown();
  }
  // The order level of the scripts, made empty; with a script at position 1 unless empty.
  void MakeOrder(bool withScript) {
    const unsigned char path[] = {4, 1, 17, 1, 3};
    FileNumber level = kNoFileNumber;
    NewFileNumber(&level);
    MakePathLevel(store_, path, level);
    if (withScript) {
      unsigned char key[4];
      MakeWordKeyOf(1, key);
      const unsigned char script[] = {3, 1, 2, 3};
      EXPECT_TRUE(DbPut(level, key, script));
    }
    FreeFileNumber(level);
  }
  int LocksHeld() const {
    int n = 0;
    for (const LockEntry& e : file_.localLockContext->entries) n += e.name[0] != 0;
    return n;
  }
};

}  // namespace

TEST_F(PrintScripts, OfferedOnlyForAScriptTheUserMaySee) {
  struct Case {
    const char* what;
    int order;  // 0 none, 1 empty, 2 one script
    uint8_t privileges;
    bool offered;
  };
  const Case cases[] = {
      {"a file that never had a script", 0, kMaySeeScripts, false},
      {"every script deleted", 1, kMaySeeScripts, false},
      {"one script", 2, kMaySeeScripts, true},
      {"one script the password does not show", 2, uint8_t(0xFF & ~kMaySeeScripts), false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (c.order > 0) MakeOrder(c.order == 2);
    file_.privilegeFlags = c.privileges;
    EXPECT_EQ(bool(CanPrintScripts(&file_)), c.offered) << c.what;
    EXPECT_EQ(LocksHeld(), 0) << c.what << ": the scripts' lock is still held";
    // A missing level is no damaged file: nothing is shown.
    EXPECT_TRUE(fakes::Log().empty()) << c.what << ": " << fakes::Log().front();
  }
  EXPECT_FALSE(CanPrintScripts(nullptr));
}

TEST_F(PrintScripts, TheScriptsAreReadUnderASharedLock) {
  MakeOrder(true);
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  const auto lock = [&](uint8_t command, uint8_t mode) {
    return Call(guest, Cat({Bytes({uint8_t(number), 0, command, 0, mode, 0}), kScriptsName}));
  };
  gNow = 0;
  SetLockClock(FakeClock);
  fakes::SetNetworkPollHook(ServeOnThirdPoll);
  // A guest reading the scripts does not hold the check up.
  ASSERT_EQ(lock(kTryLockCommand, kLockShared).size(), 0u);
  gGuestUnlock = Cat({Bytes({uint8_t(number), 0, kUnlockCommand, 0, 0, 0}), kScriptsName});
  gPolls = 0;
  EXPECT_TRUE(CanPrintScripts(&file_));
  EXPECT_EQ(gPolls, 0);
  EXPECT_EQ(LocksHeld(), 0);
  if (gPolls == 0) ASSERT_EQ(lock(kUnlockCommand, 0).size(), 0u);
  // A guest editing them is waited for, asked again until it lets go.
  ASSERT_EQ(lock(kTryLockCommand, kLockExclusive).size(), 0u);
  gPolls = 0;
  EXPECT_TRUE(CanPrintScripts(&file_));
  EXPECT_GE(gPolls, 3);
  EXPECT_EQ(LocksHeld(), 0);
}
