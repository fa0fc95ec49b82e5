// A custom value list stored in a test file the way the value-list definitions keep it: a
// "VDEF" part for custom values and a "LIST" part of return-separated items.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "container_values.h"
#include "tb_memory.h"
#include "value_lists.h"

namespace recordtest {

// The stored list's item key, with its length byte; empty when it could not be stored.
inline std::string StoreCustomValueList(FileRecord* file, const std::vector<std::string>& items) {
  std::string lines;
  for (const std::string& item : items) lines += (lines.empty() ? "" : "\r") + item;
  ValueListDefinition definition{};
  ContainerValue value;
  ClearContainerValue(&value);
  Handle definitionPart = nullptr, valuesPart = nullptr;
  PtrToHand(&definition, &definitionPart, Size(sizeof definition));
  PtrToHand(lines.data(), &valuesPart, Size(lines.size()));
  unsigned char key[8] = {};
  bool stored = AddContainerPart(&value, "VDEF", definitionPart, false) &&
                AddContainerPart(&value, "LIST", valuesPart, false);
  if (stored) {
    FinishContainerHeader(&value);
    stored = StoreMultiPart(file, kValueListClass, key, &value, true, true, true);
  }
  DisposeContainerParts(&value);
  return stored ? std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1) : std::string();
}

}  // namespace recordtest
