// Two transport instances on loopback addresses of their own: a host at 127.0.0.2 and a
// guest at 127.0.0.3, through the exported entries, with raw sockets for what a broken or
// hostile peer would send.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tcp_strings.h"
#include "tcp_test_nodes.h"

namespace {

// The length goes into one byte, so text must be at most 255 characters and s must have room for
// one byte more than the text.
void Str255(uint8_t* s, const std::string& text) {
  s[0] = static_cast<uint8_t>(text.size());
  std::memcpy(s + 1, text.data(), text.size());
}

std::string Upper(const std::string& in) {
  std::string out = in;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Doubled(const std::string& in) { return in + in; }

std::vector<std::pair<uint16_t, std::string>>* gSink;
// Writes through gSink, which the test must point at a live vector before it takes attentions.
void NS_CALL Collect(uint16_t s, const uint8_t* d, int16_t n) {
  gSink->emplace_back(s, std::string(reinterpret_cast<const char*>(d), n));
}
void NS_CALL Ignore(uint16_t, const uint8_t*, int16_t) {}

int gWaits;
TestNode* gTaker;
// Waiting with a guest that takes its whole attention queue.
void NS_CALL TakeAll(uint32_t) {
  // Counts the waits, so the test can tell that the send really blocked and did not go straight
  // through.
  ++gWaits;
  // Runs inside the host's NS_SendAttn, so the current instance is remembered and put back;
  // otherwise the send would go on with the guest's state.
  TcpTransport* before = TcpCurrent();
  Use(*gTaker);
  NS_NetworkIdle();
  uint8_t buffer[16];
  // Emptying the queue is what makes the guest release its sender.
  NS_AttnReceived(buffer, sizeof buffer, Ignore, nullptr, 0);
  TcpUseInstance(before);
  // Back on the host, this reads the release that the guest has just sent, without which the send
  // would keep waiting.
  NS_NetworkIdle();
  SysSleep(1);
}

// Loopback addresses of this test alone: a closed listener's connections linger in
// TIME_WAIT for a while on this system, and keep its address and port from binding again.
std::string FreshAddress(int last) {
  // The counter moves only when 2 is asked for, so a test must ask for its host address first; the
  // guest's 3 then shares the same network. The first pair ends in .2.2 and .2.3, because counter
  // 1 gives 1 % 250 + 1 = 2.
  static int counter = 0;
  // Chosen once per process, between 20 and 219, so that runs shortly after one another are
  // unlikely to meet on the same addresses.
  static const int process = 20 + static_cast<int>(SysTickCount() % 200);
  if (last == 2) ++counter;
  return "127." + std::to_string(process) + "." + std::to_string(counter % 250 + 1) + "." +
         std::to_string(last);
}

uint32_t UserOf(TestNode& n) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&n)); }

// Starts a serving host and a guest for each test and leaves the guest current. Both run on the
// test's own thread, so a call can finish only because its idle procedure pumps the other node.
// Tests switch with Use before they call an entry for the other side.
class Loopback : public ::testing::Test {
 protected:
  TestNode host, guest;
  std::filesystem::path folder;

  void SetUp() override {
    // The test's name is part of the path, so a hosts file written by one test is not seen by
    // another.
    folder = std::filesystem::temp_directory_path() /
             ("tcp_loopback_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    // Set before either node starts, so neither works with the user's own hosts file. The file
    // itself is not created here; a test that needs one writes it.
    SysSetUserSettingForTest(TCP_TEXT_SETTINGS_KEY, TCP_TEXT_HOSTS_VALUE,
                             (folder / "ZTHosts.TXT").string().c_str());
    std::string why;
    ASSERT_TRUE(StartNode(host, FreshAddress(2).c_str(), &why)) << why;
    ASSERT_TRUE(StartNode(guest, FreshAddress(3).c_str(), &why)) << why;
    // The links are made once both nodes are up, as a wait on either one has to find the other to
    // pump it.
    host.peer = &guest;
    guest.peer = &host;
    host.serve = Upper;
    Use(host);
    // The status begins with a NUL, so its length comes from sizeof: 2 bytes and 12 characters
    // make 14, without the literal's own terminator. The host needs a status to answer discovery
    // at all.
    const char status[] = "\x00\x01hosted files";
    ASSERT_EQ(NS_SetNodeStatus(status, sizeof status - 1, nullptr, 0), 0);
    Use(guest);
  }

  void TearDown() override {
    StopNode(guest);
    StopNode(host);
    // Takes the override away again, since the setting would otherwise outlive the test and name a
    // deleted folder.
    SysSetUserSettingForTest(TCP_TEXT_SETTINGS_KEY, TCP_TEXT_HOSTS_VALUE, nullptr);
    std::filesystem::remove_all(folder);
  }

  // Failures are recorded but do not stop the test, so a caller can get 0 back as the identifier.
  uint16_t OpenSession() {
    Use(guest);
    uint16_t id = 0;
    EXPECT_EQ(NS_OpenRemoteSession(&host.block, &id, PumpPeer, UserOf(guest)), 0);
    EXPECT_NE(id, 0);
    return id;
  }

  // The entry uses one buffer and one length for both request and reply, so the buffer has the
  // size of a whole message even for a short request. The text changes only on success; after an
  // error it still holds the request.
  int16_t Call(uint16_t id, std::string& text) {
    Use(guest);
    uint8_t buffer[kMessageMax];
    std::memcpy(buffer, text.data(), text.size());
    uint16_t length = static_cast<uint16_t>(text.size());
    int16_t e = NS_CallRemoteSession(id, buffer, &length, PumpPeer, UserOf(guest));
    if (e == 0) text.assign(reinterpret_cast<char*>(buffer), length);
    return e;
  }

  // Reads the node's list directly, so it works whichever instance is current.
  int SessionsOfKind(TestNode& n, int16_t kind) {
    int count = 0;
    for (SessionRecord* s = n.transport.sessions; s; s = s->next) count += s->kind == kind;
    return count;
  }
};

TEST_F(Loopback, StartGivesTheNodeNameTheLocalZoneAndTheVersion) {
  EXPECT_EQ(host.name, host.address);  // the host name, which here is the address itself
  EXPECT_EQ(std::string(reinterpret_cast<char*>(host.zone.bytes + 1), host.zone.bytes[0]), host.address);
  // Byte 33 follows the 33 bytes of the length-prefixed name and holds the entry's type.
  EXPECT_EQ(host.zone.bytes[33], 2);
  EXPECT_EQ(host.block.bytes[1], 2);
  uint32_t address;
  ASSERT_TRUE(SockParseDotted(host.address.c_str(), &address));
  // Compared as raw bytes, because the parsed address and the block both hold it in network order.
  EXPECT_EQ(std::memcmp(host.block.bytes + 2, &address, 4), 0);
  // 0x13 * 256 + 0x8B = 4864 + 139 = 5003.
  const uint8_t port[2] = {0x13, 0x8B};  // 5003, network order
  EXPECT_EQ(std::memcmp(host.block.bytes + 6, port, 2), 0);
  uint8_t text[256];
  EXPECT_EQ(NS_NetworkVersion(text), 22);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "WinSock32 TCP/IP 3.0v3");
}

TEST_F(Loopback, ASecondStartOnTheSameAddressFailsWithItsReason) {
  TestNode twin;
  std::string why;
  // The host already listens on this address, and the port is fixed, so the second node cannot
  // bind.
  EXPECT_FALSE(StartNode(twin, host.address.c_str(), &why));
  EXPECT_EQ(why, std::string(TCP_TEXT_NOT_SET_UP) + " (-10)");
  StopNode(twin);
}

TEST_F(Loopback, WithoutItsTimingResourceTheStartFails) {
  TestNode bare;
  // Without a loader the timing cannot be read. The instance is set up by hand here because the
  // test needs the raw result of NS_NetworkInit.
  bare.transport.services.loadTiming = nullptr;
  TcpUseInstance(&bare.transport);
  uint8_t name[256] = {0};
  ZoneEntry zone;
  EXPECT_EQ(NS_NetworkInit(&bare, name, &zone), 0);
  // On failure the name buffer carries the reason instead of a node name.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]),
            std::string(TCP_TEXT_RESOURCES) + " (-192)");
  // The local instance is about to be destroyed, so it must not stay current.
  TcpUseInstance(nullptr);
}

TEST_F(Loopback, CallsGetTheirRepliesAndTheHostHearsOfTheSessionOnce) {
  uint16_t id = OpenSession();
  // The sizes cover a bare header, a small message, one above the 258-byte small limit and the
  // largest payload: 4624 bytes and the 4-byte header fill a message of 4628.
  struct Case {
    std::string request, reply;
  } cases[] = {{"hello", "HELLO"}, {"", ""}, {std::string(300, 'a'), std::string(300, 'A')},
               {std::string(kPayloadMax, 'b'), std::string(kPayloadMax, 'B')}};
  for (auto& c : cases) {
    std::string text = c.request;
    ASSERT_EQ(Call(id, text), 0) << c.request.size();
    EXPECT_EQ(text, c.reply);
  }
  // Four calls on one session give a single notice, so the host is not told again with each call.
  ASSERT_EQ(host.newSessions.size(), 1u);
  EXPECT_EQ(SessionsOfKind(host, kSessionIncoming), 1);
}

TEST_F(Loopback, AReplyLongerThanTheRequestReplacesIt) {
  host.serve = Doubled;
  uint16_t id = OpenSession();
  std::string text(2000, 'x');
  ASSERT_EQ(Call(id, text), 0);
  // 2000 bytes doubled still fit in a message: 4000 + 4 is below 4628.
  EXPECT_EQ(text.size(), 4000u);
}

TEST_F(Loopback, AHostVanishingMidCallEndsTheCallWithNoSession) {
  uint16_t id = OpenSession();
  std::string warm = "a";
  // The first call makes the host classify the connection and report it; until then newSessions
  // has no entry for the code below to close.
  ASSERT_EQ(Call(id, warm), 0);
  // The host closes the guest's session instead of answering.
  host.serve = nullptr;
  // Static, so that the lambda can reach the host without capturing anything.
  static TestNode* vanishing;
  vanishing = &host;
  host.serve = [](const std::string&) -> std::string {
    // Selects the host explicitly, because the session identifier below means something only in
    // its instance.
    Use(*vanishing);
    NS_CloseSession(vanishing->newSessions.front());
    return "never sent";
  };
  std::string text = "request";
  EXPECT_EQ(Call(id, text), kNetNoSession);
  EXPECT_EQ(FindSession(id), nullptr);
  // The failed call has already removed the record, so a second try with the old identifier gets
  // the same error instead of reaching another session.
  EXPECT_EQ(Call(id, text), kNetNoSession);
}

TEST_F(Loopback, AHostStoppingMidCallEndsTheCallWithNoSession) {
  uint16_t id = OpenSession();
  static TestNode* stopping;
  stopping = &host;
  host.serve = [](const std::string&) -> std::string {
    Use(*stopping);
    // The whole transport stops while it is serving a request, so the guest sees its connection
    // end in place of a reply.
    NS_NetworkStop();
    return "";
  };
  std::string text = "request";
  EXPECT_EQ(Call(id, text), kNetNoSession);
  host.serve = nullptr;
}

TEST_F(Loopback, AttentionsReachTheGuestWithItsOwnSessionAndAreCutToTheMaximum) {
  uint16_t id = OpenSession();
  std::string warm = "a";
  ASSERT_EQ(Call(id, warm), 0);
  Use(host);
  // Each side has its own identifier for the connection; the host must send with the one it was
  // told, not with the guest's.
  uint16_t incoming = host.newSessions.front();
  ASSERT_EQ(NS_SendAttn(incoming, "notice one", 10, PumpPeer, UserOf(host)), 0);
  ASSERT_EQ(NS_SendAttn(incoming, "second notice", 13, PumpPeer, UserOf(host)), 0);
  Use(guest);
  std::vector<std::pair<uint16_t, std::string>> got;
  gSink = &got;
  // Delivery over the sockets takes an unknown number of rounds, so the loop pumps until both are
  // in, and gives up after 100.
  for (int i = 0; i < 100 && got.size() < 2; ++i) {
    PumpPeer(UserOf(guest));
    uint8_t buffer[8];
    // The limit of 6 is below both lengths, so "notice one" arrives as "notice" and "second
    // notice" as "second".
    NS_AttnReceived(buffer, 6, Collect, nullptr, 0);
  }
  ASSERT_EQ(got.size(), 2u);
  // The identifier reported must be the guest's own, which is the one it can use in its calls.
  EXPECT_EQ(got[0], std::make_pair(id, std::string("notice")));
  EXPECT_EQ(got[1], std::make_pair(id, std::string("second")));
}

TEST_F(Loopback, ElevenQueuedAttentionsHoldTheirSenderUntilTheyAreTaken) {
  uint16_t id = OpenSession();
  std::string warm = "a";
  ASSERT_EQ(Call(id, warm), 0);
  Use(host);
  uint16_t incoming = host.newSessions.front();
  // No idle procedure is passed, since none of these eleven sends should have to wait: the guest
  // has not yet read anything that could hold the host.
  for (int i = 0; i < 11; ++i) ASSERT_EQ(NS_SendAttn(incoming, "n", 1, nullptr, 0), 0);
  // The guest reads them without taking them: the eleventh in its queue holds the host.
  for (int i = 0; i < 20; ++i) {
    Use(guest);
    // Idle moves attentions from the socket into the queue but hands none to the application, so
    // the queue can grow.
    NS_NetworkIdle();
    SysSleep(1);
  }
  int queued = 0, marked = 0;
  for (AttentionEntry* e = guest.transport.attentions; e; e = e->next) {
    ++queued;
    // Only the entry that caused the hold carries a mark, so one hold is sent for the whole queue
    // and one release can answer it.
    marked += e->holdMark != 0;
  }
  EXPECT_EQ(queued, 11);
  EXPECT_EQ(marked, 1);
  for (int i = 0; i < 20; ++i) {
    Use(host);
    // The hold is itself a message, and takes effect only when the host has read it.
    NS_NetworkIdle();
    SysSleep(1);
  }
  ASSERT_NE(FindSession(incoming), nullptr);
  EXPECT_EQ(FindSession(incoming)->hold, 1);
  // The next send waits, pumping the guest, which takes its queue and lets go.
  gWaits = 0;
  gTaker = &guest;
  Use(host);
  // Returns 0 only after TakeAll has emptied the guest's queue and the host has read the release.
  EXPECT_EQ(NS_SendAttn(incoming, "twelfth", 7, TakeAll, 0), 0);
  EXPECT_GT(gWaits, 0);
  EXPECT_EQ(FindSession(incoming)->hold, 0);
}

TEST_F(Loopback, NodeStatusIsServedAndWithdrawn) {
  Use(guest);
  // Starts at -1, so a length that was never written would show.
  int16_t length = -1;
  void* status = NS_GetNodeStatus(&length, &host.block, PumpPeer, UserOf(guest));
  ASSERT_NE(status, nullptr);
  // The length is given because the text begins with a NUL and would otherwise compare as empty.
  EXPECT_EQ(std::string(static_cast<char*>(status), length), std::string("\x00\x01hosted files", 14));
  NS_FreeNodeStatus(status);

  std::string big(kPayloadMax, 's');
  Use(host);
  // The largest status that fits: 4624 bytes and the header fill a message exactly.
  ASSERT_EQ(NS_SetNodeStatus(big.data(), kPayloadMax, nullptr, 0), 0);
  Use(guest);
  status = NS_GetNodeStatus(&length, &host.block, PumpPeer, UserOf(guest));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(length, kPayloadMax);
  NS_FreeNodeStatus(status);

  Use(host);
  // A null status withdraws the old one; after that a query yields null and a length of 0.
  ASSERT_EQ(NS_SetNodeStatus(nullptr, 0, nullptr, 0), 0);
  Use(guest);
  EXPECT_EQ(NS_GetNodeStatus(&length, &host.block, PumpPeer, UserOf(guest)), nullptr);
  EXPECT_EQ(length, 0);
  // The status connections the host kept are gone once their queriers closed them.
  for (int i = 0; i < 20; ++i) Pump(host);
  EXPECT_EQ(SessionsOfKind(host, kSessionStatus), 0);
}

TEST_F(Loopback, AStatusLongerThanAMessageIsRefusedAndTheOldOneStays) {
  Use(host);
  std::string huge(kPayloadMax + 1, 'h');
  // One byte more than the largest payload, 4625, which still fits in an int16_t and so reaches
  // the entry as a positive length.
  EXPECT_EQ(NS_SetNodeStatus(huge.data(), static_cast<int16_t>(huge.size()), nullptr, 0),
            kNetMessageTooLong);
  Use(guest);
  int16_t length;
  void* status = NS_GetNodeStatus(&length, &host.block, PumpPeer, UserOf(guest));
  ASSERT_NE(status, nullptr);
  // The 14 bytes are the status from SetUp, so a refused one must not clear or replace it.
  EXPECT_EQ(length, 14);
  NS_FreeNodeStatus(status);
}

TEST_F(Loopback, TheHostsFileGivesZonesAndItsHostsAnswerDiscovery) {
  {
    // The inner block closes the stream, so the whole file is on disk before the guest reads it.
    std::ofstream f(folder / "ZTHosts.TXT");
    // Of these lines only three give zones: the comment and the blank lines are skipped, text
    // after the address is dropped, the 40 letters are cut to 32, and the tab before the last
    // address is ignored.
    f << "; my hosts\n\n   \n" << host.address << " the host\n" << std::string(40, 'n') << "\n\t127.0.0.9\n";
  }
  Use(guest);
  int16_t defaultZone = 7;
  auto* zones = static_cast<uint8_t*>(NS_GetZoneList(&defaultZone, nullptr, 0));
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(defaultZone, -1);
  int16_t count;
  std::memcpy(&count, zones, 2);
  // The two fixed zones and the three from the file.
  ASSERT_EQ(count, 5);
  auto zone = [&](int i) {
    // Entries of 34 bytes follow the 2-byte count: a length byte, 32 characters and the type. Zone
    // 2 therefore starts at offset 2 + 2 * 34 = 70.
    const uint8_t* e = zones + 2 + i * 34;
    EXPECT_EQ(e[33], 2);
    return std::string(reinterpret_cast<const char*>(e + 1), e[0]);
  };
  EXPECT_EQ(zone(0), "Local Hosts");
  EXPECT_EQ(zone(1), "Specify Host...");
  EXPECT_EQ(zone(2), host.address);
  EXPECT_EQ(zone(3), std::string(32, 'n'));
  EXPECT_EQ(zone(4), "127.0.0.9");
  NS_FreeZoneList(zones);

  uint8_t name[256];
  Str255(name, host.address);
  auto* nodes = static_cast<uint8_t*>(NS_GetNodeList(name, PumpPeer, UserOf(guest)));
  ASSERT_NE(nodes, nullptr);
  std::memcpy(&count, nodes, 2);
  ASSERT_EQ(count, 1);
  EXPECT_TRUE(NS_AddrBlockEqual(reinterpret_cast<AddrBlock*>(nodes + 2), &host.block));
  // A node entry starts with its 36-byte address block, so the name's length byte is at offset 36
  // and its characters begin at 37.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(nodes + 2 + 37), nodes[2 + 36]), host.name);
  NS_FreeNodeList(nodes);

  // Without a status the host does not answer, and the list is empty (room for one).
  Use(host);
  NS_SetNodeStatus(nullptr, 0, nullptr, 0);
  Use(guest);
  nodes = static_cast<uint8_t*>(NS_GetNodeList(name, PumpPeer, UserOf(guest)));
  // An empty result is still an allocated list with a count of 0, not null, and has to be freed
  // like any other.
  ASSERT_NE(nodes, nullptr);
  std::memcpy(&count, nodes, 2);
  EXPECT_EQ(count, 0);
  NS_FreeNodeList(nodes);
}

TEST_F(Loopback, SpecifyHostFindsTheTypedHostAndAppendsItToANewHostsFile) {
  // The dialog service is a plain function pointer, so its lambda cannot capture; a static carries
  // the typed text to it.
  static std::string typed;
  guest.transport.services.specifyHost = [](void*, IdleProc, uint32_t, char text[32], bool* keep) {
    std::snprintf(text, 32, "%s", typed.c_str());
    *keep = true;
    return true;
  };
  typed = host.address;
  Use(guest);
  // The 15 is the length byte of "specify host...", and the rest of the array starts at zero.
  uint8_t zone[256] = {15};
  std::memcpy(zone + 1, "specify host...", 15);  // any case
  auto* nodes = static_cast<uint8_t*>(NS_GetNodeList(zone, PumpPeer, UserOf(guest)));
  ASSERT_NE(nodes, nullptr);
  int16_t count;
  std::memcpy(&count, nodes, 2);
  EXPECT_EQ(count, 1);
  NS_FreeNodeList(nodes);
  // The zone buffer is used in both directions: the typed host replaces the name passed in. That
  // is why the name is written again before the second search.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(zone + 1), zone[0]), host.address);

  // Names under .invalid are reserved and never resolve, so the search finds nothing on any
  // network.
  typed = "no-such-host.invalid";
  zone[0] = 15;
  std::memcpy(zone + 1, "Specify Host...", 15);
  nodes = static_cast<uint8_t*>(NS_GetNodeList(zone, PumpPeer, UserOf(guest)));
  ASSERT_NE(nodes, nullptr);
  std::memcpy(&count, nodes, 2);
  EXPECT_EQ(count, 0);
  NS_FreeNodeList(nodes);

  std::ifstream f(folder / "ZTHosts.TXT");
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The whole file is compared: the heading comment appears once although two hosts were added,
  // and the host that could not be found is kept as well.
  EXPECT_EQ(all, std::string(TCP_TEXT_HOSTS_COMMENT) + host.address + "\nno-such-host.invalid\n");
}

TEST_F(Loopback, ThisNodeIsLeftOutOfItsOwnNodeList) {
  Use(host);
  uint8_t name[256];
  Str255(name, host.address);
  // It answers its own request (its own notices are pumped while it waits).
  auto* nodes = static_cast<uint8_t*>(NS_GetNodeList(name, PumpPeer, UserOf(host)));
  ASSERT_NE(nodes, nullptr);
  int16_t count;
  std::memcpy(&count, nodes, 2);
  // The host has a status and would be listed for a guest, so 0 here means that it recognised its
  // own address.
  EXPECT_EQ(count, 0);
  NS_FreeNodeList(nodes);
}

// What a broken or hostile peer sends as the first thing on a connection, and whether
// the host keeps the connection.
struct FirstMessage {
  // Shown with a failed check, to tell which case of the loop it was.
  const char* what;
  // The exact bytes sent, header included, so a case can state a length that does not match what
  // follows.
  std::string bytes;
};

TEST_F(Loopback, AMalformedFrameClosesOnlyItsOwnSession) {
  uint16_t id = OpenSession();
  std::string warm = "a";
  ASSERT_EQ(Call(id, warm), 0);
  // The hand-written headers state lengths of 2 and 0, both below the header's own 4; 0x1300 =
  // 4864, above the 4628 maximum; and 0x0110 = 272, above 258. The two long ones send only 100
  // payload bytes, so the host must refuse them on the header alone and not wait for the rest.
  const FirstMessage cases[] = {
      {"a reply first", Frame(kReply, "x")},
      {"an attention first", Frame(kAttention, "x")},
      {"a hold first", Frame(kHoldOn, "")},
      {"an unknown type", Frame(99, "x")},
      {"a length shorter than the header", std::string("\x00\x02\x21\x00", 4)},
      {"a zero length", std::string("\x00\x00\x21\x00", 4)},
      {"a call longer than a message", std::string("\x13\x00\x21\x00", 4) + std::string(100, 'c')},
      {"a small message longer than 258", std::string("\x01\x10\x31\x00", 4) + std::string(100, 'c')},
      {"two calls in a row", Frame(kCall, "one") + Frame(kCall, "two")},
      {"a status query after a call", Frame(kCall, "one") + Frame(kStatusQuery, "")},
  };
  for (const auto& c : cases) {
    SysSocket raw = ConnectRaw(host);
    ASSERT_NE(raw, kNoSocket) << c.what;
    ASSERT_EQ(SockSend(raw, c.bytes.data(), static_cast<int32_t>(c.bytes.size())),
              static_cast<int32_t>(c.bytes.size()));
    EXPECT_TRUE(RawClosed(raw, host)) << c.what;
    SockClose(raw);
    // A call on the guest's good session after each case shows that the host closed the bad
    // connection and nothing else.
    std::string text = "still here";
    ASSERT_EQ(Call(id, text), 0) << c.what;
    EXPECT_EQ(text, "STILL HERE") << c.what;
  }
  EXPECT_EQ(SessionsOfKind(host, kSessionIncoming), 1);
  // The counter is checked besides the list, because some cases were already counted as incoming
  // before they were closed and must be taken off again.
  EXPECT_EQ(host.transport.incomingCount, 1);
}

TEST_F(Loopback, AMessageGatheredByteByByteIsServed) {
  SysSocket raw = ConnectRaw(host);
  ASSERT_NE(raw, kNoSocket);
  std::string call = Frame(kCall, "slowly") + Frame(kKeepAlive, "");
  for (char c : call) {
    ASSERT_EQ(SockSend(raw, &c, 1), 1);
    // Pumping after each byte makes the host read the message in pieces, so its partial buffer has
    // to survive from one read event to the next.
    Pump(host);
  }
  // A 4-byte header and 6 letters make 10 bytes.
  EXPECT_EQ(ReadRaw(raw, 10, host), Frame(kReply, "SLOWLY"));
  SockClose(raw);
}

TEST_F(Loopback, TheTwentySixthGuestIsClosedAtItsFirstCall) {
  // The sockets stay open until the end, because a closed guest would free its place and the limit
  // would not be reached.
  std::vector<SysSocket> guests;
  for (int i = 0; i < 26; ++i) {
    SysSocket raw = ConnectRaw(host);
    ASSERT_NE(raw, kNoSocket);
    std::string call = Frame(kCall, "hi");
    SockSend(raw, call.data(), static_cast<int32_t>(call.size()));
    guests.push_back(raw);
    // Guests 0 to 24 are served. The last one can still connect, and is closed only when its first
    // message makes it a guest.
    if (i < 25) {
      EXPECT_EQ(ReadRaw(raw, 6, host), Frame(kReply, "HI")) << i;
    } else {
      EXPECT_TRUE(RawClosed(raw, host));
    }
  }
  EXPECT_EQ(host.transport.incomingCount, 25);
  for (SysSocket s : guests) SockClose(s);
  for (int i = 0; i < 20; ++i) Pump(host);
  // Closing the guests must bring the counter back to 0, or later callers would be refused for
  // places no longer in use.
  EXPECT_EQ(host.transport.incomingCount, 0);
}

TEST_F(Loopback, ASilentGuestGetsBurstsOfKeepAlives) {
  SysSocket raw = ConnectRaw(host);
  std::string call = Frame(kCall, "hi");
  SockSend(raw, call.data(), static_cast<int32_t>(call.size()));
  ASSERT_EQ(ReadRaw(raw, 6, host), Frame(kReply, "HI"));
  host.fakeClock = true;
  // Sets the host's time 180001 ms past the present, so the guest counts as silent without a real
  // wait of three minutes.
  host.now = SysTickCount() + 180001;
  std::string burst;
  for (int i = 0; i < 10; ++i) burst += Frame(kKeepAlive, "");
  // A burst is ten bare headers of 4 bytes, hence 40 bytes.
  EXPECT_EQ(ReadRaw(raw, 40, host), burst);
  host.now += 59000;  // not yet another 60000 ms
  for (int i = 0; i < 5; ++i) Pump(host);
  char c;
  // A negative result means that nothing is waiting; 0 would mean that the host had closed the
  // connection.
  EXPECT_LT(SockRecv(raw, &c, 1), 0);
  // 59000 + 2000 = 61000 ms since the first burst, which is past the 60000 ms interval.
  host.now += 2000;
  EXPECT_EQ(ReadRaw(raw, 40, host), burst);
  SockClose(raw);
}

TEST_F(Loopback, AnIdleGuestSessionSendsAKeepAlive) {
  uint16_t id = OpenSession();
  std::string warm = "a";
  ASSERT_EQ(Call(id, warm), 0);
  Use(host);
  SessionRecord* incoming = FindSession(host.newSessions.front());
  ASSERT_NE(incoming, nullptr);
  // Moved back so that a refreshed time is sure to differ, even if the keep-alive arrives within
  // the same millisecond as the call.
  incoming->lastActivity -= 1000;
  uint32_t before = incoming->lastActivity;
  // Only the guest's clock is moved, so the message must come from the guest and not from the
  // host's watch for silent guests.
  guest.fakeClock = true;
  guest.now = SysTickCount() + 60001;
  Use(guest);
  NS_NetworkIdle();
  for (int i = 0; i < 20; ++i) Pump(host);
  EXPECT_NE(incoming->lastActivity, before);
}

TEST_F(Loopback, ACallOnASessionWithAnUnreadReplyIsBusyAndEndsIt) {
  uint16_t id = OpenSession();
  Use(guest);
  SessionRecord* s = FindSession(id);
  // The field is set by hand because a normal call takes its reply before it returns and so never
  // leaves this state behind.
  s->pendingLength = kHeaderSize;  // as if a reply waited unread
  uint8_t buffer[8] = {};
  uint16_t length = 1;
  EXPECT_EQ(NS_CallRemoteSession(id, buffer, &length, PumpPeer, UserOf(guest)), kNetSessionBusy);
  // The busy error also ends the session, so the caller has to open a new one and not retry on
  // this identifier.
  EXPECT_EQ(FindSession(id), nullptr);
}

TEST_F(Loopback, ConnectingWhereNobodyListensFails) {
  Use(guest);
  AddrBlock nobody = host.block;
  // Bytes 2 to 5 hold the address, so this changes its last number and leaves the port as it was.
  nobody.bytes[5] = 77;  // .77 of the same network
  // Starts at a value other than 0, so the check below shows that a failed open clears it.
  uint16_t id = 5;
  EXPECT_NE(NS_OpenRemoteSession(&nobody, &id, PumpPeer, UserOf(guest)), 0);
  EXPECT_EQ(id, 0);
}

}  // namespace
