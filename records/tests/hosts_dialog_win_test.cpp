// Under Wine, in-process: the Hosts dialog on the built resource library over recording
// transport entries: the zones and the hosts with their files, the first file chosen with
// Open, a zone that names this machine's zone, another zone's hosts, a zone the transport
// renames, Cancel, the dialog without zones, and an administrable host.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "hosts.h"
#include "hosts_dialog.h"
#include "list_control.h"
#include "list_window.h"
#include "open_file_dialog.h"

// What the Open dialog's library needs of its other neighbours here.
FileRecord* ConvertForeignFile(OSType, FileSpec*) { return nullptr; }
void RemoteAdministration(const uint8_t*, ConstStr255Param) {}
// With no translators counted, no index is valid, so the two stubs below only have to satisfy the
// linker and give harmless answers.
int16_t TranslatorCount(void) { return 0; }
OSType TranslatorType(int16_t) { return 0; }
const uint8_t* TranslatorExtensions(int16_t, int32_t* size) {
  *size = 0;
  return nullptr;
}
void PushHelpContext(uint16_t) {}
void PopHelpContext() {}
Boolean NetworkUp = true;
Str31 NetworkProtocol = "\x06TCP/IP";

namespace {

std::vector<std::string> gZones;  // nil list when empty
// Counts from 1: an index of 3 picks out gZones[2]. A negative one names no zone.
int16_t gZoneIndex = -1;
// The hosts of each zone: name and status.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> gHostsOf;
// The first three count blocks given back, while gLive counts status blocks handed out and not yet
// freed, so a test that ends with it at 0 has leaked none.
int gFreedZones = 0, gFreedLists = 0, gFreedStatus = 0, gLive = 0;

// Builds the list as a 16-bit count followed by 34-byte entries, so three zones take 2 + 3 * 34 =
// 104 bytes. The index is written even when there is no list. The block belongs to the caller
// until it comes back through FreeZones.
void* NS_CALL ZoneList(int16_t* index, IdleProc, uint32_t) {
  *index = gZoneIndex;
  if (gZones.empty()) return nullptr;
  auto* block = static_cast<uint8_t*>(std::calloc(1, 2 + gZones.size() * 34));
  const int16_t n = int16_t(gZones.size());
  std::memcpy(block, &n, 2);
  for (size_t i = 0; i < gZones.size(); ++i) {
    uint8_t* e = block + 2 + i * 34;
    // A length byte, then the characters. A name may have at most 32 of them, as byte 33 is set
    // apart below and nothing here checks the length.
    e[0] = uint8_t(gZones[i].size());
    std::memcpy(e + 1, gZones[i].data(), gZones[i].size());
    // A nonzero mark that a test looks for in LocalHostBlock, to show that the dialog copies this
    // byte along with the zone's name.
    e[33] = 2;
  }
  return block;
}
void NS_CALL FreeZones(void* list) {
  if (list != nullptr) ++gFreedZones;
  std::free(list);
}
// The zone is both input and output: a rename is written into the caller's buffer, which must hold
// at least 10 bytes, a length of 9 and nine characters.
void* NS_CALL NodeList(uint8_t* zone, IdleProc, uint32_t) {
  // The transport asks the user for a host and names the zone after it.
  if (std::string(reinterpret_cast<char*>(zone + 1), zone[0]) == "Specify Host")
    std::memcpy(zone, "\x09" "127.0.0.9", 10);
  const auto& hosts = gHostsOf[std::string(reinterpret_cast<char*>(zone + 1), zone[0])];
  auto* list = static_cast<uint8_t*>(std::calloc(1, 2 + hosts.size() * kHostEntrySize));
  const int16_t n = int16_t(hosts.size());
  std::memcpy(list, &n, 2);
  for (size_t i = 0; i < hosts.size(); ++i) {
    uint8_t* e = list + 2 + i * kHostEntrySize;
    e[1] = 2;
    e[5] = uint8_t(i + 1);
    // NodeStatus finds a host by this byte alone, so hosts with different statuses need names with
    // different first letters, even across zones.
    e[6] = uint8_t(hosts[i].first[0]);  // tells the hosts apart
    e[36] = uint8_t(hosts[i].first.size());
    std::memcpy(e + 37, hosts[i].first.data(), hosts[i].first.size());
  }
  return list;
}
void NS_CALL FreeList(void* list) {
  if (list != nullptr) ++gFreedLists;
  std::free(list);
}
// Searches every zone, since the address does not tell which one the host was listed under; the
// first match in the map's key order wins. The caller owns the copy and returns it through
// FreeStatus. Without a match the result is null with length 0, and gLive stays as it was.
void* NS_CALL NodeStatus(int16_t* length, const AddrBlock* node, IdleProc, uint32_t) {
  for (const auto& zone : gHostsOf)
    for (const auto& host : zone.second)
      if (uint8_t(host.first[0]) == node->bytes[6]) {
        void* copy = std::malloc(host.second.size());
        std::memcpy(copy, host.second.data(), host.second.size());
        *length = int16_t(host.second.size());
        ++gLive;
        return copy;
      }
  *length = 0;
  return nullptr;
}
void NS_CALL FreeStatus(void* status) {
  if (status != nullptr) {
    ++gFreedStatus;
    --gLive;
  }
  std::free(status);
}

// Lays out a status block: the kind in the machine's byte order, then one zero-padded entry of
// kStatusEntrySize bytes for each name. Two names therefore give 2 + 2 * kStatusEntrySize bytes.
std::string Status(int16_t kind, const std::vector<std::string>& names) {
  std::string s(2, '\0');
  std::memcpy(&s[0], &kind, 2);
  for (const std::string& n : names) {
    std::string e(kStatusEntrySize, '\0');
    e[0] = char(n.size());
    // Replaces as many bytes as it puts in, so the entry keeps its fixed size as long as the name
    // fits behind its length byte.
    e.replace(1, n.size(), n);
    s += e;
  }
  return s;
}

// The rows of a dialog's list item (the zones' plain text, the hosts' cells joined by "|",
// icons as #id.image),
// "-" in front of an unselectable row and "*" in front of the selected one.
std::vector<std::string> Rows(HWND d, int item) {
  std::vector<std::string> rows;
  ListHandle list = ListOfItemWindow(GetDlgItem(d, item));
  // A dialog without this list gives no rows instead of failing.
  if (list == nullptr) return rows;
  int32_t selected = -1;
  ListGetSelection(list, &selected);
  for (int32_t r = 0; r < ListPtr(list)->rowCount; ++r) {
    Str255 text;
    ListGetRowText(list, r, text);
    std::string row = r == selected ? "*" : "";
    if (ListGetRowFlag(list, r, kRowFlagDisabled)) row += "-";
    if (item == 6) {  // the zones are plain rows
      row.append(reinterpret_cast<const char*>(text + 1), text[0]);
      rows.push_back(row);
      continue;
    }
    for (int i = 1; i <= text[0];) {
      if (i > 1) row += "|";
      // An icon cell is four bytes: 255, the id's high and low byte, and the image. 255, 2, 58, 3
      // reads as 2 * 256 + 58 = 570, hence "#570.3". The second condition keeps a cut-off icon
      // from being read past the row's end.
      if (text[i] == 255 && i + 3 <= text[0]) {
        row += "#" + std::to_string(text[i + 1] << 8 | text[i + 2]) + "." + std::to_string(text[i + 3]);
        i += 4;
      } else {
        // A text cell is a length byte and its characters, so "Admin" moves i on by 6.
        row.append(reinterpret_cast<const char*>(text + i + 1), text[i]);
        i += 1 + text[i];
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// What the timer callbacks read while the dialog was open. The tests compare it after HostsDialog
// has returned, when the windows can no longer be asked.
struct Seen {
  std::string title;
  bool zonesShown = false;
  std::vector<std::string> zones, hosts, zonesLater, hostsLater;
  bool openEnabled = false;
};
Seen gSeen;
std::function<void(HWND)> gAct;
HWND gDialog = nullptr;

// Passes over a hidden window, so a dialog still being built is not taken for ready. Returning
// FALSE ends the enumeration at the first match.
BOOL CALLBACK FindHosts(HWND w, LPARAM out) {
  char title[64] = "";
  GetWindowTextA(w, title, sizeof title);
  if (IsWindowVisible(w) && std::strcmp(title, "Hosts") == 0) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

// Runs from the dialog's own message loop, on the test's thread. Until the dialog is visible it
// returns with the timer still running and so tries again at the next tick.
void CALLBACK Drive(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND d = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindHosts, LPARAM(&d));
  if (d == nullptr) return;
  // Stopped before the action, so that the action runs once even if it leaves the dialog open for
  // a later timer.
  KillTimer(nullptr, timer);
  gDialog = d;
  char text[64] = "";
  GetWindowTextA(d, text, sizeof text);
  gSeen.title = text;
  gSeen.zonesShown = GetDlgItem(d, 6) != nullptr;
  // Read before gAct runs, so these rows show the dialog's initial choice and not the test's.
  gSeen.zones = Rows(d, 6);
  gSeen.hosts = Rows(d, 5);
  gSeen.openEnabled = IsWindowEnabled(GetDlgItem(d, 1));
  if (gAct) gAct(d);
}

// Posted, not sent: the dialog handles the click after the timer callback has returned, and is not
// closed underneath it. Item 1 is Open, 2 Cancel, 5 the hosts and 6 the zones.
void Press(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

// The host rows once a zone change had its time, then Open.
void CALLBACK OpenLater(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer repeats until killed, and a second tick would read the rows again and press Open
  // twice.
  KillTimer(nullptr, timer);
  gSeen.zonesLater = Rows(gDialog, 6);
  gSeen.hostsLater = Rows(gDialog, 5);
  Press(gDialog, 1);
}

class HostsWindow : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // Returning from here does not by itself keep a test's body from running, so each test asks
    // Stopped() again.
    if (Stopped()) return;
    gSeen = Seen{};
    gAct = nullptr;
    gZones = {"Local Hosts", "Specify Host", "127.0.0.9"};
    gZoneIndex = -1;
    gHostsOf.clear();
    gHostsOf["Local Hosts"] = {{"Admin", Status(768, {})},
                               {"Files", Status(512, {"Orders", "Stock"})}};
    gHostsOf["127.0.0.9"] = {{"Nine", Status(512, {"Ledger"})}};
    gFreedZones = gFreedLists = gFreedStatus = gLive = 0;
    // Clears the whole table first, so entries not set below stay null.
    NetworkEntryTable = {};
    NetworkEntryTable.NS_GetZoneList = ZoneList;
    NetworkEntryTable.NS_FreeZoneList = FreeZones;
    NetworkEntryTable.NS_GetNodeList = NodeList;
    NetworkEntryTable.NS_FreeNodeList = FreeList;
    NetworkEntryTable.NS_GetNodeStatus = NodeStatus;
    NetworkEntryTable.NS_FreeNodeStatus = FreeStatus;
    OpenFileDialogNow.options = 0;
    OpenFileDialogNow.result = kOpenChoseNothing;
    // Starts this machine's zone as "*" with a zero byte 33, so a test can tell whether the dialog
    // replaced them.
    std::memcpy(LocalHostBlock.bytes, "\x01*", 2);
    LocalHostBlock.bytes[33] = 0;
  }
  void TearDown() override { NetworkEntryTable = {}; }
  // The action must be in place before the timer starts. HostsDialog then blocks until the dialog
  // closes, and Drive gets its turn inside that call. spec_ is emptied so that nothing is left
  // from an earlier choice.
  Boolean Run(std::function<void(HWND)> act) {
    gAct = std::move(act);
    SetTimer(nullptr, 0, 50, Drive);
    spec_ = FileSpec{};
    return HostsDialog(&spec_);
  }
  std::string Text(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
  FileSpec spec_{};
};

TEST_F(HostsWindow, OpenChoosesTheFirstFileOfTheAllZonesPseudoZone) {
  if (Stopped()) return;
  EXPECT_TRUE(Run([](HWND d) { Press(d, 1); }));
  EXPECT_TRUE(gSeen.zonesShown);
  EXPECT_EQ(gSeen.zones, (std::vector<std::string>{"*Local Hosts", "Specify Host", "127.0.0.9"}));
  // Host rows cannot be selected here, so the first choice falls on row 2, "Orders". Its host is
  // taken from the heading above it, "Files".
  EXPECT_EQ(gSeen.hosts, (std::vector<std::string>{"-#570.3|Admin", "-#570.2|Files",
                                                   "*#32100.0|Orders", "#32100.0|Stock"}));
  EXPECT_TRUE(gSeen.openEnabled);
  EXPECT_EQ(spec_.kind, kRemoteFileSpec);
  EXPECT_EQ(Text(spec_.name), "Orders");
  EXPECT_EQ(Text(spec_.remote.hostName), "Files");
  EXPECT_EQ(Text(spec_.remote.zone), "*");
  EXPECT_EQ(OpenFileDialogNow.result, kOpenChoseHostedFile);
  EXPECT_EQ(Text(LocalHostBlock.bytes), "*");  // a negative index names no zone of this machine
  EXPECT_EQ(gFreedZones, 1);
  EXPECT_EQ(gFreedLists, 1);
  EXPECT_EQ(gLive, 0);
}

TEST_F(HostsWindow, AZoneOfThisMachineIsRememberedAndNamesTheFilesZone) {
  if (Stopped()) return;
  // The third zone, gZones[2], is chosen from the start in place of the first.
  gZoneIndex = 3;
  gHostsOf["127.0.0.9"] = {{"Nine", Status(512, {"Ledger"})}};
  EXPECT_TRUE(Run([](HWND d) { Press(d, 1); }));
  EXPECT_EQ(gSeen.zones[2], "*127.0.0.9");
  EXPECT_EQ(Text(spec_.name), "Ledger");
  EXPECT_EQ(Text(spec_.remote.zone), "127.0.0.9");
  EXPECT_EQ(Text(LocalHostBlock.bytes), "127.0.0.9");
  EXPECT_EQ(LocalHostBlock.bytes[33], 2);
}

TEST_F(HostsWindow, ChoosingAnotherZoneListsItsHosts) {
  if (Stopped()) return;
  EXPECT_TRUE(Run([](HWND d) {
    // The old row is deselected first. Press on the list then tells the dialog of the change, as a
    // user's click would.
    ListSelectRow(ListOfItemWindow(GetDlgItem(d, 6)), 0, false);
    ListSelectRow(ListOfItemWindow(GetDlgItem(d, 6)), 2, true);
    Press(d, 6);
    // Once the double-click time has passed the zone's hosts are shown; then Open.
    SetTimer(nullptr, 0, UINT(GetDoubleClickTime() + 300), OpenLater);
  }));
  EXPECT_EQ(gSeen.hostsLater, (std::vector<std::string>{"-#570.2|Nine", "*#32100.0|Ledger"}));
  EXPECT_EQ(Text(spec_.name), "Ledger");
  EXPECT_EQ(Text(spec_.remote.zone), "127.0.0.9");
  // One list for the zone shown at first and one for the zone chosen after it.
  EXPECT_EQ(gFreedLists, 2);
  EXPECT_EQ(gLive, 0);
}

TEST_F(HostsWindow, AZoneTheTransportRenamesIsAddedAndChosen) {
  if (Stopped()) return;
  EXPECT_TRUE(Run([](HWND d) {
    ListSelectRow(ListOfItemWindow(GetDlgItem(d, 6)), 0, false);
    ListSelectRow(ListOfItemWindow(GetDlgItem(d, 6)), 1, true);
    Press(d, 6);
    SetTimer(nullptr, 0, UINT(GetDoubleClickTime() + 300), OpenLater);
  }));
  // The new name gets a row of its own at the end, and the selection, although an equal name is
  // already listed.
  EXPECT_EQ(gSeen.zonesLater,
            (std::vector<std::string>{"Local Hosts", "Specify Host", "127.0.0.9", "*127.0.0.9"}));
  EXPECT_EQ(gSeen.hostsLater, (std::vector<std::string>{"-#570.2|Nine", "*#32100.0|Ledger"}));
  EXPECT_EQ(Text(spec_.remote.zone), "127.0.0.9");
}

TEST_F(HostsWindow, CancelChoosesNothing) {
  if (Stopped()) return;
  EXPECT_FALSE(Run([](HWND d) { Press(d, 2); }));
  EXPECT_EQ(spec_.kind, kNoFileSpec);
  EXPECT_EQ(OpenFileDialogNow.result, kOpenChoseNothing);
  // The hosts' statuses were fetched before Cancel and have to be freed on this way out too.
  EXPECT_EQ(gLive, 0);
}

TEST_F(HostsWindow, WithoutZonesTheHostsAloneOfEveryZone) {
  if (Stopped()) return;
  gZones.clear();
  gHostsOf["*"] = {{"Files", Status(512, {"Orders"})}};
  EXPECT_TRUE(Run([](HWND d) { Press(d, 1); }));
  EXPECT_FALSE(gSeen.zonesShown);
  EXPECT_EQ(gSeen.hosts, (std::vector<std::string>{"-#570.2|Files", "*#32100.0|Orders"}));
  EXPECT_EQ(Text(spec_.remote.zone), "*");
}

TEST_F(HostsWindow, WithAdministrationAnAdministeredHostCanBeChosen) {
  if (Stopped()) return;
  OpenFileDialogNow.options = kOpenFileAdministration;
  EXPECT_TRUE(Run([](HWND d) {
    // Row 2 is the file "Orders", and row 0 the host "Admin".
    ListSelectRow(ListOfItemWindow(GetDlgItem(d, 5)), 2, false);
    ListSelectRow(ListOfItemWindow(GetDlgItem(d, 5)), 0, true);
    Press(d, 1);
  }));
  // No "*" in front either: the row was read before the action, so the dialog did not choose the
  // host by itself.
  EXPECT_EQ(gSeen.hosts[0], "#570.3|Admin");  // selectable now
  EXPECT_EQ(Text(spec_.remote.hostName), "Admin");
  EXPECT_EQ(OpenFileDialogNow.result, kOpenChoseHostToAdminister);
}

}  // namespace
