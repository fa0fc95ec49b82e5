// A value's stored forms at a key of a level: one short record, or a big record with its
// style runs, paragraph style and mask beside it. Field values and the texts of layout objects
// are stored alike.
#include <cstring>

#include "engine_record_layer.h"
#include "field_values.h"
#include "field_values_internal.h"
#include "kind_keys.h"
#include "pstring.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "tb_memory.h"

namespace {

constexpr int kRunHeaderSize = 2;
constexpr int kRunFaceOffset = 10;  // the style byte of a 20-byte run
constexpr int kRunSize = 20;

// Style bytes cleared in every run.
void ClearRunStyles(Handle runs) {
  int32_t count = (GetHandleSize(runs) - kRunHeaderSize) / kRunSize;
  for (int32_t i = 0; i < count; i++) (*runs)[kRunHeaderSize + i * kRunSize + kRunFaceOffset] = 0;
}

// The two mask bytes; false when there are none.
bool ReadMaskBytes(FileNumber level, const unsigned char* storageKey, uint8_t* low, uint8_t* high) {
  unsigned char maskKey[256];
  StyleMaskKey(storageKey, maskKey);
  unsigned char mask[kMaxRecordData];
  int16_t maskLength = 0;
  if (!DbGetData(level, maskKey, mask, &maskLength) || maskLength <= 0) return false;
  *low = mask[0];
  *high = maskLength > 1 ? mask[1] : 0;
  return true;
}

}  // namespace

void LoadValueStyles(FieldValue* value, FileNumber level, const unsigned char* storageKey,
                     bool previousForm) {
  FreeValueStyles(value);
  unsigned char key[256];
  // The previous form kept the runs under storage key + {0}.
  if (previousForm)
    PStrConcat2(key, storageKey, SerialCounterKey);
  else
    StyleRunsKey(storageKey, key);
  EngineBigBlock block = {};
  block.key = key;
  Handle runs = nullptr;
  if (DbGetStyleRuns(level, &block, &runs) && runs != nullptr &&
      GetHandleSize(runs) < kRunHeaderSize + kRunSize) {
    DisposeHandle(runs);
    runs = nullptr;
  }
  uint8_t low = 0, high = 0;
  bool maskBytes = ReadMaskBytes(level, storageKey, &low, &high);
  uint16_t styleMask = kStyleRunMask;
  if (previousForm) {
    // Its mask says what the runs do not carry; its runs never carry their style bytes.
    uint16_t stored = maskBytes ? uint16_t((low & 0x7F) | (high << 8)) : 0;
    styleMask = uint16_t(kPreviousFormMask & ~stored);
    if (runs != nullptr) ClearRunStyles(runs);
  } else if (maskBytes) {
    if ((low & 0x80) == 0 && runs != nullptr) ClearRunStyles(runs);  // runs without style bytes
    styleMask = uint16_t((low & 0x7F) | (high << 8));
  }
  value->styleRuns = runs;
  value->fontsOf = nullptr;
  if (styleMask & kParagraphMask) {
    unsigned char paraKey[256];
    ParagraphStyleKey(storageKey, paraKey);
    Handle para = nullptr;
    if (DbGetParaScrap(level, paraKey, &para))
      value->paraStyle = para;
    else
      styleMask &= uint16_t(~kParagraphMask);
  }
  value->styleMask = styleMask;
  value->runsInMemoryOrder = 1;
  value->paraInMemoryOrder = 1;
}

namespace {

// Style entries are written only for a value that carries them.
uint16_t StoredTextStyle(const FieldValue* value) {
  if (value->length <= 0 || (value->styleRuns == nullptr && value->paraStyle == nullptr)) return 0;
  uint16_t mask = value->styleMask;
  if (value->styleRuns == nullptr) mask &= uint16_t(~kStyleRunMask);
  if (value->paraStyle == nullptr) mask &= uint16_t(~kParagraphMask);
  return mask;
}

// A big record whole, and whether the engine marks it as kept in the previous form (a flag it
// sets in the block; left unset before the read).
bool ReadWholeValue(FileNumber level, const unsigned char* key, Handle* whole, bool* previousForm) {
  EngineBigBlock block = {};
  block.key = key;
  block.mode = 1;
  if (!DbBigGetBlock(&block, level) || block.size < 0) return false;
  Handle h = NewHandle(block.size);
  if (h == nullptr) return false;
  block.data = reinterpret_cast<uint8_t*>(*h);
  block.reserved = 0;
  bool read = DbBigGetBlock(&block, level);
  block.data = nullptr;
  if (!read || block.size != GetHandleSize(h)) {
    DisposeHandle(h);
    return false;
  }
  *previousForm = (block.reserved & 0xFF) != 0;
  *whole = h;
  return true;
}

}  // namespace

int16_t ReadStoredValue(FieldValue* value, const unsigned char* storageKey, FileNumber level,
                        FileRecord* holder) {
  value->holder = holder;
  unsigned char stored[256];
  bool found = DbGet(level, storageKey, stored);
  if (found && stored[0] > 0) {
    FreeValueStyles(value);
    return StoreValueBytes(value, stored + 1, stored[0]) ? 0 : 2;
  }
  if (!found || stored[1] != 2) {
    FreeValueStyles(value);
    value->length = 0;
    if (value->text != nullptr) value->text[0] = 0;
    if (value->data != nullptr && value->exactSize) SetHandleSize(value->data, 0);
    return 0;
  }
  Handle whole = nullptr;
  bool previousForm = false;
  if (!ReadWholeValue(level, storageKey, &whole, &previousForm)) {
    value->length = 0;
    if (value->text != nullptr) value->text[0] = 0;
    return -1;
  }
  bool stored_ = StoreValueBytes(value, reinterpret_cast<unsigned char*>(*whole), GetHandleSize(whole));
  DisposeHandle(whole);
  if (!stored_) return 2;
  LoadValueStyles(value, level, storageKey, previousForm);
  return 0;
}

int16_t WriteStoredValue(FileNumber level, const unsigned char* key, const FieldValue* value,
                         uint16_t mask) {
  unsigned char runsKey[256], paraKey[256], maskKey[256];
  StyleRunsKey(key, runsKey);
  ParagraphStyleKey(key, paraKey);
  StyleMaskKey(key, maskKey);
  // Style entries of an earlier value would dress the new one.
  DbDelete(level, runsKey);
  DbDelete(level, paraKey);
  DbDelete(level, maskKey);
  const unsigned char* bytes = ValueBytes(value);
  int32_t length = bytes != nullptr ? value->length : 0;
  if (length <= 0) {
    DbDelete(level, key);
    return 0;
  }
  if (length <= 255 && mask == 0) {
    unsigned char text[256];
    text[0] = uint8_t(length);
    std::memcpy(text + 1, bytes, size_t(length));
    return DbPut(level, key, text) ? 0 : 2;
  }
  Handle whole = nullptr;
  if (PtrToHand(bytes, &whole, length) != noErr) return 2;
  bool written = DbBigPut(level, key, whole, length);
  DisposeHandle(whole);
  if (!written) return 2;
  bool styled = false;
  if ((mask & kStyleRunMask) && value->styleRuns != nullptr) {
    Handle runs = value->styleRuns;
    if (HandToHand(&runs) == noErr) {
      if (!value->runsInMemoryOrder || SwapStyleRunsHandle(false, runs))
        styled = DbBigPut(level, runsKey, runs, GetHandleSize(runs)) || styled;
      DisposeHandle(runs);
    }
  }
  if ((mask & kParagraphMask) && value->paraStyle != nullptr) {
    Handle para = value->paraStyle;
    if (HandToHand(&para) == noErr) {
      styled = DbPutParaScrap(level, paraKey, para) || styled;
      DisposeHandle(para);
    }
  }
  if (styled) {
    unsigned char bytes2[2] = {uint8_t((mask & 0x7F) | 0x80), uint8_t(mask >> 8)};
    DbPutData(level, maskKey, bytes2, 2);
  }
  return 0;
}

Boolean ReadStoredTextValue(FileRecord* file, FileNumber level, const unsigned char* key,
                            FieldValue* value) {
  if (ReadStoredValue(value, key, level, file) == 0 && value->length > 0) return true;
  FreeValueStyles(value);
  value->length = 0;
  if (value->text != nullptr) value->text[0] = 0;
  return false;
}

Boolean WriteStoredTextValue(FileRecord*, FileNumber level, const unsigned char* key,
                             const FieldValue* value) {
  return WriteStoredValue(level, key, value, StoredTextStyle(value)) == 0;
}
