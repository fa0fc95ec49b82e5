// The record layer's value lists, for the renderer's tests: one list of items for every field,
// set by the test; no list at all gives the error text.
#include <string>
#include <vector>

#include "browse_fakes.h"
#include <algorithm>
#include "value_list_services.h"

struct ValueListIterator {
  size_t next = 0;
};

namespace {
struct ListState {
  bool exists = true;
  std::vector<std::string> items;
};
ListState& List() {
  static ListState state;
  return state;
}
void Copy(const std::string& text, StringPtr out) {
  out[0] = uint8_t(std::min<size_t>(255, text.size()));
  text.copy(reinterpret_cast<char*>(out + 1), out[0]);
}
}  // namespace

void fakes::SetValueListItems(bool exists, const std::vector<std::string>& items) {
  List() = {exists, items};
}

ValueListIterator* OpenValueListIterator(FieldRef*, RecordCursor*, uint16_t) {
  return List().exists ? new ValueListIterator : nullptr;
}
void RewindValueListIterator(ValueListIterator* iterator) { iterator->next = 0; }
Boolean NextValueListItem(ValueListIterator* iterator, StringPtr item, Boolean* selected) {
  *selected = false;
  if (iterator->next >= List().items.size()) return false;
  Copy(List().items[iterator->next++], item);
  return true;
}
void CloseValueListIterator(ValueListIterator** iterator) {
  delete *iterator;
  *iterator = nullptr;
}
void ValueListErrorText(StringPtr text) { Copy("<value list missing>", text); }
