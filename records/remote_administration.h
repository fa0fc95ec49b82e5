// Remote administration of a host that offers it (status kind 768): the login, the host's
// status of guests, users and files, its messages and the actions sent to it, all through
// commands 47 to 51 on a host session.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

constexpr int kAdminTableMax = 100;
constexpr int kAdminNameSize = 32;  // length byte and at most 31 characters
constexpr int kAdminPasswordMax = 32;

enum AdminCommand : uint8_t {
  kAdminStatusCommand = 47,
  kAdminActionCommand = 48,
  kAdminLoginCommand = 49,
  kAdminSendMessageCommand = 50,
  kAdminMessageListCommand = 51,
};

// Outcomes of a status request besides the host's own (0 or more, or negative).
constexpr int16_t kAdminEmptyReply = -109;
constexpr int16_t kAdminSessionEnded = -99;  // a reply of the one byte 0x9D

struct AdminGuest {
  uint8_t name[kAdminNameSize];
  uint8_t expanded;
};
struct AdminUser {
  int16_t openFiles;
  uint8_t guest;  // 0-based number of its guest
  uint8_t name[kAdminNameSize];
  uint8_t flag;
};
struct AdminFile {
  uint16_t minutes[2];
  uint8_t userState[kAdminTableMax];  // 0, 1 open, 2 marked
  uint8_t name[kAdminNameSize];
  uint8_t flag;
};

// The state of one administration, for the life of its dialog.
struct ServerAdminState {
  void* dialog;
  void* list;
  uint32_t lastRefresh;  // the largest value once the session has ended
  uint8_t password[kAdminPasswordMax + 1];  // scrambled
  uint8_t hostName[kAdminPasswordMax + 1];
  FileNumber fileNumber;
  int16_t delayMinutes;
  uint16_t listSerial;  // as the host sent it
  int8_t partNumber;
  int16_t status;
  uint8_t category;
  int8_t guestFilter, fileFilter;  // -1 all
  uint8_t view;                    // 0 by guest, 1 by file
  uint16_t usage[3];
  int16_t guestCount, userCount, fileCount;
  // The dialog's pop-up menus (categories 8403, files 8404, guests 8405) and the target the
  // chosen row names for command 48 (1-based numbers, 0 none; names as the host sent them).
  void* menus[3];
  uint8_t targetUser, targetFile;
  uint8_t targetUserName[kAdminNameSize], targetFileName[kAdminNameSize];
  AdminGuest guests[kAdminTableMax];
  AdminUser users[kAdminTableMax];
  AdminFile files[kAdminTableMax];
};

// The whole administration of the host of that address block (36 bytes) and name.
void RemoteAdministration(const uint8_t* hostAddress, ConstStr255Param hostName);

// Alert 10000 with the item of string list 8400, its ^1 filled in with param.
void AdminAlert(int16_t stringIndex, ConstStr255Param param);

// Command 49 without a password: true when the host requires one; open when the host's
// answer lets the administrator in as it is.
Boolean QueryAdminAccess(FileNumber fileNumber, Boolean* open);
// Command 49 with the password (scrambled here): true when the host accepts it.
Boolean SendAdminPassword(FileNumber fileNumber, ConstStr255Param password);
// The password as it goes to the host: scrambled, cut to 32 characters.
void ScrambleAdminPassword(ConstStr255Param password, Str255 scrambled);

// The administration dialog (8403) over a host the administrator is logged in to: its
// tables refreshed, messages and actions sent, until Done or a close request from a host.
void AdministerHost(ServerAdminState& state);

// Merges one part of a status reply into the tables; first is true for the first part of a
// request (the tables are filled from their start again). The result is the reply's first
// byte (further parts, 0 the last, negative an error), kAdminEmptyReply for an empty reply,
// kAdminSessionEnded for 0x9D; a reply that does not hold what its counts say is refused
// whole (kAdminEmptyReply) and changes nothing.
int16_t MergeAdminStatusReply(ServerAdminState& state, const uint8_t* reply, int32_t length,
                              Boolean first);
// Command 47 repeated until the last part; the tables merged. The status is kept in state.
int16_t RequestServerStatus(ServerAdminState& state);

// The texts of a message-list reply (command 51) as a count and up to max texts; -1 when the
// reply does not hold what it says, 0 texts when it is empty.
int16_t ReadAdminMessageList(const uint8_t* reply, int32_t length, Str255* texts, int16_t max);

// The usage figures as the dialog shows them, and the item of string list 8400 naming their
// unit: in kilobytes (divided by 1024) for categories 1 and 2 when the first two figures are
// both at least 10240.
void AdminUsageFigures(const ServerAdminState& state, uint16_t shown[3], int16_t* unitString);

// Minutes as days, hours and minutes: "0:59", "1 01:00" (separator of the system formats).
void FormatMinutes(uint16_t minutes, Str255 text);
void FormatMinutesWith(uint16_t minutes, uint8_t separator, Str255 text);
