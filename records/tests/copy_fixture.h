// Small real database files for the copy and recovery tests: records with field values,
// field definitions with names, a layout, a script and the settings class, made through the
// record layer over the real engine; and the open file they stand for.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_record.h"
#include "kind_keys.h"
#include "local_store.h"
#include "record_layer_internal.h"
#include "serial_key.h"
#include "structure_catalog.h"

namespace copytest {

inline std::string Key1(int kind) { return KeyPath({kind}); }
inline std::string Serial(uint64_t value) {
  unsigned char key[10];
  SerialKeyFromValue(value, key);
  return std::string(reinterpret_cast<char*>(key), size_t(key[0]) + 1);
}
inline std::string Join(const std::string& a, const std::string& b) {
  std::string key = a + b.substr(1);
  key[0] = char(key.size() - 1);
  return key;
}
inline std::string Str(const std::string& text) { return std::string(1, char(text.size())) + text; }
inline const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The level below a path of keys from the root of the store.
inline bool Level(FileNumber store, std::initializer_list<std::string> path, FileNumber level) {
  TemporaryNumber step;
  DbCopyPtr(store, level);
  for (const std::string& key : path) {
    DbCopyPtr(level, step.n);
    if (!DbFindPtr(step.n, U(key), level)) return false;
  }
  return true;
}

// Fields 1 (text "Name") and 2 (number "Amount"), records 1..records each with both values,
// one layout "Main", one script "Print" with one step, the settings class.
inline void FillDatabase(FileNumber store, int records) {
  TemporaryNumber level, item, values;
  const int16_t engine = records::EngineId(store);
  DbGetOrPutPtr(store, U(Key1(3)), level.n);
  DbGetOrPutPtr(level.n, U(Key1(5)), item.n);
  const char* names[] = {"Name", "Amount"};
  for (int f = 1; f <= 2; ++f) {
    DbPutPtr(item.n, U(Serial(uint64_t(f))), values.n);
    DbPut(values.n, U(Key1(1)), U(Str(names[f - 1])));
    FieldDefinition definition{};
    definition.kind = kFieldKindStored;
    definition.type = uint8_t(f == 1 ? 1 : 2);
    definition.access = 1;
    definition.repetitions = 1;
    FD_PutFieldDefinition(engine, U(Serial(uint64_t(f))), reinterpret_cast<uint8_t*>(&definition));
  }
  DbGetOrPutPtr(store, U(Key1(5)), level.n);
  for (int r = 1; r <= records; ++r) {
    DbPutPtr(level.n, U(Serial(uint64_t(r))), values.n);
    DbPut(values.n, U(Serial(1)), U(Str("person " + std::to_string(r))));
    DbPut(values.n, U(Serial(2)), U(Str(std::to_string(r * 10))));
  }
  DbPut(store, U(Key1(0)), U(Serial(uint64_t(records))));
  DbGetOrPutPtr(store, U(Key1(4)), level.n);
  DbGetOrPutPtr(level.n, U(Key1(5)), item.n);
  DbPutPtr(item.n, U(Serial(1)), values.n);
  DbPut(values.n, U(Key1(1)), U(Str("Main")));
  DbGetOrPutPtr(store, U(Key1(17)), level.n);
  DbGetOrPutPtr(level.n, U(Key1(5)), item.n);
  DbPutPtr(item.n, U(Serial(1)), values.n);
  DbPut(values.n, U(Key1(1)), U(Str("Print")));
  TemporaryNumber steps;
  DbPutPtr(values.n, U(Key1(5)), steps.n);
  DbPut(steps.n, U(std::string("\x03\x02\x00\x01", 4)), U(Str(std::string("\x14\0\0\0\0", 5))));
  DbGetOrPutPtr(store, U(Key1(2)), level.n);
  DbPut(level.n, U(Key1(5)), U(Str("Dex 3.0")));
  DbFlushBuffers();
}

// The records of a store: "key: name, amount" in key order.
inline std::vector<std::string> RecordLines(FileNumber store) {
  std::vector<std::string> lines;
  TemporaryNumber records, values;
  if (!Level(store, {Key1(5)}, records.n)) return lines;
  unsigned char key[256], value[256];
  DbRewind(records.n);
  while (DbNext(records.n, key, value)) {
    std::string line = std::to_string(SerialKeyValue(key)) + ":";
    if (DbFindPtr(records.n, key, values.n)) {
      unsigned char v[256];
      for (int f = 1; f <= 2; ++f)
        line += " " + (DbGet(values.n, U(Serial(uint64_t(f))), v) ? fakes::Text(v) : "-");
    }
    lines.push_back(line);
    DbExists(records.n, key);
  }
  return lines;
}

// Every record below the root except those under the named root kinds.
inline std::vector<std::string> Dump(FileNumber store, std::initializer_list<int> leaveOut) {
  std::vector<std::string> all;
  TemporaryNumber level;
  unsigned char key[256], value[256];
  DbRewind(store);
  while (DbNextKey(store, key)) {
    bool skip = false;  // the kind's level and every root record under it
    for (int kind : leaveOut) skip = skip || (key[0] >= 2 && key[1] == 1 && key[2] == kind);
    if (skip) continue;
    all.push_back("@" + std::string(reinterpret_cast<char*>(key + 1), key[0]));
    if (DbGet(store, key, value) && value[0] == 0 && DbFindPtr(store, key, level.n))
      Walk(level.n, &all, 1);
    DbExists(store, key);
  }
  return all;
}

// A database file on disk and the open file it stands for.
class OpenDatabase {
 public:
  OpenDatabase(const char* path, int records) : path_(path) {
    InitKindKeys();
    InitSerialKeyBounds();
    OSDelete(path);
    NewFileNumber(&number_);
    spec_ = SpecOf(path);
    created_ = DbCreateFile(number_, spec_.name, 0);
    if (created_) FillDatabase(number_, records);
    std::memset(&file_, 0, sizeof file_);
    file_.mainFile = file_.settingsStore = file_.userStateStore = file_.settingsWriteStore = number_;
    file_.spec = spec_;
    file_.recordCount = records;
  }
  ~OpenDatabase() { Close(); OSDelete(path_.c_str()); }
  void Close() {
    if (number_ == kNoFileNumber) return;
    DbCloseFile(number_);
    FreeFileNumber(number_);
    number_ = kNoFileNumber;
  }
  static FileSpec SpecOf(const std::string& path) {
    FileSpec spec{};
    PathToFileSpec(path.c_str(), spec);
    return spec;
  }
  bool created() const { return created_; }
  FileRecord* file() { return &file_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  FileNumber number_ = kNoFileNumber;
  FileSpec spec_{};
  FileRecord file_{};
  bool created_ = false;
};

// A store opened read-only for looking at a result; closed at the end.
class Opened {
 public:
  explicit Opened(const std::string& path) {
    NewFileNumber(&number_);
    FileSpec spec = OpenDatabase::SpecOf(path);
    open_ = DbOpenFile(number_, spec.name, 0, 0, 1);
  }
  ~Opened() {
    DbCloseFile(number_);
    FreeFileNumber(number_);
  }
  bool open() const { return open_; }
  FileNumber number() const { return number_; }

 private:
  FileNumber number_ = kNoFileNumber;
  bool open_ = false;
};

}  // namespace copytest
