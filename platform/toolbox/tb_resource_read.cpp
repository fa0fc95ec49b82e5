// Resource readers shared by both builds: string lists, string tables and raw data.
// Every reader stays inside the bytes of its resource.
#include <cstring>

#include "tb_memory.h"
#include "tb_resource_seam.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// Finds resources through the platform seam and turns their bytes into strings and handles. Calls
// given a nil instance use gInstance, which SetZTToolsResourceInstance must have set for the
// library to be searched. ML_FindResourceBytes serves the list, table and handle readers; two
// bounds-checked parsers then pick one string out of a block. Str255 results go through MapText
// last, while ML_LoadString leaves its text in code page 1252.
void* gInstance = nullptr;
constexpr uint16_t kRtString = 6;

void* Chosen(void* instance) { return instance ? instance : gInstance; }

// Unicode of the code page 1252 bytes 0x80-0x9F (0 where the page has no character).
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char FromUtf16(uint16_t u) {
  // These ranges have the same values in Unicode and code page 1252. Zero is handled here too, so
  // it never matches the empty slots of the table below; 0x2122 is found at index 25 and becomes
  // 0x99.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return char(u);
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == u) return char(0x80 + i);
  // 0x81 has an empty slot and passes through, whereas 0x80 has a character in its slot and falls
  // to the question mark.
  if (u >= 0x80 && u < 0xA0 && kCp1252High[u - 0x80] == 0) return char(u);  // undefined bytes kept
  return '?';
}

}  // namespace

namespace tb {

bool StringListItem(const uint8_t* data, uint32_t size, int32_t item, Str255 text) {
  text[0] = 0;
  if (!data || size < 2 || item < 1) return false;
  uint32_t count = uint32_t(data[0]) | (uint32_t(data[1]) << 8);
  if (uint32_t(item) > count) return false;
  uint32_t at = 2;
  // Each item is skipped by its length byte plus one. In the bytes 2 0 1 'A' 2 'B' 'C', item 2
  // moves at from 2 to 4, reads length 2 and yields "BC". A skip may overshoot the block, so at is
  // tested before every read.
  for (int32_t i = 1; i < item; ++i) {
    if (at >= size) return false;
    at += 1u + data[at];
  }
  if (at >= size) return false;
  uint32_t n = data[at];
  if (n > size - at - 1) return false;  // would run past the end: not used
  text[0] = uint8_t(n);
  std::memcpy(text + 1, data + at + 1, n);
  return true;
}

bool StringTableItem(const uint8_t* data, uint32_t size, uint32_t index, char* out, int32_t outSize,
                     int32_t* length) {
  *length = 0;
  if (out && outSize > 0) out[0] = 0;
  if (!data || index > 15) return false;
  uint32_t at = 0;
  for (uint32_t i = 0;; ++i) {
    // size is tested first because size - 2 would wrap for a block shorter than one count.
    if (size < 2 || at > size - 2) return false;
    uint32_t n = uint32_t(data[at]) | (uint32_t(data[at + 1]) << 8);
    at += 2;
    // n counts 16-bit units, so it is compared with half of the bytes left.
    if (n > (size - at) / 2) return false;
    if (i == index) {
      // An empty slot is reported as missing, since the block has no other way to mark an unused
      // id.
      if (n == 0) return false;
      int32_t copy = 0;
      if (out && outSize > 0) {
        // Longer text is cut to leave room for the zero: outSize 4 keeps 3 characters. Without a
        // buffer the length stays 0, so this cannot be used to measure.
        copy = int32_t(n) < outSize - 1 ? int32_t(n) : outSize - 1;
        for (int32_t k = 0; k < copy; ++k)
          out[k] = FromUtf16(uint16_t(data[at + 2 * k] | (data[at + 2 * k + 1] << 8)));
        out[copy] = 0;
      }
      *length = copy;
      return true;
    }
    at += 2 * n;
  }
}

}  // namespace tb

extern "C" {

// Only the pointer is stored; the caller still owns the instance. Nil clears the default.
Boolean SetZTToolsResourceInstance(void* instance) {
  gInstance = instance;
  return 1;
}

void* GetZTToolsResourceInstance(void) { return gInstance; }

Boolean ML_FindResourceBytes(void* instance, const char* typeName, uint16_t standardType,
                             uint16_t id, const uint8_t** data, uint32_t* size) {
  const uint8_t* d = nullptr;
  uint32_t n = 0;
  bool ok = tb::SeamFindResource(Chosen(instance), typeName, standardType, id, &d, &n);
  // The resource library first, then the program itself, which keeps the menus, texts and
  // pictures of the features this edition's library leaves out.
  if (!ok && !instance) {
    void* program = tb::SeamProgramInstance();
    // A second search is pointless when the default instance already is the program.
    if (program && program != gInstance)
      ok = tb::SeamFindResource(program, typeName, standardType, id, &d, &n);
  }
  if (data) *data = ok ? d : nullptr;
  if (size) *size = ok ? n : 0;
  return ok;
}

// Unlike ML_FindResourceBytes, this searches a single instance and does not fall back to the
// program.
Boolean ML_FindNamedResourceBytes(void* instance, const char* name, uint16_t standardType,
                                  const uint8_t** data, uint32_t* size) {
  const uint8_t* d = nullptr;
  uint32_t n = 0;
  bool ok = tb::SeamFindNamedResource(Chosen(instance), name, standardType, &d, &n);
  if (data) *data = ok ? d : nullptr;
  if (size) *size = ok ? n : 0;
  return ok;
}

void ML_GetIndString(void* instance, Str255 text, int16_t listId, int16_t item, const char* type) {
  if (!text) return;
  text[0] = 0;
  const uint8_t* data;
  uint32_t size;
  // String list 0 is kept as 32767: resource ids start at 1.
  if (listId == 0) listId = 32767;
  if (!ML_FindResourceBytes(instance, type ? type : "STR_", 0, uint16_t(listId), &data, &size))
    return;
  if (tb::StringListItem(data, size, item, text)) MapText(text + 1, text[0], kMapWindowsToMac);
}

Handle ML_GetNamedTypeResource(void* instance, const char* typeName, int16_t id) {
  const uint8_t* data;
  uint32_t size;
  if (!typeName || !ML_FindResourceBytes(instance, typeName, 0, uint16_t(id), &data, &size)) {
    return nullptr;
  }
  Handle h = nullptr;
  // The handle gets its own copy, which the caller must release; h stays nil if that copy cannot
  // be made.
  PtrToHand(data, &h, Size(size));
  if (h) MemSetHandleState(h, kHandleResource);
  return h;
}

Handle ML_GetResource(ResType type, int16_t id) {
  char name[5];
  // Unpacks the code from its highest byte down. Trailing spaces and zeros are then cut, so
  // 0x41422020 looks up the type "AB".
  for (int i = 0; i < 4; ++i) name[i] = char((type >> (24 - 8 * i)) & 0xFF);
  name[4] = 0;
  int n = 4;
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == 0)) name[--n] = 0;
  return ML_GetNamedTypeResource(nullptr, name, id);
}

void ML_ReleaseResource(Handle resource) { MemDisposeHandle(resource); }

int32_t ML_LoadString(void* instance, uint16_t id, char* buffer, int32_t bufferSize) {
  if (buffer && bufferSize > 0) buffer[0] = 0;
  const uint8_t* data;
  uint32_t size;
  // Strings are stored in blocks of 16, numbered from 1: id 100 is slot 4 of block 7, as 100 >> 4
  // is 6 and 100 & 15 is 4.
  if (!ML_FindResourceBytes(instance, nullptr, kRtString, uint16_t((id >> 4) + 1), &data, &size))
    return 0;
  int32_t length = 0;
  tb::StringTableItem(data, size, id & 15u, buffer, bufferSize, &length);
  return length;
}

Boolean ML_GetTableString(void* instance, uint16_t id, Str255 text) {
  if (!text) return 0;
  // 256 bytes hold at most 255 characters and a zero, so the length always fits the length byte of
  // text.
  char buf[256];
  int32_t n = ML_LoadString(instance, id, buf, sizeof buf);
  text[0] = uint8_t(n);
  std::memcpy(text + 1, buf, size_t(n));
  MapText(text + 1, n, kMapWindowsToMac);
  return n > 0;
}

StringHandle ML_GetString(int16_t id) {
  Str255 s;
  if (!ML_GetTableString(nullptr, uint16_t(id), s)) return nullptr;
  Handle h = nullptr;
  // Copies the length byte together with the characters. An empty string never gets here, because
  // ML_GetTableString returns false for it.
  PtrToHand(s, &h, s[0] + 1);
  return reinterpret_cast<StringHandle>(h);
}

}  // extern "C"
