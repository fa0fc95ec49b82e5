// The record primitives for numbers on a host, through the dispatcher and a fake transport:
// the requests as they leave for the host and how the replies are read. Both are in wire
// form: the header as in memory, and the number fields the guest protocol converts
// (the data length of a put, a get's or a step's reply, an open's result and extra word)
// big-endian.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "error_numbers.h"
#include "fake_transports.h"
#include "fakes.h"
#include "file_commands.h"
#include "host_call.h"
#include "password_records.h"
#include "file_numbers.h"
#include "local_store.h"
#include "test_host.h"
#include "test_strings.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

class RecordLayerHost : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    fakes::InstallLoopTransport();
    fakes::SetHostCallHandler([this](uint16_t, std::vector<uint8_t>& buffer) {
      buffer.clear();
      if (!replies.empty()) {
        buffer.assign(replies.front().begin(), replies.front().end());
        replies.pop_front();
      }
      return int16_t(0);
    });
    ResetFileNumberTable();
    host = OnHost(0x0102, 3);
  }
  // A number bound on host session `session` to the host's number `ref`.
  FileNumber OnHost(int16_t ref, int16_t session) {
    FileNumber n = kNoFileNumber;
    NewFileNumber(&n);
    FileNumberEntry* entry = GetFileNumberEntry(n);
    entry->Kind = kFileNumberOnHost;
    entry->EngineRef = ref;
    entry->HostSession = session;
    entry->HostExtra = 0;
    return n;
  }
  std::string LastRequest() {
    const auto& calls = fakes::HostCalls();
    return calls.empty()
               ? ""
               : Hex(std::string(calls.back().request.begin(), calls.back().request.end()));
  }
  FileNumber host = kNoFileNumber;
  std::deque<std::string> replies;  // what the host answers, in turn (none left: empty)
};

const std::string kKey = Bytes({4, 1, 14, 2, 0x81});  // {14} and a record id

}  // namespace

// Each row: what the primitive sends, byte for byte (a put's data length big-endian).
TEST_F(RecordLayerHost, RequestsAreTheCommandLayouts) {
  unsigned char key[256], value[256], data[kMaxRecordData];
  int16_t length = 0;
  FileNumber child = OnHost(0x0203, 3);
  FileNumber fresh = kNoFileNumber;
  NewFileNumber(&fresh);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* request;
  } cases[] = {
      {"DbGet", [&] { DbGet(host, K(kKey), value); }, "02 01 08 00 04 01 0e 02 81"},
      {"DbGetData", [&] { DbGetData(host, K(kKey), data, &length); }, "02 01 08 00 04 01 0e 02 81"},
      {"DbPut",
       [&] {
         DbPut(host, K(kKey), K(Bytes({2, 'h', 'i'})));
       },
       "02 01 09 00 00 02 04 01 0e 02 81 68 69"},
      {"DbPutData", [&] { DbPutData(host, K(kKey), "\x01\x02\x03", 3); },
       "02 01 09 00 00 03 04 01 0e 02 81 01 02 03"},
      {"DbDelete", [&] { DbDelete(host, K(kKey)); }, "02 01 0a 00 04 01 0e 02 81"},
      {"DbNext", [&] { DbNext(host, key, value); }, "02 01 0b 00"},
      {"DbNextData", [&] { DbNextData(host, key, data, &length); }, "02 01 0b 00"},
      {"DbPrev", [&] { DbPrev(host, key, value); }, "02 01 0c 00"},
      {"DbFindPtr", [&] { DbFindPtr(host, K(kKey), child); }, "02 01 0d 00 03 02 04 01 0e 02 81"},
      {"DbFindPtr new child", [&] { DbFindPtr(host, K(kKey), fresh); },
       "02 01 0d 00 80 80 04 01 0e 02 81"},
      {"DbPutPtr", [&] { DbPutPtr(host, K(kKey), child); }, "02 01 0e 00 03 02 04 01 0e 02 81"},
      {"DbRewind", [&] { DbRewind(host); }, "02 01 0f 00"},
      {"DbExists", [&] { DbExists(host, K(kKey)); }, "02 01 10 00 04 01 0e 02 81"},
      {"DbPutKey", [&] { DbPutKey(host, K(kKey)); }, "02 01 11 00 04 01 0e 02 81"},
      {"DbNextKey", [&] { DbNextKey(host, key); }, "02 01 12 00"},
      {"DbPrevKey", [&] { DbPrevKey(host, key); }, "02 01 13 00"},
      {"DbSetPtr", [&] { DbSetPtr(host, child); }, "02 01 05 00 03 02"},
      {"DbCopyPtr", [&] { DbCopyPtr(host, child); }, "02 01 06 00 03 02"},
      {"DbEqPtr", [&] { DbEqPtr(host, child); }, "02 01 07 00 03 02"},
      {"DbCloseFile", [&] { DbCloseFile(child); }, "03 02 02 00"},
  };
  for (const Case& c : cases) {
    fakes::HostCalls().clear();
    c.call();
    EXPECT_EQ(LastRequest(), c.request) << c.name;
  }
}

TEST_F(RecordLayerHost, GetCountsOnlyValuesBelow256Bytes) {
  Str255 value;
  unsigned char data[kMaxRecordData];
  int16_t length = 0;
  // Reply: data length (16-bit, big-endian on the wire), two bytes, the data.
  std::string reply255 = Bytes({0x00, 0xFF, 0, 0}) + std::string(255, 'a');
  std::string reply256 = Bytes({0x01, 0x00, 0, 0}) + std::string(256, 'b');
  replies = {reply255, reply256, reply256, Bytes({0, 0, 0, 0, 0})};
  ASSERT_TRUE(DbGet(host, K(kKey), value));
  EXPECT_EQ(Str(value), std::string(255, 'a'));
  EXPECT_FALSE(DbGet(host, K(kKey), value));
  ASSERT_TRUE(DbGetData(host, K(kKey), data, &length));
  EXPECT_EQ(length, 256);
  ASSERT_TRUE(DbGetData(host, K(kKey), data, &length));  // an empty record: length 5
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(DbGetData(host, K(kKey), data, &length));  // no reply: not found
}

TEST_F(RecordLayerHost, RepliesThatClaimMoreThanTheyHoldAreNotRead) {
  unsigned char key[256], data[kMaxRecordData];
  int16_t length = 0;
  replies = {
      Bytes({0x00, 0x10, 0, 0, 'x'}),                     // 16 bytes claimed, 1 sent
      Bytes({0x03, 0xE0, 0, 0}) + std::string(992, 'y'),  // 992: above the record limit
      Bytes({0x00, 0x02, 0x09, 1, 2}),                    // next: a key longer than the reply
  };
  EXPECT_FALSE(DbGetData(host, K(kKey), data, &length));
  EXPECT_FALSE(DbGetData(host, K(kKey), data, &length));
  EXPECT_FALSE(DbNextData(host, key, data, &length));
}

TEST_F(RecordLayerHost, NextSplitsTheReplyIntoKeyAndData) {
  unsigned char key[256];
  Str255 value;
  // data length 3 (big-endian), key {1, 7}, data "abc"
  replies = {Bytes({0, 3, 2, 1, 7, 'a', 'b', 'c'}), Bytes({2, 1, 9})};
  ASSERT_TRUE(DbNext(host, key, value));
  EXPECT_EQ(Str(key), Bytes({1, 7}));
  EXPECT_EQ(Str(value), "abc");
  ASSERT_TRUE(DbNextKey(host, key));
  EXPECT_EQ(Str(key), Bytes({1, 9}));
}

TEST_F(RecordLayerHost, LevelRepliesBindTheChild) {
  FileNumber child = kNoFileNumber;
  NewFileNumber(&child);
  replies = {Bytes({0x80, 0x80}), Bytes({0x44, 0x00})};
  EXPECT_FALSE(DbFindPtr(host, K(kKey), child));
  const FileNumberEntry* entry = GetFileNumberEntry(child);
  EXPECT_EQ(entry->Kind, kFileNumberOnHost);
  EXPECT_EQ(entry->HostSession, 3);
  ASSERT_TRUE(DbFindPtr(host, K(kKey), child));
  EXPECT_EQ(entry->EngineRef, 0x44);
}

TEST_F(RecordLayerHost, OpenOnAHostTakesTheReply) {
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  P name("Sales.KPL");
  // number 0x0021, read-only 1, reserved, result 0; the six-byte form leaves HostExtra 0.
  replies = {Bytes({0x21, 0x00, 1, 0, 0, 0})};
  ASSERT_TRUE(DbOpenFile(n, name, 0, 7, 0));
  // The name, its zero byte, and the password for the host to check (none given: empty).
  EXPECT_EQ(LastRequest(), "80 80 00 00 09 53 61 6c 65 73 2e 4b 50 4c 00 00");
  const FileNumberEntry* entry = GetFileNumberEntry(n);
  EXPECT_EQ(entry->Kind, kFileNumberOnHost);
  EXPECT_EQ(entry->EngineRef, 0x21);
  EXPECT_EQ(entry->ReadOnly, 1);
  EXPECT_EQ(entry->HostSession, 7);
  EXPECT_EQ(entry->HostExtra, 0);
  EXPECT_EQ(LastEngineError(), 0);

  EXPECT_EQ(entry->HostPrivileges, kFullAccess);  // a host that names no privileges

  replies = {Bytes({0x22, 0x00, 0, 0, 0, 0, 0x12, 0x34})};  // extra word big-endian
  ASSERT_TRUE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(entry->HostExtra, 0x1234);

  // The password given goes once, and the privilege word comes back big-endian.
  SetHostOpenPassword(P("Seal"));
  replies = {Bytes({0x23, 0x00, 1, 0, 0, 0, 0, 0, 0x00, 0x05})};
  ASSERT_TRUE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(LastRequest(), "80 80 00 00 09 53 61 6c 65 73 2e 4b 50 4c 00 04 53 65 61 6c");
  EXPECT_EQ(entry->HostPrivileges, 0x0005);
  for (int16_t b = 0; b < 2; ++b) {  // no copy of the password is left in a request buffer
    const std::string held(reinterpret_cast<char*>(RequestBuffer(b)), kFileRequestSize);
    EXPECT_EQ(held.find("Seal"), std::string::npos) << b;
  }
  replies = {Bytes({0x24, 0x00, 0, 0, 0, 0})};
  ASSERT_TRUE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(LastRequest(), "80 80 00 00 09 53 61 6c 65 73 2e 4b 50 4c 00 00");
  // A password set for an open that never reached the host is withdrawn, not kept for the
  // next one.
  SetHostOpenPassword(P("Seal"));
  SetHostOpenPassword(nullptr);
  replies = {Bytes({0x25, 0x00, 0, 0, 0, 0})};
  ASSERT_TRUE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(LastRequest(), "80 80 00 00 09 53 61 6c 65 73 2e 4b 50 4c 00 00");

  replies = {Bytes({0, 0, 0, 0, 0xFF, 0xCF})};  // result -49 (big-endian): not shared
  EXPECT_FALSE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(entry->Kind, kFileNumberReserved);
  EXPECT_EQ(LastEngineError(), -49);
}

// A refused password asks the user again, the host checking each new text: the one the
// open handed in goes straight to the dialog, one the user typed is told wrong first.
namespace {
std::vector<std::string> gPrompts;
std::deque<std::string> gTexts;
Boolean PromptAgain(ConstStr255Param name, Boolean typed, Str255 password) {
  gPrompts.push_back(std::string(reinterpret_cast<const char*>(name + 1), name[0]) +
                     (typed ? " typed" : " handed in"));
  if (gTexts.empty()) return false;
  password[0] = uint8_t(gTexts.front().size());
  std::memcpy(password + 1, gTexts.front().data(), password[0]);
  gTexts.pop_front();
  return true;
}
}  // namespace

TEST_F(RecordLayerHost, ARefusedPasswordIsAskedForAgain) {
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  P name("Sales.KPL");
  const std::string refused = Bytes({0, 0, 0, 0, 0xEC, 0x78});  // -5000
  SetHostPasswordPrompt(PromptAgain);
  gPrompts.clear();
  gTexts = {"wrong", "Sesame"};
  SetHostOpenPassword(P("Seal"));
  replies = {refused, refused, Bytes({0x21, 0x00, 0, 0, 0, 0, 0, 0, 0x00, 0x03})};
  fakes::HostCalls().clear();
  ASSERT_TRUE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(gPrompts, (std::vector<std::string>{"Sales.KPL handed in", "Sales.KPL typed"}));
  ASSERT_EQ(fakes::HostCalls().size(), 3u);
  const std::string head = "80 80 00 00 09 53 61 6c 65 73 2e 4b 50 4c 00 ";
  EXPECT_EQ(Hex(std::string(fakes::HostCalls()[1].request.begin(), fakes::HostCalls()[1].request.end())),
            head + "05 77 72 6f 6e 67");
  EXPECT_EQ(LastRequest(), head + "06 53 65 73 61 6d 65");
  EXPECT_EQ(GetFileNumberEntry(n)->HostPrivileges, 0x0003);
  for (int16_t b = 0; b < 2; ++b) {
    const std::string held(reinterpret_cast<char*>(RequestBuffer(b)), kFileRequestSize);
    EXPECT_EQ(held.find("Sesame"), std::string::npos) << b;
  }
  // The user gives up: the open ends without a message.
  gPrompts.clear();
  replies = {refused};
  EXPECT_FALSE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(gPrompts.size(), 1u);
  EXPECT_EQ(MapEngineError(LastEngineError()), kCancelled);
  EXPECT_EQ(GetFileNumberEntry(n)->Kind, kFileNumberReserved);
  // Without a prompt the refusal is the host's.
  SetHostPasswordPrompt(nullptr);
  replies = {refused};
  EXPECT_FALSE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(LastEngineError(), -5000);
}

// A lost host: an open fails with the network error and the program goes on; any other
// request ends it, after the host-lost alert with the transport's code.
TEST_F(RecordLayerHost, ALostHostFailsTheOpenAndEndsTheProgramOtherwise) {
  fakes::SetHostCallHandler([](uint16_t, std::vector<uint8_t>&) { return int16_t(-20); });
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  P name("Sales.KPL");
  EXPECT_FALSE(DbOpenFile(n, name, 0, 7, 0));
  EXPECT_EQ(LastEngineError(), -1069);
  EXPECT_EQ(GetFileNumberEntry(n)->Kind, kFileNumberReserved);
  EXPECT_EQ(fakes::HaltCode(), -1);
  EXPECT_TRUE(fakes::Log().empty());

  Str255 value;
  EXPECT_FALSE(DbGet(host, K(kKey), value));
  EXPECT_EQ(fakes::Log(), hosttest::HostLostLog("-20"));
  EXPECT_EQ(fakes::HaltCode(), 255);
}

TEST_F(RecordLayerHost, ALostHostEndsABulkTransfer) {
  EngineSession engine;
  fakes::InstallLoopTransport();
  fakes::SetHostCallHandler([](uint16_t, std::vector<uint8_t>&) { return int16_t(-20); });
  ResetFileNumberTable();
  LocalStore guestStore("rl_lostbulk.db");
  FileNumber remote = OnHost(0x0031, 5);
  fakes::Log().clear();
  DbCopySubtree(remote, guestStore.number(), K(KeyPath({14})));
  std::vector<std::string> expected = hosttest::HostLostLog("-20");
  ASSERT_GE(fakes::Log().size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(fakes::Log().end() - expected.size(), fakes::Log().end()),
            expected);
  EXPECT_EQ(fakes::HaltCode(), 255);
  FreeFileNumber(remote);
}

TEST_F(RecordLayerHost, BindingToALocalSourceFreesTheHostNumber) {
  EngineSession engine;
  ResetFileNumberTable();
  LocalStore store("rl_bind.db");
  host = OnHost(0x0102, 3);
  FileNumber onHost = OnHost(0x0055, 2);
  fakes::HostCalls().clear();
  DbBindPtr(store.number(), onHost);
  EXPECT_EQ(LastRequest(), "55 00 15 00");
  EXPECT_EQ(GetFileNumberEntry(onHost)->Kind, kFileNumberLocalCursor);
  // And back: a host source releases the local id and copies the session.
  DbBindPtr(host, onHost);
  EXPECT_EQ(GetFileNumberEntry(onHost)->Kind, kFileNumberOnHost);
  EXPECT_EQ(GetFileNumberEntry(onHost)->EngineRef, kNoEngineRef);
  EXPECT_EQ(GetFileNumberEntry(onHost)->HostSession, 3);
  FreeFileNumber(onHost);
}

TEST_F(RecordLayerHost, EqPtrNeedsOneSessionAndAReply) {
  FileNumber sameSession = OnHost(0x0009, 3);
  FileNumber otherSession = OnHost(0x0009, 4);
  replies = {Bytes({1})};
  EXPECT_TRUE(DbEqPtr(host, sameSession));
  EXPECT_FALSE(DbEqPtr(host, sameSession));  // empty reply
  fakes::HostCalls().clear();
  EXPECT_FALSE(DbEqPtr(host, otherSession));
  EXPECT_TRUE(fakes::HostCalls().empty());
}

// A host served by a local store: the bulk transfer packs on the "host" and unpacks here.
namespace {
FileNumber gServedLevel = kNoFileNumber;
int16_t gPackContinuation = 0;

int16_t ServeFromLocalStore(uint16_t, std::vector<uint8_t>& buffer) {
  // The loop transport has run the idle procedure already, as a transport does while it waits.
  if (buffer[2] == 24 || buffer[2] == 25) {
    if (buffer[2] == 24) gPackContinuation = 0;
    buffer.assign(kFileRequestSize, 0);
    int16_t used = 0;
    Boolean more = LocalPack(buffer.data() + 1, &used, 1400, &gPackContinuation,
                             GetFileNumberEntry(gServedLevel)->EngineRef);
    buffer[0] = more ? 1 : 0;
    buffer.resize(size_t(used + 1));
  } else {
    buffer.clear();
  }
  return 0;
}
}  // namespace

TEST_F(RecordLayerHost, FetchFromHostCopiesASubtreeInChunks) {
  EngineSession engine;
  fakes::InstallLoopTransport();
  ResetFileNumberTable();
  LocalStore hostStore("rl_hoststore.db");
  LocalStore guestStore("rl_gueststore.db");
  NewFileNumber(&gServedLevel);
  DbPutPtr(hostStore.number(), K(KeyPath({14})), gServedLevel);
  for (int i = 0; i < 40; ++i) {
    std::string data(100, char('a' + i % 26));
    DbPutData(gServedLevel, K(Bytes({2, 1, i + 1})), data.data(), int16_t(data.size()));
  }
  FileNumber remote = OnHost(0x0031, 5);
  fakes::SetHostCallHandler(ServeFromLocalStore);
  DbCopySubtree(remote, guestStore.number(), K(KeyPath({14})));
  FileNumber copied = kNoFileNumber;
  NewFileNumber(&copied);
  ASSERT_TRUE(DbFindPtr(guestStore.number(), K(KeyPath({14})), copied));
  std::vector<std::string> a, b;
  Walk(gServedLevel, &a);
  Walk(copied, &b);
  EXPECT_EQ(a.size(), 40u);
  EXPECT_EQ(a, b);
  const auto& calls = fakes::HostCalls();
  ASSERT_GT(calls.size(), 2u);  // more than one chunk
  // The host's reference in memory order, the command, no flags, the source key.
  auto hex = [](const std::vector<uint8_t>& v) { return Hex(std::string(v.begin(), v.end())); };
  EXPECT_EQ(hex(calls[0].request), "31 00 18 00 02 01 0e");
  for (size_t i = 1; i < calls.size(); ++i)
    EXPECT_EQ(hex(calls[i].request), "31 00 19 00 02 01 0e");
  EXPECT_EQ(calls[0].session, 5);
  FreeFileNumber(copied);
  FreeFileNumber(gServedLevel);
  FreeFileNumber(remote);
}
