// The stored export order and summarize-by list.
#include "export_order.h"

#include <cstring>

#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "serial_key.h"

namespace {

// Keeps two lists in a file's user store and packs and unpacks the entries of the first one. Each
// list is a level of its own below kind 12; storing makes the level anew and reading walks it in
// key order, so the keys carry the order of the list. Strings travel as Str255 bytes with their
// length byte, both in memory and in the store.
constexpr uint8_t kExportKind = 12, kOrderKind = 1, kSummarizeKind = 2;

// Keeping the length byte lets U hand the same bytes back as a Str255.
std::string Bytes(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p), p[0] + 1u); }

// The pointer holds only while the string lives unchanged.
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The level {12}{inner} of the user store, made anew (empty).
void PutLevelAnew(FileRecord* file, uint8_t inner, FileNumber level) {
  catalog::ScopedNumber top;
  unsigned char key[4];
  MakeKindKey(key, kExportKind);
  DbGetOrPutPtr(file->userStateStore, key, top.n);
  MakeKindKey(key, inner);
  DbPutPtr(top.n, key, level);
}

std::vector<std::string> ReadLevel(FileRecord* file, uint8_t inner, bool serialKeys) {
  std::vector<std::string> values;
  catalog::ScopedNumber level;
  if (!catalog::FindKindLevel(file->userStateStore, kExportKind, inner, level.n)) return values;
  DbRewind(level.n);
  unsigned char key[256], value[256];
  while (DbNext(level.n, key, value)) {
    if (serialKeys && !IsValidSerialKey(key)) continue;  // the level's counter
    // Only keys of the form StoreSummarizeBy writes are taken.
    if (!serialKeys && (key[0] != 3 || key[1] != 2 || key[2] != 0)) continue;
    values.push_back(Bytes(value));
  }
  return values;
}

}  // namespace

Boolean MakeExportEntry(ConstStr255Param relationshipId, ConstStr255Param fieldKey,
                        ConstStr255Param breakKey, Str255 entry) {
  entry[0] = 0;
  const int rel = relationshipId != nullptr ? relationshipId[0] : 0;
  const int brk = breakKey != nullptr ? breakKey[0] : 0;
  // An id of 2 bytes, a field key of 3 and a break key of 3 need 2 + 1 + 4 + 4 = 11 bytes: the
  // field key takes its length byte along, the break key only a zero byte in front.
  const int size = rel + 1 + fieldKey[0] + 1 + (brk > 0 ? 1 + brk : 0);
  if (fieldKey[0] == 0 || size > 255) return false;
  unsigned char* p = entry + 1;
  if (rel > 0) std::memcpy(p, relationshipId + 1, size_t(rel));
  p += rel;
  *p++ = 0;
  // The length byte marks the end of the field key, so the key itself may contain zero bytes.
  std::memcpy(p, fieldKey, size_t(fieldKey[0]) + 1);
  p += fieldKey[0] + 1;
  if (brk > 0) {
    *p++ = 0;
    std::memcpy(p, breakKey + 1, size_t(brk));
  }
  entry[0] = uint8_t(size);
  return true;
}

Boolean SplitExportEntry(ConstStr255Param entry, Str255 relationshipId, Str255 fieldKey,
                         Str255 breakKey) {
  relationshipId[0] = fieldKey[0] = breakKey[0] = 0;
  const int n = entry[0];
  // The first zero byte ends the relationship id, so an id must not contain one.
  int zero = 1;
  while (zero <= n && entry[zero] != 0) ++zero;
  if (zero > n || zero + 1 > n) return false;
  const int keyLength = entry[zero + 1];
  if (zero + 1 + keyLength > n) return false;
  relationshipId[0] = uint8_t(zero - 1);
  std::memcpy(relationshipId + 1, entry + 1, size_t(zero - 1));
  std::memcpy(fieldKey, entry + zero + 1, size_t(keyLength) + 1);
  // In the 11-byte example the zero is at 3 and the key length is 3, so next is 8 and the break
  // key is the 3 bytes from 9 to 11. Without a break key next lies past the end.
  const int next = zero + 2 + keyLength;  // the zero byte before a break key
  if (next < n) {
    breakKey[0] = uint8_t(n - next);
    std::memcpy(breakKey + 1, entry + next + 1, breakKey[0]);
  }
  return true;
}

std::vector<std::string> ReadExportOrder(FileRecord* file) { return ReadLevel(file, kOrderKind, true); }

Boolean StoreExportOrder(FileRecord* file, const std::vector<std::string>& entries) {
  catalog::ScopedNumber level;
  PutLevelAnew(file, kOrderKind, level.n);
  for (const std::string& e : entries) {
    unsigned char key[kSerialKeyMaxLength + 1];
    // A failure ends the store midway: the entries before it stay, and the earlier list has
    // already been replaced.
    if (!NextSerialKey(level.n, key) || !DbPut(level.n, key, U(e))) return false;
  }
  return true;
}

Boolean HasSummarizeByList(FileRecord* file) {
  catalog::ScopedNumber level;
  // The level is looked up only to learn whether it exists; nothing is read from it.
  return catalog::FindKindLevel(file->userStateStore, kExportKind, kSummarizeKind, level.n);
}

std::vector<std::string> ReadSummarizeBy(FileRecord* file) {
  return ReadLevel(file, kSummarizeKind, false);
}

Boolean StoreSummarizeBy(FileRecord* file, const std::vector<std::string>& refKeys) {
  catalog::ScopedNumber level;
  PutLevelAnew(file, kSummarizeKind, level.n);
  uint8_t n = 0;
  for (const std::string& k : refKeys) {
    // The number is a single byte, so the list must not exceed 255 break fields.
    const unsigned char key[4] = {3, 2, 0, ++n};  // one component: 0, n
    if (!DbPut(level.n, key, U(k))) return false;
  }
  return true;
}

void DeleteSummarizeBy(FileRecord* file) {
  catalog::ScopedNumber top;
  unsigned char key[4];
  MakeKindKey(key, kExportKind);
  // The lookup creates nothing: without the export level there is no list to delete.
  if (!DbFindPtr(file->userStateStore, key, top.n)) return;
  MakeKindKey(key, kSummarizeKind);
  DbDelete(top.n, key);
}
