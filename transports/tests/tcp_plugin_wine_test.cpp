// The real plug-in under Wine, bound as the program binds it: the version entry, then
// ordinals 1 to 20. Wine binds every UDP socket to all addresses, so one node per machine
// can start here: the node talks to itself over loopback, as host and as guest at once.
#include <gtest/gtest.h>
#include <winsock.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "network_entries.h"
#include "tcp_strings.h"

namespace {

NetworkEntryPoints gNet;
HWND gWindow;
// Host ends of the sessions, oldest first. Idle serves every id listed here, and a closed
// session's id stays until a test clears the list.
std::vector<uint16_t> gNewSessions;
std::vector<std::pair<uint16_t, std::string>> gAttentions;
bool gCloseWhileServing = false;

void NS_CALL OnNewSession(uint16_t id) { gNewSessions.push_back(id); }

void NS_CALL OnRequest(uint8_t* request, uint16_t* length) {
  // Closes the newest session from inside its own call. The list cannot be empty here, because
  // Idle calls this only while walking it.
  if (gCloseWhileServing) {
    gNet.NS_CloseSession(gNewSessions.back());
    return;
  }
  // Answers in place with the same length in capitals, so a test can tell a served reply from its
  // own request.
  for (uint16_t i = 0; i < *length; ++i) request[i] = static_cast<uint8_t>(toupper(request[i]));
}

void NS_CALL OnAttention(uint16_t id, const uint8_t* data, int16_t length) {
  gAttentions.emplace_back(id, std::string(reinterpret_cast<const char*>(data), length));
}

// The host's idle pass, as the program runs it: notices, new sessions, calls, attentions.
void NS_CALL Idle(uint32_t) {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    // These 26 message numbers are the plug-in's notices. They go straight to its entry, since the
    // STATIC window they are posted to has no handling for them.
    if (m.message >= WM_USER + 25 && m.message <= WM_USER + 50)
      gNet.NS_NetworkMsg(m.message, m.wParam, m.lParam);
    else
      DispatchMessageA(&m);
  }
  // New sessions are collected before calls are served, so a session announced in this pass can
  // have its first call answered in the same pass.
  gNet.NS_NetworkIdle();
  gNet.NS_OpenSessionReceived(OnNewSession);
  for (uint16_t id : gNewSessions) gNet.NS_CallSessionReceived(id, OnRequest);
  uint8_t buffer[254];
  gNet.NS_AttnReceived(buffer, sizeof buffer, OnAttention, nullptr, 0);
  Sleep(1);
}

// The first byte is the length and no terminator is needed: {5, 'G', 'u', 'e', 's', 't'} gives
// "Guest".
std::string Text(const uint8_t* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

class Plugin : public ::testing::Test {
 protected:
  static HMODULE module;
  static AddrBlock self;
  static std::filesystem::path folder;

  static void SetUpTestSuite() {
    folder = std::filesystem::temp_directory_path() / "tcp_plugin_wine_test";
    std::filesystem::create_directories(folder);
    HKEY key;
    // The settings key and the hosts file are both in place before the library is loaded, so the
    // plug-in can find them from its first entry on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, TCP_TEXT_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    std::string hosts = (folder / "ZTHosts.TXT").string();
    // The size of a REG_SZ value includes the terminating NUL, hence the + 1.
    RegSetValueExA(key, TCP_TEXT_HOSTS_VALUE, 0, REG_SZ, reinterpret_cast<const BYTE*>(hosts.c_str()),
                   hosts.size() + 1);
    RegCloseKey(key);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // plug-in runs.
    std::ofstream(folder / "ZTHosts.TXT") << "; the node itself\n127.0.0.1\n";

    module = LoadLibraryA("ZTTCP32.NET");
    ASSERT_NE(module, nullptr);
    ASSERT_NE(GetProcAddress(module, MAKEINTRESOURCEA(17021)), nullptr);
    // Treats the start of gNet as an array of 20 function pointers, with ordinal n in slot n - 1.
    // The order of the members in NetworkEntryPoints must therefore match the ordinals.
    FARPROC* slot = reinterpret_cast<FARPROC*>(&gNet);
    for (int ordinal = 1; ordinal <= 20; ++ordinal) {
      slot[ordinal - 1] = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
      ASSERT_NE(slot[ordinal - 1], nullptr) << ordinal;
    }
    // The version entry has ordinal 17021, outside the 1 to 20 loop, so it is bound by itself.
    gNet.NS_NetworkVersion = reinterpret_cast<decltype(gNet.NS_NetworkVersion)>(
        reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(17021))));
    // A message-only window receives posted notices without ever being shown.
    gWindow = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(gWindow, nullptr);
    uint8_t name[256] = {5, 'G', 'u', 'e', 's', 't'};
    ZoneEntry zone{};
    // The name buffer is printed on failure because the entry may leave its error text there.
    ASSERT_TRUE(gNet.NS_NetworkInit(gWindow, name, &zone)) << Text(name);
    // The zone entry begins with the node's own address as length-prefixed dotted text, which is
    // how the test learns where to reach itself.
    std::string dotted = Text(zone.bytes);
    ASSERT_EQ(zone.bytes[33], 2);
    self = {};
    self.bytes[1] = 2;
    // inet_addr already gives network byte order, so the four bytes are copied as they are. Bytes
    // 6 and 7 hold the port high byte first: 0x138B is 5003.
    uint32_t address = inet_addr(dotted.c_str());
    std::memcpy(self.bytes + 2, &address, 4);
    self.bytes[6] = 0x13;
    self.bytes[7] = 0x8B;
    const char status[] = "status of this node";
    ASSERT_EQ(gNet.NS_SetNodeStatus(status, sizeof status - 1, nullptr, 0), 0);
  }

  // Each step is guarded, since setup may have stopped halfway. The network is stopped before the
  // library is freed, because the pointers in gNet lead into that library.
  static void TearDownTestSuite() {
    if (gNet.NS_NetworkStop) gNet.NS_NetworkStop();
    if (module) FreeLibrary(module);
    if (gWindow) DestroyWindow(gWindow);
    RegDeleteKeyA(HKEY_CURRENT_USER, TCP_TEXT_SETTINGS_KEY);
    std::filesystem::remove_all(folder);
  }
};

HMODULE Plugin::module;
AddrBlock Plugin::self;
std::filesystem::path Plugin::folder;

TEST_F(Plugin, TheVersionEntryGivesItsText) {
  uint8_t text[256];
  // The return value is the length of the text: 9 + 1 + 6 + 1 + 5 = 22.
  EXPECT_EQ(gNet.NS_NetworkVersion(text), 22);
  EXPECT_EQ(Text(text), "WinSock32 TCP/IP 3.0v3");
}

TEST_F(Plugin, TheNodeServesItsStatusToItself) {
  int16_t length = 0;
  // The wait runs Idle, and Idle lets this same node answer the request. Without it nobody would
  // serve the status.
  void* status = gNet.NS_GetNodeStatus(&length, &self, Idle, 0);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(status), length), "status of this node");
  gNet.NS_FreeNodeStatus(status);
}

// Both ends live in one process: id is the guest's end, and the id collected by OnNewSession is
// the host's end of the same connection.
TEST_F(Plugin, CallsAndAttentionsGoRoundTheLoop) {
  uint16_t id = 0;
  ASSERT_EQ(gNet.NS_OpenRemoteSession(&self, &id, Idle, 0), 0);
  ASSERT_NE(id, 0);
  uint8_t buffer[4624];
  for (size_t size : {5u, 1000u, 4624u}) {
    // Refilled for each size, because the previous reply left capitals in the buffer and would
    // hide a call that was not served.
    std::memset(buffer, 'q', size);
    uint16_t length = static_cast<uint16_t>(size);
    ASSERT_EQ(gNet.NS_CallRemoteSession(id, buffer, &length, Idle, 0), 0) << size;
    EXPECT_EQ(length, size);
    EXPECT_EQ(buffer[0], 'Q');
    EXPECT_EQ(buffer[size - 1], 'Q');
  }
  // Three calls over one connection must announce one session, not three.
  ASSERT_EQ(gNewSessions.size(), 1u);
  uint16_t incoming = gNewSessions.back();
  EXPECT_NE(incoming, id);
  gAttentions.clear();
  // Sent from the host's end, so it has to arrive under the guest's id.
  ASSERT_EQ(gNet.NS_SendAttn(incoming, "a notice", 8, Idle, 0), 0);
  for (int i = 0; i < 500 && gAttentions.empty(); ++i) Idle(0);
  ASSERT_EQ(gAttentions.size(), 1u);
  EXPECT_EQ(gAttentions[0], std::make_pair(id, std::string("a notice")));

  // The host side ends the session while the guest waits for its reply.
  gCloseWhileServing = true;
  uint16_t length = 3;
  // The wait runs Idle, which runs OnRequest, which closes the host's end. The guest's call must
  // then end with an error instead of waiting for a reply.
  EXPECT_EQ(gNet.NS_CallRemoteSession(id, buffer, &length, Idle, 0), kNetNoSession);
  // The suite shares these globals, so the flag and the ids are reset for the tests that follow.
  gCloseWhileServing = false;
  gNewSessions.clear();
}

TEST_F(Plugin, TheHostsFileGivesItsZoneAndTheNodeLeavesItselfOut) {
  int16_t defaultZone = 0;
  auto* zones = static_cast<uint8_t*>(gNet.NS_GetZoneList(&defaultZone, nullptr, 0));
  ASSERT_NE(zones, nullptr);
  EXPECT_EQ(defaultZone, -1);
  int16_t count;
  // The list is a 2-byte count followed by 34-byte entries, each starting with a length-prefixed
  // name. The third name is therefore at 2 + 68.
  std::memcpy(&count, zones, 2);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(Text(zones + 2), "Local Hosts");
  EXPECT_EQ(Text(zones + 2 + 34), "Specify Host...");
  EXPECT_EQ(Text(zones + 2 + 68), "127.0.0.1");
  gNet.NS_FreeZoneList(zones);
  uint8_t zone[256] = {9, '1', '2', '7', '.', '0', '.', '0', '.', '1'};
  auto* nodes = static_cast<uint8_t*>(gNet.NS_GetNodeList(zone, Idle, 0));
  ASSERT_NE(nodes, nullptr);
  std::memcpy(&count, nodes, 2);
  // An empty result is still an allocated list with a count of 0, and it has to be freed.
  EXPECT_EQ(count, 0);
  gNet.NS_FreeNodeList(nodes);
}

TEST_F(Plugin, AMalformedFrameClosesOnlyItsConnection) {
  uint16_t id = 0;
  // A proper session is opened and proven with a call first, so that the last call can show it
  // survived the bad connection.
  ASSERT_EQ(gNet.NS_OpenRemoteSession(&self, &id, Idle, 0), 0);
  uint8_t buffer[16] = {'a', 'b'};
  uint16_t length = 2;
  ASSERT_EQ(gNet.NS_CallRemoteSession(id, buffer, &length, Idle, 0), 0);
  SOCKET raw = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  std::memcpy(&a.sin_addr, self.bytes + 2, 4);
  a.sin_port = htons(5003);
  ASSERT_EQ(connect(raw, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // The first two bytes are the length, high byte first, and it counts the 4-byte header, so 0 is
  // impossible.
  const char bad[] = "\x00\x00\x21\x00";  // a zero length
  send(raw, bad, 4, 0);
  // The node runs in this same thread. A blocking recv would keep Idle from running, and the node
  // could never close the connection.
  u_long on = 1;
  ioctlsocket(raw, FIONBIO, &on);
  int r = -1;
  for (int i = 0; i < 500; ++i) {
    Idle(0);
    char c;
    r = recv(raw, &c, 1, 0);
    // 0 is an orderly close, and an error other than "would block" is a reset. After 500 quiet
    // passes the last error is still "would block", so the check below fails.
    if (r == 0 || (r < 0 && WSAGetLastError() != WSAEWOULDBLOCK)) break;
  }
  EXPECT_TRUE(r == 0 || WSAGetLastError() == WSAECONNRESET);
  closesocket(raw);
  length = 2;
  EXPECT_EQ(gNet.NS_CallRemoteSession(id, buffer, &length, Idle, 0), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 2), "AB");
  gNet.NS_CloseRemoteSession(id, Idle, 0);
}

// The Specify Host dialog, driven from the idle procedure it calls with its own handle.
struct DialogSeen {
  bool driven = false, okDisabledAtFirst = false, closedWithZero = false;
  std::string caption, label, check;
} gDialog;

std::string ItemText(HWND dialog, int item) {
  char text[256] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

// While the dialog is open, value is its handle; a zero means there is no dialog, and the ordinary
// idle pass runs.
void NS_CALL DialogIdle(uint32_t value) {
  HWND dialog = reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
  if (value == 0) {
    // A zero before the dialog was driven does not count, so this becomes true only after the
    // dialog has been answered.
    gDialog.closedWithZero = gDialog.driven;
    return Idle(0);
  }
  // Runs once, on the first pass that finds the dialog visible. Later passes must not type again
  // or post a second OK.
  if (!IsWindow(dialog) || gDialog.driven || !IsWindowVisible(dialog)) return;
  gDialog.driven = true;
  char caption[64] = "";
  GetWindowTextA(dialog, caption, sizeof caption);
  gDialog.caption = caption;
  gDialog.label = ItemText(dialog, TCP_ITEM_LABEL);
  gDialog.check = ItemText(dialog, TCP_ITEM_PERMANENT);
  // Read before the host is typed, while the field is still as the dialog opened it.
  gDialog.okDisabledAtFirst = !IsWindowEnabled(GetDlgItem(dialog, IDOK));
  SetDlgItemTextA(dialog, TCP_ITEM_HOST, "127.0.0.1");
  CheckDlgButton(dialog, TCP_ITEM_PERMANENT, BST_CHECKED);
  // Posted, not sent, so the command is handled after this procedure has returned and not from
  // within it.
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// Tries a real top-level window, since the suite's message-only window says nothing about a
// display. Without WS_VISIBLE the probe does not appear.
bool CanShowWindows() {
  HWND probe = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (!probe) return false;
  DestroyWindow(probe);
  return true;
}

TEST_F(Plugin, SpecifyHostAsksForAHostAndKeepsItInTheHostsFile) {
  // With the environment variable set the test runs even when the probe fails, so a run that is
  // meant to have a display cannot pass by skipping.
  if (!CanShowWindows() && std::getenv("TESSORY_REQUIRE_DISPLAY") == nullptr)
    GTEST_SKIP() << "no display: the run on a private display shows the dialog";
  uint8_t zone[256] = {15};
  std::memcpy(zone + 1, "Specify Host...", 15);
  auto* nodes = static_cast<uint8_t*>(gNet.NS_GetNodeList(zone, DialogIdle, 0));
  ASSERT_TRUE(gDialog.driven);
  EXPECT_EQ(gDialog.caption, "Specify Host");
  EXPECT_EQ(gDialog.label, "&Enter a host name or IP address:");
  EXPECT_EQ(gDialog.check, "&Permanently add entry to Hosts list");
  EXPECT_TRUE(gDialog.okDisabledAtFirst);
  EXPECT_TRUE(gDialog.closedWithZero);
  ASSERT_NE(nodes, nullptr);
  int16_t count;
  std::memcpy(&count, nodes, 2);
  EXPECT_EQ(count, 0);  // the node itself, left out
  gNet.NS_FreeNodeList(nodes);
  // The entry replaces the caller's zone name with the host that was typed.
  EXPECT_EQ(Text(zone), "127.0.0.1");
  std::ifstream f(folder / "ZTHosts.TXT", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The address was already listed and is appended all the same, so duplicates are not filtered.
  EXPECT_EQ(all, "; the node itself\r\n127.0.0.1\r\n127.0.0.1\r\n");  // text mode: CR LF
  f.close();
  // The other tests count the zones from this file, so the added line is taken out again.
  std::ofstream(folder / "ZTHosts.TXT") << "; the node itself\n127.0.0.1\n";
}

}  // namespace
