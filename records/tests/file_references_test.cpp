// File references: stored shared by content, resolved in their fixed order, found again
// through their relative part after the referring and the referred file moved together to
// another drive, and never trusted as paths when their parts were tampered with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <string>

#include "container_values.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_references.h"
#include "hosts.h"
#include "network_entries.h"
#include "record_layer_services.h"
#include "local_store.h"
#include "lock_table.h"
#include "open_files.h"
#include "pstring.h"
#include "sys_file_names.h"
#include "tb_memory.h"

namespace {

namespace fs = std::filesystem;

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

FileSpec Spec(const std::string& path) {
  FileSpec spec;
  PathToFileSpec(path.c_str(), spec);
  return spec;
}

// A referring database file at a path, with the stores and the local lock context a file
// open locally has; a scratch one is made anew and removed at the end.
class ReferringFile {
 public:
  explicit ReferringFile(const std::string& path, bool create, bool scratch = false)
      : path_(path), scratch_(scratch) {
    if (create) OSDelete(path.c_str());
    file_.spec = Spec(path);
    NewFileNumber(&number_);
    Str255 name;
    name[0] = uint8_t(path.size());
    std::memcpy(name + 1, path.data(), path.size());
    ok_ = create ? DbCreateFile(number_, name, 0) : DbOpenFile(number_, name, 0, 0, 0);
    file_.mainFile = file_.settingsStore = file_.userStateStore = file_.settingsWriteStore =
        file_.temporaryStore = number_;
    file_.fileLockLevel = kFileLockNotHeld;
    LockContext* local = NewLockContext(&LocalLockContexts);
    InitLockContext(local, &file_, nullptr, number_);
    file_.localLockContext = local;
  }
  ~ReferringFile() {
    DisposeLockContexts(&LocalLockContexts);
    DbFlushBuffers();
    DbCloseFile(number_);
    FreeFileNumber(number_);
    if (scratch_) OSDelete(path_.c_str());
  }
  ReferringFile(const ReferringFile&) = delete;
  ReferringFile& operator=(const ReferringFile&) = delete;
  FileRecord* file() { return &file_; }
  bool ok() const { return ok_; }

 private:
  std::string path_;
  bool scratch_;
  FileRecord file_{};
  FileNumber number_ = kNoFileNumber;
  bool ok_ = false;
};

std::string Part(FileRecord* file, const unsigned char* key, const char* type) {
  Handle h = nullptr;
  int32_t size = 0;
  if (!ReadMultiPartData(file, kFileReferenceClass, key, type, &h, &size, false)) return "<none>";
  std::string out(reinterpret_cast<char*>(*h), size_t(size));
  DisposeHandle(h);
  return out;
}

// The network as a guest sees it: the zones asked for, and one host ("Files", address
// ...3) in the zone "Office" (or any zone when asked for "*") offering "Ledger".
std::vector<std::string> gZonesAsked;
void* NS_CALL NodeList(uint8_t* zone, IdleProc, uint32_t) {
  const std::string asked(reinterpret_cast<char*>(zone + 1), zone[0]);
  gZonesAsked.push_back(asked);
  const int16_t n = asked == "Office" || asked == "*" ? 1 : 0;
  auto* list = static_cast<uint8_t*>(std::calloc(1, 2 + kHostEntrySize));
  std::memcpy(list, &n, 2);
  list[2 + 1] = 2;
  list[2 + 5] = 3;
  std::memcpy(list + 2 + 36, "\x05" "Files", 6);
  return list;
}
void* NS_CALL NodeStatus(int16_t* length, const AddrBlock*, IdleProc, uint32_t) {
  std::string status(2 + kStatusEntrySize, '\0');
  const int16_t kind = kSharedFilesKind;
  std::memcpy(&status[0], &kind, 2);
  std::memcpy(&status[2], "\x06" "Ledger", 7);
  void* copy = std::malloc(status.size());
  std::memcpy(copy, status.data(), status.size());
  *length = int16_t(status.size());
  return copy;
}
void NS_CALL Free(void* block) { std::free(block); }
Boolean NS_CALL Equal(const AddrBlock* a, const AddrBlock* b) {
  return std::memcmp(a->bytes, b->bytes, sizeof a->bytes) == 0;
}

// The network above, running.
void StartTestNetwork() {
  NetworkEntryTable = {};
  NetworkEntryTable.NS_GetNodeList = NodeList;
  NetworkEntryTable.NS_GetNodeStatus = NodeStatus;
  NetworkEntryTable.NS_FreeNodeStatus = Free;
  NetworkEntryTable.NS_FreeNodeList = Free;
  NetworkEntryTable.NS_AddrBlockEqual = Equal;
  NetworkRunning = true;
}
void StopTestNetwork() {
  NetworkRunning = false;
  NetworkEntryTable = {};
}

class FileReferences : public ::testing::Test {
 protected:
  EngineSession engine;
  void SetUp() override { InitOpenFiles(); }
};

TEST_F(FileReferences, TheSameFileReferredTwiceIsOneReferenceWithTwoUses) {
  ReferringFile referring("refs_main.db", true, true);
  ASSERT_TRUE(referring.ok());
  FileSpec target = Spec("refs_target.db");
  unsigned char first[8] = {}, second[8] = {};
  ASSERT_TRUE(StoreFileReference(referring.file(), target, first));
  ASSERT_TRUE(StoreFileReference(referring.file(), target, second));
  EXPECT_EQ(Text(first), Text(second));
  ContainerValue header;
  ASSERT_TRUE(ReadMultiPartHeader(referring.file(), kFileReferenceClass, first, &header, false, false));
  EXPECT_EQ(header.useCount, 2u);
  Str255 name;
  ReadReferenceName(name, referring.file(), kFileReferenceClass, first);
  EXPECT_EQ(Text(name), "refs_target.db");
  // Storing another file over the key releases the first use.
  FileSpec other = Spec("refs_other.db");
  ASSERT_TRUE(StoreFileReference(referring.file(), other, second));
  ASSERT_TRUE(ReadMultiPartHeader(referring.file(), kFileReferenceClass, first, &header, false, false));
  EXPECT_EQ(header.useCount, 1u);
  EXPECT_TRUE(ReleaseFileReference(referring.file(), first));
  EXPECT_FALSE(ReadMultiPartHeader(referring.file(), kFileReferenceClass, first, &header, false, false));
}

TEST_F(FileReferences, AFileItsGuestsUseRefersWithTheZoneOfItsHost) {
  ReferringFile referring("refs_zone.db", true, true);
  ASSERT_TRUE(referring.ok());
  FileSpec target = Spec("refs_zone_target.db");
  unsigned char key[8] = {};
  // Single User: no zone.
  ASSERT_TRUE(StoreFileReference(referring.file(), target, key));
  EXPECT_EQ(Part(referring.file(), key, "ZONE"), "<none>");
  // Shared: this machine's zone (the target's header names no host).
  const ZoneEntry saved = LocalHostBlock;
  std::memcpy(LocalHostBlock.bytes, "\x09" "127.0.0.9", 10);
  LocalHostBlock.bytes[33] = 2;
  referring.file()->shared = 1;
  unsigned char shared[8] = {};
  ASSERT_TRUE(StoreFileReference(referring.file(), target, shared));
  EXPECT_EQ(Part(referring.file(), shared, "ZONE"), "\x09" "127.0.0.9");
  EXPECT_EQ(Part(referring.file(), shared, "NAME"), "\x13" "refs_zone_target.db");
  LocalHostBlock = saved;
  // A file of a host keeps its zone whole, all 32 characters of it.
  FileSpec hosted{};
  hosted.kind = kRemoteFileSpec;
  const std::string zone = "Zone of thirty-two characters...";
  ASSERT_EQ(zone.size(), 32u);
  hosted.remote.zone[0] = 32;
  std::memcpy(hosted.remote.zone + 1, zone.data(), 32);
  std::memcpy(hosted.name, "\x06" "Ledger", 7);
  unsigned char remote[8] = {};
  ASSERT_TRUE(StoreFileReference(referring.file(), hosted, remote));
  EXPECT_EQ(Part(referring.file(), remote, "ZONE"), char(32) + zone);
}

TEST_F(FileReferences, AFileFoundNowhereHereIsLookedForOnTheHostsOfItsZone) {
  ReferringFile referring("refs_hosted.db", true, true);
  ASSERT_TRUE(referring.ok());
  StartTestNetwork();
  gZonesAsked.clear();
  for (const char* zone : {"\x06" "Office", "\x01*"}) {
    FileSpec hosted{};
    hosted.kind = kRemoteFileSpec;
    std::memcpy(hosted.remote.zone, zone, size_t(zone[0]) + 1);
    std::memcpy(hosted.name, "\x06" "Ledger", 7);
    unsigned char key[8] = {};
    ASSERT_TRUE(StoreFileReference(referring.file(), hosted, key));
    FileSpec found{};
    EXPECT_TRUE(ResolveFileReference(referring.file(), kFileReferenceClass, key, found, false, true));
    EXPECT_EQ(found.kind, kRemoteFileSpec) << zone + 1;
    EXPECT_EQ(Text(found.name), "Ledger");
    EXPECT_EQ(Text(found.remote.hostName), "Files");
    EXPECT_EQ(found.remote.hostAddress[5], 3);
    // Without the network search the stored name where the referring file is.
    EXPECT_TRUE(ResolveFileReference(referring.file(), kFileReferenceClass, key, found, false, false));
    EXPECT_EQ(found.kind, kLocalFileSpec);
  }
  // Another zone is searched by its name; this machine's own ("*") over the whole network.
  EXPECT_EQ(gZonesAsked, (std::vector<std::string>{"Office", "*"}));
  StopTestNetwork();
}

TEST_F(FileReferences, OnlyAGuestCopyOrASharedFileOpenUnderTheNameIsTaken) {
  ReferringFile referring("refs_open.db", true, true);
  ASSERT_TRUE(referring.ok());
  StartTestNetwork();
  FileSpec hosted{};
  hosted.kind = kRemoteFileSpec;
  std::memcpy(hosted.remote.zone, "\x06" "Office", 7);
  std::memcpy(hosted.name, "\x06" "Ledger", 7);
  unsigned char key[8] = {};
  ASSERT_TRUE(StoreFileReference(referring.file(), hosted, key));
  // Another file that happens to be open under the name, somewhere else on this machine.
  FileRecord other{};
  other.spec = Spec("C:\\elsewhere\\Ledger");
  other.mainFile = other.settingsStore = other.userStateStore = 7;
  LinkOpenFile(7, &other);
  struct Case {
    const char* what;
    FileNumber settings, userState;
    bool takesTheOpenFile;
  } cases[] = {{"a local file of its own", 7, 7, false},
               {"a guest copy", 8, 8, true},
               {"a shared file", 7, 9, true}};
  for (const Case& c : cases) {
    other.settingsStore = c.settings;
    other.userStateStore = c.userState;
    FileSpec found{};
    EXPECT_TRUE(ResolveFileReference(referring.file(), kFileReferenceClass, key, found, false, true)) << c.what;
    EXPECT_EQ(found.kind == kLocalFileSpec, c.takesTheOpenFile) << c.what;
    EXPECT_EQ(Text(found.name), "Ledger") << c.what;
    if (!c.takesTheOpenFile) EXPECT_EQ(Text(found.remote.hostName), "Files") << c.what;
  }
  OpenFileList = other.nextOpenFile;
  StopTestNetwork();
}

TEST_F(FileReferences, TamperedNamesAndFoldersAreNeverProbed) {
  ReferringFile referring("refs_tampered.db", true, true);
  ASSERT_TRUE(referring.ok());
  struct {
    const char* name;  // length-prefixed in the part
    const char* folder;
  } cases[] = {{"..\\..\\secret.txt", "C:\\DATA\\"}, {"a/b", "C:\\DATA\\"}, {"*.db", "C:\\DATA\\"},
               {"ok.db", "C:\\DATA"}, {"..", "C:\\"}};
  for (const auto& c : cases) {
    ContainerValue v;
    ClearContainerValue(&v);
    Str255 name;
    CStrToPStrMax(c.name, 255, name);
    Handle n = nullptr, f = nullptr;
    PtrToHand(name, &n, name[0] + 1);
    PtrToHand(c.folder, &f, Size(std::strlen(c.folder) + 1));
    AddContainerPart(&v, "NAME", n, false);
    AddContainerPart(&v, "WSPC", f, false);
    FinishContainerHeader(&v);
    unsigned char key[8] = {};
    ASSERT_TRUE(StoreMultiPart(referring.file(), kFileReferenceClass, key, &v, true, false, true));
    DisposeContainerParts(&v);
    FileSpec spec;
    Boolean resolved = ResolveFileReference(referring.file(), kFileReferenceClass, key, spec, true, false);
    if (resolved) {
      // Only the plain name in a checked folder can come back.
      EXPECT_TRUE(IsPlainFileName(reinterpret_cast<char*>(spec.name + 1), spec.name[0])) << c.name;
      EXPECT_STRNE(spec.location, c.folder) << c.name;
    }
  }
}

// Both files move from a folder on one drive to a folder on another; the reference made
// before the move finds the referred file again through its relative part.
TEST_F(FileReferences, AFileMovedWithItsReferrerToAnotherDriveIsFoundThroughTheRelativePart) {
  char here[261];
  if (SysLogicalDrives() == 0 || !SysCurrentFolder(here, sizeof here) || here[1] != ':')
    GTEST_SKIP() << "no drive letters here";
  // The test's own folder is on one drive; the other is C: (or D: when the test runs on C:).
  char other = here[0] == 'C' || here[0] == 'c' ? 'D' : 'C';
  if ((SysLogicalDrives() & (1u << (other - 'A'))) == 0) GTEST_SKIP() << "no second drive";
  std::string tag = std::to_string(reinterpret_cast<uintptr_t>(&here) & 0xFFFF);
  fs::path from = fs::path(std::string(1, other) + ":\\") / ("tessory_refs_" + tag);
  fs::path to = fs::path(here) / ("refs_moved_" + tag);
  fs::remove_all(from);
  fs::remove_all(to);
  fs::create_directories(from / "DATA" / "SUB");

  struct {
    const char* referring;
    const char* referred;
    const char* relative;
  } cases[] = {{"DATA\\Orders.db", "DATA\\Lines.db", "LINES.DB"},
               {"DATA\\SUB\\Orders2.db", "DATA\\Lines2.db", "::LINES2.DB"},
               {"DATA\\Orders3.db", "DATA\\SUB\\Lines3.db", ":SUB:LINES3.DB"}};
  unsigned char keys[3][8] = {};
  for (int i = 0; i < 3; ++i) {
    std::string referredPath = (from / cases[i].referred).string();
    { ReferringFile referred(referredPath, true); ASSERT_TRUE(referred.ok()); }
    ReferringFile referring((from / cases[i].referring).string(), true);
    ASSERT_TRUE(referring.ok());
    ASSERT_TRUE(StoreFileReference(referring.file(), Spec(referredPath), keys[i]));
    EXPECT_EQ(Part(referring.file(), keys[i], "RPTH"), cases[i].relative);
    FileSpec found;
    ASSERT_TRUE(ResolveFileReference(referring.file(), kFileReferenceClass, keys[i], found, false, false));
    char path[kFileSpecPathRoom];
    FileSpecToPath(found, path);
    EXPECT_TRUE(fs::equivalent(path, referredPath)) << path;
  }
  // The move: the whole folder to the other drive, nothing left behind.
  fs::copy(from, to, fs::copy_options::recursive);
  fs::remove_all(from);
  for (int i = 0; i < 3; ++i) {
    ReferringFile referring((to / cases[i].referring).string(), false);
    ASSERT_TRUE(referring.ok());
    FileSpec found;
    ASSERT_TRUE(ResolveFileReference(referring.file(), kFileReferenceClass, keys[i], found, false, false));
    char path[kFileSpecPathRoom];
    FileSpecToPath(found, path);
    ASSERT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::equivalent(path, to / cases[i].referred)) << path;
    EXPECT_EQ(Text(found.referenceKey), Text(keys[i]));
  }
  // With acceptNotFound a missing referred file still gives its place beside the referrer.
  fs::remove(to / cases[0].referred);
  {
    ReferringFile referring((to / cases[0].referring).string(), false);
    FileSpec found;
    ASSERT_TRUE(ResolveFileReference(referring.file(), kFileReferenceClass, keys[0], found, true, false));
    EXPECT_EQ(fs::path(found.location), to / "DATA" / "");
  }
  fs::remove_all(to);
}

}  // namespace
