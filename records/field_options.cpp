// The option records of a field: entry options, lookup, validation, texts, summary options
// and formulas.
#include <cstring>

#include "catalog_indexes.h"
#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "kind_keys.h"
#include "stored_record_access.h"
#include "structure_catalog.h"
#include "tb_memory.h"

namespace {

using catalog::ScopedNumber;

// Each option of a field is an entry under the field's own level in the file's settings store,
// addressed by a kind key. Readers find the level through the cached search, while writers and the
// delete look it up directly and give up when it is not found. When nothing usable is stored, most
// readers still leave the caller a defined default, and the result tells a stored value from a
// default. The constant here is the fixed part of a written summary record, to which the length of
// the second key is added.
constexpr int kSummaryWrittenHead = 19;

// level := the field's own level in the store options are read from.
bool ReadLevel(FileRecord* file, ConstStr255Param fieldKey, FileNumber level) {
  return file != nullptr && FindFieldLevelCached(file, fieldKey, level);
}

bool WriteLevel(FileRecord* file, ConstStr255Param fieldKey, FileNumber level) {
  return file != nullptr && catalog::FindFieldLevel(file->settingsStore, fieldKey, level);
}

// The text is emptied before the level is sought and again after a failed read, so either failure
// leaves an empty string.
Boolean GetText(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey, StringPtr text) {
  text[0] = 0;
  ScopedNumber level;
  if (!ReadLevel(file, fieldKey, level.n)) return false;
  if (DbGet(level.n, kindKey, text)) return true;
  text[0] = 0;
  return false;
}

// A fixed-length text: the stored one cut or padded to length, else zeros.
Boolean GetFixedText(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey,
                     int length, StringPtr text) {
  Str255 stored;
  bool found = GetText(file, fieldKey, kindKey, stored);
  // Writes length + 1 bytes, so text needs that much room. The length byte is then set to length
  // whatever was stored: with length 10 and 4 stored bytes, bytes 5 to 10 stay zero.
  std::memset(text, 0, size_t(length) + 1);
  text[0] = uint8_t(length);
  if (found) std::memcpy(text + 1, stored + 1, size_t(stored[0] < length ? stored[0] : length));
  return found;
}

Boolean PutText(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey,
                ConstStr255Param text) {
  ScopedNumber level;
  return WriteLevel(file, fieldKey, level.n) && DbPut(level.n, kindKey, text);
}

}  // namespace

Boolean GetFieldEntryOptions(FileRecord* file, ConstStr255Param fieldKey, EntryOptions* options) {
  ScopedNumber level;
  if (ReadLevel(file, fieldKey, level.n) &&
      DbGetEntryOptions(level.n, EntryOptionsKey, reinterpret_cast<unsigned char*>(options)))
    return true;
  *options = EntryOptions{};
  // Without a stored record the caller gets these two values over a default record.
  // NormalizeTypedValue ignores the result and so checks such a field as type 2, a number.
  options->validationType = 2;
  options->serialIncrement = 1;
  return false;
}

// A missing definition still comes back at full length, all zeros, so callers must test the result
// and not the length byte.
Boolean GetFieldLookup(FileRecord* file, ConstStr255Param fieldKey, StringPtr lookup) {
  return GetFixedText(file, fieldKey, LookupDefinitionKey, kLookupDefinitionLength, lookup);
}

Boolean GetFieldLookupValue(FileRecord* file, ConstStr255Param fieldKey, StringPtr text) {
  return GetText(file, fieldKey, LookupNoMatchKey, text);
}

void GetAutoEnterData(FileRecord* file, ConstStr255Param fieldKey, StringPtr text) {
  GetText(file, fieldKey, AutoEnterDataKey, text);
}

void GetSerialNextValue(FileRecord* file, ConstStr255Param fieldKey, StringPtr text) {
  // Only a missing record becomes "1"; an empty text that is stored would be returned as it is.
  if (!GetText(file, fieldKey, NextSerialValueKey, text)) {
    text[0] = 1;
    text[1] = '1';
  }
}

// A missing record reads as zeros, which OutOfRange sees as two empty bounds and so as no limits.
Boolean GetFieldValidation(FileRecord* file, ConstStr255Param fieldKey, StringPtr range) {
  return GetFixedText(file, fieldKey, ValidationParametersKey, kValidationRangeLength, range);
}

void GetValidationMessage(FileRecord* file, ConstStr255Param fieldKey, StringPtr text) {
  GetText(file, fieldKey, ValidationMessageKey, text);
}

Boolean GetSummaryOptions(FileRecord* file, ConstStr255Param fieldKey, Boolean defaultsOnly,
                          SummaryOptions* options) {
  *options = SummaryOptions{};
  options->kind = 1;
  if (defaultsOnly) return false;
  ScopedNumber level;
  if (!ReadLevel(file, fieldKey, level.n)) return false;
  // Read into a local first, so that a failed or damaged read leaves the defaults in options.
  SummaryOptions read{};
  if (!DbGetFixed(level.n, SummaryOptionsKey, &read, int16_t(sizeof read))) return false;
  // Keys inside are Str15: a longer length byte is a damaged record.
  if (read.summarisedField[0] > 15 || read.secondField[0] > 15) return false;
  *options = read;
  return true;
}

// Returns the size in bytes, or 0 for no formula or a failure. A null *handle receives a new
// handle that the caller must dispose; an existing one is resized and filled, and remains the
// caller's.
int32_t GetFieldFormula(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey,
                        Handle* handle) {
  ScopedNumber level;
  if (!ReadLevel(file, fieldKey, level.n)) return 0;
  Handle read = nullptr;
  int32_t size = 0;
  if (!DbBigGet(level.n, kindKey, &read, &size) || read == nullptr) {
    // The condition also covers a failed read that did hand back a handle, which would otherwise
    // leak.
    if (read != nullptr) DisposeHandle(read);
    return 0;
  }
  if (*handle == nullptr) {
    *handle = read;
    return size;
  }
  // Only the temporary handle is disposed here, because the caller still owns *handle.
  if (SetHandleSize(*handle, size) != noErr) {
    DisposeHandle(read);
    return 0;
  }
  std::memcpy(**handle, *read, size_t(size));
  DisposeHandle(read);
  return size;
}

Boolean PutFieldLookup(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param lookup) {
  return PutText(file, fieldKey, LookupDefinitionKey, lookup);
}

Boolean PutSummaryOptions(FileRecord* file, ConstStr255Param fieldKey,
                          const SummaryOptions* options) {
  ScopedNumber level;
  if (!WriteLevel(file, fieldKey, level.n)) return false;
  // A 3-byte second key gives a record of 19 + 3 = 22 bytes and an absent one 19; the cap keeps
  // the record within 34.
  int length = options->secondField[0] > 15 ? 15 : options->secondField[0];
  return DbPutData(level.n, SummaryOptionsKey, options, int16_t(kSummaryWrittenHead + length));
}

// An empty text is stored as "1", the same value GetSerialNextValue gives for a missing record.
Boolean PutSerialNextValue(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param text) {
  const unsigned char one[] = {1, '1'};
  return PutText(file, fieldKey, NextSerialValueKey, text[0] == 0 ? one : text);
}

Boolean PutFieldText(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey,
                     ConstStr255Param text) {
  return PutText(file, fieldKey, kindKey, text);
}

Boolean PutFieldValidation(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param range) {
  return PutText(file, fieldKey, ValidationParametersKey, range);
}

Boolean PutFieldEntryOptions(FileRecord* file, ConstStr255Param fieldKey,
                             const EntryOptions* options) {
  ScopedNumber level;
  return WriteLevel(file, fieldKey, level.n) &&
         DbPutEntryOptions(level.n, EntryOptionsKey, reinterpret_cast<const unsigned char*>(options));
}

// A null handle leaves its record untouched. The two writes are separate, so after false one of
// them may still have been stored.
Boolean PutFieldFormula(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param textKind,
                        ConstStr255Param codeKind, Handle text, Handle code) {
  ScopedNumber level;
  if (!WriteLevel(file, fieldKey, level.n)) return false;
  bool ok = true;
  // The write stands before "&& ok" so that a failure with the text does not skip the code.
  if (text != nullptr) ok = DbBigPut(level.n, textKind, text, GetHandleSize(text)) && ok;
  if (code != nullptr) ok = DbBigPut(level.n, codeKind, code, GetHandleSize(code)) && ok;
  return ok;
}

void DeleteFieldRecord(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param kindKey) {
  ScopedNumber level;
  if (WriteLevel(file, fieldKey, level.n)) DbDelete(level.n, kindKey);
}
