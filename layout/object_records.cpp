/*
 * Reads and writes the records that belong to a layout object but are stored apart from it: its
 * style, its text and its paragraph data. The object's dataKey leads to them, alone or followed by
 * a suffix, in a style level and a text level of the cached layout. SelectCachedLayout must
 * succeed before either level number is asked for, which is why the functions call it first. Reads
 * fail when the object has no key, while writes that keep data take one through TakeObjectDataKey.
 */
#include "object_records.h"

#include <cstring>

#include "damaged_file.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_values.h"
#include "format_records.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
#include "serial_key.h"
#include "stored_byte_order.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "tb_qte.h"
#include "tb_styles.h"
#include "text_format_rules.h"

const unsigned char kParaScrapSuffix[4] = {3, 2, 0xFF, 0x01};
const unsigned char kTabNumbersSuffix[3] = {2, 1, 21};

namespace {

bool OwnsStoredRecords(uint8_t type) {
  return type == kFieldObject || type == kTextObject || type == kPortalObject;
}

// A length of 0 means that no key has been taken yet; one above kObjectKeyMax is not usable, and
// both count as having no key.
bool HasDataKey(const LayoutObject* object) {
  return object->dataKey[0] != 0 && object->dataKey[0] <= kObjectKeyMax;
}

// key := dataKey followed by suffix; false when it would pass 15 bytes.
bool ObjectRecordKey(const LayoutObject* object, const unsigned char* suffix, unsigned char* key) {
  // Keys and suffixes start with a length byte. A data key of 2 bytes and a suffix of 3 give a
  // length of 5, with the suffix copied to key + 3.
  int length = object->dataKey[0] + (suffix == nullptr ? 0 : suffix[0]);
  if (object->dataKey[0] > kObjectKeyMax || length > kObjectRecordKeyMax) return false;
  std::memcpy(key, object->dataKey, size_t(object->dataKey[0]) + 1);
  if (suffix != nullptr) std::memcpy(key + 1 + object->dataKey[0], suffix + 1, suffix[0]);
  key[0] = uint8_t(length);
  return true;
}

// The length bytes are compared first, so memcmp runs only over suffixes of equal length.
bool SameSuffix(const unsigned char* suffix, const unsigned char* known) {
  return suffix != nullptr && suffix[0] == known[0] &&
         std::memcmp(suffix + 1, known + 1, known[0]) == 0;
}

// A size of 0 means that the type has no style record, and WriteObjectStyle refuses it. A text
// object's size depends on whether it has merge fields.
int StyleSize(const LayoutObject* object) {
  switch (object->objectType) {
    case kFieldObject:
      return kFieldStyleSize;
    case kTextObject:
      return (object->text.textOptions & kTextHasMergeFields) ? kTextStyleLongSize
                                                              : kTextStyleShortSize;
    case kPortalObject:
      return kPortalStyleSize;
    default:
      return 0;
  }
}

// How a text-level record of the object converts: scrap, 16-bit array, raw bytes, or none.
enum class Conversion { kNone, kRaw, kScrap, kWords };

// The same type and suffix must give the same conversion for reading and writing, so both
// functions ask here. Text objects fall under kNone, so LoadObjectParaStyle leaves them with the
// default style.
Conversion ConversionOf(const LayoutObject* object, const unsigned char* suffix) {
  switch (object->objectType) {
    case kFieldObject:
      if (SameSuffix(suffix, kParaScrapSuffix)) return Conversion::kScrap;
      if (SameSuffix(suffix, kTabNumbersSuffix)) return Conversion::kWords;
      return Conversion::kRaw;
    case kPortalObject:
      return Conversion::kWords;
    case kGroupEndObject:
      return Conversion::kRaw;
    default:
      return Conversion::kNone;
  }
}

}  // namespace

Boolean TakeObjectDataKey(LayoutObject* object, int16_t slot) {
  // A key already present is kept, as the stored records are found through it.
  if (object->dataKey[0] != 0) return object->dataKey[0] <= kObjectKeyMax;
  if (!SelectCachedLayout(slot)) return false;
  SerialKey key = {};
  // The key is drawn from the style level, so the layout must be selected first. The object is
  // changed only once a key of valid length has been obtained.
  if (!NextSerialKey(StyleLevelNumber(), key) || key[0] == 0 || key[0] > kObjectKeyMax)
    return false;
  std::memcpy(object->dataKey, key, size_t(key[0]) + 1);
  return true;
}

Boolean ReadObjectStyle(unsigned char* buffer, const LayoutObject* object, int16_t slot) {
  if (!HasDataKey(object) || !SelectCachedLayout(slot)) return false;
  unsigned char stored[kMaxRecordData];
  int16_t length = 0;
  if (!DbGetData(StyleLevelNumber(), object->dataKey, stored, &length)) return false;
  // Callers size their buffer by the object's type: a longer record is damaged, and read
  // whole it would run past the buffer.
  const int room = object->objectType == kTextObject     ? kTextStyleLongSize
                   : object->objectType == kPortalObject ? kPortalStyleSize
                                                         : kFieldStyleSize;
  if (length < 0 || length > room) {
    AlertIfFileDamaged(false, StyleLevelNumber());
    return false;
  }
  // Field and text styles are put into memory order in the local copy; portal styles are copied as
  // stored. A short record fills just its own length of the buffer, so a caller that needs the
  // rest defined must set it beforehand, as ShapeHit does with zeros.
  if (object->objectType == kFieldObject)
    SwapObjectStyle(stored, length);
  else if (object->objectType == kTextObject)
    SwapObjectStyle(stored, length < kTextStyleLongSize ? length : kTextStyleLongSize);
  std::memcpy(buffer, stored, size_t(length));
  return true;
}

Boolean WriteObjectStyle(const unsigned char* style, LayoutObject* object, int16_t slot) {
  int size = StyleSize(object);
  if (size == 0 || !TakeObjectDataKey(object, slot) || !SelectCachedLayout(slot)) return false;
  // The swap works on a copy, which leaves the caller's style in memory order. The copy has the
  // size of a field style, so no other style may be larger.
  unsigned char stored[kFieldStyleSize];
  std::memcpy(stored, style, size_t(size));
  if (object->objectType != kPortalObject) SwapObjectStyle(stored, size);
  return DbPutData(StyleLevelNumber(), object->dataKey, stored, int16_t(size));
}

Boolean ReadObjectText(FieldValue* text, const LayoutObject* object, int16_t slot, FileRecord* file) {
  unsigned char key[256];
  if (HasDataKey(object) && ObjectRecordKey(object, nullptr, key) && SelectCachedLayout(slot))
    return ReadStoredTextValue(file, TextLevelNumber(), key, text);
  // Without a usable key or layout the caller gets an empty text, not whatever the value held
  // before.
  text->length = 0;
  if (text->text != nullptr) text->text[0] = 0;
  return false;
}

Boolean WriteObjectText(const FieldValue* text, LayoutObject* object, int16_t slot, FileRecord* file) {
  unsigned char key[256];
  // The data key must exist before the record key is built from it. With no suffix the two are
  // equal, so style and text share a key and are kept apart by their levels.
  if (!TakeObjectDataKey(object, slot) || !ObjectRecordKey(object, nullptr, key) ||
      !SelectCachedLayout(slot))
    return false;
  return WriteStoredTextValue(file, TextLevelNumber(), key, text);
}

Boolean ReadObjectParaScrap(Handle* handle, const unsigned char* suffix, const LayoutObject* object,
                            int16_t slot) {
  Conversion conversion = ConversionOf(object, suffix);
  unsigned char key[256];
  if (conversion == Conversion::kNone || !HasDataKey(object) ||
      !ObjectRecordKey(object, suffix, key) || !SelectCachedLayout(slot))
    return false;
  Handle h = nullptr;
  Boolean read = false;
  int32_t size = 0;
  switch (conversion) {
    case Conversion::kScrap:
      read = DbGetParaScrap(TextLevelNumber(), key, &h);
      break;
    case Conversion::kWords:
      read = DbGetWordArray(TextLevelNumber(), key, &h);
      break;
    default:
      read = DbBigGet(TextLevelNumber(), key, &h, &size);
      break;
  }
  // On failure a handle that was partly obtained is released and the caller's variable is left
  // alone. On success the handle passes to the caller, who disposes of it.
  if (!read) {
    if (h != nullptr) DisposeHandle(h);
    return false;
  }
  *handle = h;
  return true;
}

Boolean WriteObjectParaScrap(Handle handle, const unsigned char* suffix, LayoutObject* object,
                             int16_t slot) {
  Conversion conversion = ConversionOf(object, suffix);
  if (conversion == Conversion::kNone) return false;
  // A missing or empty handle means delete. This is settled before TakeObjectDataKey, so clearing
  // an object that has no key does not use one up.
  bool erase = handle == nullptr || *handle == nullptr || GetHandleSize(handle) == 0;
  if (erase && !HasDataKey(object)) return true;  // nothing stored, nothing to delete
  if (!TakeObjectDataKey(object, slot)) return false;
  unsigned char key[256];
  if (!ObjectRecordKey(object, suffix, key) || !SelectCachedLayout(slot)) return false;
  FileNumber texts = TextLevelNumber();
  if (erase) {
    DbDelete(texts, key);
    return true;
  }
  switch (conversion) {
    case Conversion::kScrap:
      return DbPutParaScrap(texts, key, handle);
    case Conversion::kWords:
      return DbPutWordArray(texts, key, handle);
    default:
      return DbBigPut(texts, key, handle, GetHandleSize(handle));
  }
}

void LoadObjectParaStyle(int16_t slot, const LayoutObject* object, const TextFormat* format,
                         ParaStyle* style) {
  // The default is filled in first, so that the early returns below still leave a complete style.
  DefaultParaStyleForFormat(format, style);
  if (!(format->flags & kOwnParagraphStyle)) return;
  Handle scrap = nullptr;
  if (!ReadObjectParaScrap(&scrap, kParaScrapSuffix, object, slot)) return;
  QTEParaScrapToParaStyle(scrap, style);  // an unsound scrap leaves the default
  DisposeHandle(scrap);
}

void StoreObjectParaStyle(int16_t slot, LayoutObject* object, TextFormat* format,
                          const ParaStyle* style) {
  const bool container = object->objectType == kFieldObject && object->field.resultType == 5;
  // The comparison uses this format's own alignment and line spacing, the format from which
  // LoadObjectParaStyle rebuilds the default. Such a style needs no record.
  if (container || QTEIsDefaultParaStyle(style, TextAlignmentOfFormat(format),
                                         LineSpacingOfFormat(format))) {
    // The flag and the record go together: LoadObjectParaStyle looks for a record only when the
    // flag is set.
    format->flags = uint16_t(format->flags & ~kOwnParagraphStyle);
    WriteObjectParaScrap(nullptr, kParaScrapSuffix, object, slot);
    return;
  }
  Handle scrap = QTEParaScrapFromParaStyle(style);
  // If no scrap can be made, the flag and the stored record stay as they were.
  if (scrap == nullptr) return;
  format->flags = uint16_t(format->flags | kOwnParagraphStyle);
  WriteObjectParaScrap(scrap, kParaScrapSuffix, object, slot);
  DisposeHandle(scrap);  // left in stored order by the write
}

Handle ReadObjectWordList(FileRecord* file, const LayoutObject* object, int16_t* count) {
  Handle words = nullptr;
  int16_t slot = LayoutStateOf(file)->layoutSlot;
  // An object without a list gives an empty handle and a count of 0, so callers need no separate
  // case for it.
  if (!ReadObjectParaScrap(&words, nullptr, object, slot)) words = NewHandle(0);
  Size size = words == nullptr ? 0 : GetHandleSize(words);
  *count = int16_t(size / 2 > INT16_MAX ? INT16_MAX : size / 2);
  return words;
}

Boolean WriteObjectWordList(FileRecord* file, LayoutObject* object, Handle words) {
  // An empty list deletes the stored record, through the erase case of WriteObjectParaScrap.
  return WriteObjectParaScrap(words, nullptr, object, LayoutStateOf(file)->layoutSlot);
}

void CopyObjectStoredData(Boolean outward, FileNumber fileNumber, const LayoutObject* object,
                          int16_t slot) {
  // Copying in either direction relies on the object's present data key; none is taken here.
  if (!OwnsStoredRecords(object->objectType) || !HasDataKey(object) ||
      !SelectCachedLayout(slot))
    return;
  // Aside, the records keep the key of their level's kind followed by the data key.
  struct Copy {
    FileNumber level;
    uint8_t kind;
    const unsigned char* suffix;
  };
  // The second value is the kind. It keeps style and text records apart in the other file, where
  // both would otherwise have the same key.
  const Copy copies[] = {{StyleLevelNumber(), 3, nullptr},
                         {TextLevelNumber(), 5, nullptr},
                         {TextLevelNumber(), 5, kParaScrapSuffix},
                         {TextLevelNumber(), 5, kTabNumbersSuffix}};
  for (const Copy& c : copies) {
    unsigned char inLevel[256], aside[256];
    if (!ObjectRecordKey(object, c.suffix, inLevel)) continue;
    MakeKindKey(aside, c.kind);
    // The level's key is appended without its length byte. If the kind key is 2 bytes long and the
    // level's key 5, the copied bytes start at aside + 3 and the new length is 7.
    std::memcpy(aside + 1 + aside[0], inLevel + 1, inLevel[0]);
    aside[0] = uint8_t(aside[0] + inLevel[0]);
    // Outward copies go from the layout's levels to the given file, inward ones the other way; the
    // keys change sides with the files.
    FileNumber from = outward ? c.level : fileNumber;
    FileNumber to = outward ? fileNumber : c.level;
    const unsigned char* fromKey = outward ? inLevel : aside;
    const unsigned char* toKey = outward ? aside : inLevel;
    // A record the object does not have is not left behind from an older copy either.
    if (DbExists(from, fromKey))
      DbMakeCopy(from, fromKey, to, toKey, 1);
    else
      DbDelete(to, toKey);
  }
}
