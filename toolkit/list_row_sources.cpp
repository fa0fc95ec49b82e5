// Lists bound to stored rows: the row source, positioning it on a row from its cached
// position, and the display text of each row kind built from the stored definitions.
#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_paths.h"
#include "file_record.h"
#include "file_numbers.h"
#include "list_control.h"
#include "list_internal.h"
#include "kind_keys.h"
#include "password_records.h"
#include "relationships.h"
#include "scramble.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"
#include "tb_resources.h"

using namespace list_detail;

namespace {

constexpr int16_t kOrderIcons = 560;
// String list numbers and item numbers for GetIndString; the items of these lists supply the fixed
// words in the row texts.
constexpr int16_t kTypeNames = 2, kMissingTexts = 4, kOptionTexts = 5, kEntryKinds = 51,
                  kValidationTypes = 52, kItemMissingList = 950;
constexpr int16_t kSummaryKinds = 3, kSummarySuffixes = 15;
constexpr int16_t kWordsList = 11, kNoPasswordItem = 5;
constexpr int16_t kFileMissingItem = 15;  // "<File Missing>" of kMissingTexts

// The pointer leads into a relocatable block and holds only while that block stays put;
// StoredRowText locks the handle for this reason.
ListRowSource* SourceOf(ListHandle list) {
  Handle h = ListPtr(list)->rowSource;
  return h ? reinterpret_cast<ListRowSource*>(*h) : nullptr;
}

// Under either option the kept text of a row is the record key itself, so a row is reached
// directly instead of by counting.
bool KeysInRows(ListHandle list) {
  return ListHasOption(list, kListKeysInRows) || ListHasOption(list, kListHandleColumn);
}

// The room includes the length byte: a buffer of 64 takes at most 63 characters.
void CopyKey(unsigned char* to, const unsigned char* from, int room) {
  int n = from[0] < room - 1 ? from[0] : room - 1;
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, size_t(n));
}

// Positions the source on row t and gives the row's key; false when the row cannot be
// reached (fewer records than rows).
bool PositionStored(ListHandle list, int32_t t, Str255 key) {
  ListRecord* r = ListPtr(list);
  ListRowSource* s = SourceOf(list);
  Str255 value;
  key[0] = 0;
  if (KeysInRows(list) && KeepsRows(list)) {
    Row kept;
    // A row without a key cannot be reached. When the key is there but its record is not, the
    // result is false as well, yet key stays filled; StoredRowText depends on that for kinds 14
    // and 15.
    if (!ReadRow(list, t, &kept) || kept.text[0] == 0) return false;
    std::memcpy(key, kept.text, size_t(kept.text[0]) + 1);
    // The jump leaves the source at a place with no counted row number, so the cached position no
    // longer holds.
    s->cachedRow = -1;
    // A key may have records below it and no value of its own, so a failed read is followed by a
    // test for existence.
    return DbGet(s->sourceFile, key, value) || DbExists(s->sourceFile, key);
  }
  // Without kept keys a row is the n-th key of the source, found by stepping. The cached row and
  // key let the walk start from the last row reached, so drawing rows in order costs one step for
  // each.
  int32_t c = s->cachedRow, n = r->rowCount;
  bool ok = true;
  auto stepForward = [&](int32_t count) {
    for (int32_t i = 0; i < count && ok; ++i) ok = DbNextKey(s->sourceFile, key) != 0;
  };
  auto fromStart = [&](int32_t rows) {
    // Rewinding puts the source before the first key, so row t takes t + 1 steps.
    DbRewind(s->sourceFile);
    stepForward(rows);
  };
  auto atCached = [&]() {
    std::memcpy(key, s->cachedKey, size_t(s->cachedKey[0]) + 1);
    // The value is not used; the read is there to place the source on the cached key before
    // stepping from it.
    DbGet(s->sourceFile, key, value);
  };
  if (c < 0) {
    fromStart(t + 1);
  } else if (t == c) {
    if (c == 0)
      fromStart(1);
    else
      atCached();
  } else if (t > c) {
    if (t == n - r->visibleRows && t > 0) {
      // The first row of the last page: back from the end over a page and one more row,
      // then forward to it.
      DbRewind(s->sourceFile);
      // With 100 rows, 10 visible and t = 90, eleven steps back from the end reach row 89 and one
      // step forward gives row 90. This spares a long walk when a list is scrolled to its end.
      for (int32_t i = 0; i < r->visibleRows + 1 && ok; ++i) ok = DbPrevKey(s->sourceFile, key) != 0;
      if (ok) stepForward(1);
      // If the walk back fails, the row is looked for once more from the start before giving up.
      if (!ok) {
        ok = true;
        fromStart(t + 1);
      }
    } else {
      atCached();
      stepForward(t - c);
    }
  } else if (c - t >= t) {
    // The start is at least as near as the cached row. From row 50, row 20 is reached in 21 steps
    // from the start, while row 30 takes 20 steps back from the cached key.
    fromStart(t + 1);
  } else {
    atCached();
    for (int32_t i = 0; i < c - t && ok; ++i) ok = DbPrevKey(s->sourceFile, key) != 0;
  }
  // After a failed step the source's place is unknown, so the cache is dropped and the next call
  // walks from the start.
  if (!ok) {
    s->cachedRow = -1;
    key[0] = 0;
    return false;
  }
  s->cachedRow = t;
  CopyKey(s->cachedKey, key, sizeof s->cachedKey);
  return true;
}

void Append(Str255 text, ConstStr255Param more, int limit) {
  int n = more[0];
  // What does not fit is cut off: 10 characters added to 250 with a limit of 255 leave 5.
  if (text[0] + n > limit) n = limit - text[0];
  if (n <= 0) return;
  std::memcpy(text + 1 + text[0], more + 1, size_t(n));
  text[0] = uint8_t(text[0] + n);
}

void AppendC(Str255 text, const char* more, int limit) {
  Str255 m;
  m[0] = uint8_t(std::strlen(more));
  std::memcpy(m + 1, more, m[0]);
  Append(text, m, limit);
}

// One more option text, joined with ", " while the options stay under 254 characters.
void AddOption(Str255 options, int16_t list, int16_t item) {
  Str255 t;
  GetIndString(t, list, item);
  // A text that is empty is skipped before the separator is written, so no stray comma appears.
  if (t[0] == 0 || options[0] >= 254) return;
  if (options[0] > 0) AppendC(options, ", ", 255);
  Append(options, t, 255);
}

// "= ", the kind ("Total of "...) and the summarised field; with the summary's option its
// suffix, and for averages and fractions the second field (weighted by, sorted by).
void SummaryCells(FileRecord* file, ConstStr255Param fieldKey, Str255 options) {
  AppendC(options, "= ", 255);
  SummaryOptions summary{};
  GetSummaryOptions(file, fieldKey, false, &summary);
  Str255 t;
  GetIndString(t, kSummaryKinds, summary.kind);
  Append(options, t, 255);
  // The stored length is limited to 15 before the name is used as a field reference.
  if (summary.summarisedField[0] > 15) summary.summarisedField[0] = 15;
  FieldDisplayNameWithRepetition(file, summary.summarisedField, t);
  Append(options, t, 255);
  // Without the option the row ends here, so the second field below is shown only when the option
  // is set.
  if (summary.option == 0) return;
  // Kind 6 takes its suffix from item 8; the other kinds use the item with their own number.
  GetIndString(t, kSummarySuffixes, summary.kind == 6 ? 8 : summary.kind);
  Append(options, t, 255);
  if (summary.kind == 2 || summary.kind == 7) {
    if (summary.secondField[0] > 15) summary.secondField[0] = 15;
    FieldDisplayNameWithRepetition(file, summary.secondField, t);
    Append(options, t, 255);
  }
}

// Appends three cells in a fixed order: name, type and options. The last two are added even when
// they are empty, so the columns of different field kinds line up.
void FieldDefinitionCells(FileRecord* file, ConstStr255Param fieldKey, Str255 row) {
  Str255 name, type{}, options{};
  FieldDisplayNameWithRepetition(file, fieldKey, name);
  AppendListCell(row, name);
  FieldDefinition d{};
  ReadFieldDefinition(file, fieldKey, &d);
  switch (d.kind) {
    case kFieldKindStored: {
      GetIndString(type, kTypeNames, d.type);
      EntryOptions entry{};
      GetFieldEntryOptions(file, fieldKey, &entry);
      if (d.indexState & 1) AddOption(options, kOptionTexts, 1);
      for (int bit = 0; bit <= 10; ++bit)
        if (d.entryOptions >> bit & 1) {
          // Bit 0 takes its text from the kind of automatic value. The others use item bit + 3, so
          // bits 1 to 10 give items 4 to 13.
          if (bit == 0)
            AddOption(options, kEntryKinds, int16_t(entry.autoValue + 1));
          else
            AddOption(options, kOptionTexts, int16_t(bit + 3));
        }
      for (int bit = 0; bit <= 8; ++bit)
        if (d.validation >> bit & 1) {
          // Bit 6 names the type that is checked for. The others use item bit + 14, so bit 0 gives
          // item 14 and bit 8 item 22.
          if (bit == 6)
            AddOption(options, kValidationTypes, int16_t(entry.validationType - 1));
          else
            AddOption(options, kOptionTexts, int16_t(bit + 14));
        }
      break;
    }
    case kFieldKindStoredCalculation:
    case kFieldKindUnstoredCalculation: {
      GetIndString(type, kTypeNames, 6);
      // An unstored calculation is marked as such and its index state is not looked at.
      if (d.kind == kFieldKindUnstoredCalculation)
        AddOption(options, kOptionTexts, 2);
      else if (d.indexState & 1)
        AddOption(options, kOptionTexts, 1);
      if (options[0] > 0) AppendC(options, ", ", 255);
      AppendC(options, "= ", 255);
      Handle formula = nullptr;
      if (GetFieldFormulaText(file, fieldKey, &formula) && formula) {
        int32_t size = GetHandleSize(formula);
        // The formula is cut so that the options end at 251 characters at most. With 30 already
        // used, 221 bytes of a 300-byte formula are shown.
        int room = 251 - options[0];
        int n = size < room ? int(size) : room;
        if (n > 0) {
          std::memcpy(options + 1 + options[0], *formula, size_t(n));
          options[0] = uint8_t(options[0] + n);
        }
        // The formula handle belongs to this function once it has been returned, and is freed
        // after the copy.
        DisposeHandle(formula);
      }
      break;
    }
    case kFieldKindSummary:
      GetIndString(type, kTypeNames, 7);
      SummaryCells(file, fieldKey, options);
      break;
    case kFieldKindGlobal:
      GetIndString(type, kTypeNames, 9);
      // For a global field the options cell starts with the name of the type it holds, since the
      // type cell already says it is global.
      GetIndString(options, kTypeNames, d.type);
      if (GetFieldRepetitions(file, fieldKey) >= 2) AddOption(options, kOptionTexts, 12);
      break;
    default:
      break;
  }
  AppendListCell(row, type);
  AppendListCell(row, options);
}

}  // namespace

namespace {

// A relationship row: its name; its match fields ("here = ::there"); its related file's title.
// A relationship that is not resolved has a blank match cell and "<File Missing>".
void RelationshipCells(FileRecord* file, ConstStr255Param id, Str255 text) {
  Str255 name, match{}, title{}, here, there;
  GetRelationshipName(file, id, name);  // "<Relationship Missing>" when gone
  AppendListCell(text, name);
  FileRecord* related = nullptr;
  // The order of the tests matters: the match fields are asked for only once the related file is
  // found, and the names below need both.
  if (file != nullptr && GetRelatedFile(file, id, false, &related) &&
      GetRelationshipMatchFields(file, id, here, there)) {
    Str255 shown;
    FieldDisplayNameWithRepetition(file, here, shown);
    Append(match, shown, 255);
    AppendC(match, " = ::", 255);
    FieldDisplayNameWithRepetition(related, there, shown);
    Append(match, shown, 255);
    GetFileSpecTitle(&related->spec, title);
  } else {
    AppendC(match, " ", 255);
    GetIndString(title, kMissingTexts, kFileMissingItem);
  }
  AppendListCell(text, match);
  AppendListCell(text, title);
}

}  // namespace

namespace {

// A password row: the item's password in clear, for users with full access only, or
// "(no password)". No copy of the text outlives the row.
void PasswordCell(FileRecord* file, FileNumber item, Str255 text) {
  // Without the privilege no cell is added and the row stays empty.
  if (file == nullptr || (CurrentPrivilegeWord(file) & kPrivilegeEntireFile) == 0) return;
  unsigned char record[256 + 4] = {};
  Str255 shown{};
  // The first byte is the record's length; it must reach the password's own length byte before
  // that byte is read.
  if (DbGetPrivilegeRecord(item, PrivilegeRecordsKey, record) && record[0] >= kPasswordTextOffset) {
    unsigned char scrambled[kMaxPasswordLength + 1];
    // The stored length is cut to the size of the local buffer before the copy.
    int n = record[kPasswordTextOffset] > kMaxPasswordLength ? kMaxPasswordLength : record[kPasswordTextOffset];
    scrambled[0] = uint8_t(n);
    std::memcpy(scrambled + 1, record + kPasswordTextOffset + 1, size_t(n));
    UnscrambleString(scrambled, shown, file->passwordKey);
    WipePasswordBytes(scrambled, sizeof scrambled);
  }
  WipePasswordBytes(record, sizeof record);
  // Covers both an item without a password record and a password of no characters.
  if (shown[0] == 0) GetIndString(shown, kWordsList, kNoPasswordItem);
  AppendListCell(text, shown);
  // Together with the wipes above, this leaves the text only in the caller's row buffer.
  WipePasswordBytes(shown, sizeof shown);
}

}  // namespace

namespace list_detail {

void StoredRowText(ListHandle list, int32_t row, Str255 text) {
  text[0] = 0;
  ListRowSource* s = SourceOf(list);
  if (!s || s->sourceFile == kNoFileNumber) return;
  // Building the text may go through code that sets CurrentList, so the caller's value is put back
  // at the end.
  ListHandle saved = CurrentList;
  // The loop of reads below works through s, so the block is locked until the text is complete.
  HLock(ListPtr(list)->rowSource);
  s = SourceOf(list);
  Str255 key;
  // A second position for reading below the row's record, so the source itself stays on the row
  // for the next walk. It is freed on the common way out, which is why the cases leave with break
  // and not return.
  FileNumber temporary = kNoFileNumber;
  NewFileNumber(&temporary);
  // Named definitions (and the relationship table) keep their item keys as rows; the source
  // walks the item list, whose keys are positions, so the row's key is all it needs.
  bool positioned = PositionStored(list, row, key);
  // Here the key came from the kept row but has no record in the source; the name lookup then
  // supplies either a name or the text for a missing one.
  if (!positioned && (s->rowKind == 14 || s->rowKind == 15) && KeysInRows(list) && key[0] > 0)
    positioned = true;
  if (positioned) {
    KindKey nameKey;
    MakeKindKey(nameKey, 1);
    Str255 value{};
    switch (s->rowKind) {
      case 0: case 1: case 12: case 13: case 16:
        // For these kinds the row shows the value stored under kind 1 of its record.
        DbSetPtr(s->sourceFile, temporary);
        DbGet(temporary, nameKey, value);
        if (s->rowKind == 16) {
          // The row shows "::" before the name, so "Name" becomes "::Name"; type-select leaves the
          // prefix out again.
          Str255 shown{2, ':', ':'};
          Append(shown, value, 255);
          std::memcpy(value, shown, size_t(shown[0]) + 1);
        }
        AppendListCell(text, value);
        break;
      case 4:
        FieldDefinitionCells(s->file, key, text);
        break;
      case 8: {
        // Two field references separated by a zero byte.
        const unsigned char* zero =
            static_cast<const unsigned char*>(std::memchr(key + 1, 0, key[0]));
        Str255 first{}, second{}, shown{};
        // Without a zero byte the whole key is the first reference. In a key of 5 bytes, "ab",
        // zero, "cd", the first length is 2 and the second 5 - 2 - 1 = 2.
        int firstLength = zero ? int(zero - (key + 1)) : key[0];
        first[0] = uint8_t(firstLength);
        std::memcpy(first + 1, key + 1, size_t(firstLength));
        FieldDisplayNameWithRepetition(s->file, first, shown);
        // A zero byte at the very end has no reference after it, so only the first name is shown.
        if (zero && key[0] > firstLength + 1) {
          second[0] = uint8_t(key[0] - firstLength - 1);
          std::memcpy(second + 1, zero + 1, second[0]);
          Str255 by, other;
          GetIndString(by, 600, 15);
          FieldDisplayNameWithRepetition(s->file, second, other);
          Append(shown, by, 255);
          Append(shown, other, 255);
        }
        AppendListCell(text, shown);
        break;
      }
      case 9:
        // The field reference is the value stored under the key here; in kind 17 below the key
        // itself is the reference.
        DbGet(s->sourceFile, key, value);
        FieldDisplayNameWithRepetition(s->file, value, value);
        AppendListCell(text, value);
        break;
      case 17:
        FieldDisplayNameWithRepetition(s->file, key, value);
        AppendListCell(text, value);
        break;
      case 11:
        if (DbGet(s->sourceFile, key, value) && value[0] > 0) AppendListCell(text, value);
        break;
      case 2: {
        // A sort order entry: the field's name and the icon of its order.
        uint8_t entry[kMaxRecordData];
        int16_t length = 0;
        // Eight bytes cover the flags and the field key. A shorter entry gives a row without text.
        if (!DbGetData(s->sourceFile, key, entry, &length) || length < 8) break;
        unsigned char fieldKey[8]{}, relationshipId[8]{};
        std::memcpy(fieldKey, entry + 2, size_t(entry[2] <= 5 ? entry[2] + 1 : 1));
        // The relationship id is present only in longer entries; otherwise it stays empty.
        if (length >= 9 && entry[8] <= 5) std::memcpy(relationshipId, entry + 8, size_t(entry[8]) + 1);
        uint8_t flags = entry[1];
        // Bit 0 wins over bit 1, and with neither set the image is 2. Bit 3 moves to the second
        // group of three: flags 0x0A give 1 + 3 = 4.
        uint8_t image = (flags & 0x01) ? 0 : (flags & 0x02) ? 1 : 2;
        if (flags & 0x08) image = uint8_t(image + 3);
        AppendListIconCell(text, kOrderIcons, image);
        FieldDisplayName(s->file, relationshipId, fieldKey, value);
        AppendListCell(text, value);
        break;
      }
      case 14:
        // The second number walks the names of the items, keyed by item key.
        if (s->secondFile != kNoFileNumber) {
          // A name that is absent or empty is replaced by the text for a missing item, so the row
          // can still be seen.
          if (!DbGet(s->secondFile, key, value) || value[0] == 0) GetIndString(value, kItemMissingList, 9);
          AppendListCell(text, value);
        }
        break;
      case 15:
        RelationshipCells(s->file, key, text);
        break;
      case 10:
        DbSetPtr(s->sourceFile, temporary);
        PasswordCell(s->file, temporary, text);
        break;
      default:
        break;
    }
  }
  FreeFileNumber(temporary);
  HUnlock(ListPtr(list)->rowSource);
  CurrentList = saved;
}

bool StoredRowKey(ListHandle list, int32_t row, Str255 key) {
  key[0] = 0;
  // A list bound to a walk or a value list has no stored level to step.
  if (!SourceOf(list) || SourceOf(list)->sourceFile == kNoFileNumber) return false;
  ListHandle saved = CurrentList;
  bool ok = PositionStored(list, row, key);
  // Restored for the same reason as in StoredRowText: asking for a key must not change which list
  // is current.
  CurrentList = saved;
  return ok;
}

void DisposeRowSource(ListHandle list) {
  ListRecord* r = ListPtr(list);
  if (!r->rowSource) return;
  ListRowSource* s = SourceOf(list);
  if (s->sourceFile != kNoFileNumber) FreeFileNumber(s->sourceFile);
  if (s->secondFile != kNoFileNumber && s->secondFile != kNoFileNumber) FreeFileNumber(s->secondFile);
  DisposeHandle(r->rowSource);
  // ListDispose tests this field after the call, so nil keeps it from disposing of the handle a
  // second time.
  ListPtr(list)->rowSource = nullptr;
}

// What a row names: the value under kind 1 followed by the row's text.
void StoredRowValue(ListHandle list, ConstStr255Param rowText, Str255 value) {
  value[0] = 0;
  if (SourceOf(list)->sourceFile == kNoFileNumber) return;
  KindKey kind;
  MakeKindKey(kind, 1);
  // Tested before the copy, because the joined key's length has to fit in one byte. The value is
  // then left empty, as it is when nothing is stored.
  if (kind[0] + rowText[0] > 255) return;  // no key that long
  EngineKey key;
  std::memcpy(key, kind, size_t(kind[0]) + 1);
  // The row's text is joined directly to the kind key: a kind key of 2 bytes and a text of 10 make
  // a key of 12.
  std::memcpy(key + 1 + key[0], rowText + 1, rowText[0]);
  key[0] = uint8_t(key[0] + rowText[0]);
  if (!DbGet(SourceOf(list)->sourceFile, key, value)) value[0] = 0;
}

// The order must follow the members of StoredRowOps: text, key, value, dispose.
const StoredRowOps kStoredRowOps = {StoredRowText, StoredRowKey, StoredRowValue,
                                    DisposeRowSource};

}  // namespace list_detail

// Binds the list to a copy of the caller's position; the caller's file numbers are not kept. A
// list that already has a source reuses it. False means a nil list, a refused password listing or
// no memory for the source.
bool ListSetStoredSource(ListHandle list, FileRecord* file, FileNumber fileNumber,
                         FileNumber secondFile, int16_t rowKind) {
  if (!list) return false;
  CurrentList = list;
  // Passwords are listed only to users with full access.
  if (rowKind == 10 && (file == nullptr || (CurrentPrivilegeWord(file) & kPrivilegeEntireFile) == 0))
    return false;
  // Installed before the source exists, so ListDispose finds the dispose routine as soon as there
  // is a source to release.
  StoredRows = &kStoredRowOps;
  ListRecord* r = ListPtr(list);
  if (!r->rowSource) {
    Handle h = NewHandleClear(sizeof(ListRowSource));
    if (!h) return false;
    auto* s = reinterpret_cast<ListRowSource*>(*h);
    // The block is cleared to zeros, which is not the mark for "no number", so both fields are set
    // explicitly before a number is requested.
    s->sourceFile = kNoFileNumber;
    s->secondFile = kNoFileNumber;
    NewFileNumber(&s->sourceFile);
    if (secondFile != kNoFileNumber) NewFileNumber(&s->secondFile);
    ListPtr(list)->rowSource = h;
  }
  ListRowSource* s = SourceOf(list);
  // A cached row and key from an earlier binding would place the walk wrongly in the new source.
  s->cachedRow = -1;
  s->cachedKey[0] = 0;
  DbCopyPtr(fileNumber, s->sourceFile);
  DbRewind(s->sourceFile);
  if (secondFile != kNoFileNumber && s->secondFile != kNoFileNumber) DbCopyPtr(secondFile, s->secondFile);
  s->file = file;
  s->rowKind = rowKind;
  // A list has one kind of source at a time, so a walk or iterator from an earlier binding is
  // dropped here.
  s->walker = nullptr;
  s->iterator = nullptr;
  return true;
}
