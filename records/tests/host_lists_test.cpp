// The hosts a guest finds and the files they offer, the status this machine announces and
// the sessions to hosts, over a transport table of recording entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "fake_record_neighbours.h"
#include "fakes.h"
#include "file_numbers.h"
#include "host_guest_protocol.h"
#include "hosts.h"
#include "engine.h"
#include "open_files.h"
#include "record_layer_services.h"
#include "host_record.h"
#include "remote_open.h"

#include <unistd.h>

namespace {

// What each host (by the last byte of its address) answers for its status.
std::map<uint8_t, std::string> gStatus;
std::vector<std::string> gAnnounced;  // each block handed to NS_SetNodeStatus
// What the next announcements return; the tests set -20 for a transport that fails.
int16_t gAnnounceResult = 0;
// Null pointers are not counted, so each counter equals the number of blocks really given back.
int gFreedStatus = 0, gFreedLists = 0;
uint16_t gNextSession = 7;
// Session numbers in the order they were opened and closed. An open that fails is not recorded.
std::vector<uint16_t> gOpened, gClosed;
// What a guest sends when it introduces itself, without the four bytes in front of it.
std::vector<std::string> gIntroductions;
uint16_t gIntroductionReply = 0;

// Copies the block by its length, so an announcement of length zero is recorded as an empty string
// rather than not at all.
int16_t NS_CALL SetStatus(const void* data, int16_t length, IdleProc, uint32_t) {
  gAnnounced.emplace_back(static_cast<const char*>(data), size_t(length));
  return gAnnounceResult;
}
void* NS_CALL GetStatus(int16_t* length, const AddrBlock* node, IdleProc, uint32_t) {
  *length = 0;
  // The last byte of the address picks the answer. A host without one gives null and length 0,
  // like a machine that does not reply.
  auto it = gStatus.find(node->bytes[5]);
  if (it == gStatus.end()) return nullptr;
  // A fresh copy for each call, since the receiver gives it back through FreeStatus. The extra
  // byte keeps the allocation from being empty when the status is.
  void* copy = std::malloc(it->second.size() + 1);
  std::memcpy(copy, it->second.data(), it->second.size());
  *length = int16_t(it->second.size());
  return copy;
}
void NS_CALL FreeStatus(void* status) {
  if (status == nullptr) return;
  ++gFreedStatus;
  std::free(status);
}
void NS_CALL FreeList(void* list) {
  if (list == nullptr) return;
  ++gFreedLists;
  std::free(list);
}
Boolean NS_CALL Equal(const AddrBlock* a, const AddrBlock* b) {
  return std::memcmp(a->bytes, b->bytes, sizeof a->bytes) == 0;
}
int16_t NS_CALL OpenSession(const AddrBlock* host, uint16_t* session, IdleProc, uint32_t) {
  // Address 99 plays the host that cannot be reached: no session number is used up, and the error
  // is the one the test later expects from LastEngineError.
  if (host->bytes[5] == 99) return -1071;
  *session = gNextSession++;
  gOpened.push_back(*session);
  return 0;
}
void NS_CALL CloseSession(uint16_t session, IdleProc, uint32_t) { gClosed.push_back(session); }
int16_t NS_CALL Call(uint16_t, void* buffer, uint16_t* length, IdleProc, uint32_t) {
  // The length is read as the request's size here and then overwritten with the reply's: 0 for a
  // guest that is accepted, 1 in the test of a refused one.
  gIntroductions.emplace_back(static_cast<const char*>(buffer) + 4, size_t(*length - 4));
  *length = gIntroductionReply;
  return 0;
}
int16_t NS_CALL Version(uint8_t* text) {
  // Five bytes: the length, 4, and the four characters, without a null.
  std::memcpy(text, "\x04TCP1", 5);
  return 0;
}

// The nodes a zone lists (gNodeZone only, or any when it is empty): host i at address ...i,
// named name; and the zones asked.
std::vector<std::pair<uint8_t, std::string>> gNodes;
std::string gNodeZone;
std::vector<std::string> gZonesAsked;
void* NS_CALL NodeList(uint8_t* zone, IdleProc, uint32_t) {
  const std::string asked(reinterpret_cast<char*>(zone + 1), zone[0]);
  gZonesAsked.push_back(asked);
  const bool listed = gNodeZone.empty() || gNodeZone == asked;
  // A list is allocated even when the zone has no nodes, with a count of 0. So each zone asked
  // yields one list to free, which the gFreedLists checks rely on.
  auto* list = static_cast<uint8_t*>(std::calloc(1, 2 + gNodes.size() * kHostEntrySize));
  const int16_t n = listed ? int16_t(gNodes.size()) : int16_t(0);
  std::memcpy(list, &n, 2);
  for (size_t i = 0; i < gNodes.size(); ++i) {
    uint8_t* e = list + 2 + i * kHostEntrySize;
    // Byte 1 is 2 and byte 5 is the host's number, the layout that Host and FromHost use and that
    // GetStatus looks up.
    e[1] = 2;
    e[5] = gNodes[i].first;
    // The name is a length byte at 36 with its characters from 37, where Rows reads it.
    e[36] = uint8_t(gNodes[i].second.size());
    std::memcpy(e + 37, gNodes[i].second.data(), gNodes[i].second.size());
    std::memset(e + kHostStatusOffset, 0xEE, 6);  // what the transport leaves is not trusted
  }
  return list;
}

// One file of a status: the name's length, its characters from byte 1 and the flags at byte 32. A
// name can therefore have at most 31 characters before it would run into the flags.
std::string Entry(const std::string& name, uint32_t flags = 0) {
  std::string e(kStatusEntrySize, '\0');
  e[0] = char(name.size());
  e.replace(1, name.size(), name);
  std::memcpy(&e[32], &flags, 4);
  return e;
}
// The kind takes the first two bytes and the entries follow without gaps. With one entry of 36
// bytes, a status is 38 bytes long.
std::string Status(int16_t kind, const std::vector<std::string>& entries) {
  std::string s(2, '\0');
  std::memcpy(&s[0], &kind, 2);
  for (const std::string& e : entries) s += e;
  return s;
}

std::string Name(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The rows a list shows: "host:name" then "  file" per kept file.
std::vector<std::string> Rows(void* list) {
  std::vector<std::string> rows;
  for (int16_t i = 0; i < HostCount(list); ++i) {
    const uint8_t* e = HostEntry(list, i);
    rows.push_back("host:" + Name(e + 36));
    for (int16_t f = 0; f < HostFileCount(e); ++f)
      rows.push_back("  " + Name(HostStatus(e) + 2 + f * kStatusEntrySize));
  }
  return rows;
}

// Runs the host code against the recording entries above. The open files are FileRecords owned by
// each test and linked by hand into OpenFileList, so TearDown empties the list before another test
// can meet a record that is gone.
class Hosts : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    ResetFileNumberTable();
    gStatus.clear();
    gAnnounced.clear();
    gAnnounceResult = 0;
    gFreedStatus = gFreedLists = 0;
    gOpened.clear();
    gClosed.clear();
    gIntroductions.clear();
    gIntroductionReply = 0;
    gNodes.clear();
    gNodeZone.clear();
    gZonesAsked.clear();
    // This machine starts with the zone name "*", one character long, and address type 0; tests
    // that need a real host block replace it through SetLocalHost.
    std::memcpy(LocalHostBlock.bytes, "\x01*", 2);
    LocalHostBlock.bytes[33] = 0;
    OpenFileList = nullptr;
    // The whole table is cleared first, so an entry not set below is null instead of left over
    // from an earlier test.
    NetworkEntryTable = {};
    NetworkEntryTable.NS_SetNodeStatus = SetStatus;
    NetworkEntryTable.NS_GetNodeStatus = GetStatus;
    NetworkEntryTable.NS_FreeNodeStatus = FreeStatus;
    NetworkEntryTable.NS_FreeNodeList = FreeList;
    NetworkEntryTable.NS_GetNodeList = NodeList;
    NetworkEntryTable.NS_AddrBlockEqual = Equal;
    NetworkEntryTable.NS_OpenRemoteSession = OpenSession;
    NetworkEntryTable.NS_CloseRemoteSession = CloseSession;
    NetworkEntryTable.NS_CallRemoteSession = Call;
    NetworkEntryTable.NS_NetworkVersion = Version;
  }
  void TearDown() override {
    OpenFileList = nullptr;
    NetworkEntryTable = {};
    NetworkRunning = false;
    // Only SharedStore sets the path, so the other tests have no file to remove.
    if (!path_.empty()) OSDelete(path_.c_str());
  }
  // A store file of this test, shared as name with this machine's host block host (type 2).
  FileSpec SharedStore(const char* name, const std::string& host, uint8_t readOnly = 0) {
    // The name is the same for each call within a process, so a second call replaces the first
    // store. One test also builds this name itself, to share the file under its own name.
    path_ = "host_record_" + std::to_string(::getpid()) + ".db";
    OSDelete(path_.c_str());
    int16_t id = 0;
    EXPECT_EQ(LocalGetNewId(&id), 0);
    EXPECT_EQ(LocalCreate(id, path_.c_str(), 0), 0);
    FileNumber f = kNoFileNumber;
    NewFileNumber(&f);
    FileNumberEntry* e = GetFileNumberEntry(f);
    // The number is tied to the store only while the host record is written. It is made a plain
    // reserved number again before it is freed, and the engine's id is released separately.
    e->Kind = kFileNumberLocalStore;
    e->EngineRef = id;
    e->ReadOnly = readOnly;
    SetLocalHost(host);
    Str255 text;
    text[0] = uint8_t(std::strlen(name));
    std::memcpy(text + 1, name, text[0]);
    // An empty name passes null, which is how a test gets a store that is not shared.
    WriteHostRecord(f, name != nullptr && name[0] ? text : nullptr);
    e->Kind = kFileNumberReserved;
    FreeFileNumber(f);
    LocalFreeId(id);
    FileSpec spec{};
    // The spec starts with no more than the local path gives; shared name and host must come from
    // what ReadFileHost finds in the file.
    PathToFileSpec(path_.c_str(), spec);
    return spec;
  }
  // Changes only this machine's block in memory. A store written earlier keeps the host it was
  // written with, so a test can make the two differ.
  static void SetLocalHost(const std::string& host, uint8_t type = 2) {
    LocalHostBlock = ZoneEntry{};
    LocalHostBlock.bytes[0] = uint8_t(host.size());
    std::memcpy(LocalHostBlock.bytes + 1, host.data(), host.size());
    LocalHostBlock.bytes[33] = type;
  }
  std::string path_;
  // A file open locally, shared or not.
  void Local(FileRecord& f, const std::string& name, bool shared) {
    f = FileRecord{};
    f.mainFile = f.settingsStore = 1;
    f.shared = shared;
    f.spec.kind = kLocalFileSpec;
    f.spec.name[0] = uint8_t(name.size());
    std::memcpy(f.spec.name + 1, name.data(), name.size());
    // New files go to the front: after C, A, b and Z the list runs Z, b, A, C.
    f.nextOpenFile = OpenFileList;
    OpenFileList = &f;
  }
  // A file opened from the host at address ...host over session.
  void FromHost(FileRecord& f, uint8_t host, uint16_t session) {
    f = FileRecord{};
    f.spec.kind = kRemoteFileSpec;
    f.spec.remote.hostAddress[1] = 2;
    f.spec.remote.hostAddress[5] = host;
    // The session hangs on the file's number, not on the FileRecord, so a real number is needed
    // here.
    NewFileNumber(&f.mainFile);
    FileNumberEntry* e = GetFileNumberEntry(f.mainFile);
    e->Kind = kFileNumberOnHost;
    e->HostSession = int16_t(session);
    f.nextOpenFile = OpenFileList;
    OpenFileList = &f;
  }
  static AddrBlock Host(uint8_t last) {
    AddrBlock a{};
    a.bytes[1] = 2;
    a.bytes[5] = last;
    return a;
  }
};

TEST_F(Hosts, SharedFilesAreAnnouncedInOrderByTheirFirst31Characters) {
  FileRecord c, a, notShared, b, longName;
  Local(c, "C", true);
  Local(a, "A", true);
  Local(notShared, "Aardvark", false);
  Local(b, "b", true);
  Local(longName, std::string(40, 'Z'), true);
  AnnounceSharedFiles();
  ASSERT_EQ(gAnnounced.size(), 1u);
  // Letter case does not count in the order: by byte value "b" would come after both "C" and the
  // Zs. The private file is missing, and the name of 40 characters is cut to 31.
  EXPECT_EQ(gAnnounced[0], Status(512, {Entry("A"), Entry("b"), Entry("C"), Entry(std::string(31, 'Z'))}));
  EXPECT_EQ(SharedFilesStatusLength, 2 + 4 * 36);
}

TEST_F(Hosts, NothingSharedIsAnnouncedWithLengthZeroAndAFailureThenIsNoMatter) {
  FileRecord a;
  Local(a, "A", false);
  gAnnounceResult = -20;
  AnnounceSharedFiles();
  ASSERT_EQ(gAnnounced.size(), 1u);
  // With nothing shared even the kind word is left out, unlike a status of kind 512 without
  // entries, which has two bytes. The failed call must not halt the program in this case.
  EXPECT_EQ(gAnnounced[0], "");
  EXPECT_EQ(std::count(fakes::Log().begin(), fakes::Log().end(), "HaltProgram 255"), 0);
}

TEST_F(Hosts, AFailedAnnouncementOfSharedFilesEndsTheProgram) {
  FileRecord a;
  Local(a, "A", true);
  gAnnounceResult = -20;
  AnnounceSharedFiles();
  const auto& log = fakes::Log();
  // The same -20 that passes unnoticed when nothing is shared is shown and halts the program once
  // a file is.
  EXPECT_NE(std::find(log.begin(), log.end(), "ParamText -20|||"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "HaltProgram 255"), log.end());
}

TEST_F(Hosts, AFiftyFirstSharedFileIsNotAnnounced) {
  static FileRecord files[51];
  for (int i = 0; i < 51; ++i) Local(files[i], "F" + std::to_string(100 + i), true);
  AnnounceSharedFiles();
  // Fifty entries at most: 2 + 50 * 36 is 1802 bytes, although 51 files are shared.
  EXPECT_EQ(gAnnounced.at(0).size(), 2u + 50 * 36);
}

TEST_F(Hosts, TheListKeepsHostsWithFilesAndAnAdministeredHostWithNone) {
  gNodes = {{1, "Empty"}, {2, "Admin"}, {3, "Files"}, {4, "Silent"}, {5, "Short"}};
  // Hosts 1 and 2 both offer no files; only the kind differs, and 768 keeps its row where 512 does
  // not.
  gStatus[1] = Status(512, {});
  gStatus[2] = Status(768, {});
  // The entry with flag 1 is left out of the list.
  gStatus[3] = Status(512, {Entry("Orders"), Entry("Hidden", 1), Entry("Stock")});
  gStatus[5] = std::string(1, '\2');  // shorter than its kind word
  Str255 zone = "\x01*";
  void* list = GetHostList(zone, false);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"host:Admin", "host:Files", "  Orders", "  Stock"}));
  EXPECT_EQ(gFreedStatus, 2);  // the empty host's and the short one's
  DisposeHostList(list);
  // The two kept hosts' statuses stay with the list until it is disposed of, so the count goes
  // from 2 to 4. The silent host never had one to free.
  EXPECT_EQ(gFreedStatus, 4);
  EXPECT_EQ(gFreedLists, 1);
}

TEST_F(Hosts, SpecialNamesAreLeftOutWhenAsked) {
  gNodes = {{3, "Files"}};
  // Left out are the names with an underscore at the end of the part before the extension,
  // "X_.ZT3" and "DATA_". An underscore in the middle, or one that is the whole part, does not
  // count.
  gStatus[3] = Status(512, {Entry("X_.ZT3"), Entry("DATA_"), Entry("DATA.ZT3"), Entry("_.Z"),
                            Entry("A_B")});
  Str255 zone = "\x01*";
  void* shown = GetHostList(zone, true);
  EXPECT_EQ(Rows(shown), (std::vector<std::string>{"host:Files", "  DATA.ZT3", "  _.Z", "  A_B"}));
  DisposeHostList(shown);
  void* all = GetHostList(zone, false);
  // The host and all five files, the special ones included.
  EXPECT_EQ(Rows(all).size(), 6u);
  DisposeHostList(all);
}

TEST_F(Hosts, AStatusThatLiesAboutItsNamesOrLengthIsReadOnlyAsFarAsItHolds) {
  gNodes = {{3, "Files"}};
  std::string bad = Entry("Orders");
  bad[0] = char(200);  // a name longer than its field
  // A whole entry, a damaged one, and a partial entry at the end.
  gStatus[3] = Status(512, {Entry("Stock"), bad}) + std::string(20, 'x');
  Str255 zone = "\x01*";
  void* list = GetHostList(zone, false);
  // After the kind word come 36 + 36 + 20 bytes, so there are two whole entries and the rest is
  // ignored. The second claims 200 characters in a field for 31 and is dropped without losing the
  // first.
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"host:Files", "  Stock"}));
  DisposeHostList(list);
}

TEST_F(Hosts, RowsChooseAFileOrWithAdministrationAHost) {
  gNodes = {{2, "Admin"}, {3, "Files"}};
  gStatus[2] = Status(768, {Entry("Ledger")});
  gStatus[3] = Status(512, {Entry("Orders"), Entry("Stock")});
  Str255 zone = "\x01*";
  void* list = GetHostList(zone, false);
  struct Case {
    int16_t row;
    Boolean administration;
    HostChoice choice;
    std::string name, host;
  };
  // The rows are 0 Admin, 1 Ledger, 2 Files, 3 Orders, 4 Stock. A host's row can be chosen only
  // with administration asked for and a host of kind 768, so row 2 gives nothing; row 5 is past
  // the end.
  for (const Case& c : {Case{0, false, kChoseNothing, "", ""},
                        Case{0, true, kChoseHostToAdminister, "", "Admin"},
                        Case{1, false, kChoseHostedFile, "Ledger", "Admin"},
                        Case{2, true, kChoseNothing, "", ""},
                        Case{4, false, kChoseHostedFile, "Stock", "Files"},
                        Case{5, false, kChoseNothing, "", ""}}) {
    FileSpec spec{};
    EXPECT_EQ(FindFileOnHosts(c.row, list, spec, c.administration), c.choice) << c.row;
    EXPECT_EQ(Name(spec.name), c.name) << c.row;
    EXPECT_EQ(Name(spec.remote.hostName), c.host) << c.row;
  }
  FileSpec byName{};
  std::memcpy(byName.name, "\x06ORDERS", 7);
  // Row -1 searches by the name already in the spec, without regard to case, and replaces it with
  // the spelling the host announces.
  EXPECT_EQ(FindFileOnHosts(-1, list, byName, false), kChoseHostedFile);
  EXPECT_EQ(Name(byName.name), "Orders");
  EXPECT_EQ(byName.remote.hostAddress[5], 3);
  DisposeHostList(list);
}

TEST_F(Hosts, ALongNameIsLookedForByTheFirst31CharactersItsHostAnnounces) {
  const std::string cut = "Orders kept on the host of the ";  // 31 characters
  gNodes = {{3, "Files"}};
  gStatus[3] = Status(512, {Entry(cut)});
  Str255 zone = "\x01*";
  void* list = GetHostList(zone, false);
  FileSpec spec{};
  // 37 characters in all, of which the host can announce only the first 31. The match leaves the
  // announced form in the spec.
  const std::string full = cut + "office";
  spec.name[0] = uint8_t(full.size());
  std::memcpy(spec.name + 1, full.data(), full.size());
  EXPECT_EQ(FindFileOnHosts(-1, list, spec, false), kChoseHostedFile);
  EXPECT_EQ(Name(spec.name), cut);
  DisposeHostList(list);
}

TEST_F(Hosts, AnOpenFileIsFoundByTheFirst31CharactersOfItsName) {
  FileRecord f;
  const std::string full = "Orders kept on the host of the office";
  Local(f, full, true);
  Str255 asked;
  asked[0] = 31;
  std::memcpy(asked + 1, full.data(), 31);
  EXPECT_EQ(FindOpenFileByName(asked), &f);
  // One character fewer finds nothing: the whole of the first 31 characters must match, not just
  // any beginning of the name.
  asked[0] = 30;
  EXPECT_EQ(FindOpenFileByName(asked), nullptr);
}

TEST_F(Hosts, AKnownHostIsAskedAloneForTheFile) {
  gStatus[3] = Status(512, {Entry("Orders")});
  FileSpec spec{};
  spec.kind = kRemoteFileSpec;
  std::memcpy(spec.name, "\x06Orders", 7);
  // While the address is still zero no host is asked, so the first status freed belongs to the
  // next call.
  EXPECT_FALSE(LocateOnKnownHost(spec, false));  // no address yet
  spec.remote.hostAddress[1] = 2;
  spec.remote.hostAddress[5] = 3;
  std::memcpy(spec.remote.hostName, "\x05Files", 6);
  EXPECT_TRUE(LocateOnKnownHost(spec, false));
  EXPECT_EQ(gFreedStatus, 1);
  std::memcpy(spec.name, "\x05Other", 6);
  EXPECT_FALSE(LocateOnKnownHost(spec, false));
  // The status is given back whether or not the file was in it.
  EXPECT_EQ(gFreedStatus, 2);
}

TEST_F(Hosts, TwoFilesFromOneHostShareOneSessionClosedWithTheLast) {
  fakes::SetUserName("Ann");
  uint16_t session = 0;
  // An empty address gives session 0 without touching the transport.
  HostSessionFor(NoHostAddress, &session);
  EXPECT_EQ(session, 0);
  EXPECT_TRUE(gOpened.empty());
  HostSessionFor(Host(3), &session);
  ASSERT_EQ(gOpened, std::vector<uint16_t>{7});
  EXPECT_EQ(session, 7);
  // The guest introduced itself: its name, the product with the system's mark, the
  // transport's version.
  ASSERT_EQ(gIntroductions.size(), 1u);
  EXPECT_EQ(gIntroductions[0].substr(0, 4), std::string("\3Ann"));
  EXPECT_NE(gIntroductions[0].find(" (N)\4TCP1"), std::string::npos);
  FileRecord first, second;
  // Putting the first file on the open list is what lets the next request for host 3 find session
  // 7 instead of opening another.
  FromHost(first, 3, 7);
  HostSessionFor(Host(3), &session);
  EXPECT_EQ(session, 7);
  EXPECT_EQ(gOpened.size(), 1u);
  FromHost(second, 3, 7);
  HostSessionFor(Host(4), &session);
  EXPECT_EQ(session, 8);  // another host, another session
  // The second file still uses session 7, so releasing it for the first closes nothing.
  ReleaseHostSession(&first, 7);
  EXPECT_TRUE(gClosed.empty());
  OpenFileList = &first;  // the second file is gone
  first.nextOpenFile = nullptr;
  // The file being released does not count as a user although it is still listed, so the session
  // closes now.
  ReleaseHostSession(&first, 7);
  EXPECT_EQ(gClosed, std::vector<uint16_t>{7});
  // Session 0 means there is none, and nothing is closed.
  ReleaseHostSession(&first, 0);
  EXPECT_EQ(gClosed.size(), 1u);
}

TEST_F(Hosts, ARefusedGuestOrAnUnreachableHostGivesNoSession) {
  gIntroductionReply = 1;
  // Starts at 1 so that the 0 expected below must have been written by the call.
  uint16_t session = 1;
  HostSessionFor(Host(3), &session);
  EXPECT_EQ(session, 0);
  EXPECT_EQ(LastEngineError(), -1068);
  // The session was opened before the introduction was refused, so it has to be closed again.
  EXPECT_EQ(gClosed, gOpened);  // nothing left open
  gIntroductionReply = 0;
  HostSessionFor(Host(99), &session);
  EXPECT_EQ(session, 0);
  // Here the transport's own error is kept, where a refusal gives -1068.
  EXPECT_EQ(LastEngineError(), -1071);
}

TEST_F(Hosts, AtShutdownEachSessionClosesWithItsLastFile) {
  FileRecord a, b, c, local;
  FromHost(a, 3, 7);
  FromHost(b, 4, 8);
  Local(local, "Mine", true);
  FromHost(c, 3, 7);
  CloseAllHostSessions();
  EXPECT_EQ(OpenFileList, nullptr);
  // Sorted because the closing order is not part of the check. Session 7 appears once although two
  // files used it.
  std::sort(gClosed.begin(), gClosed.end());
  EXPECT_EQ(gClosed, (std::vector<uint16_t>{7, 8}));
}

TEST_F(Hosts, StoppingTheNetworkClosesTheSessionsOfTheFilesOpenAsGuests) {
  FileRecord a, b, local;
  FromHost(a, 3, 7);
  Local(local, "Mine", false);
  FromHost(b, 4, 8);
  NetworkRunning = true;
  NetworkStop();
  // The list ends up empty, so the local file goes along with the two from hosts.
  EXPECT_EQ(OpenFileList, nullptr);
  std::sort(gClosed.begin(), gClosed.end());
  EXPECT_EQ(gClosed, (std::vector<uint16_t>{7, 8}));
  EXPECT_FALSE(NetworkRunning);
}

TEST_F(Hosts, ASharedFilesHeaderNamesItsSharedNameAndThisMachinesHost) {
  FileSpec spec = SharedStore("Orders kept on the host of the office", "127.0.0.9");
  Str255 host;
  ASSERT_TRUE(ReadFileHost(spec, host));
  // The full name has 37 characters; the file gives back the 31 that a host would announce.
  EXPECT_EQ(Name(spec.name), "Orders kept on the host of the ");
  EXPECT_EQ(Name(host), "127.0.0.9");
  // A host of another address type is no host here.
  SetLocalHost("*", 3);
  // The store still holds the host it was written with, type 2, while this machine now has type 3.
  // The read succeeds with an empty host, and the fresh spec shows that nothing is left from the
  // first read.
  spec = FileSpec{};
  PathToFileSpec(path_.c_str(), spec);
  ASSERT_TRUE(ReadFileHost(spec, host));
  EXPECT_EQ(Name(host), "");
}

TEST_F(Hosts, AFileNotSharedOrWrittenReadOnlyNamesNoHost) {
  FileSpec spec = SharedStore("", "127.0.0.9");
  Str255 host;
  EXPECT_FALSE(ReadFileHost(spec, host));
  // The last argument marks the number read-only while the host record is written, so the file
  // ends up without one.
  spec = SharedStore("Orders", "127.0.0.9", 1);
  EXPECT_FALSE(ReadFileHost(spec, host));
  FileSpec missing{};
  PathToFileSpec("no_such_store.db", missing);
  EXPECT_FALSE(ReadFileHost(missing, host));
}

TEST_F(Hosts, AFileIsLookedForOnTheHostItsHeaderNames) {
  FileSpec spec = SharedStore("Orders", "127.0.0.9");
  NetworkRunning = false;
  // Without a running network the search fails before a zone is asked.
  EXPECT_FALSE(LocateFileHost(&spec, 0));
  NetworkRunning = true;
  gNodes = {{3, "Files"}};
  gStatus[3] = Status(512, {Entry("Orders")});
  ASSERT_TRUE(LocateFileHost(&spec, 0));
  EXPECT_EQ(spec.kind, kRemoteFileSpec);
  EXPECT_EQ(Name(spec.name), "Orders");
  // The zone comes from the file's header, while the host's name and address come from the node
  // that offers the file.
  EXPECT_EQ(Name(spec.remote.zone), "127.0.0.9");
  EXPECT_EQ(Name(spec.remote.hostName), "Files");
  EXPECT_EQ(spec.remote.hostAddress[5], 3);
  EXPECT_EQ(gZonesAsked, std::vector<std::string>{"127.0.0.9"});
  EXPECT_EQ(gFreedLists, 1);
}

TEST_F(Hosts, NotFoundInTheHeadersZoneTheFileIsLookedForInEveryZone) {
  // Shared under its own name, as sharing a file writes it.
  const std::string name = "host_record_" + std::to_string(::getpid()) + ".db";
  FileSpec spec = SharedStore(name.c_str(), "10.0.0.1");
  // The header names another zone than this machine's, which is what allows the second search, in
  // "*".
  SetLocalHost("127.0.0.5");  // the guest's machine
  const FileSpec before = spec;
  NetworkRunning = true;
  gNodes = {{3, "Files"}};
  gStatus[3] = Status(512, {Entry(name)});
  // Only "*" lists the node, so the header's zone answers with an empty list first.
  gNodeZone = "*";
  ASSERT_TRUE(LocateFileHost(&spec, 0));
  EXPECT_EQ(gZonesAsked, (std::vector<std::string>{"10.0.0.1", "*"}));
  EXPECT_EQ(Name(spec.remote.zone), "*");
  // Nowhere at all: the file's name and place stay as they were.
  spec = before;
  gZonesAsked.clear();
  gNodeZone = "elsewhere";
  EXPECT_FALSE(LocateFileHost(&spec, 0));
  EXPECT_EQ(gZonesAsked, (std::vector<std::string>{"10.0.0.1", "*"}));
  // Compared byte for byte, so a failed search may not leave a zone or a changed kind behind.
  EXPECT_EQ(std::memcmp(&spec, &before, sizeof spec), 0);
  // Two searches of two zones each, with each list freed, the empty ones too.
  EXPECT_EQ(gFreedLists, 4);
}

TEST_F(Hosts, AHeaderNamingThisMachinesZoneIsSearchedOnce) {
  FileSpec spec = SharedStore("Orders", "127.0.0.9");
  NetworkRunning = true;
  // SharedStore gave the file and this machine the same host, so "*" is not tried although the
  // file could be found there.
  gNodeZone = "*";
  gNodes = {{3, "Files"}};
  gStatus[3] = Status(512, {Entry("Orders")});
  EXPECT_FALSE(LocateFileHost(&spec, 0));
  EXPECT_EQ(gZonesAsked, std::vector<std::string>{"127.0.0.9"});
  EXPECT_EQ(spec.kind, kLocalFileSpec);
}

TEST_F(Hosts, ClosingASharedFileAnnouncesTheOthersAlone) {
  FileRecord a, b, c;
  Local(a, "A", true);
  Local(b, "B", true);
  Local(c, "C", false);
  UnregisterOpenFile(&c, nullptr);
  EXPECT_TRUE(gAnnounced.empty());  // not shared: nothing to withdraw
  UnregisterOpenFile(&b, nullptr);
  EXPECT_TRUE(gAnnounced.empty());  // no network
  NetworkRunning = true;
  // The file is listed again with the network now running, and closing it announces what remains:
  // A alone, since C has left and was never shared.
  Local(b, "B", true);
  UnregisterOpenFile(&b, nullptr);
  ASSERT_EQ(gAnnounced.size(), 1u);
  EXPECT_EQ(gAnnounced[0], Status(512, {Entry("A")}));
}

}  // namespace
