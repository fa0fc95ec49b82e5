// Under Wine, in-process: the host administration after its login, over a recorded host
// that answers each command with a fixed reply. The dialog (8403) by guest and by file,
// narrowed to one file, the figures' category, and the host's listed message (8402), a
// disconnect with its delay (8406) and a message of the administrator's (8407) sent with the
// requests the host reads; a host that ends the session leaves only Done. Pictures of the
// dialog are kept beside the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "dialogs.h"
#include "file_numbers.h"
#include "hosts.h"
#include "list_control.h"
#include "list_window.h"
#include "network_entries.h"
#include "remote_administration.h"
#include "scramble.h"
#include "window_pictures.h"

namespace {

// The host: every request as sent, and the reply to each command.
std::vector<std::string> gRequests;
std::map<int, std::string> gReplies;
std::deque<std::string> gLogins;  // the login's replies in turn, before gReplies' own

int16_t NS_CALL Call(uint16_t, void* buffer, uint16_t* length, IdleProc, uint32_t) {
  const std::string request(static_cast<const char*>(buffer), *length);
  gRequests.push_back(request);
  const int command = request.size() > 2 ? uint8_t(request[2]) : -1;
  std::string reply = gReplies.count(command) ? gReplies[command] : std::string();
  if (command == kAdminLoginCommand && !gLogins.empty()) {
    reply = gLogins.front();
    gLogins.pop_front();
  }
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

// Guests A and B; users Ann (guest 0) and Bob (guest 1, flagged); Orders open by both, Bob
// marked, 59 and 1500 minutes; Stock flagged; usage 20480, 10240, 512.
std::string Status() {
  return std::string{0, 2, 2, 2} + "\x01\x02" + T("A") + T("B") + T("Ann") + char(0) + T("Bob") +
         char(0x81) + T("Orders") + W(59) + W(1500) + char(1) + char(0x03) + char(1) +
         char(0x02) + T("Stock") + W(0) + W(61) + char(0) + char(-1) + W(20480) + W(10240) +
         W(512);
}

using Step = std::function<void(HWND dialog)>;
std::vector<Step> gSteps;
size_t gNext = 0;
std::map<std::string, Step> gOthers;  // how each other dialog is answered, by its title
std::vector<std::string> gSeen;       // the titles of the other dialogs, in turn
std::vector<std::string> gShown;      // and the texts of their items

void Press(HWND dialog, int item) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(dialog, item)));
}
void Type(HWND dialog, int item, const std::string& text) {
  HWND edit = GetDlgItem(dialog, item);
  SetWindowTextA(edit, text.c_str());
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, EN_CHANGE), LPARAM(edit));
}
// The next entry of a pop-up chosen with the down arrow, as a user would.
void ChooseNext(HWND dialog, int item) {
  HWND combo = GetDlgItem(dialog, item);
  SetFocus(combo);
  PostMessageA(combo, WM_KEYDOWN, VK_DOWN, 1);
}
bool Enabled(HWND dialog, int item) { return IsWindowEnabled(GetDlgItem(dialog, item)) != 0; }
std::string ItemText(HWND dialog, int item) {
  char text[256] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}
ListHandle ListOf(HWND dialog) { return ListOfItemWindow(GetDlgItem(dialog, 6)); }
// The rows' texts, their cells joined by "|".
std::vector<std::string> Rows(HWND dialog) {
  std::vector<std::string> rows;
  ListHandle list = ListOf(dialog);
  for (int32_t row = 0; list && row < ListPtr(list)->rowCount; ++row) {
    Str255 text;
    ListGetRowText(list, row, text);
    std::string cells;
    for (int i = 1; i <= text[0];) {
      const int n = text[i];
      if (i > 1) cells += "|";
      cells.append(reinterpret_cast<const char*>(text + i + 1), size_t(n));
      i += n + 1;
    }
    rows.push_back(cells);
  }
  return rows;
}
void ClickRow(HWND dialog, int32_t row) {
  HWND window = GetDlgItem(dialog, 6);
  ListRecord* r = ListPtr(ListOf(dialog));
  LPARAM at = MAKELPARAM(r->bounds.left + 40, r->bounds.top + r->rowHeight * row + r->rowHeight / 2);
  SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window, WM_LBUTTONUP, 0, at);
}

BOOL CALLBACK AddChildText(HWND child, LPARAM into) {
  char text[400] = "";
  GetWindowTextA(child, text, sizeof text);
  *reinterpret_cast<std::string*>(into) += std::string("|") + text;
  return TRUE;
}

void CALLBACK RunNextStep(HWND, UINT, UINT_PTR, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (!d || !IsWindowVisible(d)) return;
  char title[80] = "";
  GetWindowTextA(d, title, sizeof title);
  if (std::strcmp(title, "Host Administration") != 0) {
    gSeen.push_back(title);
    std::string shown;
    EnumChildWindows(d, AddChildText, LPARAM(&shown));
    gShown.push_back(shown);
    auto answer = gOthers.find(title);
    if (answer != gOthers.end())
      answer->second(d);
    else
      Press(d, 1);
    return;
  }
  if (gNext < gSteps.size()) gSteps[gNext++](d);
}

// The requests of one command, in turn.
std::vector<std::string> Sent(int command) {
  std::vector<std::string> out;
  for (const std::string& r : gRequests)
    if (r.size() > 2 && uint8_t(r[2]) == command) out.push_back(r);
  return out;
}

class AdminDialogs : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (Stopped()) return;
    ResetFileNumberTable();
    NetworkEntryTable = {};
    NetworkEntryTable.NS_CallRemoteSession = Call;
    NetworkEntryTable.NS_OpenRemoteSession = OpenSession;
    NetworkEntryTable.NS_CloseRemoteSession = CloseSession;
    gRequests.clear();
    gReplies = {{kAdminLoginCommand, std::string(1, '\0')}, {kAdminStatusCommand, Status()},
                {kAdminActionCommand, std::string(1, '\0')},
                {kAdminSendMessageCommand, std::string(1, '\0')},
                {kAdminMessageListCommand, std::string(1, 2) + T("Hello") + T("Close now")}};
    gSteps.clear();
    gOthers.clear();
    gSeen.clear();
    gShown.clear();
    gLogins.clear();
  }
  void TearDown() override { NetworkEntryTable = {}; }
  void Run(std::vector<Step> steps) {
    gSteps = std::move(steps);
    gNext = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, RunNextStep);
    AddrBlock host{};
    host.bytes[1] = 2;
    RemoteAdministration(host.bytes, reinterpret_cast<const unsigned char*>("\x04Hild"));
    KillTimer(nullptr, timer);
    EXPECT_EQ(gNext, gSteps.size()) << "every step ran";
  }
};

TEST_F(AdminDialogs, TheHostsGuestsUsersAndFilesAreShownAndItsRequestsSent) {
  std::vector<std::string> byGuest, byFile, oneFile;
  std::string host, users, files, figures, kiloFigures, unit, kiloUnit;
  bool actsBeforeChoice = true, actsAfterChoice = false;
  gOthers["Close Files or Disconnect"] = [](HWND d) {
    Type(d, 4, "Closing soon");
    Type(d, 6, "7");
    Press(d, 1);
  };
  gOthers["Send Message"] = [](HWND d) {
    Type(d, 4, "Hi all");
    Press(d, 1);
  };
  Run({
      [&](HWND d) {
        byGuest = Rows(d);
        host = ItemText(d, 24);
        users = ItemText(d, 25);
        files = ItemText(d, 26);
        figures = ItemText(d, 28) + " " + ItemText(d, 29) + " " + ItemText(d, 30);
        unit = ItemText(d, 27);
        actsBeforeChoice = Enabled(d, 3) || Enabled(d, 4);
        UpdateWindow(d);
        EXPECT_TRUE(SaveClientPicture(d, "admin_by_guest.bmp"));
      },
      [](HWND d) { ClickRow(d, 1); },  // Ann
      [&](HWND d) { actsAfterChoice = Enabled(d, 3) && Enabled(d, 4); },
      [](HWND d) { Press(d, 4); },  // disconnect her in 7 minutes
      [](HWND d) { Press(d, 5); },  // a message to everybody
      [](HWND d) { Press(d, 2); },  // the host's first listed message
      [](HWND d) {
        SendMessageA(GetDlgItem(d, 16), BM_CLICK, 0, 0);  // by file
      },
      [&](HWND d) { byFile = Rows(d); },
      [](HWND d) { ClickRow(d, 0); },  // Orders
      [](HWND d) { Press(d, 31); },    // only its users
      [&](HWND d) {
        oneFile = Rows(d);
        UpdateWindow(d);
        EXPECT_TRUE(SaveClientPicture(d, "admin_one_file.bmp"));
      },
      [](HWND d) { ChooseNext(d, 7); },  // bytes sent
      [&](HWND d) {
        kiloFigures = ItemText(d, 28) + " " + ItemText(d, 29) + " " + ItemText(d, 30);
        kiloUnit = ItemText(d, 27);
      },
      [](HWND d) { Press(d, 1); },
  });
  EXPECT_EQ(host, "Hild");
  EXPECT_EQ(users, "2");
  EXPECT_EQ(files, "2");
  EXPECT_EQ(figures, "20480 10240 512");
  EXPECT_EQ(unit, "requests");
  EXPECT_EQ(byGuest, (std::vector<std::string>{"A", "    Ann|1", "B", "    Bob|1"}));
  EXPECT_FALSE(actsBeforeChoice);
  EXPECT_TRUE(actsAfterChoice);
  EXPECT_EQ(byFile, (std::vector<std::string>{"Orders|0:59|1 01:00", "Stock|0:00|1:01"}));
  EXPECT_EQ(oneFile, (std::vector<std::string>{"Orders|0:59|1 01:00", "    Ann", "    Bob"}));
  EXPECT_EQ(kiloFigures, "20 10 0");
  EXPECT_EQ(kiloUnit, "K bytes sent");
  EXPECT_EQ(gSeen, (std::vector<std::string>{"Close Files or Disconnect", "Send Message",
                                             "Send Listed Message"}));
  // The disconnect: user 1 (Ann), no file, no password, her name, the message, 7 minutes;
  // then the message to everybody (flag 1, nobody named, no delay).
  const std::vector<std::string> actions = Sent(kAdminActionCommand);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].substr(3), std::string("\0\x01\0\0", 4) + T("Ann") + T("") +
                                      T("Closing soon") + "\x07");
  EXPECT_EQ(actions[1].substr(3), std::string("\x01\0\0\0", 4) + T("") + T("") + T("Hi all"));
  // The listed messages asked for, and the first one sent.
  ASSERT_EQ(Sent(kAdminMessageListCommand).size(), 1u);
  const std::vector<std::string> sent = Sent(kAdminSendMessageCommand);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(6), T("") + T("Hello"));
  // The status asked again after each change; the category sent with the last.
  const std::vector<std::string> status = Sent(kAdminStatusCommand);
  ASSERT_GE(status.size(), 7u);
  EXPECT_EQ(status.back()[3], 1);
}

TEST_F(AdminDialogs, TheHostsPasswordIsAskedForAgainAfterAWrongOne) {
  gLogins = {"\x03", "\x01", std::string(1, '\0')};  // required, refused, accepted
  int typed = 0;
  bool hidden = true;
  gOthers["Administer Host"] = [&typed, &hidden](HWND d) {
    hidden = hidden && (GetWindowLongA(GetDlgItem(d, 3), GWL_STYLE) & ES_PASSWORD) != 0;
    Type(d, 3, typed++ == 0 ? "wrong" : "secret");
    Press(d, 1);
  };
  Run({[](HWND d) { Press(d, 1); }});
  ASSERT_EQ(gSeen.size(), 3u);
  EXPECT_EQ(gSeen[0], "Administer Host");
  EXPECT_TRUE(hidden) << "the password is typed unseen";
  EXPECT_NE(gShown[0].find("Password for administering \"Hild\":"), std::string::npos) << gShown[0];
  EXPECT_NE(gShown[1].find("The password for \"Hild\" is not correct."), std::string::npos)
      << gShown[1];
  EXPECT_EQ(gSeen[2], "Administer Host");
  // The password goes out scrambled, never as typed, and the status requests carry it.
  const std::vector<std::string> logins = Sent(kAdminLoginCommand);
  ASSERT_EQ(logins.size(), 3u);
  Str255 plain = {6, 's', 'e', 'c', 'r', 'e', 't'}, scrambled;
  ScrambleString(plain, scrambled, 0);
  const std::string expected(reinterpret_cast<const char*>(scrambled), 7);
  EXPECT_EQ(logins[2].substr(3, 1), "\x01");
  EXPECT_EQ(logins[2].substr(6, 7), expected);
  EXPECT_EQ(logins[2].find("secret"), std::string::npos);
  const std::vector<std::string> status = Sent(kAdminStatusCommand);
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status[0].substr(6, 7), expected);
}

TEST_F(AdminDialogs, AHostThatEndsTheSessionLeavesOnlyDone) {
  gReplies[kAdminStatusCommand] = "\x9D";
  std::string ended, figure;
  bool anyAction = true, endedShown = false, countsHidden = true;
  size_t rows = 1;
  Run({
      [&](HWND d) {
        ended = ItemText(d, 14);
        endedShown = IsWindowVisible(GetDlgItem(d, 14)) != 0;
        for (int item : {24, 25, 26}) countsHidden = countsHidden && !IsWindowVisible(GetDlgItem(d, item));
        figure = ItemText(d, 28);
        rows = Rows(d).size();
        anyAction = false;
        for (int item : {2, 3, 4, 5, 7, 15, 16, 20, 21, 31}) anyAction = anyAction || Enabled(d, item);
        UpdateWindow(d);
        EXPECT_TRUE(SaveClientPicture(d, "admin_ended.bmp"));
      },
      [](HWND d) { Press(d, 1); },
  });
  EXPECT_TRUE(endedShown);
  EXPECT_TRUE(countsHidden);
  EXPECT_EQ(ended, "Hild: The host has ended the administration session.");
  EXPECT_EQ(figure, "-");
  EXPECT_EQ(rows, 0u);
  EXPECT_FALSE(anyAction);
  EXPECT_EQ(Sent(kAdminStatusCommand).size(), 1u);  // not asked again once it ended
}

}  // namespace
