/*
 * Gives the exchange tests files on disk, an export whose bytes can be read back, and an import
 * run to its end. An export goes through the global CurrentExport, an import through
 * CurrentImport, CurrentImportRecord and ImportCharacterSet, so two of a kind cannot overlap.
 * BeginExport must come before the writer under test and FinishExport after it. ReadAll does a
 * whole import by itself, and Rows turns its values into a table.
 */
#include "exchange_test_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "delimited_text.h"
#include "engine.h"
#include "exchange_fakes.h"
#include "exchange_reader.h"
#include "export_buffer.h"
#include "file_paths.h"
#include "import_source.h"
#include "import_types.h"
#include "sylk_reader.h"
#include "tb_memory.h"

namespace exchangetest {

std::string TempPath(const std::string& name) {
  std::string p = "exchange_" + name;
  std::remove(p.c_str());
  return p;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BeginExport(const std::string& path) {
  std::remove(path.c_str());
  OSCreate(path.c_str());
  OSOpen(path.c_str(), 3, &CurrentExport.fileRef);
  OpenExportBuffer();
}

// The buffer is closed while its file is still open, and the bytes are read back after both are
// closed.
std::string FinishExport(const std::string& path) {
  CloseExportBuffer();
  OSClose(CurrentExport.fileRef);
  return ReadBytes(path);
}

Import ReadAll(const std::string& path, OSType type, uint8_t charset, size_t limit) {
  Import result;
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  ImportCharacterSet = charset;
  CurrentImport = {};
  if (OpenExchangeReader(spec) != noErr) return result;
  result.opened = true;
  ImportState info = {};
  if (type == kImportSylk) LoadSylkTables();
  result.described = DescribeImportSource(info, type);
  result.fields = info.fieldsPerRecord;
  result.records = info.recordCount;
  CurrentImportRecord = {};
  CurrentImportRecord.value = NewHandle(kImportValueLimit);
  StartImportSource(type);
  while (result.values.size() < limit && ReadSourceValue(type)) {
    const ImportRecord& v = CurrentImportRecord;
    // A value with text set is a string with its length in the first byte; otherwise the first
    // valueSize bytes of the handle hold it.
    std::string text = v.text != nullptr ? std::string(reinterpret_cast<const char*>(v.text + 1), v.text[0])
                                         : std::string(*v.value, size_t(v.valueSize));
    result.values.push_back({v.recordNumber, v.fieldIndex, v.repetition, text});
  }
  DisposeHandle(CurrentImportRecord.value);
  CurrentImportRecord.value = nullptr;
  if (type == kImportSylk) ReleaseSylkTables();
  CloseExchangeReader();
  return result;
}

// Fields count from 1. Values (1,1,1,a), (1,1,2,b) and (1,3,1,c) give one row: a GS b, an empty
// cell, c. A field below 1 still opens its record's row.
std::vector<std::vector<std::string>> Rows(const std::vector<Value>& values) {
  std::vector<std::vector<std::string>> rows;
  bool first = true;
  int32_t record = 0;
  for (const Value& v : values) {
    if (first || v.record != record) {
      rows.emplace_back();
      record = v.record;
      first = false;
    }
    auto& row = rows.back();
    if (v.field < 1) continue;
    if (row.size() < size_t(v.field)) row.resize(size_t(v.field));
    std::string& cell = row[size_t(v.field) - 1];
    if (v.repetition > 1) cell += '\x1d';
    cell += v.text;
  }
  return rows;
}

}  // namespace exchangetest
