/*
 * Checks the locks that a file's users take on hierarchical names, from the bare conflict rule up
 * to creating and deleting records under a lock. The fixture puts the same command bytes through
 * two paths, as the host's own user and as a guest with a session, and reads the reply as the name
 * of whoever stands in the way, empty when granted. Results are then checked in the lock contexts
 * of the shared file record and in the fakes' log of notices, dialogs and cursor changes. Waiting
 * is driven by a fake clock that moves when the network poll hook runs, so the hook and the clock
 * have to be installed together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_fixture.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "locked_items.h"

using hosttest::Bytes;
using hosttest::Cat;
using hosttest::Str;

namespace {

// A lock name from components, each given as its bytes: {"\x05", "A"} is {5}{A}.
std::vector<uint8_t> Name(std::initializer_list<std::string> components) {
  // The first byte is reserved for the total length, which is known only after the loop and does
  // not count itself. {"\x05", "A"} becomes {4, 1, 5, 1, 'A'}, and no components at all gives the
  // single byte {0}.
  std::vector<uint8_t> name{0};
  for (const std::string& c : components) {
    name.push_back(uint8_t(c.size()));
    name.insert(name.end(), c.begin(), c.end());
  }
  name[0] = uint8_t(name.size() - 1);
  return name;
}

LockEntry Entry(uint8_t mode, const std::vector<uint8_t>& name) {
  // Zeroed first, so the bytes after a short name are defined. The copy takes its size from the
  // vector, so a name has to fit the entry's array.
  LockEntry entry{};
  entry.mode = mode;
  std::memcpy(entry.name, name.data(), name.size());
  return entry;
}

// One row of the conflict table. The requested side comes before the held side, as in the
// arguments of LocksConflict, and the modes are numbers: 0 shared, 1 update, 2 exclusive.
struct ConflictCase {
  const char* what;
  uint8_t requestedMode;
  std::vector<uint8_t> requested;
  uint8_t heldMode;
  std::vector<uint8_t> held;
  bool conflict;
};

}  // namespace

// Two things must both hold for a conflict. The names must be equal, or one must be the leading
// components of the other, whichever side is longer; and the modes must clash, which here means an
// exclusive lock on either side or update against update. An empty name conflicts with nothing,
// not even another empty one.
TEST(LocksConflict, Table) {
  const std::vector<uint8_t> fiveA = Name({"\x05", "A"});
  const std::vector<uint8_t> fiveA3 = Name({"\x05", "A", "\x03"});
  const std::vector<uint8_t> fiveB = Name({"\x05", "B"});
  // As text "A" begins "AB", but the names compare by component: {4, 1, 5, 1, 'A'} and {5, 1, 5,
  // 2, 'A', 'B'} already differ at the length byte of the second component.
  const std::vector<uint8_t> fiveAB = Name({"\x05", "AB"});
  const std::vector<uint8_t> five = Name({"\x05"});
  const std::vector<uint8_t> six = Name({"\x06"});
  const std::vector<uint8_t> empty = Name({});
  const ConflictCase cases[] = {
      {"shared against exclusive, same name", 0, fiveA, 2, fiveA, true},
      {"exclusive against shared, same name", 2, fiveA, 0, fiveA, true},
      {"shared against update", 0, fiveA, 1, fiveA, false},
      {"update against shared", 1, fiveA, 0, fiveA, false},
      {"shared against shared", 0, fiveA, 0, fiveA, false},
      {"update against update, equal", 1, fiveA, 1, fiveA, true},
      {"update against update below", 1, fiveA, 1, fiveA3, true},
      {"update below against update above", 1, fiveA3, 1, fiveA, true},
      {"exclusive on {5}{A} against exclusive on {5}{B}", 2, fiveA, 2, fiveB, false},
      {"exclusive record against update below it", 2, five, 1, fiveA, true},
      {"update below against exclusive record", 1, fiveA3, 2, fiveA, true},
      {"shared below against update above", 0, fiveA3, 1, fiveA, false},
      {"components of different length", 2, fiveAB, 2, fiveA, false},
      {"different first component", 2, five, 2, six, false},
      {"empty requested name", 2, empty, 2, fiveA, false},
      {"empty held name", 2, fiveA, 2, empty, false},
      {"both empty", 2, empty, 2, empty, false},
  };
  for (const ConflictCase& c : cases) {
    LockEntry requested = Entry(c.requestedMode, c.requested);
    LockEntry held = Entry(c.heldMode, c.held);
    EXPECT_EQ(bool(LocksConflict(&requested, &held)), c.conflict) << c.what;
  }
}

// Both outputs are complete names with a total length of their own. {8, 1, 4, 2, 'L', '1', 2, 'A',
// 'B'} splits into {5, 1, 4, 2, 'L', '1'} and {3, 2, 'A', 'B'}. A name of one component leaves the
// head empty, and an empty name leaves both empty.
TEST(SplitLastComponent, Cases) {
  unsigned char head[256], last[256];
  std::vector<uint8_t> key = Name({"\x04", "L1", "AB"});
  SplitLastComponent(key.data(), head, last);
  EXPECT_EQ(std::vector<uint8_t>(head, head + head[0] + 1), Name({"\x04", "L1"}));
  EXPECT_EQ(std::vector<uint8_t>(last, last + last[0] + 1), Name({"AB"}));
  std::vector<uint8_t> one = Name({"X"});
  SplitLastComponent(one.data(), head, last);
  EXPECT_EQ(head[0], 0);
  EXPECT_EQ(std::vector<uint8_t>(last, last + last[0] + 1), one);
  unsigned char emptyKey[1] = {0};
  SplitLastComponent(emptyKey, head, last);
  EXPECT_EQ(head[0], 0);
  EXPECT_EQ(last[0], 0);
  // In place, as callers pass the same buffer.
  std::vector<uint8_t> inPlace = Name({"\x05", "Q"});
  SplitLastComponent(inPlace.data(), inPlace.data(), last);
  EXPECT_EQ(std::vector<uint8_t>(inPlace.data(), inPlace.data() + 3), Name({"\x05"}));
}

namespace {

class Locks : public hosttest::Host {
 protected:
  // A lock command of the local user; the reply (as text, for a holder's name).
  std::string Local(uint8_t command, uint8_t mode, const std::vector<uint8_t>& name,
                    uint8_t flags = 0) {
    // Flags are at byte 3, the mode at 4 and the name from 6, the same places as in the guest's
    // request below. The file number and the command go to SendFileCommand as arguments, so bytes
    // 0 to 2 stay zero here.
    unsigned char request[kFileRequestSize] = {};
    request[3] = flags;
    request[4] = mode;
    std::memcpy(request + 6, name.data(), name.size());
    // The length goes in as the size of the request and comes back as the size of the reply, which
    // overwrites the same buffer. For {5}{A} it goes in as 11, and 0 coming back means granted.
    int16_t length = int16_t(name.size() + 6);
    SendFileCommand(request, store_, command, &length);
    if (length == 0) return "";
    return std::string(reinterpret_cast<char*>(request + 1), request[0]);
  }
  // The same command from a guest on its number; "refused" when the session was closed.
  std::string Guest(uint16_t session, FileNumber number, uint8_t command, uint8_t mode,
                    const std::vector<uint8_t>& name, uint8_t flags = 0) {
    std::vector<uint8_t> reply =
        Call(session, Cat({Bytes({uint8_t(number), 0, command, flags, mode, 0}), name}));
    // The session is looked at before the reply: a closed session may leave the reply empty too,
    // and that would otherwise read as a granted lock.
    if (!SessionOpen(session)) return "refused";
    if (reply.empty()) return "";
    return std::string(reply.begin() + 1, reply.begin() + 1 + reply[0]);
  }
  int HeldBy(const LockContext* context) {
    int n = 0;
    // A free entry is one whose name has length 0, so counting the non-empty names counts the
    // locks held, wherever they stand in the array.
    for (const LockEntry& e : context->entries) n += e.name[0] != 0;
    return n;
  }
};

}  // namespace

TEST_F(Locks, HolderNameComesBackToTheRefusedUser) {
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  const std::vector<uint8_t> record = Name({"\x05", "A"});
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, record), "");
  EXPECT_EQ(Guest(guest, number, kTryLockCommand, kLockShared, record), "Hild");
  EXPECT_EQ(Guest(guest, number, kTryLockCommand, kLockShared, Name({"\x05", "B"})), "");
  // Refused through the hierarchy: the guest's shared lock on {5}{B} also covers {5}{B}{3} below
  // it, and exclusive clashes with shared.
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, Name({"\x05", "B", "\x03"})), "Ragna");
  EXPECT_EQ(Local(kTryLockCommand, kLockUpdate, Name({"\x05", "B"})), "");  // shared/update
  // The requester's own locks count as well (outside a change of mode).
  EXPECT_EQ(Local(kTryLockCommand, kLockUpdate, Name({"\x05", "B"})), "Hild");
  EXPECT_EQ(Local(kUnlockCommand, 0, record), "");
  // The request refused above now succeeds, which shows that the unlock really emptied the host's
  // entry.
  EXPECT_EQ(Guest(guest, number, kTryLockCommand, kLockShared, record), "");
  EXPECT_TRUE(fakes::Log().empty());
}

TEST_F(Locks, ASixthLockIsRefusedNotSilentlyGranted) {
  // Shared locks on different names cannot conflict, so the refusal of the sixth can come only
  // from the context being full. The name that comes back is then the requester's own, as nobody
  // else holds a lock.
  for (char c = 'A'; c < 'F'; ++c)
    EXPECT_EQ(Local(kTryLockCommand, kLockShared, Name({"\x05", std::string(1, c)})), "");
  EXPECT_EQ(HeldBy(file_.localLockContext), 5);
  EXPECT_EQ(Local(kTryLockCommand, kLockShared, Name({"\x05", "F"})), "Hild");
  EXPECT_EQ(HeldBy(file_.localLockContext), 5);

  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  // The host's context is still full here, yet the guest gets five locks as well: the limit
  // applies to each context, not to the file.
  for (char c = 'a'; c < 'f'; ++c)
    EXPECT_EQ(Guest(guest, number, kLockWaitCommand, kLockShared, Name({std::string(1, c)})), "");
  // A guest's waiting command also answers with a name when it cannot be granted, and the session
  // stays open.
  EXPECT_EQ(Guest(guest, number, kLockWaitCommand, kLockShared, Name({"f"})), "Ragna");
  EXPECT_TRUE(SessionOpen(guest));
}

TEST_F(Locks, ReleasingALockNotHeld) {
  // The host's own user: lock synchronization error, and the program goes on.
  EXPECT_EQ(Local(kUnlockCommand, 0, Name({"\x05", "Z"})), "");
  EXPECT_EQ(fakes::Log(),
            (std::vector<std::string>{"ParamText 10001|||", "GetNewDialog 3000 1024",
                                      "ShowDialog 3000", "ModalDialog 1", "DisposeDialog"}));
  EXPECT_EQ(fakes::HaltCode(), -1);
  // A guest: refused, and its session ends; nothing is shown on the host.
  fakes::Log().clear();
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  EXPECT_EQ(Guest(guest, number, kUnlockCommand, 0, Name({"\x05", "Z"})), "refused");
  EXPECT_EQ(fakes::ClosedSessions(), std::vector<uint16_t>{7});
  EXPECT_TRUE(fakes::Log().empty());
  EXPECT_EQ(file_.guestSlots[0], nullptr);  // its context went with the session
}

// An ordinary request for exclusive would be stopped by the requester's own update lock, since its
// own locks count there. A change of mode leaves that entry out and is stopped only by the guest's
// shared lock.
TEST_F(Locks, ChangeModeSkipsTheRequestersOwnLock) {
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  const std::vector<uint8_t> record = Name({"\x05", "A"});
  EXPECT_EQ(Local(kTryLockCommand, kLockUpdate, record), "");
  EXPECT_EQ(Guest(guest, number, kTryLockCommand, kLockShared, record), "");
  EXPECT_EQ(Local(kChangeLockModeCommand, kLockExclusive, record), "Ragna");
  EXPECT_EQ(Guest(guest, number, kUnlockCommand, 0, record), "");
  EXPECT_EQ(Local(kChangeLockModeCommand, kLockExclusive, record), "");
  // The mode is rewritten in the existing entry. A second entry for the same name would make the
  // count 2 and leave one behind after a single unlock.
  EXPECT_EQ(file_.localLockContext->entries[0].mode, kLockExclusive);
  EXPECT_EQ(HeldBy(file_.localLockContext), 1);
  // Changing a lock not held grants nothing.
  EXPECT_EQ(Local(kChangeLockModeCommand, kLockShared, Name({"\x05", "Q"})), "Hild");
}

// The first component decides the kind of notice: 2 for {7}, 9 for {4}{L} and 4 for {5}{R}. What
// is sent is the last component with its length byte, so {4}{L} gives {1, 'L'}; the change notice,
// requested with flags 1, has one more byte, 1, at its end.
TEST_F(Locks, UnlockNoticesAfterAnExclusiveLock) {
  const std::vector<uint8_t> record = Name({"\x07"});
  const std::vector<uint8_t> layout = Name({"\x04", "L"});
  const std::vector<uint8_t> changed = Name({"\x05", "R"});
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, record), "");
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, layout), "");
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, changed), "");
  EXPECT_EQ(Local(kTryLockCommand, kLockUpdate, Name({"\x08"})), "");
  EXPECT_EQ(Local(kUnlockNotifyCommand, 0, record), "");
  EXPECT_EQ(Local(kUnlockNotifyCommand, 0, layout), "");
  EXPECT_EQ(Local(kUnlockChangeNoticeCommand, 0, changed, 1), "");
  EXPECT_EQ(Local(kUnlockNotifyCommand, 0, Name({"\x08"})), "");  // update: no notice
  int n = store_;
  EXPECT_EQ(fakes::Log(),
            (std::vector<std::string>{"NotifyOtherUsers " + std::to_string(n) + " 2 \x01\x07",
                                      "NotifyOtherUsers " + std::to_string(n) + " 9 \x01L",
                                      "NotifyOtherUsers " + std::to_string(n) + " 4 \x01R\x01"}));
}

TEST_F(Locks, GuestsMaySendOnlyRecordAndLayoutNotices) {
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  // These notice types are dropped or passed on without a reply, and the session survives them.
  // Each leaves one entry in the log, which is why the count at the end is 4: the host message
  // adds none.
  for (int type : {1, 6, 8, 12}) {
    std::vector<uint8_t> reply =
        Call(guest, Cat({Bytes({uint8_t(number), 0, 53, type}), Str("k")}));
    EXPECT_TRUE(SessionOpen(guest)) << type;
    EXPECT_TRUE(reply.empty());
  }
  Call(guest, Cat({Bytes({uint8_t(number), 0, 53, 7}), Str("Bye")}));  // host message
  EXPECT_FALSE(SessionOpen(guest));
  EXPECT_EQ(fakes::Log().size(), 4u);
}

TEST_F(Locks, NamesLongerThanAnEntryHoldsAreRefused) {
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  // 34 bytes in all: the length byte, set to 33, and the 33 bytes it announces. The answer
  // "refused" means that the host closed the session, not that it named a holder.
  std::vector<uint8_t> name(34, 'x');
  name[0] = 33;
  EXPECT_EQ(Guest(guest, number, kTryLockCommand, kLockShared, name), "refused");
}

// Entries nest by count, and fileLockLevel remembers the count at the moment the lock was really
// taken. Counts run 1, 2, 3 on the way in with the lock taken at level 1; on the way out 3 to 2
// keeps it, 2 to 1 releases it, and the last leave only brings the count to 0.
TEST_F(Locks, FileLockIsReleasedAtTheLevelItWasTaken) {
  EnterFileLockShared(&file_, false);  // count 1, no lock
  EXPECT_EQ(HeldBy(file_.localLockContext), 0);
  EnterFileLockExclusive(&file_, true);  // taken at level 1
  EXPECT_EQ(file_.fileLockLevel, 1);
  EXPECT_EQ(file_.localLockContext->entries[0].mode, kLockExclusive);
  // The file lock is an ordinary entry whose name is the single component 61, so it takes up one
  // of the context's entries while held.
  EXPECT_EQ(std::vector<uint8_t>(file_.localLockContext->entries[0].name,
                                 file_.localLockContext->entries[0].name + 3),
            Bytes({2, 1, 61}));
  EnterFileLockShared(&file_, true);  // already held: only the count
  EXPECT_EQ(file_.fileLockCount, 3);
  LeaveFileLock(&file_);
  EXPECT_EQ(HeldBy(file_.localLockContext), 1);
  LeaveFileLock(&file_);  // back to level 1
  EXPECT_EQ(HeldBy(file_.localLockContext), 0);
  EXPECT_EQ(file_.fileLockLevel, kFileLockNotHeld);
  LeaveFileLock(&file_);
  EXPECT_EQ(file_.fileLockCount, 0);
  EXPECT_TRUE(fakes::Log().empty());
}

namespace {

// Time for the waiting tests. It stands still unless a poll hook moves it, so a wait with
// FakeClock installed but no hook would never run out.
uint32_t gNow = 0;
uint32_t FakeClock() { return gNow; }
void AdvanceClock() { ++gNow; }

}  // namespace

TEST_F(Locks, RetryWaitsGrowBySixTicksUpToThreeHundred) {
  gNow = 1000;
  SetLockClock(FakeClock);
  fakes::SetNetworkPollHook(AdvanceClock);  // every yield is one tick
  FileNumber remote;
  NewFileNumber(&remote);
  FileNumberEntry* entry = GetFileNumberEntry(remote);
  // Makes the number stand for a file on a host: session 3, where the host knows the file by
  // number 9. That number is what the request starts with, as the bytes 9, 0.
  entry->Kind = kFileNumberOnHost;
  entry->HostSession = 3;
  entry->EngineRef = 0x0009;
  std::vector<uint32_t> attempts;
  // Enough to get past the cap: the waits are 6, 12 and so on, reach 300 at the 50th, and the 51st
  // to 55th would be 306 to 330 without the limit.
  const int refusals = 55;
  fakes::SetHostCallHandler([&](uint16_t, std::vector<uint8_t>& buffer) -> int16_t {
    // Recorded before the comparison, so the first attempt already counts as 1. Attempts 1 to 55
    // are refused with a holder's name, and the 56th gets an empty reply and ends the wait.
    attempts.push_back(gNow);
    if (int(attempts.size()) <= refusals)
      buffer = Str("Ragna");
    else
      buffer.clear();
    return 0;
  });
  const std::vector<uint8_t> name = Name({"\x05", "A"});
  LockNameWait(remote, name.data(), kLockUpdate);
  ASSERT_EQ(attempts.size(), size_t(refusals + 1));
  std::vector<uint32_t> waits, expected;
  for (size_t i = 1; i < attempts.size(); ++i) waits.push_back(attempts[i] - attempts[i - 1]);
  for (int i = 1; i <= refusals; ++i) expected.push_back(uint32_t(std::min(6 * i, 300)));
  EXPECT_EQ(waits, expected);
  // Each attempt is command 33 with the mode and name, on the host's number.
  EXPECT_EQ(fakes::HostCalls()[0].request, Cat({Bytes({9, 0, 33, 0, 1, 0}), name}));
  // One push and one pop for the whole wait, however many attempts it takes.
  EXPECT_EQ(fakes::Log(), (std::vector<std::string>{"PushCursor 7", "PopCursor"}));
  gNow = 0;
  entry->Kind = kFileNumberReserved;
  // The clock is shared by the whole process, so FakeClock must not stay installed for the tests
  // that follow.
  SetLockClock(nullptr);
}

// The handler gets the request in the buffer that also carries the reply. Left untouched, it comes
// back non-empty, and it must not be taken for a holder's name: a single call and no waiting
// cursor show that it was not.
TEST_F(Locks, AReplyEchoingTheRequestGrants) {
  FileNumber remote;
  NewFileNumber(&remote);
  FileNumberEntry* entry = GetFileNumberEntry(remote);
  entry->Kind = kFileNumberOnHost;
  entry->HostSession = 3;
  entry->EngineRef = 0x0009;
  int calls = 0;
  fakes::SetHostCallHandler([&](uint16_t, std::vector<uint8_t>&) -> int16_t {
    ++calls;
    return 0;  // the request itself comes back
  });
  const std::vector<uint8_t> name = Name({"\x05", "A"});
  LockNameWait(remote, name.data(), kLockExclusive);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fakes::Log().empty());
  // TryLockName keeps the holder's name, cut to 32 characters.
  fakes::SetHostCallHandler([&](uint16_t, std::vector<uint8_t>& buffer) -> int16_t {
    buffer = Str(std::string(40, 'n'));
    return 0;
  });
  EXPECT_FALSE(TryLockName(remote, name.data(), kLockShared));
  EXPECT_EQ(fakes::Text(LockHolderName), std::string(32, 'n'));
  entry->Kind = kFileNumberReserved;
}

TEST_F(Locks, IndexLockIsTheKindOneName) {
  SetIndexLock(store_, true, kLockExclusive);
  const LockEntry& entry = file_.localLockContext->entries[0];
  EXPECT_EQ(std::vector<uint8_t>(entry.name, entry.name + 3), Bytes({2, 1, 1}));
  EXPECT_EQ(entry.mode, kLockExclusive);
  // With false the lock is released, so the mode passed along has no bearing on the result.
  SetIndexLock(store_, false, 0);
  EXPECT_EQ(HeldBy(file_.localLockContext), 0);
  // A host that locks its indexes itself is not asked.
  FileNumber remote;
  NewFileNumber(&remote);
  FileNumberEntry* onHost = GetFileNumberEntry(remote);
  onHost->Kind = kFileNumberOnHost;
  onHost->HostSession = 3;
  onHost->EngineRef = 0x0009;
  onHost->HostExtra = 1;
  SetIndexLock(remote, true, kLockExclusive);
  EXPECT_TRUE(fakes::HostCalls().empty());
  onHost->HostExtra = 0;
  SetIndexLock(remote, true, kLockShared);
  ASSERT_EQ(fakes::HostCalls().size(), 1u);
  // The same index lock as a request to the host: number 9, command 33, flags 0, mode 0 for
  // shared, a zero byte, then the name {2, 1, 1}.
  EXPECT_EQ(fakes::HostCalls()[0].request, Bytes({9, 0, 33, 0, 0, 0, 2, 1, 1}));
  onHost->Kind = kFileNumberReserved;
  EXPECT_TRUE(fakes::Log().empty());
}

namespace {

std::vector<std::string> gServiceCalls;
// What the layout count service answers. With 2 a layout may be deleted; with 1 it is the last
// one.
int32_t gLayouts = 2;

const LockedItemServices kServices = {
    [](FileNumber, const unsigned char* serial) {
      gServiceCalls.push_back("record " + fakes::Text(serial));
    },
    [](FileNumber, const unsigned char* level, const unsigned char* serial,
       const unsigned char* second) {
      gServiceCalls.push_back("layout item " + fakes::Text(level) + "|" + fakes::Text(serial) +
                              "|" + fakes::Text(second));
    },
    [](FileNumber) { return gLayouts; },
    [](FileNumber, const unsigned char* key) {
      gServiceCalls.push_back("delete layout " + fakes::Text(key));
      return Boolean(true);
    },
    [](FileNumber, const unsigned char* key) {
      gServiceCalls.push_back("delete record " + fakes::Text(key));
      // The key arrives without the leading {5}: for {5}{N} it is {2, 1, 'N'}, so key[2] is the
      // first byte of the record's own component. A record named N plays the one that cannot be
      // deleted.
      return Boolean(key[2] != 'N');
    },
};

class Items : public Locks {
 protected:
  void SetUp() override {
    Locks::SetUp();
    gServiceCalls.clear();
    gLayouts = 2;
    SetLockedItemServices(&kServices);
  }
  void TearDown() override {
    SetLockedItemServices(nullptr);
    Locks::TearDown();
  }
};

}  // namespace

// The key handed back is the new component alone, {2, 1, 1}, while the lock goes on the full name
// {5}{1}, which is {4, 1, 5, 1, 1}. The caller is left holding an update lock for each id it was
// given.
TEST_F(Items, NewLockedIdLocksAndAnnouncesTheNewRecord) {
  unsigned char key[256];
  const unsigned char noLevel[] = {0};
  NewLockedId(store_, noLevel, key, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(key, key + 3), Bytes({2, 1, 1}));
  NewLockedId(store_, noLevel, key, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(key, key + 3), Bytes({2, 1, 2}));
  const LockEntry& first = file_.localLockContext->entries[0];
  EXPECT_EQ(std::vector<uint8_t>(first.name, first.name + 5), Bytes({4, 1, 5, 1, 1}));
  EXPECT_EQ(first.mode, kLockUpdate);
  int n = store_;
  EXPECT_EQ(gServiceCalls, (std::vector<std::string>{"record \x01\x01", "record \x01\x02"}));
  // The counter is kept in the store through the record layer (the second id follows the
  // first); each new record is announced.
  const std::string on = " " + std::to_string(n);
  EXPECT_EQ(fakes::Log(), (std::vector<std::string>{"NotifyOtherUsers" + on + " 1 \x01\x01",
                                                    "NotifyOtherUsers" + on + " 1 \x01\x02"}));
}

TEST_F(Items, NewLockedIdInALevel) {
  // The level {4} with its own counter below it.
  int16_t id = GetFileNumberEntry(store_)->EngineRef, child = 0;
  ASSERT_EQ(LocalGetNewId(&child), 0);
  const uint8_t level[] = {2, 1, 4};
  // The level has to exist in the store before an id can be drawn from it; the missing level {9}
  // further down shows the other case, an empty key.
  ASSERT_EQ(LocalPutPtr(id, level, child), 0);
  LocalFreeId(child);
  unsigned char key[256];
  const unsigned char second[] = {4, 'M', 'a', 'i', 'n'};
  NewLockedId(store_, level, key, second);
  EXPECT_EQ(std::vector<uint8_t>(key, key + 3), Bytes({2, 1, 1}));
  const LockEntry& entry = file_.localLockContext->entries[0];
  // The lock name is the level, then {5}, then the new id: {4}{5}{1}, six bytes after the length.
  // In a level the layout item service is called instead of the record service.
  EXPECT_EQ(std::vector<uint8_t>(entry.name, entry.name + 7), Bytes({6, 1, 4, 1, 5, 1, 1}));
  EXPECT_EQ(gServiceCalls, (std::vector<std::string>{"layout item \x01\x04|\x01\x01|Main"}));
  // A level that does not exist gives no key.
  const uint8_t missing[] = {2, 1, 9};
  NewLockedId(store_, missing, key, nullptr);
  EXPECT_EQ(key[0], 0);
}

TEST_F(Items, DeleteLayoutUnderItsLock) {
  const std::vector<uint8_t> layout = Name({"\x04", "L"});
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, layout), "");
  gLayouts = 1;  // the last layout stays, and the lock becomes an update lock
  EXPECT_FALSE(DeleteLayoutUnderLock(store_, layout.data()));
  EXPECT_EQ(file_.localLockContext->entries[0].mode, kLockUpdate);
  gLayouts = 2;
  // This attempt starts from the update lock that the refused one left behind, and still succeeds.
  // The lock is gone afterwards, and the single service call shows that the first attempt never
  // reached the deletion.
  EXPECT_TRUE(DeleteLayoutUnderLock(store_, layout.data()));
  EXPECT_EQ(HeldBy(file_.localLockContext), 0);
  int n = store_;
  EXPECT_EQ(gServiceCalls, (std::vector<std::string>{"delete layout \x01L"}));
  EXPECT_EQ(fakes::Log(),
            (std::vector<std::string>{"NotifyOtherUsers " + std::to_string(n) + " 10 \x01L"}));
}

TEST_F(Items, DeleteLockedRecordReleasesTheLockEitherWay) {
  const std::vector<uint8_t> record = Name({"\x05", "R"});
  const std::vector<uint8_t> stuck = Name({"\x05", "N"});
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, record), "");
  EXPECT_EQ(Local(kTryLockCommand, kLockExclusive, stuck), "");
  EXPECT_TRUE(DeleteLockedRecord(store_, record.data(), 1));
  EXPECT_FALSE(DeleteLockedRecord(store_, stuck.data(), 0));
  EXPECT_EQ(HeldBy(file_.localLockContext), 0);
  int n = store_;
  // Only the deletion that succeeded is announced. This notice carries both components, {5}{R}
  // without the total length, unlike the layout notice with its last component alone.
  EXPECT_EQ(fakes::Log(), (std::vector<std::string>{"NotifyOtherUsers " + std::to_string(n) +
                                                    " 3 \x01\x05\x01R"}));
  // A guest may not delete a record it has not locked.
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  EXPECT_EQ(Guest(guest, number, kDeleteLockedRecordCommand, 0, record), "refused");
  EXPECT_EQ(gServiceCalls.size(), 2u);
}

// A guest that may edit records but not create or delete them: the host holds it to the
// word its password gave, whatever the guest sends.
TEST_F(Items, RecordRightsAreTheHostsToGrant) {
  const std::vector<uint8_t> record = Name({"\x05", "R"});
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  // There is one guest with one open file, so the single slot in use is its context. The test
  // changes the rights there, on the host's side, while the guest's requests stay the same from
  // case to case.
  LockContext* context = nullptr;
  for (LockContext* slot : file_.guestSlots)
    if (slot != nullptr) context = slot;
  ASSERT_NE(context, nullptr);
  struct Case {
    PrivilegeWord word;
    std::vector<uint8_t> newId, deleted;
    size_t services;
  };
  // Refusal looks different for the two commands. A new id that is refused gives an empty reply,
  // while a refused deletion gives {0} and an empty reply means that it was done. In the last row,
  // then, the first {} is a refusal and the second a success.
  const Case cases[] = {
      {PrivilegeWord(kPrivilegeBrowse | kPrivilegeEditRecords), {}, {0}, 0},
      {PrivilegeWord(kPrivilegeBrowse | kPrivilegeCreateRecords), Bytes({2, 1, 1}), {0}, 1},
      {PrivilegeWord(kPrivilegeBrowse | kPrivilegeDeleteRecords), {}, {}, 1},
  };
  for (const Case& c : cases) {
    gServiceCalls.clear();
    context->privileges = c.word;
    EXPECT_EQ(Call(guest, Bytes({number, 0, kNewLockedIdCommand, 0, kLockUpdate, 0, 0})),
              c.newId) << c.word;
    if (!c.newId.empty()) {
      // The new record came with an update lock on {5}{1}, which is released here so that it does
      // not stay in the context for the following case.
      EXPECT_EQ(Guest(guest, number, kUnlockCommand, 0, Bytes({4, 1, 5, 1, 1})), "");
    }
    EXPECT_EQ(Guest(guest, number, kTryLockCommand, kLockExclusive, record), "");
    EXPECT_EQ(Call(guest, Cat({Bytes({number, 0, kDeleteLockedRecordCommand, 0, 0, 0}), record})),
              c.deleted) << c.word;
    // Lacking the right is answered and the session goes on; deleting without holding the lock, as
    // in the test before, ends it.
    EXPECT_TRUE(SessionOpen(guest));
    EXPECT_EQ(gServiceCalls.size(), c.services) << c.word;
    // A refused deletion leaves the guest its lock to release.
    if (!c.deleted.empty()) {
      // Only after a refusal: a completed deletion has already released the lock, and unlocking a
      // name not held would end the session. Left in place, the lock would block the same guest's
      // own request in the next case.
      EXPECT_EQ(Guest(guest, number, kUnlockCommand, 0, record), "");
    }
  }
}

namespace {

int gPolls = 0;
std::vector<uint8_t> gGuestUnlock;
// The host's own poll while its user waits: the guest's queued unlock is served on the
// third pass.
void ServeOnThirdPoll() {
  // Each poll is also one tick, so the wait between attempts runs out. The equality makes the
  // unlock go out once, however many polls follow.
  ++gNow;
  if (++gPolls == 3) {
    fakes::QueueGuestCall(7, gGuestUnlock);
    ServeGuestCalls();
  }
}

}  // namespace

TEST_F(Locks, TheHostServesItsGuestsWhileItsUserWaits) {
  uint16_t guest = AddGuest(7, "Ragna");
  FileNumber number = Open(guest);
  const std::vector<uint8_t> record = Name({"\x05", "A"});
  EXPECT_EQ(Guest(guest, number, kTryLockCommand, kLockExclusive, record), "");
  gGuestUnlock = Cat({Bytes({uint8_t(number), 0, kUnlockCommand, 0, 0, 0}), record});
  gPolls = 0;
  gNow = 0;
  SetLockClock(FakeClock);
  fakes::SetNetworkPollHook(ServeOnThirdPoll);
  // Returns only once the lock is granted. The first attempt meets the guest's exclusive lock; the
  // unlock is served from inside the wait, and a later attempt finds the name free.
  LockNameWait(store_, record.data(), kLockUpdate);
  SetLockClock(nullptr);
  EXPECT_GE(gPolls, 3);
  EXPECT_EQ(file_.localLockContext->entries[0].mode, kLockUpdate);
  EXPECT_EQ(HeldBy(file_.guestSlots[0]), 0);
  EXPECT_EQ(fakes::Log(), (std::vector<std::string>{"PushCursor 7", "PopCursor"}));
}

TEST_F(Locks, ContextsAreFoundThroughEitherStoreOfTheFile) {
  // A second store as the file's temporary store: a number on it finds the same context.
  int16_t id = 0;
  ASSERT_EQ(LocalGetNewId(&id), 0);
  std::string temporary = path_ + ".tmp";
  OSDelete(temporary.c_str());
  ASSERT_EQ(LocalCreate(id, temporary.c_str(), 0), 0);
  FileNumber scratch;
  NewFileNumber(&scratch);
  FileNumberEntry* entry = GetFileNumberEntry(scratch);
  entry->Kind = kFileNumberLocalStore;
  entry->EngineRef = id;
  // The results seen here are 0 for a context found, 1 for no file number and 2 for a number that
  // belongs to no file in the list. The scratch number gives 2 until it becomes the file's
  // temporary store.
  EXPECT_EQ(FindLockContext(LocalLockContexts, scratch), 2);
  file_.temporaryStore = scratch;
  // Cleared so that the check below proves that the search itself sets the current context.
  CurrentLockContext = nullptr;
  EXPECT_EQ(FindLockContext(LocalLockContexts, scratch), 0);
  EXPECT_EQ(CurrentLockContext, file_.localLockContext);
  EXPECT_EQ(CurrentFileRecord, &file_);
  EXPECT_EQ(FindLockContext(LocalLockContexts, kNoFileNumber), 1);
  // Put back before the scratch number is freed, so the file record does not go on naming a number
  // that is no longer in use.
  file_.temporaryStore = store_;
  FreeFileNumber(scratch);
  OSDelete(temporary.c_str());
}

TEST_F(Locks, DisposingAGuestsContextsEmptiesItsSlots) {
  AddGuest(7, "Ragna");
  // Two opens in one session give two contexts, each with its own slot in the file. Disposing the
  // session's list has to clear both slots, or the file would keep pointers to contexts that are
  // gone.
  Open(7);
  Open(7);
  ASSERT_NE(file_.guestSlots[0], nullptr);
  ASSERT_NE(file_.guestSlots[1], nullptr);
  DisposeLockContexts(&FindGuestSession(7)->lockContexts);
  EXPECT_EQ(file_.guestSlots[0], nullptr);
  EXPECT_EQ(file_.guestSlots[1], nullptr);
  EXPECT_EQ(FindGuestSession(7)->lockContexts, nullptr);
  // Disposing a context that is not in the list does nothing.
  LockContext* other = nullptr;
  DisposeLockContext(&other, file_.localLockContext);
  EXPECT_EQ(LocalLockContexts, file_.localLockContext);
}
