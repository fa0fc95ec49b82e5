// The command-line tool the outside-tool import tests drive: a file of the record layer made
// afresh in the working folder, a text file imported into it, and its records printed.
//
//   import_file_tool add TYPE FILE FIELDS         FIELDS text fields A1.., add mode
//   import_file_tool replace TYPE FILE FIELDS N   N records first, then replace mode
//   import_file_tool convert TYPE FILE            a new file's fields and records
//   import_file_tool export TYPE OUT CELLS CHARSET records from CELLS (a line per record,
//                                                 its cells in hex, the program's set) in
//                                                 text fields A1.., exported into OUT
//
// Output: "fields" and each field name (hex), then one line per record, its cells in hex
// (the program's character set) separated by spaces, then "alert N" for each alert shown,
// with its ^0 and ^1.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange_fakes.h"
#include "exchange_reader.h"
#include "exchange_separators.h"
#include "export_order.h"
#include "export_records_command.h"
#include "export_settings.h"
#include "fakes.h"
#include "field_definition_changes.h"
#include "file_errors.h"
#include "foreign_file_conversion.h"
#include "import_order.h"
#include "import_records_command.h"
#include "import_run.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "password_records.h"
#include "pstring.h"
#include "record_file_fixture.h"
#include "script_step.h"
#include "tb_memory.h"

namespace {

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) out += {d[c >> 4], d[c & 15]};
  return out;
}

OSType TypeOf(const std::string& s) {
  return s.size() == 4 ? MakeResType(s[0], s[1], s[2], s[3]) : kImportAll;
}

// The record layer's test file, outside a test.
class ToolFile : public recordtest::Records {
 public:
  void TestBody() override {}
  void Begin() {
    mainPath = "import_tool_main.db";
    tempPath = "import_tool_temp.db";
    SetUp();
  }
  void End() { TearDown(); }
  int16_t Set(RecordCursor* c, FieldRef ref, const std::string& text) { return Records::Set(c, ref, text); }
  FileRecord* File() { return &file; }
  std::string ValueOf(RecordCursor* c, const std::string& key) {
    FieldRef ref;
    FieldRefFromParts(&file, nullptr, recordtest::U(key), &ref);
    return Get(c, ref);
  }
};

std::string Key(const TargetField& f) {
  return std::string(reinterpret_cast<const char*>(f.fieldKey), f.fieldKey[0] + 1u);
}

void AddTextField(FileRecord* file, const std::string& name) {
  Str255 n;
  CStrToPStrMax(name.c_str(), 255, n);
  unsigned char key[256];
  if (CreateFieldRecords(file, n, nullptr, key) != 0) return;
  FieldDefinition d{};
  d.kind = kFieldKindStored;
  d.type = 1;
  d.access = 1;
  d.repetitions = 1;
  StoreFieldDefinition(file, key, &d);
}

bool OpenSource(FileRecord* file, const char* path, OSType type, uint8_t mode) {
  fakes::LocalSpec(path, ExchangeFileSpec);
  CurrentImport = ImportState{};
  CurrentImport.type = type;
  CurrentImport.target = file;
  CurrentImport.mode = mode;
  CurrentImport.quiet = true;
  CurrentImportRecord = ImportRecord{};
  CurrentImportRecord.value = NewHandle(kImportValueLimit);
  ImportCharacterSet = 0;
  ResetSeparators();
  return OpenImportSource() && DescribeImportSource(CurrentImport, type);
}

void Print(ToolFile& tool) {
  FileRecord* file = tool.File();
  std::vector<TargetField> fields = ReadTargetFields(file);
  std::printf("fields");
  for (const TargetField& f : fields)
    std::printf(" %s", Hex(std::string(reinterpret_cast<const char*>(f.name + 1), f.name[0])).c_str());
  std::printf("\n");
  RecordCursor* c = nullptr;
  if (!OpenFileCursor(file, nullptr, AllRecordsKey, false, &c)) return;
  RecordWalk walk;
  if (BeginRecordWalk(c, true, &walk)) {
    for (;;) {
      int32_t step = 1;
      if (!WalkRecords(c, &step, false)) break;
      std::string line = "record";
      for (const TargetField& f : fields) line += " " + Hex(tool.ValueOf(c, Key(f)));
      std::printf("%s\n", line.c_str());
    }
    EndRecordWalk(c);
  }
  CloseRecordCursor(&c);
  std::string params;
  for (const std::string& l : fakes::Log()) {
    if (l.rfind("ParamText ", 0) == 0) params = l.substr(10);
    if (l.rfind("ShowDialog ", 0) == 0) std::printf("alert %s %s\n", l.substr(11).c_str(), params.c_str());
  }
}

std::string Unhex(const std::string& h) {
  std::string out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out += char(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

// The records of the cells file in fields A1.., all of them in the export order, then the
// command as a script step that carries its file and runs without dialog.
int ExportCells(ToolFile& tool, OSType type, const char* out, const char* cells, int charset) {
  FileRecord* file = tool.File();
  SetCurrentPrivilegeWord(file, 0xFFFF);
  std::ifstream in(cells);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row;
    std::istringstream words(line);
    for (std::string w; words >> w;) row.push_back(w == "-" ? "" : Unhex(w));
    rows.push_back(row);
  }
  size_t columns = 0;
  for (const auto& r : rows) columns = std::max(columns, r.size());
  for (size_t i = 1; i <= columns; ++i) AddTextField(file, "A" + std::to_string(i));
  std::vector<std::string> order;
  for (const TargetField& f : ReadTargetFields(file)) {
    Str255 entry;
    const unsigned char none[1] = {0};
    MakeExportEntry(none, f.fieldKey, none, entry);
    order.emplace_back(reinterpret_cast<const char*>(entry), entry[0] + 1u);
  }
  StoreExportOrder(file, order);
  ExportSettings settings{6, 0, {'T', 'A', 'B', 'S'}, uint8_t(charset)};
  StoreExportSettings(settings, file->userStateStore);
  const std::vector<TargetField> fields = ReadTargetFields(file);
  for (const auto& r : rows) {
    RecordCursor* c = nullptr;
    OpenFileCursor(file, nullptr, AllRecordsKey, false, &c);
    NewRecordOrRequest(c, false, false);
    for (size_t i = 0; i < r.size() && i < fields.size(); ++i) {
      FieldRef ref;
      FieldRefFromParts(file, nullptr, fields[i].fieldKey, &ref);
      tool.Set(c, ref, r[i]);
    }
    EndRecordEdit(c);
    CloseRecordCursor(&c);
  }
  FileSpec spec{};
  fakes::LocalSpec(out, spec);
  fakes::SetStepFile(spec, type);
  fakes::SetScriptState(true, 36, kStepStoredFile | kStepNoDialog);
  fakes::Log().clear();
  ExportRecords(file);
  fakes::SetScriptState(false, 0, 0);
  for (const std::string& l : fakes::Log())
    if (l.rfind("ShowDialog ", 0) == 0) std::printf("alert %s\n", l.substr(11).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (argc < 4) {
    std::fprintf(stderr, "usage: import_file_tool add|replace|convert TYPE FILE ...\n");
    return 2;
  }
  ToolFile tool;
  tool.Begin();
  FileRecord* file = tool.File();
  const OSType type = TypeOf(argv[2]);
  int status = 0;
  if ((command == "add" || command == "replace") && argc >= 5) {
    for (int i = 1; i <= std::atoi(argv[4]); ++i) AddTextField(file, "A" + std::to_string(i));
    BuildImportFieldOrder(file);
    uint8_t mode = kImportAddMode;
    if (command == "replace" && argc == 6) {
      RecordCursor* c = nullptr;
      OpenFileCursor(file, nullptr, FoundSetKey, false, &c);
      for (int i = 0; i < std::atoi(argv[5]); ++i) NewRecordOrRequest(c, false, true);
      CloseRecordCursor(&c);
      file->foundCount = std::atoi(argv[5]);
      mode = kImportReplaceMode;
    }
    if (!OpenSource(file, argv[3], type, mode)) status = 1;
    fakes::Log().clear();
    if (status == 0) RunImport(file);
  } else if (command == "export" && argc == 6) {
    status = ExportCells(tool, type, argv[3], argv[4], std::atoi(argv[5]));
    tool.End();
    return status;
  } else if (command == "convert") {
    if (!OpenSource(file, argv[3], type, kImportAddMode)) status = 1;
    fakes::Log().clear();
    if (status == 0) ConvertIntoNewFile(file);
  } else {
    status = 2;
  }
  if (status == 0) Print(tool);
  CloseImportSource();
  DisposeHandle(CurrentImportRecord.value);
  tool.End();
  return status;
}
