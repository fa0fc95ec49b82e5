// The Hosts dialog: the zones the transport knows (dialog 5035) or none (5034), the hosts of
// the chosen zone with the files each offers, and the choice of a file or, where allowed,
// of a host to administer.
#include "hosts_dialog.h"

#include <cstring>

#include "cursor_stack.h"
#include "dialogs.h"
#include "host_call.h"
#include "hosts.h"
#include "list_control.h"
#include "open_file_dialog.h"
#include "pstring.h"
#include "record_clock.h"
#include "tb_mouse.h"
#include "tb_text.h"
#include "tb_time.h"

namespace {

constexpr int16_t kZonesDialog = 5035, kHostsOnlyDialog = 5034;
constexpr int16_t kOpenItem = 1, kCancelItem = 2, kHostListItem = 5, kZoneListItem = 6;
constexpr int16_t kHostIcons = 570, kFileIcons = 32100;
constexpr uint8_t kHostsCursor = 5;
constexpr int32_t kCursorDelay = 30;
constexpr int kZoneNameMax = 32;
constexpr int16_t kMaxZones = 1024;

// What the dialog's helpers share. list and the rows of hosts must change together, because a
// chosen row number is looked up in list; FillHosts therefore runs after each new host list.
struct HostsWork {
  ListHandle hosts = nullptr, zones = nullptr;
  void* list = nullptr;  // the current zone's host list
  Str255 zone = {0};
  int32_t allZonesRow = -1;  // the zone row that stands for every zone
  Boolean administration = false, hideSpecial = false;
};

// An entry has its name in bytes 0 to 32 and the address type in byte 33, so the cut to 32 keeps
// the type out of the text.
void ZoneText(const uint8_t* entry, Str255 text) {
  const int n = entry[0] > kZoneNameMax ? kZoneNameMax : entry[0];
  text[0] = uint8_t(n);
  std::memcpy(text + 1, entry + 1, size_t(n));
}

// The kind is the first two bytes of the status, copied out so that no alignment is needed;
// without a status it stays 0 and gives no icon.
uint8_t HostIcon(const uint8_t* status) {
  int16_t kind = 0;
  if (status != nullptr) std::memcpy(&kind, status, 2);
  switch (kind) {
    case 256: return 1;
    case kSharedFilesKind: return 2;
    case kAdministeredHostKind:
    case 1024: return 3;
    default: return 0;
  }
}

// The default button follows the selection: Open with a row selected, else Cancel.
void UpdateButtons(HostsWork& w) {
  int32_t row = -1;
  const bool selected = ListGetSelection(w.hosts, &row) && row >= 0;
  EnableDItem(kOpenItem, selected);
  SetDefaultButton(selected ? kOpenItem : kCancelItem);
}

// The rows of the current host list: each host, then its files; the first file selected.
void FillHosts(HostsWork& w) {
  // The row order must be the one FindFileOnHosts counts by: with two files on the first host, the
  // second host is row 3.
  ListHandle list = w.hosts;
  ListDeleteRows(list, 0, ListPtr(list)->rowCount);
  int32_t firstFile = -1;
  for (int16_t i = 0; i < HostCount(w.list); ++i) {
    const uint8_t* entry = HostEntry(w.list, i);
    const uint8_t* status = HostStatus(entry);
    Str255 text = {0}, name;
    const uint8_t icon = HostIcon(status);
    const unsigned char none[1] = {0};
    // A host without an icon still gets an empty first cell, which keeps its name in the second
    // column.
    if (icon != 0)
      AppendListIconCell(text, kHostIcons, icon);
    else
      AppendListCell(text, none);
    const int n = entry[36] > kZoneNameMax ? kZoneNameMax : entry[36];
    name[0] = uint8_t(n);
    std::memcpy(name + 1, entry + 37, size_t(n));
    AppendListCell(text, name);
    int32_t row = ListPtr(list)->rowCount;
    if (!ListAddRows(list, -1, 1)) break;
    ListSetRowText(list, row, text);
    int16_t kind = 0;
    if (status != nullptr) std::memcpy(&kind, status, 2);
    // A host's row can be chosen just for administration and with kind 768; otherwise it serves as
    // a heading for its files.
    if (!(w.administration && kind == kAdministeredHostKind))
      ListSetRowFlag(list, row, kRowFlagDisabled, 1);
    for (int16_t f = 0; f < HostFileCount(entry); ++f) {
      Str255 fileRow = {0};
      AppendListIconCell(fileRow, kFileIcons, 0);
      // The file entries follow the two-byte kind, 36 bytes each: file 0 is at status + 2, file 2
      // at status + 74.
      AppendListCell(fileRow, status + 2 + f * kStatusEntrySize);
      row = ListPtr(list)->rowCount;
      if (!ListAddRows(list, -1, 1)) break;
      ListSetRowText(list, row, fileRow);
      if (firstFile < 0) firstFile = row;
    }
  }
  if (firstFile >= 0) ListSelectRow(list, firstFile, true);
  ListDraw(list);
  UpdateButtons(w);
}

// The zone row chosen: its hosts, and a row more when the transport renamed the zone.
void ChangeZone(HostsWork& w) {
  int32_t row = -1;
  Str255 text;
  if (!ListGetSelection(w.zones, &row) || row < 0 || !ListGetRowText(w.zones, row, text)) return;
  // text keeps the name as the row shows it, while GetHostList may rewrite w.zone; the comparison
  // below needs both.
  PStrCopyMax(text, w.zone, kZoneNameMax);
  DisposeHostList(w.list);
  w.list = GetHostList(w.zone, w.hideSpecial);
  if (!EqualString(w.zone, text, true, true)) {
    // The new name goes at the end, so allZonesRow and the other row numbers stay valid.
    const int32_t added = ListPtr(w.zones)->rowCount;
    if (ListAddRows(w.zones, -1, 1)) {
      ListSetRowText(w.zones, added, w.zone);
      ListSelectRow(w.zones, row, false);
      ListSelectRow(w.zones, added, true);
      ListDraw(w.zones);
    }
  }
  FillHosts(w);
  FocusDItem(kHostListItem);
}

ListHandle NewList(DialogPtr dialog, int16_t item) {
  Rect bounds{0, 0, 0, 0};
  ListHandle list = ListNew(dialog, &bounds, item, 0, 0, 0, kListBarInside, false);
  if (list == nullptr) return nullptr;
  ListSetAdd(ListPtr(list)->options, kListKeepsRows);
  InstallListItem(item, list);
  return list;
}

// Dialog 5035 with the zones of zoneList (index as the transport gave it), or 5034.
DialogPtr OpenHostsDialog(HostsWork& w, void* zoneList, int16_t index) {
  int16_t count = 0;
  if (zoneList != nullptr) std::memcpy(&count, zoneList, 2);
  if (count < 0) count = 0;
  if (count > kMaxZones) count = kMaxZones;
  DialogPtr dialog = GetNewDialog(count > 0 ? kZonesDialog : kHostsOnlyDialog, 0);
  if (dialog == nullptr) return nullptr;
  w.hosts = NewList(dialog, kHostListItem);
  if (w.hosts != nullptr) {
    ListSetAdd(ListPtr(w.hosts)->options, kListCells);
    Str255 columns = {0};
    AppendListIconColumn(columns, kHostIcons, 0, 0);
    AppendListColumn(columns, false, 20, 1500);
    ListSetColumns(w.hosts, columns);
  }
  if (count > 0) w.zones = NewList(dialog, kZoneListItem);
  // It is both lists or no dialog: a list already made is disposed of before the dialog it belongs
  // to.
  if (w.hosts == nullptr || (count > 0 && w.zones == nullptr)) {
    if (w.hosts != nullptr) ListDispose(&w.hosts);
    if (w.zones != nullptr) ListDispose(&w.zones);
    DisposeDialog(&dialog);
    return nullptr;
  }
  std::memcpy(w.zone, "\x01*", 2);
  // The index counts from 1 and its sign matters: 3 selects row 2 and takes that entry as this
  // machine's block, -3 selects row 2 as the one for all zones. With 0, chosen is -1, no row
  // matches and the zone stays "*".
  const int16_t chosen = int16_t((index < 0 ? -index : index) - 1);
  for (int16_t i = 0; i < count; ++i) {
    const uint8_t* entry = static_cast<const uint8_t*>(zoneList) + 2 + i * sizeof(ZoneEntry);
    Str255 text;
    ZoneText(entry, text);
    if (!ListAddRows(w.zones, -1, 1)) break;
    ListSetRowText(w.zones, i, text);
    if (i != chosen) continue;
    ListSelectRow(w.zones, i, true);
    PStrCopy(text, w.zone);
    if (index > 0)
      std::memcpy(LocalHostBlock.bytes, entry, sizeof LocalHostBlock.bytes);
    else
      w.allZonesRow = i;
  }
  return dialog;
}

}  // namespace

// Fetches the zones, builds the dialog and steps it until Open or Cancel. True when a file or host
// was chosen; spec is then filled and OpenFileDialogNow.result tells which of the two it is.
Boolean HostsDialog(FileSpec* spec) {
  PushCursorAfter(kHostsCursor, kCursorDelay);
  HostsWork w;
  w.administration = (OpenFileDialogNow.options & kOpenFileAdministration) != 0;
  w.hideSpecial = (OpenFileDialogNow.options & kOpenFileHideSpecial) != 0;
  int16_t index = 0;
  void* zoneList = nullptr;
  if (NetworkEntryTable.NS_GetZoneList != nullptr) {
    CallContext wait{kOrdinaryCall, 0, RecordLayerTicks()};
    zoneList = NetworkEntryTable.NS_GetZoneList(&index, HostCallIdle, uint32_t(uintptr_t(&wait)));
    EndCallContext(&wait);
  }
  DialogPtr dialog = OpenHostsDialog(w, zoneList, index);
  // The zone list can go already: the rows have their names and LocalHostBlock has its own copy of
  // the entry.
  if (zoneList != nullptr && NetworkEntryTable.NS_FreeZoneList != nullptr)
    NetworkEntryTable.NS_FreeZoneList(zoneList);
  Boolean chosen = false;
  if (dialog != nullptr) {
    w.list = GetHostList(w.zone, w.hideSpecial);
    FillHosts(w);
    ShowDialog(dialog);
    bool zonePending = false;
    uint32_t zoneClick = 0;
    for (;;) {
      int16_t item = 0;
      if (ModalDialogStep(dialog, nullptr, &item)) {
        if (item == kZoneListItem) {
          // Acted on once a double click can no longer follow.
          zonePending = true;
          // Each further click restarts the wait, so going quickly through several zones fetches
          // the hosts of the last one alone.
          zoneClick = TickCount();
        } else if (item == kHostListItem) {
          UpdateButtons(w);
        } else if (item == kOpenItem || item == kCancelItem) {
          int32_t row = -1;
          if (item == kOpenItem && ListGetSelection(w.hosts, &row) && row >= 0) {
            // The search works on a copy, so *spec stays as it was when nothing is chosen.
            FileSpec work = *spec;
            const HostChoice choice = FindFileOnHosts(int16_t(row), w.list, work, w.administration);
            if (choice != kChoseNothing) {
              int32_t zoneRow = -1;
              // An allZonesRow of -1 matches no selected row, so the name in w.zone is then
              // stored.
              const bool allZones =
                  w.zones == nullptr || (ListGetSelection(w.zones, &zoneRow) && zoneRow == w.allZonesRow);
              std::memset(work.remote.zone, 0, sizeof work.remote.zone);
              PStrCopyMax(allZones ? reinterpret_cast<const unsigned char*>("\x01*") : w.zone,
                          work.remote.zone, kZoneNameMax);
              work.kind = kRemoteFileSpec;
              *spec = work;
              OpenFileDialogNow.result = choice;
              chosen = true;
            }
          }
          // Open ends the dialog even when no choice came of it; the result is then false, as
          // after Cancel.
          break;
        }
      } else {
        Delay(1, nullptr);
      }
      // The unsigned difference keeps the elapsed time right when the tick counter wraps.
      if (zonePending && uint32_t(TickCount() - zoneClick) >= GetDblTime()) {
        zonePending = false;
        ChangeZone(w);
      }
    }
    DisposeHostList(w.list);
    ListDispose(&w.hosts);
    if (w.zones != nullptr) ListDispose(&w.zones);
    DisposeDialog(&dialog);
  }
  PopCursor();
  return chosen;
}
