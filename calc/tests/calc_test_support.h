// Shared set-up of the calculation tests: a test file with a few fields, the delivered
// resource library, and handles made from and read back into byte strings.
#pragma once

#include <cstdint>
#include <string>

#include "fake_catalog.h"
#include "fakes.h"
#include "file_record.h"
#include "formula_compiler.h"
#include "tb_memory.h"
#include "test_library.h"

namespace calc_test {

inline FileRecord* TestFile() {
  static FileRecord file{};
  return &file;
}
inline FileRecord* RelatedFile() {
  static FileRecord file{};
  return &file;
}

inline std::string Key(uint8_t n) { return std::string{'\x02', '\x01', char(n)}; }

// Amount 1, A 2, B 3, Total (summary) 4, Region 5, Price 6, Tax 7, Rate (global) 8,
// Later (unstored calculation) 9, Broken (kind 0) 10, Unit Price 11, Grand (summary) 12; the
// relationship Orders (id 02 01 01) leads to a file with the field Qty 1.
inline void SetUpTestFile() {
  fakes::Reset();
  fakes::ResetCatalog();
  FileRecord* f = TestFile();
  fakes::AddField(f, "Amount", Key(1), 1);
  fakes::AddField(f, "A", Key(2), 1);
  fakes::AddField(f, "B", Key(3), 1);
  fakes::AddField(f, "Total", Key(4), 3);
  fakes::AddField(f, "Region", Key(5), 1, 1);
  fakes::AddField(f, "Price", Key(6), 1);
  fakes::AddField(f, "Tax", Key(7), 1);
  fakes::AddField(f, "Rate", Key(8), 5);
  fakes::AddField(f, "Later", Key(9), 4);
  fakes::AddField(f, "Broken", Key(10), 0);
  fakes::AddField(f, "Unit Price", Key(11), 1);
  fakes::AddField(f, "Grand", Key(12), 3);
  fakes::AddRelationship(f, "Orders", Key(1), RelatedFile());
  fakes::AddField(RelatedFile(), "Qty", Key(1), 1);
}

// For the fuzz targets: the library and the test file, once per process.
inline void SetUpOnce() {
  static bool ready = [] {
    UseResourceLibrary();
    SetUpTestFile();
    return true;
  }();
  (void)ready;
}

inline Handle HandleOf(const std::string& bytes) {
  Handle h = NewHandle(Size(bytes.size()));
  if (!bytes.empty()) MemBlockMove(bytes.data(), *h, Size(bytes.size()));
  return h;
}
inline std::string BytesOf(Handle h) { return std::string(*h, size_t(GetHandleSize(h))); }

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

struct Compiled {
  bool ok;
  std::string code;
  std::string stored;
  int16_t errorStart, errorEnd;
  ErrorNumber error;
};

inline Compiled Compile(const std::string& formula, const std::string& definedField = "",
                        int16_t nameList = 7) {
  Handle text = HandleOf(formula);
  Handle code = NewHandle(0);
  Compiled c{};
  c.error = 0;
  Str255 defined = {0};  // a key: its length byte, then its bytes
  definedField.copy(reinterpret_cast<char*>(defined), definedField.size());
  c.ok = CompileFormula(TestFile(), text, code, definedField.empty() ? nullptr : defined,
                        &c.errorStart, &c.errorEnd, &c.error, nameList);
  c.code = BytesOf(code);
  c.stored = BytesOf(text);
  DisposeHandle(text);
  DisposeHandle(code);
  return c;
}

}  // namespace calc_test
