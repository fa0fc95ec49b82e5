// Relationship services over the table of fake_relationships.h; names are compared folded.
#include <cstring>
#include <vector>

#include "fake_relationships.h"
#include "file_record.h"
#include "pstring.h"
#include "relationships.h"

namespace {
// Answers relationship questions from one table that all files share, each entry tied to its file
// by pointer. Tests fill the table first; most lookups then go through Find by file and id, while
// FindRelationshipIdByName searches by settings store and folded name, and NextRelationship walks
// the entries in the order they were added. Ids and match keys are stored with their length bytes,
// so they can be copied out whole as Pascal strings.
struct Entry {
  FileRecord* file;
  std::string name;
  std::string id;  // with its length byte
  FileRecord* related;
  std::string matchHere, matchThere;  // with their length bytes; empty: none
  int16_t options;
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
// The first match wins if an id was added twice. The pointer leads into the vector, so it holds
// only until an entry is added or the table is cleared.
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
  Entries().push_back({file, name, id, related, "", "", 0});
}
void SetRelationshipMatch(FileRecord* file, const std::string& id, const std::string& matchHere,
                          const std::string& matchThere, int16_t options) {
  for (Entry& e : Entries())
    if (e.file == file && e.id == id) {
      e.matchHere = matchHere;
      e.matchThere = matchThere;
      e.options = options;
    }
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
  // A missing relationship still fills name, with the placeholder; only the result tells the two
  // apart.
  PutText(e ? e->name : "<Relationship Missing>", name);
  return e != nullptr;
}

Boolean FindRelationshipIdByName(FileNumber store, ConstStr255Param nameKey, StringPtr id) {
  // nameKey: length + 1, length, folded characters.
  std::string wanted(reinterpret_cast<const char*>(nameKey + 2), nameKey[0] >= 1 ? nameKey[1] : 0);
  for (const Entry& e : Entries()) {
    // An entry may have been added with a nil file, so that is checked before its store is read.
    if (e.file == nullptr || e.file->settingsStore != store) continue;
    Str255 folded;
    PutText(e.name, folded);
    // Only the stored name is folded here, since nameKey comes folded. A key of bytes 4, 3, a, b,
    // c gives the wanted text abc.
    FoldNameForCompare(folded);
    if (std::string(reinterpret_cast<char*>(folded + 1), folded[0]) == wanted) {
      std::memcpy(id, e.id.data(), e.id.size());
      return true;
    }
  }
  // On failure id holds the placeholder text rather than an id, so callers must go by the result.
  PutText("<Relationship Missing>", id);
  return false;
}

int16_t ResolveRelationship(FileRecord* file, ConstStr255Param relationshipId, FileRecord** related,
                            StringPtr matchHere, StringPtr matchThere, int16_t* options, int16_t) {
  auto key = [](const std::string& k, StringPtr out) {
    if (out == nullptr) return;
    if (k.empty())
      out[0] = 0;
    else
      std::memcpy(out, k.data(), k.size());
  };
  // An empty or nil id stands for the file itself: it is its own related file, with no match
  // fields, and the result is 0.
  if (relationshipId == nullptr || relationshipId[0] == 0) {
    if (related != nullptr) *related = file;
    key("", matchHere);
    key("", matchThere);
    if (options != nullptr) *options = 0;
    return 0;
  }
  const Entry* e = Find(file, relationshipId);
  // An unknown id returns before any output is written.
  if (e == nullptr) return 103;
  if (related != nullptr) *related = e->related;
  // The match fields and options come out also when the related file is not available.
  key(e->matchHere, matchHere);
  key(e->matchThere, matchThere);
  if (options != nullptr) *options = e->options;
  // 1 tells a known relationship whose file is not available from an unknown one, which gives 103.
  return e->related == nullptr ? 1 : 0;
}

Boolean NextRelationship(FileRecord* file, int16_t* index, FileRecord** related, StringPtr id) {
  const std::vector<Entry>& all = Entries();
  // index is the entry last returned, so a walk starts from -1. If entries 0 and 2 of three are
  // this file's, index goes 0, 2, then 3 with false.
  for (size_t i = size_t(*index + 1); i < all.size(); ++i) {
    if (all[i].file != file) continue;
    *index = int16_t(i);
    if (related != nullptr) *related = all[i].related;
    if (id != nullptr) std::memcpy(id, all[i].id.data(), all[i].id.size());
    return true;
  }
  *index = int16_t(all.size());
  return false;
}

Boolean GetRelationshipMatchFields(FileRecord* file, ConstStr255Param relationshipId, StringPtr here,
                                   StringPtr there) {
  const Entry* e = Find(file, relationshipId);
  // Both match fields must be set; with only one, neither output is touched.
  if (e == nullptr || e->matchHere.empty() || e->matchThere.empty()) return false;
  std::memcpy(here, e->matchHere.data(), e->matchHere.size());
  std::memcpy(there, e->matchThere.data(), e->matchThere.size());
  return true;
}
