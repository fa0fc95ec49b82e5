// Sort keys: the engine's key of a value, turned for descending and custom orders, escaped
// and cut so that it is one key component.
#include <cstring>

#include "engine.h"
#include "engine_record_layer.h"
#include "field_indexes.h"
#include "record_layer_internal.h"
#include "sort_orders.h"
#include "tb_memory.h"

namespace {

const unsigned char kNoFieldKey[] = {0};
const unsigned char kScratchLevel[] = {2, 1, 254};

// The engine's key of text (length-prefixed) in the sort-key context.
void EngineSortKey(FileNumber store, const unsigned char* fieldKey, const unsigned char* text,
                   int32_t length, StringPtr key) {
  SortKeyIndexContext.text = const_cast<uint8_t*>(text);
  SortKeyIndexContext.textLength = length;
  key[0] = 0;
  if (records::IsLocal(store)) LocalSortKey(records::EngineId(store), fieldKey, key, &SortKeyIndexContext);
  SortKeyIndexContext.text = nullptr;
  SortKeyIndexContext.textLength = 0;
}

void Prepend(StringPtr key, const unsigned char* bytes, int n) {
  int keep = key[0] + n > 255 ? 255 - n : key[0];
  std::memmove(key + 1 + n, key + 1, size_t(keep));
  std::memcpy(key + 1, bytes, size_t(n));
  key[0] = uint8_t(keep + n);
}

}  // namespace

void TextSortKey(FileNumber fileNumber, const unsigned char* fieldKey, ConstStr255Param text, StringPtr key) {
  EngineSortKey(fileNumber, fieldKey, text, text[0], key);
}

Boolean HasSortKey(FileRecord* file, const unsigned char* fieldKey, ConstStr255Param text) {
  Str255 key;
  TextSortKey(file->settingsStore, fieldKey, text, key);
  return key[0] > 0 && key[1] != 0;
}

void InvertSortKey(StringPtr key, uint8_t type) {
  for (int i = 1; i <= key[0]; i++) key[i] = uint8_t(255 - key[i]);
  auto append = [&] {
    if (key[0] < 255) key[++key[0]] = 0xFF;
  };
  if (type == 1) {
    append();
  } else if (type == 2) {
    if (key[0] == 1 && key[1] == 0x7F)
      key[1] = 0x80;
    else if (key[0] > 0 && key[key[0]] == 0x00)
      key[0]--;
    else if (key[0] > 0 && (key[key[0]] & 0x0F) == 0x0F)
      ;
    else
      append();
  }
}

void SortKeyForValue(FileRecord* file, const FieldRef* field, const FieldValue* value,
                     const unsigned char* entryKey, const uint8_t* entryData, StringPtr key) {
  UseFileFormats(&SortKeyIndexContext, field->holder != nullptr ? field->holder : file);
  std::memcpy(SortKeyIndexContext.definition, &field->definition, sizeof SortKeyIndexContext.definition);
  // The engine reads the characters after the byte the pointer names.
  unsigned char small[257];
  Handle grown = nullptr;
  const unsigned char* text = small;
  int32_t length = value->length > 0 ? value->length : 0;
  if (value->data != nullptr && length > 0 && length <= 255) {
    // A short value goes through the buffer here: no handle to make for it.
    std::memcpy(small + 1, *value->data, size_t(length));
  } else if (value->data != nullptr && length > 0) {
    grown = NewHandle(length + 1);
    if (grown == nullptr) length = 0;
    else {
      HLock(grown);
      std::memcpy(*grown + 1, *value->data, size_t(length));
      text = reinterpret_cast<const unsigned char*>(*grown);
    }
  } else if (value->text != nullptr) {
    length = value->text[0];
    std::memcpy(small + 1, value->text + 1, size_t(length));
  } else {
    length = 0;
  }
  EngineSortKey(file->settingsStore, kNoFieldKey, text, length, key);
  if (grown != nullptr) DisposeHandle(grown);

  uint8_t flags = entryData[1];
  if (flags & kSortDescending) InvertSortKey(key, field->definition.type);
  if (flags & kSortCustomOrder) {
    // The table holds each listed value's key (length in front) with its 3-byte position.
    unsigned char tableKey[256];
    tableKey[0] = uint8_t(key[0] + 1 > 255 ? 255 : key[0] + 1);
    tableKey[1] = key[0];
    std::memcpy(tableKey + 2, key + 1, size_t(tableKey[0] - 1));
    unsigned char position[3] = {0xFE, 0xFE, 0xFE};
    FileNumber scratch = kNoFileNumber, table = kNoFileNumber;
    NewFileNumber(&scratch);
    NewFileNumber(&table);
    unsigned char data[kMaxRecordData];
    int16_t size = 0;
    if (DbFindPtr(file->temporaryStore, kScratchLevel, scratch) && DbFindPtr(scratch, entryKey, table) &&
        DbGetData(table, tableKey, data, &size) && size == 3)
      std::memcpy(position, data, 3);
    FreeFileNumber(table);
    FreeFileNumber(scratch);
    if (key[0] > kCustomKeyMax) key[0] = kCustomKeyMax;
    Prepend(key, position, 3);
  }
  if (key[0] > 0 && key[1] >= 0xFE) {
    const unsigned char escape = 0xFE;
    Prepend(key, &escape, 1);
  }
  if (key[0] > kSortKeyMax) key[0] = kSortKeyMax;
  // Every component is as long as the longest: a tree level's keys start with the
  // component's length byte, so only keys of one length sort by their bytes. Zeros sort
  // below every byte a key ends on, so a shorter key still comes first.
  std::memset(key + 1 + key[0], 0, size_t(kSortKeyMax - key[0]));
  key[0] = kSortKeyMax;
}
