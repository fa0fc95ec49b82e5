// Native build: resources come from a .res file (the form windres -O res writes).
// Each entry: u32 data size, u32 header size, type and name (0xFFFF + u16 id, or a
// zero-terminated UTF-16 text), padding to 4, u32 data version, u16 flags, u16
// language, u32 version, u32 characteristics; then the data, padded to 4.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tb_resource_seam.h"
#include "tb_resources.h"

namespace {

// Loads a .res image into memory, indexes its entries once and answers resource lookups from that
// index. The file loader collects the bytes and passes them to the byte loader, which parses them
// and returns a ResFile as an opaque instance, or null if an entry is damaged. Lookups turn the
// instance back into a ResFile through FileOf and scan the entries in file order. The data
// pointers they return lead into the instance's own buffer, so they end with its release.
struct ResEntry {
  bool typeIsId;
  uint16_t typeId;
  std::string typeName;  // upper case ASCII
  bool nameIsId;
  uint16_t nameId;
  std::string nameText;  // upper case ASCII, for a named resource
  uint32_t offset, size;
};

struct ResFile {
  // Equals kResMagic from loading until release; FileOf refuses an instance where it differs.
  uint32_t magic;
  std::vector<uint8_t> bytes;
  std::vector<ResEntry> entries;
};

constexpr uint32_t kResMagic = 0x52455346;

uint32_t U32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Reads a type or name field in [at, end); false when damaged.
bool ReadId(const uint8_t* b, uint32_t& at, uint32_t end, bool& isId, uint16_t& id,
            std::string& name) {
  // The caller passes at no greater than end, and at moves only after a check, so this unsigned
  // difference cannot wrap.
  if (end - at < 2) return false;
  if (U16(b + at) == 0xFFFF) {
    if (end - at < 4) return false;
    isId = true;
    id = U16(b + at + 2);
    at += 4;
    return true;
  }
  isId = false;
  name.clear();
  for (;;) {
    if (end - at < 2) return false;
    uint16_t c = U16(b + at);
    at += 2;
    if (c == 0) return true;
    // Names are folded to upper case here and the lookups fold the wanted text the same way, which
    // makes matching ignore ASCII case.
    if (c >= 'a' && c <= 'z') c = uint16_t(c - 32);
    name.push_back(c < 0x80 ? char(c) : '?');
  }
}

bool Parse(ResFile& f) {
  const uint8_t* b = f.bytes.data();
  uint32_t total = uint32_t(f.bytes.size());
  uint32_t at = 0;
  while (at < total) {
    if (total - at < 8) return false;
    uint32_t dataSize = U32(b + at), headerSize = U32(b + at + 4);
    // The order of the tests matters: headerSize is known to fit before it is subtracted, so the
    // room left for the data cannot wrap around.
    if (headerSize < 24 || headerSize > total - at || dataSize > total - at - headerSize)
      return false;
    uint32_t p = at + 8, hend = at + headerSize;
    ResEntry e{};
    if (!ReadId(b, p, hend, e.typeIsId, e.typeId, e.typeName)) return false;
    if (!ReadId(b, p, hend, e.nameIsId, e.nameId, e.nameText)) return false;
    e.offset = at + headerSize;
    e.size = dataSize;
    bool empty = e.typeIsId && e.typeId == 0 && dataSize == 0;  // the leading null entry
    if (!empty) f.entries.push_back(e);
    // Rounds the data size up to a multiple of 4: 5 becomes 8, and 8 stays 8. The last entry may
    // lack its padding, since next then lies past total and simply ends the loop.
    uint32_t next = e.offset + ((dataSize + 3u) & ~3u);
    // A wrapped sum would send the walk back to earlier entries.
    if (next < e.offset) return false;
    at = next;
  }
  return true;
}

ResFile* FileOf(void* instance) {
  auto* f = static_cast<ResFile*>(instance);
  return f && f->magic == kResMagic ? f : nullptr;
}

}  // namespace

namespace tb {

// A type text takes precedence over typeId, and entries named by text are skipped. The first match
// wins; on failure data and size are left untouched.
bool SeamFindResource(void* instance, const char* typeName, uint16_t typeId, uint16_t id,
                      const uint8_t** data, uint32_t* size) {
  ResFile* f = FileOf(instance);
  if (!f) return false;
  std::string wanted;
  if (typeName)
    for (const char* c = typeName; *c; ++c)
      wanted.push_back(*c >= 'a' && *c <= 'z' ? char(*c - 32) : *c);
  for (const ResEntry& e : f->entries) {
    if (!e.nameIsId || e.nameId != id) continue;
    bool typeMatch =
        typeName ? (!e.typeIsId && e.typeName == wanted) : (e.typeIsId && e.typeId == typeId);
    if (!typeMatch) continue;
    *data = f->bytes.data() + e.offset;
    *size = e.size;
    return true;
  }
  return false;
}

bool SeamFindNamedResource(void* instance, const char* name, uint16_t typeId,
                           const uint8_t** data, uint32_t* size) {
  ResFile* f = FileOf(instance);
  if (!f || !name) return false;
  std::string wanted;
  for (const char* c = name; *c; ++c) wanted.push_back(*c >= 'a' && *c <= 'z' ? char(*c - 32) : *c);
  for (const ResEntry& e : f->entries) {
    if (e.nameIsId || e.nameText != wanted || !e.typeIsId || e.typeId != typeId) continue;
    *data = f->bytes.data() + e.offset;
    *size = e.size;
    return true;
  }
  return false;
}

// With null here, ML_FindResourceBytes has no second place to search.
void* SeamProgramInstance() { return nullptr; }

}  // namespace tb

extern "C" {

void* LoadResourceBytesForHost(const uint8_t* data, uint32_t size) {
  // Null with size 0 is accepted and gives a valid instance without entries, because Parse has
  // nothing to walk.
  if (!data && size) return nullptr;
  auto* f = new ResFile;
  f->magic = kResMagic;
  // The bytes are copied before parsing, so the caller may free its buffer once this returns.
  f->bytes.assign(data, data + size);
  if (!Parse(*f)) {
    delete f;
    return nullptr;
  }
  return f;
}

void* LoadResourceFileForHost(const char* resPath) {
  if (!resPath) return nullptr;
  FILE* fp = std::fopen(resPath, "rb");
  if (!fp) return nullptr;
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) {
    bytes.insert(bytes.end(), buf, buf + n);
    // Testing after each block stops an oversized file early and keeps the total well within the
    // uint32_t passed on below.
    if (bytes.size() > 0x4000000) {  // 64 MB: not a resource file of ours
      std::fclose(fp);
      return nullptr;
    }
  }
  std::fclose(fp);
  return LoadResourceBytesForHost(bytes.data(), uint32_t(bytes.size()));
}

void ReleaseResourceFileForHost(void* instance) {
  ResFile* f = FileOf(instance);
  if (!f) return;
  // Drops the default instance if it is the one being released; otherwise later lookups with a nil
  // instance would reach a deleted object.
  if (GetZTToolsResourceInstance() == instance) SetZTToolsResourceInstance(nullptr);
  f->magic = 0;
  delete f;
}

}  // extern "C"
