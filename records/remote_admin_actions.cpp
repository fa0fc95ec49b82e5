// What the administration dialog sends: the host's listed messages (commands 51 and 50) and
// the close, disconnect and message requests of command 48, each with its dialog.
#include <cstring>

#include "dialogs.h"
#include "file_commands.h"
#include "password_records.h"
#include "remote_admin_dialog.h"
#include "remote_administration.h"
#include "tb_menus.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

namespace {

constexpr int16_t kMessageDialog = 8402, kDelayDialog = 8406, kOwnMessageDialog = 8407;
constexpr int16_t kMessageMenu = 8402;
// Item numbers are per dialog: 3 is the pop-up in dialog 8402 but the unit text in dialog 8406,
// while 1 and 2 mean Send and Cancel in each of the three.
constexpr int16_t kSendItem = 1, kCancelItem = 2, kMessagePopup = 3;
constexpr int16_t kUnitItem = 3, kTextItem = 4, kDelayItem = 6;
constexpr int16_t kAdminStrings = 8400, kNoMessagesString = 8, kRefusedString = 10,
                  kMessageRefusedString = 14;
constexpr int16_t kMaxMessages = 64;
constexpr uint8_t kMinDelay = 2, kMaxDelay = 255;

// One buffer holds the request and then the reply over it, so a reply must be read before the
// buffer is wiped or the next request is built.
unsigned char gRequest[kFileRequestSize];

// Copies a text with its length byte and returns the bytes used: "abc" takes 4, an empty text 1.
// The caller must leave room for it.
int16_t Put(uint8_t* at, ConstStr255Param text) {
  std::memcpy(at, text, size_t(text[0]) + 1);
  return int16_t(text[0] + 1);
}

// The reply's first byte, or -1 for an empty reply.
int16_t Send(const ServerAdminState& state, uint8_t command, int16_t length) {
  // length goes in as the request's size and comes back as the reply's, so the test below is on
  // the reply.
  SendFileCommand(gRequest, state.fileNumber, command, &length);
  // The byte is sign-extended: 0x9D comes back as -99, which is why callers compare with the same
  // casts.
  const int16_t status = length > 0 ? int16_t(int8_t(gRequest[0])) : int16_t(-1);
  WipePasswordBytes(gRequest, sizeof gRequest);  // the scrambled password went out in it
  return status;
}

// The prompt of an action by its target (string list 8400).
int16_t PromptString(const ServerAdminState& state, int16_t action) {
  const bool user = state.targetUser != 0, file = state.targetFile != 0;
  switch (action) {
    case 3: return file ? 9 : 25;
    case 4: return user ? 11 : 12;
    default: return user && file ? 22 : user ? 23 : file ? 24 : 26;
  }
}

}  // namespace

int16_t GetAdminMessageList(ServerAdminState& state, void* menu) {
  std::memset(gRequest, 0, 7);
  const int16_t length = int16_t(6 + Put(gRequest + 6, state.password));
  int16_t reply = length;
  SendFileCommand(gRequest, state.fileNumber, kAdminMessageListCommand, &reply);
  Str255 texts[kMaxMessages];
  // Texts past the 64th are dropped, and a reply whose texts run past its end gives -1, taken
  // below as an empty list.
  int16_t count = reply > 0 ? ReadAdminMessageList(gRequest, reply, texts, kMaxMessages) : 0;
  if (count < 0) count = 0;
  // Read before the wipe, which would erase the byte. Only a reply of exactly one byte counts as
  // the end of the session.
  if (reply == 1 && gRequest[0] == 0x9D) state.status = kAdminSessionEnded;
  WipePasswordBytes(gRequest, sizeof gRequest);
  auto* m = static_cast<MenuHandle>(menu);
  // Without a menu the caller still gets the count.
  if (m == nullptr) return count;
  while (CountMItems(m) > 0) DelMenuItem(m, CountMItems(m));
  for (int16_t i = 0; i < count; ++i) {
    M_AppendMenu(m, reinterpret_cast<const unsigned char*>("\x01x"));
    // The text is set on a placeholder item because appending it directly would let menu
    // metacharacters in it take effect.
    SetItem(m, CountMItems(m), texts[i]);
  }
  if (count == 0) {
    Str255 none;
    GetIndString(none, kAdminStrings, kNoMessagesString);
    M_AppendMenu(m, reinterpret_cast<const unsigned char*>("\x01x"));
    SetItem(m, 1, none);
    DisableItem(m, 1);
  }
  return count;
}

// The request is six zero bytes, the password and the text, each text with its length byte: a
// password of 4 and a text of 10 characters make 6 + 5 + 11 = 22 bytes.
Boolean SendAdminMessage(ServerAdminState& state, ConstStr255Param text) {
  std::memset(gRequest, 0, 6);
  int16_t length = 6;
  length = int16_t(length + Put(gRequest + length, state.password));
  length = int16_t(length + Put(gRequest + length, text));
  const int16_t status = Send(state, kAdminSendMessageCommand, length);
  if (status == int16_t(int8_t(0x9D))) state.status = kAdminSessionEnded;
  return status == 0;
}

void AdminMessageDialog(ServerAdminState& state) {
  MenuHandle menu = ML_GetMenu(kMessageMenu);
  if (menu == nullptr) return;
  const unsigned char empty[1] = {0};
  ParamText(empty, state.targetFileName, state.targetUserName, empty);
  DialogPtr dialog = GetNewDialog(kMessageDialog, 0);
  if (dialog == nullptr) {
    M_DisposeMenu(menu);
    return;
  }
  // The host is asked before the dialog is shown, so the pop-up is complete when it appears.
  const int16_t count = GetAdminMessageList(state, menu);
  InstallPopupMenuItem(kMessagePopup, 0, 1, menu, 0, false, true);
  EnableDItem(kSendItem, count > 0);
  EnableDItem(kMessagePopup, count > 0);
  ShowDialog(dialog);
  int16_t item = 0;
  do ModalDialog(dialog, &item);
  while (item != kSendItem && item != kCancelItem);
  Str255 text = {0};
  // The choice is read while the dialog and its menu still exist; both are disposed of next.
  if (item == kSendItem && count > 0) GetItem(menu, GetPopupItemValue(kMessagePopup), text);
  DisposeDialog(&dialog);
  M_DisposeMenu(menu);
  // No alert when the session has ended: the status set by SendAdminMessage makes the
  // administration dialog's next refresh show that instead.
  if (item == kSendItem && count > 0 && !SendAdminMessage(state, text) &&
      state.status != kAdminSessionEnded)
    AdminAlert(kMessageRefusedString, text);
}

// After the six-byte head come password, user name, file name and message. An empty text still
// takes its length byte, so the order holds without a target. With a 4-character password, user
// "Ann", no file, no message and action 3, the length is 6 + 5 + 4 + 1 + 1 + 1 = 18.
int16_t BuildAdminAction(const ServerAdminState& state, int16_t action, ConstStr255Param message,
                         uint8_t delay, uint8_t* request) {
  std::memset(request, 0, 6);
  request[3] = action == 5 ? 1 : 0;
  request[4] = state.targetUser;
  request[5] = state.targetFile;
  int16_t length = 6;
  length = int16_t(length + Put(request + length, state.password));
  length = int16_t(length + Put(request + length, state.targetUserName));
  length = int16_t(length + Put(request + length, state.targetFileName));
  length = int16_t(length + Put(request + length, message));
  if (action == 3 || action == 4) request[length++] = delay;
  return length;
}

void AdminActionDialog(ServerAdminState& state, int16_t action) {
  const bool delayed = action == 3 || action == 4;
  Str255 heading = {0}, prompt, unit = {0};
  if (delayed) {
    // Actions 3 and 4 take headings 20 and 21 here, and units 18 and 19 below.
    GetIndString(heading, kAdminStrings, int16_t(action + 17));
    GetIndString(unit, kAdminStrings, int16_t(action + 15));
  }
  GetIndString(prompt, kAdminStrings, PromptString(state, action));
  ParamText(heading, state.targetFileName, state.targetUserName, prompt);
  DialogPtr dialog = GetNewDialog(delayed ? kDelayDialog : kOwnMessageDialog, 0);
  if (dialog == nullptr) return;
  SetEditItemMaxLength(kTextItem, 255);
  if (delayed) {
    SetIText(kUnitItem, unit);
    Str255 minutes;
    NumToString(state.delayMinutes, minutes);
    SetIText(kDelayItem, minutes);
    SetEditItemMaxLength(kDelayItem, 3);
  }
  ShowDialog(dialog);
  int16_t item = 0;
  int32_t delay = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kCancelItem) break;
    if (item != kSendItem) continue;
    if (!delayed) break;
    // The delay: a whole number of minutes from 2 to 255, else the dialog stays.
    Str255 minutes;
    GetIText(kDelayItem, minutes);
    // Checked before conversion, so an empty or signed entry never reaches StringToNum. "007"
    // passes as 7; "1" and "300" are digits but fail the range test and beep.
    bool digits = minutes[0] > 0 && minutes[0] <= 3;
    for (int i = 1; digits && i <= minutes[0]; ++i) digits = minutes[i] >= '0' && minutes[i] <= '9';
    if (digits) StringToNum(minutes, &delay);
    if (digits && delay >= kMinDelay && delay <= kMaxDelay) break;
    SysBeep(1);
    SelIText(dialog, kDelayItem, 0, 32767);
  }
  Str255 message = {0};
  if (item == kSendItem) GetIText(kTextItem, message);
  DisposeDialog(&dialog);
  if (item != kSendItem) return;
  // Kept only once Send is accepted, so the next delay dialog starts from it and a cancelled one
  // changes nothing.
  if (delayed) state.delayMinutes = int16_t(delay);
  // For action 5 delay is still 0 and is left out of the request.
  const int16_t length = BuildAdminAction(state, action, message, uint8_t(delay), gRequest);
  const int16_t status = Send(state, kAdminActionCommand, length);
  if (status == int16_t(int8_t(0x9D)))
    state.status = kAdminSessionEnded;
  else if (status != 0)
    AdminAlert(kRefusedString, message);
}
