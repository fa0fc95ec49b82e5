// Attention notices: their wire form, the checks on a notice a peer sent, and the file a
// notice is delivered to.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "attention_notices.h"
#include "fake_transports.h"
#include "fakes.h"
#include "file_numbers.h"
#include "file_record.h"
#include "host_guest_protocol.h"
#include "host_requests.h"
#include "open_files.h"

namespace {

using Wire = std::vector<uint8_t>;

Wire Encode(int16_t number, uint8_t type, const std::string& text) {
  AttentionNotice notice{};
  notice.fileNumber = number;
  notice.type = type;
  notice.text[0] = uint8_t(text.size());
  std::memcpy(notice.text + 1, text.data(), text.size());
  uint8_t out[kNoticeBufferSize];
  const int16_t length = EncodeAttentionNotice(notice, out);
  return Wire(out, out + length);
}

bool Decodes(const Wire& wire) {
  AttentionNotice notice{};
  return DecodeAttentionNotice(wire.data(), int32_t(wire.size()), &notice);
}

TEST(AttentionNotices, WireFormByType) {
  // A host message carries the host's user name and one zero byte: name length + 6.
  EXPECT_EQ(Encode(0x0021, kNoticeHostMessage, "Hild"),
            Wire({0x21, 0x00, 7, 0, 4, 'H', 'i', 'l', 'd', 0}));
  EXPECT_EQ(Encode(-126, kNoticeHostFileRequest, "").size(), 6u);
  // A record notice: the key, text length + 5.
  EXPECT_EQ(Encode(0x0102, kNoticeRecordChanged, "\x01R"), Wire({0x02, 0x01, 2, 0, 2, 1, 'R'}));
  // A text that would overflow the receiver's buffer is cut to fit it.
  EXPECT_EQ(Encode(1, kNoticeRecord, std::string(255, 'x')).size(), size_t(kNoticeBufferSize));
  EXPECT_EQ(Encode(1, kNoticeHostMessage, std::string(255, 'x')).size(),
            size_t(kNoticeBufferSize));
  EXPECT_TRUE(Decodes(Encode(1, kNoticeHostMessage, std::string(255, 'x'))));
}

TEST(AttentionNotices, WhatAPeerSendsIsCheckedBeforeUse) {
  for (uint8_t type = kNoticeNewRecord; type <= kNoticeHostFileRequest; ++type) {
    Wire good = Encode(5, type, "\x01K");
    EXPECT_TRUE(Decodes(good)) << int(type);
    Wire longer = good;
    longer.push_back(0);
    EXPECT_FALSE(Decodes(longer)) << int(type);
    EXPECT_FALSE(Decodes(Wire(good.begin(), good.end() - 1))) << int(type);
  }
  struct Case {
    const char* what;
    Wire wire;
  };
  const Case bad[] = {
      {"empty", {}},
      {"header only", {1, 0, 2, 0}},
      {"type 0", {1, 0, 0, 0, 0}},
      {"type 15", {1, 0, 15, 0, 0}},
      {"reserved byte set", {1, 0, 2, 1, 0}},
      {"text longer than the notice", {1, 0, 2, 0, 9, 'a'}},
      {"host message without its zero byte", {1, 0, 7, 0, 1, 'a'}},
      {"host message with a trailer not zero", {1, 0, 7, 0, 1, 'a', 5}},
  };
  for (const Case& c : bad) EXPECT_FALSE(Decodes(c.wire)) << c.what;
  Wire tooLong(300, 0);
  tooLong[2] = 2;
  tooLong[4] = 255;
  EXPECT_FALSE(Decodes(tooLong));
  AttentionNotice notice{};
  const Wire record = Encode(-3, kNoticeNewRecord, "\x02" "ab");
  ASSERT_TRUE(DecodeAttentionNotice(record.data(), int32_t(record.size()), &notice));
  EXPECT_EQ(notice.fileNumber, -3);
  EXPECT_EQ(notice.type, kNoticeNewRecord);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(notice.text), 4), std::string("\x03\x02" "ab", 4));
}

TEST(RecordNotices, EachNamesItsRecordByTheIdAlone) {
  struct Case {
    uint8_t type;
    std::string text;
    std::string id;
  } cases[] = {
      {kNoticeNewRecord, std::string("\x02\x01x", 3), std::string("\x02\x01x", 3)},
      {kNoticeRecordChanged, std::string("\x02\x01x", 3), std::string("\x02\x01x", 3)},
      {kNoticeRecordDeleted, std::string("\x04\x01\x05\x01x", 5), std::string("\x02\x01x", 3)},
      {kNoticeRecordDeletedFlagged, std::string("\x05\x01\x05\x02" "ab", 6),
       std::string("\x03\x02" "ab", 4)},
      {kNoticeRecordChangedFlag, std::string("\x03\x01x\x01", 4), std::string("\x02\x01x", 3)},
      {kNoticeRecordChangedFlag, std::string("\x03\x01x\x00", 4), std::string("\x02\x01x", 3)},
      {kNoticeNewRecord, std::string("\x01K", 2), std::string("\x00", 1)},        // no key
      {kNoticeNewRecord, std::string("\x03\x01x\x09", 4), std::string("\x00", 1)},  // cut short
      {kNoticeNewRecord, std::string("\x00", 1), std::string("\x00", 1)},
  };
  for (const Case& c : cases) {
    unsigned char id[256];
    NoticeRecordId(reinterpret_cast<const unsigned char*>(c.text.data()), c.type, id);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(id), id[0] + 1u), c.id)
        << int(c.type) << " " << c.text.size();
  }
}

class NoticeDelivery : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    fakes::ClearOpenFiles();
    ResetFileNumberTable();
    HostRequestPending = false;
    // A file opened from the host of session 3, which handed out number 0x21.
    NewFileNumber(&hosted_.mainFile);
    FileNumberEntry* entry = GetFileNumberEntry(hosted_.mainFile);
    entry->Kind = kFileNumberOnHost;
    entry->HostSession = 3;
    entry->EngineRef = 0x21;
    fakes::AddOpenFile("Hosted", &hosted_);
    // A file of this machine, for the host's own user.
    NewFileNumber(&local_.mainFile);
    GetFileNumberEntry(local_.mainFile)->Kind = kFileNumberLocalStore;
    fakes::AddOpenFile("Local", &local_);
  }
  void TearDown() override {
    fakes::ClearOpenFiles();
    ResetFileNumberTable();
    HostRequestPending = false;
    DisposeHostRequests();
  }
  // Delivers a notice of type 6, which only marks the file's queue pending.
  void Deliver(uint16_t session, int16_t number, uint8_t type = kNoticeRecord,
               const std::string& text = "\x01K") {
    const Wire wire = Encode(number, type, text);
    AttentionReceived(session, wire.data(), int16_t(wire.size()));
  }
  static bool Pending(const FileRecord& file) {
    return (file.pendingWork & kPendingRecordChanges) != 0;
  }
  FileRecord hosted_{};
  FileRecord local_{};
};

TEST_F(NoticeDelivery, ANoticeGoesToTheFileOfItsSessionAndNumber) {
  Deliver(4, 0x21);  // another host
  Deliver(3, 0x22);  // another number on that host
  Deliver(0, 99);     // no file of this machine has that number
  EXPECT_FALSE(Pending(hosted_));
  EXPECT_FALSE(Pending(local_));
  Deliver(3, 0x21);
  EXPECT_TRUE(Pending(hosted_));
  EXPECT_FALSE(Pending(local_));
  Deliver(0, int16_t(uint8_t(local_.mainFile)));  // from this host's own side
  EXPECT_TRUE(Pending(local_));
}

TEST_F(NoticeDelivery, AFileWithoutItsWindowTakesNoNoticeButAMessageStillArrives) {
  hosted_.takesNotices = 0;  // opened, its window's record layer not set up yet
  Deliver(3, 0x21);
  Deliver(3, 0x21, kNoticeHostFileRequest);
  EXPECT_FALSE(Pending(hosted_));
  EXPECT_FALSE(HostRequestPending);
  Deliver(9, 0x55, kNoticeHostRequest, std::string("\x01H\x01M", 4));
  EXPECT_TRUE(HostRequestPending);
  hosted_.takesNotices = 1;
  Deliver(3, 0x21);
  EXPECT_TRUE(Pending(hosted_));
}

TEST_F(NoticeDelivery, HostRequestsAndMalformedNotices) {
  Deliver(3, 0x55, kNoticeHostMessage);  // no such file: ignored
  EXPECT_FALSE(HostRequestPending);
  Deliver(3, 0x55, kNoticeHostFileRequest);  // any file on the session will do
  EXPECT_TRUE(HostRequestPending);
  HostRequestPending = false;
  // A message needs no file at all; its text is the sender's name and the message.
  Deliver(9, 0x55, kNoticeHostRequest, std::string("\x01K", 2));  // no message: dropped
  EXPECT_FALSE(HostRequestPending);
  Deliver(9, 0x55, kNoticeHostRequest, std::string("\x01H\x01M", 4));
  EXPECT_TRUE(HostRequestPending);
  ASSERT_NE(HostRequests, nullptr);
  EXPECT_EQ(HostRequests->messageCount, 2);
  EXPECT_EQ(HostRequests->messages[0].file, nullptr);
  EXPECT_EQ(HostRequests->messages[1].file, &hosted_);
  HostRequestPending = false;
  const uint8_t malformed[] = {0x21, 0x00, kNoticeRecord, 0, 200, 'K'};
  AttentionReceived(3, malformed, sizeof malformed);
  AttentionReceived(3, nullptr, 0);
  EXPECT_FALSE(Pending(hosted_));
  EXPECT_FALSE(HostRequestPending);
}

}  // namespace
