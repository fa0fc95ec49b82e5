// Relationship services over the table of fake_relationships.h; names are compared folded.
#include <cstring>
#include <vector>

#include "fake_relationships.h"
#include "file_record.h"
#include "pstring.h"
#include "relationships.h"

namespace {
struct Entry {
  FileRecord* file;
  std::string name;
  std::string id;  // with its length byte
  FileRecord* related;
  std::string here, there;  // match field keys, with their length bytes
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
std::string Bytes(ConstStr255Param s) {
  return std::string(reinterpret_cast<const char*>(s), s[0] + 1);
}
void PutText(const std::string& text, StringPtr out) {
  out[0] = uint8_t(text.size() > 255 ? 255 : text.size());
  std::memcpy(out + 1, text.data(), out[0]);
}
const Entry* Find(FileRecord* file, ConstStr255Param id) {
  for (const Entry& e : Entries())
    if (e.file == file && e.id == Bytes(id)) return &e;
  return nullptr;
}
}  // namespace

namespace fakes {
void ResetRelationships() { Entries().clear(); }
void AddRelationshipTo(FileRecord* file, const std::string& name, const std::string& id,
                       FileRecord* related) {
  Entries().push_back({file, name, id, related, std::string(), std::string()});
}
void SetRelationshipMatchFields(FileRecord* file, const std::string& id, const std::string& here,
                                const std::string& there) {
  for (Entry& e : Entries())
    if (e.file == file && e.id == id) e.here = here, e.there = there;
}
}  // namespace fakes

Boolean GetRelatedFile(FileRecord* file, ConstStr255Param relationshipId, Boolean,
                       FileRecord** related) {
  const Entry* e = Find(file, relationshipId);
  *related = e ? e->related : nullptr;
  return *related != nullptr;
}

Boolean GetRelationshipName(FileRecord* file, ConstStr255Param relationshipId, StringPtr name) {
  const Entry* e = Find(file, relationshipId);
  PutText(e ? e->name : "<Relationship Missing>", name);
  return e != nullptr;
}

Boolean FindRelationshipIdByName(FileNumber store, ConstStr255Param nameKey, StringPtr id) {
  // nameKey: length + 1, length, folded characters.
  std::string wanted(reinterpret_cast<const char*>(nameKey + 2), nameKey[0] >= 1 ? nameKey[1] : 0);
  for (const Entry& e : Entries()) {
    if (e.file == nullptr || e.file->settingsStore != store) continue;
    Str255 folded;
    PutText(e.name, folded);
    FoldNameForCompare(folded);
    if (std::string(reinterpret_cast<char*>(folded + 1), folded[0]) == wanted) {
      std::memcpy(id, e.id.data(), e.id.size());
      return true;
    }
  }
  PutText("<Relationship Missing>", id);
  return false;
}

Boolean GetRelationshipMatchFields(FileRecord* file, ConstStr255Param relationshipId, StringPtr here,
                                   StringPtr there) {
  const Entry* e = Find(file, relationshipId);
  if (e == nullptr || e->here.empty() || e->there.empty()) return false;
  std::memcpy(here, e->here.data(), e->here.size());
  std::memcpy(there, e->there.data(), e->there.size());
  return true;
}
