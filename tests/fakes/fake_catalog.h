// Test files with a real structure catalog: each file given to these helpers gets a local
// store of the real engine (in the working folder, made anew by ResetCatalog) holding its
// field names and definitions, and a format block of its own. Keys are byte strings with
// their length byte (a field key {2, 1, n}, a relationship id {2, 1, r}).
#pragma once

#include <cstdint>
#include <string>

struct FileRecord;

namespace fakes {

// Forgets every field, relationship and format block: closes and removes the test stores
// and starts the engine afresh.
void ResetCatalog();
void ResetFormats();
void AddField(FileRecord* file, const std::string& name, const std::string& key, uint8_t kind,
              uint8_t type = 2);
void RenameField(FileRecord* file, const std::string& key, const std::string& name);
void AddRelationship(FileRecord* file, const std::string& name, const std::string& id,
                     FileRecord* related);
// A calculation field's formula text.
void SetFieldFormula(FileRecord* file, const std::string& key, const std::string& formula);
// The file's list and decimal separators (";" and "." unless set).
void SetSeparators(FileRecord* file, uint8_t listSeparator, uint8_t decimalSeparator);

}  // namespace fakes
