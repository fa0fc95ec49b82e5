// The readers of peer data, the timing block, the character map and the hosts file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tcp_hosts_file.h"
#include "tcp_strings.h"
#include "tcp_wire.h"

namespace {

// The cases are built with explicit lengths, so the NUL bytes inside them are kept.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Wire, TheTimingResourceDecodesLittleEndian) {
  const uint8_t cnfg[kTimingSize] = {2, 0, 0xE8, 3, 0x60, 0xEA, 0, 0, 0x20, 0xBF, 2, 0, 0x88, 0x13, 0xD0, 7, 10, 0};
  // The low byte comes first: 0xE8, 3 is 0x03E8 = 1000, and 0x88, 0x13 is 0x1388 = 5000.
  TransportTiming t = DecodeTiming(cnfg);
  EXPECT_EQ(t.discoveryRounds, 2);
  EXPECT_EQ(t.roundWait, 1000);
  EXPECT_EQ(t.keepAliveInterval, 60000u);
  EXPECT_EQ(t.silenceLimit, 180000u);
  EXPECT_EQ(t.timeOut, 5000);
  // Ctrl held: six rounds of 3000 ms and a 15000 ms look-up.
  EXPECT_EQ(DiscoveryRounds(t, false), 2);
  EXPECT_EQ(DiscoveryRoundWait(t, false), 1000u);
  // The flag triples each value: 2 rounds become 6, 1000 ms becomes 3000, and 5000 ms becomes
  // 15000.
  EXPECT_EQ(DiscoveryRounds(t, true), 6);
  EXPECT_EQ(DiscoveryRoundWait(t, true), 3000u);
  EXPECT_EQ(LookupTimeOut(t, true), 15000u);
}

TEST(Wire, DiscoveryRequestsAreTheTagAndNothingElse) {
  uint8_t m[32];
  uint16_t n = BuildDiscoveryRequest(m);
  // 4 header bytes, the 10 characters of the tag and its NUL.
  EXPECT_EQ(n, 15);
  EXPECT_EQ(std::memcmp(m, "\x00\x0f\x01\x00ZT Dex 3.0\x00", 15), 0);
  EXPECT_TRUE(IsDiscoveryRequest(m, n));
  // The declared length is not compared with the datagram: 14 and 19 bytes that both declare 15
  // are accepted. What decides is the type byte and the tag, which must end at a NUL or at the end
  // of the datagram.
  struct Case {
    std::string bytes;
    bool request;
  } cases[] = {
      {std::string("\x00\x0f\x01\x00ZT Dex 3.0", 14), true},  // no NUL in the datagram: its end
      {std::string("\x00\x0f\x01\x00ZT Dex 3.0\x00junk", 19), true},
      {std::string("\x00\x0f\x02\x00ZT Dex 3.0\x00", 15), false},
      {std::string("\x00\x0f\x01\x00ZT Dex 3.1\x00", 15), false},
      {std::string("\x00\x0f\x01\x00ZT Dex 3.0x", 15), false},
      {std::string("\x00\x0f\x01", 3), false},
      {std::string("\x00\x04\x01\x00", 4), false},
  };
  for (const auto& c : cases) {
    auto b = Bytes(c.bytes);
    EXPECT_EQ(IsDiscoveryRequest(b.data(), b.size()), c.request) << c.bytes.size();
  }
}

TEST(Wire, DiscoveryRepliesGiveANameCutTo32WithinTheDatagram) {
  uint8_t m[kDatagramMax];
  uint16_t n = BuildDiscoveryReply(m, sizeof m, "Front Desk", "10.1.2.3");
  // Header, tag with NUL, name with NUL, length byte and address come to 35, which puts the
  // address's length byte at n - 9 = 26.
  EXPECT_EQ(n, 4 + 11 + 11 + 1 + 8);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[1], n);
  EXPECT_EQ(m[2], kDiscoveryReply);
  EXPECT_EQ(m[n - 9], 8);  // the address as a Str255
  char name[33];
  ASSERT_TRUE(ReadDiscoveryReply(m, n, name));
  EXPECT_STREQ(name, "Front Desk");
  // Unlike in a request, the NUL after the tag is required, because the name starts behind it. The
  // name itself may end with the datagram, and a declared length of 0 is accepted.
  struct Case {
    std::string bytes;
    bool ok;
    const char* name;
  } cases[] = {
      {std::string("\x00\x00\x02\x00ZT Dex 3.0\x00", 15) + std::string(40, 'L'), true,
       "LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL"},
      {std::string("\x00\x00\x02\x00ZT Dex 3.0\x00", 15), true, ""},
      {std::string("\x00\x00\x02\x00ZT Dex 3.0", 14), false, ""},
      {std::string("\x00\x00\x02\x00", 4), false, ""},
      {std::string("\x00\x00\x01\x00ZT Dex 3.0\x00name", 19), false, ""},
  };
  for (const auto& c : cases) {
    auto b = Bytes(c.bytes);
    EXPECT_EQ(ReadDiscoveryReply(b.data(), b.size(), name), c.ok) << c.bytes.size();
    // The name is compared only after a successful read; a refused datagram makes no promise about
    // the buffer.
    if (c.ok) {
      EXPECT_STREQ(name, c.name);
    }
  }
  // The reply needs 35 bytes. With room for 20 the result is 0, not a shortened reply.
  EXPECT_EQ(BuildDiscoveryReply(m, 20, "Front Desk", "10.1.2.3"), 0);  // does not fit
}

TEST(Wire, StatusRepliesAreCheckedAgainstTheirDeclaredLength) {
  // The literals are split before the payload because a and b are hex digits: written together,
  // the \x00 escape would swallow them. The declared 0x1215 is 4629 bytes.
  struct Case {
    std::string bytes;
    StatusProgress progress;
  } cases[] = {
      {std::string("\x00\x06\x12\x00" "ab", 6), kStatusComplete},
      {std::string("\x00\x06\x12\x00" "a", 5), kStatusNeedMore},
      {std::string("\x00\x06\x12", 3), kStatusNeedMore},
      {std::string("\x00\x06\x12\x00" "abc", 7), kStatusBad},        // more than declared
      {std::string("\x00\x06\x11\x00" "ab", 6), kStatusBad},         // not a status reply
      {std::string("\x00\x02\x12\x00", 4), kStatusBad},           // shorter than its header
      {std::string("\x12\x15\x12\x00", 4), kStatusBad},           // longer than a message
      {std::string("\x00\x04\x12\x00", 4), kStatusComplete},      // an empty status
  };
  for (const auto& c : cases) {
    auto b = Bytes(c.bytes);
    // Too few bytes, even less than a whole header, ask for more, since a stream may deliver the
    // reply in pieces. Too many are an error.
    EXPECT_EQ(CheckStatusReply(b.data(), b.size()), c.progress) << c.bytes.size();
  }
}

TEST(Wire, TheCharacterMapKeepsAsciiAndFollowsItsTable) {
  for (int c = 0; c < 128; ++c) EXPECT_EQ(WindowsToMac(static_cast<uint8_t>(c)), c);
  // Hand-copied spot checks: row 80, C0, E0 and F0.
  EXPECT_EQ(WindowsToMac(0x80), 0xAD);
  EXPECT_EQ(WindowsToMac(0xC4), 0x80);
  EXPECT_EQ(WindowsToMac(0xE9), 0x8E);
  EXPECT_EQ(WindowsToMac(0xFF), 0xD8);
  // Every Macintosh byte comes from one Windows byte at most.
  bool seen[256] = {};
  // 128 inputs land in 128 possible values without a repeat, so the upper half maps one to one
  // onto itself.
  for (int c = 128; c < 256; ++c) {
    uint8_t m = WindowsToMac(static_cast<uint8_t>(c));
    EXPECT_GE(m, 0x80);
    EXPECT_FALSE(seen[m]) << c;
    seen[m] = true;
  }
}

// Each test works in a folder named after itself, so tests running side by side do not share a
// hosts file.
class HostsFile : public ::testing::Test {
 protected:
  std::filesystem::path file;
  void SetUp() override {
    auto dir = std::filesystem::temp_directory_path() /
               ("tcp_hosts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    file = dir / "ZTHosts.TXT";
    // Clears what an interrupted run may have left. The append test depends on starting with no
    // file.
    std::filesystem::remove(file);
  }
  void TearDown() override { std::filesystem::remove_all(file.parent_path()); }
  // Binary mode keeps the line ends exactly as the test wrote them.
  void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  // Lines end in CR LF on Windows, LF natively.
  std::string Read() {
    std::ifstream f(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::erase(text, '\r');
    return text;
  }
};

TEST_F(HostsFile, SixHundredHostsGive512) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += "host" + std::to_string(i) + "\r\n";
  Write(text);
  // Reading stops at the limit and keeps the file's order, so host512 to host599 are dropped
  // without an error. The names also come back without their CR.
  auto hosts = ReadHostsFile(file.string().c_str(), 512);
  ASSERT_EQ(hosts.size(), 512u);
  EXPECT_EQ(hosts.front(), "host0");
  EXPECT_EQ(hosts.back(), "host511");
}

TEST_F(HostsFile, CommentsBlankLinesAndTheTailOfLongLinesAreNotHosts) {
  // A host ends at the first blank, so "alpha beta" gives alpha. The 200 x's are cut to 127, and
  // the rest of that line does not become another host. The last line counts even without a line
  // end.
  Write("; comment\n;also\n\n \t \nalpha beta\n" + std::string(200, 'x') + " tail\ngamma");
  auto hosts = ReadHostsFile(file.string().c_str(), 512);
  ASSERT_EQ(hosts.size(), 3u);
  EXPECT_EQ(hosts[0], "alpha");
  EXPECT_EQ(hosts[1], std::string(127, 'x'));
  EXPECT_EQ(hosts[2], "gamma");
  // A missing file reads as an empty list, not as an error.
  EXPECT_TRUE(ReadHostsFile((file.string() + ".missing").c_str(), 512).empty());
}

TEST_F(HostsFile, AppendingStartsANewFileWithItsCommentAndStopsAt512) {
  int detail;
  ASSERT_EQ(AppendHostsFile(file.string().c_str(), "first", 512, &detail), 0);
  ASSERT_EQ(AppendHostsFile(file.string().c_str(), "second", 512, &detail), 0);
  // The comment is written once, when the first append creates the file; the second append adds
  // only its own line.
  EXPECT_EQ(Read(), std::string(TCP_TEXT_HOSTS_COMMENT) + "first\nsecond\n");
  std::string text;
  for (int i = 0; i < 512; ++i) text += "h\n";
  Write(text);
  // With 512 entries present the append is refused and the file stays byte for byte as it was.
  EXPECT_EQ(AppendHostsFile(file.string().c_str(), "one more", 512, &detail), TCP_STR_TOO_MANY_HOSTS);
  EXPECT_EQ(Read(), text);
  EXPECT_EQ(AppendFailureText(TCP_STR_TOO_MANY_HOSTS, 0),
            "Unable to permanently add entry to Hosts: file has too many entries.");
  // The detail number appears in the text of the open error, while the message for a full file
  // leaves it out.
  EXPECT_EQ(AppendFailureText(TCP_STR_OPEN_ERROR, 32),
            "Unable to permanently add entry to Hosts: unexpected error opening file (32).");
}

TEST_F(HostsFile, AFolderThatIsMissingIsReported) {
  int detail;
  // Appending creates a missing file but not a missing folder.
  std::string path = (file.parent_path() / "absent" / "ZTHosts.TXT").string();
  EXPECT_EQ(AppendHostsFile(path.c_str(), "x", 512, &detail), TCP_STR_NOT_FOUND);
}

}  // namespace
