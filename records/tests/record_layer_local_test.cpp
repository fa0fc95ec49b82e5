// The record primitives over local stores of the real engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "fake_transports.h"
#include "fake_record_neighbours.h"
#include "fakes.h"
#include "kind_keys.h"
#include "open_files.h"
#include "local_store.h"
#include "record_layer_services.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "test_strings.h"

namespace {

// Records are written into store files and read back through the same primitives, so each test
// checks a pair of operations against each other. A file number is the shared currency:
// NewFileNumber reserves one, DbFindPtr or DbPutPtr sets it on a level, walks move its position,
// and FreeFileNumber gives it back. Keys are counted strings whose parts each carry their own
// length byte, so the class 251 is the bytes 2, 1, 251. The fakes' log, clock and dialog answers
// are global, so a test clears or sets them just before the calls it judges.
class RecordLayerLocal : public ::testing::Test {
 protected:
  EngineSession engine;
};

std::string Data(int length, char fill) { return std::string(size_t(length), fill); }

}  // namespace

// Plain TEST, not the fixture, so no EngineSession member exists while the engine is stopped and
// started by hand.
TEST(RecordLayerEngine, LastEngineErrorIsNotStartedUntilTheEngineStarts) {
  fakes::Reset();
  DbStopEngine();
  EXPECT_EQ(EngineBusyCount, 1);  // a stopped engine serves no guest
  fakes::Log().clear();
  DbStartEngine();
  EXPECT_EQ(LastEngineError(), 0);
  EXPECT_EQ(fakes::Log(), std::vector<std::string>{"InitProgressOps"});
  DbStopEngine();
  // Only the last log entry is compared, so stopping may log other steps as long as unloading the
  // network module comes last.
  std::vector<std::string> tail(fakes::Log().end() - 1, fakes::Log().end());
  EXPECT_EQ(tail, std::vector<std::string>{"UnloadNetworkModule"});
  // Stopping the engine leaves this global count raised, as the check after the first stop shows.
  // It is put back by hand because other tests expect to find 0.
  EngineBusyCount = 0;
}

// The lengths sit on the edges: 255 and 256 on either side of what one length byte can hold, 988
// and 989 on either side of the limit. A refused write must leave no record, so the write and the
// read are expected to give the same answer.
TEST_F(RecordLayerLocal, PutDataWritesUpTo988BytesAndRefusesMoreVisibly) {
  LocalStore store("rl_limit.db");
  ASSERT_TRUE(store.created());
  FileNumber n = store.number();
  const std::string key = KeyPath({40});
  struct Case {
    int length;
    bool written;
  } cases[] = {{0, true},   {1, true},    {255, true},  {256, true},
               {988, true}, {989, false}, {4000, false}};
  for (const Case& c : cases) {
    // Removes the record of the case before. Without this the refused 989 bytes would still find
    // the 988 written just earlier, and the read would succeed.
    DbDelete(n, K(key));
    std::string data = Data(c.length, 'x');
    EXPECT_EQ(bool(DbPutData(n, K(key), data.data(), int16_t(c.length))), c.written) << c.length;
    unsigned char back[kMaxRecordData];
    // Starts at -1 so that the empty record is told from no answer: length 0 must have been set by
    // the read.
    int16_t length = -1;
    EXPECT_EQ(bool(DbGetData(n, K(key), back, &length)), c.written) << c.length;
    if (c.written) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(back), size_t(length)), data);
    }
  }
  EXPECT_EQ(EngineBusyCount, 0);
}

TEST_F(RecordLayerLocal, GetFixedZeroFillsAShortRecordAndRefusesALongOne) {
  LocalStore store("rl_fixed.db");
  FileNumber n = store.number();
  const std::string key = KeyPath({41});
  ASSERT_TRUE(DbPutData(n, K(key), "abcdefghij", 10));
  unsigned char fixed[12];
  // Filled with a byte that is neither data nor zero, so the zeros expected at positions 10 and 11
  // must have been written by the read.
  std::memset(fixed, 0xEE, sizeof fixed);
  ASSERT_TRUE(DbGetFixed(n, K(key), fixed, 12));
  // The length 12 is given because the literal holds zero bytes; without it the string would end
  // after the ten letters.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed), 12), std::string("abcdefghij\0\0", 12));
  unsigned char small[8];
  std::memset(small, 0xEE, sizeof small);
  EXPECT_FALSE(DbGetFixed(n, K(key), small, 8));
  // A record of 10 bytes does not fit 8, and the refusal comes before the first byte of the buffer
  // is touched.
  EXPECT_EQ(small[0], 0xEE);
  EXPECT_FALSE(DbGetFixed(n, K(KeyPath({42})), fixed, 12));

  // An index descriptor stored with 10 bytes reads as 12, the last two zero.
  unsigned char descriptor[12];
  ASSERT_TRUE(DbGetIndexDescriptor(n, K(key), descriptor));
  EXPECT_EQ(descriptor[10], 0);
  EXPECT_EQ(descriptor[11], 0);
}

TEST_F(RecordLayerLocal, ValueRecordsStepForwardAndBack) {
  LocalStore store("rl_steps.db");
  FileNumber n = store.number();
  // Put in the order 3, 1, 2 and expected back as 1, 2, 3: the walk follows the keys, not the
  // order of writing.
  for (int kind : {3, 1, 2}) {
    // A counted string: the length 4, then four characters, so kind 3 gives "v3xy".
    std::string value = std::string(1, char(4)) + "v" + char('0' + kind) + "xy";
    ASSERT_TRUE(DbPut(n, K(KeyPath({kind})), K(value)));
  }
  DbRewind(n);
  unsigned char key[256];
  Str255 value;
  std::vector<std::string> seen;
  while (DbNext(n, key, value)) seen.push_back(Str(key) + ":" + Str(value));
  EXPECT_EQ(seen, (std::vector<std::string>{Bytes({1, 1}) + ":v1xy", Bytes({1, 2}) + ":v2xy",
                                            Bytes({1, 3}) + ":v3xy"}));
  // The walk has run off the end, so one step back lands on the last key, 3, and the next step
  // back on 2.
  EXPECT_TRUE(DbPrevKey(n, key));
  EXPECT_EQ(Str(key), Bytes({1, 3}));
  EXPECT_TRUE(DbPrev(n, key, value));
  EXPECT_EQ(Str(value), "v2xy");
  // More than a question: it also sets the position. The step after it therefore gives key 2,
  // although the number stood on 2 before.
  EXPECT_TRUE(DbExists(n, K(KeyPath({1}))));
  EXPECT_TRUE(DbNextKey(n, key));
  EXPECT_EQ(Str(key), Bytes({1, 2}));
  EXPECT_TRUE(DbDeleteFound(n, K(KeyPath({2}))));
  EXPECT_FALSE(DbDeleteFound(n, K(KeyPath({2}))));
  unsigned char data[kMaxRecordData];
  DbRewind(n);
  // Records 1 and 3 are left. With a limit of 4 the first fits exactly; with 3 the next is
  // refused.
  EXPECT_TRUE(DbNextMax(n, key, data, 4));
  EXPECT_FALSE(DbNextMax(n, key, data, 3));  // the second record is 4 bytes too
}

TEST_F(RecordLayerLocal, LevelsAreFoundMadeAndReplaced) {
  LocalStore store("rl_levels.db");
  FileNumber n = store.number();
  FileNumber child = kNoFileNumber;
  NewFileNumber(&child);
  const std::string level = KeyPath({13});
  // Looking for a level does not make it: this fails, and the call after it creates the level and
  // turns the reserved number into a local cursor.
  EXPECT_FALSE(DbFindPtr(n, K(level), child));
  DbGetOrPutPtr(n, K(level), child);
  EXPECT_EQ(GetFileNumberEntry(child)->Kind, kFileNumberLocalCursor);
  DbPutKey(child, K(KeyPath({7})));
  DbPutKey(child, K(KeyPath({8})));

  FileNumber other = kNoFileNumber;
  NewFileNumber(&other);
  // A second number on the same level has a position of its own but sees the keys put through the
  // first.
  ASSERT_TRUE(DbFindPtr(n, K(level), other));
  DbRewind(other);
  unsigned char key[256];
  ASSERT_TRUE(DbNextKey(other, key));
  EXPECT_EQ(Str(key), Bytes({1, 7}));
  // Brings child to the first key too, so both numbers stand at the same place when they are
  // compared.
  DbRewind(child);
  ASSERT_TRUE(DbNextKey(child, key));
  EXPECT_TRUE(DbEqPtr(child, other));
  FileNumber copy = kNoFileNumber;
  NewFileNumber(&copy);
  DbCopyPtr(other, copy);
  EXPECT_TRUE(DbEqPtr(copy, other));
  EXPECT_FALSE(DbEqPtr(copy, n));  // a cursor and a store are of different kinds

  DbPutPtr(n, K(level), child);  // made anew, empty
  DbRewind(child);
  EXPECT_FALSE(DbNextKey(child, key));

  // A missing level is a damaged file for DbGetPtr.
  fakes::Log().clear();
  // Answers the dialog with item 1. DbGetPtr reports a missing level to the user, and the logged
  // dialog is how the test sees it.
  fakes::ModalItems() = {1};
  DbGetPtr(n, K(KeyPath({99})), child);
  EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(), "GetNewDialog 8 1024"),
            fakes::Log().end());
  for (FileNumber f : {child, other, copy}) FreeFileNumber(f);
}

// A failed open must leave two things behind: the engine's own error, still readable afterwards,
// and the number back in its reserved state, so that the caller can use it again and still has to
// free it.
TEST_F(RecordLayerLocal, OpenFailureKeepsTheEngineResultAndReleasesTheNumber) {
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  P missing("rl_not_there.db");
  EXPECT_FALSE(DbOpenFile(n, missing, 0, 0, 0));
  EXPECT_EQ(LastEngineError(), kEngNotFound);
  EXPECT_EQ(GetFileNumberEntry(n)->Kind, kFileNumberReserved);
  {
    // Here the open succeeds, and the number is closed by hand before the store goes out of scope.
    LocalStore store("rl_open.db");
    DbCloseFile(store.number());
  }
  FreeFileNumber(n);
}

TEST_F(RecordLayerLocal, BigRecordsHaveNoLimit) {
  LocalStore store("rl_big.db");
  FileNumber n = store.number();
  std::string data(5000, 'q');
  // The pattern wraps at 256, so index 37 gives 259, stored as 3. Neighbouring bytes differ, and a
  // block put in the wrong place would show.
  for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
  Handle h = NewHandle(int32_t(data.size()));
  std::memcpy(*h, data.data(), data.size());
  const std::string key = KeyPath({20});
  ASSERT_TRUE(DbBigPut(n, K(key), h, int32_t(data.size())));
  // DbBigGet hands back a handle of its own, which the test disposes of along with the one it
  // wrote from.
  Handle back = nullptr;
  int32_t size = 0;
  ASSERT_TRUE(DbBigGet(n, K(key), &back, &size));
  EXPECT_EQ(std::string(*back, size_t(size)), data);
  DisposeHandle(h);
  DisposeHandle(back);
}

TEST_F(RecordLayerLocal, CopySubtreeAndClassesGiveEqualWalks) {
  LocalStore source("rl_src.db");
  LocalStore destination("rl_dst.db");
  FileNumber s = source.number(), d = destination.number();
  FileNumber level = kNoFileNumber, inner = kNoFileNumber;
  NewFileNumber(&level);
  NewFileNumber(&inner);
  // A dependency table {14} two levels deep.
  DbPutPtr(s, K(KeyPath({14})), level);
  DbPutData(level, K(KeyPath({1})), "one", 3);
  DbPutPtr(level, K(KeyPath({2})), inner);
  DbPutData(inner, K(KeyPath({9})), "nine", 4);
  DbCopySubtree(s, d, K(KeyPath({14})));
  std::vector<std::string> a, b;
  // One number serves both walks: it is set on the source's table first, then on the copy.
  ASSERT_TRUE(DbFindPtr(s, K(KeyPath({14})), level));
  Walk(level, &a);
  ASSERT_TRUE(DbFindPtr(d, K(KeyPath({14})), level));
  Walk(level, &b);
  EXPECT_EQ(a, b);
  // Three entries: the record "one", the level at key 2, and "nine" inside that level. The count
  // keeps two empty walks from passing as equal.
  EXPECT_EQ(a.size(), 3u);

  // The source lacking the key deletes it in the destination.
  DbDelete(s, K(KeyPath({14})));
  DbCopySubtree(s, d, K(KeyPath({14})));
  EXPECT_FALSE(DbExists(d, K(KeyPath({14}))));

  // Definition classes: class data levels with items, headers and serial counters.
  for (int kind : {31, 32, 251, 33}) {
    DbPutPtr(s, K(KeyPath({kind, 5})), level);
    P counter(Bytes({2, 1, 3}));
    DbPut(level, K(KeyPath({0})), counter);
    for (int item = 1; item <= 2; ++item) {
      // A counted key of one part, so item 1 is the bytes 2, 1, 1.
      std::string itemKey = Bytes({2, 1, item});
      DbPutPtr(level, K(itemKey), inner);
      P header(Bytes({17, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 1, 0, 0}));
      DbPut(inner, K(KeyPath({1})), header);
      DbPutData(inner, K(KeyPath({2})), "part", 4);
    }
  }
  DbCopyClasses(s, d);
  for (int kind : {31, 32, 251, 33}) {
    a.clear();
    b.clear();
    ASSERT_TRUE(DbFindPtr(s, K(KeyPath({kind, 5})), level));
    Walk(level, &a);
    ASSERT_TRUE(DbFindPtr(d, K(KeyPath({kind, 5})), level)) << kind;
    Walk(level, &b);
    EXPECT_EQ(a, b) << kind;
    Str255 counter;
    // The number still stands on the destination's level from the last look-up, so this is the
    // copied counter.
    EXPECT_TRUE(DbGet(level, K(KeyPath({0})), counter));
    EXPECT_EQ(Str(counter), Bytes({2, 1, 3}));
  }
  FreeFileNumber(level);
  FreeFileNumber(inner);
}

TEST_F(RecordLayerLocal, CopyKeyListAddsMarkersAndSkipsTheSameList) {
  LocalStore store("rl_keys.db");
  FileNumber n = store.number();
  FileNumber list = kNoFileNumber;
  NewFileNumber(&list);
  DbPutPtr(n, K(KeyPath({7})), list);
  DbPutData(list, K(KeyPath({1})), "a", 1);
  DbPutData(list, K(KeyPath({2})), "b", 1);
  fakes::Log().clear();
  // Source and destination are the same list. The call must return before it writes, since making
  // the destination level anew would empty the list it is about to read.
  DbCopyKeyList(n, n, K(KeyPath({7})), K(KeyPath({7})));
  EXPECT_TRUE(fakes::Log().empty());
  DbCopyKeyList(n, n, K(KeyPath({7})), K(KeyPath({13})));
  ASSERT_TRUE(DbFindPtr(n, K(KeyPath({13})), list));
  std::vector<std::string> walk;
  Walk(list, &walk);
  // The "=" with nothing after it shows that the values "a" and "b" stay behind; only the keys are
  // copied.
  EXPECT_EQ(walk, (std::vector<std::string>{Bytes({1, 1}) + "=", Bytes({1, 2}) + "="}));

  // An empty source key copies the keys of the source number's own level.
  FileNumber from = kNoFileNumber;
  NewFileNumber(&from);
  ASSERT_TRUE(DbFindPtr(n, K(KeyPath({7})), from));
  P empty("");
  DbCopyKeyList(from, n, empty, K(KeyPath({15})));
  ASSERT_TRUE(DbFindPtr(n, K(KeyPath({15})), list));
  walk.clear();
  Walk(list, &walk);
  EXPECT_EQ(walk.size(), 2u);
  FreeFileNumber(list);
  FreeFileNumber(from);
}

TEST_F(RecordLayerLocal, DefinitionClassesAreMadeWhenWritableAndMissingWhenReadOnly) {
  LocalStore store("rl_classes.db");
  FileNumber n = store.number();
  FileRecord file = {};
  // All stores of the file record are the one test store, so whichever of them a class is read
  // from or written to, it is found here.
  file.mainFile = file.settingsStore = n;
  file.temporaryStore = file.userStateStore = file.settingsWriteStore = n;
  file.readOnly = 1;
  // A value other than 0, so that the 0 after the refused call must have been set by it.
  file.definitionState = 7;
  EXPECT_FALSE(EnsureDefinitionClasses(&file));
  EXPECT_EQ(file.definitionState, 0);
  file.readOnly = 0;
  // Relationship items present before the list is made: the list gets them in order.
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  DbPutPtr(n, K(KeyPath({251, 5})), level);
  // Two relationship items exist before their list does. Making the list has to number them from
  // 0: position 0 gets the item 0x81, position 1 the item 0x82, and a third step finds nothing.
  DbPutKey(level, K(Bytes({2, 1, 0x81})));
  DbPutKey(level, K(Bytes({2, 1, 0x82})));
  EXPECT_TRUE(EnsureDefinitionClasses(&file));
  for (auto path : {KeyPath({31, 5}), KeyPath({32, 5}), KeyPath({251, 3}), KeyPath({251, 31}),
                    KeyPath({33, 5}), KeyPath({33, 3}), KeyPath({33, 31})})
    EXPECT_TRUE(DbExists(n, K(path)));
  ASSERT_TRUE(DbFindPtr(n, K(KeyPath({251, 3})), level));
  DbRewind(level);
  int32_t position = -1;
  Str255 itemKey;
  ASSERT_TRUE(DbNextLongKeyed(level, &position, itemKey));
  EXPECT_EQ(position, 0);
  EXPECT_EQ(Str(itemKey), Bytes({1, 0x81}));  // the value is the item key
  ASSERT_TRUE(DbNextLongKeyed(level, &position, itemKey));
  EXPECT_EQ(position, 1);
  EXPECT_FALSE(DbNextLongKeyed(level, &position, itemKey));
  file.readOnly = 1;
  EXPECT_TRUE(EnsureDefinitionClasses(&file));  // all there now
  FreeFileNumber(level);
}

TEST_F(RecordLayerLocal, DeferredDeletionsPurgeAtMost60Ticks) {
  fakes::ResetRecordNeighbours();
  InitOpenFiles();  // no other file is open: the reload walks the open files
  LocalStore store("rl_deferred.db");
  FileNumber n = store.number();
  FileRecord file = {};
  file.mainFile = file.settingsStore = file.temporaryStore = n;
  file.userStateStore = file.settingsWriteStore = n;
  for (int kind = 100; kind < 130; ++kind) {
    DbPutData(n, K(KeyPath({kind})), "old", 3);
    std::string key = KeyPath({kind});
    // Only queued: the record stays until a purge, and the pending flag says that work is waiting.
    QueueDeferredDeletion(K(key), &file);
  }
  EXPECT_EQ(file.pendingWork & kPendingDeferredDeletions, kPendingDeferredDeletions);

  // While text is being edited the purge does nothing, so even the first queued record is still
  // there.
  fakes::SetTextEditActive(true);
  PurgeDeferredDeletions(&file);
  EXPECT_TRUE(DbExists(n, K(KeyPath({100}))));
  fakes::SetTextEditActive(false);

  // Every reading of the clock is one tick later: the slice ends with the first entry after
  // which 60 ticks have passed, whatever else read the clock meanwhile.
  fakes::SetTicksPerReading(1);
  uint32_t before = fakes::Ticks();
  PurgeDeferredDeletions(&file);
  uint32_t elapsed = fakes::Ticks() - before;
  int purged = 0;
  // Counts the records that are gone. Some but not all must be, or the time limit was not what
  // ended the slice.
  for (int kind = 100; kind < 130; ++kind) purged += DbExists(n, K(KeyPath({kind}))) ? 0 : 1;
  EXPECT_GT(purged, 0);
  EXPECT_LT(purged, 30);
  EXPECT_GE(elapsed, 60u);
  EXPECT_LE(elapsed, 60u + 10u);  // no more than one entry past the budget
  EXPECT_NE(file.pendingWork & kPendingDeferredDeletions, 0);
  // With the clock standing still the budget cannot run out, so one more call empties the queue
  // and clears the flag.
  fakes::SetTicksPerReading(0);
  PurgeDeferredDeletions(&file);
  for (int kind = 100; kind < 130; ++kind) EXPECT_FALSE(DbExists(n, K(KeyPath({kind}))));
  EXPECT_EQ(file.pendingWork & kPendingDeferredDeletions, 0);
  EXPECT_EQ(fakes::NeighbourCalls("invalidateView"), 0);  // relationships were not reloaded

  // The relationship class key among them reloads relationships and copies the dependencies
  // under a shared lock. The database store is on a host here, so that the lock, the copy
  // and the release show as the calls that reach the transport, in order.
  InitKindKeys();
  // The expected requests below spell out the bytes of these two keys, so the keys are checked
  // first.
  ASSERT_EQ(Str(MultiPartClassKey), Bytes({1, 251}));
  ASSERT_EQ(Str(DependencyTableKey), Bytes({1, 14}));
  fakes::InstallLoopTransport();
  FileNumber onHost = kNoFileNumber;
  NewFileNumber(&onHost);
  FileNumberEntry* entry = GetFileNumberEntry(onHost);
  // The entry is filled in by hand to pass for a store on a host. Its reference 0x0042 appears low
  // byte first at the head of each request, as 0x42, 0.
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = 0x0042;
  entry->HostSession = 6;
  file.mainFile = onHost;
  QueueDeferredDeletion(MultiPartClassKey, &file);
  PurgeDeferredDeletions(&file);
  std::vector<std::vector<uint8_t>> sent;
  for (const fakes::HostCall& call : fakes::HostCalls()) sent.push_back(call.request);
  // The related lists' flush and the reload each invalidate the view.
  EXPECT_EQ(fakes::NeighbourCalls("invalidateView"), 2);
  // The relationships are reloaded: the guest looks for the class {251} on the host (13).
  // Then lock wait (33), mode 0 shared, the name; the packed copy (24) of {14}; unlock with
  // notice (29).
  EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0x42, 0, 13, 0, 0x80, 0x80, 2, 1, 251},
                                                     {0x42, 0, 33, 0, 0, 0, 2, 1, 14},
                                                     {0x42, 0, 24, 0, 2, 1, 14},
                                                     {0x42, 0, 29, 0, 0, 0, 2, 1, 14}}));
  // The file record goes back to the local store before the host number it named is freed.
  file.mainFile = n;
  FreeFileNumber(onHost);
}

static void NS_CALL LogNetworkIdle() { fakes::Log().push_back("NS_NetworkIdle"); }

// The first yield at 1000 animates, the one at 1003 is only 3 ticks later and does not, and 1006
// is 6 ticks after the last animation, so it does.
TEST_F(RecordLayerLocal, YieldAnimatesAtMostEvery5Ticks) {
  fakes::Log().clear();
  fakes::Ticks() = 1000;
  DbYield();
  fakes::Ticks() = 1003;
  DbYield();
  fakes::Ticks() = 1006;
  NetworkRunning = true;
  // Only the idle entry is set and the others stay null. Both globals are put back afterwards, so
  // that no later yield calls into this table.
  NetworkEntryTable = NetworkEntryPoints{};
  NetworkEntryTable.NS_NetworkIdle = LogNetworkIdle;
  DbYield();
  NetworkRunning = false;
  NetworkEntryTable = NetworkEntryPoints{};
  EXPECT_EQ(fakes::Log(),
            (std::vector<std::string>{"AnimateCursor", "AnimateCursor", "NS_NetworkIdle"}));
}

// At tick 50 the interval of 100 has not passed and nothing is logged; at 101 it has. The cursor
// pushed and popped is the visible sign of a flush.
TEST_F(RecordLayerLocal, IdleFlushWaitsForTheInterval) {
  fakes::Log().clear();
  SetFlushInterval(100);
  fakes::Ticks() = 50;
  DbIdleFlush();
  EXPECT_TRUE(fakes::Log().empty());
  fakes::Ticks() = 101;
  DbIdleFlush();
  EXPECT_EQ(fakes::Log(), (std::vector<std::string>{"PushCursor 6", "PopCursor"}));
  SetFlushInterval(0);
}

TEST_F(RecordLayerLocal, PageSetupIsStoredAsHeaderAndDeviceSettings) {
  LocalStore store("rl_pagesetup.db");
  FileNumber n = store.number();
  StoredPageSetup setup = {};
  // Four different bytes make the order visible: low byte first in memory, but 1, 2, 3, 4 in the
  // record. The copies at offset 16 likewise become 0, 3.
  int32_t offset = 0x01020304;
  std::memcpy(setup.header, &offset, 4);
  int16_t copies = 3;
  std::memcpy(setup.header + 16, &copies, 2);
  for (int i = 0; i < 26; ++i) setup.deviceHead[i] = uint8_t(i);
  setup.deviceData = NewHandle(130);
  for (int i = 0; i < 130; ++i) (*setup.deviceData)[i] = char(i * 3);
  const std::string prefix = KeyPath({2, 3});
  ASSERT_TRUE(DbPutPageSetup(n, K(prefix), &setup));

  // The header is stored big-endian under prefix + kind 3.
  Handle header = nullptr;
  int32_t size = 0;
  std::string headerKey = prefix + Bytes({1, 3});
  // The first byte counts all bytes after itself, so it has to be set again once the prefix has
  // grown by a part.
  headerKey[0] = char(headerKey.size() - 1);
  ASSERT_TRUE(DbBigGet(n, K(headerKey), &header, &size));
  ASSERT_EQ(size, 24);
  EXPECT_EQ(std::string(*header, 4), Bytes({1, 2, 3, 4}));
  EXPECT_EQ(std::string(*header + 16, 2), Bytes({0, 3}));
  DisposeHandle(header);

  StoredPageSetup back = {};
  ASSERT_TRUE(DbGetPageSetup(n, K(prefix), &back));
  EXPECT_EQ(std::memcmp(back.header, setup.header, 24), 0);
  EXPECT_EQ(std::memcmp(back.deviceHead, setup.deviceHead, 26), 0);
  ASSERT_NE(back.deviceData, nullptr);
  EXPECT_EQ(GetHandleSize(back.deviceData), 130);
  EXPECT_EQ(std::memcmp(*back.deviceData, *setup.deviceData, 130), 0);
  DisposeHandle(setup.deviceData);
  DisposeHandle(back.deviceData);
}

TEST_F(RecordLayerLocal, RecordsThatDoNotFitTheirCountsAreDamagedFiles) {
  LocalStore store("rl_counts.db");
  FileNumber n = store.number();
  const std::string key = KeyPath({1});
  // A multi-part header of 17 + 8 bytes claiming 9 parts.
  P header(
      Bytes({0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 9, 'P', 'I', 'C', 'T', 0, 0, 0, 5}));
  ASSERT_TRUE(DbPut(n, K(key), header));
  Str255 read;
  fakes::Log().clear();
  fakes::ModalItems() = {1};
  EXPECT_FALSE(DbGetMultiPartHeader(n, K(key), read));
  EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(), "GetNewDialog 8 1024"),
            fakes::Log().end());
  // One part fits: read whole, count in memory order.
  header.s[17] = 1;
  // The array starts with its length byte, so s[17] is the low byte of the big-endian part count.
  // One part needs 17 + 8 = 25 bytes, just what the record has; nine would need 89.
  ASSERT_TRUE(DbPut(n, K(key), header));
  ASSERT_TRUE(DbGetMultiPartHeader(n, K(key), read));
  // The two count bytes at 16 and 17 were 0, 1 and are swapped on reading, so the 1 now comes
  // first.
  EXPECT_EQ(read[16], 1);
  EXPECT_EQ(read[22], 5);  // the part's size, now little-endian

  // Style runs claiming four runs in a record of one.
  std::string runs = Bytes({0, 4}) + std::string(20, '\x01');
  Handle h = NewHandle(int32_t(runs.size()));
  std::memcpy(*h, runs.data(), runs.size());
  ASSERT_TRUE(DbBigPut(n, K(KeyPath({2})), h, int32_t(runs.size())));
  DisposeHandle(h);
  EngineBigBlock block = {};
  const std::string runsKey = KeyPath({2});
  block.key = K(runsKey);
  block.mode = 1;
  Handle styles = nullptr;
  fakes::Log().clear();
  fakes::ModalItems() = {1};
  EXPECT_FALSE(DbGetStyleRuns(n, &block, &styles));
  // A refused read hands out no handle, so there is nothing to dispose of.
  EXPECT_EQ(styles, nullptr);
  EXPECT_NE(std::find(fakes::Log().begin(), fakes::Log().end(), "GetNewDialog 8 1024"),
            fakes::Log().end());
}
