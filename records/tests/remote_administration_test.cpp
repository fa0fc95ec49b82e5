// Remote administration against a recorded host: the login with and without a password,
// the status parts merged into the tables, replies that do not hold what they say refused
// whole, the message list, and the minutes as the dialog shows them.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "dialogs.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "hosts.h"
#include "network_entries.h"
#include "open_files.h"
#include "record_layer_services.h"
#include "remote_administration.h"
#include "scramble.h"

// The alerts the administration shows, recorded with their first parameter's item.
std::vector<std::string> gAlerts;
void DoAlert(int16_t alertId, int16_t) { gAlerts.push_back(std::to_string(alertId)); }

// The administration dialog: recorded; it asks for the host's status once, as it does when it
// opens (the dialog itself is driven under Wine).
void AdministerHost(ServerAdminState& state) {
  fakes::Log().push_back("AdministerHost");
  RequestServerStatus(state);
}

namespace {

// The host: each call's request as sent and the replies it answers with, in turn.
std::vector<std::string> gRequests;
std::deque<std::string> gReplies;
bool gCallFails = false;

int16_t NS_CALL Call(uint16_t, void* buffer, uint16_t* length, IdleProc, uint32_t) {
  gRequests.emplace_back(static_cast<const char*>(buffer), *length);
  if (gCallFails) return -1;
  const std::string reply = gReplies.empty() ? std::string() : gReplies.front();
  if (!gReplies.empty()) gReplies.pop_front();
  std::memcpy(buffer, reply.data(), reply.size());
  *length = uint16_t(reply.size());
  return 0;
}
int16_t NS_CALL OpenSession(const AddrBlock*, uint16_t* session, IdleProc, uint32_t) {
  *session = 9;
  return 0;
}
void NS_CALL CloseSession(uint16_t, IdleProc, uint32_t) {}

std::string T(const std::string& text) { return char(text.size()) + text; }
std::string W(uint16_t v) { return std::string{char(v >> 8), char(v & 0xFF)}; }
std::string Name(const uint8_t* name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }

// Part header: further parts, counts, the serial as the host sends it.
std::string Header(int parts, int guests, int users, int files, const std::string& serial) {
  return std::string{char(parts), char(guests), char(users), char(files)} + serial;
}

// A whole status in one part: guests A and B; users Ann (guest 0), Bob (guest 1, flagged);
// Orders open by both, Bob marked; Stock flagged; usage 20480, 10240, 512.
std::string OnePartStatus(const std::string& serial = "\x01\x02") {
  return Header(0, 2, 2, 2, serial) + T("A") + T("B") + T("Ann") + char(0) + T("Bob") +
         char(0x81) + T("Orders") + W(59) + W(1500) + char(1) + char(0x03) + char(1) +
         char(0x02) + T("Stock") + W(0) + W(61) + char(0) + char(-1) + W(20480) + W(10240) +
         W(512);
}

class RemoteAdmin : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    ResetFileNumberTable();
    OpenFileList = nullptr;
    gRequests.clear();
    gReplies.clear();
    gAlerts.clear();
    gCallFails = false;
    NetworkEntryTable = {};
    NetworkEntryTable.NS_CallRemoteSession = Call;
    NetworkEntryTable.NS_OpenRemoteSession = OpenSession;
    NetworkEntryTable.NS_CloseRemoteSession = CloseSession;
    NewFileNumber(&number_);
    FileNumberEntry* e = GetFileNumberEntry(number_);
    e->Kind = kFileNumberOnHost;
    e->HostSession = 9;
    state_ = new ServerAdminState{};
    state_->fileNumber = number_;
    state_->guestFilter = state_->fileFilter = -1;
  }
  void TearDown() override {
    delete state_;
    NetworkEntryTable = {};
  }
  int16_t Merge(const std::string& reply, bool first = true) {
    return MergeAdminStatusReply(*state_, reinterpret_cast<const uint8_t*>(reply.data()),
                                 int32_t(reply.size()), first);
  }
  FileNumber number_ = kNoFileNumber;
  ServerAdminState* state_ = nullptr;
};

TEST(AdminMinutes, MinutesShowAsDaysHoursAndMinutes) {
  const struct {
    uint16_t minutes;
    const char* text;
  } cases[] = {{59, "0:59"}, {61, "1:01"}, {1500, "1 01:00"}, {0, "0:00"}, {600, "10:00"},
               {1440, "1 00:00"}, {65535, "45 12:15"}};
  for (const auto& c : cases) {
    Str255 text;
    FormatMinutesWith(c.minutes, ':', text);
    EXPECT_EQ(Name(text), c.text) << c.minutes;
  }
  Str255 dotted;
  FormatMinutesWith(61, '.', dotted);
  EXPECT_EQ(Name(dotted), "1.01");
}

TEST(AdminPassword, ThePasswordIsScrambledWithKeyZeroAndCutTo32) {
  // Each byte the running exclusive-or of the start value and the bytes so far.
  const std::string plain = "secret";
  Str255 in, out;
  in[0] = uint8_t(plain.size());
  std::memcpy(in + 1, plain.data(), plain.size());
  ScrambleAdminPassword(in, out);
  ASSERT_EQ(out[0], plain.size());
  uint8_t running = kScrambleSeed;
  for (size_t i = 0; i < plain.size(); ++i) {
    running = uint8_t(running ^ uint8_t(plain[i]));
    EXPECT_EQ(out[i + 1], running) << i;
  }
  Str255 longer;
  longer[0] = 40;
  std::memset(longer + 1, 'x', 40);
  ScrambleAdminPassword(longer, out);
  EXPECT_EQ(out[0], 32);
}

TEST_F(RemoteAdmin, LargeFiguresOfTheByteCategoriesShowInKilobytes) {
  const struct {
    uint8_t category;
    uint16_t usage[3], shown[3];
    int16_t unit;
  } cases[] = {{1, {20480, 10240, 512}, {20, 10, 0}, 34},
               {2, {20480, 10240, 512}, {20, 10, 0}, 35},
               {0, {20480, 10240, 512}, {20480, 10240, 512}, 27},
               {1, {20480, 10239, 512}, {20480, 10239, 512}, 28},
               {2, {65535, 65535, 65535}, {63, 63, 63}, 35}};
  for (const auto& c : cases) {
    state_->category = c.category;
    std::memcpy(state_->usage, c.usage, sizeof c.usage);
    uint16_t shown[3];
    int16_t unit = 0;
    AdminUsageFigures(*state_, shown, &unit);
    EXPECT_EQ(std::vector<uint16_t>(shown, shown + 3), std::vector<uint16_t>(c.shown, c.shown + 3))
        << int(c.category) << " " << c.usage[1];
    EXPECT_EQ(unit, c.unit);
  }
}

TEST_F(RemoteAdmin, TheLoginAsksWithoutAPasswordAndOnlyAnAcceptanceLetsIn) {
  const struct {
    std::string reply;
    bool callFails, required, open;
  } cases[] = {{std::string(1, '\0'), false, false, true},
               {"\x03", false, true, false},
               {"\x01", false, false, false},
               {"\x9D", false, false, false},  // a host without administration
               {"", false, false, false},
               {"", true, false, false}};  // a failed call
  for (const auto& c : cases) {
    gReplies = {c.reply};
    gCallFails = c.callFails;
    Boolean open = true;
    EXPECT_EQ(QueryAdminAccess(number_, &open), c.required) << int(c.reply.empty() ? -1 : c.reply[0]);
    EXPECT_EQ(open, c.open) << int(c.reply.empty() ? -1 : c.reply[0]);
  }
  // Command 49 with flag 0, no password and the zero byte after it: 8 bytes.
  ASSERT_FALSE(gRequests.empty());
  EXPECT_EQ(gRequests[0].size(), 8u);
  EXPECT_EQ(gRequests[0][2], char(kAdminLoginCommand));
  EXPECT_EQ(gRequests[0].substr(3), std::string(5, '\0'));
}

TEST_F(RemoteAdmin, APasswordGoesScrambledWithItsFlag) {
  gReplies = {std::string(1, '\0')};
  EXPECT_TRUE(SendAdminPassword(number_, reinterpret_cast<const unsigned char*>("\x03pwd")));
  ASSERT_EQ(gRequests.size(), 1u);
  const std::string& r = gRequests[0];
  ASSERT_EQ(r.size(), 11u);
  EXPECT_EQ(r[3], 1);
  Str255 scrambled;
  ScrambleAdminPassword(reinterpret_cast<const unsigned char*>("\x03pwd"), scrambled);
  EXPECT_EQ(r.substr(6, 4), std::string(reinterpret_cast<char*>(scrambled), 4));
  EXPECT_EQ(r[10], 0);
  gReplies = {"\x01"};
  EXPECT_FALSE(SendAdminPassword(number_, reinterpret_cast<const unsigned char*>("\x03pwd")));
}

TEST_F(RemoteAdmin, AStatusFillsTheTables) {
  EXPECT_EQ(Merge(OnePartStatus()), 0);
  ASSERT_EQ(state_->guestCount, 2);
  EXPECT_EQ(Name(state_->guests[1].name), "B");
  EXPECT_TRUE(state_->guests[0].expanded);
  ASSERT_EQ(state_->userCount, 2);
  EXPECT_EQ(Name(state_->users[1].name), "Bob");
  EXPECT_EQ(state_->users[1].guest, 1);
  EXPECT_TRUE(state_->users[1].flag);
  EXPECT_FALSE(state_->users[0].flag);
  EXPECT_EQ(state_->users[0].openFiles, 1);
  EXPECT_EQ(state_->users[1].openFiles, 1);
  ASSERT_EQ(state_->fileCount, 2);
  EXPECT_EQ(state_->files[0].minutes[0], 59);
  EXPECT_EQ(state_->files[0].minutes[1], 1500);
  EXPECT_EQ(state_->files[0].userState[0], 1);
  EXPECT_EQ(state_->files[0].userState[1], 2);
  EXPECT_FALSE(state_->files[0].flag);
  EXPECT_TRUE(state_->files[1].flag);
  EXPECT_EQ(state_->usage[0], 20480);
  EXPECT_EQ(state_->usage[1], 10240);
  EXPECT_EQ(state_->usage[2], 512);
}

TEST_F(RemoteAdmin, AChangedSerialEmptiesTheTablesAndAKeptGuestKeepsItsExpandedFlag) {
  Merge(OnePartStatus());
  state_->guests[0].expanded = 0;  // collapsed by the administrator
  // The same serial: A is where it was and stays collapsed.
  Merge(OnePartStatus());
  EXPECT_EQ(state_->guestCount, 2);
  EXPECT_FALSE(state_->guests[0].expanded);
  // A new serial: everything is new, expanded again; fewer entries leave nothing behind.
  const std::string smaller = Header(0, 1, 0, 0, "\x05\x06") + T("A") + W(1) + W(2) + W(3);
  EXPECT_EQ(Merge(smaller), 0);
  EXPECT_EQ(state_->guestCount, 1);
  EXPECT_EQ(state_->userCount, 0);
  EXPECT_EQ(state_->fileCount, 0);
  EXPECT_TRUE(state_->guests[0].expanded);
  EXPECT_EQ(Name(state_->users[0].name), "");
  EXPECT_EQ(std::memcmp(&state_->listSerial, "\x05\x06", 2), 0);
}

TEST_F(RemoteAdmin, ARepliesThatDoNotHoldWhatTheySayChangeNothing) {
  Merge(OnePartStatus());
  const ServerAdminState before = *state_;
  const std::string whole = OnePartStatus("\x07\x07");
  for (size_t n = 1; n < whole.size(); ++n) {
    EXPECT_EQ(Merge(whole.substr(0, n)), kAdminEmptyReply) << n;
    EXPECT_EQ(std::memcmp(&before, state_, sizeof before), 0) << n;
  }
  // A text longer than the reply, a bit count past its end.
  EXPECT_EQ(Merge(Header(0, 1, 0, 0, "\x07\x07") + "\x40" "A" + W(1) + W(2) + W(3)), kAdminEmptyReply);
  EXPECT_EQ(Merge(Header(0, 0, 0, 1, "\x07\x07") + T("F") + W(1) + W(2) + char(90) + "x"),
            kAdminEmptyReply);
  EXPECT_EQ(std::memcmp(&before, state_, sizeof before), 0);
  EXPECT_EQ(Merge(""), kAdminEmptyReply);
  EXPECT_EQ(Merge("\x9D"), kAdminSessionEnded);
  EXPECT_EQ(Merge("\xF0"), -16);
}

TEST_F(RemoteAdmin, MoreThanAHundredGuestsAreReadButAHundredKept) {
  std::string reply = Header(0, 120, 1, 0, "\x01\x01");
  for (int i = 0; i < 120; ++i) reply += T("G" + std::to_string(i));
  reply += T("U") + char(0) + W(0) + W(0) + W(0);
  EXPECT_EQ(Merge(reply), 0);
  EXPECT_EQ(state_->guestCount, kAdminTableMax);
  EXPECT_EQ(Name(state_->guests[99].name), "G99");
  EXPECT_EQ(state_->userCount, 1);
}

TEST_F(RemoteAdmin, TheStatusIsAskedPartByPartUntilTheLast) {
  ScrambleAdminPassword(reinterpret_cast<const unsigned char*>("\x02pw"), state_->password);
  state_->category = 1;
  // Part one names the guest and its user; part two the file the user has open.
  gReplies = {Header(1, 1, 1, 0, "\x03\x04") + T("A") + T("Ann") + char(0),
              Header(0, 0, 0, 1, "\x03\x04") + T("Orders") + W(5) + W(6) + char(1) + char(1) +
                  char(0) + W(7) + W(8) + W(9)};
  EXPECT_EQ(RequestServerStatus(*state_), 0);
  EXPECT_EQ(state_->status, 0);
  ASSERT_EQ(gRequests.size(), 2u);
  // Category at 3, the serial as last received at 4, the password at 6, the part after it.
  EXPECT_EQ(gRequests[0].size(), 10u);
  EXPECT_EQ(gRequests[0][2], char(kAdminStatusCommand));
  EXPECT_EQ(gRequests[0][3], 1);
  EXPECT_EQ(gRequests[0].substr(4, 2), std::string(2, '\0'));
  EXPECT_EQ(gRequests[0][9], 0);
  EXPECT_EQ(gRequests[1].substr(4, 2), "\x03\x04");
  EXPECT_EQ(gRequests[1][9], 1);
  EXPECT_EQ(state_->userCount, 1);
  EXPECT_EQ(state_->users[0].openFiles, 1);
  EXPECT_EQ(state_->usage[2], 9);
  // A host that never sends its last part is cut off.
  gRequests.clear();
  for (int i = 0; i < 200; ++i) gReplies.push_back(Header(1, 0, 0, 0, "\x03\x04"));
  EXPECT_EQ(RequestServerStatus(*state_), kAdminEmptyReply);
  EXPECT_LE(gRequests.size(), 128u);
}

TEST_F(RemoteAdmin, TheMessageListIsReadWithinItsReply) {
  Str255 texts[4];
  const std::string two = std::string(1, 2) + T("Hello") + T("Close now");
  EXPECT_EQ(ReadAdminMessageList(reinterpret_cast<const uint8_t*>(two.data()), int32_t(two.size()), texts, 4), 2);
  EXPECT_EQ(Name(texts[1]), "Close now");
  const std::string cut = std::string(1, 2) + T("Hello") + "\x09" "Clo";
  EXPECT_EQ(ReadAdminMessageList(reinterpret_cast<const uint8_t*>(cut.data()), int32_t(cut.size()), texts, 4), -1);
  EXPECT_EQ(ReadAdminMessageList(reinterpret_cast<const uint8_t*>("\x00"), 1, texts, 4), 0);
  EXPECT_EQ(ReadAdminMessageList(nullptr, 0, texts, 4), 0);
  EXPECT_EQ(ReadAdminMessageList(reinterpret_cast<const uint8_t*>(two.data()), int32_t(two.size()), texts, 1), 1);
}

TEST_F(RemoteAdmin, AHostThatAcceptsAtOnceNeedsNoPasswordDialog) {
  AddrBlock host{};
  host.bytes[1] = 2;
  // The guest's introduction is accepted (an empty reply), then the login at once.
  gReplies = {"", std::string(1, '\0'), OnePartStatus()};
  RemoteAdministration(host.bytes, reinterpret_cast<const unsigned char*>("\x04Hild"));
  bool asked = false, administered = false;
  for (const std::string& line : fakes::Log()) {
    asked |= line.rfind("GetNewDialog 8400", 0) == 0;
    administered |= line == "AdministerHost";
  }
  EXPECT_FALSE(asked);
  EXPECT_TRUE(administered);
  EXPECT_TRUE(gAlerts.empty());
  ASSERT_GE(gRequests.size(), 3u);
  EXPECT_EQ(gRequests[1][2], char(kAdminLoginCommand));
  EXPECT_EQ(gRequests[2][2], char(kAdminStatusCommand));
}

TEST_F(RemoteAdmin, ThreeWrongPasswordsEndWithoutTheDialog) {
  AddrBlock host{};
  host.bytes[1] = 2;
  gReplies = {"", "\x03", "\x01", "\x01", "\x01"};
  fakes::ItemTexts()[3] = "guess";
  RemoteAdministration(host.bytes, reinterpret_cast<const unsigned char*>("\x04Hild"));
  int asked = 0;
  bool administered = false;
  for (const std::string& line : fakes::Log()) {
    asked += line.rfind("GetNewDialog 8400", 0) == 0;
    administered |= line == "AdministerHost";
  }
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(administered);
  EXPECT_EQ(gAlerts, (std::vector<std::string>{"10000", "10000", "10000"}));
  EXPECT_EQ(gRequests.size(), 5u);
}

}  // namespace
