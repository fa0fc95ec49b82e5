// Helpers of the exchange tests: files on disk, an export into a file, and every value of
// an import.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tb_types.h"

namespace exchangetest {

std::string TempPath(const std::string& name);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Opens the export buffer over a new file; Finish closes it and gives the file's bytes.
void BeginExport(const std::string& path);
std::string FinishExport(const std::string& path);

struct Value {
  int32_t record;
  int32_t field;
  int32_t repetition;
  std::string text;
  bool operator==(const Value&) const = default;
};

// Opens the file as type, describes it (fields, records), starts it and reads every
// value (at most limit).
struct Import {
  bool opened = false;
  bool described = false;
  int32_t fields = 0, records = 0;
  std::vector<Value> values;
};
Import ReadAll(const std::string& path, OSType type, uint8_t charset = 2, size_t limit = 1000000);

// Records as rows of cells: a value's repetitions joined with GS, missing fields empty.
std::vector<std::vector<std::string>> Rows(const std::vector<Value>& values);

}  // namespace exchangetest
