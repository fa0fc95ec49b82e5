// Neighbour fakes of the record layer (fake_record_neighbours.h). Index answers read the
// records of the store as stored (short values), so they see committed records only.
#include "fake_record_neighbours.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "engine_record_layer.h"
#include "field_values.h"
#include "file_record.h"
#include "find_requests.h"
#include "intl_formats.h"
#include "key_paths.h"
#include "kind_keys.h"
#include "record_layer_services.h"
#include "record_storage.h"
#include "relational_match.h"
#include "related_lists.h"
#include "sort_orders.h"
#include "summaries.h"
#include "tb_memory.h"
#include "tb_text.h"
#include "value_lists.h"

namespace {

std::map<std::string, int> gCalls;
std::string gUserName;

std::string Text(ConstStr255Param s) {
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}
std::string Key(ConstStr255Param s) {
  return std::string(reinterpret_cast<const char*>(s), size_t(s[0]) + 1);
}

// Numbers by value (a sign-aware fixed-width form), everything else by its capitals.
std::string SortKeyOf(const std::string& text) {
  if (text.empty()) return "";
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end != nullptr && *end == 0) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "1%020.6f", value + 1e12);
    return buffer;
  }
  std::string upper = "2";
  for (char c : text) upper += char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return upper;
}

// Every committed record of the store: its id and the field's short value.
std::vector<std::pair<std::string, std::string>> StoredValues(FileNumber store,
                                                              ConstStr255Param fieldKey) {
  std::vector<std::pair<std::string, std::string>> out;
  FileNumber records = kNoFileNumber, level = kNoFileNumber;
  NewFileNumber(&records);
  NewFileNumber(&level);
  if (DbFindPtr(store, ClassItemsKey, records)) {
    unsigned char id[256];
    id[0] = 0;
    DbRewind(records);
    while (DbNextKey(records, id)) {
      Str255 value;
      value[0] = 0;
      if (DbFindPtr(records, id, level) && DbGet(level, fieldKey, value))
        out.push_back({Key(id), Text(value)});
    }
  }
  FreeFileNumber(level);
  FreeFileNumber(records);
  return out;
}

}  // namespace

namespace fakes {
void ResetRecordNeighbours() {
  gCalls.clear();
  gUserName.clear();
}
void SetUserName(const std::string& name) { gUserName = name; }
int NeighbourCalls(const std::string& kind) { return gCalls[kind]; }
void CountNeighbourCall(const std::string& kind) { gCalls[kind]++; }
}  // namespace fakes

int16_t BuildRelatedList(RecordCursor* parent, FieldRef* parentMatchField, FileNumber listStore,
                         ConstStr255Param listKey, FileRecord* relatedFile,
                         ConstStr255Param relatedMatchField, StringPtr firstId) {
  Str255 text;
  FieldValue value;
  InitFieldValue(text, nullptr, 0, &value);
  int16_t read = GetFieldValue(parent, parentMatchField, &value);
  DisposeFieldValue(&value);
  if (read != 0 || text[0] == 0) return 3000;
  FileNumber list = kNoFileNumber;
  NewFileNumber(&list);
  MakePathLevel(listStore, listKey, list);
  std::string wanted = SortKeyOf(Text(text));
  firstId[0] = 0;
  for (const auto& [id, stored] : StoredValues(relatedFile->mainFile, relatedMatchField)) {
    if (SortKeyOf(stored) != wanted) continue;
    DbPutKey(list, reinterpret_cast<const unsigned char*>(id.data()));
    if (firstId[0] == 0) std::memcpy(firstId, id.data(), id.size());
  }
  FreeFileNumber(list);
  return firstId[0] != 0 ? 0 : 3000;
}

Boolean RecordInRelatedList(RecordCursor*, RecordCursor*, ConstStr255Param) { return false; }

void FlushRelatedList(FileRecord* file, ConstStr255Param, RecordCursor*, Boolean) {
  gCalls["flushRelated"]++;
  DbDelete(file->temporaryStore, RelatedListsKey);
}


void CopyUserName(StringPtr text) {
  text[0] = uint8_t(gUserName.size() > 255 ? 255 : gUserName.size());
  std::memcpy(text + 1, gUserName.data(), text[0]);
}

int16_t CreateRelatedRecord(RecordCursor*) { return 407; }
