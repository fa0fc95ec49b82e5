// The host administration dialog (8403): the host's guests, users and files by guest or by
// file, narrowed to one guest or file, the usage figures, refreshed while it is up; its
// buttons send the host's own messages, close and disconnect requests and messages of the
// administrator's (remote_admin_actions.cpp).
#include <cstring>
#include <vector>

#include "dialogs.h"
#include "host_requests.h"
#include "list_control.h"
#include "pstring.h"
#include "record_clock.h"
#include "remote_admin_dialog.h"
#include "remote_administration.h"
#include "tb_menus.h"
#include "tb_mouse.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int16_t kAdminDialog = 8403;
constexpr int16_t kDoneItem = 1, kListedMessageItem = 2, kCloseFilesItem = 3,
                  kDisconnectItem = 4, kMessageItem = 5, kListItem = 6, kCategoryPopup = 7,
                  kFirstHeading = 8, kSecondHeading = 9, kEndedText = 14, kByGuestRadio = 15,
                  kByFileRadio = 16, kFilePopup = 20, kGuestPopup = 21, kRefreshItem = 22,
                  kPictureItem = 23, kHostNameItem = 24, kFirstFigureItem = 28,
                  kShowOnlyItem = 31, kToggleItem = 32;
constexpr int16_t kCategoryMenu = 8403, kFilesMenu = 8404, kGuestsMenu = 8405;
constexpr int16_t kAdminStrings = 8400, kEndedString = 13;
constexpr int16_t kAdminPicture = 8410, kCheckBitmaps = 540;
constexpr int16_t kSmallSize = 8;
constexpr uint32_t kRefreshTicks = 900;
constexpr uint32_t kEnded = 0xFFFFFFFFu;  // no refreshes once the session has ended
constexpr int kMaxRows = 2000;

// What a row of the list stands for (-1: none).
struct AdminRow {
  // The indexes are zero-based into the state's tables. A guest row sets only guest, a file row
  // only file; a row under either sets more than one.
  int16_t guest = -1, user = -1, file = -1;
};

struct AdminWork {
  ListHandle list = nullptr;
  std::vector<AdminRow> rows;
};

// File-wide, so only one administration dialog can be up at a time.
AdminWork gWork;

// Makes a length-prefixed text from a C string; the length must fit in one byte.
void Text(Str255 out, const char* text) {
  out[0] = uint8_t(std::strlen(text));
  std::memcpy(out + 1, text, out[0]);
}

void Number(int32_t n, Str255 out) { NumToString(n, out); }

// A name cut to the table's width, indented by four spaces when asked.
void RowName(const uint8_t* name, bool indented, Str255 out) {
  out[0] = 0;
  if (indented) Text(out, "    ");
  const int n = name[0] < kAdminNameSize ? name[0] : kAdminNameSize - 1;
  std::memcpy(out + 1 + out[0], name + 1, size_t(n));
  out[0] = uint8_t(out[0] + n);
}

// Keeps the list and gWork.rows in step: row i on screen is described by rows[i], which is how a
// selection is turned back into a guest, user or file. It returns false at 2000 rows or when the
// list refuses, with neither one changed.
bool AddRow(ListHandle list, const Str255 cells, const AdminRow& what) {
  if (int(gWork.rows.size()) >= kMaxRows) return false;
  // Taken before the row is added, since the old count is the new row's index.
  const int32_t row = ListPtr(list)->rowCount;
  if (!ListAddRows(list, -1, 1)) return false;
  ListSetRowText(list, row, cells);
  gWork.rows.push_back(what);
  return true;
}

// The name column is always there; a zero position leaves out that further column.
void SetColumns(ListHandle list, int16_t second, int16_t third) {
  Str255 columns = {0};
  AppendListColumn(columns, false, 0, 1500);
  if (second) AppendListColumn(columns, true, second, 60);
  if (third) AppendListColumn(columns, true, third, 60);
  ListSetColumns(list, columns);
}

// A file row: its name and its two numbers of minutes.
void AddFileRow(const ServerAdminState& state, int16_t file) {
  const AdminFile& f = state.files[file];
  Str255 cells = {0}, cell;
  RowName(f.name, false, cell);
  AppendListCell(cells, cell);
  FormatMinutes(f.minutes[0], cell);
  AppendListCell(cells, cell);
  FormatMinutes(f.minutes[1], cell);
  AppendListCell(cells, cell);
  AdminRow what;
  what.file = file;
  if (!AddRow(gWork.list, cells, what)) return;
  // AddRow appends at the end, so the last row is the one just made.
  const int32_t row = ListPtr(gWork.list)->rowCount - 1;
  ListSetRowFlag(gWork.list, row, kRowFlagNoCheck, 1);
  if (f.flag) ListSetRowFlag(gWork.list, row, kRowFlagStyled, 1);
}

void AddUserRow(const ServerAdminState& state, int16_t user, int16_t file, bool flagged) {
  const AdminUser& u = state.users[user];
  Str255 cells = {0}, cell;
  RowName(u.name, true, cell);
  AppendListCell(cells, cell);
  Number(u.openFiles, cell);
  // Under a file the row shows the name alone; the count of open files belongs to the by-guest
  // view.
  if (file < 0) AppendListCell(cells, cell);
  AdminRow what;
  what.user = user;
  what.guest = u.guest;
  what.file = file;
  if (!AddRow(gWork.list, cells, what)) return;
  const int32_t row = ListPtr(gWork.list)->rowCount - 1;
  ListSetRowFlag(gWork.list, row, kRowFlagNoCheck, 1);
  if (flagged) ListSetRowFlag(gWork.list, row, kRowFlagStyled, 1);
}

// A pop-up's menu: item 1 kept, then a separator and one item per name.
void FillNamesMenu(MenuHandle menu, int16_t popup, int8_t* filter, int16_t count,
                   const uint8_t* (*name)(const ServerAdminState&, int16_t),
                   const ServerAdminState& state) {
  if (menu == nullptr) return;
  while (CountMItems(menu) > 1) DelMenuItem(menu, CountMItems(menu));
  if (count > 0) M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x02(-"));
  for (int16_t i = 0; i < count; ++i) {
    // Appended as a placeholder and then named, so that a host's name is taken as it is.
    M_AppendMenu(menu, reinterpret_cast<const unsigned char*>("\x01x"));
    Str255 text;
    RowName(name(state, i), false, text);
    SetItem(menu, CountMItems(menu), text);
  }
  // The host's tables may have shrunk since the filter was set; an index past the end falls back
  // to no filter rather than naming an entry that is gone.
  if (*filter >= count) *filter = -1;
  // Item 1 means no filter and item 2 is the separator, so entry 0 is item 3. AdminItem undoes
  // this by subtracting 3.
  InstallPopupMenuItem(popup, 0, int16_t(*filter < 0 ? 1 : *filter + 3), menu, 0, false, true);
}

// The list's row style hook: it is given only the row, so the list comes from CurrentList.
void BoldRow(int32_t row) { ListRowStyleBold(CurrentList, row); }

const uint8_t* FileName(const ServerAdminState& s, int16_t i) { return s.files[i].name; }
const uint8_t* GuestName(const ServerAdminState& s, int16_t i) { return s.guests[i].name; }

}  // namespace

void FillAdminFilesMenu(ServerAdminState& state) {
  FillNamesMenu(static_cast<MenuHandle>(state.menus[1]), kFilePopup, &state.fileFilter,
                state.fileCount, FileName, state);
}

void FillAdminGuestsMenu(ServerAdminState& state) {
  FillNamesMenu(static_cast<MenuHandle>(state.menus[2]), kGuestPopup, &state.guestFilter,
                state.guestCount, GuestName, state);
}

// A user or file of 0 means none. The names are copied, cut to fit, so they outlive a later
// refresh of the tables.
void SetAdminTarget(ServerAdminState& state, uint8_t user, uint8_t file, ConstStr255Param userName,
                    ConstStr255Param fileName) {
  state.targetUser = user;
  state.targetFile = file;
  PStrCopyCut(userName, state.targetUserName, kAdminNameSize - 1);
  PStrCopyCut(fileName, state.targetFileName, kAdminNameSize - 1);
}

void RebuildAdminDialog(ServerAdminState& state) {
  ListHandle list = gWork.list;
  // 1. The counts, the figures' unit and the host.
  Str255 users, files, unit, figure;
  Number(state.userCount, users);
  Number(state.fileCount, files);
  uint16_t shown[3];
  int16_t unitString = 0;
  // Picks the figures for the chosen category and the unit string that goes with them, so both
  // must come from the same call.
  AdminUsageFigures(state, shown, &unitString);
  GetIndString(unit, kAdminStrings, unitString);
  ParamTextRedraw(users, files, unit, state.hostName);
  for (int i = 0; i < 3; ++i) {
    Number(shown[i], figure);
    SetIText(int16_t(kFirstFigureItem + i), figure);
  }
  // 2. The rows of the view.
  ListDeleteRows(list, 0, ListPtr(list)->rowCount);
  gWork.rows.clear();
  const unsigned char empty[1] = {0};
  if (state.view == 1) {
    SetColumns(list, 150, 210);
    // Filled before the filter is read, because filling resets a filter that no longer fits the
    // table. The row loops below can then index with it.
    FillAdminFilesMenu(state);
    if (state.fileFilter < 0) {
      for (int16_t f = 0; f < state.fileCount; ++f) AddFileRow(state, f);
    } else {
      const int16_t f = state.fileFilter;
      AddFileRow(state, f);
      for (int16_t u = 0; u < state.userCount; ++u) {
        // State 1 means the user has the file open and 2 comes from the reply's second set of
        // bits; users in state 0 get no row, and those in state 2 are drawn bold.
        const uint8_t st = state.files[f].userState[u];
        if (st != 0) AddUserRow(state, u, f, state.users[u].flag || st == 2);
      }
    }
  } else {
    // This view has two columns, matching the two cells that AddUserRow gives a row without a
    // file.
    SetColumns(list, 150, 0);
    FillAdminGuestsMenu(state);
    if (state.guestFilter < 0) {
      for (int16_t g = 0; g < state.guestCount; ++g) {
        Str255 cells = {0}, cell;
        RowName(state.guests[g].name, false, cell);
        AppendListCell(cells, cell);
        AdminRow what;
        what.guest = g;
        // A refused row ends the loop, since the limit would refuse the later guests too.
        if (!AddRow(list, cells, what)) break;
        // The check mark shows whether the guest is expanded; the other kinds of row are flagged
        // to have none.
        ListSetRowFlag(list, ListPtr(list)->rowCount - 1, kRowFlagCheck,
                       state.guests[g].expanded ? 1 : 0);
        // A collapsed guest keeps its own row, but its users are skipped.
        if (!state.guests[g].expanded) continue;
        for (int16_t u = 0; u < state.userCount; ++u)
          if (state.users[u].guest == g) AddUserRow(state, u, -1, state.users[u].flag != 0);
      }
    } else {
      for (int16_t u = 0; u < state.userCount; ++u) {
        // users[u].guest is an index into the guests table, so it can be compared with the filter
        // directly.
        if (state.users[u].guest != state.guestFilter) continue;
        AddUserRow(state, u, -1, state.users[u].flag != 0);
        for (int16_t f = 0; f < state.fileCount; ++f) {
          if (state.files[f].userState[u] == 0) continue;
          Str255 cells = {0}, cell;
          // Eight spaces put a file below its user, which is indented by four.
          Text(cell, "        ");
          const int n = state.files[f].name[0] < kAdminNameSize ? state.files[f].name[0]
                                                                : kAdminNameSize - 1;
          std::memcpy(cell + 1 + cell[0], state.files[f].name + 1, size_t(n));
          cell[0] = uint8_t(cell[0] + n);
          AppendListCell(cells, cell);
          AdminRow what;
          what.user = u;
          what.guest = state.guestFilter;
          what.file = f;
          if (!AddRow(list, cells, what)) break;
          ListSetRowFlag(list, ListPtr(list)->rowCount - 1, kRowFlagNoCheck, 1);
        }
      }
    }
  }
  // 3. The headings of the view; nothing chosen yet.
  Str255 heading;
  GetIndString(heading, kAdminStrings, int16_t(state.view == 1 ? 3 : 1));
  SetIText(kFirstHeading, heading);
  GetIndString(heading, kAdminStrings, int16_t(state.view == 1 ? 4 : 2));
  SetIText(kSecondHeading, heading);
  // The rows were just remade and nothing is selected, so both buttons stay off until ChooseRow
  // finds a target. The message buttons are left alone, as they also work without one.
  EnableDItem(kCloseFilesItem, false);
  EnableDItem(kDisconnectItem, false);
  FocusDItem(kDoneItem);
  ListDraw(list);
  // Goes with the cleared selection: a target kept from before the refresh could carry an index
  // that now belongs to another user or file.
  SetAdminTarget(state, 0, 0, empty, empty);
}

void RefreshAdminDialog(ServerAdminState& state) {
  // An ended session is not asked again. A message or action that met the end has already set the
  // status, and this call then goes straight on to the ended state.
  if (state.status != kAdminSessionEnded) RequestServerStatus(state);
  if (state.status >= 0) {
    RebuildAdminDialog(state);
    return;
  }
  // The session is over: what it showed goes, and only Done stays.
  Str255 ended;
  GetIndString(ended, kAdminStrings, kEndedString);
  const unsigned char empty[1] = {0};
  ParamTextRedraw(state.hostName, ended, empty, empty);
  // The counts' texts would read the new parameters: only the ended text stays.
  DialogPtr dialog = static_cast<DialogPtr>(state.dialog);
  for (int16_t item : {int16_t(10), int16_t(11), int16_t(12), int16_t(13), kHostNameItem,
                       int16_t(25), int16_t(26), int16_t(27)})
    HideDItem(dialog, item);
  ShowDItem(dialog, kEndedText);
  const unsigned char dash[2] = {1, '-'};
  for (int i = 0; i < 3; ++i) SetIText(int16_t(kFirstFigureItem + i), dash);
  ListDeleteRows(gWork.list, 0, ListPtr(gWork.list)->rowCount);
  // With no rows left, a later selection cannot lead into the old tables.
  gWork.rows.clear();
  ListDraw(gWork.list);
  for (int16_t item : {kListedMessageItem, kCloseFilesItem, kDisconnectItem, kMessageItem,
                       kCategoryPopup, kByGuestRadio, kByFileRadio, kFilePopup, kGuestPopup,
                       kShowOnlyItem})
    EnableDItem(item, false);
  FocusDItem(kDoneItem);
  // Stops the timed refresh and the refresh after an answered item in RunAdminDialog, so the ended
  // state stays until Done.
  state.lastRefresh = kEnded;
}

Boolean OpenAdminDialog(ServerAdminState& state) {
  DialogPtr dialog = GetNewDialog(kAdminDialog, 0);
  if (dialog == nullptr) return false;
  state.dialog = dialog;
  Rect bounds{0, 0, 0, 0};
  // Drops rows left from an earlier run before the new list is made.
  gWork = AdminWork{};
  gWork.list = ListNew(dialog, &bounds, kListItem, 0, kSmallSize + 1, 0, kListBarInside, false);
  // The dialog exists by now and must be given back, and state.dialog cleared so that nothing uses
  // it afterwards.
  if (gWork.list == nullptr) {
    DisposeDialog(&dialog);
    state.dialog = nullptr;
    return false;
  }
  state.list = gWork.list;
  ListRecord* r = ListPtr(gWork.list);
  // These options are set before the first refresh, which is what fills the list with rows.
  ListSetAdd(r->options, kListKeepsRows);
  ListSetAdd(r->options, kListCells);
  ListSetAdd(r->options, kListCheckColumn);
  ListSetCheckBitmaps(gWork.list, kCheckBitmaps, 2);
  // A double click arrives as item 32, which AdminItem answers by expanding or collapsing a guest.
  r->doubleClickItem = kToggleItem;
  r->rowStyle = BoldRow;  // flagged users and files
  InstallListItem(kListItem, gWork.list);
  SetBitmapItem(kPictureItem, kAdminPicture);
  SetDialogDefaultItems(kDoneItem, kDoneItem);
  AddRadioGroup(kByGuestRadio, kByFileRadio, kByGuestRadio, false);
  state.menus[0] = ML_GetMenu(kCategoryMenu);
  state.menus[1] = ML_GetMenu(kFilesMenu);
  state.menus[2] = ML_GetMenu(kGuestsMenu);
  if (state.menus[0]) InstallPopupMenuItem(kCategoryPopup, 0, 1, state.menus[0], 0, false, true);
  for (int16_t item = kFirstHeading; item <= kEndedText; ++item)
    SetStaticTextStyle(item, 0, kSmallSize, 0, nullptr, 0);
  for (int16_t item = 25; item <= 30; ++item) SetStaticTextStyle(item, 0, kSmallSize, 0, nullptr, 0);
  SetStaticTextStyle(kHostNameItem, 0, 0, 1, nullptr, 0);
  HideDItem(dialog, kEndedText);
  state.partNumber = 0;
  // A reply with another serial makes the merge clear the tables, so lists from an earlier session
  // do not carry over.
  state.listSerial = 0;
  state.category = 0;
  // -1 is no filter, so both views start with everything listed.
  state.guestFilter = state.fileFilter = -1;
  state.view = 0;
  // Both pop-ups made now, so that either can be disabled before it is first filled.
  FillAdminFilesMenu(state);
  FillAdminGuestsMenu(state);
  // The dialog starts in the by-guest view, where the file filter has no effect; the radio buttons
  // later swap which pop-up is enabled.
  EnableDItem(kFilePopup, false);
  RefreshAdminDialog(state);
  // The first refresh may already have found the session over; the mark it left must not be
  // replaced by a time.
  if (state.lastRefresh != kEnded) state.lastRefresh = RecordLayerTicks();
  ShowDialog(dialog);
  return true;
}

// The row's guest when the by-guest view lists every guest; -1 otherwise.
int16_t AdminRowToGuest(const ServerAdminState& state, int32_t row) {
  if (state.view != 0 || state.guestFilter >= 0 || row < 0 || row >= int32_t(gWork.rows.size()))
    return -1;
  const AdminRow& what = gWork.rows[size_t(row)];
  // A user's row also carries its guest, so the user index is what tells the two kinds apart; only
  // a guest's own row can be expanded.
  return what.user < 0 ? what.guest : int16_t(-1);
}

namespace {

// The chosen row as the target of the buttons that act on a user or file.
void ChooseRow(ServerAdminState& state) {
  int32_t row = -1;
  const unsigned char empty[1] = {0};
  if (!ListGetSelection(gWork.list, &row) || row < 0 || row >= int32_t(gWork.rows.size())) {
    SetAdminTarget(state, 0, 0, empty, empty);
  } else {
    const AdminRow& what = gWork.rows[size_t(row)];
    // The row's -1 for none becomes 0 and index 0 becomes 1, the numbering that requests use. A
    // row for user 2 without a file gives user 3, file 0.
    SetAdminTarget(state, uint8_t(what.user + 1), uint8_t(what.file + 1),
                   what.user >= 0 ? state.users[what.user].name : empty,
                   what.file >= 0 ? state.files[what.file].name : empty);
  }
  // A guest's row names neither a user nor a file, so selecting it leaves both buttons off.
  const bool hit = state.targetUser != 0 || state.targetFile != 0;
  EnableDItem(kCloseFilesItem, hit);
  EnableDItem(kDisconnectItem, hit);
}

// Show Only: the selected row's guest or file becomes the filter, or the filter goes.
bool ShowOnly(ServerAdminState& state) {
  // A reference, so the one body below sets or clears the filter of whichever view is up.
  int8_t& filter = state.view == 1 ? state.fileFilter : state.guestFilter;
  // A filter in force is dropped whatever row is selected, which makes the button a toggle.
  if (filter >= 0) {
    filter = -1;
    return true;
  }
  int32_t row = -1;
  if (!ListGetSelection(gWork.list, &row) || row < 0 || row >= int32_t(gWork.rows.size()))
    return false;
  const AdminRow& what = gWork.rows[size_t(row)];
  // A user's row under a guest counts as that guest, so either kind of row narrows the by-guest
  // view.
  const int16_t chosen = state.view == 1 ? what.file : what.guest;
  if (chosen < 0) return false;
  filter = int8_t(chosen);
  return true;
}

// One answered item; true when the dialog should be refreshed.
bool AdminItem(ServerAdminState& state, int16_t item) {
  switch (item) {
    case kListedMessageItem:
      AdminMessageDialog(state);
      return true;
    case kCloseFilesItem:
    case kDisconnectItem:
    case kMessageItem:
      // The item number doubles as the action: buttons 3, 4 and 5 are actions 3, 4 and 5.
      // Renumbering the dialog's items would change the requests.
      AdminActionDialog(state, item);
      return true;
    case kListItem:
      ChooseRow(state);
      return false;
    case kToggleItem: {
      int32_t row = -1;
      ListGetSelection(gWork.list, &row);
      const int16_t guest = AdminRowToGuest(state, row);
      // Any row other than a guest's own is treated as a plain click.
      if (guest < 0) {
        ChooseRow(state);
        return false;
      }
      // Only the flag changes here; the refresh that follows rebuilds the rows from it, and the
      // merge keeps it while the guest's name at that index stays the same.
      state.guests[guest].expanded = !state.guests[guest].expanded;
      return true;
    }
    case kCategoryPopup:
      // Menu items count from 1, categories from 0.
      state.category = uint8_t(GetPopupItemValue(kCategoryPopup) - 1);
      return true;
    case kByGuestRadio:
    case kByFileRadio:
      state.view = item == kByFileRadio ? 1 : 0;
      CheckRadioInGroup(kByGuestRadio, kByFileRadio, item, false);
      EnableDItem(kFilePopup, state.view == 1);
      EnableDItem(kGuestPopup, state.view == 0);
      return true;
    case kFilePopup:
    case kGuestPopup: {
      const int16_t chosen = GetPopupItemValue(item);
      // Item 1 clears the filter, and so would the separator at 2. Item 5 is entry 2.
      const int8_t value = chosen <= 2 ? int8_t(-1) : int8_t(chosen - 3);
      (item == kFilePopup ? state.fileFilter : state.guestFilter) = value;
      return true;
    }
    case kShowOnlyItem:
      return ShowOnly(state);
    case kRefreshItem:
      return true;
    default:
      return false;
  }
}

}  // namespace

void RunAdminDialog(ServerAdminState& state) {
  DialogPtr dialog = static_cast<DialogPtr>(state.dialog);
  for (;;) {
    int16_t item = 0;
    // Takes one step and returns instead of waiting, which lets the loop look at the close request
    // and the clock between events.
    bool answered = ModalDialogStep(dialog, nullptr, &item);
    if (!answered) {
      // What the dialog's filter answers: Done while a host asks for files to be closed,
      // a refresh once its time has come.
      if (HostClosePending) {
        item = kDoneItem;
        answered = true;
      } else if (state.lastRefresh != kEnded &&
                 uint32_t(RecordLayerTicks() - state.lastRefresh) >= kRefreshTicks) {
        item = kRefreshItem;
        answered = true;
      }
    }
    if (!answered) {
      // Gives up a tick when nothing happened, so the loop does not spin.
      Delay(1, nullptr);
      continue;
    }
    if (item == kDoneItem) break;
    if (AdminItem(state, item) && state.lastRefresh != kEnded) {
      RefreshAdminDialog(state);
      // Timed from the end of the refresh, so a slow host is not asked again at once. Refreshes
      // after an item also restart the wait.
      if (state.lastRefresh != kEnded) state.lastRefresh = RecordLayerTicks();
    }
  }
}

void CloseAdminDialog(ServerAdminState& state) {
  // The list goes before the dialog it was made in.
  if (gWork.list != nullptr) ListDispose(&gWork.list);
  gWork = AdminWork{};
  state.list = nullptr;
  DialogPtr dialog = static_cast<DialogPtr>(state.dialog);
  if (dialog != nullptr) DisposeDialog(&dialog);
  state.dialog = nullptr;
  for (void*& menu : state.menus) {
    // The menus are disposed of after the dialog whose pop-ups use them, and each pointer is
    // cleared so that a second close does nothing.
    if (menu != nullptr) M_DisposeMenu(static_cast<MenuHandle>(menu));
    menu = nullptr;
  }
}

void AdministerHost(ServerAdminState& state) {
  // A failed open has already cleaned up after itself, so there is nothing to close here.
  if (!OpenAdminDialog(state)) return;
  RunAdminDialog(state);
  CloseAdminDialog(state);
}
