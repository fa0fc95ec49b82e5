// Value lists standing in for their owner: lists of item texts by value-list key.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fake_record_value_lists.h"
#include "value_lists.h"

// Steps through lists of texts that a test has stored by key. Opening an iterator copies the list
// into a heap record, so later changes to the table don't reach it; stepping moves the position in
// that record, and closing frees it.
struct ValueListIteratorRecord {
  std::vector<std::string> items;
  size_t at;  // 0 before the first item
};

namespace {
std::map<std::string, std::vector<std::string>>& Lists() {
  static std::map<std::string, std::vector<std::string>> lists;
  return lists;
}
}  // namespace

namespace fakes {
void ResetValueLists() { Lists().clear(); }
void AddValueList(const std::string& key, const std::vector<std::string>& items) { Lists()[key] = items; }
}  // namespace fakes

ErrorNumber OpenValueListIterator(FileRecord*, FileRecord*, ConstStr255Param itemKey,
                                  ValueListIterator* iterator, const FieldRef*, Boolean, Boolean, Boolean) {
  *iterator = nullptr;
  // The lookup includes the length byte, so a list added under a key without it is not found.
  auto it = Lists().find(std::string(reinterpret_cast<const char*>(itemKey), size_t(itemKey[0]) + 1));
  if (it == Lists().end()) return 1;
  *iterator = new ValueListIteratorRecord{it->second, 0};
  return 0;
}

Boolean StepValueListIterator(ValueListIterator iterator, int32_t count, StringPtr value, StringPtr key,
                              StringPtr display, Boolean* isOther, Boolean* isEdit) {
  if (iterator == nullptr) return false;
  ValueListIteratorRecord* w = iterator;
  // Signed, so that a step back can fall below 1. With three items, a first step of 1 reaches
  // items[0], and a step of -1 from there gives 0 and is refused.
  int64_t at = int64_t(w->at) + count;
  if (isOther) *isOther = false;
  if (isEdit) *isEdit = false;
  // A refused step keeps the old position and leaves the three texts as they were.
  if (at < 1 || at > int64_t(w->items.size())) return false;
  w->at = size_t(at);
  const std::string& s = w->items[w->at - 1];
  for (StringPtr out : {value, key, display}) {
    if (out == nullptr) continue;
    out[0] = uint8_t(s.size() > 255 ? 255 : s.size());
    std::memcpy(out + 1, s.data(), out[0]);
  }
  return true;
}

void CloseValueListIterator(ValueListIterator* iterator) {
  delete *iterator;
  *iterator = nullptr;
}
