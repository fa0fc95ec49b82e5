// The source's names and the records the mapping dialog has shown, in the scratch level.
#include "import_scan.h"

#include <cstring>

#include "database_source.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "import_run.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "kind_keys.h"
#include "serial_key.h"
#include "spreadsheet_cells.h"
#include "tb_resources.h"

namespace {

// Keeps what the mapping dialog shows of the source in the scratch level of the file's temporary
// store: the field names and each record already shown. BeginImportScan starts the source and
// shows the names as record 0, or record 1 when there are none, so names must be stored before it
// runs. ScanNextRecord reads the source only past the highest record kept; ScanPreviousRecord uses
// the cache alone. A record's end shows only when a value of a later one arrives, so that value
// waits in the scan as pending.
constexpr uint8_t kScratchKind = 252, kNamesKind = 11, kScanKind = 5;
constexpr int16_t kImportStrings = 600, kFieldNamesItem = 27, kRecordOfItem = 28;
const unsigned char kNameRecord[] = {2, 1, 1};
const unsigned char kTypeRecord[] = {2, 1, 2};

// The scratch level's sub-level of kind k; made when asked.
bool ScratchLevel(FileRecord* file, uint8_t kind, bool make, FileNumber level) {
  TemporaryNumber scratch;
  unsigned char key[4];
  MakeKindKey(key, kScratchKind);
  // Only a writer creates the level; a lookup before anything was stored returns false and leaves
  // the store as it was.
  if (make)
    DbGetOrPutPtr(file->temporaryStore, key, scratch.n);
  else if (!DbFindPtr(file->temporaryStore, key, scratch.n))
    return false;
  MakeKindKey(key, kind);
  if (make) {
    DbGetOrPutPtr(scratch.n, key, level);
    return true;
  }
  return DbFindPtr(scratch.n, key, level);
}

// A two-byte number as one key component.
void NumberKey(int32_t n, unsigned char key[4]) {
  // The high byte comes first: 300 becomes {3, 2, 1, 44}. Larger numbers than 65535 would lose
  // their upper bits and meet another number's key, so KeepRecord refuses them.
  key[0] = 3;
  key[1] = 2;
  key[2] = uint8_t(n >> 8);
  key[3] = uint8_t(n);
}

void PutText(FileNumber level, const unsigned char* key, const std::string& s) {
  unsigned char value[256];
  // Cut at 255 bytes, the most that the length byte can tell.
  value[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  std::memcpy(value + 1, s.data(), value[0]);
  DbPut(level, key, value);
}

std::string Text(const unsigned char* value) { return std::string(reinterpret_cast<const char*>(value + 1), value[0]); }

// The cached values of a record; false when it is not kept.
bool ReadCached(FileRecord* file, int32_t record, std::vector<std::string>* values) {
  TemporaryNumber cache, level;
  unsigned char key[4];
  NumberKey(record, key);
  if (!ScratchLevel(file, kScanKind, false, cache.n) || !DbFindPtr(cache.n, key, level.n)) return false;
  values->clear();
  DbRewind(level.n);
  unsigned char field[256], value[256];
  while (DbNext(level.n, field, value)) {
    if (field[0] != 3 || field[1] != 2) continue;
    size_t index = size_t(field[2] << 8 | field[3]);
    if (index == 0 || index > 65535) continue;
    // Grown only as far as needed; a field number that was not stored leaves an empty string at
    // its place.
    if (values->size() < index) values->resize(index);
    (*values)[index - 1] = Text(value);
  }
  return true;
}

bool KeepRecord(FileRecord* file, int32_t record, const std::vector<std::string>& values) {
  if (record < 0 || record > 65535) return false;
  TemporaryNumber cache, level;
  unsigned char key[4];
  NumberKey(record, key);
  if (!ScratchLevel(file, kScanKind, true, cache.n)) return false;
  DbPutPtr(cache.n, key, level.n);
  for (size_t i = 0; i < values.size() && i < 65535; ++i) {
    unsigned char field[4];
    NumberKey(int32_t(i + 1), field);
    PutText(level.n, field, values[i]);
  }
  return true;
}

// The next value of the source into the scan's pending value; false at the end.
bool ReadPending(ImportScan* scan) {
  // Cleared first, so that it stays false at the end of the source; the loops of ReadSourceRecord
  // stop on that.
  scan->pending = false;
  if (!ReadImportValue()) return false;
  const ImportRecord& v = CurrentImportRecord;
  scan->pending = true;
  scan->pendingRecord = v.recordNumber;
  scan->pendingField = v.fieldIndex;
  scan->pendingRepetition = v.repetition;
  if (v.text != nullptr)
    scan->pendingText = Text(v.text);
  else
    scan->pendingText.assign(*v.value, size_t(v.valueSize > 255 ? 255 : v.valueSize));
  return true;
}

// Reads record `record` from the source (the values before it are passed); false when the
// source has nothing of it or beyond.
bool ReadSourceRecord(ImportScan* scan, int32_t record, std::vector<std::string>* values) {
  values->clear();
  while (scan->pending && scan->pendingRecord < record) ReadPending(scan);
  // Only the end of the data counts as failure. If record 5 is wanted and the pending value
  // belongs to record 7, the loop below does not run, values stays empty and the pending value
  // waits for record 7.
  if (!scan->pending) return false;
  while (scan->pending && scan->pendingRecord == record) {
    // Other repetitions are read past but not shown.
    if (scan->pendingRepetition <= 1 && scan->pendingField >= 1 && scan->pendingField <= 65535) {
      if (values->size() < size_t(scan->pendingField)) values->resize(size_t(scan->pendingField));
      (*values)[size_t(scan->pendingField) - 1] = scan->pendingText;
    }
    ReadPending(scan);
  }
  return true;  // a record number passed over is an empty record
}

void UpdateButtons(ImportScan* scan) {
  scan->previousEnabled = scan->shown > scan->first;
  // A known count turns the button off at the last record even when a value is still pending.
  bool last = CurrentImport.recordCount > 0 && scan->shown >= CurrentImport.recordCount;
  // After going back, a kept record ahead is enough, even if the source has ended: shown 2 with
  // cached 5 leaves the button on.
  bool more = scan->shown < scan->cached || scan->pending;
  scan->nextEnabled = !last && more;
}

void Replace(StringPtr text, char mark, ConstStr255Param by) {
  // The loop stops one short of the end, because text[i + 1] is looked at. In "Record ^2 of ^3"
  // the first mark is found at i = 8, which is offset 7 in s. Only the first occurrence is
  // replaced.
  for (int i = 1; i < text[0]; ++i) {
    if (text[i] != '^' || text[i + 1] != uint8_t(mark)) continue;
    std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    s.replace(size_t(i - 1), 2, reinterpret_cast<const char*>(by + 1), by[0]);
    SetText(text, s.c_str());
    return;
  }
}

}  // namespace

Boolean StoreSourceFieldNames(FileRecord* file, const std::vector<SourceFieldName>& names) {
  TemporaryNumber scratch;
  unsigned char key[4];
  MakeKindKey(key, kScratchKind);
  DbGetOrPutPtr(file->temporaryStore, key, scratch.n);
  MakeKindKey(key, kNamesKind);
  TemporaryNumber level;
  DbPutPtr(scratch.n, key, level.n);  // a new level in place of the old one
  for (const SourceFieldName& n : names) {
    unsigned char serial[kSerialKeyMaxLength + 1];
    // The key is a serial number and not the name, so two source fields of the same name both keep
    // an entry.
    if (!NextSerialKey(level.n, serial)) return false;
    TemporaryNumber entry;
    DbPutPtr(level.n, serial, entry.n);
    PutText(entry.n, kNameRecord, n.name);
    const unsigned char typeKind[] = {2, n.type, n.kind};
    if (!DbPut(entry.n, kTypeRecord, typeKind)) return false;
  }
  return true;
}

std::vector<SourceFieldName> ReadSourceFieldNames(FileRecord* file) {
  std::vector<SourceFieldName> names;
  TemporaryNumber level;
  if (!ScratchLevel(file, kNamesKind, false, level.n)) return names;
  DbRewind(level.n);
  unsigned char serial[256];
  while (DbNextKey(level.n, serial)) {
    if (!IsValidSerialKey(serial)) continue;
    TemporaryNumber entry;
    if (!DbFindPtr(level.n, serial, entry.n)) continue;
    SourceFieldName n;
    unsigned char value[256];
    // An entry without a name record is still added, with an empty name, so the names after it
    // keep their positions.
    if (DbGet(entry.n, kNameRecord, value)) n.name = Text(value);
    // Without a full type record the defaults of SourceFieldName, 1 and 1, stay.
    if (DbGet(entry.n, kTypeRecord, value) && value[0] >= 2) {
      n.type = value[1];
      n.kind = value[2];
    }
    names.push_back(n);
  }
  return names;
}

Boolean BeginImportScan(FileRecord* file, ImportScan* scan) {
  *scan = ImportScan{};
  ReleaseImportScan(file, scan);
  CurrentImportRecord.recordNumber = 1;
  StartImportSource(CurrentImport.type);
  // The scan shows every field of the source, mapped or not.
  CurrentImport.wantValue = true;
  // Must come before the first read: ReadImportValue returns false at once while this is set.
  CurrentImport.endOfData = false;
  // Read even when names are shown first, since UpdateButtons needs to know whether a record
  // follows them.
  ReadPending(scan);
  std::vector<SourceFieldName> names = ReadSourceFieldNames(file);
  if (!names.empty()) {
    scan->first = 0;
    for (const SourceFieldName& n : names) scan->values.push_back(n.name);
    if (!KeepRecord(file, 0, scan->values)) return false;
    scan->shown = scan->cached = 0;
  } else {
    scan->first = 1;
    // The result is not tested: an empty source shows record 1 without values.
    ReadSourceRecord(scan, 1, &scan->values);
    if (!KeepRecord(file, 1, scan->values)) return false;
    scan->shown = scan->cached = 1;
  }
  UpdateButtons(scan);
  return true;
}

Boolean ScanNextRecord(FileRecord* file, ImportScan* scan) {
  if (!scan->nextEnabled) return false;
  // At most one past the highest kept record, so the cache has no gaps between first and cached.
  const int32_t next = scan->shown + 1;
  std::vector<std::string> values;
  if (next <= scan->cached) {
    if (!ReadCached(file, next, &values)) return false;
  } else {
    if (!ReadSourceRecord(scan, next, &values)) {
      scan->nextEnabled = false;
      return false;
    }
    // Kept before shown moves on; when this fails, the scan still shows the previous record.
    if (!KeepRecord(file, next, values)) return false;
    scan->cached = next;
  }
  scan->values = values;
  scan->shown = next;
  UpdateButtons(scan);
  return true;
}

Boolean ScanPreviousRecord(FileRecord* file, ImportScan* scan) {
  if (scan->shown <= scan->first) return false;
  std::vector<std::string> values;
  if (!ReadCached(file, scan->shown - 1, &values)) return false;
  scan->values = values;
  --scan->shown;
  UpdateButtons(scan);
  return true;
}

void ReleaseImportScan(FileRecord* file, ImportScan* scan) {
  TemporaryNumber scratch;
  unsigned char key[4];
  MakeKindKey(key, kScratchKind);
  // Looked up and not created: without a scratch level there is no cache to remove.
  if (DbFindPtr(file->temporaryStore, key, scratch.n)) {
    MakeKindKey(key, kScanKind);
    DbDelete(scratch.n, key);
  }
  scan->cached = scan->shown = 0;
  scan->values.clear();
}

void ScanPositionText(const ImportScan& scan, int32_t recordCount, StringPtr text) {
  if (scan.shown == 0) {
    GetIndString(text, kImportStrings, kFieldNamesItem);
    if (text[0] == 0) SetText(text, "Field Names");
    return;
  }
  GetIndString(text, kImportStrings, kRecordOfItem);
  if (text[0] == 0) SetText(text, "Record ^2 of ^3");
  Str255 number, count;
  SetText(number, std::to_string(scan.shown).c_str());
  // Record 3 of a source with an unknown count reads "Record 3 of ?".
  SetText(count, recordCount > 0 ? std::to_string(recordCount).c_str() : "?");
  Replace(text, '2', number);
  Replace(text, '3', count);
}
