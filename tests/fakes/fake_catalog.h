// Recording fakes of the structure catalog's field services and of the files' format blocks,
// for the calculation engine's tests. Files are opaque addresses; keys are byte strings with
// their length byte (a field key {2, 1, n}, a relationship id {2, 1, r}).
#pragma once

#include <cstdint>
#include <string>

struct FileRecord;

namespace fakes {

// Forgets every field, relationship and format block.
void ResetCatalog();
void ResetFormats();
void AddField(FileRecord* file, const std::string& name, const std::string& key, uint8_t kind,
              uint8_t type = 2);
void RenameField(FileRecord* file, const std::string& key, const std::string& name);
void AddRelationship(FileRecord* file, const std::string& name, const std::string& id,
                     FileRecord* related);
// The file's list and decimal separators (";" and "." unless set).
void SetSeparators(FileRecord* file, uint8_t listSeparator, uint8_t decimalSeparator);

}  // namespace fakes
