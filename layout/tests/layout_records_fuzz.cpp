// Loads arbitrary stored layout records from a real local store: object lists (then every
// object's style and text-level records), style records of each object type, default
// formats, a field's paragraph scrap read as its paragraph style, and part records walked
// by the sub-summary removal. Byte 0 of an input chooses the record, byte 1 an object type; the rest is the
// stored record. Checks: no access outside a record (ASan), no undefined behaviour, and a
// loaded list is one that can be scanned; damage is only ever reported through the alert.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "default_format.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "layout_fakes.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "format_records.h"
#include "object_records.h"
#include "part_editing.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "tb_styles.h"

namespace {

const char* const kStoreName = "layout_records_fuzz.kpl";
FileNumber gStore = kNoFileNumber;
const unsigned char kLevel[] = {4, 1, 4, 1, 1};  // {4}{1}
const unsigned char kObjects[] = {2, 1, 4};
const unsigned char kDefault[] = {2, 1, 24};

void Start() {
  fakes::Reset();
  fakes::ResetLayoutFakes();
  DbStartEngine();
  OSDelete(kStoreName);
  NewFileNumber(&gStore);
  Str255 name;
  name[0] = uint8_t(std::strlen(kStoreName));
  std::memcpy(name + 1, kStoreName, name[0]);
  if (!DbCreateFile(gStore, name, 0)) std::abort();
  InitLayoutObjectCache();
}

void PutList(const uint8_t* data, size_t size) {
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  DbGetOrPutPtr(gStore, kLevel, level);
  Handle h = NewHandle(Size(size));
  if (size > 0) std::memcpy(*h, data, size);
  DbBigPut(level, kObjects, h, Size(size));
  DisposeHandle(h);
  FreeFileNumber(level);
}

// Every record an object of the list may have.
void ReadRecordsOf(const LayoutObject* object, int16_t slot) {
  unsigned char style[kFieldStyleSize];
  ReadObjectStyle(style, object, slot);
  const unsigned char* suffixes[] = {nullptr, kParaScrapSuffix};
  for (const unsigned char* suffix : suffixes) {
    Handle h = nullptr;
    if (ReadObjectParaScrap(&h, suffix, object, slot)) DisposeHandle(h);
  }
}

void LoadList(const uint8_t* data, size_t size) {
  PutList(data, size);
  int16_t slot = LoadLayoutObjects(gStore, kLevel, kObjects, false);
  if (slot < 0) return;
  int16_t count = 0;
  Handle h = CachedLayoutObjects(slot, &count);
  if (!LayoutObjectListIsSound(reinterpret_cast<unsigned char*>(*h), GetHandleSize(h))) std::abort();
  for (int16_t i = 0; i < count; ++i) {
    LayoutObject copy;
    std::memcpy(&copy, LayoutObjectAt(i, h), sizeof copy);
    ReadRecordsOf(&copy, slot);
  }
  SaveCachedLayoutObjects(slot);
  FreeCachedLayout(slot);
}

void LoadStyle(uint8_t type, const uint8_t* data, size_t size) {
  PutList(nullptr, 0);
  int16_t slot = LoadLayoutObjects(gStore, kLevel, kObjects, false);
  if (slot < 0 || !SelectCachedLayout(slot)) std::abort();
  LayoutObject object;
  std::memset(&object, 0, sizeof object);
  object.objectType = type % 13;
  object.text.textOptions = (type & 0x80) ? kTextHasMergeFields : 0;
  if (!TakeObjectDataKey(&object, slot)) std::abort();
  if (size <= size_t(kMaxRecordData))
    DbPutData(StyleLevelNumber(), object.dataKey, data, int16_t(size));
  ReadRecordsOf(&object, slot);
  FreeCachedLayout(slot);
}

void LoadDefault(const uint8_t* data, size_t size) {
  if (size > size_t(kMaxRecordData)) return;
  DbPutData(gStore, kDefault, data, int16_t(size));
  DbGetDefaultFormat(gStore, kDefault, reinterpret_cast<unsigned char*>(&gDefaultFormat));
}

void LoadParaStyle(const uint8_t* data, size_t size) {
  PutList(nullptr, 0);
  int16_t slot = LoadLayoutObjects(gStore, kLevel, kObjects, false);
  if (slot < 0 || !SelectCachedLayout(slot)) std::abort();
  LayoutObject field;
  std::memset(&field, 0, sizeof field);
  field.objectType = kFieldObject;
  if (!TakeObjectDataKey(&field, slot)) std::abort();
  unsigned char key[16];
  std::memcpy(key, field.dataKey, size_t(field.dataKey[0]) + 1);
  std::memcpy(key + 1 + key[0], kParaScrapSuffix + 1, kParaScrapSuffix[0]);
  key[0] = uint8_t(key[0] + kParaScrapSuffix[0]);
  Handle h = NewHandle(Size(size));
  if (size > 0) std::memcpy(*h, data, size);
  DbBigPut(TextLevelNumber(), key, h, Size(size));
  DisposeHandle(h);
  TextFormat format{};
  format.flags = kOwnParagraphStyle;
  ParaStyle style;
  LoadObjectParaStyle(slot, &field, &format, &style);
  FreeCachedLayout(slot);
}

// 32-byte stored part records, one entry each, then the removal of the sub-summaries on
// field {2,1,5}.
void LoadParts(const uint8_t* data, size_t size) {
  FileNumber level = kNoFileNumber, parts = kNoFileNumber, entry = kNoFileNumber;
  NewFileNumber(&level);
  NewFileNumber(&parts);
  NewFileNumber(&entry);
  DbGetOrPutPtr(gStore, kLevel, level);
  const unsigned char partsKey[] = {2, 1, 10}, recordKey[] = {2, 1, 2};
  DbGetOrPutPtr(level, partsKey, parts);
  for (size_t at = 0, n = 1; at < size && n < 100; at += 32, ++n) {
    const unsigned char entryKey[] = {2, 1, uint8_t(n)};
    DbGetOrPutPtr(parts, entryKey, entry);
    const size_t length = size - at < 32 ? size - at : 32;
    DbPutData(entry, recordKey, data + at, int16_t(length));
  }
  const unsigned char field[] = {2, 1, 5};
  RemoveSubSummariesOnField(nullptr, level, field);
  FreeFileNumber(entry);
  FreeFileNumber(parts);
  FreeFileNumber(level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    Start();
    started = true;
  }
  if (size < 2) return 0;
  fakes::Log().clear();
  DbDelete(gStore, kLevel);  // each input starts from an empty layout level
  switch (data[0] % 5) {
    case 0:
      LoadList(data + 2, size - 2);
      break;
    case 1:
      LoadStyle(data[1], data + 2, size - 2);
      break;
    case 2:
      LoadDefault(data + 2, size - 2);
      break;
    case 3:
      LoadParaStyle(data + 2, size - 2);
      break;
    default:
      LoadParts(data + 2, size - 2);
      break;
  }
  return 0;
}
