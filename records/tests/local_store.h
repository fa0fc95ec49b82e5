// Local stores for the record-layer tests: the engine started with the recording fakes,
// a store file in the working folder under a file number, removed again at the end.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine_record_layer.h"
#include "fakes.h"
#include "file_numbers.h"

class LocalStore {
 public:
  explicit LocalStore(const char* name) : path_(name) {
    OSDelete(path_.c_str());
    NewFileNumber(&number_);
    Str255 spec;
    spec[0] = uint8_t(path_.size());
    path_.copy(reinterpret_cast<char*>(spec + 1), path_.size());
    created_ = DbCreateFile(number_, spec, 0);
  }
  ~LocalStore() {
    DbCloseFile(number_);
    FreeFileNumber(number_);
    OSDelete(path_.c_str());
  }
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  FileNumber number() const { return number_; }
  bool created() const { return created_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  FileNumber number_ = kNoFileNumber;
  bool created_ = false;
};

// The engine started over the fakes, stopped at the end of the test.
class EngineSession {
 public:
  EngineSession() {
    fakes::Reset();
    DbStartEngine();
  }
  ~EngineSession() { DbStopEngine(); }
};

// A key made of one-byte-kind components, e.g. KeyPath({14}) is {14}.
inline std::string KeyPath(std::initializer_list<int> kinds) {
  std::string key(1, char(0));
  for (int kind : kinds) {
    key += char(1);
    key += char(kind);
  }
  key[0] = char(key.size() - 1);
  return key;
}

inline const unsigned char* K(const std::string& key) {
  return reinterpret_cast<const unsigned char*>(key.data());
}

// Every record below the level fileNumber walks, depth first, as "key=value" lines with
// levels indented; the walk of two equal subtrees is equal.
inline void Walk(FileNumber fileNumber, std::vector<std::string>* out, int depth = 0) {
  FileNumber below = kNoFileNumber;
  NewFileNumber(&below);
  DbRewind(fileNumber);
  unsigned char key[256];
  unsigned char data[kMaxRecordData];
  int16_t length = 0;
  while (DbNextData(fileNumber, key, data, &length)) {
    std::string line(size_t(depth), ' ');
    line += std::string(reinterpret_cast<char*>(key + 1), key[0]) + "=" +
            std::string(reinterpret_cast<char*>(data), size_t(length));
    out->push_back(line);
    if (length == 0 && DbFindPtr(fileNumber, key, below)) {
      Walk(below, out, depth + 1);
      DbExists(fileNumber, key);  // back to where the walk was
    }
  }
  FreeFileNumber(below);
}
