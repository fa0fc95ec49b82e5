// Layout storage: the records of a new and a deleted layout, and commands 37 and 38 — the
// guest's requests and the host's replies equal Python's struct packing, locally, through
// the loop transport and from the requester's side.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fake_transports.h"
#include "file_commands.h"
#include "guest_sessions.h"
#include "host_fixture.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "layout_storage.h"
#include "layout_test_store.h"
#include "password_records.h"
#include "stored_record_access.h"

namespace {

std::vector<uint8_t> VectorOf(const std::string& bytes) {
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A layout's key is a length byte of 2, then 1 and n: layout 5 is {2, 1, 5}. The number has to fit
// in one byte.
std::string LayoutKey(int n) { return std::string("\x02\x01", 2) + char(n); }

// Runs the host fixture with three layouts in its store and the two layout commands served. The
// order is written by hand with a gap after 2, so that a layout's position (1 to 3) and its order
// number (1, 2, 5) can't be mistaken for each other.
class LayoutStorageTest : public hosttest::Host {
 protected:
  void SetUp() override {
    Host::SetUp();
    InstallLayoutCommandHandlers();
    // Three layouts at order numbers 1, 2 and 5.
    int32_t count = -1;  // unknown: no order records
    for (int n : {1, 2, 5}) {
      std::string key = LayoutKey(n), name = "\x04" "Form";
      ASSERT_TRUE(CreateLayoutRecords(store_, K(key), K(name), &count));
    }
    FileNumber order = kNoFileNumber;
    NewFileNumber(&order);
    unsigned char orderKey[6];
    LayoutOrderKey(orderKey);
    // Points order at the level of order records, making it if the store has none yet.
    DbGetOrPutPtr(store_, orderKey, order);
    for (auto [number, n] : {std::pair{1, 1}, {2, 2}, {5, 5}}) {
      unsigned char word[4];
      // An order record has the order number as its key and the layout's key as its value.
      MakeWordKeyOf(int16_t(number), word);
      std::string key = LayoutKey(n);
      ASSERT_TRUE(DbPut(order, word, K(key)));
    }
    FreeFileNumber(order);
  }
  void TearDown() override {
    // The handlers are registered apart from this fixture, so they are taken out before the host
    // goes down.
    SetFileCommandHandler(kLayoutPositionCommand, nullptr);
    SetFileCommandHandler(kLayoutAtPositionCommand, nullptr);
    Host::TearDown();
  }
  // The order's values, in order.
  std::vector<std::string> Order() {
    // Each entry is the order number, a colon and the raw layout key with its length byte, so
    // layout 5 reads "5:" and then the bytes 2, 1, 5. A store without an order gives an empty
    // list.
    std::vector<std::string> out;
    FileNumber order = kNoFileNumber;
    NewFileNumber(&order);
    unsigned char orderKey[6];
    LayoutOrderKey(orderKey);
    if (DbFindPtr(store_, orderKey, order)) {
      unsigned char key[256], value[256];
      while (DbNext(order, key, value))
        out.push_back(std::to_string(WordOfKey(key)) + ":" +
                      std::string(reinterpret_cast<char*>(value), value[0] + 1u));
    }
    FreeFileNumber(order);
    return out;
  }
};

// Served: the reply; a key longer than a layout key gets an empty one.
const char* const kRequests[] = {
    "present",      "deleted_gives_next", "beyond_gives_previous",
    "second",       "beyond_count",       "key_too_long",
    "number_key_too_long",
};

}  // namespace

TEST_F(LayoutStorageTest, GuestRequestsGetTheRepliesPackedByStruct) {
  AddGuest(7, "Ragna");
  ASSERT_EQ(Open(7), FileNumber(-126));
  for (const char* what : kRequests) {
    // In these fixtures stored holds the request and memory the reply expected for it.
    const Fixture& f = FixtureNamed(("layout_request_" + std::string(what)).c_str());
    EXPECT_EQ(Call(7, VectorOf(f.stored)), VectorOf(f.memory)) << what;
    // Even a key too long for a layout is answered, and must not cost the guest its session.
    EXPECT_TRUE(SessionOpen(7)) << what;
  }
  // A key that runs past the request is refused before the handler: no reply, and the
  // session ends.
  const Fixture& refused = FixtureNamed("layout_request_key_length_short");
  EXPECT_TRUE(Call(7, VectorOf(refused.stored)).empty());
  EXPECT_FALSE(SessionOpen(7));
}

TEST_F(LayoutStorageTest, TheRequesterGetsPositionsLocallyAndFromAHost) {
  AddGuest(7, "Ragna");
  FileNumber handed = Open(7);
  // A guest's file whose main store is the host's number, served through the loop.
  FileNumber remote = kNoFileNumber;
  NewFileNumber(&remote);
  FileNumberEntry* entry = GetFileNumberEntry(remote);
  // These three fields send the lookups on remote to the host: the kind, the number the host
  // handed out, and the session that it belongs to.
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = handed;
  entry->HostSession = 7;
  // The buffer carries the request in and the reply out. The call is queued and served at once, so
  // the newest reply is the one to this request.
  fakes::SetHostCallHandler([](uint16_t session, std::vector<uint8_t>& buffer) {
    fakes::QueueGuestCall(session, buffer);
    ServeGuestCalls();
    buffer = fakes::GuestReplies().back();
    return int16_t(0);
  });
  FileRecord guest{};
  guest.mainFile = remote;
  struct Case {
    int key, position, found;
  };
  for (FileRecord* file : {&file_, &guest}) {
    // A missing key moves on to the next layout, or back to the last one: 3 finds layout 5 at
    // position 3, and so does 9. The key is overwritten with the one found.
    for (Case c : {Case{2, 2, 2}, Case{3, 3, 5}, Case{9, 3, 5}, Case{1, 1, 1}}) {
      std::string key = LayoutKey(c.key);
      unsigned char k[256];
      std::memcpy(k, key.data(), key.size());
      EXPECT_EQ(FindLayoutByName(k, file), c.position) << c.key;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(k), 3), LayoutKey(c.found)) << c.key;
    }
    // Only position and found count here. Position 9 is cut down to 3, the last layout, while
    // position 0 stays 0 and gives the first.
    for (Case c : {Case{0, 2, 2}, Case{0, 9, 5}, Case{0, 0, 1}}) {
      std::string start = LayoutKey(1);
      unsigned char k[256];
      std::memcpy(k, start.data(), start.size());
      int32_t position = c.position;
      LayoutNameByNumber(k, &position, file);
      EXPECT_EQ(position, std::min(c.position, 3)) << c.position;
      EXPECT_EQ(std::string(reinterpret_cast<char*>(k), 3), LayoutKey(c.found)) << c.position;
    }
  }
  EXPECT_EQ(DamageAlerts(), 0);
  FreeFileNumber(remote);
}

TEST_F(LayoutStorageTest, AReplyKeyLongerThanALayoutKeyIsDamageAndNeverCopied) {
  FileNumber remote = kNoFileNumber;
  NewFileNumber(&remote);
  FileNumberEntry* entry = GetFileNumberEntry(remote);
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = 5;
  entry->HostSession = 3;
  std::vector<uint8_t> reply;
  // The handler holds reply by reference, so each case sets the bytes before it makes the call.
  fakes::SetHostCallHandler([&reply](uint16_t, std::vector<uint8_t>& buffer) {
    buffer = reply;
    return int16_t(0);
  });
  FileRecord guest{};
  guest.mainFile = remote;
  struct Case {
    const char* what;
    std::vector<uint8_t> reply;
  };
  const Case cases[] = {
      {"key of seven bytes", {0, 0, 0, 1, 7, 6, 1, 2, 3, 4, 5, 6}},
      {"length short of the key", {0, 0, 0, 1, 3, 2, 1}},
      {"empty reply", {}},
  };
  for (const Case& c : cases) {
    reply = c.reply;
    // The alerts are counted from a log that keeps growing over the cases, so only the difference
    // tells what this reply caused.
    int before = DamageAlerts();
    // The buffer has room for six bytes, while the first reply brings a key of seven. The 0xEE
    // bytes after the key would show even a partial copy.
    unsigned char k[6] = {2, 1, 1, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(FindLayoutByName(k, &guest), 0) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(k, k + 6), hosttest::Bytes({2, 1, 1, 0xEE, 0xEE, 0xEE}))
        << c.what;
    EXPECT_EQ(DamageAlerts(), before + 1) << c.what;
  }
  FreeFileNumber(remote);
}

// The file's groups may all use a layout made after them: one empty record per group.
TEST_F(LayoutStorageTest, ANewLayoutIsOpenToEveryGroup) {
  FileNumber groups = kNoFileNumber, layouts = kNoFileNumber, level = kNoFileNumber,
             grants = kNoFileNumber;
  for (FileNumber* n : {&groups, &layouts, &level, &grants}) NewFileNumber(n);
  MakePathLevel(store_, GroupItemsPath(), groups);
  // Two groups with a gap between them; their keys have the same form as layout keys.
  for (int g : {1, 3}) DbPutKey(groups, K(LayoutKey(g)));
  int32_t count = 3;
  const std::string key = LayoutKey(8), name = "\x04" "List";
  ASSERT_TRUE(CreateLayoutRecords(store_, K(key), K(name), &count));
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  ASSERT_TRUE(DbFindPtr(store_, levelsKey, layouts));
  ASSERT_TRUE(DbFindPtr(layouts, K(key), level));
  // The path goes from the store to the layouts, to the new layout and then to its group records,
  // each step needing the number found by the one before.
  ASSERT_TRUE(DbFindPtr(level, GroupsClassKey, grants));
  std::vector<std::string> granted;
  unsigned char k[256], value[256];
  DbRewind(grants);
  while (DbNextKey(grants, k)) {
    granted.push_back(std::string(reinterpret_cast<char*>(k), size_t(k[0]) + 1));
    // DbNextKey yields the key alone, so the value is fetched separately; its length byte must be
    // 0.
    ASSERT_TRUE(DbGet(grants, k, value));
    EXPECT_EQ(value[0], 0);
  }
  EXPECT_EQ(granted, (std::vector<std::string>{LayoutKey(1), LayoutKey(3)}));
  // Layouts made before the groups keep what they had: none of them got a group record.
  ASSERT_TRUE(DbFindPtr(layouts, K(LayoutKey(1)), level));
  EXPECT_FALSE(DbExists(level, GroupsClassKey));
  for (FileNumber n : {groups, layouts, level, grants}) FreeFileNumber(n);
}

TEST_F(LayoutStorageTest, ANewLayoutFollowsTheHighestOrderNumberAndADeletedOneGoes) {
  int32_t count = 3;
  std::string key = LayoutKey(7), name = "\x05" "Sheet";
  fakes::Log().clear();
  // The new order number is one above the highest in use, 5 + 1 = 6, and not the new count of 4.
  ASSERT_TRUE(CreateLayoutRecords(store_, K(key), K(name), &count));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Order(), (std::vector<std::string>{"1:" + LayoutKey(1), "2:" + LayoutKey(2),
                                               "5:" + LayoutKey(5), "6:" + LayoutKey(7)}));
  // Its records: name, the new header, the index entry's counter and name.
  FileNumber layouts = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&layouts);
  NewFileNumber(&level);
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  ASSERT_TRUE(DbFindPtr(store_, levelsKey, layouts));
  ASSERT_TRUE(DbFindPtr(layouts, K(key), level));
  // Without groups the default access is everybody's: the level gets no group records.
  EXPECT_FALSE(DbExists(level, GroupsClassKey));
  unsigned char value[256];
  ASSERT_TRUE(DbGet(level, K(KindKeyOf(2)), value));
  // The header as stored, high byte first: length 15, no flags, width 0, 2 columns and 36 points
  // for every margin.
  EXPECT_EQ(std::vector<uint8_t>(value, value + 16),
            hosttest::Bytes({15, 0, 0, 0, 0, 0, 0, 2, 0, 36, 0, 36, 0, 36, 0, 36}));
  ASSERT_TRUE(DbGet(level, K(KindKeyOf(1)), value));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(value), 6), name);
  for (int kind : {3, 4, 5})
    EXPECT_TRUE(DbExists(level, K(std::string("\x03\x01", 2) + char(kind) + '\0')));
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  FileNumber index = kNoFileNumber;
  NewFileNumber(&index);
  ASSERT_TRUE(DbFindPtr(store_, indexKey, index));
  // The entry gets a file number of its own, so index keeps pointing at the whole index.
  FileNumber indexEntry = kNoFileNumber;
  NewFileNumber(&indexEntry);
  ASSERT_TRUE(DbFindPtr(index, K(key), indexEntry));
  int16_t counter = 0;
  ASSERT_TRUE(DbGetWord(indexEntry, K(KindKeyOf(0)), &counter));
  // A new layout's change counter starts here; the switching tests find 16384 once a change has
  // been published.
  EXPECT_EQ(counter, 16383);
  for (FileNumber n : {indexEntry, index, level, layouts}) FreeFileNumber(n);
  // Deleting layout 2: its records go; its key now finds the next layout.
  std::string second = LayoutKey(2);
  DeleteLayoutRecords(K(second), store_, &count);
  EXPECT_EQ(count, 3);
  // The remaining order numbers aren't closed up after a deletion: 1, 5 and 6 stay as they were.
  EXPECT_EQ(Order(), (std::vector<std::string>{"1:" + LayoutKey(1), "5:" + LayoutKey(5),
                                               "6:" + LayoutKey(7)}));
  unsigned char k[256];
  std::memcpy(k, second.data(), 3);
  // Positions do close up: layout 5 is now second, although its order number is still 5.
  EXPECT_EQ(FindLayoutByName(k, &file_), 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(k), 3), LayoutKey(5));
}
