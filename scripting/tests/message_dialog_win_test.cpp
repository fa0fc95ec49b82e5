// Under Wine, in-process: DLG 5512 of the built resource library with a Show Message block,
// answered by a click posted while its modal loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_globals.h"
#include "dialog_window_test.h"
#include "dialogs.h"
#include "message_steps.h"

namespace {

struct Seen {
  std::string first, second, text;
  bool thirdVisible = true;
};
Seen gSeen;
std::vector<int> gClicks;  // items clicked, in order, once the dialog is up

std::string ItemText(HWND d, int item) {
  char text[512] = {0};
  GetDlgItemTextA(d, item, text, sizeof text);
  return text;
}

void CALLBACK Click(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND d = reinterpret_cast<HWND>(CurrentDialog);
  if (d == nullptr || !IsWindowVisible(d)) return;
  KillTimer(nullptr, timer);
  gSeen.first = ItemText(d, 1);
  gSeen.second = ItemText(d, 2);
  gSeen.text = ItemText(d, 4);
  gSeen.thirdVisible = IsWindowVisible(GetDlgItem(d, 3)) != 0;
  for (int item : gClicks)
    PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

std::string Block(const std::string& b1, const std::string& b2, const std::string& b3,
                  const std::string& text) {
  std::string block;
  for (const std::string* c : {&b1, &b2, &b3}) {
    std::string caption(34, '\0');
    caption[0] = char(c->size());
    caption.replace(1, c->size(), *c);
    block += caption;
  }
  return block + text;
}

class MessageDialog : public DialogWindowTest {
 protected:
  int16_t Run(const std::string& block, std::vector<int> clicks) {
    gSeen = Seen{};
    gClicks = std::move(clicks);
    SetTimer(nullptr, 0, 50, Click);
    return RunMessageDialog(reinterpret_cast<const uint8_t*>(block.data()), Size(block.size()));
  }
};

TEST_F(MessageDialog, TheCaptionedButtonsAndTheTextAnswerTheChoice) {
  if (Stopped()) return;
  EXPECT_EQ(Run(Block("&Yes", "&No", "", "Delete all?\rSure?"), {2}), 2);
  EXPECT_EQ(gSeen.first, "&Yes");
  EXPECT_EQ(gSeen.second, "&No");
  EXPECT_FALSE(gSeen.thirdVisible);
  EXPECT_EQ(gSeen.text, "Delete all?\r\nSure?");
}

TEST_F(MessageDialog, AHiddenButtonDoesNotAnswer) {
  if (Stopped()) return;
  // Button 2 is hidden: a click on it (as Escape would give) is passed over.
  EXPECT_EQ(Run(Block("OK", "", "", "x"), {2, 1}), 1);
}

}  // namespace
