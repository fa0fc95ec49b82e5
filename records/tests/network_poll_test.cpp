// The network's start and stop, its poll over the guests' sessions, and the notices a host
// sends its guests, over the loop transport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attention_notices.h"
#include "fake_transports.h"
#include "fakes.h"
#include "host_fixture.h"
#include "host_guest_protocol.h"
#include "lock_table.h"
#include "record_layer_services.h"

namespace {

using hosttest::Bytes;
using hosttest::Cat;
using hosttest::Str;

std::string gNodeName;

Boolean StartLoop(unsigned char* block) {
  fakes::InstallLoopTransport();
  block[0] = uint8_t(gNodeName.size());
  std::memcpy(block + 1, gNodeName.data(), gNodeName.size());
  return true;
}

Boolean FailToStart(unsigned char* block) {
  const std::string why = "no network (10050)";
  block[0] = uint8_t(why.size());
  std::memcpy(block + 1, why.data(), why.size());
  return false;
}

class Network : public hosttest::Host {
 protected:
  void SetUp() override {
    Host::SetUp();
    gNodeName = "Hild";
    fakes::SetNetworkModuleLoader(StartLoop);
    Str255 message;
    ASSERT_TRUE(NetworkStart(message));
  }
  void TearDown() override {
    NetworkStop();
    Host::TearDown();
  }
  static std::string Text(const Str255 s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
  }
};

TEST_F(Network, StartNamesTheHostAndStopUnloads) {
  EXPECT_TRUE(NetworkRunning);
  NetworkStop();
  EXPECT_FALSE(NetworkRunning);
  EXPECT_EQ(fakes::Log().back(), "UnloadNetworkModule");
  // A long node name is the host's whole name, and the caller sees 32 characters of it.
  gNodeName = std::string(40, 'n');
  Str255 message;
  ASSERT_TRUE(NetworkStart(message));
  EXPECT_EQ(Text(message), std::string(32, 'n'));
  EXPECT_EQ(Text(HostUserName), std::string(40, 'n'));
  NetworkStop();
  // A transport that does not start: the reason comes back, networking stays off.
  fakes::SetNetworkModuleLoader(FailToStart);
  EXPECT_FALSE(NetworkStart(message));
  EXPECT_EQ(Text(message), "no network (10050)");
  EXPECT_FALSE(NetworkRunning);
  NotifyOtherUsers(store_, kNoticeRecord, reinterpret_cast<const unsigned char*>("\x01K"));
  EXPECT_TRUE(fakes::SentNotices().empty());  // nobody to tell while networking is off
}

TEST_F(Network, ARefusedGuestIsClosedAndTheOtherKeepsItsSession) {
  fakes::QueueNewSession(5);
  fakes::QueueNewSession(6);
  NetworkPoll(1);
  NetworkPoll(1);
  ASSERT_TRUE(SessionOpen(5));
  ASSERT_TRUE(SessionOpen(6));
  // Guest 6 asks for a record of a number it never opened; guest 5 identifies itself.
  fakes::QueueGuestCall(6, Cat({Bytes({0x10, 0, 8, 0}), Str("\x01K")}));
  fakes::QueueGuestCall(5, Cat({Bytes({0x80, 0x80, 32, 0}), Str("Ragna"), Str("T"), Str("3")}));
  NetworkPoll(1);
  NetworkPoll(1);
  EXPECT_FALSE(SessionOpen(6));
  EXPECT_TRUE(SessionOpen(5));
  EXPECT_EQ(fakes::ClosedSessions(), std::vector<uint16_t>{6});
  EXPECT_EQ(Text(FindGuestSession(5)->userName), "Ragna");
}

TEST_F(Network, NoticesGoToTheOtherGuestsAtTheirOwnNumbers) {
  AddGuest(5, "Ragna");
  AddGuest(6, "Tove");
  const FileNumber five = Open(5);
  const FileNumber six = Open(6);
  // Guest 5 releases an exclusive lock of a record: guest 6 hears of it, guest 5 does not,
  // and the host's own user has it queued.
  const std::vector<uint8_t> lock = Str("\x01R");
  ASSERT_TRUE(Call(5, Cat({Bytes({five, 0, 28, 0, 2, 0}), lock})).empty());
  ASSERT_TRUE(Call(5, Cat({Bytes({five, 0, 29, 0, 2, 0}), lock})).empty());
  ASSERT_EQ(fakes::SentNotices().size(), 1u);
  EXPECT_EQ(fakes::SentNotices()[0].session, 6);
  EXPECT_EQ(fakes::SentNotices()[0].bytes,
            Cat({Bytes({uint8_t(six), uint8_t(six) & 0x80 ? 0xFF : 0, kNoticeRecordChanged, 0}),
                 lock}));
  EXPECT_TRUE(file_.pendingWork & kPendingRecordChanges);

  // The host asks its guests to close: its user name (at most 32 characters) and a zero
  // byte, to each guest.
  fakes::SentNotices().clear();
  HostUserName[0] = 40;
  std::memset(HostUserName + 1, 'h', 40);
  AskGuestsToClose(store_);
  ASSERT_EQ(fakes::SentNotices().size(), 2u);
  for (const fakes::SentNotice& sent : fakes::SentNotices()) {
    ASSERT_EQ(sent.bytes.size(), 32u + 6u);
    EXPECT_EQ(sent.bytes[2], kNoticeHostMessage);
    EXPECT_EQ(sent.bytes[4], 32);
    EXPECT_EQ(sent.bytes.back(), 0);
  }
}

}  // namespace
