// Remote administration of a host: the session and a file number bound to it, the login
// (with a password when the host asks for one) and the status requests.
#include "remote_administration.h"

#include <cstring>
#include <new>

#include "dialogs.h"
#include "file_commands.h"
#include "host_requests.h"
#include "hosts.h"
#include "password_records.h"
#include "pstring.h"
#include "scramble.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kAdminStrings = 8400;
constexpr int16_t kNoSessionString = 16, kWrongPasswordString = 7, kLastWrongPasswordString = 15;
constexpr int16_t kAdminAlert = 10000;
constexpr int16_t kPasswordDialog = 8400;
constexpr int16_t kPasswordItem = 3, kPasswordMax = 31;
constexpr int kPasswordTries = 3;
constexpr uint8_t kPasswordRequired = 3, kRefused = 1, kAccepted = 0;
constexpr int16_t kInitialDelay = 5;
// Parts a host may send for one request; a host that never sends its last part is cut off.
constexpr int kMaxStatusParts = 127;

unsigned char gRequest[kFileRequestSize];

// text cut to at most max characters, its length byte with it.
void CutText(ConstStr255Param text, StringPtr out, int max) {
  out[0] = uint8_t(text[0] > max ? max : text[0]);
  std::memcpy(out + 1, text + 1, out[0]);
}

// Command 49: the flag at 3, the scrambled password at 6, one zero byte after it. The reply's
// status, or -1 for an empty reply.
int16_t SendLogin(FileNumber fileNumber, ConstStr255Param scrambled) {
  std::memset(gRequest, 0, 8);
  gRequest[3] = scrambled[0] != 0;
  std::memcpy(gRequest + 6, scrambled, size_t(scrambled[0]) + 1);
  gRequest[7 + scrambled[0]] = 0;
  int16_t length = int16_t(8 + scrambled[0]);
  SendFileCommand(gRequest, fileNumber, kAdminLoginCommand, &length);
  return length > 0 ? int16_t(gRequest[0]) : int16_t(-1);
}

// Dialog 8400: the password for the host; false on Cancel or when there is no dialog.
Boolean AskAdminPassword(ConstStr255Param hostName, Str255 password) {
  password[0] = 0;
  const unsigned char empty[1] = {0};
  ParamText(hostName, empty, empty, empty);
  DialogPtr dialog = GetNewDialog(kPasswordDialog, 0);
  if (dialog == nullptr) return false;
  SetPasswordItem(kPasswordItem, kPasswordMax);  // typed unseen, at most 31 characters
  ShowDialog(dialog);
  int16_t item = 0;
  do ModalDialog(dialog, &item);
  while (item != 1 && item != 2);
  if (item == 1) {
    GetIText(kPasswordItem, password);
    if (password[0] > kPasswordMax) password[0] = kPasswordMax;
  }
  DisposeDialog(&dialog);
  return item == 1;
}

}  // namespace

void AdminAlert(int16_t stringIndex, ConstStr255Param param) {
  Str255 text;
  GetIndString(text, kAdminStrings, stringIndex);
  // The alert shows ^0 alone: the text's own ^1 is filled in first.
  const unsigned char empty[1] = {0};
  const unsigned char* const params[4] = {empty, param, empty, empty};
  SubstituteParamStrings(params, text);
  ParamText(text, param, empty, empty);
  DoAlert(kAdminAlert, kStopAlert);
}

void ScrambleAdminPassword(ConstStr255Param password, Str255 scrambled) {
  Str255 cut;
  CutText(password, cut, kAdminPasswordMax);
  ScrambleString(cut, scrambled, 0);
  WipePasswordBytes(cut, sizeof cut);
}

Boolean QueryAdminAccess(FileNumber fileNumber, Boolean* open) {
  const unsigned char none[1] = {0};
  const int16_t status = SendLogin(fileNumber, none);
  // Only the host's plain acceptance lets the administrator in: a failed call or a host
  // that offers no administration answers with other bytes.
  *open = status == kAccepted;
  return status == kPasswordRequired;
}

Boolean SendAdminPassword(FileNumber fileNumber, ConstStr255Param password) {
  Str255 scrambled;
  ScrambleAdminPassword(password, scrambled);
  const Boolean accepted = SendLogin(fileNumber, scrambled) == kAccepted;
  WipePasswordBytes(scrambled, sizeof scrambled);
  return accepted;
}

int16_t RequestServerStatus(ServerAdminState& state) {
  uint8_t part = 0;
  int16_t status = 0;
  for (int asked = 0;; ++asked) {
    if (asked > kMaxStatusParts) {
      status = kAdminEmptyReply;
      break;
    }
    const uint8_t* password = state.password;
    std::memset(gRequest, 0, 8);
    gRequest[3] = state.category;
    std::memcpy(gRequest + 4, &state.listSerial, 2);
    std::memcpy(gRequest + 6, password, size_t(password[0]) + 1);
    gRequest[7 + password[0]] = part;
    int16_t length = int16_t(8 + password[0]);
    SendFileCommand(gRequest, state.fileNumber, kAdminStatusCommand, &length);
    status = MergeAdminStatusReply(state, gRequest, length, asked == 0);
    if (status <= 0) break;
    part = gRequest[0];
  }
  state.status = status;
  state.partNumber = int8_t(part);
  return status;
}

void RemoteAdministration(const uint8_t* hostAddress, ConstStr255Param hostName) {
  HostClosePending = false;
  AddrBlock host;
  std::memcpy(host.bytes, hostAddress, sizeof host.bytes);
  uint16_t session = 0;
  HostSessionFor(host, &session);
  if (session == 0) {
    AdminAlert(kNoSessionString, hostName);
    return;
  }
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  FileNumberEntry* entry = GetFileNumberEntry(number);
  if (entry == nullptr) {
    ReleaseHostSession(nullptr, session);
    return;
  }
  entry->Kind = kFileNumberOnHost;
  entry->EngineRef = kNoEngineRef;
  entry->HostSession = int16_t(session);
  Boolean access = false;
  Str255 password = {0};
  if (QueryAdminAccess(number, &access)) {
    for (int tries = 1; tries <= kPasswordTries; ++tries) {
      if (!AskAdminPassword(hostName, password)) break;
      if (SendAdminPassword(number, password)) {
        access = true;
        break;
      }
      AdminAlert(tries == kPasswordTries ? kLastWrongPasswordString : kWrongPasswordString,
                 hostName);
    }
  }
  if (access) {
    auto* state = new (std::nothrow) ServerAdminState{};
    if (state != nullptr) {
      state->fileNumber = number;
      ScrambleAdminPassword(password, state->password);
      CutText(hostName, state->hostName, kAdminPasswordMax);
      state->delayMinutes = kInitialDelay;
      state->guestFilter = state->fileFilter = -1;
      AdministerHost(*state);
      WipePasswordBytes(state->password, sizeof state->password);
      delete state;
    }
  }
  WipePasswordBytes(password, sizeof password);
  entry->Kind = kFileNumberReserved;
  entry->HostSession = 0;
  FreeFileNumber(number);
  ReleaseHostSession(nullptr, session);
}
