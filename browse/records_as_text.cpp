// Copying records as text.
#include "records_as_text.h"

#include <algorithm>
#include <cstring>

#include "cursor_stack.h"
#include "display_formats.h"
#include "document_tables.h"
#include "error_alerts.h"
#include "exchange_separators.h"
#include "field_values.h"
#include "file_record.h"
#include "kind_keys.h"
#include "layout_field_lists.h"
#include "password_records.h"
#include "progress.h"
#include "record_cursors.h"
#include "tb_memory.h"
#include "tb_scrap.h"

namespace {

constexpr uint8_t kWalkCursor = 3;
constexpr uint8_t kCopyCursor = 4;
constexpr uint8_t kContainerType = 5;
constexpr ErrorNumber kNoRecord = 101;
constexpr ErrorNumber kNoFieldAccess = 202;
constexpr ErrorNumber kNotAvailable = 3000;

// The text being made: a handle grown as it fills.
struct TextOut {
  // There is no destructor: GetObjectText allocates this handle, then disposes it or hands it to
  // its caller. Append needs it to be non-null.
  Handle h = nullptr;
  int32_t length = 0;
  // Sticky: after the first failure each Append does nothing, so callers may ignore the results of
  // Byte and Append and test this once later.
  ErrorNumber error = 0;

  // Zero or negative counts add nothing and are no failure. The sum is checked against INT32_MAX
  // before it is formed, so length cannot overflow.
  bool Append(const void* bytes, int32_t n) {
    if (error != 0 || n <= 0) return error == 0;
    if (length > INT32_MAX - n) {
      error = kCopyTextTooLarge;
      return false;
    }
    int32_t needed = length + n;
    if (needed > GetHandleSize(h)) {
      // Doubling keeps the number of resizes low. With 100 bytes used in a full handle and 10 to
      // add, 200 is asked for first, and exactly 110 if that fails.
      int32_t room = std::max<int32_t>(needed, length < (INT32_MAX / 2) ? length * 2 : needed);
      if (SetHandleSize(h, room) != 0 && SetHandleSize(h, needed) != 0) {
        error = kCopyTextTooLarge;
        return false;
      }
    }
    std::memcpy(*h + length, bytes, size_t(n));
    length = needed;
    return true;
  }
  bool Byte(uint8_t b) { return Append(&b, 1); }
};

// The list the rows come from: the window's found set (or all records with the flag).
void WalkListKey(FileRecord* file, const ObjectSpecifier* spec, unsigned char* key) {
  if (spec->flags & kSpecAllRecords) {
    std::memcpy(key, AllRecordsKey, size_t(AllRecordsKey[0]) + 1);
    return;
  }
  // The open cursor's own list wins, so the copy follows what the window walks. The found set flag
  // decides only when there is no cursor or its key is empty.
  if (file->recordCursor != nullptr) {
    GetCursorListKey(file->recordCursor, key);
    if (key[0] != 0) return;
  }
  const unsigned char* list = file->hasFoundSet ? FoundSetKey : AllRecordsKey;
  std::memcpy(key, list, size_t(list[0]) + 1);
}

// A field not marked repeating, or with a count below 1, still has one value, so the result is at
// least 1.
int16_t MaxRepetitions(const FieldRef& ref) {
  if (!(ref.definition.entryOptions & kEntryRepeating) || ref.definition.repetitions < 1) return 1;
  return ref.definition.repetitions;
}

// One value as text, in the copying file's conventions and the object's formats. False
// (empty text) for values that copy as nothing.
ErrorNumber ReadCellValue(FileRecord* file, RecordCursor* cursor, FieldRef* ref,
                          const LayoutFieldEntry& entry, Boolean skipMissing, TextOut* cell) {
  cell->length = 0;
  // A container has no text form: its cell stays empty and the copy goes on without an error.
  if (ref->definition.type == kContainerType) return 0;
  FieldValue value;
  // The value is read into the cell's own handle, which WriteCell reads after the value has been
  // disposed of. That is why the text is not copied out here.
  InitFieldValue(nullptr, cell->h, 0, &value);
  ErrorNumber e = GetFieldValue(cursor, ref, &value);
  if (e == 0) {
    cell->length = value.length;
    XlatFieldValueForFile(&value, false, ref->definition.type, file);
    cell->length = value.length;
    uint8_t type = ref->definition.type;
    // The object's format is applied through a Str255, so only text of up to 255 bytes can take
    // it; longer values keep their unformatted text. The length goes back to 0 before the
    // formatted text is appended, so it replaces the raw value.
    if (entry.hasStyle && type >= 2 && type <= 4 && cell->length <= 255) {
      Str255 shown;
      shown[0] = uint8_t(cell->length);
      std::memcpy(shown + 1, *cell->h, size_t(cell->length));
      FormatValueText(ref->holder, file, shown, entry.style, type, true, false);
      cell->length = 0;
      cell->Append(shown + 1, shown[0]);
    }
  }
  DisposeFieldValue(&value);
  // These errors mean an empty cell, not a failed copy; a missing field joins them only with
  // skipMissing. Other errors go up through WriteCell and WriteRecord and end the whole copy.
  if (e == kNoRecord || e == kNoFieldAccess || e == kNotAvailable ||
      (e == kCopyFieldMissing && skipMissing)) {
    cell->length = 0;
    return 0;
  }
  return e;
}

// The state WriteRecord and WriteCell share for the whole walk. The pointers are borrowed from
// GetObjectText, which moves the cursor between records and closes it at the end.
struct RecordWriter {
  FileRecord* file;
  RecordCursor* cursor;
  const LayoutFieldList* list;
  Boolean skipMissing;
  TextOut* out;
  // Scratch text reused for each value, so a single handle serves the whole copy.
  TextOut cell;
};

// One cell of pass n; *wrote when it holds text.
ErrorNumber WriteCell(RecordWriter* w, const LayoutFieldEntry& entry, int32_t pass, bool* wrote) {
  FieldRef ref;
  // WriteRecord has already written the tab before this cell, so returning 0 leaves an empty
  // column and later columns stay in place.
  if (!FieldRefFromKey(w->file, entry.fieldRefKey, &ref))
    return w->skipMissing ? 0 : kCopyFieldMissing;
  const bool related = entry.relatedRows > 1;
  // The record's own values appear in the first pass only; in later passes their columns are
  // blank.
  if (!related && pass > 1) return 0;
  // An entry with no layout object takes the repetition count of the field definition; one with an
  // object takes the count the object shows, at least 1. Portal and related entries are then cut
  // to a single value, since their rows are spread over passes.
  int16_t count = entry.objectIndex < 0 ? MaxRepetitions(ref) : std::max<int16_t>(1, entry.repetitions);
  if (entry.inPortal || related) count = 1;
  RecordCursor* rowCursor = nullptr;
  FieldRef rowRef = ref;
  if (related) {
    // The pass's related record, read on a cursor of the related file.
    unsigned char relationshipId[256], fieldKey[256];
    int16_t repetition = 1;
    SplitFieldRefKey(entry.fieldRefKey, relationshipId, fieldKey, &repetition);
    ErrorNumber e = OpenRelatedCursor(w->cursor, relationshipId, pass, &rowCursor);
    // The cursor is put on the pass's record whether or not the opening placed it.
      if (e == 0 && !GoToCursorRecord(rowCursor, pass)) e = kNoRecord;
    // An opening that fails may still have left a cursor, so it is closed here. A missing record
    // or field gives an empty cell, as when this portal has fewer rows than another on the layout.
    if (e != 0) {
      if (rowCursor != nullptr) CloseRecordCursor(&rowCursor);
      return e == kNoRecord || e == kCopyFieldMissing ? 0 : e;
    }
    if (!FieldRefFromParts(ref.holder, nullptr, fieldKey, &rowRef)) {
      CloseRecordCursor(&rowCursor);
      return 0;
    }
    SetFieldRefRepetition(&rowRef, repetition);
  }
  ErrorNumber result = 0;
  for (int16_t r = 1; r <= count && result == 0; ++r) {
    // Written before the repetition is tried, so an empty or unreachable repetition still holds
    // its position among the others.
    if (r > 1) w->out->Byte(ExchangeSeparators[kRepetitionSeparator]);
    FieldRef one = rowRef;
    if (!SetFieldRefRepetition(&one, r)) continue;
    result = ReadCellValue(w->file, rowCursor != nullptr ? rowCursor : w->cursor, &one, entry,
                           w->skipMissing, &w->cell);
    if (result == 0 && w->cell.length > 0) {
      // Separators inside the value are replaced before it joins the output; otherwise a return
      // typed in a field could read as the start of a new record.
      CleanCellText(reinterpret_cast<unsigned char*>(*w->cell.h), w->cell.length);
      w->out->Append(*w->cell.h, w->cell.length);
      *wrote = true;
    }
  }
  if (rowCursor != nullptr) CloseRecordCursor(&rowCursor);
  return result;
}

// A record in passes: pass 1 the record's own values, each further pass the next related
// record of the portal fields, while a pass writes something.
ErrorNumber WriteRecord(RecordWriter* w) {
  // The entry with the most related rows sets the upper limit. With portals of 3 and 2 rows there
  // are up to 3 passes, and the second portal's columns are blank in the third.
  int32_t passes = 1;
  for (int16_t i = 0; i < w->list->count; ++i)
    passes = std::max(passes, w->list->entries[i].relatedRows);
  for (int32_t pass = 1; pass <= passes; ++pass) {
    const int32_t before = w->out->length;
    if (pass > 1) w->out->Byte(ExchangeSeparators[kRecordSeparator]);
    bool wrote = false;
    for (int16_t i = 0; i < w->list->count; ++i) {
      // Tabs are written for blank cells too, so each pass that is kept has the same number of
      // columns.
      if (i > 0) w->out->Byte(ExchangeSeparators[kTabSeparator]);
      ErrorNumber e = WriteCell(w, w->list->entries[i], pass, &wrote);
      if (e != 0) return e;
      if (w->out->error != 0) return w->out->error;
    }
    // Tabs and repetition separators do not count as text. Setting the length back removes them
    // together with the pass's leading record separator; the bytes stay in the handle and are
    // overwritten by the next append.
    if (!wrote) {
      w->out->length = before;
      break;
    }
  }
  return w->out->error;
}

}  // namespace

// Each byte is replaced by one byte, so the length holds and the text is changed in place. The
// separators must be loaded first, which GetObjectText does before its walk.
void CleanCellText(unsigned char* text, int32_t length) {
  const uint8_t recordSeparator = ExchangeSeparators[kRecordSeparator];
  const uint8_t fieldSeparator = ExchangeSeparators[kTabSeparator];
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == recordSeparator) text[i] = ExchangeSeparators[kValueReturn];
    else if (text[i] == fieldSeparator) text[i] = ' ';
  }
}

// Checks file and access, picks the list and layout fields, then walks the records, with
// WriteRecord adding each one to a growing handle. On success the caller owns *text and must
// dispose of it; on failure *text is null and *length 0. The result is also stored in *error when
// that pointer is given.
ErrorNumber GetObjectText(const ObjectSpecifier* specifier, Boolean, Boolean multipleRows,
                          Boolean skipMissingFields, uint32_t* wantedType, Handle* text,
                          int32_t* length, ErrorNumber* error) {
  *text = nullptr;
  *length = 0;
  auto done = [&](ErrorNumber e) {
    if (error != nullptr) *error = e;
    return e;
  };
  FileRecord* file = specifier->file;
  // The dispatcher makes the front document window current before a command runs.
  if (file == nullptr) file = CurrentFile;
  if (file == nullptr) return done(kCopyNoFile);
  if (!(CurrentPrivilegeWord(file) & kPrivilegeBrowse)) return done(kCopyAccessDenied);
  // Only the classes copying uses: the found set and one record.
  if (specifier->objectClass != kClassTable && specifier->objectClass != kClassRow)
    return done(kCopyListUnavailable);

  unsigned char listKey[256];
  WalkListKey(file, specifier, listKey);
  LayoutFieldList fields;
  if (!EnsureLayoutFieldLists(file, specifier->layoutKey, &fields)) return done(kCopyListUnavailable);
  // The table class, either flag or the argument is enough to copy the whole list; only when none
  // of them holds is recordId used.
  const bool severalRows = specifier->objectClass == kClassTable ||
                           (specifier->flags & (kSpecSeveralRows | kSpecManyRows)) || multipleRows;
  RecordCursor* cursor = nullptr;
  const unsigned char* startId = severalRows ? nullptr : specifier->recordId;
  if (!OpenFileCursor(file, startId, listKey, false, &cursor)) return done(kCopyListUnavailable);
  // A single row needs an id that is found in the list. Without this test the copy could take
  // whatever record the cursor happened to be on.
  if (!severalRows && (specifier->recordId[0] == 0 || !SetCursorRecord(cursor, specifier->recordId))) {
    CloseRecordCursor(&cursor);
    return done(kCopyListUnavailable);
  }
  LoadSeparators();
  if (wantedType != nullptr) *wantedType = kTypeText;

  TextOut out;
  out.h = NewHandle(0);
  Handle cellHandle = NewHandle(0);
  if (out.h == nullptr || cellHandle == nullptr) {
    if (out.h) DisposeHandle(out.h);
    if (cellHandle) DisposeHandle(cellHandle);
    CloseRecordCursor(&cursor);
    return done(kOutOfMemory);
  }
  RecordWriter writer{file, cursor, &fields, skipMissingFields, &out, {}};
  writer.cell.h = cellHandle;

  // From here to PopCursor there is no early return: errors are kept in e so that the cursor
  // image, progress, scratch handle and record cursor are each released once.
  PushCursor(kWalkCursor);
  ProgressRecord* progress = nullptr;
  BeginSilentProgress(&progress, true);
  ErrorNumber e = 0;
  if (severalRows) {
    int32_t count = GetCursorRecordCount(cursor);
    for (int32_t n = 1; n <= count && e == 0; ++n) {
      // Asked before each record. Cancelling discards the text made so far instead of returning
      // part of it.
      if (!ProgressIdle(progress, n)) {
        e = kCancelled;
        break;
      }
      if (!GoToCursorRecord(cursor, n)) break;
      // The separator goes between records, not after the last. A record that writes nothing still
      // keeps its place as an empty line.
      if (n > 1) out.Byte(ExchangeSeparators[kRecordSeparator]);
      e = WriteRecord(&writer);
    }
  } else if (!ProgressIdle(progress, 1)) {
    e = kCancelled;
  } else {
    e = WriteRecord(&writer);
  }
  EndProgress(&progress);
  PopCursor();
  DisposeHandle(cellHandle);
  CloseRecordCursor(&cursor);
  // Catches a failed append that no WriteRecord call has reported.
  if (e == 0) e = out.error;
  if (e != 0) {
    DisposeHandle(out.h);
    return done(e);
  }
  // Growth by doubling can leave unused room at the end; the handle is cut to the text before it
  // is handed over.
  SetHandleSize(out.h, out.length);
  *text = out.h;
  *length = out.length;
  return done(0);
}

ErrorNumber MakeRecordsSpecifier(FileRecord* file, Boolean allRecords, Handle* text,
                                 int32_t* length) {
  ObjectSpecifier spec;
  // Zeroing makes both keys empty strings and clears the flags, so whatever is not filled in below
  // counts as not given.
  std::memset(&spec, 0, sizeof spec);
  spec.file = file;
  spec.objectClass = allRecords ? kClassTable : kClassRow;
  if (file != nullptr) {
    RecordCursor* shown = file->recordCursor != nullptr ? file->recordCursor : file->shownCursor;
    if (!allRecords && shown != nullptr) {
      unsigned char id[256];
      GetCursorRecordId(shown, id);
      // An id too long for the specifier is left out rather than cut short, as a shortened id
      // could name another record. GetObjectText then refuses the single row because its id is
      // empty.
      if (id[0] < sizeof spec.recordId) std::memcpy(spec.recordId, id, size_t(id[0]) + 1);
    }
    const unsigned char* layout = file->currentLayoutKey;
    if (layout[0] < sizeof spec.layoutKey) std::memcpy(spec.layoutKey, layout, size_t(layout[0]) + 1);
  }
  uint32_t type = kTypeText;
  ErrorNumber error = 0;
  return GetObjectText(&spec, false, false, true, &type, text, length, &error);
}

void CopyRecordsAsText(FileRecord* file, Boolean allRecords) {
  PushCursor(kCopyCursor);
  // The scrap is emptied before the text is made, so a failed or cancelled copy leaves it without
  // the earlier contents.
  ML_ZeroScrap();
  Handle text = nullptr;
  int32_t length = 0;
  ErrorNumber e = MakeRecordsSpecifier(file, allRecords, &text, &length);
  if (e == 0) {
    // The scrap call takes a plain pointer into the block, so the handle is locked to keep the
    // block from moving during the call.
    HLock(text);
    if (ML_PutScrapTEXT(*text, length) != 0) e = kCopyTextTooLarge;
    HUnlock(text);
  }
  // The text belongs to this method once GetObjectText returns it, so it is disposed of even when
  // the scrap refused it.
  if (text != nullptr) DisposeHandle(text);
  PopCursor();
  ShowErrorAlert(e);
}
