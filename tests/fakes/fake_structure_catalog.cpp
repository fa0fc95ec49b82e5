// Test files over the real structure catalog and format blocks (fake_catalog.h).
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "catalog_paths.h"
#include "engine_record_layer.h"
#include "fake_catalog.h"
#include "relationship_fixtures.h"
#include "file_numbers.h"
#include "file_record.h"
#include "intl_formats.h"
#include "pstring.h"
#include "structure_catalog.h"

namespace {

// The map doubles as the list of open stores: a file is in it from StoreOf until CloseStores. The
// engine flag outlives them.
struct TestStores {
  bool engineStarted = false;
  std::map<FileRecord*, std::string> paths;
};
TestStores& Stores() {
  static TestStores stores;
  return stores;
}

// Passes the bytes as they stand and adds no length byte, unlike P, so keys must already have the
// catalog's form. The pointer is good only while the string lives.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
void P(const std::string& text, StringPtr out) {
  out[0] = uint8_t(text.size() > 255 ? 255 : text.size());
  std::memcpy(out + 1, text.data(), out[0]);
}

void CloseStores() {
  for (auto& [file, path] : Stores().paths) {
    // The order matters: formats go while the file still has its number, the store is closed
    // before its number is freed, and the disk file is deleted last.
    ReleaseFileFormats(file);
    DbCloseFile(file->mainFile);
    FreeFileNumber(file->mainFile);
    OSDelete(path.c_str());
    // All five members name the same store, so it is closed once and they are cleared together.
    file->mainFile = file->settingsStore = file->temporaryStore = file->userStateStore =
        file->settingsWriteStore = kNoFileNumber;
  }
  Stores().paths.clear();
}

// The file's store, made on first use.
FileNumber StoreOf(FileRecord* file) {
  auto it = Stores().paths.find(file);
  if (it != Stores().paths.end()) return file->mainFile;
  // Test programs run side by side in one folder: each process names its stores apart.
  static const std::string run = std::to_string(std::random_device{}() % 1000000000u);
  // The map's size numbers the stores 0, 1, 2 and so on. Names cannot repeat among open stores,
  // since entries are removed only all at once.
  std::string path = "catalog_test_" + run + "_" + std::to_string(Stores().paths.size()) + ".db";
  OSDelete(path.c_str());
  FileNumber n = kNoFileNumber;
  NewFileNumber(&n);
  Str255 spec;
  P(path, spec);
  DbCreateFile(n, spec, 0);
  file->mainFile = file->settingsStore = file->temporaryStore = file->userStateStore =
      file->settingsWriteStore = n;
  // Must come before SetSeparators, which calls StoreOf again: the entry makes that call return at
  // once instead of making another store.
  Stores().paths[file] = path;
  fakes::SetSeparators(file, ';', '.');
  return n;
}

void NameIndexEntry(FileNumber store, const std::string& name, const std::string& key, bool add) {
  Str255 folded;
  P(name, folded);
  // Entries are added and deleted under the folded name, so both reach the same index key.
  FoldNameForCompare(folded);
  unsigned char nameKey[256];
  catalog::NameKey(folded, nameKey);
  catalog::ScopedNumber index;
  catalog::GetOrMakeKindLevel(store, 3, 1, index.n);
  if (add)
    DbPut(index.n, nameKey, U(key));
  else
    DbDelete(index.n, nameKey);
}

// Keeps the name as typed under the field's key, the opposite direction to NameIndexEntry, which
// leads from the folded name to the key.
void PutName(FileNumber store, const std::string& key, const std::string& name) {
  catalog::ScopedNumber fields, level;
  catalog::GetOrMakeKindLevel(store, 3, 5, fields.n);
  DbGetOrPutPtr(fields.n, U(key), level.n);
  unsigned char nameRecord[4];
  MakeKindKey(nameRecord, 1);
  Str255 typed;
  P(name, typed);
  DbPut(level.n, nameRecord, typed);
}

}  // namespace

namespace fakes {

void ResetCatalog() {
  CloseStores();
  ResetRelationships();
  // The engine is started once per process and keeps running across resets.
  if (!Stores().engineStarted) {
    DbStartEngine();
    Stores().engineStarted = true;
  }
}

void ResetFormats() {
  // Each file here already has a store, so SetSeparators adds nothing to the map while it is being
  // walked.
  for (auto& [file, path] : Stores().paths) SetSeparators(file, ';', '.');
}

void AddField(FileRecord* file, const std::string& name, const std::string& key, uint8_t kind,
              uint8_t type) {
  FileNumber store = StoreOf(file);
  NameIndexEntry(store, name, key, true);
  PutName(store, key, name);
  FieldDefinition definition{};
  definition.kind = kind;
  definition.type = type;
  definition.access = 1;
  definition.repetitions = 1;
  // A field needs all three parts: the index entry, the name and this definition.
  StoreFieldDefinition(file, U(key), &definition);
}

void RenameField(FileRecord* file, const std::string& key, const std::string& name) {
  FileNumber store = StoreOf(file);
  Str255 old;
  // The old entry is deleted before the new one is added. If both names fold to the same text, the
  // other order would delete the new entry.
  if (GetFieldName(file, U(key), old))
    NameIndexEntry(store, std::string(reinterpret_cast<char*>(old + 1), old[0]), key, false);
  NameIndexEntry(store, name, key, true);
  PutName(store, key, name);
}

void AddRelationship(FileRecord* file, const std::string& name, const std::string& id,
                     FileRecord* related) {
  // Both files get their stores before the relationship is made between them.
  StoreOf(file);
  StoreOf(related);
  AddRelationshipTo(file, name, id, related);
}

void SetSeparators(FileRecord* file, uint8_t listSeparator, uint8_t decimalSeparator) {
  StoreOf(file);
  uint8_t block[kFileFormatBlockSize];
  // Starts from the system's block, so just the two separators differ from it.
  std::memcpy(block, SystemFormatBlock(), kFileFormatBlockSize);
  block[kFormatListSeparator] = listSeparator;
  block[kFormatDecimalSeparator] = decimalSeparator;
  // The file's stored block, then set up as a window would.
  catalog::ScopedNumber settings;
  unsigned char key[4];
  MakeKindKey(key, 2);
  DbGetOrPutPtr(file->settingsStore, key, settings.n);
  MakeKindKey(key, 13);
  DbPutData(settings.n, key, block, kFileFormatBlockSize);
  SetUpFileFormats(file, kLayoutMode);
}

}  // namespace fakes

