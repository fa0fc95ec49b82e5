// Arbitrary criteria through the find grammar: the parser's terms stay inside the text, and a
// find with them over a small indexed store neither crashes nor hangs.
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "engine.h"

namespace {

// Positions are 1-based and inclusive, and `first == last + 1` is an empty term: in a
// two-character text, 3 to 2 passes but 4 to 2 traps. The trap ends the process, which the fuzzer
// reports as a crash.
int16_t CheckTerm(ConstStr255Param text, int16_t first, int16_t last, uint8_t, void*) {
  if (first < 1 || last > text[0] || first > last + 1) __builtin_trap();
  return 1;
}

struct Store {
  int16_t id = -1, list = -1;
  IndexContext context{};
  bool ready = false;
  Store() {
    // The process id keeps fuzzers running side by side out of each other's files.
    std::string path = "/tmp/find_request_fuzz_" + std::to_string(getpid()) + ".db";
    remove(path.c_str());
    LocalGetNewId(&id);
    LocalGetNewId(&list);
    if (LocalCreate(id, path.c_str(), 0) != 0) return;
    context.flag = 0xFF;
    const char* values[] = {"anna smith", "12.5", "1/2/2020", "new york", "", "o'neil 7", "-3"};
    for (uint8_t type = 1; type <= 4; type++) {
      uint8_t fieldKey[] = {2, 1, type};
      uint8_t definition[12] = {1, type, 1, 0, 0, 1};
      FD_PutFieldDefinition(id, fieldKey, definition);
    }
    uint8_t records[] = {2, 1, 5};
    LocalPutPtr(id, records, list);
    for (uint8_t r = 0; r < 7; r++) {
      uint8_t recordKey[] = {2, 1, uint8_t(r + 1)};
      int16_t record = -1;
      LocalGetNewId(&record);
      LocalPutPtr(list, recordKey, record);
      for (uint8_t type = 1; type <= 4; type++) {
        uint8_t fieldKey[] = {2, 1, type};
        Str255 v;
        // Shifting by record and type gives each field all seven values over the seven records.
        // Record 0 gets "12.5" in field 1, while record 3 draws the empty string there and goes
        // without the field.
        v[0] = uint8_t(strlen(values[(r + type) % 7]));
        memcpy(v + 1, values[(r + type) % 7], v[0]);
        if (v[0]) LocalPut(record, fieldKey, v, nullptr);
      }
      LocalFreeId(record);
      for (uint8_t type = 1; type <= 4; type++) {
        uint8_t fieldKey[] = {2, 1, type};
        LocalInvert(id, recordKey, fieldKey, &context);
      }
    }
    uint8_t listKey[] = {2, 1, 99};
    LocalPutPtr(id, listKey, list);
    ready = true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the later ones, so the cost of filling the store is paid
  // once per process.
  static Store store;
  Str255 text;
  text[0] = uint8_t(size > 255 ? 255 : size);
  // The first byte also picks the field type. Inputs over 255 bytes leave it out of the text and
  // use bytes 1 to 255, while shorter ones use it for both.
  if (size > 0) memcpy(text + 1, data + (size > 255 ? 1 : 0), text[0]);
  for (Boolean isText : {Boolean(true), Boolean(false)}) LocalParseFindRequest(text, isText, nullptr, CheckTerm);
  if (!store.ready) return 0;
  // Maps the first byte to the four defined fields, 1 to 4: a 7 gives 4.
  uint8_t type = size > 0 ? uint8_t(1 + data[0] % 4) : 1;
  uint8_t fieldKey[] = {2, 1, type};
  LocalFind(store.id, text, fieldKey, store.list, &store.context);
  Str255 recordId = {0};
  LocalMatch(store.id, text, fieldKey, store.list, recordId, int16_t(size % 5), &store.context);
  store.context.text = text;
  store.context.textLength = text[0];
  store.context.definition[1] = type;
  Str255 key;
  LocalSortKey(store.id, nullptr, key, &store.context);
  // The context outlives this call but `text` doesn't, so the pointer must not stay behind.
  store.context.text = nullptr;
  return 0;
}
