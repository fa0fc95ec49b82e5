// The access overview (dialog 26318): groups, passwords, layouts and fields side by side.
// The selected row of any list is the anchor; the other lists mark what the anchor reaches
// (membership, access, read-only), and the marks can be changed and saved for it.
#include <cstring>
#include <initializer_list>
#include <utility>

#include "access_dialog_lists.h"
#include "access_dialogs.h"
#include "dialogs.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "file_paths.h"
#include "file_record.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "layout_field_lookup.h"
#include "open_files.h"
#include "password_items.h"
#include "password_records.h"
#include "stored_record_access.h"

namespace {

enum : int16_t {
  kSaveItem = 1, kDoneItem = 2, kGroupList = 4, kPasswordList = 6, kLayoutList = 8,
  kFieldList = 10, kRevertItem = 20,
};
constexpr int16_t kSaveFirstDialog = 11076;  // 1 Yes, 3 No, 2 Cancel
constexpr int16_t kCheckBitmaps = 540, kLegendBitmaps = 600;
constexpr int16_t kNoAccess = 0, kAccess = 1, kReadOnly = 2;
constexpr int16_t kOwnFieldRows = 0, kLayoutRows = 12;
const unsigned char kLayoutOrderPath[] = {4, 1, 4, 1, 3};
const unsigned char kEmpty[1] = {0};

// State of one run of the dialog. The arrays are indexed by anchor kind, 1 to 4; slot 0 belongs to
// no list. The anchor is held as kind, row and key, and the three must change together because
// different helpers go by different ones.
struct Overview {
  FileRecord* file = nullptr;
  FileNumber store = kNoFileNumber;
  ListHandle lists[5] = {};  // by anchor kind
  // Copies of numbers held by the TemporaryNumber locals of AccessPrivilegesDialog, so they are
  // usable only while that function runs.
  FileNumber levels[5] = {kNoFileNumber, kNoFileNumber, kNoFileNumber, kNoFileNumber,
                          kNoFileNumber};
  int16_t anchor = kAnchorNone;
  int32_t anchorRow = -1;
  unsigned char anchorKey[256] = {0};
  // Set per list by a click on a mark and cleared by Save and ShowMarks; it drives the buttons and
  // the question asked before the anchor goes.
  bool changed[5] = {};
};

// Kind 3, the layouts, gives item 8; kind 0 gives 0, which is no list's item.
int16_t ListItem(int kind) {
  static const int16_t items[5] = {0, kGroupList, kPasswordList, kLayoutList, kFieldList};
  return items[kind];
}

int32_t Rows(const Overview& o, int kind) { return ListPtr(o.lists[kind])->rowCount; }

// The key buffer needs 256 bytes. A row without text gives an empty key, which ItemLevel reports
// as not found.
void RowKey(const Overview& o, int kind, int32_t row, unsigned char* key) {
  if (!ListGetRowText(o.lists[kind], row, key)) key[0] = 0;
}

// The check flag holds an access value directly, so 2 in a layout row means read-only just as it
// does in a stored grant.
int16_t Mark(const Overview& o, int kind, int32_t row) {
  return int16_t(ListGetRowFlag(o.lists[kind], row, kRowFlagCheck));
}

// The list keeps the marks of rows that take no clicks: such a row is opened for the
// change and closed again.
void SetMark(Overview& o, int kind, int32_t row, int16_t state) {
  const bool closed = ListGetRowFlag(o.lists[kind], row, kRowFlagNoCheck) != 0;
  if (closed) ListSetRowFlag(o.lists[kind], row, kRowFlagNoCheck, 0);
  ListSetRowFlag(o.lists[kind], row, kRowFlagCheck, state);
  if (closed) ListSetRowFlag(o.lists[kind], row, kRowFlagNoCheck, 1);
}

// The item of a list's row: its level in the store.
bool ItemLevel(const Overview& o, int kind, int32_t row, FileNumber item) {
  unsigned char key[256];
  RowKey(o, kind, row, key);
  // An empty key is turned down before the store is searched.
  return key[0] != 0 && DbFindPtr(o.levels[kind], key, item);
}

bool HasEntireFile(const Overview& o, int32_t passwordRow) {
  TemporaryNumber item;
  unsigned char record[256 + 4] = {};
  // The chain stops at the first step that fails, so a missing item or an unreadable record counts
  // as not having the entire file.
  const bool entire = ItemLevel(o, kAnchorPassword, passwordRow, item.n) &&
                      DbGetPrivilegeRecord(item.n, PrivilegeRecordsKey, record) &&
                      (RecordPrivilegeWord(record) & kPrivilegeEntireFile) != 0;
  // Wiped whether or not the lookups succeeded, as the buffer may hold a password's record.
  WipePasswordBytes(record, sizeof record);
  return entire;
}

// The stored access of a group to an item (layout or field, or membership for a password):
// an item without a group level is open to everybody.
int16_t GroupAccess(FileNumber item, const unsigned char* group) {
  TemporaryNumber grants;
  if (!DbFindPtr(item, GroupsClassKey, grants.n)) return kAccess;
  Str255 value;
  // An entry whose value cannot be read still grants access if its key exists. An empty value or a
  // 1 is access and anything else is read-only, so the bytes 1, 2 that PutGrant writes give
  // kReadOnly.
  if (!DbGet(grants.n, group, value)) return DbExists(grants.n, group) ? kAccess : kNoAccess;
  return value[0] == 0 || value[1] == kAccess ? kAccess : kReadOnly;
}

bool IsMember(FileNumber password, const unsigned char* group) {
  // Unlike GroupAccess, a missing group level means no here: a password without one belongs to no
  // group.
  TemporaryNumber groups;
  return DbFindPtr(password, GroupsClassKey, groups.n) && DbExists(groups.n, group);
}

// Access 1 wins over read-only 2.
int16_t Union(int16_t a, int16_t b) {
  // kNoAccess changes nothing on either side, so a fold can start from it: 0 with 2 gives 2, and
  // that with 1 gives 1.
  if (a == kAccess || b == kAccess) return kAccess;
  return a == kReadOnly || b == kReadOnly ? kReadOnly : kNoAccess;
}

// Layout and field marks from the groups checked in the group list.
void MarksFromCheckedGroups(Overview& o) {
  // Works from the marks on screen, not from stored memberships, so unsaved clicks count. With no
  // group checked each row ends at kNoAccess, even an item without a group level, because
  // GroupAccess is asked only on behalf of a checked group.
  for (int kind : {kAnchorLayout, kAnchorField}) {
    for (int32_t row = 0; row < Rows(o, kind); ++row) {
      TemporaryNumber item;
      int16_t state = kNoAccess;
      if (ItemLevel(o, kind, row, item.n)) {
        for (int32_t g = 0; g < Rows(o, kAnchorGroup); ++g) {
          if (Mark(o, kAnchorGroup, g) == kNoAccess) continue;
          unsigned char group[256];
          RowKey(o, kAnchorGroup, g, group);
          state = Union(state, GroupAccess(item.n, group));
        }
      }
      SetMark(o, kind, row, state);
    }
  }
}

// Password marks from the groups checked in the group list.
void PasswordsFromCheckedGroups(Overview& o) {
  for (int32_t row = 0; row < Rows(o, kAnchorPassword); ++row) {
    TemporaryNumber item;
    int16_t state = kNoAccess;
    if (ItemLevel(o, kAnchorPassword, row, item.n)) {
      // One checked group that holds the password is enough, so the loop ends once state leaves
      // kNoAccess.
      for (int32_t g = 0; g < Rows(o, kAnchorGroup) && state == kNoAccess; ++g) {
        unsigned char group[256];
        RowKey(o, kAnchorGroup, g, group);
        if (Mark(o, kAnchorGroup, g) != kNoAccess && IsMember(item.n, group)) state = kAccess;
      }
    }
    SetMark(o, kAnchorPassword, row, state);
  }
}

// Which lists the anchor lets the user change.
bool Editable(const Overview& o, int kind) {
  if (o.anchor == kAnchorNone || kind == o.anchor) return false;
  // A group can be given passwords, layouts and fields. With any other anchor just the groups can
  // change, and the remaining lists follow from them.
  if (o.anchor == kAnchorGroup) return kind != kAnchorGroup;
  return kind == kAnchorGroup;
}

// The anchor's item: a group is a record of its level, the others are levels of their own.
bool FindAnchor(const Overview& o, FileNumber item) {
  if (o.anchor == kAnchorNone || o.anchorKey[0] == 0) return false;
  // For a group, item is left as it came in; callers use the anchor's key on the other items
  // instead.
  if (o.anchor == kAnchorGroup) return DbExists(o.levels[kAnchorGroup], o.anchorKey);
  return DbFindPtr(o.levels[o.anchor], o.anchorKey, item);
}

// A flagged row (attribute 15) is drawn bold.
void BoldRow(int32_t row) { ListRowStyleBold(CurrentList, row); }

// A layout as the anchor flags the fields it shows; a field flags the layouts that show it.
void ShowFieldsOnLayouts(Overview& o, bool found) {
  // Both lists are cleared before the early return below, so the bold rows of an earlier layout or
  // field anchor do not linger under a group, a password or no anchor.
  for (int kind : {kAnchorLayout, kAnchorField})
    for (int32_t row = 0; row < Rows(o, kind); ++row)
      ListSetRowFlag(o.lists[kind], row, kRowFlagStyled, 0);
  if (!found || (o.anchor != kAnchorLayout && o.anchor != kAnchorField)) return;
  const int other = o.anchor == kAnchorLayout ? kAnchorField : kAnchorLayout;
  for (int32_t row = 0; row < Rows(o, other); ++row) {
    unsigned char key[256];
    RowKey(o, other, row, key);
    // The anchor supplies one half of the layout and field pair and the row the other, so a single
    // lookup serves both directions. A result of 0 or more counts as shown.
    const unsigned char* layout = o.anchor == kAnchorLayout ? o.anchorKey : key;
    const unsigned char* field = o.anchor == kAnchorLayout ? key : o.anchorKey;
    const bool shown = FindFieldObjectOnLayout(o.file, layout, kEmpty, field, 1, false, false) >= 0;
    ListSetRowFlag(o.lists[other], row, kRowFlagStyled, shown ? 1 : 0);
  }
}

// Rebuilds all marks from the store for the current anchor, dropping unsaved clicks, which is why
// Revert needs nothing more than this call. The order matters: marks are cleared, the anchor's
// reach is filled in, and the overrides for entire-file passwords and the click locks are laid
// over the result.
void ShowMarks(Overview& o) {
  for (int kind = 1; kind <= 4; ++kind)
    for (int32_t row = 0; row < Rows(o, kind); ++row) SetMark(o, kind, row, kNoAccess);
  TemporaryNumber anchor;
  const bool found = FindAnchor(o, anchor.n);
  if (found && o.anchor == kAnchorGroup) {
    for (int kind : {kAnchorPassword, kAnchorLayout, kAnchorField}) {
      for (int32_t row = 0; row < Rows(o, kind); ++row) {
        TemporaryNumber item;
        // A row whose item cannot be found keeps the kNoAccess set above.
        if (!ItemLevel(o, kind, row, item.n)) continue;
        SetMark(o, kind, row,
                kind == kAnchorPassword ? (IsMember(item.n, o.anchorKey) ? kAccess : kNoAccess)
                                        : GroupAccess(item.n, o.anchorKey));
      }
    }
  } else if (found && o.anchor == kAnchorPassword) {
    // A file without groups has nothing to restrict a password by, so it is treated like one with
    // the entire file: layouts and fields are marked accessible without reading their grants.
    const bool everything = HasEntireFile(o, o.anchorRow) || Rows(o, kAnchorGroup) == 0;
    for (int32_t g = 0; g < Rows(o, kAnchorGroup); ++g) {
      unsigned char group[256];
      RowKey(o, kAnchorGroup, g, group);
      SetMark(o, kAnchorGroup, g, everything || IsMember(anchor.n, group) ? kAccess : kNoAccess);
    }
    if (everything) {
      for (int kind : {kAnchorLayout, kAnchorField})
        for (int32_t row = 0; row < Rows(o, kind); ++row) SetMark(o, kind, row, kAccess);
    } else {
      // Reads the group marks set just above, so they must be in place first.
      MarksFromCheckedGroups(o);
    }
  } else if (found) {
    for (int32_t g = 0; g < Rows(o, kAnchorGroup); ++g) {
      unsigned char group[256];
      RowKey(o, kAnchorGroup, g, group);
      // The group list shows only checked or not, so a read-only grant of 2 appears as 1 here.
      SetMark(o, kAnchorGroup, g, GroupAccess(anchor.n, group) != kNoAccess ? kAccess : kNoAccess);
    }
    // Derived from the group marks of the loop above, not from the anchor itself.
    PasswordsFromCheckedGroups(o);
  }
  ShowFieldsOnLayouts(o, found);
  // Only the lists the anchor lets the user change take clicks on their marks; a password
  // with the entire file reaches everything, whatever its groups.
  for (int kind = 1; kind <= 4; ++kind) {
    for (int32_t row = 0; row < Rows(o, kind); ++row) {
      // Applied whatever the anchor is, so even with nothing selected these passwords show as
      // checked, bold and closed to clicks.
      const bool entire = kind == kAnchorPassword && HasEntireFile(o, row);
      if (entire) SetMark(o, kind, row, kAccess);
      ListSetRowFlag(o.lists[kind], row, kRowFlagNoCheck, entire || !Editable(o, kind));
      if (kind == kAnchorPassword) ListSetRowFlag(o.lists[kind], row, kRowFlagStyled, entire);
    }
  }
  // The marks have just been taken from the store, so nothing is pending any more.
  for (bool& c : o.changed) c = false;
  for (int kind = 1; kind <= 4; ++kind) ListDraw(o.lists[kind]);
}

bool AnyChanged(const Overview& o) {
  for (bool c : o.changed)
    if (c) return true;
  return false;
}

// Creates the item's group level if there is none and stores the group's entry in it. With oneByte
// the value is a length of 1 and the state, so read-only is stored as 1, 2; without it the entry
// is a key with an empty value, which GroupAccess reads as access.
void PutGrant(FileNumber item, const unsigned char* group, int16_t state, bool oneByte) {
  TemporaryNumber grants;
  DbGetOrPutPtr(item, GroupsClassKey, grants.n);
  const unsigned char value[2] = {1, uint8_t(state)};
  DbPut(grants.n, group, oneByte ? value : kEmpty);
}

// Writes the marks on screen to the store. With a group as anchor, its entry is put into or taken
// out of the items of each changed list; with another anchor, the anchor's own group level is
// brought in line with the group marks. Nothing is written when the anchor's record is not found.
void Save(Overview& o) {
  TemporaryNumber anchor;
  if (!FindAnchor(o, anchor.n)) return;
  if (o.anchor == kAnchorGroup) {
    for (int kind : {kAnchorPassword, kAnchorLayout, kAnchorField}) {
      if (!o.changed[kind]) continue;
      for (int32_t row = 0; row < Rows(o, kind); ++row) {
        TemporaryNumber item, grants;
        if (!ItemLevel(o, kind, row, item.n)) continue;
        // The check on this row was forced by ShowMarks and says nothing about membership, so it
        // must not be stored as one.
        if (kind == kAnchorPassword && HasEntireFile(o, row)) continue;
        // A mark writes the entry, and no mark removes it from an existing group level. Without a
        // level, one holding just the empty marker is made, because GroupAccess reads a missing
        // level as open to everybody: a layout unchecked for the first time would otherwise come
        // back checked.
        const int16_t state = Mark(o, kind, row);
        if (state != kNoAccess)
          PutGrant(item.n, o.anchorKey, state, kind != kAnchorPassword);
        else if (DbFindPtr(item.n, GroupsClassKey, grants.n))
          DbDelete(grants.n, o.anchorKey);
        else
          PutGrant(item.n, EmptyMarkerKey, 0, false);  // a group level that grants nobody
      }
    }
  } else if (o.changed[kAnchorGroup]) {
    TemporaryNumber grants;
    DbGetOrPutPtr(anchor.n, GroupsClassKey, grants.n);
    // The marker stays even when the loop below removes every group, so the level is not left
    // without entries and GroupAccess does not fall back to open for everybody.
    if (!DbExists(grants.n, EmptyMarkerKey)) DbPutKey(grants.n, EmptyMarkerKey);
    for (int32_t g = 0; g < Rows(o, kAnchorGroup); ++g) {
      unsigned char group[256];
      RowKey(o, kAnchorGroup, g, group);
      if (Mark(o, kAnchorGroup, g) == kAccess)
        PutGrant(anchor.n, group, kAccess, true);
      else
        DbDelete(grants.n, group);
    }
  }
  for (bool& c : o.changed) c = false;
}

// Pending changes before the anchor goes: true to go on (saved or dropped).
bool MayLeaveAnchor(Overview& o) {
  if (!AnyChanged(o)) return true;
  DialogPtr ask = GetNewDialog(kSaveFirstDialog, kDialogIsAlert);
  // If the question cannot be shown, this acts as Cancel and the changes stay pending.
  if (!ask) return false;
  ShowDialog(ask);
  int16_t hit = 0;
  do ModalDialog(ask, &hit);
  while (hit != 1 && hit != 2 && hit != 3);
  DisposeDialog(&ask);
  if (hit == 2) return false;
  // Answer 3 falls through without saving. The changed flags are then still set; AnchorClicked
  // clears them through ShowMarks, and Done ends the dialog.
  if (hit == 1) Save(o);
  return true;
}

// Called after each hit, so Save and Revert are enabled, and Save is the default button, exactly
// while a change is pending.
void UpdateButtons(const Overview& o) {
  const bool changed = AnyChanged(o);
  EnableDItem(kSaveItem, changed);
  EnableDItem(kRevertItem, changed);
  SetDialogDefaultItems(changed ? kSaveItem : kDoneItem, 0);
}

// Each of items 13, 14 and 15 is tied to two anchor kinds: a password shows 14 and 15, a layout 13
// and 15, a field 13 and 14. A group or no anchor hides all three.
void ShowLegend(DialogPtr dialog, int16_t anchor) {
  const bool show14 = anchor == kAnchorPassword || anchor == kAnchorField;
  const bool show13 = anchor == kAnchorLayout || anchor == kAnchorField;
  const bool show15 = anchor == kAnchorPassword || anchor == kAnchorLayout;
  for (auto [item, shown] : {std::pair<int16_t, bool>{13, show13}, {14, show14}, {15, show15}}) {
    if (shown)
      ShowDItem(dialog, item);
    else
      HideDItem(dialog, item);
  }
}

// The row selected in list kind becomes the anchor; the other lists let go of theirs.
void AnchorClicked(Overview& o, DialogPtr dialog, int kind) {
  int32_t row = -1;
  unsigned char key[256];
  const bool selected = SelectedRowKey(o.lists[kind], &row, key);
  // Nothing is to be done when the anchor's own row is hit again, or when a list other than the
  // anchor's has no selection. Losing the selection in the anchor's own list goes on and drops the
  // anchor.
  const bool same = selected ? (kind == o.anchor && row == o.anchorRow) : kind != o.anchor;
  if (same) return;
  if (!MayLeaveAnchor(o)) {
    // The list has already moved its selection by now, so on Cancel the new row is let go and the
    // anchor's row is selected again.
    ListSelectRow(o.lists[kind], row, false);
    if (o.anchor != kAnchorNone) ListSelectRow(o.lists[o.anchor], o.anchorRow, true);
    return;
  }
  for (int other = 1; other <= 4; ++other) {
    int32_t r = -1;
    if (other != kind && ListGetSelection(o.lists[other], &r)) ListSelectRow(o.lists[other], r, false);
  }
  o.anchor = selected ? int16_t(kind) : kAnchorNone;
  o.anchorRow = selected ? row : -1;
  // The extra byte is the length byte: a key of 5 characters copies 6 bytes, and no selection
  // copies just one.
  std::memcpy(o.anchorKey, key, size_t(selected ? key[0] : 0) + 1);
  if (!selected) o.anchorKey[0] = 0;
  ShowLegend(dialog, o.anchor);
  // Needs kind, row and key in place, since FindAnchor goes by the key and the entire-file test by
  // the row.
  ShowMarks(o);
}

// The mark itself is not set here. This notes the change and recomputes the lists that follow from
// the group marks: layouts and fields under a password, passwords under a layout or field. The
// store stays untouched until Save.
void MarkClicked(Overview& o, int kind) {
  o.changed[kind] = true;
  if (kind == kAnchorGroup && o.anchor == kAnchorPassword) MarksFromCheckedGroups(o);
  if (kind == kAnchorGroup && (o.anchor == kAnchorLayout || o.anchor == kAnchorField))
    PasswordsFromCheckedGroups(o);
  for (int k = 1; k <= 4; ++k) ListDraw(o.lists[k]);
}

}  // namespace

void AccessPrivilegesDialog(FileRecord* file, int16_t anchorKind, const unsigned char* anchorKey,
                            Boolean) {
  if (!MayEditAccess(file)) return;
  // Taken before guests are asked to close the file, because every later way out of this function
  // hands it back to SetFileSharing.
  const Boolean singleUser = IsSingleUserFile(file);
  if (!WaitForGuestsToClose(file)) {
    SetFileSharing(singleUser, file);
    return;
  }
  Overview o;
  o.file = file;
  o.store = file->mainFile;
  // Declared at function level because o.levels and the lists use these numbers until the dialog
  // ends.
  TemporaryNumber groups, passwords, layouts, fields;
  // Looked up before it is made, since a newly made password level also needs its check value
  // stored; the other three levels have no such step.
  if (!FindPathLevel(o.store, PasswordItemsPath(), passwords.n)) {
    MakePathLevel(o.store, PasswordItemsPath(), passwords.n);
    StorePrivilegeRecordsCheckValue(o.store);
  }
  MakePathLevel(o.store, GroupItemsPath(), groups.n);
  MakePathLevel(o.store, LayoutItemsKey, layouts.n);
  MakePathLevel(o.store, FieldDefinitionItemsKey, fields.n);
  o.levels[kAnchorGroup] = groups.n;
  o.levels[kAnchorPassword] = passwords.n;
  o.levels[kAnchorLayout] = layouts.n;
  o.levels[kAnchorField] = fields.n;
  Str255 title;
  GetFileSpecTitle(&file->spec, title);
  ParamText(title, kEmpty, kEmpty, kEmpty);
  DialogPtr dialog = GetNewDialog(kAccessOverviewDialog, 0);
  bool made = dialog != nullptr;
  if (made) {
    o.lists[kAnchorGroup] = NewKeyedAccessList(dialog, file, groups.n, kGroupRows, kGroupList);
    o.lists[kAnchorPassword] =
        NewKeyedAccessList(dialog, file, passwords.n, kPasswordRows, kPasswordList);
    // The layouts in their order, each drawn by its name.
    TemporaryNumber order;
    // The order serves only to fill the rows; the list is bound to the layouts' own level. Without
    // a stored order, kNoFileNumber makes NewKeyedAccessList walk that level in key order.
    const bool ordered = FindPathLevel(o.store, kLayoutOrderPath, order.n);
    o.lists[kAnchorLayout] = NewKeyedAccessList(dialog, file, layouts.n, kLayoutRows, kLayoutList,
                                                ordered ? order.n : kNoFileNumber);
    o.lists[kAnchorField] = NewKeyedAccessList(dialog, file, fields.n, kOwnFieldRows, kFieldList);
    // One list that could not be made is enough to skip the whole dialog and go straight to the
    // clean-up.
    for (int kind = 1; kind <= 4; ++kind) made = made && o.lists[kind] != nullptr;
  }
  if (made) {
    for (int kind = 1; kind <= 4; ++kind) {
      ListRecord* r = ListPtr(o.lists[kind]);
      ListSetAdd(r->options, kListCheckColumn);
      ListSetAdd(r->checkClickOptions, 2);
      r->rowStyle = BoldRow;  // flagged rows
      // Layouts and fields get three bitmaps, for none, access and read-only; groups and passwords
      // get two.
      ListSetCheckBitmaps(o.lists[kind], kCheckBitmaps,
                          kind >= kAnchorLayout ? 3 : 2);
      InstallListItem(ListItem(kind), o.lists[kind]);
    }
    SetIndexedBitmapItem(16, kCheckBitmaps, 1);
    SetIndexedBitmapItem(21, kCheckBitmaps, 0);
    SetIndexedBitmapItem(23, kCheckBitmaps, 2);
    for (int16_t item : {18, 13, 14, 15}) SetIndexedBitmapItem(item, kLegendBitmaps, 0);
    for (int16_t item : {17, 19, 22, 24}) SetStaticTextStyle(item, 0, 8, 0, nullptr, 0);
    // A requested anchor counts only with a kind from 1 to 4, a key that is not empty and a row
    // found for that key. Otherwise the dialog opens with no anchor, and ShowMarks still sets the
    // locks.
    if (anchorKey && anchorKey[0] != 0 && anchorKind >= kAnchorGroup && anchorKind <= kAnchorField) {
      const int32_t row = ListFindRow(o.lists[anchorKind], anchorKey);
      if (row >= 0) {
        ListSelectRow(o.lists[anchorKind], row, true);
        o.anchor = anchorKind;
        o.anchorRow = row;
        std::memcpy(o.anchorKey, anchorKey, size_t(anchorKey[0]) + 1);
      }
    }
    // Legend, marks and buttons are brought up to date before the dialog appears, as ShowMarks and
    // UpdateButtons are otherwise reached only through a hit.
    ShowLegend(dialog, o.anchor);
    ShowMarks(o);
    UpdateButtons(o);
    ShowDialog(dialog);
    for (bool done = false; !done;) {
      int16_t hit = 0;
      ModalDialog(dialog, &hit);
      switch (hit) {
        case kSaveItem:
          Save(o);
          break;
        case kRevertItem:
          ShowMarks(o);
          break;
        case kDoneItem:
          // Cancel in the save question keeps the dialog open with its changes.
          done = MayLeaveAnchor(o);
          break;
        default:
          for (int kind = 1; kind <= 4; ++kind) {
            if (hit != ListItem(kind)) continue;
            // The same item number comes back for the whole list, so the part clicked decides
            // between changing a mark and moving the anchor.
            if (ListClickPart == kListHitCheck)
              MarkClicked(o, kind);
            else
              AnchorClicked(o, dialog, kind);
          }
          break;
      }
      if (!done) UpdateButtons(o);
    }
  }
  // Also reached when the dialog or a list could not be made. The lists go before the dialog they
  // were made on, and sharing is put back last.
  for (int kind = 1; kind <= 4; ++kind) ListDispose(&o.lists[kind]);
  if (dialog) DisposeDialog(&dialog);
  SetFileSharing(singleUser, file);
}
