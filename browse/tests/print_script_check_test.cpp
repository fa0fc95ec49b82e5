// The Print dialog's scripts over a shared store: whether the script choice is offered (the
// scripts' order read under a shared lock on their name, the lock let go again, a guest's
// edit waited for), the script list and its keys, a step performed without its dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_commands.h"
#include "host_fixture.h"
#include "key_paths.h"
#include "lock_requests.h"
#include "print_dialog.h"
#include "print_dialog_services.h"
#include "print_options.h"
#include "script_engine.h"
#include "script_step.h"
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

namespace {

// Scripts in the order level with their names in the index: shown in the Scripts menu or
// not, as listed.
struct StoredScript {
  std::string name;
  bool inMenu;
};

void StoreScripts(FileNumber store, const std::vector<StoredScript>& scripts) {
  const unsigned char orderPath[] = {4, 1, 17, 1, 3}, indexPath[] = {4, 1, 17, 1, 1};
  FileNumber order = kNoFileNumber, index = kNoFileNumber;
  NewFileNumber(&order);
  NewFileNumber(&index);
  MakePathLevel(store, orderPath, order);
  MakePathLevel(store, indexPath, index);
  for (size_t i = 0; i < scripts.size(); ++i) {
    const int16_t position = int16_t(i + 1);
    unsigned char key[4], entry[4];
    MakeWordKeyOf(position, key);
    const unsigned char script[] = {3, 1, 9, uint8_t(position)};
    EXPECT_TRUE(DbPut(order, key, script));
    MakeWordKeyOf(int16_t(2 * position + (scripts[i].inMenu ? 1 : 0)), entry);
    Str255 name;
    name[0] = uint8_t(scripts[i].name.size());
    std::memcpy(name + 1, scripts[i].name.data(), name[0]);
    EXPECT_TRUE(DbPut(index, entry, name));
  }
  FreeFileNumber(index);
  FreeFileNumber(order);
}

}  // namespace

TEST_F(PrintScripts, TheListHoldsEveryScriptInOrderAsTheWindowsSetShowsIt) {
  // \x8E is e acute in the stored set; 130 characters are cut to 117 and "..." in the
  // pop-up, of which the list keeps 49.
  const std::string longName(130, 'L');
  StoreScripts(store_, {{"Totals", true}, {"R\x8Esum\x8E", false}, {longName, true}});
  char items[8][50];
  int16_t marked = 9;
  const unsigned char second[] = {3, 1, 9, 2};
  ASSERT_EQ(ScriptPopupItems(&file_, second, items, 8, &marked), 3);
  EXPECT_STREQ(items[0], "Totals");
  EXPECT_STREQ(items[1], "R\xE9sum\xE9");
  EXPECT_EQ(std::string(items[2]), std::string(49, 'L'));
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(LocksHeld(), 0);
  // No room for more than asked; a key of no script marks nothing.
  const unsigned char none[] = {3, 1, 9, 7};
  EXPECT_EQ(ScriptPopupItems(&file_, none, items, 2, &marked), 2);
  EXPECT_EQ(marked, -1);
  EXPECT_EQ(ScriptPopupItems(nullptr, none, items, 8, &marked), 0);

  struct Case {
    int16_t item;
    std::vector<uint8_t> key;
  };
  const Case cases[] = {{0, {3, 1, 9, 1}}, {1, {3, 1, 9, 2}}, {2, {3, 1, 9, 3}}, {3, {0}}, {-1, {0}}};
  for (const Case& c : cases) {
    unsigned char key[6] = {5, 5, 5, 5, 5, 5};
    ScriptForMenuItem(&file_, c.item, key);
    EXPECT_EQ(std::vector<uint8_t>(key, key + key[0] + 1), c.key) << "item " << c.item;
  }
  EXPECT_EQ(LocksHeld(), 0);
}

TEST_F(PrintScripts, AFileWithoutScriptsListsNone) {
  char items[4][50];
  int16_t marked = 0;
  EXPECT_EQ(ScriptPopupItems(&file_, nullptr, items, 4, &marked), 0);
  EXPECT_EQ(marked, -1);
  unsigned char key[6] = {1, 1};
  ScriptForMenuItem(&file_, 0, key);
  EXPECT_EQ(key[0], 0);
  EXPECT_TRUE(fakes::Log().empty());
}

TEST(PrintScriptStep, WithoutItsDialogOnlyWhileAScriptRuns) {
  struct Case {
    bool running;
    uint32_t options;
    bool without;
  };
  const Case cases[] = {{true, kStepNoDialog, true},
                        {true, kStepRestoreSetup, false},
                        {false, kStepNoDialog, false}};
  for (const Case& c : cases) {
    ScriptEngine.running = c.running;
    ScriptEngine.currentStep.options = c.options;
    EXPECT_EQ(bool(ScriptStepWithoutDialog()), c.without) << c.running << " " << c.options;
  }
  ScriptEngine.running = false;
  ScriptEngine.currentStep.options = 0;
}
