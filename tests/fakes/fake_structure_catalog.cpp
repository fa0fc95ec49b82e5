// The structure catalog's field services over an in-memory table of fields and
// relationships; every lookup is logged.
#include <cstring>
#include <map>
#include <vector>

#include "fake_catalog.h"
#include "fakes.h"
#include "pstring.h"
#include "structure_catalog.h"

namespace {

struct Field {
  FileRecord* file;
  std::string name;
  std::string key;
  uint8_t kind;
  uint8_t type;
};
struct Relationship {
  FileRecord* file;
  std::string name;
  std::string id;
  FileRecord* related;
};

std::vector<Field>& Fields() {
  static std::vector<Field> fields;
  return fields;
}
std::vector<Relationship>& Relationships() {
  static std::vector<Relationship> relationships;
  return relationships;
}

std::string Folded(const std::string& s) {
  Str255 t;
  t[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  std::memcpy(t + 1, s.data(), t[0]);
  FoldNameForCompare(t);
  return std::string(reinterpret_cast<char*>(t + 1), t[0]);
}
std::string Bytes(ConstStr255Param s) {
  return std::string(reinterpret_cast<const char*>(s), s[0] + 1);
}
void Put(const std::string& bytes, StringPtr out) {
  std::memcpy(out, bytes.data(), bytes.size());
  out[0] = uint8_t(bytes.size() - 1);
}
void PutText(const std::string& text, StringPtr out) {
  out[0] = uint8_t(text.size() > 255 ? 255 : text.size());
  std::memcpy(out + 1, text.data(), out[0]);
}

const Field* FindField(FileRecord* file, const std::string& key) {
  for (const Field& f : Fields())
    if (f.file == file && f.key == key) return &f;
  return nullptr;
}
const Relationship* FindRelationship(FileRecord* file, const std::string& id) {
  for (const Relationship& r : Relationships())
    if (r.file == file && r.id == id) return &r;
  return nullptr;
}

}  // namespace

namespace fakes {

void ResetCatalog() {
  Fields().clear();
  Relationships().clear();
  ResetFormats();
}

void AddField(FileRecord* file, const std::string& name, const std::string& key, uint8_t kind,
              uint8_t type) {
  Fields().push_back({file, name, key, kind, type});
}

void RenameField(FileRecord* file, const std::string& key, const std::string& name) {
  for (Field& f : Fields())
    if (f.file == file && f.key == key) f.name = name;
}

void AddRelationship(FileRecord* file, const std::string& name, const std::string& id,
                     FileRecord* related) {
  Relationships().push_back({file, name, id, related});
}

}  // namespace fakes

Boolean FindFieldByName(FileRecord* file, StringPtr name, FileRecord** relatedFile,
                        StringPtr relationshipId, StringPtr fieldKey) {
  FoldNameForCompare(name);
  std::string typed(reinterpret_cast<char*>(name + 1), name[0]);
  fakes::Log().push_back("FindFieldByName " + typed);
  relationshipId[0] = 0;
  fieldKey[0] = 0;
  *relatedFile = file;
  size_t colons = typed.find("::");
  if (colons != std::string::npos) {
    std::string relationship = typed.substr(0, colons);
    typed = typed.substr(colons + 2);
    *relatedFile = nullptr;
    for (const Relationship& r : Relationships())
      if (r.file == file && Folded(r.name) == relationship) {
        *relatedFile = r.related;
        Put(r.id, relationshipId);
      }
    if (*relatedFile == nullptr) return false;
  }
  if (typed.empty() || typed.size() > 60) return false;
  for (const Field& f : Fields())
    if (f.file == *relatedFile && Folded(f.name) == typed) {
      Put(f.key, fieldKey);
      return true;
    }
  return false;
}

void MakeFieldRefKey(ConstStr255Param relationshipId, ConstStr255Param fieldKey, int16_t repetition,
                     StringPtr key) {
  std::string out;
  if (relationshipId != nullptr && relationshipId[0] != 0) {
    out.push_back(0);  // length, filled below
    out.push_back(0);
    out.push_back(0);  // the relationship marker
    out.append(reinterpret_cast<const char*>(relationshipId + 1), relationshipId[0]);
    out.append(reinterpret_cast<const char*>(fieldKey + 1), fieldKey[0]);
  } else {
    out = Bytes(fieldKey);
  }
  if (repetition >= 2 && repetition <= 127) {
    out.push_back(char(repetition));
  } else if (repetition >= 128) {
    out.push_back(char(((repetition - 128) >> 8) + 128));
    out.push_back(char((repetition - 128) & 0xFF));
  }
  Put(out, key);
  if (relationshipId != nullptr && relationshipId[0] != 0) key[1] = uint8_t(key[0] - 1);
}

void SplitFieldRefKey(ConstStr255Param key, StringPtr relationshipId, StringPtr fieldKey,
                      int16_t* repetition) {
  relationshipId[0] = 0;
  int32_t p = 1;
  int32_t end = key[0];
  if (key[0] > 2 && key[2] == 0) {  // relationship part: inner length, bytes
    p = 3;
    int32_t inner = key[p];
    if (p + inner > end) inner = end - p;
    relationshipId[0] = uint8_t(inner + 1);
    std::memcpy(relationshipId + 1, key + p, size_t(inner) + 1);
    p += inner + 1;
  }
  // The field key's component: its inner length byte, then its bytes.
  int32_t inner = p <= end ? key[p] : 0;
  if (p + inner > end) inner = end - p < 0 ? 0 : end - p;
  fieldKey[0] = uint8_t(p <= end ? inner + 1 : 0);
  if (p <= end) std::memcpy(fieldKey + 1, key + p, size_t(inner) + 1);
  p += inner + 1;
  int32_t rest = end - p + 1;
  *repetition = 1;
  if (rest == 1) *repetition = key[p];
  if (rest >= 2) *repetition = int16_t((key[p] - 128) * 256 + key[p + 1] + 128);
}

Boolean ReadFieldDefinition(FileRecord* file, ConstStr255Param fieldKey,
                            FieldDefinition* definition) {
  std::memset(definition, 0, sizeof *definition);
  definition->access = 1;
  definition->repetitions = 1;
  std::string key = Bytes(fieldKey);
  if (fieldKey[0] >= 2 && fieldKey[1] + 1 < fieldKey[0]) key = key.substr(0, fieldKey[1] + 2);
  if (key.size() > 1) key[0] = char(key.size() - 1);
  const Field* f = FindField(file, key);
  fakes::Log().push_back("ReadFieldDefinition");
  if (f == nullptr) return false;
  definition->kind = f->kind;
  definition->type = f->type;
  return true;
}

Boolean FieldDisplayName(FileRecord* file, ConstStr255Param relationshipId,
                         ConstStr255Param fieldKey, StringPtr text) {
  if (relationshipId == nullptr || relationshipId[0] == 0) {
    const Field* f = FindField(file, Bytes(fieldKey));
    PutText(f ? f->name : "<Field Missing>", text);
    return f != nullptr;
  }
  const Relationship* r = FindRelationship(file, Bytes(relationshipId));
  if (r == nullptr) {
    PutText("<File Missing>::<unknown>", text);
    return false;
  }
  const Field* f = FindField(r->related, Bytes(fieldKey));
  std::string tail = f ? f->name : "<Field Missing>";
  PutText(r->name.size() + tail.size() < 254 ? r->name + "::" + tail : r->name, text);
  return f != nullptr;
}
